// Work orders: the new record and its presets, the save refusals in order, the vouchers each
// save posts (transfer, consumption, receipt, serial numbers), alternatives, the failed
// posting that leaves everything as stored, the sub work orders, the delete and the copy.
#include "stock/tests/uretimfixture.h"

#include "core/db/transaction.h"
#include "framework/formregistry.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/fu4list.h"
#include "framework/u4ekranyap.h"
#include "reporting/tests/pdftext.h"
#include "stock/topluserino.h"
#include "stock/uretimfis.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace vxtest_uretim;

namespace {

const QString kDikkat = QStringLiteral("!!!Dikkat!!! İşlem tamamlanamadı\r\n\r\n");

// Holds the path the tests share: yeni opens an unsaved record with its fields set, kaydet presses
// the save button, and fisler and hareketler read back what the save posted under the work order's
// UREFNO. That number exists from the opening on, so a test can tie serial numbers to it before
// the first save. The rows come as texts joined by '|', in the order of their numbers.
class EmirTest : public UretimTest {
public:
    // A new work order of the recipe with the flags (transfer, consumption, receipt).
    Tfemir* yeni(const QString& recete, double miktar, const char* bayraklar = "HEE", const char* evrak = "W1")
    {
        Tfemir* f = emirAc(false, true, QString(), recete, QString(), QString(), QString());
        EXPECT_TRUE(f);
        if (!f) return nullptr;
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        DataSet& d = f->dSet;
        // The recipe was given to emirAc and has already filled in its quantity, so the values set
        // here come after it and replace it.
        d.FieldByName("TARIH").setValue(kTarih);
        d.FieldByName("MIKTAR").setValue(miktar);
        d.FieldByName("DEPOKOD").setValue("URT");
        d.FieldByName("EVRAKNO").setValue(evrak);
        // The three letters are E or H for URUNCEK, KULLANISLE and URETISLE, so "HEE" consumes and
        // receives without a transfer. URUNCEKDEPO is filled only for a transfer, from ANA into
        // URT; a test that switches URUNCEK on later therefore starts with no depot to draw from.
        d.FieldByName("URUNCEK").setValue(QString(bayraklar[0]));
        d.FieldByName("URUNCEKDEPO").setValue(bayraklar[0] == 'E' ? "ANA" : "");
        d.FieldByName("KULLANISLE").setValue(QString(bayraklar[1]));
        d.FieldByName("URETISLE").setValue(QString(bayraklar[2]));
        return f;
    }
    RecordCycle::Result kaydet(Tfemir& f)
    {
        // The click returns nothing, so the outcome is fetched from the form afterwards; a refused
        // save gives a result other than Done.
        f.btnpost->click();
        return f.lastSave();
    }
    // The vouchers of the work order: kind|GC|description|depot|counter depot.
    QStringList fisler(double urefno)
    {
        return rows("SELECT FISTURU, GC, COALESCE(ACIKLAMA,''), DEPOKOD, COALESCE(DEPOKODK,''), EVRAKNO FROM STKFIS"
                    " WHERE UREFNO=:U ORDER BY FISNO",
                    {{"U", urefno}});
    }
    // Its lines: kind|GC|item|unit|quantity|price|currency|rate|amount|local amount|depot|source.
    QStringList hareketler(double urefno)
    {
        return rows("SELECT FISTURU, GC, STOKKOD, BIRIM, MIKTAR, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, DEPOKOD, KAYNAK"
                    " FROM STOKHAR WHERE UREFNO=:U ORDER BY REFNO",
                    {{"U", urefno}});
    }
};

} // namespace

