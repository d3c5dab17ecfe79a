// Saves pictures of the waybill form: a sales waybill with lines on its entry page, and the
// list with an invoiced waybill drawn in maroon: stockdocs_shots irsaliye <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/vxapplication.h"
#include "reporting/ekryaz.h"
#include "reporting/formyazdir.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "stockdocs/tests/shots/belgefirmasi.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDebug>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>

namespace {

using namespace vx;

// Takes waybill 31 through its life on one form: totals and save, print, then invoicing. The order
// matters, since the print follows the save and the list opened at the end shows what the
// invoicing left in the database.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    vxshots::irsaliyeTablolari(firm);
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vxshots::belgeOturumu();
    vx::testing::ScriptedDialogHost host;
    registerStockDocsForms();
    // Must precede the lines below, whose descriptions are looked up in STOK.
    vxshots::belgeKayitlari(db);

    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    const char* const evraklar[] = {"IRS-000311", "IRS-000312", "IRS-000313"};
    // Numbers go up while dates go down: 31 is dated 18 December, 32 the 17th and 33 the 16th,
    // with one due date for the three. FATFISNO starts at 0, and only 31 is invoiced later.
    for (int i = 0; i < 3; ++i)
        db.exec("INSERT INTO IRSM (FISNO, FISTURU, EVRAKNO, TARIH, FVADE, KODU, DEPOKOD, GC, FATFISNO, DOVKOD, FKDV, "
                "ACIKLAMA, AFIS) VALUES (:F, 'Satış', :E, :T, :V, '120.01', 'MERKEZ', 'C', 0, 'TL', 20, :A, 0)",
                {{"F", 31 + i}, {"E", evraklar[i]}, {"T", tarih.addDays(-i)}, {"V", tarih.addDays(30)},
                 {"A", i == 0 ? "Aralık modem sevkiyatı" : "Kablo ve adaptör sevkiyatı"}});
    // REFNO is the waybill number followed by the line's place: 311 is the first line of 31.
    // Waybill 31 adds up to 8700 + 1020 + 1440 = 11160 before tax.
    const std::tuple<double, double, const char*, double, double> lines[] = {
        {311, 31, "MDM-01", 6, 1450}, {312, 31, "KBL-05", 12, 85}, {313, 31, "ADP-12", 6, 240},
        {321, 32, "KBL-05", 40, 85},  {331, 33, "ADP-12", 3, 240}};
    // A waybill line is tied to its document by IFISNO and has FISNO 0, where the invoice lines of
    // the shared firm use FISNO. There is no discount, so the net prices equal the price. A
    // STOKKOD missing from STOK would leave ACIKLAMA null.
    for (const auto& [ref, fis, kod, miktar, fiyat] : lines)
        db.exec("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, REFNOK, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, "
                "DOVKOD, DOVKUR, KDV, KDVDAH, TUTAR, TUTARTL, NETFIYAT, NETFIYATD, TARIH, DEPOKOD, KAYNAK, ACIKLAMA) "
                "VALUES (:R, :F, 0, 0, 'Satış', 'C', :K, :M, 'ADET', 1, :P, 'TL', 1, 20, 'H', :TU, :TU, :P, :P, :T, "
                "'MERKEZ', 'I', (SELECT CINSI FROM STOK WHERE STOKKOD = :K))",
                {{"R", ref}, {"F", fis}, {"K", kod}, {"M", miktar}, {"P", fiyat}, {"TU", miktar * fiyat}, {"T", tarih}});

    // The waybill with its lines, totals computed and saved.
    Tfirsaliye* irs = irsaliyeAc("Satış", false, false, "FISNO=31", "1", nullptr);
    // The inserted header has no totals, so they are computed before the post that stores them.
    irs->faturaHesapla();
    irs->btnpost->click();
    // A failed save is only logged, with the texts of the dialogs that came up, and the run goes
    // on to the pictures.
    if (irs->lastSave() != RecordCycle::Result::Done) qWarning() << "not saved:" << host.texts();
    // The post ended the edit, so it is opened again for the picture and cancelled right after.
    irs->btnedit->click();
    vx::testing::shoot(irs, folder + "/irsaliye_satis.png", QSize(1150, 640));
    irs->btncancel->click();
    // The waybill printed with its delivered design, to the screen.
    vx::testing::copyDeliveredRows(db, QStringLiteral("YRAPHARM"), QStringLiteral("RKODU='F_IRS1'"));
    firm.createTables({"SERVIS"});
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Bilişim Ltd. Şti.')");
    // Registered ahead of the trigger below, because the handler is called while the print window
    // is open.
    host.onModal(QStringLiteral("Tfekryaz"), [&] {
        vx::testing::shoot(fekryaz, folder + "/irsaliye_F_IRS1.png", QSize(1000, 900));
        // Moving the cursor to the end scrolls the text, so the second picture shows the foot of
        // the page.
        fekryaz->Memo1->moveCursor(QTextCursor::End);
        vx::testing::shoot(fekryaz, folder + "/irsaliye_F_IRS1_sayfasonu.png", QSize(1000, 900));
        return int(mrOk);
    });
    {
        // The replacement lasts as long as this object lives, so the print command is triggered
        // inside the same block.
        auto ekran = belgeFormYazdirSeam().scoped(
            [](const QString& k, const QString& r, DataSet* d, DataSet* m, DataSet* c, const QString& kf,
               const QString& ck, const PrintOwner* o, const QString&, int pl) {
                // Passes the arguments on unchanged except the ninth, which is left unnamed and
                // replaced by "E" to send the print to the screen.
                FormYazdir(k, r, d, m, c, kf, ck, o, QStringLiteral("E"), pl);
            });
        irs->IrsaliyeYazdir1->trigger();
    }
    // Invoiced: the mark beside its number, and the invoice form.
    host.answer(mrYes);
    // The yes has been queued just before, for the question asked during this call. A refusal is
    // logged and does not stop the run.
    if (!irs->FaturaGecis1Click()) qWarning() << "not invoiced:" << host.texts();
    vx::testing::shoot(irs, folder + "/irsaliye_faturali.png", QSize(1150, 640));
    // The command returns only a success flag and no form, so the invoice is found by its type
    // among the application's widgets.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Turetimhar*>(w)) {
            vx::testing::shoot(f, folder + "/irsaliye_fatura.png", QSize(1150, 640));
            f->close();
        }
    irs->close();

    // The list: the invoiced waybill in maroon.
    Tfirsaliye* liste = irsaliyeAc("Satış", false, false, QString(), QString(), nullptr);
    // Opened with an empty filter, unlike the FISNO=31 used above, so the list has the other
    // waybills to stand on.
    liste->qry->Last(); // the invoiced waybill is not the selected row
    vx::testing::shoot(liste, folder + "/irsaliye_liste.png", QSize(1000, 420));
    liste->close();
    return 0;
}

// Registered during static initialization; "irsaliye" is the word given on the command line to
// choose this page.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("irsaliye", shotPage);

} // namespace
