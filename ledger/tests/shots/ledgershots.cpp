// Saves pictures of the chart-of-accounts and cost-centre editors over a scratch firm:
// ledger_shots ledger OUTDIR.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmasrafmerkezi.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Prepares a chart of accounts, cost centres and one cash receipt, then pictures the editors for
// each and the voucher type chooser. The wrapper gives the pictures a common default size, which
// the voucher form overrides. Most windows follow one pattern: open, picture the list, locate a
// record, call the grid's double-click handler and picture the entry page. The receipt is inserted
// after the first two editors have been pictured, and the chooser is opened on top of the voucher
// form, so that form has to stay open until the end.
void shoot(QWidget* w, const QString& path, QSize size = QSize(900, 560))
{
    testing::shoot(w, path, size);
}

} // namespace

// Returns 2 when no output folder is given. The order of the setup matters: tables, delivered
// rows, views, session, codes, and only then forms.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH", "MHFISM", "DOVIZ"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1250', '1251', '1252')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MHHESAPPLAN', 'L_MHMASRAF', 'L_MHFISM', 'L_MHFISH')");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    // Runs after the YVIEW rows are copied, since those rows hold the view definitions, and after
    // the tables the views read exist.
    u4ViewlariOlustur(db);
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    mhHesapPlaniDoldur();
    // Parents are listed before their children, so 120.01 is already there when 120.01.001 is
    // added.
    const char* const accounts[][2] = {{"100.01", "TL KASASI"}, {"100.01.001", "MERKEZ KASA"},
                                       {"120.01", "YURT İÇİ ALICILAR"}, {"120.01.001", "Anadolu Makina San. A.Ş."}};
    for (const auto& a : accounts)
        mhHesapPlaniSatirEkle(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]), "E", "2", "99");
    const char* const centres[][2] = {{"GENEL", "Genel Yönetim"}, {"GENEL.01", "İdari İşler"}, {"URETIM", "Üretim"},
                                      {"URETIM.01", "Kesimhane"}, {"URETIM.02", "Montaj"}};
    for (const auto& c : centres)
        db.exec("INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES (:K, :A, 'E')",
                {{"K", QString::fromUtf8(c[0])}, {"A", QString::fromUtf8(c[1])}});
    // Kept after the last account and cost centre, so that codes of both kinds are in place when
    // the levels are worked out.
    mhKodSeviyeleriDoldur();
    registerLedgerForms();

    TfMhHesPlan* h = mhHesPlanAc();
    shoot(h, out + "/ledger-hesplan-list.png");
    // Locate moves the list to the account, and the handler called next opens the entry page on
    // that current record.
    h->qry->Locate("HESAPKODU", "120.01.001");
    h->DBGrid1DblClick();
    shoot(h, out + "/ledger-hesplan-entry.png");
    // Opens a second window for a new record, with the code following 120.01.001 already given.
    TfMhHesPlan* yeni = mhHesPlanAc({.yeni = true, .kod = "120.01.002"});
    shoot(yeni, out + "/ledger-hesplan-new.png");

    TfmhMasrafMerkezi* m = mhMasrafMerkeziAc();
    shoot(m, out + "/ledger-masraf-list.png");
    m->qry->Locate("MASMERKOD", "URETIM.01");
    m->DBGrid1DblClick();
    shoot(m, out + "/ledger-masraf-entry.png");

    // A cash receipt with three lines, and the type chooser over it.
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    // The header totals have to agree with the lines below: 1500 debit against 1000 + 500 credit.
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, KAYNAK, KAPALI, DOVKOD, DOVKUR, ACIKLAMA, TBORCTL, "
            "TALACAKTL) VALUES (1, '52', :T, '000001', 'M', 'H', 'TL', 1, 'Aralık tahsilatı', 1500, 1500)",
            {{"T", QDateTime(QDate(2026, 12, 19), QTime(0, 0))}});
    const struct {
        int no;
        const char* account;
        double debit, credit;
        const char* note;
    } lines[] = {{1, "100.01.001", 1500, 0, "Merkez kasaya tahsilat"},
                 {2, "120.01.001", 0, 1000, "Anadolu Makina fatura 2026/114"},
                 {3, "120.01.001", 0, 500, "Anadolu Makina fatura 2026/121"}};
    // BA is taken from the amounts: 0 for the debit line and 1 for the two credits. One number
    // serves as both REFNO and SATIRNO, and the TL columns repeat the amounts because the rate is
    // 1.
    for (const auto& l : lines)
        db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, SATIRNO, BA, HESAPKODU, ACIKLAMA, DOVKOD, DOVKUR, "
                "BORC, ALACAK, BORCTL, ALACAKTL) VALUES (:R, 1, '52', :T, :R, :BA, :H, :A, 'TL', 1, :B, :C, :B, :C)",
                {{"R", l.no}, {"T", QDateTime(QDate(2026, 12, 19), QTime(0, 0))}, {"BA", l.debit > 0 ? 0 : 1},
                 {"H", QString::fromUtf8(l.account)}, {"A", QString::fromUtf8(l.note)}, {"B", l.debit}, {"C", l.credit}});
    // Opened without a filter, so the voucher has to be located before its entry page is shown.
    TfmhFisGririsi* v = mhFisGirisiAc(false, false, {}, {}, nullptr);
    v->qry->Refresh();
    v->qry->Locate("FISNO", 1);
    v->DBGrid1DblClick();
    shoot(v, out + "/ledger-voucher-entry.png", QSize(1100, 600));
    TfmhFisTuruSecimi chooser(v);
    // show() returns at once, so a local event loop runs for 400 ms to let the window be laid out
    // and painted.
    chooser.show();
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    // The focus change needs events too; the same loop runs for another 200 ms so that the focused
    // button is drawn.
    chooser.Dugmeler.value(3)->setFocus();
    QTimer::singleShot(200, &wait, &QEventLoop::quit);
    wait.exec();
    // Grabbed directly, so the picture has the window as it stands, with its focus.
    chooser.grab().save(out + "/ledger-voucher-chooser.png");
    return 0;
}

// Registers the page before main runs, under the name given on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("ledger", shotPage);

} // namespace
