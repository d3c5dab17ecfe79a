// Saves pictures of the sales analysis screens: the invoice filter panel and its printed
// analysis with the chart, the turnover ranking, the order tracking's detailed grid, the
// quotation analysis filters, the quotation activity list and a product ranking:
// quotations_shots analiz <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "quotations/caricirosira.h"
#include "quotations/encokteklif.h"
#include "quotations/fatanaliz.h"
#include "quotations/registerforms.h"
#include "quotations/siptakip.h"
#include "quotations/teklifaktliste.h"
#include "quotations/teklifanalizsor.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// The report's first page as a picture, through its PDF.
void raporResmi(const RaporYazdirIstegi& r, const QString& png)
{
    // The request arrives const, so a copy takes the new output kind and file name. Everything
    // else in the request stays as the screen built it, which keeps the picture true to the report
    // the user would get.
    RaporYazdirIstegi pdf = r;
    pdf.Cikti = RaporCikti::Pdf;
    pdf.Dosya = png + QStringLiteral(".pdf");
    raporYazdir(pdf);
    // pdftoppm appends ".png" to the name it is given, so the last four characters are cut off
    // first: "x/fatanaliz_rapor.png" gives the PDF "x/fatanaliz_rapor.png.pdf" and the root
    // "x/fatanaliz_rapor". The png argument must therefore end in a four-character extension. With
    // -singlefile only one page is written and no page number is added to the name. The call waits
    // for the tool to finish.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), pdf.Dosya, png.chopped(4)});
}

} // namespace