TEST_F(EmirTest, ANewWorkOrderTakesTheRecipeAndTheDefaults)
{
    // The recipe brings product P and the batch quantity 4, and the opening call passes K3 as
    // well, hence 4 ADET of K3. The parameter is stored before the form opens, since the depot is
    // expected right after it, together with the name and the person of YAN.
    recete(5, "R5", "P", {{"K1", 2}}, 4);
    param("STK_UREDEPO", "YAN");
    Tfemir* f = emirAc(false, true, "K3", "R5", QString(), QString(), QString());
    ASSERT_TRUE(f);
    DataSet& d = f->dSet;
    EXPECT_GT(d.FieldByName("UREFNO").asFloat(), 0);
    EXPECT_EQ(d.FieldByName("RECETEKOD").asString(), "R5");
    // The recipe fills product, unit and quantity; the preset product then overrides it.
    EXPECT_EQ(d.FieldByName("STOKKOD").asString(), "K3");
    EXPECT_EQ(d.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_DOUBLE_EQ(d.FieldByName("MIKTAR").asFloat(), 4);
    for (const char* a : {"KAPALI", "KULLANISLE", "URETISLE", "ALTEMIRISLE", "URUNCEK"})
        EXPECT_EQ(d.FieldByName(a).asString(), "H") << a;
    // The depot parameter, and its person in charge.
    EXPECT_EQ(d.FieldByName("DEPOKOD").asString(), "YAN");
    EXPECT_EQ(d.FieldByName("SORUMLU").asString(), "Ayşe Usta");
    EXPECT_EQ(d.FieldByName("DEPOADI").asString(), "Yan depo");
    // Sub work orders can be chosen while the record is new; after a save the option is locked, as
    // SubWorkOrdersAreWrittenDeepestFirst checks. The product edit is locked from the start on
    // this record, which came with its recipe and product.
    QWidget* alt = f->altEmirKontrolu();
    ASSERT_TRUE(alt);
    EXPECT_TRUE(alt->isEnabled());
    QWidget* stok = u4EkranKontrolBul(f->GirisPaneli, "STOKKOD");
    ASSERT_TRUE(stok);
    EXPECT_FALSE(stok->isEnabled());
}

TEST_F(EmirTest, TheSaveRefusesInOrder)
{
    // R5 has a batch quantity of 100, R7 exists twice as active, R9 only as inactive, and R6 is
    // plain. The cases use R6 unless the recipe itself is at fault, so that a record breaks just
    // the rule its message names.
    recete(5, "R5", "P", {{"K1", 2}}, 100);
    recete(6, "R6", "P", {{"K1", 2}});
    recete(7, "R7", "P", {{"K1", 2}});
    recete(8, "R7", "P", {{"K1", 2}});
    recete(9, "R9", "P", {{"K1", 2}}, 0, "H");
    insert("TEKPROJE", {{"PRJNO", 3}, {"PRJKOD", "Proje 3"}});
    struct Durum {
        const char* ad;
        const char* recete;
        double miktar;
        std::function<void(DataSet&)> degistir;
        QString mesaj;
    };
    const std::vector<Durum> durumlar = {
        {"outside the period", "R6", 5, [](DataSet& d) { d.FieldByName("TARIH").setValue(day(2023, 12, 31)); },
         "Dönem dışı, işlem yapamazsınız"},
        {"no quantity", "R6", 0, [](DataSet&) {}, "Üretim miktarını giriniz"},
        {"no depot to draw from", "R6", 5, [](DataSet& d) { d.FieldByName("URUNCEK").setValue("E"); },
         "Ürün çekilecek depo belirtilmemiş"},
        {"drawing from the production depot", "R6", 5,
         [](DataSet& d) {
             d.FieldByName("URUNCEK").setValue("E");
             d.FieldByName("URUNCEKDEPO").setValue("URT");
         },
         "Depo kodları aynı olamaz"},
        {"two active recipes", "R7", 5, [](DataSet&) {}, "Reçete kontrolünü yapınız"},
        {"no active recipe", "R9", 5, [](DataSet&) {}, "Reçete kontrolünü yapınız"},
        {"batch quantity", "R5", 50, [](DataSet&) {}, "Üretim miktarını 100 giriniz"},
        {"unknown project", "R6", 5, [](DataSet& d) { d.FieldByName("PRJNO").setValue(4); }, "Proje no bulunamadı"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tfemir* f = yeni(d.recete, 0, "HHH");
        ASSERT_TRUE(f);
        f->dSet.FieldByName("MIKTAR").setValue(d.miktar);
        d.degistir(f->dSet);
        dialogs.clear();
        EXPECT_NE(kaydet(*f), RecordCycle::Result::Done);
        EXPECT_EQ(dialogs.texts().value(0), d.mesaj) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(count("EMIR"), 0);
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        // A refused form stays open in the Insert state; it is removed here so that the next case
        // starts with a record of its own.
        vx::testing::deleteWindows<Tfemir>();
    }
    // The batch recipe takes exactly its quantity; the other any positive one, with a project.
    for (const auto& [recete, miktar] : {std::pair{"R5", 100.0}, std::pair{"R6", 0.5}}) {
        Tfemir* f = yeni(recete, miktar, "HHH");
        f->dSet.FieldByName("PRJNO").setValue(3);
        dialogs.clear();
        EXPECT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
        // RREFNOM holds the number of the recipe that the code was resolved to, which is why a
        // code with two active recipes, or with none, has to be refused above.
        EXPECT_EQ(f->dSet.FieldByName("RREFNOM").asFloat(), recete == QLatin1String("R5") ? 5 : 6);
    }
    EXPECT_EQ(count("EMIR"), 2);
}

TEST_F(EmirTest, TheVouchersFollowTheFlags)
{
    // Two lines of 2 (K1, 10 TL) and 3 (K2, 2 USD at 30); a negative line is left out.
    recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}, {"K3", -1}});
    recete(6, "R6", "P", {{"K1", 2}, {"K2", 3}}, 5);
    for (const char* k : {"K1", "K2"}) giris(k == QLatin1String("K1") ? 1 : 2, k, 100, "ANA");
    for (const char* k : {"K1", "K2"}) giris(k == QLatin1String("K1") ? 3 : 4, k, 100, "URT");
    struct Durum {
        const char* recete;
        double miktar;
        const char* bayraklar;
        QStringList fisler;
        QStringList hareketler;
    };
    // R5 is per unit, so 5 units take 2 × 5 = 10 of K1 and 3 × 5 = 15 of K2. K2's amount is 15 × 2
    // = 30 USD, and the rate 30 makes it 900 TL. The transfer writes an exit and an entry for each
    // component under one voucher. R6 is per batch of 5, so 5 units take just 2 and 3, yet 5 of P
    // are received at 100, which is 500.
    const QString t = "Depo Transfer", u = "Üretim işlem";
    const std::vector<Durum> durumlar = {
        {"R5", 5, "EEE",
         {t + "|C||ANA|URT|W1", u + "|C|Üretime çıkış|URT||W1", u + "|G|Üretimden giriş|URT||W1"},
         {t + "|C|K1|ADET|10|10|TL|1|100|100|ANA|U", t + "|G|K1|ADET|10|10|TL|1|100|100|URT|U",
          t + "|C|K2|ADET|15|2|USD|30|30|900|ANA|U", t + "|G|K2|ADET|15|2|USD|30|30|900|URT|U",
          u + "|C|K1|ADET|10|10|TL|1|100|100|URT|U", u + "|C|K2|ADET|15|2|USD|30|30|900|URT|U",
          u + "|G|P|ADET|5|100|TL|1|500|500|URT|U"}},
        // With a batch of 5 the lines are per batch, the receipt the work order's quantity.
        {"R6", 5, "HEE",
         {u + "|C|Üretime çıkış|URT||W1", u + "|G|Üretimden giriş|URT||W1"},
         {u + "|C|K1|ADET|2|10|TL|1|20|20|URT|U", u + "|C|K2|ADET|3|2|USD|30|6|180|URT|U",
          u + "|G|P|ADET|5|100|TL|1|500|500|URT|U"}},
        {"R5", 2, "HHE", {u + "|G|Üretimden giriş|URT||W1"}, {u + "|G|P|ADET|2|100|TL|1|200|200|URT|U"}},
        {"R5", 2, "HHH", {}, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.recete) + " " + d.bayraklar);
        Tfemir* f = yeni(d.recete, d.miktar, d.bayraklar);
        dialogs.clear();
        ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
        const double no = f->dSet.FieldByName("UREFNO").asFloat();
        EXPECT_EQ(fisler(no), d.fisler);
        EXPECT_EQ(hareketler(no), d.hareketler);
        vx::testing::deleteWindows<Tfemir>();
    }

    // Each entry of the transfer names its exit; the descriptions name the voucher and the recipe.
    const QVariant ilk = value("SELECT MIN(UREFNO) FROM EMIR");
    // The join reaches the exit line through REFNOK of the entry, so an entry whose REFNOK names
    // no line would drop out and leave fewer than the two rows expected, one for each component. A
    // comparison in the select list comes back as 1 or as true, depending on the database engine,
    // so both are accepted.
    const QStringList bag = rows("SELECT H.REFNOK = C.REFNO, C.GC, H.ACIKLAMA = CAST(H.FISNO AS INTEGER) || ' nolu depo transfer fişi (R5)'"
                                 " FROM STOKHAR H JOIN STOKHAR C ON C.REFNO = H.REFNOK"
                                 " WHERE H.UREFNO=:U AND H.FISTURU='Depo Transfer' AND H.GC='G'",
                                 {{"U", ilk}});
    EXPECT_EQ(bag.size(), 2);
    for (const QString& b : bag) EXPECT_TRUE(b == "1|C|1" || b == "true|C|true") << b.toStdString();
    const double fisno = value("SELECT FISNO FROM STKFIS WHERE UREFNO=:U AND GC='G' AND FISTURU='Üretim işlem'",
                               {{"U", ilk}}).toDouble();
    EXPECT_EQ(value("SELECT ACIKLAMA FROM STOKHAR WHERE UREFNO=:U AND GC='G' AND FISTURU='Üretim işlem'", {{"U", ilk}})
                  .toString(),
              QString::number(fisno, 'f', 0) + " nolu üretimden giriş fişi (R5)");

    // Turning the flags off removes the vouchers at the next save.
    Tfemir* g = emirAc(false, false, QString(), QString(), "UREFNO=" + ilk.toString(), "1", QString());
    ASSERT_TRUE(g);
    g->btnedit->click();
    for (const char* a : {"URUNCEK", "KULLANISLE"}) g->dSet.FieldByName(a).setValue("H");
    ASSERT_EQ(kaydet(*g), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(fisler(ilk.toDouble()), QStringList{u + "|G|Üretimden giriş|URT||W1"});
    EXPECT_EQ(hareketler(ilk.toDouble()).size(), 1);
}

