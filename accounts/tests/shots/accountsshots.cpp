// Saves pictures of the account cards and the rates grid over a scratch firm:
// accounts_shots accounts OUTDIR.
#include "accounts/carikart2.h"
#include "accounts/carikart2_carihar2.h"
#include "accounts/cariharekr.h"
#include "reporting/rapharm_lst.h"
#include "reporting/registerforms.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "accounts/kur.h"
#include "accounts/registerforms.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "framework/guarded.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QComboBox>
#include <QToolButton>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace vx;

namespace {

// Builds a temporary firm with sample data, opens the account screens over it and saves a picture
// of each into a given folder. The work runs as one long sequence: tables and rows first, then the
// session and the form registrations, then the forms, each shown in one or more states. The first
// account card stays open to the end, since the menu and report pictures are taken from it. Most
// pictures show a single window; the menu is cut out of the screen itself, which needs a real,
// uncovered window.
void shoot(QWidget* w, const QString& path, QSize size = QSize(1100, 760))
{
    testing::shoot(w, path, size);
}

} // namespace

// Gives 2 when no output folder is passed and 0 at the end. The first argument here is the folder,
// so the page name of the command line does not count as one. The application object must come
// before any widget, and the firm before everything that reads its database; being declared early,
// both also outlive the local objects that follow.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART",
                       "SEMT", "SEHIR", "KOY", "CARIHAR", "DOVIZ", "KUR", "DONEM", "GORUSMELER",
                       "GORUSMEKISIT", "KARTADRES", "KARTTELEFON", "TEKNIKT", "TEKLIF", "FIRSAT", "SIPM", "SIKAYET",
                       "BTAKIPM", "BTAKIPMGH", "KARTSEKTOR", "KARTPAZURUN", "KARTSORU", "NOTYAZ", "BELGE", "KASAH",
                       "KASAM", "KULLANHK", "TEKPROJE", "KASAMASRAF", "MHFISM", "STOKHAR"});
    Database& db = firm.db();
    // The revision table has no definition of its own in the list above: its schema is derived
    // from that of CARIHAR.
    createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), "CARIHAR")));
    testing::copyDeliveredRows(db, "YITML", "1=1");
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, SEMT, ULKE, TELEFON, CEPTEL, EMAIL, VDAIRE, VNUMARA, "
            "CISK, RISKLIMITI, RECINSUSER) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.', 'Ostim OSB 1234. Cad. No: 5', "
            "'ANKARA', 'YENİMAHALLE', 'TÜRKİYE', '0312 385 10 10', '0532 111 22 33', 'info@anadolumakina.com.tr', "
            "'Ostim', '0680012345', 5, 250000, '99')");
    // USTKODU ties this card to 120-001, which makes it a row on that card's page of contacts. It
    // is also opened as a card of its own further down.
    db.exec("INSERT INTO KART (KODU, CKP, USTKODU, FIRMA, GOREVI, TELEFON, CEPTEL, EMAIL) VALUES ('Y-001', 'Y', "
            "'120-001', 'Ayşe Yılmaz', 'Satın Alma Müdürü', '0312 385 10 11', '0533 444 55 66', 'ayse@anadolumakina.com.tr')");
    db.exec("INSERT INTO KART (KODU, CKP, USTKODU, FIRMA, GOREVI, TELEFON) VALUES ('Y-002', 'Y', '120-001', "
            "'Mehmet Demir', 'Muhasebe', '0312 385 10 12')");
    const std::tuple<int, const char*, const char*, const char*, const char*> activities[] = {
        {1, "2026-12-18 10:00:00", "ZİYARET", "Yüz yüze", "Yıllık bakım sözleşmesi görüşüldü"},
        {2, "2026-12-15 14:30:00", "TELEFON", "Telefon", "Teklif revizyonu istendi"},
        {3, "2026-12-02 09:15:00", "E-POSTA", "E-Posta", "Katalog gönderildi"}};
    // The texts hold Turkish letters and are read as UTF-8; only the time, plain digits, goes
    // through Latin-1.
    for (const auto& [no, t, a, h, d] : activities)
        db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN, GORUSULEN, ACIKLAMA) "
                "VALUES (:N, '120-001', :T, :A, :H, 'Ali Usta', 'Ayşe Yılmaz', :D)",
                {{"N", no}, {"T", QDateTime::fromString(QLatin1String(t), Qt::ISODate)}, {"A", QString::fromUtf8(a)},
                 {"H", QString::fromUtf8(h)}, {"D", QString::fromUtf8(d)}});
    db.exec("INSERT INTO NOTYAZ (NOTNO, YAZIKODU, YAZI) VALUES (1, '120-001', 'Ödemeler ayın 15inde')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('320-010', 'K', 'Ege Dağıtım Ltd.')");
    db.exec("INSERT INTO KASAM (KASAKOD) VALUES ('MERKEZ')");
    // The date matches the last day of the sample rates below. The session is set before the forms
    // are registered and opened.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerAccountsForms();

    // The type is passed beside the key: K for the firm, and Y further down for the contact
    // person, opened through the same call.
    Tfcarikart2* k = carikart2Ac(oneRecord("KODU", "120-001", {.ek = {{"kartTipi", "K"}, {"ckpFiltre", true}}}));
    shoot(k, out + "/accounts-kart-K-bilgi.png");
    k->PageControl2->setCurrentWidget(k->altListe(QStringLiteral("Kişiler")));
    shoot(k, out + "/accounts-kart-K-kisiler.png");
    // The lower tabs and the upper pages switch independently, so the activity list chosen here
    // also stands in the next two pictures.
    k->PageControl2->setCurrentWidget(k->altListe(QStringLiteral("Aktivite")));
    k->PageGiris->setCurrentWidget(k->tsDiger);
    shoot(k, out + "/accounts-kart-K-diger.png");
    k->PageGiris->setCurrentWidget(k->tsRisk);
    shoot(k, out + "/accounts-kart-K-risk.png");
    Tfcarikart2* y = carikart2Ac(oneRecord("KODU", "Y-001", {.ek = {{"kartTipi", "Y"}, {"ckpFiltre", true}}}));
    shoot(y, out + "/accounts-kart-Y-bilgi.png");
    y->PageGiris->setCurrentWidget(y->tsAdres);
    shoot(y, out + "/accounts-kart-Y-adres.png");

    // Inside this loop k is a currency code and hides the card form of the same name, which is
    // used again near the end.
    for (const char* k : {"USD", "EUR", "GBP"}) db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES (:K)", {{"K", k}});
    // The numbers are days of December 2026. GBP has no rate on the 19th, so the pictured data
    // includes a currency without a rate for the session's day.
    const std::tuple<const char*, int, double> rates[] = {{"USD", 17, 34.1052}, {"EUR", 17, 35.8821}, {"GBP", 17, 42.9035},
                                                          {"USD", 18, 34.2218}, {"EUR", 18, 35.9410}, {"GBP", 18, 43.0102},
                                                          {"USD", 19, 34.3005}, {"EUR", 19, 36.0125}};
    // The selling rate is the buying rate plus 0.4 percent: 34.1052 becomes about 34.2416. An
    // empty time beside a valid date counts as midnight in QDateTime.
    for (const auto& [k, d, r] : rates)
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:K, :T, :A, :S)",
                {{"K", k}, {"T", QDateTime(QDate(2026, 12, d), QTime())}, {"A", r}, {"S", r * 1.004}});
    Tfkur* kur = kurAc();
    shoot(kur, out + "/accounts-kur.png", QSize(520, 360));

    testing::ScriptedDialogHost host; // what the saves and page changes say goes to stderr
    Tfcariharekr* h = cariharAc({});
    h->btnyeniClick();
    // The first pair spells out its type so that the compiler can deduce the list; the others
    // convert to it. The fields are set on the record that btnyeniClick has just started, and
    // btnpostClick saves it.
    for (const auto& [f, v] : {std::pair<const char*, QVariant>{"KODU", "120-001"}, {"ICINSI", "D"}, {"KHKODU", "320-010"},
                               {"TUTAR", 12500}, {"CEVRAK", "VRM-2026/14"}, {"CACIKLAMA", "Aralık kira virmanı"}})
        h->carihar.FieldByName(QLatin1String(f)).setValue(v);
    h->btnpostClick();
    // These rows go straight into the table, past the form. Two fall in each month, on days 1 to
    // 24, so every date is valid; every third row is A and the others B. Amounts run from 1000 to
    // 1000 + 137.5 x 23 = 4162.5, and the numbers from 100 to 123.
    for (int i = 0; i < 24; ++i)
        db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, CVADE, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA) "
                "VALUES (:N, '120-001', :T, :T, :B, :A, :A, 'TL', 'F', :K, :E, :D)",
                {{"N", 100 + i}, {"T", QDateTime(QDate(2026, 1 + i / 2, 1 + i), QTime())}, {"B", i % 3 ? "B" : "A"},
                 {"A", 1000 + 137.5 * i}, {"K", QString(QLatin1Char("FCBEK"[i % 5]))}, {"E", QStringLiteral("E-%1").arg(500 + i)},
                 {"D", QStringLiteral("Hareket %1").arg(i + 1)}});
    shoot(h, out + "/accounts-carihar.png", QSize(1000, 620));
    // This exit leaves the record and not the form: h is still used and pictured below.
    runGuarded([&] { h->btnCikisClick(); });
    // The query must be run again, because the rows inserted directly are not in what it had read.
    h->qry->Refresh();
    shoot(h, out + "/accounts-carihar-liste.png", QSize(1000, 620));
    for (const QString& t : host.texts()) qWarning("%s", qPrintable(t));

    Tfcarikart2_carihar2* l = carikart2_carihar2Ac("120-001");
    shoot(l, out + "/accounts-carihar2-sorgu.png", QSize(900, 560));
    // The same form is pictured twice, first with its query page and then with the list this click
    // brings up.
    l->tbListe->click();
    shoot(l, out + "/accounts-carihar2-liste.png", QSize(900, 560));

    // The card's actions menu, and the preview of its activity report.
    k->PageGiris->setCurrentIndex(0);
    k->PageControl2->setCurrentWidget(k->altListe(QStringLiteral("Aktivite")));
    shoot(k, out + "/accounts-kart-K-aktivite.png");
    // The next picture is taken from the screen, so any other visible window lying over the card
    // would appear in it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != k && w->isVisible()) w->hide();
    k->raise();
    // popup returns at once, where exec would wait for a choice and block the picture. The point
    // is the lower left corner of the button in screen coordinates.
    k->ppCari->popup(k->sbIslemler->mapToGlobal(QPoint(0, k->sbIslemler->height())));
    {
        // Runs the event loop for 400 ms so that the menu is really drawn before the screen is
        // read; a plain sleep would keep it from painting.
        QEventLoop wait;
        QTimer::singleShot(400, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // The menu is a window of its own and can reach beyond the card, so the picture covers the
    // rectangle around both. Window 0 stands for the whole screen, which is why screen coordinates
    // are passed.
    const QRect menu = k->ppCari->geometry().united(k->frameGeometry());
    QGuiApplication::primaryScreen()->grabWindow(0, menu.x(), menu.y(), menu.width(), menu.height())
        .save(out + "/accounts-kart-islemler.png");
    k->ppCari->hide();
    registerReportingForms();
    // Must be installed before the report button is clicked, because the preview is modal and the
    // click returns only when it closes. The handler pictures the window, found by its object
    // name, and then cancels it.
    host.onModal("RaporOnizleme", [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("RaporOnizleme")) shoot(top, out + "/accounts-aktivite-raporu.png", QSize(1000, 800));
        return int(mrCancel);
    });
    k->sbAktiviteRaporu->click();

    Tfrapharm_lst d;
    // The title and the report's code and number have to be set before FormShow, which is called
    // by hand here since the form has not been shown yet.
    d.Baslik = "Cari Hareket";
    d.RaporKodu = "L_CARIHAR2";
    d.RaporNo = "01";
    d.FormShow();
    shoot(&d, out + "/reporting-rapharm-lst.png", QSize(760, 480));
    return 0;
}

// The initialiser runs when the program starts, before main, and enters the page under the name
// used on the command line. The variable itself is not read anywhere, hence the attribute.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("accounts", shotPage);

} // namespace
