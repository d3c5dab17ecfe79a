// Saves pictures of the integration screen over a scratch firm, after a run whose movements
// lack an account, and of the sales-invoice integration with the sources list of the
// voucher it wrote: ledger_shots entegrasyon OUTDIR.
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "framework/vxapplication.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhentegrefisler.h"
#include "ledger/registerforms.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>

namespace {

using namespace vx;

// Both integrations use the same firm: the second part adds invoices to what the first left behind
// and relies on its card 120.001.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "MHENTEGRE", "BANKA",
                       "KART", "KASAM", "MHFISM", "MHFISH", "CARIHAR", "STOK", "STKFIS", "STOKHAR"});
    Database& db = firm.db();
    // Besides the plain tables made above, both voucher tables need a second one, whose columns
    // revisionSchema() derives from the same definition.
    for (const char* t : {"MHFISM", "MHFISH"}) createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), t)));
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU LIKE 'L_MHENT%' OR RKODU IN ('L_MHFISM', 'L_MHFISH')");
    testing::copyDeliveredRows(db, "PARL", "PARKOD LIKE 'MUHENT_ACIK%'");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.001', 'Akdeniz Gıda', '120.01.001')");
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('320.004', 'Marmara Ambalaj', '320.01.004')");
    // This card has no account on purpose. Movement 104 belongs to it, and it is the case the
    // picture after the run is meant to show.
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.077', 'Yeni Müşteri')");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI, MUHKODU) VALUES ('MRK', 'Merkez Kasa', '100.01.001')");
    // All movements fall in November 2026. 106 is the only one with a second card in kh, 120.001,
    // and 105 has neither a second card nor a cash desk.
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
    // Only rows of kind N get the cash desk MRK, whose account is 100.01.001; the D rows leave it
    // empty. The currency is TL, so one value fills both amount columns.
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
    // Comes before the first screen is opened, as the forms have to be known by then.
    registerLedgerForms();

    TfmhEntegrasyon* f = mhEntegrasyonAc(0);
    // Lists the movements first; the run below then works from that list. The two pictures show
    // the same screen before and after it.
    f->btnlistele->click();
    testing::shoot(f, out + "/ledger-entegrasyon-liste.png", QSize(1250, 700));
    f->btnfisolustur->click();
    testing::shoot(f, out + "/ledger-entegrasyon-sonuc.png", QSize(1250, 700));
    // Frees the screen so that the second integration starts from a new one, with nothing left
    // over from this list.
    delete f;

    // Sales invoices and a return of one day, posted into one voucher.
    db.exec("INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.002', 'Ege Yapı Market', '120.01.002')");
    // The item carries just two accounts, one for sales and one for returns given, which are the
    // two kinds of document below.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, MUHKODUS, MUHKODUIV) VALUES ('VD-8', 'Vida 8 mm', '600.01.001', "
            "'610.01.001')");
    // The VAT rules are found by rate, so both must carry the 20 that the stock lines below are
    // written with.
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (1, '71', 'E', 20, '391.01.020')");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, KDVORAN, HESAPKODU) VALUES (2, '73', 'E', 20, '391.02.020')");
    const struct {
        int fisno;
        const char *tur, *kodu, *evrak, *aciklama;
        double net;
    } faturalar[] = {{501, "Satış", "120.001", "SF-2026-0412", "Kasım sevkiyatı", 12500},
                     {502, "Satış", "120.002", "SF-2026-0413", "Peşin satış", 3400},
                     {503, "İade verilen", "120.001", "IV-2026-0031", "Hasarlı koli iadesi", 850},
                     {504, "Satış", "120.002", "SF-2026-0419", "Proje malzemesi", 7800}};
    // The header must agree with its single line: a net of 12500 gives 2500 VAT and a total of
    // 15000. The line's REFNO is ten times the document number, 5010 for 501, which keeps it
    // unique.
    for (const auto& r : faturalar) {
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, GC, EVRAKNO, ACIKLAMA, DOVKOD, GENTOP, GENTOPC, KDVTOP) "
                "VALUES (:F, :T, :D, :K, 'C', :E, :A, 'TL', :G, :G, :V)",
                {{"F", r.fisno},
                 {"T", QString::fromUtf8(r.tur)},
                 {"D", QDateTime(QDate(2026, 11, 3), QTime(10, 30))},
                 {"K", r.kodu},
                 {"E", r.evrak},
                 {"A", QString::fromUtf8(r.aciklama)},
                 {"G", r.net * 1.2},
                 {"V", r.net * 0.2}});
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DOVKOD, KDV, NETTUTAR, TUTAR, TUTARTL) "
                "VALUES (:R, :F, 'VD-8', 'TL', 20, :N, :N, :N)",
                {{"R", r.fisno * 10}, {"F", r.fisno}, {"N", r.net}});
    }
    f = mhEntegrasyonAc(5);
    // The enum value is used as a position in the box, so both must keep the same order. It is set
    // before listing, and as all four documents share one date, grouping by day brings them
    // together.
    f->cmbGrup->setCurrentIndex(Gunluk);
    f->btnlistele->click();
    testing::shoot(f, out + "/ledger-entegrasyon-fatura-liste.png", QSize(1250, 700));
    f->btnfisolustur->click();
    delete f;
    // Takes the highest voucher number as the one just written, so it has to be read after the run
    // and relies on that run having written a voucher.
    TfmhEntegreFisler* l = mhEntegreFislerAc(QStringLiteral("F"), db.scalar("SELECT MAX(FISNO) FROM MHFISM").toDouble());
    testing::shoot(l, out + "/ledger-entegre-fisler-fatura.png", QSize(928, 480));
    // Freed by hand, like the screens before it, while the firm still exists.
    delete l;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("entegrasyon", shotPage);

} // namespace
