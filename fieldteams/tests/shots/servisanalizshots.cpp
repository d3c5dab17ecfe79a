// Saves pictures of the repeated service calls' list with the slips of its first customer and of
// the monthly service analysis' preview with its chart: fieldteams_shots servisanaliz <folder>;
// run under Xvfb.
#include "core/db/database.h"
#include "core/raporyazdir.h"
#include "fieldteams/arztekrarsor.h"
#include "fieldteams/rarzanalizsor.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

namespace {

using namespace vx;

// Fills the tables with six customers and 99 slips whose dates and states come from arithmetic on
// the loop counters, so every run yields the same pictures.
void ornekFisler(Database& db)
{
    const auto ekle = [&](const char* t, const char* k, const char* a) {
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES (:F, :K, :A)", {{"F", QLatin1String(t)}, {"K", QLatin1String(k)}, {"A", QString::fromUtf8(a)}});
    };
    for (const auto& [k, a] : std::initializer_list<std::pair<const char*, const char*>>{
             {"A", "Yeni"}, {"B", "Bekleyen"}, {"F", "Bitti"}, {"G", "Giderildi"}, {"S", "Servise alındı"}, {"R", "Reddedildi"}, {"P", "Parça bekliyor"}})
        ekle("ISLAH", k, a);
    // These parameters name three of the ISLAH codes inserted above; the slips below carry only G,
    // S, R and P.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'ARTKOD', 'A')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'BEKKOD', 'B')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'BITKOD', 'F')");
    const char* firmalar[] = {"Akdeniz Otel", "Boğaziçi Apartmanı", "Çamlıca Sitesi", "Deniz Market", "Ege İnşaat", "Fırat Ticaret"};
    // The number is padded to three digits, so i = 0 gives M001, the key that the slips and the
    // complaint below use again.
    for (int i = 0; i < 6; ++i)
        db.exec("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :F)", {{"K", QStringLiteral("M%1").arg(i + 1, 3, 10, QChar(u'0'))}, {"F", QString::fromUtf8(firmalar[i])}});
    // One letter per slip, taken at (i + j) % 8. Half of the letters are G, so the 24 slips of
    // M001 run through the string three times and hold 12 G, 6 S, 3 R and 3 P.
    const char* durumlar = "GSRPGGSG";
    int afis = 1000;
    for (int i = 0; i < 6; ++i) {
        // Customers get fewer slips as i grows: 24 for the first, then 21, 18, 15, 12 and 9.
        const int adet = 8 - i;
        for (int j = 0; j < adet * 3; ++j) {
            // The remainder keeps the offset at 339 days or less, so the latest possible date is 8
            // December 2026 and no slip leaves that year. For i = 1 and j = 2 the offset is 37 +
            // 30 = 67 days, which gives 11 March.
            const QDate g = QDate(2026, 1, 3).addDays((i * 37 + j * (i + 2) * 5) % 340);
            db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, ISLAH, TEKN, BARIZ, NETICE) VALUES (:A, :K, '1', :G, :I, 'T1', :B, :N)",
                    {{"A", ++afis}, {"K", QStringLiteral("M%1").arg(i + 1, 3, 10, QChar(u'0'))}, {"G", QDateTime(g, QTime(0, 0))},
                     {"I", QString(QChar::fromLatin1(durumlar[(i + j) % 8]))}, {"B", QStringLiteral("Kombi su akıtıyor")},
                     {"N", QStringLiteral("Conta değişti")}});
        }
    }
    // The complaint belongs to M001, the customer with the most slips.
    db.exec("INSERT INTO SIKAYET (REFNO, KODU, TARIH) VALUES (1, 'M001', :T)", {{"T", QDateTime(QDate(2026, 11, 20), QTime(0, 0))}});
}

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "ARZ", "KART", "TEKNIKT", "OKOD",
                       "SIKAYET", "KULLAN", "YETKIH"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('arz_arzanaliz', 'L_ARZTEKRAR_K', 'L_ARZTEKRAR_T', 'L_ARZ')");
    ornekFisler(db);
    // A fixed working date, later than every sample slip and in the same year, keeps the pictures
    // independent of the day they are taken.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;

    auto* t = new Tfarztekrarsor;
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    t->MasterShow();
    vx::testing::shoot(t, QDir(folder).filePath("tekrarlanan-servisler-sorgu.png"), QSize(1000, 700));
    // The second picture shows the same form after the count is entered and the list button is
    // clicked, so the first one has to be taken before this.
    t->edServisAdedi->setText(QStringLiteral("2"));
    t->tbListe->click();
    vx::testing::shoot(t, QDir(folder).filePath("tekrarlanan-servisler-liste.png"), QSize(1000, 700));
    delete t;

    auto* a = new Tfrarzanalizsor;
    a->setAttribute(Qt::WA_DeleteOnClose, false);
    a->MasterShow();
    vx::testing::shoot(a, QDir(folder).filePath("aylik-servis-analiz-sorgu.png"));
    DataSet aylik;
    // The report is put together by hand instead of through the form's buttons: the data is read
    // with the form's own criteria, the form's request supplies design code, data and parameters,
    // and the engine is built before the preview is made from it.
    arzAnalizOku(a->qry, db, a->kriter());
    const RaporYazdirIstegi r = a->raporIstegi();
    ReportEngine engine(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
    engine.build();
    auto* onizleme = new ReportPreview(engine, r.RaporAdi);
    vx::testing::shoot(onizleme, QDir(folder).filePath("aylik-servis-analiz-onizleme.png"), QSize(1200, 900));
    // The preview goes first, while the engine it was made from and the form behind the request
    // still exist.
    delete onizleme;
    delete a;
    return 0;
}

// The name given here is the page name on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("servisanaliz", shotPage);

} // namespace
