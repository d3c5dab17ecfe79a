// The monthly and fault analyses of the service slips and the repeated service calls: their
// statements on the engine of the run, the forms driven by their buttons and keys, the reports
// read back from their PDF and the pivot's fields.
#include "core/cubeseam.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/arztekrarsor.h"
#include "fieldteams/rarzanalizsor.h"
#include "fieldteams/arzanalizsorgu.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Fixture for the tests below. It sets up codes, two customer cards and the systems but no slips:
// each test adds its own through fis(), so the expected counts follow from the slips at its head.
class ServisAnaliz : public vx::testing::BusinessTest {
public:
    ServisAnaliz()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "ARZ", "KART", "TEKNIKT", "OKOD",
                        "SIKAYET", "KULLAN", "YETKIH", "YETKI"})
    {
        // The reports are really printed and read back, so their delivered layout rows must be in
        // the test database; the monthly report, for one, asks for the design 'arz_arzanaliz'.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('arz_arzanaliz', 'tekrarlananservisraporu', 'tekrarlananservisraporu2', "
                                       "'L_ARZTEKRAR_K', 'L_ARZTEKRAR_T', 'L_ARZ')");
        // These three parameters name the states that the monthly analysis treats as the board's
        // and leaves out. The repeated calls form drops only A and B from its state list and still
        // offers F.
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "F");
        // The text of R is longer than 20 characters on purpose: the monthly analysis cuts it to
        // "Reddedildi uzun bir ", while the state list of the repeated calls form shows it whole.
        for (const auto& [kod, ad] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"A", "Yeni"}, {"B", "Bekleyen"}, {"F", "Bitti (pano)"}, {"G", "Giderildi"}, {"S", "Servise alındı"},
                 {"R", "Reddedildi uzun bir açıklama metni"}})
            insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", kod}, {"ACIKLAMA", QString::fromUtf8(ad)}});
        insert("OKOD", {{"FALAN", "ARZKOD"}, {"OKOD", "K1"}, {"ACIKLAMA", "Kart arızası"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Birinci Ltd"}, {"ADRES", "Atatürk Cad. No 5"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci AŞ"}, {"ADRES", "Cumhuriyet Mah."}});
        // Only C1 has systems, numbers 1 and 2. C2 has a card but no system, so a join to the
        // systems can be told from one to the cards by the rows that drop out.
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "1"}, {"UKODU", "U1"}, {"MARKA", "M1"}, {"MOD", "X"}, {"SERINO", "SN1"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "2"}, {"UKODU", "U2"}, {"MARKA", "M2"}, {"MOD", "Y"}, {"SERINO", "SN2"}});
    }
    // Adds one slip. The date is a QVariant so that a null one can be passed. BTARIH is 1 January
    // 2024 on each slip, so a count that used it in place of GTARIH would put them all in January.
    // The slip number goes into the fault and result texts, which lets the PDF checks tell which
    // slips were printed.
    void fis(int afis, const char* kodu, const QVariant& gtarih, const char* islah = "G", const char* sisno = "1",
             const char* arzkod = "K1")
    {
        insert("ARZ", {{"AFIS", afis},
                       {"KODU", kodu},
                       {"SISNO", sisno},
                       {"GTARIH", gtarih},
                       {"BTARIH", day(2024, 1, 1)},
                       {"ISLAH", islah},
                       {"ARZKOD", arzkod},
                       {"TEKN", "T1"},
                       {"BARIZ", QStringLiteral("Arıza %1").arg(afis)},
                       {"NETICE", QStringLiteral("Sonuç %1").arg(afis)}});
    }
    // "KODU[/SISNO]=SERADET" of each row, in order.
    QStringList tekrar(const ArzTekrarKriter& k)
    {
        DataSet d;
        arzTekrarOku(d, db(), k);
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QString s = d.rowValue(r, d.FieldByName("KODU")).toString();
            // The system number is added only per system, so the expected text shows the grouping
            // too: "C1=3" for a customer, "C1/1=2" for one system.
            if (k.sistemKarti) s += u'/' + d.rowValue(r, d.FieldByName("SISNO")).toString();
            out << s + u'=' + d.rowValue(r, d.FieldByName("SERADET")).toString();
        }
        return out;
    }
    // Criteria over the whole of 2024 with n as the service count and m as the period in months.
    // The count is a threshold to be passed, not reached: with n = 3 a customer is listed from
    // four slips in one window.
    static ArzTekrarKriter kriter(int n = 3, int m = 1)
    {
        ArzTekrarKriter k;
        k.servisAdedi = n;
        k.periyod = m;
        k.gtarih1 = QDate(2024, 1, 1);
        k.gtarih2 = QDate(2024, 12, 31);
        return k;
    }
};

