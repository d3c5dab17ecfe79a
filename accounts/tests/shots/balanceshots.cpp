// Saves pictures of the balances-by-currency query form and its preview, and of the balance
// list's query page and its list with categories and a note: accounts_shots balance OUTDIR.
#include "accounts/registerforms.h"
#include "accounts/sorcbakiye.h"
#include "accounts/sorcbakiyelst.h"
#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QStackedWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Builds a scratch firm with four accounts and nine movements, then shoots both forms and the
// previews of their reports. Locals are destroyed in reverse order, so the firm, its connection
// and the session scope outlast the forms, engines and previews that read through them.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // argv[1] is already the output directory here, not the page name that comes before it on the
    // command line. Without a directory the page ends with 2.
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "NOLAR", "LOGBILGI", "YKILIT", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN",
                       "KULLANH", "PARL", "OKOD", "KART", "CARIHAR"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    Session& s = session();
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    // The totals of the balances form have columns for these four codes. Movement 8 below is in
    // CHF, a fifth currency, so it gets a row of its own but no total column.
    for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
    s.TutarOndalik = 2;
    registerAccountsForms();
    testing::ScriptedDialogHost host;
    const char* const cards[][5] = {
        {"120-001", "Anadolu Makina San. A.Ş.", "0312 444 10 10", "0532 111 22 33", "2"},
        {"120-002", "Başkent Yapı Ltd. Şti.", "0312 222 33 44", "", "1"},
        {"120-003", "Çukurova Tekstil A.Ş.", "", "0533 444 55 66", "6"},
        {"320-001", "Ege Kimya Tic. Ltd.", "0232 333 00 00", "", ""},
    };
    // An empty category text is bound as a null, so such a card has no TAHRENK at all rather than
    // a blank one.
    for (const auto& c : cards)
        db.exec("INSERT INTO KART (KODU, CKP, FIRMA, TELEFON, CEPTEL, TAHRENK) VALUES (:K, 'K', :F, :T, :C, :R)",
                {{"K", c[0]}, {"F", QString::fromUtf8(c[1])}, {"T", c[2]}, {"C", c[3]},
                 {"R", *c[4] ? QVariant(QString::fromLatin1(c[4])) : QVariant()}});
    db.exec("UPDATE KART SET TAHACIKLAMA=:N WHERE KODU='120-001'",
            {{"N", QString::fromUtf8("18.12 arandı, ay sonu ödeme sözü verdi.")}});
    // tutar is in the currency of dov and tl is its value in lira: 1200 USD stand for 38400 TL.
    // 120-001 ends at 48500 + 38400 - 20000 = 66900 debit and 320-001 at 32000 - 9000 = 23000
    // credit, so both sides appear in the pictures.
    const struct {
        int no;
        const char* kodu;
        int month, day;
        const char* ba;
        const char* dov;
        double tutar, tl;
    } moves[] = {{1, "120-001", 3, 2, "B", "TL", 48500, 48500}, {2, "120-001", 5, 10, "B", "USD", 1200, 38400},
                 {3, "120-001", 6, 1, "A", "TL", 20000, 20000},  {4, "120-002", 4, 4, "B", "TL", 15250.5, 15250.5},
                 {5, "120-002", 7, 9, "A", "EUR", 300, 10500},   {6, "120-003", 2, 1, "B", "TL", 9800, 9800},
                 {7, "320-001", 8, 3, "A", "TL", 32000, 32000},  {8, "320-001", 9, 15, "B", "CHF", 250, 9000},
                 // A large balance: the footer shows every digit.
                 {9, "120-003", 9, 20, "B", "TL", 250791472.85, 250791472.85}};
    // :D is bound once and fills both HTARIH and CVADE, so each movement falls due on its own day.
    // The dates lie in the year of the session date, which is the range the balances form starts
    // with.
    for (const auto& m : moves)
        db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, CVADE, BA, DOVKOD, TUTAR, TUTARTL) "
                "VALUES (:N, :K, :D, :D, :B, :V, :T, :L)",
                {{"N", m.no}, {"K", m.kodu}, {"D", QDateTime(QDate(2026, m.month, m.day), QTime(0, 0))}, {"B", m.ba},
                 {"V", m.dov}, {"T", m.tutar}, {"L", m.tl}});

    Tfsorcbakiye b;
    testing::shoot(&b, out + "/accounts-sorcbakiye.png");
    {
        // The request points at data sets held by list, so list is declared before the engine and
        // the preview and outlives them.
        const CurrencyBalances list(db, b.Panel->query());
        const RaporYazdirIstegi m = list.request();
        ReportEngine e(raporDizayniOku(db, m.DizaynKodu), m.Veriler, m.Parametreler);
        e.start();
        ReportPreview preview(e, m.RaporAdi);
        testing::shoot(&preview, out + "/accounts-cari-bakiye-onizleme.png", QSize(1200, 800));
    }

    auto* l = new Tfsorcbakiyelst;
    l->mastershow();
    testing::shoot(l, out + "/accounts-sorcbakiyelst-sorgu.png");
    // The click loads the rows and turns to the list page. It has to come before the report below,
    // which reads the same rows through l->rows().
    l->btnListe->click();
    testing::shoot(l, out + "/accounts-sorcbakiyelst-liste.png", QSize(1200, 560));
    {
        RaporYazdirIstegi m;
        m.DizaynKodu = QString::fromLatin1(kCariBakiye3Dizayn);
        // The design finds its rows by name; frxDB1 is the name the form's own print buttons pass
        // as well.
        m.Veriler = {{QStringLiteral("frxDB1"), &l->rows()}};
        ReportEngine e(raporDizayniOku(db, m.DizaynKodu), m.Veriler, m.Parametreler);
        e.start();
        ReportPreview preview(e, QStringLiteral("Cari Bakiye Listesi"));
        testing::shoot(&preview, out + "/accounts-caribakiye3-onizleme.png", QSize(1200, 800));
    }
    // Deleted after the block above has closed, because its engine reads the form's rows by
    // pointer.
    delete l;
    return 0;
}

// Runs during static initialisation, so the page is known by its name before main looks for it.
// The value is not read afterwards, hence the attribute.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("balance", shotPage);

} // namespace
