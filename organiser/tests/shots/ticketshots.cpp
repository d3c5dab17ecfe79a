// Saves pictures of a complaint with its escalations, the ticket warning window and the call
// centre with a loaded caller over a scratch firm: organiser_shots ticket OUTDIR.
#include "accounts/sublist.h"
#include "core/db/database.h"
#include "core/session.h"
#include "crm/callcenter.h"
#include "crm/registerforms.h"
#include "crm/sikayet.h"
#include "framework/vxapplication.h"
#include "organiser/registerforms.h"
#include "organiser/ticketuyari.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

namespace {

using namespace vx;
using testing::shoot;

// Sets up one customer with three complaints and four escalations, then opens three windows one
// after another and deletes each before the next. Returns 2 without an output folder and 1 when
// the complaint window does not open.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    // The view's definition is not written here but read from the VIEWKOMUT column of the
    // delivered YVIEW table, so the picture follows the delivered text. The tables have to exist
    // first.
    const auto sys = testing::openSysdef();
    db.exec("CREATE VIEW SIKESKDURUMVIEW AS "
            + sys->scalar("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI = 'SIKESKDURUMVIEW'").toString());
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0950', '0952', '1415')");
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_SIKAYET', 'L_SIKAYETESK', 'L_UYARI', 'L_KART', 'L_SORUFORMM')");
    testing::SessionScope scope(db, QStringLiteral("7"), QDate(2026, 12, 19));
    // The period covers the whole of 2026. An empty QTime beside a valid date gives midnight in
    // QDateTime, so the last day starts at 00:00.
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime());
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime());
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    registerOrganiserForms();
    db.exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('7', 'Operatör')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P1', 'Ayşe Yılmaz', '7')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P2', 'Mehmet Kaya')");
    db.exec("INSERT INTO KART (KODU, FIRMA, TELEFON, CEPTEL, EMAIL, ADRES, SEMT, SEHIR, CKP, YETKILIA) VALUES ('C100', "
            "'Anadolu Isı Sistemleri', '(0312) 555 12 34', '(0532) 111 22 33', 'info@anadoluisi.com', "
            "'Atatürk Bulvarı No:12', 'ÇANKAYA', 'ANKARA', 'K', 'Mehmet Öztürk')");
    // The complaints and escalations are dated from the real clock, not from the session's 19
    // December 2026. Their ages therefore stay the same on whatever day the pictures are taken,
    // while the dates shown change.
    const QDateTime simdi = QDateTime::currentDateTime();
    const QDateTime t0 = simdi.addDays(-2);
    const struct {
        int refno;
        const char* metin;
        int saat;
    } sikayetler[] = {{501, "Kombi çalışırken ses yapıyor", 0}, {502, "Petek ısınmıyor", 26}, {503, "Fatura itirazı", 50}};
    // The number in each row is added to t0 as that many minutes: 26 puts complaint 502 at two
    // days ago plus 26 minutes. EVRAKNO is made from the same moment, followed by "-P1", the code
    // that also stands in ALANPKODU.
    for (const auto& s : sikayetler)
        db.exec("INSERT INTO SIKAYET (REFNO, EVRAKNO, TARIH, KODU, SIKAYET, KAPALI, ALANPKODU, ILGILIPKODU, ACYONTEM, "
                "ACILIYET, MEMANKET, SONDURUM) VALUES (:R, :E, :T, 'C100', :S, 'H', 'P1', 'P2', 'TELEFON', 'NORMAL', "
                "'YAPILMADI', 'OPEN')",
                {{"R", s.refno}, {"E", t0.addSecs(s.saat * 60).toString("ddMMyyyy-HH:mm:ss") + "-P1"},
                 {"T", t0.addSecs(s.saat * 60)}, {"S", QString::fromUtf8(s.metin)}});
    // Here saatOnce counts hours back from now, so the four rows are 40, 20, 30 and 5 hours old.
    // Complaint 501 has two of them, passed from P1 to P2 and then back, and each of the others
    // has one.
    const struct {
        int eskno, refno;
        const char *yapan, *edilen, *aciklama;
        int saatOnce;
    } esk[] = {{1, 501, "P1", "P2", "Servis ekibine yönlendirildi", 40},
               {2, 501, "P2", "P1", "Parça bekleniyor, müşteri aranacak", 20},
               {3, 502, "P1", "P2", "Teknik servis randevusu", 30},
               {4, 503, "P2", "P1", "Muhasebe inceliyor", 5}};
    // EVRAKNO ends in the code of whoever made the escalation, so the second row ends in "-P2".
    for (const auto& e : esk)
        db.exec("INSERT INTO SIKAYETESK (ESKNO, SKREFNO, TARIH, EVRAKNO, KODU, ESKYAPAN, ESKEDILEN, DURUM, ESKSURE, "
                "ARAMATEKRAR, ACIKLAMA) VALUES (:N, :R, :T, :E, 'C100', :Y, :D, 'OPEN', 10, 'H', :A)",
                {{"N", e.eskno}, {"R", e.refno}, {"T", simdi.addSecs(-e.saatOnce * 3600)},
                 {"E", simdi.addSecs(-e.saatOnce * 3600).toString("ddMMyyyy-HH:mm:ss") + "-" + e.yapan},
                 {"Y", e.yapan}, {"D", e.edilen}, {"A", QString::fromUtf8(e.aciklama)}});
    // SKREFNO ties the reminder to complaint 501, and KNO 7 is the session's user. The time of day
    // is held on the base date 30 December 1899, apart from the day in TARIH.
    db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, ACIKLAMA, GRUP, OKUNDU, SKREFNO) VALUES (1, '7', :T, :S, "
            "'(C100) Kombi çalışırken ses yapıyor', 'Kalite', 'H', 501)",
            {{"T", QDateTime(simdi.date(), QTime())}, {"S", QDateTime(QDate(1899, 12, 30), QTime(8, 30))}});

    // The window is narrowed to one complaint by the condition text, and a null result ends the
    // page.
    Tfsikayet* s = sikayetAc(false, QStringLiteral("REFNO=501"), false, 0, 0, QString(), QString(), QString(), nullptr);
    if (!s) return 1;
    shoot(s, out + "/crm-sikayet.png", QSize(720, 640));
    delete s;

    auto* w = new Tfticketuyari;
    shoot(w, out + "/organiser-ticketuyari.png");
    delete w;

    // Set before the call centre is made, so the window finds the phone mask from its start.
    session().TelefonFormati = QStringLiteral("!(0000) 000 00 00;1;_");
    auto* c = new Tfcallcenter;
    c->show();
    QCoreApplication::processEvents(); // the search opens and is cancelled
    // The caller is loaded only after the pending events have run; otherwise the opening search
    // would still be waiting to be handled.
    c->kartYukle(QStringLiteral("C100"));
    shoot(c, out + "/crm-callcenter.png", QSize(960, 680));
    delete c;
    return 0;
}

// Found under the name "ticket" once static initialisation is done.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("ticket", shotPage);

} // namespace
