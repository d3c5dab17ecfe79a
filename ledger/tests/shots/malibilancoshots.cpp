// Saves pictures of the three statement screens, a balance-sheet preview (first and Pasif
// pages) and a past-period record over a scratch firm: ledger_shots malibilanco OUTDIR.
#include "core/hesapplani.h"
#include "core/raporyazdir.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/vxapplication.h"
#include "ledger/mhgecmisdonem1.h"
#include "ledger/mhmalibilancoform.h"
#include "ledger/mhmalitablo.h"
#include "ledger/registerforms.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>

namespace {

using namespace vx;

namespace {

// Stands in for the user at modal windows: the host saves a picture of each window it is asked to
// run and then reports it as cancelled. The page function fills a firm with a small balanced year,
// installs the host and opens the three statement screens, naming the next picture before each
// one. On the balance sheet a callback presses the OK button while the screen is still up, so the
// preview comes back into the same host as a nested call. The past-period form is not run through
// the host and is pictured directly.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    // File name of the coming picture, without folder or extension. It has to be set before a
    // window opens, or the previous picture is overwritten.
    QString next;
    // Optional action on a window just pictured, run while that window is still visible. Previews
    // do not reach it.
    std::function<void(QWidget*)> onScreen;
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // The callback that would run the window's own modal loop is ignored, so the call does not
    // wait for a user. The window is found by its object name, and the result is mrCancel on every
    // path.
    int modal(const QString& name, const std::function<int()>&) override
    {
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name)
                w = top;
        // With no window of that name there is nothing to picture, and the caller sees a cancel.
        if (!w) return mrCancel;
        if (auto* p = dynamic_cast<ReportPreview*>(w)) {
            w->resize(1100, 820);
            w->show();
            // No event loop is running here, so events are pumped by hand to let the preview lay
            // out and draw its page.
            for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
            w->grab().save(QDir(m_folder).filePath(next + QStringLiteral(".png")));
            // Going to the last page gives the page count, as currentPage counts from 0.
            p->lastPage();
            const int count = p->currentPage() + 1;
            // Picks the page for the second picture: six pages give index 3, while two or three
            // pages give index 1, the second page.
            p->showPage(count > 3 ? count / 2 : 1);
            for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
            w->grab().save(QDir(m_folder).filePath(next + QStringLiteral("-2.png")));
            w->hide();
            return mrCancel;
        }
        testing::shoot(w, QDir(m_folder).filePath(next + QStringLiteral(".png")));
        if (onScreen) onScreen(w);
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Saving a picture does not create folders, so the output folder is made first.
    QDir().mkpath(out);
    ShotHost host(out);
    setDialogHost(&host);
    raporYazdirSeam().install(raporYazdir);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH", "MHFISM", "MHMALIM", "MHMALIH", "MHGECMISM", "MHGECMISH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('R_MUH_BILANCO_TABLOSU', 'R_MUH_GELIR_TABLOSU', 'R_MUH_SATMAL_TABLOSU', "
                               "'L_MHGECMISM', 'L_MHGECMISH')");
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '1254'");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    u4ViewlariOlustur(db);
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    const char* const accounts[][2] = {{"100", "KASA"}, {"100.01", "TL KASASI"}, {"102", "BANKALAR"},
                                       {"120", "ALICILAR"}, {"153", "TİCARİ MALLAR"}, {"320", "SATICILAR"},
                                       {"500", "SERMAYE"}, {"600", "YURT İÇİ SATIŞLAR"}, {"621", "SATILAN TİCARİ MALLAR MALİYETİ"},
                                       {"770", "GENEL YÖNETİM GİDERLERİ"}};
    for (const auto& a : accounts)
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES (:K, :A)",
                {{"K", QString::fromUtf8(a[0])}, {"A", QString::fromUtf8(a[1])}});
    mhKodSeviyeleriDoldur();
    // Every entry has equal debit and credit. At the end accounts 100.01, 102, 120 and 153 hold
    // 22700 + 12000 + 6400 + 13000 = 54100, which matches 320 and 500 with 49000 plus a profit of
    // 18400 - 11000 - 2300 = 5100.
    const struct {
        const char* tur;
        int ay, gun;
        const char* hesap;
        double borc, alacak;
    } lines[] = {{"51", 1, 1, "100.01", 25000, 0},  {"51", 1, 1, "500", 0, 40000},   {"51", 1, 1, "153", 15000, 0},
                 {"54", 2, 3, "120", 18400, 0},     {"54", 2, 3, "600", 0, 18400},   {"54", 3, 5, "153", 9000, 0},
                 {"54", 3, 5, "320", 0, 9000},      {"54", 4, 1, "621", 11000, 0},   {"54", 4, 1, "153", 0, 11000},
                 {"54", 5, 10, "102", 12000, 0},    {"54", 5, 10, "120", 0, 12000},  {"54", 6, 30, "770", 2300, 0},
                 {"54", 6, 30, "100.01", 0, 2300}};
    int refno = 0;
    for (const auto& l : lines) {
        ++refno;
        // The running number is both REFNO and FISNO, so the two sides of one entry carry
        // different FISNO values.
        db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, HESAPKODU, BORCTL, ALACAKTL) "
                "VALUES (:R, :R, :F, :T, :H, :B, :C)",
                {{"R", refno}, {"F", l.tur}, {"T", QDateTime(QDate(2026, l.ay, l.gun), QTime(0, 0))},
                 {"H", QString::fromUtf8(l.hesap)}, {"B", l.borc}, {"C", l.alacak}});
    }
    // The statement templates are made before the screens that use them are opened.
    for (const char* k : {"BL", "GL", "SM"}) mhStandartMaliTablolariYap(k);
    // A past period for comparison, itself balanced: 18000 + 15000 debit against 33000 credit.
    db.exec("INSERT INTO MHGECMISM (FISNO, DONEMKODU, BASTARIH, BITTARIH) VALUES (1, '2025', :A, :B)",
            {{"A", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}, {"B", QDateTime(QDate(2025, 12, 31), QTime(0, 0))}});
    db.exec("INSERT INTO MHGECMISH (REFNO, FISNO, HESAPKODU, BORC, ALACAK) VALUES (1, 1, '100.01', 18000, 0)");
    db.exec("INSERT INTO MHGECMISH (REFNO, FISNO, HESAPKODU, BORC, ALACAK) VALUES (2, 1, '153', 15000, 0)");
    db.exec("INSERT INTO MHGECMISH (REFNO, FISNO, HESAPKODU, BORC, ALACAK) VALUES (3, 1, '500', 0, 33000)");
    registerLedgerForms();
    registerCodeTableForms();

    host.next = QStringLiteral("ledger-bilanco-ekran");
    host.onScreen = [&](QWidget* w) {
        auto* f = qobject_cast<TfmhMaliTabloEkrani*>(w);
        if (!f || !f->OncekiDonem) return;
        // 1 is the FISNO of the 2025 period inserted above.
        f->OncekiDonem->setText(QStringLiteral("1"));
        host.next = QStringLiteral("ledger-bilanco-onizleme");
        // Cleared before OK is pressed, so that the income and cost-of-sales screens opened later
        // are only pictured.
        host.onScreen = nullptr;
        f->btnTamamClick();
    };
    // By the time this returns, the screen and both preview pictures have been taken.
    mhMaliBilancoAc();
    host.next = QStringLiteral("ledger-gelir-ekran");
    mhMaliGelirAc();
    host.next = QStringLiteral("ledger-satmal-ekran");
    mhMaliSatMalAc();

    TfGecmisDonem1* g = mhGecmisDonem1Ac(false, false, QString(), QString(), nullptr);
    // Opens the entry page of the only past-period record.
    g->DBGrid1DblClick();
    testing::shoot(g, out + "/ledger-gecmisdonem.png", QSize(900, 560));
    return 0;
}

// Evaluated at program start, which is what makes the page known to the shots program.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("malibilanco", shotPage);

} // namespace