TEST_F(EmirTest, TheReceiptIsPricedFromTheConsumedAmounts)
{
    recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}});
    recete(6, "R6", "P", {{"K1", 2}, {"K2", 3}}, 5);
    // With this parameter the receipt is priced from the consumption, not at the 100 seen in the
    // test above. R5 uses 10 × 10 + 15 × 60 = 1000 TL for 5 units, so 200 each; R6 uses 20 + 180 =
    // 200 TL, so 40 each. No stock is entered, and the consumption still posts, as STK_BAKIYE_KONT
    // is not set here.
    param("UREGIRMALIYET", "E");
    // Per unit of P: 2 × 10 TL + 3 × 2 USD × 30 = 200 TL; per batch of 5 the same amounts make 5.
    const std::pair<const char*, double> durumlar[] = {{"R5", 200}, {"R6", 40}};
    for (const auto& [recete, fiyat] : durumlar) {
        SCOPED_TRACE(recete);
        Tfemir* f = yeni(recete, 5, "HEE");
        ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(value("SELECT FIYAT FROM STOKHAR WHERE UREFNO=:U AND GC='G'",
                               {{"U", f->dSet.FieldByName("UREFNO").asFloat()}})
                             .toDouble(),
                         fiyat);
        vx::testing::deleteWindows<Tfemir>();
    }
    // Without consumption the receipt costs 0.
    Tfemir* f = yeni("R5", 5, "HHE");
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done);
    EXPECT_DOUBLE_EQ(value("SELECT FIYAT FROM STOKHAR WHERE UREFNO=:U", {{"U", f->dSet.FieldByName("UREFNO").asFloat()}})
                         .toDouble(),
                     0);
}

