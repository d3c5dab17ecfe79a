// Saves pictures of the sales-invoice integration and of the sources list of the voucher it
// wrote, over a scratch firm: ledger_entegrefisler_shots OUTDIR.
#include "admin/sistemtablolari.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "framework/vxapplication.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhentegrefisler.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>

using namespace vx;

// Builds a small firm with four outgoing stock slips, runs the invoice integration over them
// through its own buttons, and then opens the sources window for the voucher that comes out. Data
// goes in first, then the forms are registered, and only then are windows opened. The two windows
// are linked by a voucher number read back from MHFISM between them. Without an output folder it
// stops with exit code 2.
int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "MHENTEGRE", "BANKA",
                       "KART", "KASAM", "STOK", "MHFISM", "MHFISH", "STKFIS", "STOKHAR"});
    Database& db = firm.db();
    // Each of the two voucher tables gets a second table here, with a schema derived from its
    // delivered definition; createTables above makes only the plain ones.
    for (const char* t : {"MHFISM", "MHFISH"}) createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), t)));
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU LIKE 'L_MHENT%' OR RKODU IN ('L_MHFISM', 'L_MHFISH')");
    testing::copyDeliveredRows(db, "PARL", "PARKOD LIKE 'MUHENT_ACIK%'");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.001', 'Akdeniz Gıda', '120.01.001')");
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.002', 'Ege Yapı Market', '120.01.002')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, MUHKODUS, MUHKODUIV) VALUES ('VD-8', 'Vida 8 mm', '600.01.001', "
            "'610.01.001')");
    // Both rules are for rate 20, the rate in KDV on each STOKHAR line below. They differ in
    // MODULKODU and in the account.
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (1, '71', 'E', 20, '391.01.020')");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (2, '73', 'E', 20, '391.02.020')");
    const struct {
        int fisno, day;
        const char *tur, *kodu, *evrak, *aciklama;
        double net;
    } rows[] = {{501, 3, "Satış", "120.001", "SF-2026-0412", "Kasım sevkiyatı", 12500},
                {502, 3, "Satış", "120.002", "SF-2026-0413", "Peşin satış", 3400},
                {503, 3, "İade verilen", "120.001", "IV-2026-0031", "Hasarlı koli iadesi", 850},
                {504, 3, "Satış", "120.002", "SF-2026-0419", "Proje malzemesi", 7800}};
    // The gross and tax totals are derived from the net: 12500 gives GENTOP 15000 and KDVTOP 2500.
    // GENTOPC takes the same value as GENTOP because the slip is in TL.
    for (const auto& r : rows) {
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, GC, EVRAKNO, ACIKLAMA, DOVKOD, GENTOP, GENTOPC, KDVTOP) "
                "VALUES (:F, :T, :D, :K, 'C', :E, :A, 'TL', :G, :G, :V)",
                {{"F", r.fisno},
                 {"T", QString::fromUtf8(r.tur)},
                 {"D", QDateTime(QDate(2026, 11, r.day), QTime(10, 30))},
                 {"K", r.kodu},
                 {"E", r.evrak},
                 {"A", QString::fromUtf8(r.aciklama)},
                 {"G", r.net * 1.2},
                 {"V", r.net * 0.2}});
        // One stock line per slip, so ten times the slip number is a unique REFNO: slip 501 gets
        // 5010.
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DOVKOD, KDV, NETTUTAR, TUTAR, TUTARTL) "
                "VALUES (:R, :F, 'VD-8', 'TL', 20, :N, :N, :N)",
                {{"R", r.fisno * 10}, {"F", r.fisno}, {"N", r.net}});
    }
    registerLedgerForms();

    TfmhEntegrasyon* f = mhEntegrasyonAc(5);
    // The grouping is chosen before listing, and the list is pictured before the create button
    // acts on it.
    f->cmbGrup->setCurrentIndex(Gunluk);
    f->btnlistele->click();
    testing::shoot(f, out + "/ledger-entegrasyon-fatura-liste.png", QSize(1250, 700));
    f->btnfisolustur->click();
    delete f;
    // The scratch firm starts with no vouchers, so the highest FISNO belongs to the integration's
    // output. If nothing was written, MAX is NULL and the number becomes 0.
    const double fisNo = db.scalar("SELECT MAX(FISNO) FROM MHFISM").toDouble();
    TfmhEntegreFisler* l = mhEntegreFislerAc(QStringLiteral("F"), fisNo);
    testing::shoot(l, out + "/ledger-entegre-fisler-fatura.png", QSize(928, 480));
    delete l;
    return 0;
}
