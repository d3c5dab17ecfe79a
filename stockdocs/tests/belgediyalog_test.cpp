// The document dialogs other forms open on their own lines: barcode entry and cost and margin.
#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/tests/stokbelgesi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

// --- Barcode entry -------------------------------------------------------------------------

class BarkodGirisi : public StokBelgesi {
protected:
    // Adds item S2 with two barcodes, B2 and B2X, so that reads by different codes can be checked
    // to meet on one line. B1 leads to S1, the item of the lines the invoice opens with.
    BarkodGirisi()
    {
        const auto sysdef = vx::testing::openSysdef();
        createTable(db(), readTableSchema(*sysdef, "STOKBARKOD"));
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 10},
                        {"SATPCNS", "TL"}, {"GIRPCNS", "TL"}, {"MALPCNS", "TL"}});
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
        for (const auto& [barkod, stok] : {std::pair{"B1", "S1"}, {"B2", "S2"}, {"B2X", "S2"}})
            insert("STOKBARKOD", {{"STBARKOD", barkod}, {"STOKKOD", stok}});
    }
    // Each line as "item:quantity" in row order, for example "S2:3.5". Rows are read by index, so
    // the cursor that the tests check afterwards stays where it was.
    QStringList satirlar()
    {
        QStringList out;
        DataSet& s = form->stokharu;
        for (int r = 0; r < s.rowsAtHand(); ++r)
            out << s.rowValue(r, s.FieldByName("STOKKOD")).toString() + u':'
                       + QString::number(s.rowValue(r, s.FieldByName("MIKTAR")).toDouble());
        return out;
    }
    // The sum of the lines' TUTAR, against which the header's TOPTUTAR is compared after a read.
    double satirToplami()
    {
        double t = 0;
        DataSet& s = form->stokharu;
        for (int r = 0; r < s.rowsAtHand(); ++r) t += s.rowValue(r, s.FieldByName("TUTAR")).toDouble();
        return t;
    }
};

