// Saves pictures of the training form with its participants and topics, its attendance
// form's preview, the trip form and the document log over a scratch firm:
// organiser_shots egitim OUTDIR.
#include "organiser/egitimk.h"
#include "organiser/evrakt.h"
#include "organiser/registerforms.h"
#include "organiser/seyahat.h"
#include "core/raporyazdir.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QAction>
#include <QTabWidget>

namespace {

using namespace vx;

// One training, one trip and one log entry are enough, because the pictures open the first row of
// each list. The rows go in by SQL, so whatever the forms would calculate has to be written out
// here.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART", "PERS",
                       "BELGE", "SERVIS", "SEYAHAT", "EVRAKT", "EGITIM", "EGITIMK", "EGITIMKH", "EGITIMKN"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0958','0959','0962','0963','1110','1111')");
    // The report layouts come along with the lists' own rows. Without 'egitimkatilimformu' the
    // attendance form would have no design to load.
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_SEYAHAT','L_EVRAKT','L_EGITIM','L_EGITIMK','L_EGITIMKH_P','L_EGITIMKH_K',"
                               "'L_EGITIMKN','egitimkatilimformu')");
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Bilişim A.Ş.')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01.001', 'Acar Ticaret Ltd. Şti.')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP) VALUES ('AYILMAZ', 'Ahmet Yılmaz', 'K')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP) VALUES ('MDEMIR', 'Mehmet Demir', 'K')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP) VALUES ('SKAYA', 'Selin Kaya', 'K')");
    // EGITIMTIP is 'P', which the filter given to egitimkAc below accepts. FISNO 1 is repeated in
    // the participant and topic rows to tie them to this training.
    db.exec("INSERT INTO EGITIMK (FISNO, TARIH, EGITIMTIP, EGITMEN1, EGITIMALAN, EGITIMSURE) VALUES (1, '2026-12-15 "
            "00:00:00', 'P', 'İSG Danışmanlık A.Ş.', 'Teknik Servis', 4)");
    // The columns are REFNO, PKODU, ADSOYAD and ACIKLAMA. The number is kept as text so that the
    // array has one type, and is converted when bound.
    const char* kisiler[][4] = {{"1", "AYILMAZ", "Ahmet Yılmaz", "Servis Teknisyeni"},
                                {"2", "MDEMIR", "Mehmet Demir", "Satış Temsilcisi"},
                                {"3", "SKAYA", "Selin Kaya", "Muhasebe Uzmanı"}};
    for (const auto& k : kisiler)
        db.exec("INSERT INTO EGITIMKH (REFNO, FISNO, PKODU, ADSOYAD, ACIKLAMA) VALUES (:R, 1, :P, :A, :G)",
                {{"R", QString::fromUtf8(k[0]).toInt()}, {"P", QString::fromUtf8(k[1])}, {"A", QString::fromUtf8(k[2])},
                 {"G", QString::fromUtf8(k[3])}});
    const char* konular[] = {"Yangın söndürme", "Acil durum tahliye planı", "Kişisel koruyucu donanım"};
    // Topics are numbered from 1, since the counter is raised before it is bound.
    int ref = 0;
    for (const char* k : konular)
        db.exec("INSERT INTO EGITIMKN (REFNO, FISNO, KONU) VALUES (:R, 1, :K)", {{"R", ++ref}, {"K", QString::fromUtf8(k)}});
    // The totals are stored by hand and must agree with their parts: 850 + 420 + 1800 + 150 =
    // 3220, and 3 days at 2500 make 7500.
    db.exec("INSERT INTO SEYAHAT (REFNO, KODU, BASTARIH, GIDILENYER, EVRAKNO, YOLTUTAR, YEMEKTUTAR, OTELTUTAR, DIGER, "
            "TOPTUTAR, GUN, GUNLUKUCR, KAZANC, RECINSUSER, RECINSTAR) VALUES (1, '120.01.001', '2026-12-08 00:00:00', "
            "'İzmir', 'SYH-7', 850, 420, 1800, 150, 3220, 3, 2500, 7500, '99', '2026-12-07 16:40:00')");
    db.exec("INSERT INTO EVRAKT (REFNO, TARIH, SAAT, KODU, KONU, EVRAKNO) VALUES (1, '2026-12-18 00:00:00', "
            "'1899-12-30 10:15:00', '120.01.001', 'Sözleşme yenileme teklifi', 'GLN-41')");
    testing::ScriptedDialogHost dialogs;
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The forms are registered before the first of them is opened.
    registerOrganiserForms();

    // COALESCE lets trainings without a type count as 'P' as well, so the list does not depend on
    // the column being filled.
    Tfegitimk* e = egitimkAc(false, false, QStringLiteral("COALESCE(EGITIMTIP,'P')='P' "), QStringLiteral("P"));
    testing::shoot(e, out + "/organiser-egitim-liste.png", QSize(1000, 640));
    // Moves from the list to the training's own page, which opens on its participants.
    e->DBGrid1DblClick();
    testing::shoot(e, out + "/organiser-egitim-katilimcilar.png", QSize(1000, 640));
    e->PageGiris->setCurrentWidget(e->tsKonular);
    testing::shoot(e, out + "/organiser-egitim-konular.png", QSize(1000, 640));
    // While engine lives, a print request comes to this lambda instead of the usual handler, so
    // the preview is built and pictured here. It holds db and out by reference; both are declared
    // earlier and so outlive it.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        ReportEngine re(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
        // The report is run before the preview is built on it, and both are local to the call, so
        // the picture has to be taken inside the lambda.
        re.start();
        ReportPreview preview(re, r.RaporAdi);
        testing::shoot(&preview, out + "/organiser-egitim-katilim-formu.png", QSize(1000, 1100));
    });
    // Goes through the form's own menu action, so the data and parameters in the picture are those
    // the form itself puts together.
    e->EgitimKatilimFormu1->trigger();

    Tfseyahat* s = seyahatAc();
    s->DBGrid1DblClick();
    testing::shoot(s, out + "/organiser-seyahat.png", QSize(900, 560));
    s->PageGiris->setCurrentWidget(s->tsKayitBilgileri);
    testing::shoot(s, out + "/organiser-seyahat-kayit.png", QSize(900, 560));

    Tfevrakt* v = evraktAc();
    v->DBGrid1DblClick();
    testing::shoot(v, out + "/organiser-evrak-takibi.png");
    // The forms are deleted while the session and the scratch database still exist; those locals
    // are destroyed only when the function returns.
    delete e;
    delete s;
    delete v;
    return 0;
}

// Runs during static initialisation, so the page can be found by the time main looks for it.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("egitim", shotPage);

} // namespace
