// Saves pictures of the serial entry dialog, the picker and the tracking window:
// stock_shots stock <folder>; run under Xvfb.
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/datagrid.h"
#include "core/ui/dialoghost.h"
#include "framework/fu4list.h"
#include "framework/vxapplication.h"
#include "stock/emir.h"
#include "stock/registerforms.h"
#include "stock/serinotakip.h"
#include "stock/topluserino.h"
#include "stock/topluserino3.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using namespace vx;

// Works in two parts on one temporary database. The first inserts a purchase and a sale with
// serial numbers, opens the serial entry dialog on an outgoing line held in memory, and then shows
// the tracking window on the stored rows. The picker is opened from within the entry dialog, so
// its handler runs nested inside the other one. The second part adds a work order with three
// vouchers and reaches their list through the order window's menu action.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"STOKHAR", "STOKHAR_SNO", "KART", "STOK", "STKFIS", "IRSM", "YSAHA", "YDOSYAL", "YRAPHAR",
                       "YRAPHARM", "YIND", "YINDFIELD", "EMIR", "YITML", "YITMLKD", "DEPO", "RECM", "RECH", "TEKPROJE",
                       "KARTADRES", "NOLAR", "YKILIT", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL"});
    vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM",
                                   "RKODU IN ('L_TMPSERINO', 'L_STOKHAR_SER', 'L_EMIR', 'L_STKFIS')");
    vx::testing::copyDeliveredRows(firm.db(), "YITML", "XOBJ='0060'");
    vx::testing::SessionScope scope(firm.db());
    Database& db = firm.db();
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Deniz Bilgisayar AŞ')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.02', 'Yıldız Teknik Ltd')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) VALUES ('MDM-01', 'ADSL Modem', 'AĞ')");
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Alış Faturası', 'A-000123')");
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (2, 'Satış Faturası', 'S-000456')");
    const QDateTime t1(QDate(2026, 11, 2), QTime(9, 0)), t2(QDate(2026, 11, 20), QTime(14, 0));
    // The quantity 8 equals the number of serial rows added below for this movement, and the sale
    // of 2 likewise matches its two rows.
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, STOKKOD, DEPOKOD, GC, TARIH, KODU, MIKTAR) VALUES"
            " (1, 1, 'Alış Faturası', 'MDM-01', 'MERKEZ', 'G', :T, '120.01', 8)", {{"T", t1}});
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, STOKKOD, DEPOKOD, GC, TARIH, KODU, MIKTAR) VALUES"
            " (2, 2, 'Satış Faturası', 'MDM-01', 'MERKEZ', 'C', :T, '120.02', 2)", {{"T", t2}});
    // arg pads the number to four digits, giving MD26110120 to MD26110127. The integer division i
    // / 4 + 1 puts the first four in "Kutu 1" and the last four in "Kutu 2".
    for (int i = 0; i < 8; ++i)
        db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (1, :S, :A, 0)",
            {{"S", QStringLiteral("MD2611%1").arg(120 + i, 4, 10, QChar(u'0'))}, {"A", QStringLiteral("Kutu %1").arg(i / 4 + 1)}});
    // The first two numbers, MD26110120 and MD26110121, appear again on the sale, which leaves six
    // of the eight in stock.
    for (int i = 0; i < 2; ++i)
        db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (2, :S, '', 0)",
            {{"S", QStringLiteral("MD2611%1").arg(120 + i, 4, 10, QChar(u'0'))}});

    // The line being entered exists only in this dataset and has no STOKHAR row. Its fields must
    // be added before Open, and Append and Post then make it the current record that the dialog
    // works on.
    DataSet lines;
    for (const char* f : {"REFNO", "REFNOK", "MIKTAR"}) lines.addField(QLatin1String(f), u'F');
    lines.addField("STOKKOD", u'V', 30);
    lines.addField("DEPOKOD", u'V', 15);
    lines.addField("GC", u'V', 1);
    lines.addField("TARIH", u'D');
    lines.Open();
    lines.Append();
    // 3 is the next number after the two stored movements.
    lines.FieldByName("REFNO").setValue(3.0);
    // Three pieces go out: one serial is added by hand and two rows are selected in the picker.
    lines.FieldByName("MIKTAR").setValue(3.0);
    lines.FieldByName("STOKKOD").setValue("MDM-01");
    lines.FieldByName("DEPOKOD").setValue("MERKEZ");
    lines.FieldByName("GC").setValue("C");
    lines.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    lines.Post();
    // Given its structure by topluserinoTamponYap before it is passed to the dialog as its buffer.
    DataSet buffer;
    topluserinoTamponYap(buffer);

    vx::testing::ScriptedDialogHost host;
    // Both handlers are registered before topluserinoAc. This one runs later, during the click on
    // btnCokluSecim in the handler below.
    host.onModal("Tftopluserino3", [&] {
        ftopluserino3->show();
        ftopluserino3->Grid->setRowSelected(1, true);
        ftopluserino3->Grid->setRowSelected(3, true);
        QTest::qWait(300);
        ftopluserino3->grab().save(folder + QStringLiteral("/topluserino3.png"));
        // Clicked after the picture, so the dialog's own code takes over the two selected rows
        // before Accepted is returned.
        ftopluserino3->btnTamam->click();
        return int(QDialog::Accepted);
    });
    host.onModal("Tftopluserino", [&] {
        ftopluserino->show();
        // The last of the purchased numbers, which is not among those sold.
        ftopluserino->SatirEkle(QStringLiteral("MD26110127"));
        // Does not return until the picker's handler has finished, so the picture below shows the
        // entry dialog after the selection.
        ftopluserino->btnCokluSecim->click();
        ftopluserino->edtBasSeriNo->setText(QStringLiteral("MD2611"));
        QTest::qWait(300);
        ftopluserino->grab().save(folder + QStringLiteral("/topluserino.png"));
        // Ends the entry as cancelled, although the picker inside it was accepted.
        return int(QDialog::Rejected);
    });
    topluserinoAc(QStringLiteral("REFNO"), buffer, lines);

    // Opened with two empty strings, and reads the movements and serials stored above.
    Tfserinotakip* f = serinotakipAc(QString(), QString());
    f->resize(1000, 640);
    QTest::qWait(200);
    f->grab().save(folder + QStringLiteral("/serinotakip_sorgu.png"));
    f->btnListe->click();
    // Moves to another record after the list has been filled, so the second picture shows the list
    // with that record current.
    f->liste()->setRecNo(3);
    QTest::qWait(300);
    f->grab().save(folder + QStringLiteral("/serinotakip_liste.png"));
    f->close();

    // A work order and its vouchers: "Fişler" from its pop-up menu.
    registerStockForms();
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('URT', 'Üretim Deposu')");
    // The order number 7 ties three places together: this row, the UREFNO of the vouchers and the
    // condition passed to emirAc.
    db.exec("INSERT INTO EMIR (UREFNO, TARIH, STOKKOD, MIKTAR, DEPOKOD, EVRAKNO, RECETEKOD, URUNCEK, URUNCEKDEPO, KULLANISLE,"
            " URETISLE, ALTEMIRISLE, KAPALI, PRJNO, SIPHNO) VALUES (7, :T, 'MDM-01', 5, 'URT', 'IE-0007', 'R-MDM', 'E', 'MERKEZ',"
            " 'E', 'E', 'H', 'H', 0, 0)", {{"T", t2}});
    // Number, type, direction and description of the vouchers. Numbers start at 11 because 1 and 2
    // are already used by the invoices above.
    const char* fisler[][4] = {{"11", "Depo Transfer", "C", ""}, {"12", "Üretim işlem", "C", "Üretime çıkış"},
                               {"13", "Üretim işlem", "G", "Üretimden giriş"}};
    // The texts are UTF-8 literals with Turkish letters and are decoded as such; the number is
    // plain digits, so Latin-1 is enough.
    for (const auto& r : fisler)
        db.exec("INSERT INTO STKFIS (FISNO, UREFNO, FISTURU, GC, TARIH, EVRAKNO, DEPOKOD, ACIKLAMA) VALUES (:N, 7, :F, :G, :T,"
                " 'IE-0007', 'URT', :A)",
                {{"N", QString::fromLatin1(r[0]).toInt()}, {"F", QString::fromUtf8(r[1])}, {"G", r[2]}, {"T", t2},
                 {"A", QString::fromUtf8(r[3])}});
    Tfemir* e = emirAc(false, false, QString(), QString(), QStringLiteral("UREFNO=7"), QStringLiteral("1"), QString());
    // emirAc may return null, in which case the menu and voucher pictures are left out and the
    // page still ends normally.
    if (e) {
        e->resize(900, 600);
        e->show();
        QTest::qWait(200);
        // Has to be registered before Fisler1 is triggered, since that opens the list. fu4list is
        // used only while the handler runs.
        host.onModal("Tfu4list", [&] {
            fu4list->show();
            QTest::qWait(300);
            fu4list->grab().save(folder + QStringLiteral("/emir_fisler.png"));
            return int(QDialog::Rejected);
        });
        // popup returns at once, whereas exec would block until the menu closed, so the menu can
        // be shot while it is open.
        e->ppMenu->popup(e->mapToGlobal(QPoint(300, 120)));
        QTest::qWait(300);
        vx::testing::shoot(e->ppMenu, folder + QStringLiteral("/emir_menu.png"));
        e->ppMenu->hide();
        // Triggers the action directly, with the menu already hidden, so no mouse click at a
        // screen position is needed.
        e->Fisler1->trigger();
        e->close();
    }
    return 0;
}

// The name given here is the one typed on the command line, so it has to differ from those of the
// other pages.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("stock", shotPage);

} // namespace