// --- the monthly and the fault analysis ------------------------------------------------

TEST_F(ServisAnaliz, MonthlyCountsPerStateLeaveOutTheBoardAndCountAMissingDateInTheTotalOnly)
{
    fis(1, "C1", day(2024, 1, 5));
    fis(2, "C1", day(2024, 1, 31));
    fis(3, "C2", QDateTime(QDate(2024, 12, 31), QTime(17, 45)));
    fis(4, "C2", QVariant(), "G"); // no service date
    fis(5, "C1", day(2024, 2, 10), "S");
    fis(6, "C1", day(2024, 2, 11), "R");
    // The letter's character code keeps the slip numbers apart from each other and from 1 to 6:
    // 'A' gives 75, 'B' 76 and 'F' 80.
    for (const char* board : {"A", "B", "F"}) fis(10 + board[0], "C1", day(2024, 3, 1), board);
    DataSet d;
    // The return value is the number of rows, one per state that is left: G, R and S. The default
    // criteria set no limits, so the slip without a date is read as well.
    ASSERT_EQ(arzAnalizOku(d, db(), {}), 3);
    QStringList got;
    for (int r = 0; r < d.RecordCount(); ++r) {
        QStringList cells{d.rowValue(r, d.FieldByName("ISLAH")).toString(), d.rowValue(r, d.FieldByName("ACIKLAMA")).toString()};
        for (const QString& ay : arzAnalizAyKolonlari()) cells << d.rowValue(r, d.FieldByName(ay)).toString();
        cells << d.rowValue(r, d.FieldByName("TOPLAM")).toString();
        got << cells.join(u'|');
    }
    // State G has slips 1 and 2 in January and slip 3 in December. Slip 4 has no date and fits no
    // month, so the months add up to 3 while the total is 4.
    EXPECT_EQ(got, (QStringList{"G|Giderildi|2|0|0|0|0|0|0|0|0|0|0|1|4", "R|Reddedildi uzun bir |0|1|0|0|0|0|0|0|0|0|0|0|1",
                                "S|Servise alındı|0|1|0|0|0|0|0|0|0|0|0|0|1"}));

    // The service-date range takes in its last day whole; a "Takip Kodu" range cannot bring the
    // board's states back.
    ArzAnalizKriter k;
    // Both ends are the same day and slip 3 is from 17:45 on it. An upper end taken as midnight
    // would lose the slip and give no row.
    k.gtarih1 = QDate(2024, 12, 31);
    k.gtarih2 = QDate(2024, 12, 31);
    ASSERT_EQ(arzAnalizOku(d, db(), k), 1);
    EXPECT_EQ(d.FieldByName("ARALIK").asInteger(), 1);
    k = {};
    // The range A to G spans A, B, F and G, and slips exist in all four states; just G comes back.
    // R and S lie above the upper end.
    k.takip1 = "A";
    k.takip2 = "G";
    ASSERT_EQ(arzAnalizOku(d, db(), k), 1);
    EXPECT_EQ(d.FieldByName("ISLAH").asString(), "G");
    // A lower code alone runs up to "ZZZZZZZZZZZZZZZ"; an upper one alone from the empty text.
    k = {};
    // From C2 on there are slips 3 and 4, both in state G, so one row with a total of 2. No date
    // range is set, which is why the undated slip 4 still counts.
    k.kodu1 = "C2";
    ASSERT_EQ(arzAnalizOku(d, db(), k), 1);
    EXPECT_EQ(d.FieldByName("TOPLAM").asInteger(), 2);
    k = {};
    k.kodu2 = "C1";
    ASSERT_EQ(arzAnalizOku(d, db(), k), 3);
}

