// Saves pictures of a sales region with its routes, a route with its promoted products and
// activities, a shipment and the card index over a scratch firm: crm_shots rootkartoteks OUTDIR.
#include "core/password.h"
#include "core/db/database.h"
#include "core/session.h"
#include "crm/kargo.h"
#include "crm/kartoteks.h"
#include "crm/registerforms.h"
#include "crm/rootbilgi.h"
#include "crm/rootbolge.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

using namespace vx;
using testing::shoot;

// Seeds two separate sets of rows and pictures the windows over each: first a sales region with
// its routes and a shipment, then the users and cards of the card index. A region or route window
// that does not open sets the result to 1 without ending the run, so the remaining pictures are
// still made. Each window is deleted before the next one of its kind opens, apart from the card
// index list, which stays until the end. The result code wins over the check for dialog texts.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1368', '1369', '0986', '0970')");
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_ROOT_BOLGE', 'L_ROOTM', 'L_STOKHAR_PRM', 'L_KARGO', 'L_KARTX', 'L_KULL')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    const QDateTime gun(QDate(2026, 12, 18), QTime());
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P1', 'Ayşe Yılmaz', '99')");
    for (const char* s : {"KOMBİ-24", "RADYATÖR-600", "TERMOSTAT-K"})
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:S, :S, 'ADET')", {{"S", QString::fromUtf8(s)}});
    db.exec("INSERT INTO ROOT_BOLGE (BOLGEKODU, ACIKLAMA, TEMSILCI, TEMTEL, TEMCEP, TARIH1, ACIK1) VALUES ('EGE', 'Ege "
            "Bölgesi', 'P1', '0232 444 12 12', '0532 111 22 33', :T, 'Bayi toplantısı')",
            {{"T", gun}});
    // The three routes share region EGE, which puts them in its grid. REFNO 1 is the one used
    // again by the products, the activity and the route window below.
    for (auto [no, kod, acik] : {std::tuple{1, "İZMİR-1", "İzmir merkez bayileri"}, {2, "MANİSA-1", "Manisa turu"},
                                 {3, "AYDIN-1", "Aydın ve Kuşadası"}})
        db.exec("INSERT INTO ROOTM (REFNO, BOLGEKODU, ISLAH, ROOTKODU, TARIH, ACIKLAMA) VALUES (:N, 'EGE', 'A', :K, :T, :A)",
                {{"N", no}, {"K", QString::fromUtf8(kod)}, {"T", gun}, {"A", QString::fromUtf8(acik)}});
    int ref = 1;
    // ROOTREFNO 1 ties these products to the first route. PRMREFNO, which holds an activity's
    // number when products belong to an activity, is 0 here.
    for (auto [s, n] : {std::pair{"KOMBİ-24", 4}, {"RADYATÖR-600", 12}, {"TERMOSTAT-K", 6}})
        db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, ROOTREFNO) VALUES (:R, 0, :S, :N, 1)",
                {{"R", ref++}, {"S", QString::fromUtf8(s)}, {"N", n}});
    // ROOT_REFNO places the activity on route 1. Its start and end, 10:00 and 11:30, are times of
    // day on 30 December 1899, the zero day of OLE dates.
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, BASSAAT, BITSAAT, GORUSEN, AKTIVITE, HANGI_YOLLA, ACIKLAMA, "
            "ROOT_REFNO) VALUES (501, 'C100', :T, :B, :E, 'P1', 'ZİYARET', 'YÜZYÜZE', 'Yeni kombi serisi tanıtıldı', 1)",
            {{"T", gun},
             {"B", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
             {"E", QDateTime(QDate(1899, 12, 30), QTime(11, 30))}});

    int rc = 0;
    // The value travels as a named parameter beside the filter, so the key in the list must match
    // the :BOLGEKODU in the text. Fields not named in the braces keep their defaults.
    if (Tfrootbolge* b = rootbolgeAc({.filtre = "BOLGEKODU=:BOLGEKODU", .parametreler = {{"BOLGEKODU", "EGE"}}})) {
        // The handler is called directly, so no mouse event or cursor position is involved.
        b->DBGrid1DblClick();
        shoot(b, out + "/crm-rootbolge.png", QSize(760, 560));
        delete b;
    } else {
        rc = 1;
    }
    // The route's number appears twice, as the filter's parameter and as text in `kod`; both have
    // to name the same record.
    if (Tfrootbilgi* f = rootbilgiAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 1}}, .kod = "1"})) {
        shoot(f, out + "/crm-rootbilgi-gorusmeler.png", QSize(760, 560));
        // The first picture shows the tab the window opens with, the second the products seeded
        // for route 1.
        f->PageDetay->setCurrentWidget(f->tsUrunler);
        shoot(f, out + "/crm-rootbilgi-urunler.png", QSize(760, 560));
        delete f;
    } else {
        rc = 1;
    }
    // A new record is asked for, which is why no shipment row is seeded.
    if (TfKargo* k = kargoAc({.yeni = true})) {
        shoot(k, out + "/crm-kargo.png", QSize(720, 420));
        delete k;
    }

    // SIFRE takes the hash of the password, not the password itself. The plain word is the one
    // typed into the password window further down.
    db.exec("INSERT INTO KULL (KUL, SIFRE) VALUES ('AYSE', :S)", {{"S", passwordHash(QStringLiteral("gizli"))}});
    db.exec("INSERT INTO KULL (KUL, SIFRE) VALUES ('GENEL', '')");
    db.exec("INSERT INTO KULL (KUL, SIFRE) VALUES ('SATIS', '')");
    // The cards are all stored under KUL 'GENEL', the user whose card window is opened below;
    // under another user they would not be among its cards.
    for (auto [kod, firma, yetkili, tel] :
         {std::tuple{"K001", "Deniz Tekstil", "Ali Demir", "0232 333 44 55"},
          {"K002", "Körfez Yapı", "Elif Şahin", "0232 222 11 00"}, {"K003", "Ilıca Otel", "Can Öz", "0232 777 66 55"}})
        db.exec("INSERT INTO KARTX (KUL, KODU, FIRMA, YETKILI, TELEFON, SEHIR) VALUES ('GENEL', :K, :F, :Y, :T, 'İZMİR')",
                {{"K", QString::fromUtf8(kod)},
                 {"F", QString::fromUtf8(firma)},
                 {"Y", QString::fromUtf8(yetkili)},
                 {"T", QString::fromUtf8(tel)}});
    auto* liste = new Tfkartoteks;
    shoot(liste, out + "/crm-kartoteks.png", QSize(330, 420));
    if (Tfkartomast* m = kartomastAc(QStringLiteral("GENEL"))) {
        shoot(m, out + "/crm-kartomast.png", QSize(720, 480));
        // The second picture is of the same window after its double-click handler has run, so it
        // must follow the first.
        m->DBGrid1DblClick();
        shoot(m, out + "/crm-kartomast-giris.png", QSize(720, 480));
        delete m;
    }
    if (Tfkartogir* g = kartogirAc(oneRecord(QStringLiteral("KUL"), QStringLiteral("AYSE")))) {
        shoot(g, out + "/crm-kartogir.png", QSize(530, 250));
        delete g;
    }
    {
        // This window lives on the stack: the block ends its life, so it is passed by address and
        // never deleted. The password is typed but not confirmed, so the picture shows the filled
        // field.
        Tfkartosifre s(QStringLiteral("ayse"));
        s.edtSifre->setText(QStringLiteral("gizli"));
        shoot(&s, out + "/crm-kartosifre.png", QSize(300, 120));
    }
    delete liste;
    // Read from left to right: a failed window gives 1 even when dialogs left texts, texts alone
    // give 3, and neither gives 0.
    return rc ? rc : dialogs.texts().isEmpty() ? 0 : 3;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("rootkartoteks", shotPage);

} // namespace
