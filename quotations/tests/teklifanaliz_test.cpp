// The quotation analyses: the filters and status of the cube's rows and its fields per report
// type, the activity list's panes, jumps and report in the grid's order, and the three
// product rankings with their date and group conditions, read back from the printed PDF.
#include "core/cubeseam.h"
#include "core/u4genel.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "quotations/encokteklif.h"
#include "quotations/teklifaktliste.h"
#include "quotations/teklifanalizsor.h"
#include "quotations/tests/teklifdeneme.h"
#include "reporting/tests/pdftext.h"
#include "testing/eventually.h"
#include "testing/formopening.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Runs the quotation analysis, the activity list and the product rankings against a small test
// firm and compares their rows, captions and printed text with fixed expectations. The constructor
// adds accounts, stock, quotations, lines and activities to the base fixture's quotation 700. The
// tests share this data, so one changed row can shift the expected values of several of them.
// Query results are flattened by satirlar into text rows, while windows are driven through their
// own buttons and keys, with seams standing in for the query screen and the cube. Reports go into
// a temporary PDF whose text is then searched.
class TeklifAnalizTest : public TeklifFormTest {
public:
    TeklifAnalizTest()
    {
        // The base fixture does not create this table; the activity list needs it for the
        // contact's position, GOREVI.
        firm.createTables({"KARTYETKILI"});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_TEKHARAKT','R_TEKLIFAKTIVITELISTESI','R_ENCOKTEKLIFVERILEN',"
                                       "'R_ENCOKSATILAN','R_SATILMAYANURUNLER')");
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci AŞ"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Mehmet Kaya"}, {"SATELEMAN", "E"}});
        // The contact name must equal GORUSULEN of quotation 801: that match is what puts "Müdür"
        // in the list's GOREVI column for 801 and leaves it blank for the others.
        insert("KARTYETKILI", {{"KARTKODU", "C1"}, {"KULKODU", "Ali"}, {"GOREVI", "Müdür"}});
        // S4 is quoted once, in May, and S5 has neither a line nor a group. The never-quoted
        // ranking for March therefore finds both, and only S4 once group G9 is asked for.
        insert("STOK", {{"STOKKOD", "S4"}, {"CINSI", "Kapak"}, {"SGRUP1", "G9"}, {"BIRIM", "ADET"}});
        insert("STOK", {{"STOKKOD", "S5"}, {"CINSI", "Conta"}, {"BIRIM", "ADET"}});
        // 801 carries two status flags at once, TAKIPTE and TEKKABUL, so its expected status
        // TAKİPTE shows which one wins. It is also the only quotation with a subject, a special
        // code, a second preparer and the delivered flag, which makes it the single hit of those
        // filters.
        teklifEkle(801, "Verilen", "C1", day(2024, 1, 15), {{"TAKIPTE", "E"}, {"TEKKABUL", "E"}, {"HAZIRLAYAN", "P1"},
                                                            {"HAZIRLAYA2", "P2"}, {"GENTOP", 100}, {"GENTOPC", 100},
                                                            {"GECERTAR", day(2024, 2, 1)}, {"TEKLIFKONU", "K1"}, {"OK1", "O1"},
                                                            {"GORUSULEN", "Ali"}, {"TESLIMEDILDI", "E"}});
        teklifEkle(802, "Verilen", "C2", day(2024, 5, 20), {{"TEKKABUL", "E"}, {"HAZIRLAYAN", "P2"}, {"GENTOP", 340},
                                                            {"GENTOPC", 10}, {"DOVKOD", "D"}, {"GECERTAR", day(2024, 6, 30)}});
        teklifEkle(803, "Alınan", "C1", day(2024, 2, 1), {{"RAKIPSAT", "E"}});
        teklifEkle(804, "Verilen", "C2", day(2023, 12, 30), {{"ESTEKLIF", "E"}});
        teklifEkle(805, "Verilen", "C1", day(2024, 7, 7), {{"VAZGECILDI", "E"}, {"TAKIPTE", "H"}});
        // With TAKIPTE null the status must come from the next flags: 802 gives SATILDI, 803 RAKİP
        // SATTI and 804 EŞ TEKLİF. 805 keeps an explicit "H", so both forms of "not followed" are
        // covered.
        db().exec("UPDATE TEKLIF SET TAKIPTE=NULL WHERE FISNO IN (802,803,804)");
        cizgi(8011, 801, "S2", 50, day(2024, 3, 10));
        cizgi(8031, 803, "S2", 30, day(2024, 3, 5));
        cizgi(8021, 802, "S4", 5, day(2024, 5, 1));
        aktivite(1, 801, day(2024, 1, 20), "Ziyaret");
        aktivite(2, 801, day(2024, 2, 1), "Telefon");
        // Quotation number 0 means the activity belongs to none, so it must not turn up in any
        // pane.
        aktivite(3, 0, day(2024, 2, 2), "Boşta");
        aktivite(4, 802, day(2024, 5, 21), "Mail");
    }
    // Runs before the base destructor, so both windows are gone while the firm's database is still
    // there. A window that has already closed itself leaves a null QPointer, and deleting null
    // does nothing.
    ~TeklifAnalizTest() override { delete liste.data(); delete analiz.data(); }
    // Inserts a quotation from its key fields plus the extra ones in ek. Only DOVKOD has a default
    // that ek may replace; naming FISNO, KODU or another fixed field in ek would list that column
    // twice in the insert.
    void teklifEkle(double no, const char* tur, const char* kodu, const QDateTime& tarih, Params ek)
    {
        Params p{{"FISNO", no}, {"FISTURU", tur}, {"KODU", kodu}, {"TARIH", tarih}, {"EVRAKNO", QStringLiteral("TK-%1").arg(no)}};
        bool dov = false;
        // TL is added only when ek brings no currency of its own, so 802 keeps "D" and the column
        // appears once.
        for (const auto& e : ek) dov = dov || e.first == "DOVKOD";
        if (!dov) p.push_back({"DOVKOD", "TL"});
        p.insert(p.end(), ek.begin(), ek.end());
        insert("TEKLIF", p);
    }
    void cizgi(double no, double fisno, const char* stok, double miktar, const QDateTime& tarih)
    {
        insert("TEKHAR", {{"REFNO", no}, {"FISNO", fisno}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"TARIH", tarih},
                          {"MD", "M"}, {"BIRIM", "ADET"}});
    }
    // The account is C1 and the person P1 for every activity, even for those of 802, whose own
    // account is C2.
    void aktivite(double no, double teklif, const QDateTime& tarih, const char* akt)
    {
        insert("GORUSMELER", {{"GORUSNO", no}, {"TEKLIFNO", teklif}, {"TARIH", tarih}, {"GORUSEN", "P1"}, {"AKTIVITE", akt},
                              {"KODU", "C1"}});
    }
    // Turns the named, comma-separated fields of every row into one text per row, joined by "|",
    // so that a whole result is compared at once. It reads by row index and leaves the current
    // record alone; the pane test depends on that when it calls Next() after listing. This
    // overload hides the base fixture's satirlar, which reads the lines of the open form.
    static QStringList satirlar(DataSet& d, const char* alanlar)
    {
        QStringList out;
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (const QString& f : a) {
                const QVariant v = d.rowValue(r, d.FieldByName(f));
                // Doubles go through QString::number, so a quantity of 50 compares as "50" without
                // decimals.
                c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    QPointer<TfTeklifAktListe> liste;
    QPointer<Tfteklifanalizsor> analiz;
};

// Each filter alone over the kind's quotations; the status is the first flag set; the month
// text and the preparers' names.
TEST_F(TeklifAnalizTest, AnalysisRowsByEachFilterWithTheirStatus)
{
    struct Case {
        const char* name;
        // Changes only the fields under test; the loop has already set the kind's default and the
        // year 2024.
        std::function<void(TeklifAnalizIstegi&)> set;
        QStringList expected;
    };
    // 804 is dated 30 December 2023, so it appears only when the dates are cleared. The preparer
    // filter P2 finds 802 but not 801, where P2 is merely the second preparer. The validity filter
    // up to 1 March keeps 801, valid until 1 February, and drops 802, valid until 30 June, as well
    // as 700 and 805, which have no validity date. Quotations without a preparer stay in the
    // result with an empty name.
    const Case cases[] = {
        {"the year", [](TeklifAnalizIstegi&) {},
         {"700|TAKİPTE|03-MART|2024|", "801|TAKİPTE|01-OCAK|2024|Ayşe Yılmaz", "802|SATILDI|05-MAYIS|2024|Mehmet Kaya",
          "805|VAZGEÇİLDİ|07-TEMMUZ|2024|"}},
        {"purchase quotations", [](TeklifAnalizIstegi& r) { r.Tur = "Alınan"; }, {"803|RAKİP SATTI|02-ŞUBAT|2024|"}},
        {"no dates", [](TeklifAnalizIstegi& r) { r.Tarih1 = r.Tarih2 = QDate(); },
         {"700|TAKİPTE|03-MART|2024|", "801|TAKİPTE|01-OCAK|2024|Ayşe Yılmaz", "802|SATILDI|05-MAYIS|2024|Mehmet Kaya",
          "804|EŞ TEKLİF|12-ARALIK|2023|", "805|VAZGEÇİLDİ|07-TEMMUZ|2024|"}},
        {"account from, upper blank", [](TeklifAnalizIstegi& r) { r.Kod1 = "C2"; }, {"802|SATILDI|05-MAYIS|2024|Mehmet Kaya"}},
        {"preparer", [](TeklifAnalizIstegi& r) { r.Hazirlayan = "P2"; }, {"802|SATILDI|05-MAYIS|2024|Mehmet Kaya"}},
        {"subject", [](TeklifAnalizIstegi& r) { r.Konu = "K1"; }, {"801|TAKİPTE|01-OCAK|2024|Ayşe Yılmaz"}},
        {"special code", [](TeklifAnalizIstegi& r) { r.OzelKod = "O1"; }, {"801|TAKİPTE|01-OCAK|2024|Ayşe Yılmaz"}},
        {"valid until, end only", [](TeklifAnalizIstegi& r) { r.GecTarih2 = QDate(2024, 3, 1); },
         {"801|TAKİPTE|01-OCAK|2024|Ayşe Yılmaz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeklifAnalizIstegi r;
        r.Tarih1 = QDate(2024, 1, 1);
        r.Tarih2 = QDate(2024, 12, 31);
        c.set(r);
        DataSet d;
        loadRows(d, db(), teklifAnalizSorgusu(db(), r), {"FISNO", "YIL"});
        EXPECT_EQ(satirlar(d, "FISNO,TEKDURUM,AY,YIL,HAZADSOYAD"), c.expected);
    }
}

// The cube's fields by report type; the form hands them over under its caption, and an empty
// result says so and opens nothing.
TEST_F(TeklifAnalizTest, TheCubeGetsTheFieldsOfTheReportType)
{
    // These ten dimensions come first in every report type; the captions check further down skips
    // them with mid(10).
    const QStringList boyutlar{"KODU", "YIL", "AY", "TEKDURUM", "HAZIRLAYAN", "HAZADSOYAD", "HAZIRLAYA2", "HAZ2ADSOYAD",
                               "TEKLIFKONU", "OK1"};
    struct Case {
        const char* tip;
        QStringList extra;
    } const cases[] = {{"Miktar", {"FISNO"}},
                       {"Tutar", {"GENTOP", "GENTOPC", "DOVKOD"}},
                       {"Miktar ve Tutar", {"FISNO", "GENTOP", "GENTOPC", "DOVKOD"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // The lists in the result run in parallel: index i of roller, yerler and islevler
        // describes field i of alanlar.
        const KupAlanlari k = teklifAnalizAlanlari(c.tip);
        EXPECT_EQ(k.alanlar, boyutlar + c.extra);
        for (int i = 0; i < k.alanlar.size(); ++i) {
            // DOVKOD comes with the amounts but is a dimension, so that sums can be split by
            // currency. FISNO is a measure only in the sense that it is counted.
            const bool olcu = k.alanlar[i] == "FISNO" || k.alanlar[i] == "GENTOP" || k.alanlar[i] == "GENTOPC";
            EXPECT_EQ(k.roller[i], olcu ? dsSummary : dsDimension) << k.alanlar[i].toStdString();
            // Only the status starts on the rows; every other dimension waits in the page area.
            if (!olcu) { EXPECT_EQ(k.yerler[i], k.alanlar[i] == "TEKDURUM" ? dgRow : dgPage) << k.alanlar[i].toStdString(); }
            if (olcu) { EXPECT_EQ(k.islevler[i], k.alanlar[i] == "FISNO" ? ftCount : ftSum); }
        }
    }
    EXPECT_EQ(teklifAnalizAlanlari("Tutar").basliklar.mid(10),
              (QStringList{"Tutar TL", "Tutar", "Dov.Kod"}));

    analiz = teklifanalizsorAc("Alınan");
    EXPECT_EQ(analiz->windowTitle(), "Satınalma Teklif Analizi");
    EXPECT_EQ(analiz->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(analiz->edTarih2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(analiz->cmbRaporTipi->currentText(), "Miktar");
    QString baslik;
    int satir = -1;
    QStringList alanlar;
    // Stands in for the cube window and records what the form hands over, so no cube is opened.
    auto undo = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& f, const QStringList&,
                                               const QList<TDimSumType>&, const QList<TDimGroup>&,
                                               const QList<TFunctionTipleri>&, QWidget*) {
        baslik = c;
        satir = d->RecordCount();
        alanlar = f;
    });
    analiz->ToolButton3->click();
    EXPECT_EQ(baslik, "Satınalma Teklif Analizi");
    // 803 is the only purchase quotation dated in 2024.
    EXPECT_EQ(satir, 1);
    EXPECT_EQ(alanlar.last(), "FISNO");
    // Cleared first, so that a caption found after the second click could only come from a new
    // call of the cube.
    baslik.clear();
    // No account reaches "ZZ", so the query returns no rows and the message must appear instead of
    // the cube.
    analiz->edKod1->setText("ZZ");
    analiz->ToolButton3->click();
    EXPECT_TRUE(baslik.isEmpty());
    EXPECT_EQ(dialogs.texts().last(), "Şartlara uygun kayıt bulunamadı");
}

// The panes follow the current quotation; activities without a quotation never show; the
// jumps open the quotation and the activity alone.
TEST_F(TeklifAnalizTest, ActivityListPanesFollowTheCurrentQuotation)
{
    {
        // A cancelled query screen must give no window at all, not an empty list.
        auto iptal = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
        EXPECT_EQ(TeklifAktListeAc(), nullptr);
    }
    auto sorgu = queryScreenSeam().scoped([](const QString& t, const QString& c, QString& w, QString& top) {
        EXPECT_EQ(t, "TEKLIF");
        EXPECT_EQ(c, "Teklif Aktivite Listesi Sorgu Ekranı");
        w = "FISTURU='Verilen'";
        top.clear();
        return true;
    });
    liste = TeklifAktListeAc();
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->windowTitle(), "Teklif Aktivite Listesi");
    EXPECT_EQ(liste->lblKayit->text(), "Kayıt Sayısı : 5");
    // The condition names only the kind, so 804 from 2023 is listed too, while the purchase
    // quotation 803 is not.
    EXPECT_EQ(satirlar(liste->qry, "FISNO,FIRMA_ISMI,GOREVI"),
              (QStringList{"700|Deneme Ltd|", "801|Deneme Ltd|Müdür", "802|İkinci AŞ|", "804|İkinci AŞ|", "805|Deneme Ltd|"}));
    // The first row, 700, is current after opening: its four lines show, the package component
    // included, and it has no activities.
    EXPECT_EQ(satirlar(liste->qryTekhar, "STOKKOD,XSTOKADI"),
              (QStringList{"S1|Vida", "PK|Paket", "S2|Somun", "S1|Vida"}));
    EXPECT_EQ(liste->qryAkt.RecordCount(), 0);
    QStringList basliklar;
    for (const GridColumnDef& c : liste->cxGrid_TekHar->gridDef().columns) basliklar << c.fieldName;
    EXPECT_TRUE(basliklar.contains("XSTOKADI"));
    // Moving the quotation's dataset is enough to refill both panes. 801 has one line and two
    // activities, the one of 1 February ahead of that of 20 January.
    liste->qry.Next();
    EXPECT_EQ(satirlar(liste->qryTekhar, "STOKKOD,MIKTAR"), QStringList{"S2|50"});
    EXPECT_EQ(satirlar(liste->qryAkt, "GORUSNO,AKTIVITE,ADSOYAD"),
              (QStringList{"2|Telefon|Ayşe Yılmaz", "1|Ziyaret|Ayşe Yılmaz"}));

    // The activity alone in its form, with the quotation and its account.
    QString kosul, liste1, cari;
    double teklifNo = 0;
    // Catches the opening of the activity form and keeps its options; returning null means no
    // window is created.
    ScopedFormOpener akt(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const QString w = vx::testing::boundFilter(o);
        const double t = o.ek.value("TeklifNo").toDouble();
        const QString l = o.liste;
        const QString k = o.kod;
        kosul = w;
        teklifNo = t;
        liste1 = l;
        cari = k;
        return nullptr;
    });
    liste->cxGrid_AktDBTableView1DblClick();
    // The current activity is number 2, the newest of 801. Its number arrives as a bound value,
    // shown in the brackets.
    EXPECT_EQ(kosul, "GORUSNO=:GORUSNO [2]");
    EXPECT_EQ(teklifNo, 801);
    EXPECT_EQ(liste1, "1");
    EXPECT_EQ(cari, "C1");

    liste->cxGrid_TeklifDBTableView1DblClick();
    Tfteklif* acilan = pencereler.last<Tfteklif>();
    ASSERT_TRUE(acilan);
    EXPECT_EQ(acilan->teklif.FieldByName("FISNO").asFloat(), 801);
    delete acilan;

    // A new query replaces the condition and the limit.
    auto sorgu2 = queryScreenSeam().scoped([](const QString&, const QString& c, QString& w, QString& top) {
        EXPECT_EQ(c, "Teklif Sorgu Ekranı");
        w = "KODU='C2'";
        top = "1";
        return true;
    });
    liste->ToolButton3->click();
    // Of the two quotations of C2, 802 and 804, the limit of 1 leaves the first. The activity pane
    // must move along to that quotation.
    EXPECT_EQ(satirlar(liste->qry, "FISNO"), QStringList{"802"});
    EXPECT_EQ(satirlar(liste->qryAkt, "AKTIVITE"), QStringList{"Mail"});
}

// The report takes the grid's sorting and the typed title as it stands, a quote included; each
// quotation with its activities, newest first, and the totals per currency.
TEST_F(TeklifAnalizTest, ActivityReportFollowsTheGridsSortingAndTheTitle)
{
    auto sorgu = queryScreenSeam().scoped([](const QString&, const QString&, QString& w, QString&) {
        w = "FISNO IN (801,802)";
        return true;
    });
    liste = TeklifAktListeAc();
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->siralama(), QString());
    // Descending by GENTOP puts 802 with 340 before 801 with 100, the reverse of their number
    // order, so the report cannot pass by falling back to the default order.
    ASSERT_TRUE(liste->cxGrid_Teklif->sortBy("GENTOP", true));
    EXPECT_EQ(liste->siralama(), "GENTOP DESC");
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("aktivite.pdf");
    {
        auto undo = vx::testing::printIntoPdf(pdf);
        // The answer is queued before the click, because the button asks for the title while it
        // prints.
        dialogs.answerInput(QStringLiteral("Yılın \"en\" büyük işleri"));
        liste->ToolButton2->click();
    }
    const QStringList l = vx::testing::pdfLines(pdf);
    const QString metin = l.join(u'\n');
    EXPECT_TRUE(metin.contains("Yılın \"en\" büyük işleri")) << metin.toStdString();
    const int iki = metin.indexOf("TK-802"), bir = metin.indexOf("TK-801");
    // indexOf gives -1 for a missing text, so this chain of comparisons also fails when one of the
    // numbers is absent.
    EXPECT_TRUE(iki >= 0 && bir > iki) << metin.toStdString();
    const int tel = metin.indexOf("Telefon"), ziy = metin.indexOf("Ziyaret");
    // Both activities must follow their own quotation's number, with Telefon of 1 February ahead
    // of Ziyaret of 20 January.
    EXPECT_TRUE(tel > bir && ziy > tel) << metin.toStdString();
    EXPECT_TRUE(metin.contains("TL 100,00")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("D 340,00")) << metin.toStdString();
}

// On the activity list Enter lists nothing again and Esc closes the window.
TEST_F(TeklifAnalizTest, ActivityListKeys)
{
    auto sorgu = queryScreenSeam().scoped([](const QString&, const QString&, QString& w, QString&) {
        w = "FISNO IN (801,802)";
        return true;
    });
    liste = TeklifAktListeAc();
    ASSERT_TRUE(liste);
    EXPECT_EQ(satirlar(liste->qry, "FISNO"), (QStringList{"801", "802"}));
    int asked = 0;
    // Counts and cancels each request for the query screen, so an Enter that started a new listing
    // would be noticed.
    auto sorgu2 = queryScreenSeam().scoped([&](const QString&, const QString&, QString&, QString&) {
        ++asked;
        return false;
    });
    QTest::keyClick(liste.data(), Qt::Key_Return);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(satirlar(liste->qry, "FISNO"), (QStringList{"801", "802"}));
    QTest::keyClick(liste.data(), Qt::Key_Escape);
    // The window is not necessarily destroyed inside the key event, so the check waits for the
    // QPointer to become null.
    VX_EXPECT_EVENTUALLY(liste.isNull());
}

// The three rankings with their date, group and salesperson conditions.
TEST_F(TeklifAnalizTest, ProductRankings)
{
    struct Case {
        const char* name;
        std::function<void(EnCokTeklifIstegi&)> set;
        const char* fields;
        QStringList expected;
    };
    // In March S2 adds up to 2 from 700, 50 from 801 and 30 from the purchase quotation 803,
    // giving 82; S1 has 10 plus 2 from the package component, giving 12. Salesperson P1 leaves
    // only 801, because 700 and 803 name no preparer. S4's line of 1 May is found only with the
    // end date open. The best-selling case asks for P2 and still finds 801, so here the second
    // preparer counts too.
    const Case cases[] = {
        {"most quoted, received ones too", [](EnCokTeklifIstegi&) {}, "STOKKOD,MIKTAR,CINSI", {"S2|82|Somun", "S1|12|Vida", "PK|1|Paket"}},
        {"most quoted, first two", [](EnCokTeklifIstegi& r) { r.Sayi = "2"; }, "STOKKOD", {"S2", "S1"}},
        {"most quoted by salesperson", [](EnCokTeklifIstegi& r) { r.Temsilci = "P1"; }, "STOKKOD,MIKTAR", {"S2|50"}},
        {"most quoted, group outside the dates", [](EnCokTeklifIstegi& r) { r.StokGrup = "G9"; }, "STOKKOD", {}},
        {"most quoted, from the start", [](EnCokTeklifIstegi& r) { r.Tarih1 = QDate(); r.StokGrup = "G9"; }, "STOKKOD", {}},
        {"most quoted, to the end", [](EnCokTeklifIstegi& r) { r.Tarih2 = QDate(); r.StokGrup = "G9"; }, "STOKKOD,MIKTAR", {"S4|5"}},
        {"best selling: delivered sales quotations",
         [](EnCokTeklifIstegi& r) { r.Tur = "ENCOKSATILAN"; r.Temsilci = "P2"; }, "STOKKOD,MIKTAR", {"S2|50"}},
        {"never quoted in the range", [](EnCokTeklifIstegi& r) { r.Tur = "HICSATILMAYAN"; r.Sayi = ""; }, "STOKKOD", {"S4", "S5"}},
        {"never quoted, group", [](EnCokTeklifIstegi& r) { r.Tur = "HICSATILMAYAN"; r.StokGrup = "G9"; }, "STOKKOD,CINSI",
         {"S4|Kapak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are March 2024, no group, no salesperson and ten rows; each case changes
        // what it tests.
        EnCokTeklifIstegi r{"ENCOKTEKLIF", QDate(2024, 3, 1), QDate(2024, 3, 31), QString(), QString(), "10"};
        c.set(r);
        DataSet d;
        loadRows(d, db(), enCokTeklifSorgusu(r), r.Tur == "HICSATILMAYAN" ? QStringList{} : QStringList{"MIKTAR"});
        EXPECT_EQ(satirlar(d, c.fields), c.expected);
    }
    // A ranking request with neither dates nor a row count must throw rather than return a query.
    EnCokTeklifIstegi bos{"ENCOKTEKLIF", {}, {}, {}, {}, ""};
    EXPECT_THROW(enCokTeklifSorgusu(bos), std::exception);
}

// The modal form: caption and note by kind, the month's range, the printed ranking.
TEST_F(TeklifAnalizTest, RankingFormPrintsItsReport)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("encok.pdf");
    QString baslik, not1;
    QDate bas, bit;
    // The callback runs while the modal form is open, the time to read its fields and press its
    // buttons; the value it returns ends the form.
    dialogs.onModal("Tfencokteklif", [&] {
        baslik = fencokteklif->windowTitle();
        not1 = fencokteklif->lblNot->text();
        bas = fencokteklif->edTarih1->date();
        bit = fencokteklif->edTarih2->date();
        fencokteklif->edSayi->setText("5");
        auto undo = vx::testing::printIntoPdf(pdf);
        fencokteklif->ToolButton3->click();
        return int(mrCancel);
    });
    encokteklifAc("ENCOKSATILAN");
    EXPECT_EQ(baslik, "En Çok Satılan Ürünler");
    EXPECT_EQ(not1, "Bu raporda, \"Teslim Edilen\" işaretli olan tekliflerin stokları listelenir.");
    EXPECT_EQ(bas, QDate(2024, 3, 1));
    EXPECT_EQ(bit, QDate(2024, 3, 31));
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(metin.contains("En Çok Satılan Ürünler")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("S2 Somun")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("50,00")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Kayıt Sayısı : 1")) << metin.toStdString();
    // 700 also has lines in March, but it is not marked as delivered, so S1 must be absent and one
    // record remains.
    EXPECT_FALSE(metin.contains("S1 Vida")) << metin.toStdString();

    // The same callback serves both openings below. It overwrites both texts each time, so the
    // empty note at the end is really the form's own.
    dialogs.onModal("Tfencokteklif", [&] {
        baslik = fencokteklif->windowTitle();
        not1 = fencokteklif->lblNot->text();
        return int(mrCancel);
    });
    encokteklifAc("HICSATILMAYAN");
    EXPECT_EQ(baslik, "Hiç Satılmayan Ürünler");
    EXPECT_EQ(not1, "Bu raporda, hiç teklif verilmeyen stoklar listelenir.");
    encokteklifAc("ENCOKTEKLIF");
    EXPECT_EQ(baslik, "En Çok Teklif Verilen Ürünler");
    EXPECT_EQ(not1, "");
}

} // namespace