TEST_F(EmirTest, AShortComponentIsReplacedByItsAlternativeInBlockMode)
{
    // With the balance check on, 5 units need 10 of K1, which is exactly there, and 15 of K2, of
    // which there are only 4. K3 has 20, so the whole 15 move to it; the 4 of K2 are not used up
    // first.
    param("STK_BAKIYE_KONT", "E");
    recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}});
    giris(1, "K1", 10);
    giris(2, "K2", 4);
    giris(3, "K3", 20);
    Tfemir* f = yeni("R5", 5, "HEH");
    dialogs.clear();
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    // The balance check said why K2 was not taken; K3 went out in its place, the recipe keeps K2.
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).contains("Eksi bakiye")) << dialogs.texts().join('\n').toStdString();
    const double no = f->dSet.FieldByName("UREFNO").asFloat();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM STOKHAR WHERE UREFNO=:U ORDER BY REFNO", {{"U", no}}),
              (QStringList{"K1|10", "K3|15"}));
    EXPECT_EQ(rows("SELECT RSTOKKOD FROM RECH ORDER BY RREFNO"), (QStringList{"K1", "K2"}));

    // Saved again, its own consumption does not count against it.
    f->btnedit->click();
    dialogs.clear();
    // After the first save 0 of K1 and 5 of K3 are left. The repeated save needs 10 and 15 again,
    // so it can pass only if this order's own lines are left out of the balance.
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM STOKHAR WHERE UREFNO=:U ORDER BY REFNO", {{"U", no}}),
              (QStringList{"K1|10", "K3|15"}));

    // Nothing in stock at all stops the save before anything is posted.
    f->btnedit->click();
    // 50 units need 100 of K1 and 150 of K2 or K3, more than was ever received. The lines and the
    // quantity 5 of the earlier save have to survive the refusal.
    f->dSet.FieldByName("MIKTAR").setValue(50);
    dialogs.clear();
    EXPECT_NE(kaydet(*f), RecordCycle::Result::Done);
    EXPECT_EQ(dialogs.texts().last(), "Yetersiz bakiye, işlem kesildi") << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM STOKHAR WHERE UREFNO=:U ORDER BY REFNO", {{"U", no}}),
              (QStringList{"K1|10", "K3|15"}));
    EXPECT_DOUBLE_EQ(value("SELECT MIKTAR FROM EMIR").toDouble(), 5);
}

