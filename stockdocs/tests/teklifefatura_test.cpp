// A sales invoice made from a quotation posts and moves stock as the same invoice typed in
// the stock-document form, on the engine of the run.
#include "core/db/schema.h"
#include "core/u4belgeaktar.h"
#include "stockdocs/tests/stokbelgesi.h"

#include <QToolButton>

using namespace vxtest_stokbelgesi;

namespace {

// Adds quotation 900 to the firm, with the same two lines as sales invoice 100. cari and stok read
// back what a document posted, leaving out its own record numbers, so two documents can be
// compared as text.
class TeklifFatura : public StokBelgesi {
public:
    TeklifFatura()
    {
        firm.createTables({"TEKLIF", "TEKHAR"});
        // The quotation rows name no depot, while the compared stock rows include DEPOKOD, which
        // is D1 in the invoice typed by hand.
        param("STK_DEPO", "D1");
        // 130 net and 18 % VAT of 23.4 make 153.4.
        insert("TEKLIF", {{"FISNO", 900}, {"FISTURU", "Verilen"}, {"EVRAKNO", "TK-900"}, {"KODU", "C1"},
                          {"TARIH", day(2024, 3, 1)}, {"DOVKOD", "TL"}, {"ACIKLAMA", "Teklif faturası"},
                          {"TOPTUTAR", 130}, {"ARATUTAR", 130}, {"KDVTOP", 23.4}, {"GENTOP", 153.4}, {"GENTOPC", 153.4}});
        satir(9001, 2, 50);
        satir(9002, 1, 30);
    }
    // Hides the base's satir: inside this class the name writes a quotation line to TEKHAR, not a
    // stock line.
    void satir(double refno, double miktar, double fiyat)
    {
        insert("TEKHAR", {{"REFNO", refno}, {"REFNOK", 0}, {"FISNO", 900}, {"STOKKOD", "S1"}, {"MIKTAR", miktar},
                          {"BIRIM", "ADET"}, {"FIYAT", fiyat}, {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat},
                          {"DOVKOD", "TL"}, {"KDV", 18}, {"FISTURU", "Verilen"}, {"TARIH", day(2024, 3, 1)}});
    }
    QStringList cari(double fisno)
    {
        return rows("SELECT BA, TUTAR, TUTARTL, KODU, DOVKOD, ICINSI, KA, HTARIH, CEVRAK, CACIKLAMA, CVADE FROM CARIHAR "
                    "WHERE FISNO=:F",
                    {{"F", fisno}});
    }
    // Ordered by SIRANO, so both documents list their lines in the same order.
    QStringList stok(double fisno)
    {
        return rows("SELECT STOKKOD, MIKTAR, BCARPAN, GC, FISTURU, DEPOKOD, KODU, TARIH, FIYAT, TUTAR, TUTARTL, KDV "
                    "FROM STOKHAR WHERE FISNO=:F ORDER BY SIRANO",
                    {{"F", fisno}});
    }
};

TEST_F(TeklifFatura, TheConvertedInvoicePostsAndMovesStockAsTheSameInvoiceTypedByHand)
{
    // By hand: the header through its rules, the lines as the grid posts them.
    form = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->stkfis.State(), DataSetState::Insert);
    // Dated 15 March, not 1 March like the quotation. Both readers return the date, so the
    // converted invoice must carry 15 March too.
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"TARIH", day(2024, 3, 15)}, {"KODU", "C1"}, {"DEPOKOD", "D1"}, {"EVRAKNO", "TK-900"},
             {"ACIKLAMA", "Teklif faturası"}})
        form->stkfis.FieldByName(a).setValue(v);
    const double elle = form->stkfis.FieldByName("FISNO").asFloat();
    int sira = 0;
    for (const auto& [miktar, fiyat] : {std::pair{2.0, 50.0}, std::pair{1.0, 30.0}}) {
        form->stokharu.Append();
        // Raised only after Append, so the new line still gets its defaults; the values below are
        // then written without the column checks and price lookups.
        form->IcGuncelleme = true;
        for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"SIRANO", ++sira}, {"STOKKOD", "S1"}, {"MIKTAR", miktar}, {"BIRIM", "ADET"}, {"BCARPAN", 1},
                 {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18}})
            form->stokharu.FieldByName(a).setValue(v);
        form->stokharu.Post();
        form->IcGuncelleme = false;
    }
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    ASSERT_EQ(value("SELECT GENTOP FROM STKFIS WHERE FISNO=:F", {{"F", elle}}).toDouble(), 153.4);

    // Returns the number of the new invoice, which the readers below need.
    const double donusen = u4BelgeAktar(21, 900);
    ASSERT_GT(donusen, 0);
    const QStringList hesap = cari(elle);
    // Checked before comparing, since two empty lists would also be equal.
    ASSERT_EQ(hesap.size(), 1);
    EXPECT_EQ(cari(donusen), hesap);
    const QStringList hareket = stok(elle);
    ASSERT_EQ(hareket.size(), 2);
    EXPECT_EQ(stok(donusen), hareket);
    // One movement per line: the item leaves stock once for each.
    EXPECT_EQ(value("SELECT SUM(MIKTAR*BCARPAN) FROM STOKHAR WHERE FISNO=:F AND GC='C'", {{"F", donusen}}).toDouble(), 3);
}

} // namespace
