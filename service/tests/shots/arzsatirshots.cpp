// Saves pictures of a service slip with its used and suggested materials and its operations,
// and of the service bonus codes, over a scratch firm: service_shots arzsatir OUTDIR.
#include "core/db/query.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "framework/vxapplication.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "service/servisprimkodlari.h"
#include "service/tests/fixture.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QMenu>
#include <QTabWidget>

namespace {

using namespace vx;

// Sets up one service slip with used materials, a suggested material and two operations, then
// pictures the slip page by page, its command menu, its barcode form and the bonus codes. The rows
// are written before the forms open, and the same slip form stays open through the first five
// pictures. The barcode form is caught on its way to printing and drawn in a preview instead. It
// returns 2 without an output directory and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL", "NOTYAZ", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "PERS", "SERPRIMKOD",
                                  "SERPRIM", "KUR", "STOKF", "STOKBIRIM", "STOKRAF", "SERVIS"}
                      + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    // The three filters pick the designs to copy by key, among them R_ARZ_BR1; a form or report
    // added to this page may need its key added here.
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0027','0036','1366')");
    vx::testing::copyDeliveredRows(
        db, "YRAPHARM", "RKODU IN ('L_ARZ','L_STOKHAR_ARZ','L_STOKHAR_ARZO','L_ARZ_ISLEM','L_SERVISPRIMKOD','R_ARZ_BR1')");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const QDateTime gun(QDate(2026, 12, 18), QTime());
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO, STOKKOD) VALUES ('120-001', '01', 'Canon', 'IR-2520', "
         "'QKT-448120', 'FTK-2520')");
    exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Teknik Servis Ltd.')");
    exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('E', 'Euro')");
    exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('T01', 'Ali Usta')");
    exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_DEPO', 'SERVIS')");
    exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'KDV', '20')");
    const struct {
        const char *kod, *cinsi, *ok1;
    } stoklar[] = {{"TNR-01", "Toner Kartuşu C-EXV33", "TN"}, {"DRM-01", "Drum Ünitesi", "DR"},
                   {"MRD-02", "Isıtıcı Merdane", "MR"}, {"KGT-A4", "Fotokopi Kağıdı A4", "KG"}};
    for (const auto& s : stoklar)
        exec("INSERT INTO STOK (STOKKOD, CINSI, OK1, BIRIM, KDV) VALUES (:S, :C, :O, 'AD', 20)",
             {{"S", s.kod}, {"C", s.cinsi}, {"O", s.ok1}});
    // The totals are written by hand and must agree with the STOKHAR_ARZ lines below: 1850 + 1100
    // + 2 x 100 = 3150, 20 percent of it is 630, and together 3780. The suggested line is left out
    // of them.
    exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, GTARIH, BARIZ, NETICE, FATREFNO, TOPTUTAR, KDVTOP, GENTOP) "
         "VALUES (1, '120-001', '01', 'K', :B, :B, 'Kağıt sıkıştırıyor', 'Merdane değişti', 0, 3150, 630, 3780)",
         {{"B", gun}});
    // tablo decides whether a line is a used or a suggested material. A kur of 0 means that the
    // line has no rate and its amount is already in TL.
    const struct {
        const char* tablo;
        int refno;
        const char* kod;
        double miktar, fiyat, kdv;
        const char* dov;
        double kur;
    } satirlar[] = {{"STOKHAR_ARZ", 1, "MRD-02", 1, 1850, 20, "TL", 0}, {"STOKHAR_ARZ", 2, "TNR-01", 1, 1100, 20, "TL", 0},
                    {"STOKHAR_ARZ", 3, "KGT-A4", 2, 100, 20, "TL", 0}, {"STOKHAR_ARZO", 4, "DRM-01", 1, 95, 20, "E", 36.5}};
    for (const auto& s : satirlar) {
        const double tutar = s.miktar * s.fiyat;
        // A table name cannot be a bound value, so it is put into the text with arg(); the names
        // come from the fixed list above. The two tables can share one statement because the
        // columns used are the same.
        db.exec(QStringLiteral("INSERT INTO %1 (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, KDVDAH, "
                               "KDV, DOVKOD, DOVKUR, TUTAR, TUTARTL, DEPOKOD, GARANTI) VALUES (:R, 1, '120-001', '01', "
                               ":T, :S, :M, 'AD', :F, 'H', :K, :D, :U, :TU, :TL, 'SERVIS', 'H')")
                    .arg(QLatin1String(s.tablo)),
                {{"R", s.refno},
                 {"T", gun},
                 {"S", s.kod},
                 {"M", s.miktar},
                 {"F", s.fiyat},
                 {"K", s.kdv},
                 {"D", s.dov},
                 {"U", s.kur},
                 {"TU", tutar},
                 {"TL", s.kur > 0 ? tutar * s.kur : tutar}});
    }
    exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLEMDURUM', 'TAMAM', 'Tamamlandı')");
    // The two operations follow each other without a gap, 10:00 to 11:15 and 11:15 to 12:30. Their
    // REFNO goes on from the material lines, which end at 4.
    exec("INSERT INTO ARZ_ISLEM (REFNO, AFIS, TARIH, TEKN, DURUM, SAAT1, SAAT2) VALUES (5, 1, :T, 'T01', 'TAMAM', "
         "'10:00', '11:15')",
         {{"T", gun}});
    exec("INSERT INTO ARZ_ISLEM (REFNO, AFIS, TARIH, TEKN, DURUM, SAAT1, SAAT2) VALUES (6, 1, :T, 'T01', 'TAMAM', "
         "'11:15', '12:30')",
         {{"T", gun}});
    // The first entry names std::tuple and so fixes the type of the others; the points must stay
    // integers to match it.
    for (const auto& [k, a, p] : {std::tuple{"ARIZA", "Arıza onarımı", 3}, {"BAKIM", "Periyodik bakım", 2},
                                  {"KURULUM", "Kurulum ve devreye alma", 5}})
        exec("INSERT INTO SERPRIMKOD (PRIMKOD, PRIMALAN, PRIMPUAN) VALUES (:K, :A, :P)", {{"K", k}, {"A", a}, {"P", p}});
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    registerServiceForms();

    // arzKosulu(1) selects the slip by the AFIS inserted above, so the two numbers have to stay
    // the same.
    Tfarz_b* arz = arz_bAc(false, arzKosulu(1), false, {}, {}, nullptr, 0, {}, "1");
    vx::testing::shoot(arz, out + "/service-arz-malzemeler.png");
    // The suggested materials sit on an inner set of tabs, PageControl2, while the operations are
    // a page of the outer PageGiris. Each page is brought to the front before its picture.
    arz->PageControl2->setCurrentWidget(arz->tsOnerilen);
    vx::testing::shoot(arz, out + "/service-arz-onerilen.png");
    arz->PageGiris->setCurrentWidget(arz->tsIslemler);
    vx::testing::shoot(arz, out + "/service-arz-islemler.png");
    // The popup of the slip's commands, and the barcode form's preview.
    arz->PageGiris->setCurrentIndex(0);
    // popup() returns at once, where exec() would block until a command is chosen. The menu is
    // placed relative to the slip's window.
    arz->ppArz->popup(arz->mapToGlobal(QPoint(60, 40)));
    // Lets the menu be laid out and painted before it is grabbed.
    QApplication::processEvents();
    arz->ppArz->grab().save(out + "/service-arz-komutlar.png");
    // The menu is closed by hand, so it does not stay open over the steps that follow.
    arz->ppArz->hide();
    {
        // While seam lives, a print request goes to this handler. The guard needs a name, since a
        // temporary would end at once and take the handler with it, and the inner block limits the
        // replacement to the barcode form. The handler reads the design by the code in the request
        // and starts the engine before the preview is built on it.
        auto seam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
            ReportEngine e(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
            e.start();
            ReportPreview preview(e, r.RaporAdi);
            vx::testing::shoot(&preview, out + "/service-arz-barkodlu.png", QSize(1000, 900));
        });
        // Fires the menu's own action, so the data and the parameters of the report come from the
        // slip form and not from this page.
        arz->BarkodluFormBas1->trigger();
    }
    Tfservisprimkodlari* p = servisprimkodlariAc();
    vx::testing::shoot(p, out + "/service-primkod-liste.png", QSize(520, 360));
    // Opens the entry form for a new code; YERINDE is not among the three codes inserted above.
    // Designated initializers must follow the order in which the fields are declared.
    Tfservisprimkodlari* y = servisprimkodlariAc({.yeni = true, .liste = "1", .kod = "YERINDE"});
    vx::testing::shoot(y, out + "/service-primkod-yeni.png", QSize(520, 300));
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("arzsatir", shotPage);

} // namespace