TEST_F(EmirTest, TheReceiptKeepsTheProductsSerialsAndAMismatchKeepsWhatWasStored)
{
    recete(5, "R5", "P", {{"K1", 2}});
    Tfemir* f = yeni("R5", 3, "HEE");
    // The serial numbers go into the form's tmpTopSerino before the save, tied to the order by
    // UREFNO. After it they are in STOKHAR_SNO, where STHARREFNO names the receipt line. Three
    // numbers match the quantity 3.
    for (const char* s : {"S1", "S2", "S3"}) {
        f->tmpTopSerino.Append();
        f->tmpTopSerino.FieldByName("SERINO").setValue(s);
        f->tmpTopSerino.FieldByName("UREFNO").setValue(f->dSet.FieldByName("UREFNO").value());
        f->tmpTopSerino.Post();
    }
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    const double no = f->dSet.FieldByName("UREFNO").asFloat();
    const QString giris = value("SELECT REFNO FROM STOKHAR WHERE UREFNO=:U AND GC='G'", {{"U", no}}).toString();
    EXPECT_EQ(rows("SELECT STHARREFNO, SERINO, UREFNO FROM STOKHAR_SNO ORDER BY SERINO"),
              (QStringList{giris + "|S1|" + QString::number(no), giris + "|S2|" + QString::number(no),
                           giris + "|S3|" + QString::number(no)}));
    const QStringList once = hareketler(no);

    // Four units with three serial numbers: refused, the stored work order and its vouchers stay.
    f->btnedit->click();
    f->dSet.FieldByName("MIKTAR").setValue(4);
    // The changed description shows whether the order's own row is kept as well: EMIR must still
    // have 3 and no description, while the form stays in Edit with the 4, so that the entry can be
    // corrected and saved again.
    f->dSet.FieldByName("ACIKLAMA").setValue("değişti");
    dialogs.clear();
    EXPECT_EQ(kaydet(*f), RecordCycle::Result::Failed);
    EXPECT_TRUE(dialogs.texts().contains("Miktardan farklı sayıda seri numarası girişi yapılmış"))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.texts().join('\n').contains(kDikkat)) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT MIKTAR, KULLANISLE, URETISLE, URUNCEK, COALESCE(ACIKLAMA,'') FROM EMIR"), QStringList{"3|E|E|H|"});
    EXPECT_EQ(hareketler(no), once);
    EXPECT_EQ(count("STOKHAR_SNO"), 3);
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_DOUBLE_EQ(f->dSet.FieldByName("MIKTAR").asFloat(), 4);

    // Without a receipt but with serial numbers the save asks first; no keeps it editing.
    f->dSet.FieldByName("MIKTAR").setValue(3);
    f->dSet.FieldByName("URETISLE").setValue("H");
    dialogs.clear();
    dialogs.answer(mrNo);
    EXPECT_NE(kaydet(*f), RecordCycle::Result::Done);
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(dialogs.texts().value(0),
              "Üretilen ürün için stok hareket oluşturulmayacak, tanımlı serino ları keydedilmez. Devam?");
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(hareketler(no), once);
}

TEST_F(EmirTest, SubWorkOrdersAreWrittenDeepestFirst)
{
    // P needs A (2 KOLI) and B (3); A needs C (4); C and B are made of K1.
    for (const char* k : {"A", "B", "C"}) {
        kart(k, "ADET", 1, "TL");
        birim(k, "ADET", 1);
    }
    birim("A", "KOLI", 6);
    recete(1, "RP", "P", {{"A", 2, "KOLI"}, {"B", 3}});
    recete(2, "RA", "A", {{"C", 4}});
    recete(3, "RB", "B", {{"K1", 1}});
    recete(4, "RC", "C", {{"K1", 1}});
    Tfemir* f = yeni("RP", 5, "HHH");
    f->dSet.FieldByName("ALTEMIRISLE").setValue("E");
    f->dSet.FieldByName("SORUMLU").setValue("Usta");
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    const double no = f->dSet.FieldByName("UREFNO").asFloat();
    // 5 of P need 5 × 2 = 10 KOLI of A and 5 × 3 = 15 of B, and the 10 of A need 10 × 4 = 40 of C;
    // the 6 given for KOLI does not enter. C comes before A, which needs it, and the main document
    // number gets -1, -2, -3 in that order. Depot, person and the option are carried over, while
    // the posting flags are H. K1 has no recipe and gets no order.
    EXPECT_EQ(rows("SELECT EVRAKNO, STOKKOD, RECETEKOD, RREFNOM, MIKTAR, BIRIM, URUNCEK, URETISLE, KULLANISLE, KAPALI,"
                   " ALTEMIRISLE, SORUMLU, DEPOKOD FROM EMIR WHERE UREFNO<>:U ORDER BY UREFNO",
                   {{"U", no}}),
              (QStringList{"W1-1|C|RC|4|40|ADET|H|H|H|H|E|Usta|URT", "W1-2|A|RA|2|10|KOLI|H|H|H|H|E|Usta|URT",
                           "W1-3|B|RB|3|15|ADET|H|H|H|H|E|Usta|URT"}));
    EXPECT_EQ(count("STKFIS"), 0);

    // Saved again with the option locked, no further sub work orders are made.
    f->btnedit->click();
    EXPECT_FALSE(f->altEmirKontrolu()->isEnabled());
    // ALTEMIRISLE is still E in the record, so the flag alone does not make orders at each save:
    // one main and three sub work orders stay four.
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done);
    EXPECT_EQ(count("EMIR"), 4);

    // Without a document number they get none.
    Tfemir* g = yeni("RP", 1, "HHH", "");
    g->dSet.FieldByName("ALTEMIRISLE").setValue("E");
    ASSERT_EQ(kaydet(*g), RecordCycle::Result::Done);
    // Sub work orders are numbered after their main one, so UREFNO above g's selects its own three
    // and none of the first order's.
    EXPECT_EQ(rows("SELECT COALESCE(EVRAKNO,'') FROM EMIR WHERE UREFNO>:U ORDER BY UREFNO",
                   {{"U", g->dSet.FieldByName("UREFNO").asFloat()}}),
              (QStringList{"", "", ""}));
}

