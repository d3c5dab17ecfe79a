// Saves pictures of an activity with its products and of its "Açıklama" page over a scratch
// firm: crm_shots gorusmeler OUTDIR.
#include "core/db/database.h"
#include "core/session.h"
#include "crm/gorusmeler.h"
#include "crm/registerforms.h"
#include "framework/dbrichedit.h"
#include "framework/rtfwriter.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>

namespace {

using namespace vx;
using testing::shoot;

// Seeds one activity, number 1201, with a card, a contact, an employee, three products and a
// formatted note, then pictures the same window twice: as it opens and with the note's tab in
// front. The rows hang together by plain codes and numbers, so a key changed in one insert has to
// change in those that refer to it. The window is found by its number through a filter text, and a
// null result ends the run with 1.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '0082'");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_GORUSMELER', 'L_STOKHAR_PRM')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime());
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime());
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    db.exec("INSERT INTO KART (KODU, FIRMA, TELEFON, CKP) VALUES ('C100', 'Anadolu Isı Sistemleri', '0312 555 12 34', 'K')");
    // The contact points to its firm through USTKODU, and the activity below names both: C100 in
    // KODU and Y100 in GORUSULEN.
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, USTKODU) VALUES ('Y100', 'Mehmet Öztürk', 'Y', 'C100')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P1', 'Ayşe Yılmaz', '99')");
    for (const char* s : {"KOMBİ-24", "RADYATÖR-600", "TERMOSTAT-K"})
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:S, :S, 'ADET')", {{"S", QString::fromUtf8(s)}});
    // These give the descriptions of the two codes the activity uses: FALAN 'AKTIVITE' for its
    // AKTIVITE, 'IRTIBAT' for its HANGI_YOLLA.
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('AKTIVITE', 'ZİYARET', 'Müşteri ziyareti')");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('IRTIBAT', 'YÜZYÜZE', 'Yüz yüze')");
    const QDateTime gun(QDate(2026, 12, 18), QTime());
    // Two runs make one paragraph with the second sentence in bold. The space that ends the first
    // run keeps the sentences apart.
    RtfText detay;
    RtfRun a;
    a.text = QStringLiteral("Kombi değişimi konuşuldu. ");
    RtfRun b;
    b.text = QStringLiteral("Fiyat teklifi hafta içinde gönderilecek.");
    b.bold = true;
    detay.runs = {a, b};
    // Times of day are stored as date-times on 30 December 1899, the zero day of OLE dates.
    // CALSAAT is written by hand, not derived: 10:00 to 11:15 gives 1:15, so the three values
    // change together.
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, BASSAAT, BITSAAT, CALSAAT, GORUSEN, GORUSULEN, AKTIVITE, "
            "HANGI_YOLLA, ACIKLAMA, ISLAH, TEKLIFNO, FIRSATNO, SIPNO, PAZPRJMNO, PRJNO, ROOT_REFNO, MAILID, GORUSDETAY) "
            "VALUES (1201, 'C100', :T, :B, :E, :C, 'P1', 'Y100', 'ZİYARET', 'YÜZYÜZE', 'Isıtma sistemi yenileme', 'Y', "
            "0, 0, 0, 0, 0, 0, 0, :D)",
            {{"T", gun},
             {"B", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
             {"E", QDateTime(QDate(1899, 12, 30), QTime(11, 15))},
             {"C", QDateTime(QDate(1899, 12, 30), QTime(1, 15))},
             {"D", writeRtf(detay)}});
    int ref = 1;
    // PRMREFNO carries the activity's number 1201; with another value the lines would not belong
    // to the pictured activity.
    for (auto [s, n] : {std::pair{"KOMBİ-24", 1}, {"RADYATÖR-600", 8}, {"TERMOSTAT-K", 2}})
        db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, PRM) VALUES (:R, 1201, :S, :N, 'H')",
                {{"R", ref++}, {"S", QString::fromUtf8(s)}, {"N", n}});

    Tfgorusmeler* f = gorusmelerAc(false, false, QStringLiteral("GORUSNO=1201"), 0, QString(), QString(), QString(),
                                   nullptr, 0, 0, 0, 0, 0, 0, QStringLiteral("1"), QString());
    if (!f) return 1;
    shoot(f, out + "/crm-gorusmeler.png", QSize(800, 640));
    // Only the tab changes between the two pictures; the window and its record stay open.
    f->PageGiris->setCurrentWidget(f->tsAciklama);
    shoot(f, out + "/crm-gorusmeler-aciklama.png", QSize(800, 640));
    delete f;
    return dialogs.texts().isEmpty() ? 0 : 3;
}

// Runs during static initialization, before main. The unnamed namespace lets each page use the
// same names `shotPage` and `registered` without a clash at link time.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("gorusmeler", shotPage);

} // namespace
