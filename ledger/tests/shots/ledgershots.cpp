// Saves pictures of the chart-of-accounts and cost-centre editors over a scratch firm:
// ledger_shots OUTDIR.
#include "admin/hesapplani.h"
#include "admin/sistemtablolari.h"
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmasrafmerkezi.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace vx;

namespace {

void shoot(QWidget* w, const QString& path, QSize size = QSize(900, 560))
{
    w->resize(size);
    w->move(20, 20);
    w->show();
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1250', '1251')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MHHESAPPLAN', 'L_MHMASRAF')");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    u4ViewlariOlustur(db);
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    mhHesapPlaniDoldur();
    const char* const accounts[][2] = {{"100.01", "TL KASASI"}, {"100.01.001", "MERKEZ KASA"},
                                       {"120.01", "YURT İÇİ ALICILAR"}, {"120.01.001", "Anadolu Makina San. A.Ş."}};
    for (const auto& a : accounts)
        mhHesapPlaniSatirEkle(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]), "E", "2", "99");
    const char* const centres[][2] = {{"GENEL", "Genel Yönetim"}, {"GENEL.01", "İdari İşler"}, {"URETIM", "Üretim"},
                                      {"URETIM.01", "Kesimhane"}, {"URETIM.02", "Montaj"}};
    for (const auto& c : centres)
        db.exec("INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES (:K, :A, 'E')",
                {{"K", QString::fromUtf8(c[0])}, {"A", QString::fromUtf8(c[1])}});
    mhKodSeviyeleriDoldur();
    registerLedgerForms();

    TfMhHesPlan* h = mhHesPlanAc(false, {}, {}, {});
    shoot(h, out + "/ledger-hesplan-list.png");
    h->qry->Locate("HESAPKODU", "120.01.001");
    h->DBGrid1DblClick();
    shoot(h, out + "/ledger-hesplan-entry.png");
    TfMhHesPlan* yeni = mhHesPlanAc(true, {}, {}, "120.01.002");
    shoot(yeni, out + "/ledger-hesplan-new.png");

    TfmhMasrafMerkezi* m = mhMasrafMerkeziAc(false, {}, {}, {});
    shoot(m, out + "/ledger-masraf-list.png");
    m->qry->Locate("MASMERKOD", "URETIM.01");
    m->DBGrid1DblClick();
    shoot(m, out + "/ledger-masraf-entry.png");
    return 0;
}
