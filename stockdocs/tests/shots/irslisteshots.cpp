// Saves pictures of the waybill's command menu, the consignment balances, the waybill list's
// filter form and a waybill list preview: stockdocs_shots irsliste <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/irsanaliz.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/stokkonsinye.h"
#include "stockdocs/tests/shots/belgefirmasi.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Waits without freezing the window system: a local event loop keeps handling paint and show
// events until the timer ends it. A plain sleep would leave a freshly opened popup undrawn. It
// needs the application object to exist.
void bekle(int ms = 400)
{
    QEventLoop loop;
    // Started before exec(), yet even with 0 ms the quit arrives only once the loop is running, so
    // it is not lost.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Adds its own waybills to the shared firm and takes three independent groups of pictures from
// them: the command menu, the consignment balances and the list report. Each group closes its form
// before the next one opens.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    // The first two codes repeat the default, since passing a list replaces it; the third is the
    // layout for the list preview.
    vxshots::irsaliyeTablolari(firm, QStringLiteral("'L_IRSM','L_IRSDET','irs_irslistesi'"));
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vxshots::belgeOturumu();
    vx::testing::ScriptedDialogHost host;
    registerStockDocsForms();
    vxshots::belgeKayitlari(db);
    // The purchase below needs a second account; the shared rows only have 120.01.
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('320.07', 'Akdeniz Elektronik A.Ş.')");

    // Waybills: sales and a purchase in December, consignment out and back.
    const QDateTime tarih(QDate(2026, 12, 1), QTime(0, 0));
    // The sixth value counts days after 1 December, so 2 means 3 December and 16 means 17
    // December. The last one is the amount before tax.
    const std::tuple<int, const char*, const char*, const char*, const char*, int, double> irsaliyeler[] = {
        {41, "Satış", "C", "120.01", "IRS-000411", 2, 9480},
        {42, "Satış", "C", "120.01", "IRS-000412", 9, 3400},
        {43, "Alış", "G", "320.07", "AL-2026-118", 4, 21750},
        {44, "Konsinye çıkış", "C", "120.01", "KNS-000044", 11, 5220},
        {45, "Konsinye giriş", "G", "120.01", "KNS-000045", 16, 1450},
    };
    // Tax and grand total come from the 20 percent rate: 9480 gives 1896 and 11376 for waybill 41,
    // whose lines add up to the same 8700 + 780 = 9480.
    for (const auto& [fisno, tur, gc, kodu, evrak, gun, ara] : irsaliyeler)
        db.exec("INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, DEPOKOD, FATFISNO, DOVKOD, FKDV, ARATUTAR, "
                "KDVTOP, GENTOP, ACIKLAMA, AFIS) VALUES (:F, :U, :G, :K, :E, :T, 'MERKEZ', 0, 'TL', 20, :A, :V, :S, :C, 0)",
                {{"F", fisno}, {"U", tur}, {"G", gc}, {"K", kodu}, {"E", evrak}, {"T", tarih.addDays(gun)}, {"A", ara},
                 {"V", ara * 0.2}, {"S", ara * 1.2}, {"C", QStringLiteral("Aralık sevkiyatı")}});
    // The consignment lines leave something over for the balances. Of MDM-01 3 go out and 1 comes
    // back, which leaves 2. Of KBL-05 2 KOLI of 12 go out, 24 pieces, and 4 come back, which
    // leaves 20.
    const std::tuple<double, double, const char*, const char*, const char*, double, const char*, double, double> lines[] = {
        {411, 41, "Satış", "C", "MDM-01", 6, "ADET", 1, 1450},    {412, 41, "Satış", "C", "KBL-05", 12, "ADET", 1, 65},
        {421, 42, "Satış", "C", "ADP-12", 10, "ADET", 1, 240},    {422, 42, "Satış", "C", "KBL-05", 12, "ADET", 1, 83.33},
        {431, 43, "Alış", "G", "MDM-01", 15, "ADET", 1, 1450},    {441, 44, "Konsinye çıkış", "C", "MDM-01", 3, "ADET", 1, 1450},
        {442, 44, "Konsinye çıkış", "C", "KBL-05", 2, "KOLI", 12, 32.5}, {451, 45, "Konsinye giriş", "G", "MDM-01", 1, "ADET", 1, 1450},
        {452, 45, "Konsinye giriş", "G", "KBL-05", 4, "ADET", 1, 0},
    };
    // The account is looked up from the waybill by its number, so the IRSM rows must already be
    // there; otherwise KODU would be null.
    for (const auto& [ref, fis, tur, gc, kod, miktar, birim, carpan, fiyat] : lines)
        db.exec("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, REFNOK, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, "
                "DOVKOD, DOVKUR, KDV, KDVDAH, TUTAR, TUTARTL, NETFIYAT, NETFIYATD, TARIH, DEPOKOD, KAYNAK, KODU, ACIKLAMA) "
                "VALUES (:R, :F, 0, 0, :U, :G, :K, :M, :B, :C, :P, 'TL', 1, 20, 'H', :TU, :TU, :P, :P, :T, 'MERKEZ', 'I', "
                "(SELECT KODU FROM IRSM WHERE FISNO=:F), '')",
                {{"R", ref}, {"F", fis}, {"U", tur}, {"G", gc}, {"K", kod}, {"M", miktar}, {"B", birim}, {"C", carpan},
                 {"P", fiyat}, {"TU", miktar * fiyat}, {"T", tarih}});

    // The waybill's "İşlemler" menu open over its entry page.
    Tfirsaliye* irs = irsaliyeAc("Satış", false, false, "FISNO=41", "1", nullptr);
    vx::testing::shoot(irs, folder + "/irsaliye_islemler_form.png", QSize(1150, 640));
    // popup() returns at once where exec() would block until a choice is made. The point is the
    // lower left corner of the button in screen coordinates.
    irs->ppMenu->popup(irs->btnDropDown->mapToGlobal(QPoint(0, irs->btnDropDown->height())));
    // Gives the menu time to be laid out and shown before its position and contents are read.
    bekle();
    {
        // The menu is a window of its own, so a grab of the form does not contain it. The two are
        // grabbed separately and joined.
        QPixmap form = irs->grab();
        const QPixmap menu = irs->ppMenu->grab();
        QPainter p(&form);
        const QPoint at = irs->mapFromGlobal(irs->ppMenu->pos());
        // Keeps the menu inside the picture. With a form 1150 wide and a menu 300 wide, an x of
        // 900 becomes 850, and a negative y becomes 0.
        p.drawPixmap(QPoint(std::min(at.x(), form.width() - menu.width()), std::max(0, at.y())), menu);
        // The painter has to let go of the pixmap before it is saved.
        p.end();
        form.save(folder + "/irsaliye_islemler.png");
    }
    // An open popup holds the mouse and keyboard, so it goes before the form is used again.
    irs->ppMenu->hide();
    irs->btncancel->click();
    irs->close();

    // The consignment balances of every item and account.
    TfStokKonsinye* k = StokKonsinyeAc(QString(), QString());
    vx::testing::shoot(k, folder + "/konsinye_sorgu.png", QSize(760, 420));
    // The first picture was taken before this click to show the query still unanswered; the next
    // two show its result, the last one on the other tab.
    k->btnListe->click();
    vx::testing::shoot(k, folder + "/konsinye_bakiye.png", QSize(760, 420));
    k->PageControl1->setCurrentWidget(k->tsListe);
    vx::testing::shoot(k, folder + "/konsinye_liste.png", QSize(760, 420));
    k->close();

    // The waybill list's filter form, then the preview of December with the lines.
    TfIrsAnaliz* f = IrsAnalizAc(QString());
    // The range takes in the five waybills, which are dated from 3 to 17 December.
    f->edtTarih1->setDate(QDate(2026, 12, 1));
    f->edtTarih2->setDate(QDate(2026, 12, 31));
    f->chkDetay->setChecked(true);
    vx::testing::shoot(f, folder + "/irsliste_sorgu.png", QSize(520, 300));
    // Read once and used for both the data and the request, so the two cannot differ.
    const IrsAnalizFiltre filtre = f->filtre();
    // The data is filled before the request is built, because the request hands that data to the
    // engine.
    f->veri.doldur(filtre);
    const RaporYazdirIstegi r = f->veri.istek(filtre, f);
    // The design is read from the firm's database, which is why its layout was copied there at the
    // start.
    ReportEngine engine(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
    engine.start();
    // Built after the engine has started and declared after it, so it is destroyed first and never
    // outlives the engine it shows.
    ReportPreview preview(engine, r.RaporAdi);
    vx::testing::shoot(&preview, folder + "/irsliste_onizleme.png", QSize(1000, 860));
    preview.close();
    // Closed after the preview, since the report's data comes from this form's veri.
    f->close();
    return 0;
}

// Makes the page selectable as "irsliste" when the program starts, with no call from elsewhere.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("irsliste", shotPage);

} // namespace