TEST_F(EmirTest, ARepeatedOrAmbiguousSemiFinishedProductFailsThePostings)
{
    kart("B", "ADET", 1, "TL");
    birim("B", "ADET", 1);
    // B stands in the recipe twice, with 1 and with 2, and the save fails as a whole: neither the
    // main order nor a consumption line stays behind.
    recete(1, "RP", "P", {{"B", 1}, {"K1", 1}, {"B", 2}});
    recete(2, "RB", "B", {{"K1", 1}});
    Tfemir* f = yeni("RP", 5, "HEH");
    f->dSet.FieldByName("ALTEMIRISLE").setValue("E");
    dialogs.clear();
    EXPECT_EQ(kaydet(*f), RecordCycle::Result::Failed);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith(kDikkat + "Hatalı reçete :   0  -  "))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(count("EMIR"), 0);
    EXPECT_EQ(count("STOKHAR"), 0);
    vx::testing::deleteWindows<Tfemir>();

    // Two active recipes of one semi-finished product fail alike on both engines.
    db().exec("DELETE FROM RECH WHERE RREFNOM=1 AND ADET=2");
    // With the second B line gone, the new RB2 makes the ambiguity the only fault left. It
    // concerns the recipe of a sub work order and the message names B; for the main order's own
    // recipe the save answers "Reçete kontrolünü yapınız" instead.
    recete(3, "RB2", "B", {{"K2", 1}});
    Tfemir* g = yeni("RP", 5, "HHH");
    g->dSet.FieldByName("ALTEMIRISLE").setValue("E");
    dialogs.clear();
    EXPECT_EQ(kaydet(*g), RecordCycle::Result::Failed);
    EXPECT_TRUE(dialogs.texts().value(0).contains("\"B\" yarı mamulünün birden fazla aktif reçetesi var"))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(count("EMIR"), 0);
}

