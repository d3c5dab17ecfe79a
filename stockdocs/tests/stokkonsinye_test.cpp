// The consignment goods list: balances and movements by each filter, in base units, and the
// form's query, result and back steps.
#include "core/db/dialect.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "stockdocs/stokkonsinye.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stand in the global namespace
// beside QString. Without it a QString in a failure message is printed as a container, character
// by character.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// Seven stock lines for two accounts and two items, small enough to add up by hand. The expected
// lists of the tests below are worked out from them, so a changed row here changes the results
// there.
class Konsinye : public vx::testing::BusinessTest {
public:
    Konsinye() : BusinessTest({"STOKHAR", "STOK", "KART", "OKOD"})
    {
        // Two quantity decimals; the footers of the form test depend on it.
        session().MiktarOndalik = 2;
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"SGRUP1", "G1"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"SGRUP1", "G2"}});
        // C1/S1: 10 out, 4.5 back.
        satir(1, "Konsinye çıkış", "C", "C1", "S1", 10, "ADET", 1, day(2024, 3, 1));
        satir(2, "Konsinye giriş", "G", "C1", "S1", 4.5, "ADET", 1, day(2024, 3, 5));
        // C1/S2 in two units: a parcel of 12 and 6 pieces out, 2 pieces back.
        satir(3, "Konsinye çıkış", "C", "C1", "S2", 1, "KOLI", 12, day(2024, 3, 2));
        // With the parcel above, S2 has 1 x 12 + 6 x 1 = 18 out; the 2 pieces back leave 16.
        satir(4, "Konsinye çıkış", "C", "C1", "S2", 6, "ADET", 1, day(2024, 3, 3));
        satir(5, "Konsinye giriş", "G", "C1", "S2", 2, "ADET", 1, day(2024, 3, 4));
        // C2/S1: only back, a negative balance.
        satir(6, "Konsinye giriş", "G", "C2", "S1", 3, "ADET", 1, day(2024, 3, 6));
        // Not consignment.
        satir(7, "Satış", "C", "C1", "S1", 50, "ADET", 1, day(2024, 3, 7));
    }
    // The kind text decides whether a line is consignment and GC on which side it counts, so the
    // two are given separately. A balance counts miktar x carpan, a movement shows miktar as it
    // is.
    void satir(double refno, const char* tur, const char* gc, const char* kodu, const char* stok, double miktar,
               const char* birim, double carpan, const QDateTime& tarih)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"FISTURU", tur}, {"GC", gc}, {"KODU", kodu}, {"STOKKOD", stok},
                           {"MIKTAR", miktar}, {"BIRIM", birim}, {"BCARPAN", carpan}, {"TARIH", tarih}});
    }
    // The rows as text; the date column as day and month.
    QStringList calistir(const KonsinyeSorgusu& s, int tarihSutunu = -1)
    {
        QStringList out;
        Query q(db(), s.sql);
        q.bind(s.params);
        q.exec();
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = q.value(i);
                // The date column is tested before the type, because an engine may hand a date
                // over as text; both forms pass through parseDateText.
                if (i == tarihSutunu) r << parseDateText(v.toString()).toString("dd.MM");
                else if (v.userType() == QMetaType::QString) r << v.toString();
                else r << QString::number(v.toDouble());
            }
            out << r.join(u'|');
        }
        return out;
    }
};