// Feeds barcodes straight to fatBarkodOku, without the dialog. A read adds to the item's existing
// line, or appends one if the item has none: B2 with 1 and then B2X with 2.5 give the single line
// "S2:3.5". An unknown code changes no line and is reported in the returned message.
TEST_F(BarkodGirisi, ReadsAddToTheItemsLineOrAppendOneAndTotalTheDocument)
{
    struct Okuma {
        const char* barkod;
        double miktar;
    };
    struct Case {
        const char* name;
        std::vector<Okuma> okumalar;
        QStringList satirlar;
        QString mesaj;
    } cases[] = {
        {"one barcode three times", {{"B2", 1}, {"B2", 1}, {"B2", 1}}, {"S1:2", "S1:1", "S2:3"}, "S2 belgeye eklendi."},
        {"a second barcode of the item", {{"B2", 1}, {"B2X", 2.5}}, {"S1:2", "S1:1", "S2:3.5"}, "S2 belgeye eklendi."},
        {"an item with lines typed by hand", {{"B1", 1}}, {"S1:3", "S1:1"}, "S1 belgeye eklendi."},
        {"an unknown barcode", {{"ZZ", 1}}, {"S1:2", "S1:1"}, "ZZ barkodlu stok bulunamadı."},
        {"blanks around are part of the barcode", {{" B2 ", 1}}, {"S1:2", "S1:1"}, " B2  barkodlu stok bulunamadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        faturaAc();
        // The total before any read, to prove that a successful read raises it.
        const double once = form->stkfis.FieldByName("TOPTUTAR").asFloat();
        // Puts the cursor on a known line, because fatBarkodOku has to come back to it even after
        // it appended a line.
        form->stokharu.setRecNo(1);
        QString mesaj;
        for (const Okuma& o : c.okumalar) {
            const QString barkod = QString::fromUtf8(o.barkod);
            mesaj = fatBarkodOku(form->stokharu, form->stkfis, form->FisTuruKodu, barkod,
                                 barkodStokKodu(db(), barkod), o.miktar);
        }
        EXPECT_EQ(satirlar(), c.satirlar);
        EXPECT_EQ(mesaj, c.mesaj);
        EXPECT_EQ(form->stokharu.RecNo(), 1); // the line the user stood on
        // True only when a line was added or the first quantity changed. The two cases with an
        // unknown barcode leave "S1:2", "S1:1" and so skip the checks for a higher total.
        if (c.satirlar.size() > 2 || c.satirlar.first() != "S1:2") {
            EXPECT_NEAR(form->stkfis.FieldByName("TOPTUTAR").asFloat(), satirToplami(), 1e-6);
            EXPECT_GT(form->stkfis.FieldByName("TOPTUTAR").asFloat(), once);
        }
        EXPECT_EQ(form->stkfis.State(), DataSetState::Edit); // nothing saved
        // The two stored lines of the invoice; the reads live in the form's datasets only.
        EXPECT_EQ(count("STOKHAR"), 2);
        // Dropping the edits and deleting the form lets the next case open the invoice afresh,
        // with its two S1 lines.
        form->btncancelClick();
        delete form.data();
    }
}

// Drives the real dialog from inside the modal handler, which has to be registered before the form
// is opened. What the dialog shows is collected in gorulen and compared in one go after it closes,
// so the order of the pushes must match the expected list.
TEST_F(BarkodGirisi, TheDialogShowsTheItemWhileTypingAndReadsOnEnterAndEkle)
{
    faturaAc();
    QStringList gorulen;
    dialogs.onModal("Tffatbarkodgirisi", [&] {
        Tffatbarkodgirisi& d = *ffatbarkodgirisi;
        gorulen << d.windowTitle();
        // Sent as key strokes; the item label must already show S2 before Enter or the button is
        // used.
        QTest::keyClicks(d.edBarkod, "B2");
        gorulen << d.lblStokkod->text();
        // A field of blanks only must empty the item label again.
        d.edBarkod->setText("   ");
        gorulen << d.lblStokkod->text();
        d.edBarkod->setText("B2X");
        d.edMiktar->setText("2,5");
        // Enter reads the barcode with the quantity "2,5", decimal comma included. Afterwards the
        // barcode field is empty and the quantity is back at 1, so the later B2 read adds 1 and
        // the line ends at 3.5.
        QTest::keyClick(d.edBarkod, Qt::Key_Return);
        gorulen << d.lblMesaj->text() << d.edBarkod->text() << d.edMiktar->text();
        d.edBarkod->setText("QQ");
        d.btnEkle->click();
        gorulen << d.lblMesaj->text();
        d.edBarkod->setText("B2");
        d.btnEkle->click();
        gorulen << d.lblMesaj->text();
        d.btnCikis->click();
        return d.result();
    });
    openDeclaredForm("Tffatbarkodgirisi", {.owner = form, .tur = form->FisTuruKodu,
                                           .ek = {{"Lines", datasetOption(form->stokharu)}, {"Header", datasetOption(form->stkfis)}}});
    EXPECT_EQ(gorulen, (QStringList{"Barkod Girişi", "S2", "", "S2 belgeye eklendi.", "", "1",
                                    "QQ barkodlu stok bulunamadı.", "S2 belgeye eklendi."}));
    EXPECT_EQ(satirlar(), (QStringList{"S1:2", "S1:1", "S2:3.5"}));
    // The line read last stays current; it keeps the barcode that made it.
    EXPECT_EQ(form->stokharu.RecNo(), 3);
    // B2X appended the line, and the later B2 only raised its quantity, so the stored barcode is
    // still the first one.
    EXPECT_EQ(form->stokharu.FieldByName("STBARKOD").asString(), "B2X");
    // Even the unknown barcode raises no message box; the dialog answers in lblMesaj.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// --- Cost and margin ---------------------------------------------------------------------------

class StokMaliyet : public vx::testing::BusinessTest {
protected:
    // Sets up purchases whose averages are easy to trace. Item A was bought as 10 for 100, 30 for
    // 360 and 20 for 400, which makes 860 / 60 over all and 460 / 40 = 11.5 up to 1 March. Item B
    // cost 10 USD for 5, and C has a card price but no purchases.
    StokMaliyet() : BusinessTest({"YDOSYAL", "YSAHA", "YRAPHAR", "YRAPHARM", "STOK", "STOKHAR", "KUR", "DOVIZ"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_STOKMALIYET'");
        registerStockDocsForms();
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().TutarOndalik = 2;
        // Two rates with a gap between them: a purchase on 15 January has no rate of its own day
        // and takes the earlier 30, while the document of 1 March takes 32.
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 1, 1)}, {"SATIS", 30}});
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 1)}, {"SATIS", 32}});
        insert("STOK", {{"STOKKOD", "A"}, {"CINSI", "Vida"}, {"MASRAFYUZDE", 10}, {"GIRFIYAT", 9}, {"GIRPCNS", "TL"}});
        insert("STOK", {{"STOKKOD", "B"}, {"CINSI", "Somun"}, {"GIRPCNS", "USD"}});
        insert("STOK", {{"STOKKOD", "C"}, {"CINSI", "Kablo"}, {"ALISKATSAYI", 2}, {"GIRFIYAT", 5}, {"GIRPCNS", "TL"}});
        alis(1, "A", 10, 100, "TL", day(2024, 1, 10));
        alis(2, "A", 30, 360, "TL", day(2024, 2, 10));
        alis(3, "A", 20, 400, "TL", day(2024, 4, 10)); // after the document
        alis(4, "B", 5, 10, "USD", day(2024, 1, 15));  // 300 TL at that day's rate
        // With FISNO 0 it must stay out of the average. Counted in, its 100 pieces for 1 TL would
        // pull A's cost from 11.5 down to 461 / 140, about 3.29.
        alis(0, "A", 100, 1, "TL", day(2024, 1, 5));   // a waybill line: no invoice yet
        insert("STOKHAR", {{"REFNO", 99}, {"FISNO", 9}, {"STOKKOD", "A"}, {"GC", "C"}, {"FISTURU", "Satış"},
                           {"MIKTAR", 1}, {"BCARPAN", 1}, {"TUTAR", 1}, {"DOVKOD", "TL"}, {"TARIH", day(2024, 1, 20)}});
        // The order of the columns here is the order of the values in satir(); a column added to
        // one must be added to the other at the same place.
        for (const char* a : {"STOKKOD", "DOVKOD", "GIRPCNS"}) lines.addField(QLatin1String(a), u'V', 30);
        for (const char* a : {"MIKTAR", "TUTAR", "INDIRIM", "NETFIYAT", "DIPFIYAT", "DIPTUTAR", "GIRFIYAT", "ALISKATSAYI",
                              "GIRISKONTO"})
            lines.addField(QLatin1String(a), u'F');
        lines.Open();
    }
    // Stores half the quantity with a BCARPAN of 2, so the averages come out right only if the
    // computation multiplies the two: 10 pieces are kept as 5 × 2.
    void alis(double fisno, const char* stok, double miktar, double tutar, const char* dov, const QDateTime& t)
    {
        static int refno = 0;
        insert("STOKHAR", {{"REFNO", ++refno}, {"FISNO", fisno}, {"STOKKOD", stok}, {"GC", "G"}, {"FISTURU", "Alış"},
                           {"MIKTAR", miktar / 2}, {"BCARPAN", 2}, {"TUTAR", tutar}, {"DOVKOD", dov}, {"TARIH", t}});
    }
    // Appends a document line to the in-memory dataset. NETFIYAT is the amount per piece, 0 when
    // the quantity is 0, and `dip` goes to DIPTUTAR.
    void satir(const char* stok, double miktar, double tutar, const char* dov = "TL", double girfiyat = 0,
               double giriskonto = 0, double dip = 0)
    {
        lines.appendRow({QString::fromUtf8(stok), QString::fromUtf8(dov), QStringLiteral("TL"), miktar, tutar, 0.0,
                         miktar ? tutar / miktar : 0.0, 0.0, dip, girfiyat, 0.0, giriskonto});
    }
    // A request dated 1 March 2024 with no rates of its own, so the rates come from KUR unless a
    // test fills them in.
    StokMaliyetIstegi istek(int yontem, const QString& doviz = QStringLiteral("TL"))
    {
        StokMaliyetIstegi r;
        r.yontem = yontem;
        r.raporDoviz = doviz;
        r.tarih = day(2024, 3, 1);
        return r;
    }
    DataSet lines;
};

