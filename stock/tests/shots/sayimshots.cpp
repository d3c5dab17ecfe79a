// Saves pictures of a stock count with its entry panel, the serial dialog of a count line and
// the progress window of the hand terminal: stock_shots sayim <folder>; run under Xvfb.
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "stock/registerforms.h"
#include "stock/sayim.h"
#include "stock/topluserino2.h"
#include "stock/u4pdl.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace vx;

// Sets up receipts for three cards and then enters a count of them through the window's own
// controls, as a user would. The count stays an unposted new record throughout: the serial dialog
// is opened on one of its lines, and btncancel drops it at the end. The progress window belongs to
// no form here, so it is started through its seam and then searched for among the top-level
// widgets.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKBARKOD", "STOKHAR", "STOKHAR_SNO", "STKFIS", "SAYIMM", "SAYIM", "SAYIM_SNO",
                       "DEPO", "STOKRAF", "STOKLOT", "DOVIZ", "KUR", "SERVIS"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0058'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_SAYIMM','L_SAYIM')");
    vx::testing::SessionScope scope(db);
    // The period has to cover both the receipts of 1 December and the count date of 18 December.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')");
    for (const char* r : {"R-01", "R-02"}) db.exec("INSERT INTO STOKRAF (RAFKODU) VALUES (:R)", {{"R", r}});
    const char* cards[][4] = {{"MDM-01", "ADSL Modem", "95", "R-01"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "9", "R-02"},
                              {"ADP-12", "Güç Adaptörü 12 V", "30", "R-01"}};
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, RAFKODU) VALUES (:K, :C, 'ADET', :F, 'TL', :R)",
                {{"K", c[0]}, {"C", c[1]}, {"F", QString(c[2]).toDouble()}, {"R", c[3]}});
    const QDateTime t(QDate(2026, 12, 1), QTime(0, 0));
    // Receipts that give the stock on hand before the count: 12, 40 and 7 pieces, each on the
    // shelf named on its card.
    const std::tuple<int, const char*, double, const char*> har[] = {
        {1, "MDM-01", 12, "R-01"}, {2, "KBL-05", 40, "R-02"}, {3, "ADP-12", 7, "R-01"}};
    for (const auto& [ref, kod, miktar, raf] : har)
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, STOKKOD, DEPOKOD, RAFKODU, GC, TARIH, MIKTAR, BCARPAN)"
                " VALUES (:R, 1, 'Alış', :K, 'MERKEZ', :Y, 'G', :T, :M, 1)",
                {{"R", ref}, {"K", kod}, {"Y", raf}, {"T", t}, {"M", miktar}});

    Tfsayim* f = sayimAc();
    f->resize(1180, 640);
    f->btnyeni->click();
    // The header gets its warehouse and date before any line is added. MERKEZ is where the
    // receipts were booked.
    f->SAYIMM.FieldByName("DEPOKOD").setValue("MERKEZ");
    f->SAYIMM.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    f->SAYIMM.FieldByName("ACIKLAMA").setValue("Yıl sonu sayımı");
    // Against the receipts these give the three possible outcomes: MDM-01 is one short (11 against
    // 12), KBL-05 two over (42 against 40), and ADP-12 exact.
    const std::pair<const char*, double> sayilan[] = {{"MDM-01", 11}, {"KBL-05", 42}, {"ADP-12", 7}};
    for (const auto& [kod, miktar] : sayilan) {
        f->edtStokKodu->setText(kod);
        f->edtSayilan->setValue(miktar);
        // Adds the line from the two edits just filled, so both must be set before the call.
        f->btnEkleClick();
    }
    // Typed but not added, so the picture shows the entry panel filled in while the list still
    // holds the three lines.
    f->edtStokKodu->setText("MDM-01");
    f->edtSayilan->setValue(2);
    // Lets the event loop run, so that pending layout and painting are done before grab copies the
    // window.
    QTest::qWait(300);
    f->grab().save(folder + QStringLiteral("/sayim.png"));

    // Adding lines moved through the dataset, so the cursor is put back on the first line before
    // the serial dialog is opened.
    f->sayim.satirlar.First();
    // Registered before btnSeriNoClick, which opens the dialog. The handler reaches it through the
    // global ftopluserino2 and so must do its work while the dialog is open.
    host.onModal("Tftopluserino2", [&] {
        ftopluserino2->show();
        // Adds MD2612100 to MD2612109, and the start field below is given the first of them.
        for (int i = 0; i < 10; ++i) ftopluserino2->SatirEkle(QStringLiteral("MD2612%1").arg(100 + i));
        ftopluserino2->edtBasSeriNo->setText(QStringLiteral("MD2612100"));
        QTest::qWait(300);
        ftopluserino2->grab().save(folder + QStringLiteral("/topluserino2.png"));
        // The caller sees a cancelled dialog, since the rows were added just for the picture.
        return int(QDialog::Rejected);
    });
    f->btnSeriNoClick();

    // The terminal's progress window half way through a reading.
    const PdlIlerleme ilerleme = pdlIlerlemeSeam()(240);
    // Reports 96 of 240, which is 40 percent.
    ilerleme(96, 240);
    QTest::qWait(300);
    // The seam hands back only a callable and not the window, hence the search. The visibility
    // test passes over hidden progress dialogs; if none is visible, no picture is written.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            p->grab().save(folder + QStringLiteral("/pdlilerleme.png"));
    f->btncancel->click();
    f->close();
    return 0;
}

// Adds the page under the name sayim when the program's static objects are initialised.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("sayim", shotPage);

} // namespace