TEST_F(ServisAnaliz, FaultAnalysisRowsCarryMonthLabelsAndTheSystemColumnsByDevice)
{
    fis(1, "C1", day(2024, 2, 5));
    fis(2, "C1", day(2024, 8, 5), "S", "2");
    fis(3, "C2", day(2024, 12, 9), "G", "1", "");
    fis(4, "C9", day(2024, 4, 1)); // no account card, no system
    ArzAnalizKriter k;
    k.ariza = true;
    DataSet d;
    // This mode gives one row per slip instead of one per state. Slip 4 stays in although C9 has
    // no card, so without a card condition the card is not required.
    ASSERT_EQ(arzAnalizOku(d, db(), k), 4);
    QStringList got;
    for (int r = 0; r < d.RecordCount(); ++r)
        got << QStringList{d.rowValue(r, d.FieldByName("AFIS")).toString(), d.rowValue(r, d.FieldByName("TAKIPKODU")).toString(),
                           d.rowValue(r, d.FieldByName("ARZKOD")).toString(), d.rowValue(r, d.FieldByName("YIL")).toString(),
                           d.rowValue(r, d.FieldByName("AY")).toString()}
                   .join(u'|');
    // Code and text are joined by " - ", and that separator remains when the code is empty, as on
    // slip 3. The two-digit number before the month's name makes text order follow the calendar;
    // by name alone AĞUSTOS would come before ŞUBAT.
    EXPECT_EQ(got, (QStringList{"1|G - Giderildi|K1 - Kart arızası|2024|02-ŞUBAT", "2|S - Servise alındı|K1 - Kart arızası|2024|08-AĞUSTOS",
                                "3|G - Giderildi| - |2024|12-ARALIK", "4|G - Giderildi|K1 - Kart arızası|2024|04-NİSAN"}));
    // "Cihaza Göre" joins the system: a slip without one drops out.
    k.cihazaGore = true;
    // Slips 1 and 2 belong to the systems 1 and 2 of C1 and remain. C2 and C9 have no system row,
    // so slips 3 and 4 go.
    ASSERT_EQ(arzAnalizOku(d, db(), k), 2);
    EXPECT_EQ(d.FieldByName("UKODU").asString(), "U1");
    // A "C.Kart" condition joins the card: "İÇİNDE" ignores Turkish letter case.
    k = {};
    k.ariza = true;
    // Only the value is set; field and operator keep their defaults, which search the address.
    // "atatürk" finds "Atatürk Cad. No 5" of C1, which has slips 1 and 2.
    k.kart1.value = "atatürk";
    ASSERT_EQ(arzAnalizOku(d, db(), k), 2);
    k.kart1 = {"ADRES", "=", "Cumhuriyet Mah."};
    ASSERT_EQ(arzAnalizOku(d, db(), k), 1);
    EXPECT_EQ(d.FieldByName("KODU").asString(), "C2");
    // A field outside the list is refused with a message, never put into the statement.
    k.kart1 = {"ADRES) OR (1=1", "=", "x"};
    EXPECT_THROW(arzAnalizOku(d, db(), k), SilentAbort);
}