// Runs the same three lines through each method and once in another currency. Cost builds up as
// amount, less discount, plus expenses on what is left. For A by its card: 4 × 9 = 36, less 10% is
// 32.4, plus 10% is 35.64, so the profit on 80 is 44.36.
TEST_F(StokMaliyet, TheFourMethodsLineByLine)
{
    // The price 11 serves method 3 only, where 4 × 11 = 44 replaces the card's 36. The 10%
    // discount counts in methods 2 and 3 but not in the averages.
    satir("A", 4, 80, "TL", 11, 10);
    satir("B", 1, 400);
    // C has no purchases and no price on the line, so it costs something in method 2 alone.
    // Elsewhere the whole sale is profit and the margin is 100. In method 2 its ALISKATSAYI is 2 ×
    // 2 pieces = 4.
    satir("C", 2, 50);
    struct Beklenen {
        const char* stok;
        double alistutar, alisindirim, alismasraf, alisnet, aliskatsayi, kar, kary;
    };
    struct Case {
        int yontem;
        QString doviz;
        std::vector<Beklenen> satirlar;
    } cases[] = {
        // 0: every purchase, each converted at its own date
        {0, "TL", {{"A", 4 * 860 / 60.0, 0, 4 * 860 / 600.0, 4 * 860 / 60.0 * 1.1, 0, 80 - 4 * 860 / 60.0 * 1.1,
                    (80 - 4 * 860 / 60.0 * 1.1) / (4 * 860 / 60.0 * 1.1) * 100},
                   {"B", 60, 0, 0, 60, 0, 340, 340 / 60.0 * 100},
                   {"C", 0, 0, 0, 0, 0, 50, 100}}},
        // 1: the purchases up to the document date
        {1, "TL", {{"A", 46, 0, 4.6, 50.6, 0, 29.4, 29.4 / 50.6 * 100}, {"B", 60, 0, 0, 60, 0, 340, 340 / 60.0 * 100},
                   {"C", 0, 0, 0, 0, 0, 50, 100}}},
        // 2: the card's price; none counts 1 (1 USD at the document date); a coefficient shows no profit
        {2, "TL", {{"A", 36, 3.6, 3.24, 35.64, 0, 80 - 35.64, (80 - 35.64) / 35.64 * 100},
                   {"B", 32, 0, 0, 32, 0, 368, 368 / 32.0 * 100},
                   {"C", 10, 0, 0, 10, 4, 0, 0}}},
        // 3: the line's own price and discount
        {3, "TL", {{"A", 44, 4.4, 3.96, 43.56, 0, 80 - 43.56, (80 - 43.56) / 43.56 * 100},
                   {"B", 0, 0, 0, 0, 0, 400, 100},
                   {"C", 0, 0, 0, 0, 0, 50, 100}}},
        // the report currency: purchases at their own days' rate (30), sales at the document's (32)
        {1, "USD", {{"A", 46 / 30.0, 0, 4.6 / 30, 50.6 / 30, 0, 2.5 - 50.6 / 30, (2.5 - 50.6 / 30) / (50.6 / 30) * 100},
                    {"B", 2, 0, 0, 2, 0, 12.5 - 2, 525},
                    {"C", 0, 0, 0, 0, 0, 50 / 32.0, 100}}},
        // no method chosen
        {-1, "TL", {{"A", 0, 0, 0, 0, 0, 80, 100}, {"B", 0, 0, 0, 0, 0, 400, 100}, {"C", 0, 0, 0, 0, 0, 50, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.yontem << " in " << c.doviz.toStdString());
        const auto rows = stokMaliyetHesapla(db(), lines, istek(c.yontem, c.doviz));
        ASSERT_EQ(rows.size(), c.satirlar.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Beklenen& b = c.satirlar[i];
            const StokMaliyetSatiri& s = rows[i];
            SCOPED_TRACE(b.stok);
            EXPECT_EQ(s.STOKKOD, b.stok);
            EXPECT_NEAR(s.ALISTUTAR, b.alistutar, 1e-9);
            EXPECT_NEAR(s.ALISINDIRIM, b.alisindirim, 1e-9);
            EXPECT_NEAR(s.ALISMASRAF, b.alismasraf, 1e-9);
            EXPECT_NEAR(s.ALISNET, b.alisnet, 1e-9);
            EXPECT_NEAR(s.ALISKATSAYI, b.aliskatsayi, 1e-9);
            EXPECT_NEAR(s.KAR, b.kar, 1e-9);
            EXPECT_NEAR(s.KARY, b.kary, 1e-9);
            // The unit cost is taken from the amount before discount and expenses: 36 / 4 = 9 for
            // A by its card.
            EXPECT_NEAR(s.BIRIMAFIYAT, b.alistutar / s.MIKTAR, 1e-9);
        }
    }
    // The lines carry no CINSI column, so the name must have come from the item card.
    EXPECT_EQ(stokMaliyetHesapla(db(), lines, istek(1))[0].CINSI, "Vida");
    EXPECT_NEAR(stokMaliyetHesapla(db(), lines, istek(1))[0].KARY, 58.1, 0.01);
}

// Checks which figures bolenYuzde touches. With 25 the divisor is 1.25, so 80 becomes 64 and the
// discount 8 becomes 6.4, while NETFIYAT stays at the undivided 80 - 8 = 72. The unit sale price
// uses the divided pair: (64 - 6.4) / 4 = 14.4.
TEST_F(StokMaliyet, SalesAmountsFloorsRatesAndUnitFigures)
{
    satir("A", 4, 80, "TL", 0, 0, 100);
    satir("A", 0, 20);   // no quantity: no unit figures
    satir("B", 1, 10, "D"); // a dollar line at the document's own rate
    auto r = istek(1);
    // Applies to the line in "D": 10 × 35 = 350. The KUR rows are kept under "USD", so without
    // this rate nothing is found for "D".
    r.usdKur = 35;
    r.bolenYuzde = 25;
    lines.First();
    lines.Edit();
    lines.FieldByName("INDIRIM").setValue(8.0);
    lines.FieldByName("DIPTUTAR").setValue(100.0);
    lines.Post();
    const auto rows = stokMaliyetHesapla(db(), lines, r);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].TUTAR, 80 / 1.25, 1e-9);
    EXPECT_NEAR(rows[0].INDIRIM, 8 / 1.25, 1e-9);
    EXPECT_NEAR(rows[0].NETFIYAT, 72, 1e-9);
    // The line's own price per piece, 80 / 4, not lowered by the discount entered later.
    EXPECT_NEAR(rows[0].NETFIYAT2, 20, 1e-9);
    EXPECT_NEAR(rows[0].DIPTUTAR, 100, 1e-9);
    EXPECT_NEAR(rows[0].SAT_DIP, 0.72, 1e-9);
    EXPECT_NEAR(rows[0].BIRIMSFIYAT, (64 - 6.4) / 4, 1e-9);
    EXPECT_EQ(rows[1].BIRIMSFIYAT, 0);
    EXPECT_EQ(rows[1].BIRIMAFIYAT, 0);
    EXPECT_EQ(rows[1].ALISTUTAR, 0);
    EXPECT_NEAR(rows[2].NETFIYAT, 350, 1e-9);
    r.usdKur = 0;
    EXPECT_NEAR(stokMaliyetHesapla(db(), lines, r)[2].NETFIYAT, 10, 1e-9); // no rate for "D": 1
    // Only the first line has a floor amount, so the footer is 72 / 100; the sales of the other
    // two do not enter it.
    EXPECT_NEAR(stokMaliyetSatisDip(rows), 0.72, 1e-9);
    // B's purchase is in USD and keeps the KUR rate of its day, 10 × 30 / 5 = 60; the document's
    // rate of 35 does not change it.
    EXPECT_NEAR(rows[2].ALISNET, 60, 1e-9);
    // The margin is taken from the sums and is not a mean of the lines' margins. The line with
    // quantity 0 adds profit but no cost.
    EXPECT_NEAR(stokMaliyetKarYuzdesi(rows), (rows[0].KAR + rows[1].KAR + rows[2].KAR) / (rows[0].ALISNET + 60) * 100, 1e-9);
    EXPECT_EQ(stokMaliyetSatisDip({}), 0);
    EXPECT_EQ(stokMaliyetKarYuzdesi({}), 100);
}