TEST_F(Konsinye, BalancesCountBaseUnitsPerItemAndAccountUnderEachFilter)
{
    // The filter's fields are account, item and group. An empty or blank one does not restrict, "
    // C2 " is trimmed before it is compared, and fields given together must hold together: C2
    // never moved S2, so that list is empty.
    const struct {
        KonsinyeFiltre f;
        QStringList beklenen;
    } kCases[] = {
        {{}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3", "S2|C1|18|2|16"}},
        {{"C1", "", ""}, {"S1|C1|10|4.5|5.5", "S2|C1|18|2|16"}},
        {{"", "S1", ""}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3"}},
        {{"", "", "G2"}, {"S2|C1|18|2|16"}},
        {{" C2 ", "S1", "G1"}, {"S1|C2|0|3|-3"}},
        {{"C2", "S2", ""}, {}},
        {{"  ", " ", ""}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3", "S2|C1|18|2|16"}},
    };
    for (const auto& c : kCases) {
        const KonsinyeSorgusu s = konsinyeBakiyeSorgusu(db(), c.f);
        EXPECT_EQ(calistir(s), c.beklenen) << c.f.cariKodu.toStdString() << "/" << c.f.stokKodu.toStdString() << "/"
                                           << c.f.grupKodu.toStdString();
        // Typed values are bound, never written into the statement.
        EXPECT_FALSE(s.sql.contains(u'"'));
        EXPECT_FALSE(s.sql.contains(QStringLiteral("C2")));
    }
}

TEST_F(Konsinye, MovementsListEachConsignmentLineAsEntered)
{
    // Column 2 is the date. The parcel stays "1|KOLI" here, where the balance counts it as 12.
    // Rows come by account, item and date.
    EXPECT_EQ(calistir(konsinyeHareketSorgusu(db(), {"C1", "", ""}), 2),
              QStringList({"C1|S1|01.03|Konsinye çıkış|10|ADET", "C1|S1|05.03|Konsinye giriş|4.5|ADET",
                           "C1|S2|02.03|Konsinye çıkış|1|KOLI", "C1|S2|03.03|Konsinye çıkış|6|ADET",
                           "C1|S2|04.03|Konsinye giriş|2|ADET"}));
    // The stock lines carry no group; G1 is matched through the item card, which leaves the S1
    // lines of both accounts.
    EXPECT_EQ(calistir(konsinyeHareketSorgusu(db(), {"", "", "G1"}), 2),
              QStringList({"C1|S1|01.03|Konsinye çıkış|10|ADET", "C1|S1|05.03|Konsinye giriş|4.5|ADET",
                           "C2|S1|06.03|Konsinye giriş|3|ADET"}));
    // An account code with a quote is a value like any other.
    EXPECT_TRUE(calistir(konsinyeHareketSorgusu(db(), {"C1' or '1'='1", "", ""})).isEmpty());
}

TEST_F(Konsinye, EveryStoredKindHoldingTheWordCountsWhateverItsCase)
{
    // C3: the other consignment kinds, one in capitals; a sample and a line without a kind
    // stay out; a consignment line without a direction gives a row of zeros.
    satir(11, "Konsinye verilen", "C", "C3", "S1", 5, "ADET", 1, day(2024, 4, 1));
    // The capital dotted İ does not fold to a plain i under the usual case rules, so this row
    // checks that the Turkish spelling is recognised as well.
    satir(12, "KONSİNYE ALINAN", "G", "C3", "S1", 2, "ADET", 1, day(2024, 4, 2));
    satir(13, "Numune çıkış", "C", "C3", "S1", 7, "ADET", 1, day(2024, 4, 3));
    // FISTURU is left out and so stored as null; its 9 pieces must appear in neither list.
    insert("STOKHAR", {{"REFNO", 14}, {"GC", "C"}, {"KODU", "C3"}, {"STOKKOD", "S1"}, {"MIKTAR", 9}, {"BCARPAN", 1}});
    // GC is left out: the line is consignment by its kind but counts neither as out nor as back.
    // The balance shows zeros, while the movement list still shows its 4 pieces.
    insert("STOKHAR", {{"REFNO", 15}, {"FISTURU", "konsinye çıkış"}, {"KODU", "C3"}, {"STOKKOD", "S2"}, {"MIKTAR", 4},
                       {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"TARIH", day(2024, 4, 4)}});
    EXPECT_EQ(calistir(konsinyeBakiyeSorgusu(db(), {"C3", "", ""})), QStringList({"S1|C3|5|2|3", "S2|C3|0|0|0"}));
    EXPECT_EQ(calistir(konsinyeHareketSorgusu(db(), {"C3", "", ""}), 2),
              QStringList({"C3|S1|01.04|Konsinye verilen|5|ADET", "C3|S1|02.04|KONSİNYE ALINAN|2|ADET",
                           "C3|S2|04.04|konsinye çıkış|4|ADET"}));
    // The lowercase line joins its kind's sums with the other accounts'.
    EXPECT_EQ(calistir(konsinyeBakiyeSorgusu(db(), {"", "S1", ""})),
              QStringList({"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3", "S1|C3|5|2|3"}));

    // Without any consignment line both lists are empty.
    db().exec("DELETE FROM STOKHAR WHERE REFNO<>7 AND REFNO<>13 AND FISTURU IS NOT NULL");
    // Rows 7, 13 and 14 are still stored, a sale, a sample and a line without kind, so the lists
    // are empty through the condition and not through an empty table.
    EXPECT_TRUE(calistir(konsinyeBakiyeSorgusu(db(), {})).isEmpty());
    EXPECT_TRUE(calistir(konsinyeHareketSorgusu(db(), {})).isEmpty());
}

// Walks the form as a user does: query page, results, print, back, a second filter, close. One
// button serves for both back and exit, and its caption tells which of the two comes next.
TEST_F(Konsinye, TheQueryPageComesFirstThenTheResultsAndBack)
{
    EXPECT_EQ(konsinyeMiktarBicimi(2), ",0.##");
    EXPECT_EQ(konsinyeMiktarBicimi(0), ",0.");
    QStringList yazilan;
    // Replaces the grid print while `liste` lives and records which grid was sent and under what
    // title.
    auto liste = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& baslik, const QString&) {
        yazilan << g->objectName() + u'|' + baslik;
    });
    // C1 arrives as the account filter of the first list. The QPointer lets the end of the test
    // see that the form was destroyed.
    QPointer<TfStokKonsinye> f = StokKonsinyeAc("C1", "");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Konsinye Ürünler Listesi");
    EXPECT_TRUE(f->sorguSayfasinda());
    EXPECT_FALSE(f->PageControl1->isTabVisible(1));
    EXPECT_FALSE(f->PageControl1->isTabVisible(2));
    EXPECT_FALSE(f->btnRapor->isEnabled());
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");

    f->btnListe->click();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsBakiye);
    EXPECT_FALSE(f->PageControl1->isTabVisible(0));
    EXPECT_TRUE(f->PageControl1->isTabVisible(2));
    EXPECT_EQ(f->btnCikis->text(), "Geri");
    EXPECT_TRUE(f->btnRapor->isEnabled());
    EXPECT_FALSE(f->btnListe->isEnabled());
    ASSERT_EQ(f->bakiye()->RecordCount(), 2);
    EXPECT_EQ(f->hareket()->RecordCount(), 5);
    EXPECT_EQ(f->grdListe->model()->index(0, f->grdListe->columnOf("TARIH")).data().toString(), "01.03.2024");
    // The footers sum the three quantities in the quantity format.
    const auto altToplam = [&](const char* alan) { return f->grdBakiye->footerText(f->grdBakiye->columnOf(alan)); };
    // Out is 10 + 18 = 28, back 4.5 + 2 = 6.5 and the balance 5.5 + 16 = 21.5, shown with a
    // decimal comma.
    EXPECT_EQ(altToplam("CMIKTAR"), "28");
    EXPECT_EQ(altToplam("GMIKTAR"), "6,5");
    EXPECT_EQ(altToplam("BAKIYE"), "21,5");
    // The balance page is in front, so its grid is the one printed.
    f->btnRapor->click();
    EXPECT_EQ(yazilan, QStringList{"grdBakiye|Konsinye Ürünler Listesi"});

    // Back, a new filter, the list again.
    f->btnCikis->click();
    EXPECT_TRUE(f->sorguSayfasinda());
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");
    EXPECT_TRUE(f->btnListe->isEnabled());
    f->edtCariKodu->setText("");
    f->edtStokKodu->setText("S1");
    f->btnListe->click();
    // S1 for any account: a balance each for C1 and C2, and the movements 1, 2 and 6.
    EXPECT_EQ(f->bakiye()->RecordCount(), 2);
    EXPECT_EQ(f->hareket()->RecordCount(), 3);
    // The first click goes back to the query page, the second closes the form.
    f->btnCikis->click();
    f->btnCikis->click();
    // The closed form is deleted by a deferred event, which has to be delivered by hand because no
    // event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

} // namespace