TEST_F(ServisAnaliz, TheMonthlyFormPrintsItsReportWithTheChartAndSaysWhenNothingIsFound)
{
    auto* f = rarzanalizsorAc(false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Aylık Servis Analiz Raporu");
    // isVisibleTo() asks whether the box would show if the form did, so the check works on a form
    // that has not been shown.
    EXPECT_FALSE(f->chkCihaz->isVisibleTo(f));
    EXPECT_EQ(f->kart1.alan->currentText(), "ADRES");
    EXPECT_EQ(f->kart2.alan->currentText(), "TELEFON");
    EXPECT_EQ(f->sistem.alan->currentText(), "SERINO");
    EXPECT_EQ(f->fis.alan->currentText(), "KODU");
    EXPECT_EQ(f->fis.isaret->currentText(), "İÇİNDE");
    EXPECT_EQ(f->fis.isaret->count(), 7);

    // Nothing yet: the warning and nothing printed.
    bool printed = false;
    {
        // The replacement stands in for printing only as long as this object lives, so the block
        // ends it before the real print further down.
        auto none = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { printed = true; });
        QTest::keyClick(f, Qt::Key_Return);
    }
    EXPECT_FALSE(printed);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Listelenecek kayıt bulunamadı");
    EXPECT_EQ(dialogs.shown()[0].caption, "Uyarı");
    // The shown messages pile up, so they are cleared here; otherwise the check after the print
    // would find this warning again.
    dialogs.clear();

    fis(1, "C1", day(2024, 1, 5));
    fis(2, "C1", day(2024, 3, 31));
    fis(3, "C2", day(2024, 3, 1), "S");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("aylik.pdf");
    QByteArray png;
    {
        // The callback sees the print request with its data sets before the PDF is read. The chart
        // travels as PNG bytes in the field GRAFIK of the data set "frxGrafik". If that set never
        // came, png would stay empty and the image check below would fail on a null image.
        auto capture = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            EXPECT_EQ(r.DizaynKodu, "arz_arzanaliz");
            for (const RaporVeri& v : r.Veriler)
                if (v.Ad == "frxGrafik") png = v.Veri->FieldByName("GRAFIK").value().toByteArray();
        });
        f->tbListe->click();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_FALSE(QImage::fromData(png, "PNG").isNull());
    const QString text = vx::testing::pdfText(pdf);
    for (const char* s : {"Aylık Servis Analiz Raporu", "Açıklama", "Ocak", "Aralık", "Toplam", "Giderildi", "Servise alındı",
                          "Takip Kodlarına Göre Toplam Servis Sayısı"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // The total line adds up the states by month: one slip in January, none in February, two in
    // March (one G, one S) and none in April. The pattern allows any white space because the gaps
    // in text read from a PDF are not fixed.
    EXPECT_TRUE(text.contains(QRegularExpression("Toplam\\s+1\\s+0\\s+2\\s+0"))) << text.toStdString();
    delete f;
}

TEST_F(ServisAnaliz, TheFaultFormHandsThePivotItsFieldsAndPlaces)
{
    fis(1, "C1", day(2024, 2, 5));
    auto* f = rarzanalizsorAc(true);
    EXPECT_EQ(f->windowTitle(), "Arıza Analiz Raporu");
    EXPECT_TRUE(f->chkCihaz->isVisibleTo(f));
    EXPECT_FALSE(f->chkCihaz->isChecked());
    // Holds what the last call of the pivot was given. Each call overwrites it as a whole, so
    // after the second click it shows just the second run.
    struct Seen {
        QString caption;
        QStringList fields, captions;
        QList<TDimSumType> roles;
        QList<TDimGroup> groups;
        int rows = 0;
    } seen;
    // Takes the place of the pivot window and copies the arguments out, so no window opens. The
    // lists run in parallel: entry i of fields, captions, roles and groups describes the same
    // field.
    auto cube = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& fl, const QStringList& cs,
                                              const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                              const QList<TFunctionTipleri>&, QWidget*) {
        seen = {c, fl, cs, r, g, d->RecordCount()};
    });
    f->tbListe->click();
    EXPECT_EQ(seen.caption, "Arıza Analiz Raporu");
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(seen.fields, (QStringList{"KODU", "TEKN", "TEKN2", "ARZKOD", "TAKIPKODU", "YIL", "AY", "AFIS"}));
    EXPECT_EQ(seen.captions,
              (QStringList{"Kod", "Teknisyen 1", "Teknisyen 2", "Arıza Kodu", "Takip Kodu", "Yıl", "Ay", "Servis Fişi"}));
    // Matched to the fields by position: the state goes to the rows, year and month to the
    // columns, the four before them to the page area. The slip number, in no area, is the one
    // summary value among seven dimensions.
    EXPECT_EQ(seen.groups, (QList<TDimGroup>{dgPage, dgPage, dgPage, dgPage, dgRow, dgCol, dgCol, dgNone}));
    EXPECT_EQ(seen.roles.last(), dsSummary);
    EXPECT_EQ(seen.roles.count(dsDimension), 7);

    QTest::keyClick(f->chkCihaz, Qt::Key_Space);
    EXPECT_TRUE(f->chkCihaz->isChecked());
    f->tbListe->click();
    // The first seven fields keep their places. The system's five are put in after the month and
    // before the slip number, which must stay last as the summary, so mid(7) gives six names.
    EXPECT_EQ(seen.fields.mid(7), (QStringList{"SISTEM", "UKODU", "MARKA", "MOD", "ALANKOD", "AFIS"}));
    EXPECT_EQ(seen.captions.mid(7), (QStringList{"Sistem", "Ürün", "Marka", "Model", "Cih.Bölge", "Servis Fişi"}));
    EXPECT_EQ(seen.groups.mid(7, 5), (QList<TDimGroup>{dgPage, dgPage, dgPage, dgPage, dgPage}));
    delete f;
}