// The dataset has no rows, so the error comes from the absent columns themselves and not from a
// value in some line.
TEST_F(StokMaliyet, LinesWithoutAColumnReadFail)
{
    DataSet eksik;
    eksik.addField("STOKKOD", u'V', 30);
    eksik.addField("MIKTAR", u'F');
    eksik.Open();
    EXPECT_ANY_THROW(stokMaliyetHesapla(db(), eksik, istek(0)));
}

// Walks the window from query to list and back, with the title and the exit button's text noted at
// each step. The parameter's text ends in a blank because it has to equal the entry of the choice
// list, which is why the expected title has two blanks after the method.
TEST_F(StokMaliyet, TheWindowListsByTheParameterMethodAndStepsBack)
{
    param("STK_MALIYET", "Ortalama (Tarih Kontrol) ");
    satir("A", 4, 80);
    satir("B", 1, 400);
    QStringList basliklar;
    QString yazdirilan;
    // Stands in for the grid's printing while `liste` is in scope and keeps the title it was
    // given.
    auto liste = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { yazdirilan = t; });
    dialogs.onModal("Tfstokmaliyet", [&] {
        Tfstokmaliyet& f = *fstokmaliyet;
        basliklar << f.windowTitle();
        EXPECT_EQ(f.cbMaliyet->currentIndex(), 1);
        EXPECT_FALSE(f.tbRapor->isEnabled());
        EXPECT_FALSE(f.tbDizayn->isEnabled());
        // With the currency left empty the list is still made, in TL, as the title shows.
        f.edDoviz->clear();
        f.tbListe->click();
        basliklar << f.windowTitle() << f.tbCikis->text();
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.dbMaliyet.RecordCount(), 2);
        // Reads the current row, which after listing is the first line, A.
        EXPECT_NEAR(f.dbMaliyet.FieldByName("ALISNET").asFloat(), 50.6, 1e-9);
        EXPECT_EQ(f.cxGrid1->footerText(f.cxGrid1->columnOf("KARY")), "334,00"); // (29.4 + 340) / (50.6 + 60)
        EXPECT_EQ(f.cxGrid1->footerText(f.cxGrid1->columnOf("SAT_DIP")), "0");
        // The average now takes in the April purchase too: 4 × 860 / 60 plus 10% is about 63.07
        // instead of 50.6.
        f.cbMaliyet->setCurrentIndex(0); // recomputed at once
        EXPECT_NEAR(f.dbMaliyet.FieldByName("ALISNET").asFloat(), 4 * 860 / 60.0 * 1.1, 1e-9);
        f.tbRapor->click();
        // On the list this button only goes back to the query page; the second click, made there,
        // closes the window.
        f.tbCikis->click();
        basliklar << f.windowTitle() << f.tbCikis->text();
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.tbCikis->click();
        return f.result();
    });
    openDeclaredForm("Tfstokmaliyet", {.ek = {{"Caption", "Stok Maliyet (C.H.Kodu: C1 Evrak No: E-1)"},
                                              {"Lines", datasetOption(lines)},
                                              {"KurBul", true},
                                              {"Tarih", day(2024, 3, 1)},
                                              {"Cagiran", "furetimhar"}}});
    const QString b = "Stok Maliyet (C.H.Kodu: C1 Evrak No: E-1)";
    EXPECT_EQ(basliklar, (QStringList{b, b + " - Maliyet hesabı: Ortalama (Tarih Kontrol)  - Rapor Döviz Cinsi: TL", "Geri",
                                      b, "Çıkış"}));
    // Printing came after the method was changed on the list, so its title must name the new
    // method, not the one first listed with.
    EXPECT_EQ(yazdirilan, b + " - Maliyet hesabı: Ortalama (Tamamı) - Rapor Döviz Cinsi: TL");
    // The window worked on the caller's dataset without moving its cursor.
    EXPECT_EQ(lines.RecNo(), 1);
}

