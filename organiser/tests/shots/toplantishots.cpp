// Saves pictures of a corrective action with its tasks and of a meeting with its participants
// over a scratch firm: organiser_shots toplanti OUTDIR.
#include "organiser/kalite_dof.h"
#include "organiser/linkedtasks.h"
#include "organiser/registerforms.h"
#include "organiser/toplantitakibi.h"
#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "reporting/reportengine.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QAction>
#include <QTabWidget>

namespace {

using namespace vx;

// Fills a corrective action and a meeting, each with tasks that point back to it, then pictures
// both windows and last writes their reports as PDF. The windows stay open until the end because
// the report actions belong to them. Returns 2 when no output folder is given.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART", "STOK",
                       "PERS", "ISTAKIP", "KYSDOF", "TOPLANTIM", "TOPLANTIK", "TOPLANTIG", "TOPLANTIA", "BELGE", "SERVIS"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1410','1435')");
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_KYSDOF','L_ISTAKIP2','L_TOPLANTIM','L_TOPLANTIK','L_TOPLANTIG','DOFraporu',"
                               "'toplantitutanaği')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VN-50', 'Küresel vana DN50')");
    // Each string is a complete value list that is joined to the statement, which lets KNO be a
    // number in quotes for one person and NULL for the others. AYILMAZ gets 99, the user of the
    // session below.
    for (const char* p : {"('AYILMAZ', 'Ahmet Yılmaz', '99')", "('MDEMIR', 'Mehmet Demir', NULL)",
                          "('ZKAYA', 'Zeynep Kaya', NULL)", "('SCELIK', 'Selin Çelik', NULL)"})
        db.exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ") + QString::fromUtf8(p));
    // These three codes are the ones the action below holds in SURECKODU, DOFUT and KOKNEDEN.
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('SURECKODU', 'URETIM', 'Üretim'), "
            "('DOFUYGUN', 'OLCU', 'Ölçü dışı ürün'), ('KOKNEDEN', 'EGITIM', 'Eğitim eksikliği')");
    // REFNO 1 is what the tasks' DOFREFNO and the filter of the window further down refer to. The
    // three people and the customer and stock codes all exist in the rows above.
    db.exec("INSERT INTO KYSDOF (REFNO, DOFNO, TARIH, TERMINTAR, DOFTIP, DOFHATA, KODU, STOKKOD, MIKTAR, BIRIM, "
            "SURECKODU, DOFUT, KOKNEDEN, DEFGEREKCE, DEFKOKACIK, ACILONLEM, HATAGORULDU, DOKDEGISIM, DOFKAPATILDI, "
            "TPKODU, APKODU, SPKODU) VALUES (1, 'DÖF-2026-014', '2026-12-15 00:00:00', '2026-12-30 00:00:00', 'D', "
            "'M', '120-001', 'VN-50', 12, 'Adet', 'URETIM', 'OLCU', 'EGITIM', 'Sevk edilen vanaların flanş ölçüsü "
            "dışında.', 'Yeni operatör ölçü talimatını bilmiyor.', 'Stoktaki vanalar kontrol edilecek.', 'H', 'E', 'H', "
            "'AYILMAZ', 'MDEMIR', 'ZKAYA')");
    // Tasks hang on their origin by separate columns: DOFREFNO for the action here, TREFNO for the
    // meeting in the next statement. Both origins have number 1, so a value in the wrong column
    // would move the task to the other window.
    db.exec("INSERT INTO ISTAKIP (REFNO, GOREV, GVEREN, GALAN, ISLAH, BASTAR, BITTAR, DOFREFNO) VALUES "
            "(1, 'Ölçü talimatını güncelle', 'AYILMAZ', 'MDEMIR', 'A', '2026-12-16 09:00:00', '2026-12-20 17:00:00', 1), "
            "(2, 'Operatörlere eğitim ver', 'AYILMAZ', 'ZKAYA', 'A', '2026-12-17 09:00:00', '2026-12-23 17:00:00', 1)");
    db.exec("INSERT INTO ISTAKIP (REFNO, GOREV, GVEREN, GALAN, ISLAH, BASTAR, BITTAR, TREFNO) VALUES "
            "(3, 'Tetkik planını dağıt', 'AYILMAZ', 'SCELIK', 'A', '2026-12-18 11:00:00', '2026-12-31 17:00:00', 1)");
    // The start and end hold just a time of day, on the base date 30 December 1899; the day itself
    // is in TARIH.
    db.exec("INSERT INTO TOPLANTIM (REFNO, TARIH, BASSAAT, BITSAAT, TOPADI, TOPYERI, TOPDURUM) VALUES (1, "
            "'2026-12-18 00:00:00', '1899-12-30 09:05:00', '1899-12-30 10:30:00', 'Yıl sonu kalite değerlendirmesi', "
            "'Toplantı salonu', 'P')");
    // REFNOM is the number of the meeting and REFNO the row's own number, here and in the agenda
    // rows below.
    db.exec("INSERT INTO TOPLANTIK (REFNO, REFNOM, PKODU, DURUM) VALUES (1, 1, 'AYILMAZ', 'Katıldı'), "
            "(2, 1, 'MDEMIR', 'Katıldı'), (3, 1, 'ZKAYA', 'Katılmadı'), (4, 1, 'SCELIK', 'Katıldı')");
    db.exec("INSERT INTO TOPLANTIG (REFNO, REFNOM, GUNDEMACIKLAMA, SONUCACIKLAMA) VALUES "
            "(1, 1, 'Müşteri şikayetleri', 'İki açık şikayet için DÖF açıldı'), "
            "(2, 1, 'İç tetkik planı', 'Ocak ayında yapılacak')");
    testing::ScriptedDialogHost dialogs;
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerOrganiserForms();

    // The condition names a parameter and the value 1 is passed beside it, so the number does not
    // become part of the SQL text.
    Tfkalite_duzonleyicifaaliyet* d = kalite_duzonleyicifaaliyetAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 1}}});
    testing::shoot(d, out + "/organiser-dof-liste.png", QSize(1200, 760));
    d->DBGrid1DblClick();
    // The tab is chosen after the double click has opened the card, and the picture then shows the
    // linked tasks.
    d->PageControl2->setCurrentWidget(d->tsGorevler);
    testing::shoot(d, out + "/organiser-dof-gorevler.png", QSize(1200, 760));

    Tftoplantitakibi* t = toplantitakibiAc();
    t->DBGrid1DblClick();
    t->PageControl2->setCurrentWidget(t->tsKatilimci);
    testing::shoot(t, out + "/organiser-toplanti-katilimcilar.png", QSize(1100, 700));
    t->PageControl2->setCurrentWidget(t->tsGundem);
    testing::shoot(t, out + "/organiser-toplanti-gundem.png", QSize(1100, 700));

    // The action's report and the minutes as PDF files.
    QString pdf;
    // Sends every report request to a PDF file. The request comes in as const, so a copy gets the
    // new output kind and file name. The path is captured by reference and read at each request,
    // so it has to be set before each trigger below.
    auto printer = raporYazdirSeam().scoped([&pdf](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = pdf;
        raporYazdir(p);
    });
    pdf = out + "/organiser-dof-raporu.pdf";
    d->DofRaporu1->trigger();
    // Changed between the two triggers; left as it was, the minutes would be given the path of the
    // action's report.
    pdf = out + "/organiser-toplanti-tutanagi.pdf";
    t->ToplantiTutanagi1->trigger();
    // Messages the program wanted to show went to the scripted host and appear in no picture, so
    // they are printed here. The text goes through "%s" so that a percent sign in it is not taken
    // as a format.
    for (const QString& m : dialogs.texts()) qWarning("%s", qPrintable(m));
    return 0;
}

// The page name "toplanti" stands for both subjects, the corrective action as well as the meeting.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("toplanti", shotPage);

} // namespace