// --- repeated service calls -------------------------------------------------------------

TEST_F(ServisAnaliz, RepeatedCallsCountEachWindowWithBothEnds)
{
    // Four slips in March: the window from 1 March holds all four.
    fis(1, "C1", day(2024, 3, 1));
    fis(2, "C1", day(2024, 3, 10));
    fis(3, "C1", day(2024, 3, 20));
    fis(4, "C1", QDateTime(QDate(2024, 3, 25), QTime(15, 0)));
    // Two slips exactly a month apart count together; a third just after does not.
    fis(5, "C2", day(2024, 3, 10));
    // For C2 the window from 10 March ends on 10 April and holds two slips. The one from 10 April
    // ends on 10 May and misses the slip of 11 May.
    fis(6, "C2", day(2024, 4, 10));
    fis(7, "C2", day(2024, 5, 11));
    fis(8, "C2", QVariant()); // no service date: counts nowhere
    insert("SIKAYET", {{"REFNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 4, 2)}});
    insert("SIKAYET", {{"REFNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 6, 7)}});
    // Each row is the threshold, the months and the expected customers with their fullest window.
    // C1 has four slips in a window, so it passes 3 but not 4. With two months C2 still has only
    // two, since its window from 10 March ends on 10 May; it passes 1 but not 2.
    const struct {
        int n, m;
        QStringList rows;
    } cases[] = {
        {3, 1, {"C1=4"}}, {4, 1, {}}, {1, 1, {"C1=4", "C2=2"}}, {0, 1, {"C1=4", "C2=2"}}, {2, 2, {"C1=4"}}, {1, 2, {"C1=4", "C2=2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tekrar(kriter(c.n, c.m)), c.rows) << c.n << " " << c.m;
    DataSet d;
    arzTekrarOku(d, db(), kriter(1, 1));
    ASSERT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(d.FieldByName("FIRMA").asString(), "Birinci Ltd");
    // C1 has complaints of 2 April and 7 June, and the later one is shown. C2 has none and is
    // listed all the same, with an empty date.
    EXPECT_EQ(d.FieldByName("SONTICKETTAR").asDateTime().date(), QDate(2024, 6, 7));
    d.Next();
    EXPECT_TRUE(d.FieldByName("SONTICKETTAR").isNull()) << "no complaint";
    // The date range bounds the slips counted.
    ArzTekrarKriter k = kriter(3, 1);
    // Starting on 2 March drops the slip of the first. The three that remain for C1 do not pass
    // the threshold of 3, so the list is empty.
    k.gtarih1 = QDate(2024, 3, 2);
    EXPECT_EQ(tekrar(k), QStringList{});
}

TEST_F(ServisAnaliz, RepeatedCallsPerSystemStatesAndAWindowAcrossAMonthEnd)
{
    fis(1, "C1", day(2024, 1, 31), "G", "1");
    fis(2, "C1", day(2024, 2, 29), "G", "2"); // 31 January + 1 month is 29 February
    fis(3, "C1", day(2024, 3, 1), "S", "1");  // past the window of 31 January
    fis(4, "C1", day(2024, 2, 10), "R", "1");
    // Per customer the systems count together.
    EXPECT_EQ(tekrar(kriter(2, 1)), QStringList{"C1=3"});
    // Per system each system alone.
    ArzTekrarKriter k = kriter(1, 1);
    k.sistemKarti = true;
    // System 1 has slips of 31 January, 10 February and 1 March. No window holds all three: the
    // first two share one, the last two another, so the count is 2. System 2 has a single slip and
    // does not pass 1.
    EXPECT_EQ(tekrar(k), QStringList{"C1/1=2"}) << "1 March is past the window of 31 January";
    DataSet d;
    arzTekrarOku(d, db(), k);
    EXPECT_EQ(d.FieldByName("UKODU").asString(), "U1");
    EXPECT_EQ(d.FieldByName("MARKA").asString(), "M1");
    // Unticked states neither start a window nor count inside one.
    k = kriter(1, 1);
    k.takipKodlari = true;
    // Without R, 31 January and 29 February share a window, as do 29 February and 1 March, so the
    // most is 2. With S alone one slip is left, which does not pass 1.
    k.durumlar = QStringList{"G", "S"};
    EXPECT_EQ(tekrar(k), QStringList{"C1=2"});
    k.durumlar = QStringList{"S"};
    EXPECT_EQ(tekrar(k), QStringList{});
    // The lower list still shows every slip of the customer.
    QString kolonlar;
    // The criteria passed here still tick only S, yet four slips come back: the state choice
    // decides which customers are listed, not which of their slips are shown.
    arzTekrarFisleriOku(d, db(), k, "AFIS, GTARIH, ISLAH", "C1", "");
    EXPECT_EQ(d.RecordCount(), 4);
    EXPECT_EQ(d.FieldByName("XFIRMA").asString(), "Birinci Ltd");
    // Open ends: a lower code alone runs to the end.
    k = kriter(1, 1);
    k.kodu1 = "C1";
    EXPECT_EQ(tekrar(k), QStringList{"C1=3"});
    k.kodu1 = "C2";
    EXPECT_EQ(tekrar(k), QStringList{});
    // Two conditions on one field keep their own values.
    k = kriter(1, 1);
    k.fis1 = {"ISLAH", "<>", "R"};
    k.fis2 = {"ISLAH", "<>", "S"};
    // Without R and S, the slips of 31 January and 29 February remain, which gives 2. If both
    // conditions took the later value S, the R slip of 10 February would count too and make it 3.
    EXPECT_EQ(tekrar(k), QStringList{"C1=2"});
}

// The order is period, count, states, and the first failure stops the check with its one message.
// The rows with two bad entries prove it: "0" with "x" reports the period, "-1" with no state
// ticked reports the count. A count of 0 passes, a period of 0 does not, and an empty state list
// matters only when the state filter is on.
TEST_F(ServisAnaliz, TheChecksBeforeARunInTheirOrder)
{
    const struct {
        const char *periyod, *adet;
        bool takip;
        QStringList durumlar;
        const char* mesaj; // nullptr: accepted
    } cases[] = {
        {"x", "3", false, {}, "Lütfen periyod süresi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"},
        {"0", "x", false, {}, "Lütfen periyod süresi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"},
        {"-2", "3", false, {}, "Lütfen periyod süresi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"},
        {"1", "2.5", false, {}, "Lütfen minimum servis adedi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"},
        {"1", "-1", true, {}, "Lütfen minimum servis adedi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"},
        {"1", "0", true, {}, "\"Takip Kodu\" seçilmedi."},
        {"1", "0", false, {}, nullptr},
        {" 02", "3", true, {"G"}, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        if (c.mesaj) {
            EXPECT_THROW(arzTekrarKontrol(c.periyod, c.adet, c.takip, c.durumlar), SilentAbort) << c.periyod;
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.mesaj)}) << c.periyod << " " << c.adet;
        } else {
            const ArzTekrarSayilari n = arzTekrarKontrol(c.periyod, c.adet, c.takip, c.durumlar);
            EXPECT_GT(n.periyod, 0);
            EXPECT_TRUE(dialogs.texts().isEmpty());
        }
    }
    // Leading blank and zero are accepted, and the number comes back as 2.
    EXPECT_EQ(arzTekrarKontrol(" 02", "3", false, {}).periyod, 2);
}

TEST_F(ServisAnaliz, TheRepeatedCallsFormListsPrintsAndHandsOverItsRows)
{
    fis(1, "C1", day(2024, 3, 1));
    fis(2, "C1", day(2024, 3, 10), "S", "2");
    fis(3, "C2", day(2024, 3, 5));
    fis(4, "C2", day(2024, 3, 6));
    fis(5, "C1", day(2024, 3, 12));
    auto* f = arztekrarsorAc();
    ASSERT_TRUE(f);
    // The opening range runs from 1 January to 15 March 2024, so the five slips above lie inside
    // it without a date being typed. The same two dates appear later in the title and the reports.
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->edServisAdedi->text(), "3");
    EXPECT_EQ(f->edPeriyod->text(), "1");
    EXPECT_TRUE(f->rbCariKart->isChecked());
    EXPECT_FALSE(f->edUrun1->isEnabled());
    EXPECT_FALSE(f->tbRapor->isEnabled());
    EXPECT_FALSE(f->lstTakipKodlari->isEnabled());
    QStringList durumlar;
    for (int i = 0; i < f->lstTakipKodlari->count(); ++i) durumlar << f->lstTakipKodlari->item(i)->text();
    EXPECT_EQ(durumlar, (QStringList{"F (Bitti (pano))", "G (Giderildi)", "R (Reddedildi uzun bir açıklama metni)",
                                     "S (Servise alındı)"}));
    EXPECT_EQ(f->fis2.alan->currentText(), "ISLAH");

    // A period that is no number stops before anything runs.
    f->edPeriyod->setText("bir");
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen periyod süresi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"});
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    dialogs.clear();
    // The period typed as "01" and the count as "1", then "&Liste" by Alt+L.
    f->edPeriyod->clear();
    // The keys are sent one by one so that the editor handles the input as it does for a user;
    // "01" is expected to read "1" after the run.
    QTest::keyClicks(f->edPeriyod, "01");
    f->edServisAdedi->clear();
    QTest::keyClicks(f->edServisAdedi, "1");
    QWidget* pencere = f->window();
    pencere->show();
    pencere->activateWindow();
    // Qt gives a shortcut to the active window only, so the window has to be shown and active
    // before Alt+L is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pencere));
    f->edServisAdedi->setFocus();
    QTest::keyPress(f->edServisAdedi, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(f->edServisAdedi, Qt::Key_L, Qt::AltModifier);
    QTest::keyRelease(f->edServisAdedi, Qt::Key_Alt);
    // Waits at most 50 times 20 ms, about a second, and stops as soon as the list page is up.
    for (int i = 0; i < 50 && f->PageControl1->currentIndex() != 1; ++i) QTest::qWait(20);
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->edPeriyod->text(), "1");
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);
    EXPECT_EQ(f->windowTitle(), "Tekrarlanan Servisler Listesi 01.01.2024 - 15.03.2024");
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_FALSE(f->tbListe->isEnabled());
    // With a threshold of 1, C1 is listed for its slips of 1, 10 and 12 March and C2 for those of
    // 5 and 6 March.
    ASSERT_EQ(f->qryMaster.RecordCount(), 2);
    EXPECT_EQ(f->qryMaster.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(f->qryMaster.FieldByName("SERADET").asInteger(), 3);
    EXPECT_EQ(f->qryDetay.RecordCount(), 3);
    EXPECT_EQ(f->cxGrid1->dataSet(), &f->qryMaster);
    // The lower list follows the upper one.
    f->qryMaster.Next();
    EXPECT_EQ(f->qryDetay.RecordCount(), 2);
    EXPECT_EQ(f->qryDetay.FieldByName("XFIRMA").asString(), "İkinci AŞ");
    // Back to C1: the openers tested further down are expected to receive the current customer C1
    // and slip 1.
    f->qryMaster.First();

    // The reports: the system columns only per system.
    QTemporaryDir dir;
    const QString kisa = dir.filePath("kisa.pdf"), detay = dir.filePath("detay.pdf");
    {
        auto capture = vx::testing::printIntoPdf(kisa);
        f->tbRapor->click();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    {
        auto capture = vx::testing::printIntoPdf(detay);
        f->tbDetayliRapor->click();
    }
    const QString t1 = vx::testing::pdfText(kisa), t2 = vx::testing::pdfText(detay);
    for (const QString& t : {t1, t2}) {
        for (const char* s : {"Tekrarlanan Servis Raporu", "01.01.2024 - 15.03.2024", "Kodu", "Adı", "Tekrar Adedi",
                              "Birinci Ltd", "İkinci AŞ", "Toplam Servis Sayısı"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        EXPECT_FALSE(t.contains("Sis No")) << "per customer";
        // The total adds the counts of both customers, 3 for C1 and 2 for C2.
        EXPECT_TRUE(t.contains(QRegularExpression("Toplam Servis Sayısı\\s+5")));
    }
    // The detailed report prints the slips under each customer: texts 1 and 5 belong to C1, text 4
    // to C2. The short report must hold none of them.
    for (const char* s : {"Gid.Tarih", "Arıza Sonuç", "Arıza 1", "Sonuç 5", "Arıza 4"})
        EXPECT_TRUE(t2.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t1.contains("Arıza 1")) << t2.toStdString();

    // Double clicks and the context menu hand over the customer and the slip.
    QStringList acilan;
    // These openers only record what they are asked for. They return no widget, so none of the
    // three forms is built.
    ScopedFormOpener kart(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        acilan << "kart " + o.kod;
        return nullptr;
    });
    ScopedFormOpener arz(QStringLiteral("Tfarz_b"), [&](const FormOptions& o) -> QWidget* {
        const QString w = vx::testing::boundFilter(o);
        const QString l = o.liste;
        QWidget* s = o.owner;
        acilan << "fiş " + w + " " + l + (s == f ? " f" : "");
        return nullptr;
    });
    ScopedFormOpener sikayet(QStringLiteral("Tfsikayet"), [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("ticket %1 %2 %3%4")
                      .arg(o.yeni ? "yeni" : "liste", vx::testing::boundFilter(o), o.kod, o.owner == f ? " f" : "");
        return nullptr;
    });
    emit f->cxGrid1->activated();
    emit f->cxGrid2->activated();
    for (QAction* a : f->cxGrid1->actions()) a->trigger();
    // A new ticket gets the customer code and no filter, the ticket list a filter and no code; the
    // missing part leaves the double blank in each text. The trailing "f" shows that the form
    // passed itself as the owner.
    EXPECT_EQ(acilan, (QStringList{"kart C1", "fiş AFIS=:AFIS [1] 1 f", "ticket yeni  C1 f", "ticket liste KODU=:KODU [C1]  f"}));

    // "Excel" and "Liste Dizaynı" hand over the upper list and the layout of the mode.
    QStringList verilen;
    auto excel = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { verilen << "excel " + g->objectName(); });
    auto dizayn = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& c, const QString& r, const QString& n, const QString& d) { verilen << QStringList{c, r, n, d}.join(u'/'); });
    f->tbExcel->click();
    f->tbDizayn->click(); // user 7 lacks the layout right
    EXPECT_EQ(verilen, QStringList{"excel cxGrid1"});
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    dialogs.clear();
    // The click is repeated as a user who has the right, so the only difference between the
    // refusal and the hand-over is the user.
    scope.user("99");
    f->tbDizayn->click();
    EXPECT_EQ(verilen, (QStringList{"excel cxGrid1", "Tekrarlanan Servisler/L_ARZTEKRAR_K/01/L"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();

    // "Geri": the query page again, the lower list no longer follows.
    f->tbCikis->click();
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->windowTitle(), "Tekrarlanan Servisler");
    EXPECT_EQ(f->tbCikis->text(), "Çıkış");
    EXPECT_FALSE(f->tbExcel->isEnabled());
    // C1 has three slips and C2 two, so a lower list that still followed would change its count
    // when the upper one moves.
    const int once = f->qryDetay.RecordCount();
    f->qryMaster.Next();
    EXPECT_EQ(f->qryDetay.RecordCount(), once);

    // Per system, with the system columns in the report.
    QTest::keyClick(f->rbSistemKarti, Qt::Key_Space);
    EXPECT_TRUE(f->rbSistemKarti->isChecked());
    EXPECT_TRUE(f->edUrun1->isEnabled());
    f->edServisAdedi->setText("0");
    f->tbListe->click();
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    // A threshold of 0 lists each system with at least one slip: systems 1 and 2 of C1, and system
    // 1 of C2. The last one appears although C2 has no system card, so here a missing card does
    // not drop the row.
    EXPECT_EQ(f->qryMaster.RecordCount(), 3);
    EXPECT_EQ(f->qryMaster.FieldByName("SISNO").asString(), "1");
    {
        auto capture = vx::testing::printIntoPdf(kisa);
        f->tbRapor->click();
    }
    const QString t3 = vx::testing::pdfText(kisa);
    for (const char* s : {"Sis No", "Ürün Kodu", "Model", "Marka", "U1"}) EXPECT_TRUE(t3.contains(QString::fromUtf8(s))) << s;
    delete f;
}

} // namespace
