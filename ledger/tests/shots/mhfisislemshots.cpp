// Saves pictures of the voucher form's import chooser, the import's closing message, the
// print preview of a voucher and its printed PDF's first page, and a generated closing
// voucher, over a scratch firm: ledger_shots mhfisislem OUTDIR.
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "framework/qtdialoghost.h"
#include "framework/u4fmsgform.h"
#include "framework/vxapplication.h"
#include "ledger/mhfisaktar.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/registerforms.h"
#include "reporting/exceldosyasec.h"
#include "reporting/printsor.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "voucherfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <xlsxwriter.h>

#include <functional>

namespace {

using namespace vx;

namespace {

// Runs `open`, which shows a modal window; the window is saved as a picture and `close`d.
void shootModal(const QString& path, const std::function<void()>& open, const std::function<void(QWidget*)>& close)
{
    // The timer is armed first because open() blocks in the window's own event loop, and the shot
    // fires inside that loop. With no modal window up after 700 ms, no picture is saved and close
    // is not called.
    QTimer::singleShot(700, [path, close] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        w->grab().save(path);
        // close has to end the modal window, directly or by leading on to the next step; otherwise
        // open() does not return.
        close(w);
    });
    open();
}

// A dialog is accepted, so its caller sees a positive answer; any other window is just closed.
void closeDialog(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
    else w->close();
}

} // namespace

