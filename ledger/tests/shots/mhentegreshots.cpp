// Saves pictures of the link-code set chooser and the editor of the bank set "50" over a
// scratch firm: ledger_shots mhentegre OUTDIR.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "framework/u4menu.h"
#include "framework/vxapplication.h"
#include "ledger/mhbaglantikodlari.h"
#include "ledger/mhentegrebaglantikodlari.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QTableWidget>

namespace {

using namespace vx;

// Sets up banks, their ledger accounts and three link rules, then pictures the set chooser, the
// rule list of set 50 and one rule in its entry page. The chart is filled before the extra
// accounts, and the code levels are worked out after them. The chooser is opened by its form name
// and then looked up among the open windows, while the editor is handed back directly by its
// opening function. It returns 2 without an output folder and 1 when the chooser does not appear.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHENTEGRE", "BANKA", "KART", "STOK"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1256', '1257', '1258', '1259', '1260')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_MHENTEGRE'");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    u4ViewlariOlustur(db);
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    mhHesapPlaniDoldur();
    mhHesapPlaniSatirEkle("102.01", "BANKALAR TL", "E", "2", "99");
    mhHesapPlaniSatirEkle("102.01.001", "Ziraat Bankası Merkez", "E", "2", "99");
    mhHesapPlaniSatirEkle("102.01.002", "Garanti Bankası Kadıköy", "E", "2", "99");
    mhKodSeviyeleriDoldur();
    // These four codes are the ends of the bank ranges used by the rules below.
    for (const char* b : {"ZIR01", "ZIR09", "GAR01", "GAR05"})
        db.exec("INSERT INTO BANKA (BKODU) VALUES (:K)", {{"K", QString::fromLatin1(b)}});
    // A rule covers the banks from first to last. Rule 3 names GAR01 twice to cover a single bank,
    // which also lies in the range of rule 2, but it is inactive (H).
    const struct {
        int refno;
        const char* first;
        const char* last;
        const char* account;
        const char* active;
    } rules[] = {{1, "ZIR01", "ZIR09", "102.01.001", "E"}, {2, "GAR01", "GAR05", "102.01.002", "E"},
                 {3, "GAR01", "GAR01", "102.01.001", "H"}};
    for (const auto& r : rules)
        db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, BKODU, BKODU2) "
                "VALUES (:R, '50', :A, :H, :B1, :B2)",
                {{"R", r.refno}, {"A", r.active}, {"H", r.account}, {"B1", r.first}, {"B2", r.last}});
    registerLedgerForms();

    u4FormAc(QStringLiteral("TfmhEntegreBaglantiKodlari"), false);
    TfmhEntegreBaglantiKodlari* chooser = nullptr;
    // u4FormAc is called by name and its result is not used, so the window is searched for by
    // type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfmhEntegreBaglantiKodlari*>(w)) chooser = f;
    if (!chooser) return 1;
    chooser->sg1->setCurrentCell(2, 0);
    testing::shoot(chooser, out + "/ledger-entegre-chooser.png");

    Tfmhbaglantikodlari* e = mhBaglantiKodlariAc(false, {}, {}, "50");
    testing::shoot(e, out + "/ledger-entegre-50-list.png");
    // Rule 2 is the range GAR01 to GAR05 with account 102.01.002.
    e->qry->Locate("REFNO", 2);
    e->DBGrid1DblClick();
    testing::shoot(e, out + "/ledger-entegre-50-entry.png");
    delete e;
    delete chooser;
    return 0;
}

// Adds the page to the program's list before main starts.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("mhentegre", shotPage);

} // namespace
