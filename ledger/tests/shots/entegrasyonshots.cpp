// Saves pictures of the integration screen over a scratch firm, after a run whose movements
// lack an account: ledger_entegrasyon_shots OUTDIR.
#include "admin/sistemtablolari.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "framework/vxapplication.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QDateTime>
#include <QPushButton>

using namespace vx;

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "MHENTEGRE", "BANKA",
                       "KART", "KASAM", "MHFISM", "MHFISH", "CARIHAR"});
    Database& db = firm.db();
    for (const char* t : {"MHFISM", "MHFISH"}) createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), t)));
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU LIKE 'L_MHENT%' OR RKODU IN ('L_MHFISM', 'L_MHFISH')");
    testing::copyDeliveredRows(db, "PARL", "PARKOD LIKE 'MUHENT_ACIK%'");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.001', 'Akdeniz Gıda', '120.01.001')");
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('320.004', 'Marmara Ambalaj', '320.01.004')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.077', 'Yeni Müşteri')");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI, MUHKODU) VALUES ('MRK', 'Merkez Kasa', '100.01.001')");
    const struct {
        int refno, day;
        const char *kodu, *icinsi, *ba, *kh;
        double tutar;
        const char* aciklama;
    } rows[] = {{101, 2, "120.001", "N", "A", "", 12500, "Fatura tahsilatı"},
                {102, 4, "120.001", "N", "A", "", 7300, "Kısmi tahsilat"},
                {103, 6, "320.004", "N", "B", "", 4150, "Ambalaj ödemesi"},
                {104, 12, "120.077", "N", "A", "", 2200, "Peşin satış tahsilatı"},
                {105, 15, "120.001", "D", "A", "", 900, "Mahsup"},
                {106, 18, "320.004", "D", "B", "120.001", 1600, "Cari virman"},
                {107, 23, "120.001", "N", "A", "", 5400, "Tahsilat"},
                {108, 28, "320.004", "N", "B", "", 3900, "Ödeme"}};
    for (const auto& r : rows)
        db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, ICINSI, BA, KA, KHKODU, TUTAR, TUTARTL, DOVKOD, CACIKLAMA, "
                "KASAKOD) VALUES (:R, :T, :K, :I, :B, 'C', :KH, :TU, :TU, 'TL', :A, :KS)",
                {{"R", r.refno},
                 {"T", QDateTime(QDate(2026, 11, r.day), QTime(10, 30))},
                 {"K", r.kodu},
                 {"I", r.icinsi},
                 {"B", r.ba},
                 {"KH", r.kh},
                 {"TU", r.tutar},
                 {"A", r.aciklama},
                 {"KS", QString::fromLatin1(*r.icinsi == 'N' ? "MRK" : "")}});
    registerLedgerForms();

    TfmhEntegrasyon* f = mhEntegrasyonAc(0);
    f->btnlistele->click();
    testing::shoot(f, out + "/ledger-entegrasyon-liste.png", QSize(1250, 700));
    f->btnfisolustur->click();
    testing::shoot(f, out + "/ledger-entegrasyon-sonuc.png", QSize(1250, 700));
    delete f;
    return 0;
}
