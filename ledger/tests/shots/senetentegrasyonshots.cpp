// Saves pictures of a note slip entered on the cheque and note slip, the note integration
// listing and posting it, the voucher it wrote and that voucher's sources list, over a
// scratch firm: ledger_shots senetentegrasyon OUTDIR.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "finance/cek.h"
#include "finance/registerforms.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhentegrefisler.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "voucherfirm.h"

#include <QPushButton>
#include <QToolButton>

namespace {

using namespace vx;

// Returns 2 without an output folder, 1 when any dialog text turned up during the run, and 0
// otherwise.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    testing::voucherShotFirm(firm, "RKODU LIKE 'L_MHENT%' OR RKODU IN ('L_MHFISM', 'L_MHFISH', 'L_CEKB')");
    // Adds the finance tables that voucherShotFirm does not create.
    firm.createTables({"KULLANH", "KULLANHK", "KUR", "KASAH", "TEKPROJE", "KASAMASRAF", "CEKB", "CEKM", "CEKH"});
    Database& db = firm.db();
    const auto sysdef = testing::openSysdef();
    // These three are created again from the sysdef schema passed through revisionSchema, so this
    // has to follow both createTables calls and precede the first row stored in them.
    for (const char* t : {"CEKB", "MHFISM", "MHFISH"}) createTable(db, revisionSchema(readTableSchema(*sysdef, t)));
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '0550'");
    testing::copyDeliveredRows(db, "PARL", "PARKOD LIKE 'MUHENT_ACIK%'");
    testing::ScriptedDialogHost dialogs;
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The slip's date, 6 November 2026, lies inside this period.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    // Both sets are needed: the slip is a finance form, while the integration and the voucher
    // belong to the ledger.
    registerFinanceForms();
    registerLedgerForms();
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('54', 'Mahsup Fişi')");
    // The card's MUHKODU gives the customer's account and the MHENTEGRE row below gives the one
    // for the notes. Both codes also stand in the chart with the same spelling.
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, MUHKODU) VALUES ('120.001', 'Demir Çelik San. Ltd. Şti.', 'K', "
            "'120.01.001')");
    db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('120.01.001', 'DEMİR ÇELİK SAN.'), "
            "('121.01.001', 'PORTFÖYDEKİ SENETLER')");
    db.exec("INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU) VALUES (1, '81', 'E', '121.01.001')");

    // Two notes of a customer into the portfolio.
    Tfcek* slip = cekAc({.yeni = true, .tur = QStringLiteral("51")});
    slip->cekb.FieldByName("KODU").setValue("120.001");
    slip->cekb.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 11, 6), QTime(0, 0)));
    slip->cekb.FieldByName("EVRAK").setValue("SN-2026/07");
    slip->cekb.FieldByName("ACIKLAMA").setValue("Kasım senetleri");
    // Amount and days to maturity. Counted from 6 November 2026, 60 days give 5 January 2027 and
    // 90 days give 4 February 2027; the two notes total 36000.
    const std::tuple<const char*, const char*, double, int> notes[] = {{"Demir Çelik San.", "SN-101", 18000, 60},
                                                                       {"Demir Çelik San.", "SN-102", 18000, 90}};
    for (const auto& [borclu, no, tutar, gun] : notes) {
        slip->cekh.Append();
        slip->cekh.FieldByName("BORCLU").setValue(QString::fromUtf8(borclu));
        slip->cekh.FieldByName("BANKA").setValue(QStringLiteral("Senet"));
        slip->cekh.FieldByName("CEKNO").setValue(QLatin1String(no));
        slip->cekh.FieldByName("TUTAR").setValue(tutar);
        slip->cekh.FieldByName("VADE").setValue(QDateTime(QDate(2026, 11, 6).addDays(gun), QTime(0, 0)));
        // Each note is posted before the next Append, so the loop leaves no line open when the
        // slip is saved.
        slip->cekh.Post();
    }
    // The slip is saved with its own button before the integration form opens, so the listing
    // works on stored rows.
    runGuarded([&] { slip->btnpost->click(); });
    testing::shoot(slip, out + "/ledger-senet-bordro.png", QSize(1300, 620));
    delete slip;

    TfmhEntegrasyon* f = mhEntegrasyonAc(6);
    runGuarded([&] { f->btnlistele->click(); });
    testing::shoot(f, out + "/ledger-senet-entegrasyon-liste.png", QSize(1250, 700));
    // Works on the rows listed by the click before it; the same window is then pictured again with
    // the result.
    runGuarded([&] { f->btnfisolustur->click(); });
    testing::shoot(f, out + "/ledger-senet-entegrasyon-sonuc.png", QSize(1250, 700));
    delete f;

    // The firm starts without vouchers, so the highest number is the one just written. If none was
    // written, MAX is null and the number becomes 0.
    const double fisNo = db.scalar("SELECT MAX(FISNO) FROM MHFISM").toDouble();
    // Format f with no decimals keeps a large number in plain digits; the default format would
    // turn 1234567 into 1.23457e+06.
    const QString no = QString::number(fisNo, 'f', 0);
    TfmhFisGririsi* fis = mhFisGirisiAc(false, false, QStringLiteral("FISNO=") + no, no, nullptr);
    testing::shoot(fis, out + "/ledger-senet-fis.png", QSize(1100, 700));
    delete fis;
    TfmhEntegreFisler* l = mhEntegreFislerAc(QStringLiteral("S"), fisNo);
    testing::shoot(l, out + "/ledger-senet-entegre-fisler.png", QSize(928, 480));
    delete l;
    // Any message counts as a failure, but only after all the pictures are saved; the texts go to
    // the log so the cause can be read there.
    const QStringList texts = dialogs.texts();
    for (const QString& t : texts) qWarning("%s", qPrintable(t));
    return texts.isEmpty() ? 0 : 1;
}

// Registers the page under its command-line word at program start, as the report page does.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("senetentegrasyon", shotPage);

} // namespace