// "Fişler" lists the vouchers this work order posted and opens the chosen one in the stock-document form.
TEST_F(EmirTest, FislerListsTheWorkOrdersVouchersAndOpensTheChosenOne)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_STKFIS'");
    recete(5, "R5", "P", {{"K1", 2}});
    giris(1, "K1", 100, "ANA");
    giris(2, "K1", 100, "URT");
    Tfemir* baska = yeni("R5", 2, "HEE", "W0"); // another work order's vouchers stay out of the list
    ASSERT_EQ(kaydet(*baska), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    Tfemir* f = yeni("R5", 5, "EEE");
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    const QVariant urefno = f->dSet.FieldByName("UREFNO").value();
    const QStringList fisNolari = rows("SELECT FISNO FROM STKFIS WHERE UREFNO=:U ORDER BY FISNO", {{"U", urefno}});
    ASSERT_EQ(fisNolari.size(), 3);

    QStringList acilan;
    QWidget* sahipBeklenen = f; // the form the voucher opens from
    // Takes over the opening of the stock-document form: it notes the options it is called with
    // and returns no window, so the test sees which voucher was asked for. The last field is 1 if
    // the owner is the form in sahipBeklenen, which is captured by reference so that it can change
    // to g later.
    ScopedFormOpener fisler("Turetimhar", [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(o.tur, o.ekran, QString::number(o.yeni), QString::number(o.no, 'f', 0), o.filtre,
                           QString::number(o.sorgu), QString::number(o.owner == sahipBeklenen));
        return nullptr;
    });
    // Picks the row `satir` steps below the first by the arrow key, Enter takes it.
    QStringList listelenen;
    QString baslik;
    // Prepares the answer to the next list dialog and has to run before the command, which returns
    // only when the dialog closes. `satir` is captured by value, as the parameter is gone by the
    // time the handler runs. Reading the rows moves the cursor to the end, so First is called
    // again before the arrow keys count down.
    const auto sec = [&](int satir) {
        dialogs.onModal("Tfu4list", [&listelenen, &baslik, satir] {
            baslik = fu4list->windowTitle();
            DataSet& q = fu4list->qry();
            listelenen.clear();
            for (q.First(); !q.Eof(); q.Next())
                listelenen << q.FieldByName("FISNO").asString() + u'|' + q.FieldByName("FISTURU").asString();
            q.First();
            QWidget* liste = fu4list->TmpGrid->view();
            for (int i = 0; i < satir; ++i) QTest::keyClick(liste, Qt::Key_Down);
            QTest::keyClick(liste, Qt::Key_Return);
            return fu4list->result();
        });
    };
    // The command from the pop-up menu, by mouse.
    const auto tikla = [&] {
        const QPoint at(300, 40);
        QContextMenuEvent sag(QContextMenuEvent::Mouse, at, f->GirisPaneli->mapToGlobal(at));
        QApplication::sendEvent(f->GirisPaneli, &sag);
        // The menu has to be on screen before actionGeometry can tell where the command lies, so
        // the form is shown before this runs. A failed ASSERT leaves only the lambda, not the
        // test.
        ASSERT_TRUE(f->ppMenu->isVisible());
        ASSERT_EQ(f->Fisler1->text(), QStringLiteral("Fişler"));
        QTest::mouseClick(f->ppMenu, Qt::LeftButton, {}, f->ppMenu->actionGeometry(f->Fisler1).center());
    };
    f->show();
    // The pop-up menu holds the work order's commands, then the base form's.
    QStringList menu;
    for (QAction* a : f->ppMenu->actions()) menu << a->text();
    EXPECT_EQ(menu.mid(0, 10), (QStringList{"İş Emri Yazdır", "Üretim İş Emri  Raporu", "Word Dökümü", "Kopyasını Olustur",
                                           "Stok Bilgi", "Sipariş Takip", "Satınalma Siparişi Oluştur", "Seri No Girişi",
                                           "İş Emri Dizaynı", "Fişler"}));
    sec(0);
    tikla();
    EXPECT_EQ(baslik, QStringLiteral("Stok Fişleri")); // the stock documents' list layout
    EXPECT_EQ(listelenen, (QStringList{fisNolari[0] + "|Depo Transfer", fisNolari[1] + "|Üretim işlem",
                                       fisNolari[2] + "|Üretim işlem"}));
    sec(2);
    tikla();
    // Row 0 is the transfer and row 2 the receipt, and the two kinds open with different tur and
    // ekran values. yeni is 0, no is the voucher's FISNO, and the filter stays empty.
    EXPECT_EQ(acilan, (QStringList{"14|0048|0|" + fisNolari[0] + "||0|1", "01|0051|0|" + fisNolari[2] + "||0|1"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    // Cancelled: nothing opens. A work order opened from its list (the entry page edits it at
    // once) lists its stored vouchers too; one that posted nothing gets a word instead.
    acilan.clear();
    dialogs.onModal("Tfu4list", [] { return int(mrCancel); });
    f->Fisler1->trigger();
    EXPECT_TRUE(acilan.isEmpty());
    vx::testing::deleteWindows<Tfemir>();
    // f is gone with its window and tikla goes through f, so from here the command is triggered
    // directly. sahipBeklenen has to move to g, or the last field of the options would be 0.
    Tfemir* g = emirAc(false, false, QString(), QString(), "UREFNO=" + urefno.toString(), "1", QString());
    ASSERT_TRUE(g);
    sahipBeklenen = g;
    EXPECT_EQ(g->dSet.State(), DataSetState::Edit);
    sec(1);
    g->Fisler1->trigger();
    EXPECT_EQ(listelenen.size(), 3);
    EXPECT_EQ(acilan, QStringList{"01|0051|0|" + fisNolari[1] + "||0|1"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    g->btncancel->click();
    vx::testing::deleteWindows<Tfemir>();
    acilan.clear();
    dialogs.clear();
    Tfemir* bos = yeni("R5", 1, "HHH", "W2");
    ASSERT_EQ(kaydet(*bos), RecordCycle::Result::Done);
    bos->Fisler1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"İş emrine ait fiş bulunamadı"});
    EXPECT_TRUE(acilan.isEmpty());
}

TEST_F(EmirTest, TheDeleteRemovesVouchersAndSerialsAndTheCopyPostsNothing)
{
    recete(5, "R5", "P", {{"K1", 2}});
    // Consumption, receipt and one serial number put something into each of the three tables that
    // the delete has to empty: two vouchers, two lines and one serial.
    Tfemir* f = yeni("R5", 1, "HEE");
    f->tmpTopSerino.Append();
    f->tmpTopSerino.FieldByName("SERINO").setValue("S1");
    f->tmpTopSerino.FieldByName("UREFNO").setValue(f->dSet.FieldByName("UREFNO").value());
    f->tmpTopSerino.Post();
    ASSERT_EQ(kaydet(*f), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    const double no = f->dSet.FieldByName("UREFNO").asFloat();

    // The copy: a new number, the flags off, no vouchers.
    dialogs.clear();
    dialogs.answer(mrYes);
    f->KopyasiniOlustur();
    EXPECT_EQ(dialogs.texts(), (QStringList{"İş emrinin kopyasını oluşturmak istediğinize emin misiniz?",
                                            "İşlem tamamlanmıştır"}));
    // The copy keeps product, quantity, recipe and even the document number W1, but the flags that
    // were E are now H, so the two vouchers counted next are still the original's.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, RECETEKOD, URETISLE, KULLANISLE, ALTEMIRISLE, KAPALI, EVRAKNO FROM EMIR"
                   " WHERE UREFNO<>:U",
                   {{"U", no}}),
              QStringList{"P|1|R5|H|H|H|H|W1"});
    EXPECT_EQ(count("STKFIS"), 2);

    // Outside the period the delete is refused and nothing goes.
    scope.period(QDate(2025, 1, 1), QDate(2025, 12, 31));
    dialogs.clear();
    dialogs.answer(mrYes);
    // The period was moved to 2025, so the order's date lies before it. The answer mrYes is ready,
    // so it is the period and not a "no" that stops this delete.
    f->btniptal->click();
    EXPECT_TRUE(dialogs.texts().contains("Dönem dışı, işlem yapamazsınız")) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(count("STOKHAR"), 2);
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    // The copy stays in EMIR, so the order is looked for by its number, while the other tables can
    // be counted whole because the copy posted nothing.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMIR WHERE UREFNO=:U", {{"U", no}}).toInt(), 0);
    for (const char* t : {"STOKHAR", "STKFIS", "STOKHAR_SNO"}) EXPECT_EQ(count(t), 0) << t;
    // The log has one row, for the delete that went through; the saves, the copy and the refused
    // delete have left none.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE FROM LOGBILGI"),
              QStringList{"EMIR|D|UREFNO=" + QString::number(no, 'f', 0)});
}

TEST_F(EmirTest, TheComponentListShowsTheRecipeWithTheBalances)
{
    recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}});
    giris(1, "K1", 7, "URT");
    giris(2, "K1", 5, "ANA");
    insert("KART", {{"KODU", "C1"}, {"FIRMA", "Müşteri A.Ş."}});
    insert("SIPM", {{"SIPNO", 1}, {"KODU", "C1"}, {"EVRAKNO", "S-77"}, {"ACIKLAMA", "Okul projesi"}});
    insert("SIPH", {{"SIPHNO", 11}, {"SIPNO", 1}, {"STOKKOD", "P"}});
    // Written straight into the table, so no save check or posting runs. The printed heading
    // follows its links: SIPHNO 11 leads through SIPH to SIPNO 1 with S-77 and Okul projesi, KODU
    // C1 to the customer, and BITTARIH is printed as the delivery date.
    insert("EMIR", {{"UREFNO", 9}, {"TARIH", kTarih}, {"BITTARIH", day(2024, 3, 20)}, {"RECETEKOD", "R5"},
                    {"RREFNOM", 5}, {"STOKKOD", "P"}, {"MIKTAR", 4}, {"DEPOKOD", "URT"}, {"EVRAKNO", "W9"},
                    {"KODU", "C1"}, {"SIPHNO", 11}, {"SORUMLU", "Usta Ali"}, {"SERINO", "SN-1"}});
    Tfemir* f = emirAc(false, false, QString(), QString(), "UREFNO=9", "1", QString());
    ASSERT_TRUE(f);
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("liste.pdf");
    auto print = vx::testing::printIntoPdf(pdf);
    dialogs.clear();
    f->UretimIsEmriRaporuClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    const QStringList lines = vx::testing::pdfLines(pdf);
    const QString text = lines.join('\n');
    for (const char* v : {"Üretim İş Emri", "Ürün Kodu : P", "Ürün Adı : Ürün P", "Teslim Tarihi : 20.03.2024",
                          "Müşteri : Müşteri A.Ş.", "Proje : Okul projesi", "Müşt.Sip.No : S-77", "Sipariş No : W9",
                          "Seri No : SN-1", "Sorumlu : Usta Ali", "Kullanılacak Ürünler ve Stok Durumu", "Kontrol Edildi"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(v))) << v << "\n" << text.toStdString();
    // The recipe quantity as stored, the balance over every depot.
    EXPECT_TRUE(lines.contains("K1 Ürün K1 2,00 12,00")) << text.toStdString();
    // The order is for 4, yet the list has 2,00 and 3,00, not 8 and 12. K1's balance is 7 in URT
    // plus 5 in ANA; K2 was never received and is still listed, with 0,00.
    EXPECT_TRUE(lines.contains("K2 Ürün K2 3,00 0,00")) << text.toStdString();
}
