// Saves pictures of the stock-document form: a sales invoice with lines on its header page and
// on "İndirimler", and a depot transfer: stockdocs_shots uretimhar <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "stock/stokfistip.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "stockdocs/tests/shots/belgefirmasi.h"
#include "testing/shotpages.h"

#include <QDebug>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Builds a temporary firm with tables, session and sample records, then takes one invoice through
// its pages, a cash payment and a save, with a picture at each stage, and ends with a transfer.
// The set-up order matters: tables come before the session scope that uses the database, and the
// forms are registered before one is opened. The scripted host stands in for the message dialogs,
// so no dialog waits for a user.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    vxshots::belgeTablolari(firm);
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vxshots::belgeOturumu();
    vx::testing::ScriptedDialogHost host;
    registerStockDocsForms();
    vxshots::belgeKayitlari(db);

    Turetimhar* fatura = furetimharAc("04", "0050", false, 1, QString(), false, nullptr);
    // Called directly, because nothing is typed on the form here that could bring the totals up to
    // date.
    fatura->kurallar.toplamlariHesapla();
    vx::testing::shoot(fatura, folder + "/uretimhar_satis.png", QSize(1150, 640));
    fatura->PageGiris->setCurrentWidget(fatura->tsIndirimler);
    vx::testing::shoot(fatura, folder + "/uretimhar_satis_indirimler.png", QSize(1150, 640));
    fatura->PageGiris->setCurrentWidget(fatura->TabGiris1);
    // Paid in cash and saved: the account and cash rows are written with it.
    fatura->IcGuncelleme = true;
    fatura->stkfis.FieldByName("KAPALIFAT").setValue("E");
    fatura->stkfis.FieldByName("KASAKOD").setValue("MERKEZ");
    // Lowered before the click, so that the save itself runs with the flag off, as it does for a
    // user.
    fatura->IcGuncelleme = false;
    fatura->btnpost->click();
    // A save that does not end in Done only gives a warning with the dialog texts. The picture is
    // still taken and the page still returns 0, so the log tells whether the picture shows a saved
    // invoice.
    if (fatura->lastSave() != RecordCycle::Result::Done) qWarning() << "not saved:" << host.texts();
    qInfo() << "CARIHAR" << db.scalar("SELECT COUNT(*) FROM CARIHAR").toInt() << "KASAH"
            << db.scalar("SELECT COUNT(*) FROM KASAH").toInt();
    vx::testing::shoot(fatura, folder + "/uretimhar_satis_kaydedildi.png", QSize(1150, 640));
    fatura->close();

    Turetimhar* transfer = furetimharAc("14", "0048", false, 2, QString(), false, nullptr);
    vx::testing::shoot(transfer, folder + "/uretimhar_depotransfer.png", QSize(1000, 560));
    // The transfer is only shown: its edit is cancelled before the form closes.
    transfer->btncancel->click();
    transfer->close();
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("uretimhar", shotPage);

} // namespace