// Enter lists on the query page and does nothing on the list; Esc steps back to the query,
// then closes the window as a cancel.
TEST_F(StokMaliyet, EnterListsAndEscStepsBackThenCancels)
{
    param("STK_MALIYET", "Ortalama (Tarih Kontrol) ");
    satir("A", 4, 80);
    satir("B", 1, 400);
    QStringList seen;
    dialogs.onModal("Tfstokmaliyet", [&] {
        Tfstokmaliyet& f = *fstokmaliyet;
        // The key goes to the window itself, not to a field or button, so the window has to handle
        // it.
        QTest::keyClick(&f, Qt::Key_Return);
        seen << QString::number(f.PageControl1->currentIndex()) << QString::number(f.cxGrid1->model()->rowCount())
             << f.tbCikis->text();
        QTest::keyClick(&f, Qt::Key_Return);
        seen << QString::number(f.PageControl1->currentIndex());
        QTest::keyClick(&f, Qt::Key_Escape);
        seen << QString::number(f.PageControl1->currentIndex()) << f.tbCikis->text()
             << QString::number(f.tbListe->isEnabled());
        // Already on the query page, so this Esc ends the modal run.
        QTest::keyClick(&f, Qt::Key_Escape);
        return f.result();
    });
    openDeclaredForm("Tfstokmaliyet", {.ek = {{"Caption", "Stok Maliyet"},
                                              {"Lines", datasetOption(lines)},
                                              {"Cagiran", "furetimhar"}}});
    // In order: list page, two rows, "Geri"; still the list after the second Enter; then the query
    // page, "Çıkış" and tbListe enabled again after the first Esc.
    EXPECT_EQ(seen, (QStringList{"1", "2", "Geri", "1", "0", "Çıkış", "1"}));
}

} // namespace