// Fills a temporary firm with a year of sample trade, then opens the screens one after another on
// that data and shoots each. The rows are linked by their codes: the cards, items and quotation
// numbers inserted first are the ones the later rows refer to, so changing a code means changing
// it in each block that uses it.
int shotPage(int argc, char** argv)
{
    // Qt needs the application object before any widget is created, so it comes first; as a local
    // it is also destroyed last, after the firm, the session and the dialog host.
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH",
                       "KULLAN", "OKOD", "KART", "KARTYETKILI", "PERS", "STOK", "STOKHAR", "DEPO", "SIPM", "SIPH", "STKFIS",
                       "TEKLIF", "TEKHAR", "GORUSMELER", "DOVIZ", "SERVIS"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TEKLIF','L_GORUSMELER','L_TEKHARAKT','L_CARICIROSIRA','R_FAT_FATANALIZ',"
                                   "'R_FAT_FATLISTESI','R_TEKLIFAKTIVITELISTESI','R_ENCOKTEKLIFVERILEN','R_ENCOKSATILAN',"
                                   "'R_SATILMAYANURUNLER')");
    // The date is fixed instead of taken from the clock, and the sample data is laid out around
    // it: the order due dates below run from 22 December 2026 to 20 February 2027, all later than
    // this day.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The first currency code has to be the same text as the DOVKOD value 'TL' written into the
    // invoices and quotations below.
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DovizKodlari[1] = QStringLiteral("USD");
    session().TutarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerQuotationsForms();
    const char* kartlar[][4] = {{"120.01", "Öztürk Bilişim Ltd. Şti.", "İSTANBUL", "Kadıköy"},
                                {"120.02", "Ege Yapı A.Ş.", "İZMİR", "Bornova"},
                                {"120.03", "Anadolu Gıda San. Tic.", "ANKARA", "Çankaya"},
                                {"320.01", "Marmara Elektrik", "BURSA", "Nilüfer"}};
    // The array columns are bound in the order code, firm, city, district. The 120 cards appear
    // below in sales and quotations, the 320 card in purchases and supplier orders.
    for (const auto& k : kartlar)
        db.exec("INSERT INTO KART (KODU, FIRMA, SEHIR, SEMT, BOLGEKOD, GRKOD) VALUES (:K, :F, :S, :M, 'MRM', 'BAYI')",
                {{"K", k[0]}, {"F", k[1]}, {"S", k[2]}, {"M", k[3]}});
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, SATELEMAN) VALUES ('P1', 'Ayşe Yılmaz', 'E')");
    db.exec("INSERT INTO KARTYETKILI (KARTKODU, KULKODU, GOREVI) VALUES ('120.01', 'Ali Öztürk', 'Satınalma Müdürü')");
    // A year of documents.
    int no = 0;
    // Twelve months with six documents each make 72 invoices. The amounts vary by month so that
    // the chart and rankings have something to show: the first customer's sale in March is 12000 +
    // 3 * 900 = 14700. The return amounts use a remainder, so they drop to 0 in some months
    // (months 3, 6, 9 and 12 for 120.02), and those rows are still inserted.
    for (int ay = 1; ay <= 12; ++ay)
        for (const auto& [tur, gc, kodu, tutar] :
             {std::tuple{"Satış", "C", "120.01", 12000.0 + ay * 900}, std::tuple{"Satış", "C", "120.02", 8000.0 + ay * 450},
              std::tuple{"Satış", "C", "120.03", 5000.0 + (ay % 4) * 1200}, std::tuple{"Alış", "G", "320.01", 9000.0 + ay * 300},
              std::tuple{"İade alınan", "G", "120.02", 400.0 * (ay % 3)}, std::tuple{"İade verilen", "C", "320.01", 250.0 * (ay % 2)}}) {
            ++no;
            // The day is 5 plus a remainder of 0 to 19, so it stays between 5 and 24 and is valid
            // in February too. Document 13, the first of March, gets 18 March, number FT000013,
            // tax 2940 and total 17640 on its 14700. GENTOP and GENTOPC share one parameter and
            // are thus equal.
            db.exec("INSERT INTO STKFIS (FISNO, FISTURU, GC, TARIH, EVRAKNO, KODU, DOVKOD, FKDV, KDVTOP, ARATUTAR, GENTOP, GENTOPC) "
                    "VALUES (:N, :T, :G, :D, :E, :K, 'TL', 20, :V, :A, :GT, :GT)",
                    {{"N", no}, {"T", tur}, {"G", gc}, {"D", QDateTime(QDate(2026, ay, 5 + no % 20), QTime(10, 0))},
                     {"E", QStringLiteral("FT%1").arg(no, 6, 10, QChar(u'0'))}, {"K", kodu}, {"V", tutar * 0.2}, {"A", tutar},
                     {"GT", tutar * 1.2}});
        }
    // Items, warehouses and open orders for the tracking.
    const char* stoklar[][2] = {{"MDM-01", "ADSL Modem"}, {"KBL-05", "Ethernet Kablosu 5 m"}, {"ADP-12", "Güç Adaptörü 12 V"},
                                {"UPS-1K", "Kesintisiz Güç Kaynağı 1 kVA"}};
    for (const auto& s : stoklar)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1) VALUES (:K, :C, 'ADET', 'AĞ')", {{"K", s[0]}, {"C", s[1]}});
    db.exec("INSERT INTO DEPO (DEPOKOD, YER) VALUES ('MERKEZ', 'M')");
    db.exec("INSERT INTO DEPO (DEPOKOD, YER) VALUES ('ŞUBE', 'M')");
    int ref = 0;
    // G and C are used as in the invoices above, where purchases carry G and sales C. ADP-12 thus
    // has 25 in and 5 out, which leaves 20, while MDM-01 is spread over both warehouses with 40
    // and 12.
    for (const auto& [kod, depo, gc, m] : {std::tuple{"MDM-01", "MERKEZ", "G", 40}, std::tuple{"MDM-01", "ŞUBE", "G", 12},
                                           std::tuple{"KBL-05", "MERKEZ", "G", 500}, std::tuple{"ADP-12", "MERKEZ", "G", 25},
                                           std::tuple{"UPS-1K", "ŞUBE", "G", 4}, std::tuple{"ADP-12", "MERKEZ", "C", 5}})
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN) VALUES (:R, 0, :K, :D, :G, :M, 1)",
                {{"R", ++ref}, {"K", kod}, {"D", depo}, {"G", gc}, {"M", m}});
    // One tuple is one order line, and lines with the same first number belong to the same order.
    // MDM-01 and UPS-1K appear both in a customer's order and in a supplier's, so the tracking has
    // demand and expected supply for the same item.
    const std::tuple<int, const char*, const char*, const char*, double, QDate> siparisler[] = {
        {1, "Alınan", "120.01", "MDM-01", 15, QDate(2026, 12, 22)}, {1, "Alınan", "120.01", "ADP-12", 10, QDate(2026, 12, 22)},
        {2, "Alınan", "120.02", "KBL-05", 200, QDate(2027, 1, 10)}, {3, "Verilen", "320.01", "MDM-01", 30, QDate(2027, 1, 5)},
        {4, "Alınan", "120.03", "UPS-1K", 3, QDate(2027, 2, 1)},    {5, "Verilen", "320.01", "UPS-1K", 5, QDate(2027, 2, 20)}};
    int hno = 0;
    for (const auto& [sip, tur, kodu, stok, m, termin] : siparisler) {
        // The header is inserted only when its number is not there yet. Order 1 has two lines, so
        // its second pass adds no header, and the six lines end up under five headers.
        db.exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI) SELECT :N, :T, :K, 'H' WHERE NOT EXISTS (SELECT 1 FROM SIPM "
                "WHERE SIPNO=:N)",
                {{"N", sip}, {"T", tur}, {"K", kodu}});
        // The line number keeps counting across orders, which gives 1 to 6 without repeats.
        // Nothing is delivered and KAPALI is 'H', so the whole quantity is still open.
        db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, TESLIMEDILEN, KAPALI, TERMINTAR, TARIH) "
                "VALUES (:H, :N, :T, :K, :S, :M, 0, 'H', :D, :A)",
                {{"H", ++hno}, {"N", sip}, {"T", tur}, {"K", kodu}, {"S", stok}, {"M", m}, {"D", QDateTime(termin, QTime(0, 0))},
                 {"A", QDateTime(QDate(2026, 12, 10), QTime(0, 0))}});
    }
    // Quotations with lines and activities.
    for (const auto& [fis, kodu, tut, dur] : {std::tuple{1, "120.01", 48500.0, "TAKIPTE"}, std::tuple{2, "120.02", 12900.0, "TEKKABUL"},
                                              std::tuple{3, "120.03", 7300.0, "RAKIPSAT"}}) {
        // The status is a column name, which cannot be bound as a parameter, so it is put into the
        // text with arg(). Quotation 1 gets TAKIPTE = 'E', number TK-2026-41 and the date 3
        // December; the other two get their own status column in the same way.
        db.exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DOVKOD, GENTOP, GENTOPC, HAZIRLAYAN, "
                               "GORUSULEN, TEKLIFKONU, TESLIMEDILDI, %1) VALUES (:N, 'Verilen', :E, :T, :K, 'TL', :G, :G, 'P1', "
                               "'Ali Öztürk', 'Ağ altyapısı', 'E', 'E')")
                    .arg(QLatin1String(dur)),
                {{"N", fis}, {"E", QStringLiteral("TK-2026-%1").arg(40 + fis)}, {"T", QDateTime(QDate(2026, 12, fis * 3), QTime(0, 0))},
                 {"K", kodu}, {"G", tut}});
        int sira = 0;
        for (const auto& s : stoklar)
            db.exec("INSERT INTO TEKHAR (REFNO, FISNO, FISTURU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, TUTAR, TUTARTL) "
                    "VALUES (:R, :F, 'Verilen', :T, :S, :M, 'ADET', 100, 'TL', :U, :U)",
                    {{"R", fis * 10 + ++sira}, {"F", fis}, {"T", QDateTime(QDate(2026, 12, fis * 3), QTime(0, 0))}, {"S", s[0]},
                     {"M", sira * fis * 2}, {"U", sira * fis * 200}});
    }
    // The second number is the quotation the activity belongs to: quotation 1 has two, quotation 2
    // has one and quotation 3 has none.
    for (const auto& [g, t, d, a] : {std::tuple{1, 1, QDate(2026, 12, 4), "Ziyaret"}, std::tuple{2, 1, QDate(2026, 12, 8), "Telefon"},
                                     std::tuple{3, 2, QDate(2026, 12, 9), "Sunum"}})
        db.exec("INSERT INTO GORUSMELER (GORUSNO, TEKLIFNO, KODU, TARIH, GORUSEN, GORUSULEN, HANGI_YOLLA, AKTIVITE, PAZDURUM, "
                "ACIKLAMA) VALUES (:G, :T, '120.01', :D, 'P1', 'Ali Öztürk', 'Yüz yüze', :A, 'Teklif', 'Fiyat görüşüldü')",
                {{"G", g}, {"T", t}, {"D", QDateTime(d, QTime(10, 0))}, {"A", a}});

    // Invoice analysis: the panel and the printed analysis with its chart.
    TfFatAnaliz* fat = FatAnalizAc(QStringLiteral("A"));
    // The range covers the whole year, so all 72 invoices above fall inside it.
    fat->edTarih1->setDate(QDate(2026, 1, 1));
    fat->edTarih2->setDate(QDate(2026, 12, 31));
    vx::testing::shoot(fat, folder + "/fatanaliz_sorgu.png", QSize(620, 600));
    {
        // The override lasts as long as the undo object, that is, to the end of this block. The
        // button must be clicked inside the block for the report to land in raporResmi, and the
        // object needs a name, since an unnamed one would be destroyed at once.
        auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { raporResmi(r, folder + "/fatanaliz_rapor.png"); });
        fat->ToolButton3Click();
    }
    fat->close();

    Tfcaricirosira* sira = caricirosiraAc();
    sira->tbListeClick();
    vx::testing::shoot(sira, folder + "/caricirosira_liste.png", QSize(860, 360));
    sira->close();

    Tfsiptakip* sip = siptakipAc();
    // In a combo box that is not editable, setCurrentText changes nothing unless an entry has
    // exactly this text. The choice has to be made before tbListeClick for the list to follow it.
    sip->cmbRaporTuru->setCurrentText(QStringLiteral("Ayrıntılı"));
    vx::testing::shoot(sip, folder + "/siptakip_sorgu.png", QSize(900, 620));
    // The same window is shot twice, before and after the list is run, and the second picture is
    // wider to make room for the detailed columns.
    sip->tbListeClick();
    vx::testing::shoot(sip, folder + "/siptakip_ayrintili.png", QSize(1200, 360));
    sip->close();

    Tfteklifanalizsor* analiz = teklifanalizsorAc(QStringLiteral("Verilen"));
    vx::testing::shoot(analiz, folder + "/teklifanaliz_sorgu.png", QSize(560, 380));
    analiz->close();

    // Stands in for the query screen: it empties the third argument and returns true, without
    // waiting for input. It must be set before TeklifAktListeAc and, being a local of the
    // function, stays in force until the function returns.
    auto sorgu = queryScreenSeam().scoped([](const QString&, const QString&, QString& w, QString&) {
        w.clear();
        return true;
    });
    TfTeklifAktListe* akt = TeklifAktListeAc();
    vx::testing::shoot(akt, folder + "/teklifaktliste.png", QSize(1100, 640));
    akt->close();

    // A modal dialog does not return to its caller until it ends, so the work on it is registered
    // beforehand and runs while encokteklifAc below is still waiting. The filter is shot before
    // the report button is clicked, and the report override lives only within this handler.
    host.onModal(QStringLiteral("Tfencokteklif"), [&] {
        fencokteklif->edSayi->setText(QStringLiteral("10"));
        vx::testing::shoot(fencokteklif, folder + "/encokteklif_sorgu.png", QSize(520, 300));
        auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { raporResmi(r, folder + "/encokteklif_rapor.png"); });
        fencokteklif->ToolButton3Click();
        return 2;
    });
    encokteklifAc(QStringLiteral("ENCOKTEKLIF"));
    return 0;
}

// Initialising this constant registers the page at program start, which is why the value is never
// read and carries maybe_unused. The anonymous namespace lets the other shot files use the same
// two names without a clash at link time.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("analiz", shotPage);

} // namespace