// Uses the real dialog host, so modal windows do open and block. Timers set beforehand picture and
// answer them. Returns 2 without an output folder.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QtDialogHost host;
    setDialogHost(&host);
    QTemporaryDir home;
    qputenv("VX5_HOME", home.path().toUtf8());
    testing::TempFirm firm;
    testing::voucherShotFirm(firm, "RKODU IN ('L_MHFISM', 'L_MHFISH', 'F_MHFISM')");
    Database& db = firm.db();
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerLedgerForms();
    db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('54', 'Mahsup Fişi')");
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Bilişim Ltd. Şti.')");
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MUH_FISAKTAR', '1.Yöntem')");
    const char* const accounts[][3] = {{"120", "120", "ALICILAR"}, {"120.01", "120", "YURT İÇİ ALICILAR"},
                                       {"120.02", "120", "YURT DIŞI ALICILAR"}, {"191", "191", "İNDİRİLECEK KDV"},
                                       {"191.01", "191", "İNDİRİLECEK KDV %20"}, {"600", "600", "YURT İÇİ SATIŞLAR"},
                                       {"600.01", "600", "MAL SATIŞLARI"}, {"391", "391", "HESAPLANAN KDV"},
                                       {"391.01", "391", "HESAPLANAN KDV %20"}};
    for (const auto& a : accounts)
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, ANAHESAPKODU, USTHESAPKODU, HESAPADI) VALUES (:K, :A, :A, :N)",
                {{"K", QString::fromUtf8(a[0])}, {"A", QString::fromUtf8(a[1])}, {"N", QString::fromUtf8(a[2])}});
    const QDateTime t(QDate(2026, 12, 18), QTime(0, 0));
    // The totals match the four lines below: 2400 + 1200 debit against 3000 + 600 credit, where
    // 600 is 20 percent of 3000.
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, ACIKLAMA, KAYNAK, DOVKOD, DOVKUR, TBORCTL, TALACAKTL) "
            "VALUES (1, '54', :T, '000001', 'Aralık satışları', 'M', 'TL', 1, 3600, 3600)",
            {{"T", t}});
    const struct {
        const char* k;
        double b, a;
        const char* note;
    } lines[] = {{"120.01", 2400, 0, "Satış faturası 1"}, {"120.02", 1200, 0, "İhracat faturası"},
                 {"600.01", 0, 3000, "Mal satışları"}, {"391.01", 0, 600, "KDV"}};
    int s = 0;
    for (const auto& l : lines) {
        ++s;
        // BA is 0 for a debit line and 1 for a credit line. The counter gives both REFNO and
        // SATIRNO, starting at 1.
        db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, SATIRNO, BA, HESAPKODU, ACIKLAMA, DOVKOD, DOVKUR, BORC, "
                "ALACAK, BORCTL, ALACAKTL) VALUES (:R, 1, '54', :T, :S, :B, :K, :A, 'TL', 1, :BT, :AT, :BT, :AT)",
                {{"R", s}, {"T", t}, {"S", s}, {"B", l.b > 0 ? 0 : 1}, {"K", QString::fromUtf8(l.k)},
                 {"A", QString::fromUtf8(l.note)}, {"BT", l.b}, {"AT", l.a}});
    }

    TfmhFisGririsi* form = mhFisGirisiAc(false, false, QStringLiteral("FISNO=1"), QStringLiteral("1"), nullptr);
    testing::shoot(form, out + "/ledger-fis-form.png", QSize(1100, 700));
    form->btncancel->click(); // the entry page edits; print wants the saved voucher

    // Every message box is saved as a picture and answered with "Evet" or "Tamam".
    int boxNo = 0;
    QTimer boxes;
    boxes.setInterval(500);
    // Keeps firing inside the nested loops of modal windows, so a box opened in the middle of an
    // import or print is answered too. The cast skips other modal windows, which are left to
    // shootModal.
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto* m = qobject_cast<Tfu4fmsg*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible()) return;
        m->grab().save(out + QStringLiteral("/ledger-fis-message-%1.png").arg(++boxNo));
        // A box with a visible yes button is a question and gets a yes; otherwise the OK button is
        // pressed.
        if (m->btnEvet->isVisible()) m->btnEvet->click();
        else m->btnTamam->click();
    });
    boxes.start();

    // The print preview ("Ekran") and the printed PDF.
    shootModal(out + "/ledger-fis-printsor.png", [&] { form->FiBasm1Click(); }, [out](QWidget*) {
        // Armed before the click on btnEkran below, since that click leads into the preview's own
        // modal loop and this timer has to fire inside it.
        QTimer::singleShot(700, [out] {
            if (QWidget* p = QApplication::activeModalWidget()) {
                p->resize(1100, 800);
                // The resized preview gets 300 ms to repaint before it is pictured and closed,
                // which lets the print call return.
                QTimer::singleShot(300, [p, out] {
                    p->grab().save(out + "/ledger-fis-preview.png");
                    closeDialog(p);
                });
            }
        });
        fprintsor->btnEkran->click();
    });
    const QString pdf = out + "/ledger-fis.pdf";
    // Points the voucher report's M section at the PDF path, so the printer button pressed next
    // writes that file.
    db.exec("UPDATE YRAPHARM SET YAZTIP='W', YAZPRNNAME=:P WHERE RKODU='F_MHFISM' AND SECTIP='M'", {{"P", pdf}});
    shootModal(out + "/ledger-fis-printsor2.png", [&] { form->FiBasm1Click(); },
               [](QWidget*) { fprintsor->btnYazici->click(); });
    // Waits for pdftoppm to turn page 1 alone (-f 1 -l 1) into a PNG at 80 dpi. The result is not
    // checked, so without the tool only this picture is absent.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), pdf, out + "/ledger-fis-pdf"});

    // The import: the chooser, then the closing message (a message box above).
    const QString book = home.filePath("fis.xlsx");
    lxw_workbook* wb = workbook_new(book.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Fiş");
    // The lines on 120.01 and 600.01 balance at 500. The other two test the import: 120 is a group
    // account with accounts under it, and 999 is not in the chart.
    const char* const rows[][3] = {{"Hesap Kodu", "Borç", "Alacak"}, {"120.01", "500", ""}, {"120", "5", ""},
                                   {"999", "1", ""}, {"600.01", "", "500"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            if (*rows[r][c]) {
                // Only the amount columns below the heading are written as numbers. Codes stay
                // text, so 120.01 is not stored as a decimal, and empty strings leave the cell
                // blank.
                if (r > 0 && c > 0) worksheet_write_number(ws, r, c, QByteArray(rows[r][c]).toDouble(), nullptr);
                else worksheet_write_string(ws, r, c, rows[r][c], nullptr);
            }
    // Closing is what writes the file to disk, so it has to come before the import opens it. It
    // also frees wb.
    workbook_close(wb);
    // The form was taken out of editing by the cancel before printing, so it is put back into it
    // for the import.
    form->btnedit->click();
    shootModal(out + "/ledger-fis-excel-dialog.png", [&] { form->Exceldenfiaktarm1Click(); }, [book](QWidget* w) {
        auto* d = qobject_cast<Tfexceldosyasec*>(w);
        // If some other modal window is up, it is closed so that the import call can return.
        if (!d) return closeDialog(w);
        d->Edit1->setText(book);
        // Accepting starts the import with the given workbook; message boxes that follow are
        // handled by the polling timer.
        d->btnTamamClick();
    });
    testing::shoot(form, out + "/ledger-fis-imported.png", QSize(1100, 700));
    QFile log(fisAktarimLogDosyasi());
    // Opening the log first checks that the import left one; the copy goes next to the pictures.
    if (log.open(QIODevice::ReadOnly)) QFile::copy(log.fileName(), out + "/muhasebefisaktar.txt");
    form->btncancel->click();
    delete form;
    // The host is a local object, so it is uninstalled before it goes out of scope, after the form
    // that may use it is gone.
    setDialogHost(nullptr);
    return 0;
}

// Runs at static initialisation, so the page can be chosen by name once main starts.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("mhfisislem", shotPage);

} // namespace
