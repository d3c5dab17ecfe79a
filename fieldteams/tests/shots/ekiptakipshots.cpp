// Saves pictures of the dispatch board (team, state and card panels) and of the two team
// definition forms, the job commands' dialogs and the distribution form: fieldteams_shots ekiptakip <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/ekipgonder.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/ekiptopluis.h"
#include "fieldteams/ekiptgir.h"
#include "fieldteams/registerforms.h"
#include "framework/dblookupedit.h"
#include "framework/takipasamalistesi.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Takes the dispatch board from an empty firm to a filled one and pictures it at both points, then
// does the same for the dialogs and definition forms around it. ShotHost gives fixed answers, so
// no form waits for a user. Teams, their panel layout, customers and slips are inserted between
// the two openings of the board, and the layout file is written before the second. The dialogs are
// built while the filled board is open because some of them take it as parent or ask it which
// teams it shows.
class ShotHost : public DialogHost {
public:
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

} // namespace

// Stages depend on what earlier ones left in the database: moving the team inserts above the first
// picture would spoil the empty board. The firm, the temporary folder and the dialog host are
// locals here and last until the function returns.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YITML", "YITMLKD", "YRAPHAR",
                       "YRAPHARM", "YETKI", "YETKIH", "KULLANH", "NOLAR", "LOGBILGI", "OKOD", "PERS", "KART", "TEKNIKT",
                       "ARZ", "STOKHAR_ARZO", "EKIPM", "EKIPT", "EKIPMH"});
    Database& db = firm.db();
    // Copies the delivered menu and list rows for the forms used below, so that they need not be
    // written out by hand.
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0090','0091')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_EKIPM','L_EKIPMH')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    QTemporaryDir home;
    session().SistemKlasoru = home.path();
    ShotHost host;
    setDialogHost(&host);
    registerFieldteamsForms();

    for (const char* p : {"ARTKOD=A", "BEKKOD=B", "BITKOD=*", "EKIPSURE=0", "ACILRENK=8421631", "BITISRENK=12632256",
                          "CALISRENK=8454016", "BTNFONTCOL=0", "EKIPCOLNAME1=KODU", "EKIPCOLWIDTH1=60",
                          "EKIPCOLNAME2=FIRMA", "EKIPCOLWIDTH2=100", "EKIPCOLNAME3=TOPLUSECIM", "EKIPCOLWIDTH3=15"}) {
        // Splits at "=": "EKIPCOLWIDTH1=60" gives PARKOD EKIPCOLWIDTH1 and PARDATA 60. Column
        // names and widths are paired by their final digit, so KODU is 60 wide.
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('EKIP', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    // A new firm: no team yet, and the board says where they are defined.
    {
        // Opened after the settings are stored but before EKIPM has a row. It is closed again, and
        // the filled board is obtained by a new call later.
        TfEkipTakip* bos = EkipTakipAc();
        vx::testing::shoot(bos, folder + "/ekiptakip_bos.png", QSize(1000, 620));
        bos->close();
    }
    // Teams 1 to 3 name people, 10 and 11 carry a state code instead, and 20 has DETAY 'E'.
    // Positions leave 6 pixels between panels: 490 + 235 + 6 = 731 is the fourth column, and panel
    // 20 spans 235 + 6 + 235 = 476.
    const struct {
        int no;
        const char *ad, *islah, *detay, *t1, *t2;
        int sol, ust, w, h;
    } ekipler[] = {{1, "Ekip 1 - Merkez", "", "H", "AHMET", "MEHMET", 8, 8, 235, 300},
                   {2, "Ekip 2 - Anadolu", "", "H", "ALİ", "", 249, 8, 235, 300},
                   {3, "Ekip 3 - Avrupa", "", "H", "VELİ", "CAN", 490, 8, 235, 300},
                   {10, "Yeni İşler", "A", "H", "", "", 731, 8, 235, 300},
                   {11, "Bekleyenler", "B", "H", "", "", 731, 314, 235, 250},
                   {20, "Detay Bilgi", "", "E", "", "", 8, 314, 476, 250}};
    // Each team needs two rows with the same EKIPNO: its definition in EKIPM and its place on the
    // screen in EKIPT. The set name 'Günlük' has to agree with the text file written further down.
    for (const auto& e : ekipler) {
        db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK, TEKN, TEKN2) VALUES (:N, :A, :I, :D, "
                "8404992, 16776957, :T1, :T2)",
                {{"N", e.no}, {"A", QString::fromUtf8(e.ad)}, {"I", e.islah}, {"D", e.detay},
                 {"T1", QString::fromUtf8(e.t1)}, {"T2", QString::fromUtf8(e.t2)}});
        db.exec("INSERT INTO EKIPT (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Günlük', :N, :W, :H, "
                ":L, :T, 'X')",
                {{"N", e.no}, {"W", e.w}, {"H", e.h}, {"L", e.sol}, {"T", e.ust}});
    }
    // Each row points at one table and column with a caption. Slips, customers and devices are all
    // represented, which is why a TEKNIKT row is inserted for each customer below.
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'FIRMA', 'Firma')");
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'SEMT', 'Semt')");
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (3, 'ARZ', 'BARIZ', 'Bildirilen Arıza')");
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (4, 'TEKNIKT', 'MARKA', 'Marka')");
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (5, 'ARZ', 'RTARIH', 'Randevu')");
    const struct {
        const char *kodu, *firma, *semt;
    } kartlar[] = {{"120.01", "Öztürk Bilişim Ltd. Şti.", "Kadıköy"}, {"120.02", "Akdeniz Yapı A.Ş.", "Ataşehir"},
                   {"120.03", "Çınar Tekstil", "Bakırköy"},            {"120.04", "Güneş Elektrik", "Şişli"}};
    for (const auto& k : kartlar) {
        db.exec("INSERT INTO KART (KODU, FIRMA, SEMT, SEHIR) VALUES (:K, :F, :S, 'İstanbul')",
                {{"K", k.kodu}, {"F", QString::fromUtf8(k.firma)}, {"S", QString::fromUtf8(k.semt)}});
        db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA) VALUES (:K, 'S1', 'Vortex')", {{"K", k.kodu}});
    }
    const QDateTime gun(QDate(2026, 12, 21), QTime(0, 0));
    // Team 0 matches no defined team, so slips 5107 to 5109 are unassigned. Slip 5101 has an entry
    // time but no exit, 5103 has both, and 5102 and 5108 are the urgent ones. The last text marks
    // a slip as selected.
    const struct {
        int no;
        const char *kodu;
        int ekip;
        const char *islah, *acil;
        bool girdi, cikti;
        const char* secim;
    } fisler[] = {{5101, "120.01", 1, "A", "H", true, false, ""},  {5102, "120.02", 1, "A", "E", false, false, "E"},
                  {5103, "120.03", 1, "*", "H", true, true, ""},   {5104, "120.04", 2, "B", "H", false, false, ""},
                  {5105, "120.02", 2, "A", "H", false, false, "E"}, {5106, "120.03", 3, "A", "H", false, false, ""},
                  {5107, "120.04", 0, "A", "H", false, false, ""},  {5108, "120.01", 0, "A", "E", false, false, ""},
                  {5109, "120.02", 0, "B", "H", false, false, ""}};
    // The times are offsets from midnight of the appointment day, giving 09:00 for entry and 11:00
    // for exit, and null where the flag is false. KNO is filled just for selected slips, tested by
    // the first character of secim: 5102 belongs to session user 99 and 5105 to user 8, so marks
    // of two users are present.
    for (const auto& f : fisler)
        db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, EKIPNO, ISLAH, ACIL, RTARIH, BARIZ, VSAAT, ASAAT, ISSIRANO, TOPLUSECIM, "
                "KNO) VALUES (:N, :K, 'S1', :E, :I, :A, :R, 'Kombi su akıtıyor', :V, :C, 0, :S, :KNO)",
                {{"N", f.no}, {"K", f.kodu}, {"E", f.ekip}, {"I", f.islah}, {"A", f.acil}, {"R", gun},
                 {"V", f.girdi ? QVariant(gun.addSecs(9 * 3600)) : QVariant()},
                 {"C", f.cikti ? QVariant(gun.addSecs(11 * 3600)) : QVariant()}, {"S", f.secim},
                 {"KNO", *f.secim ? QVariant(f.no == 5102 ? QStringLiteral("99") : QStringLiteral("8")) : QVariant()}});
    {
        // The name starts with the session user's code and the file lies in SistemKlasoru. Leaving
        // the block closes it, so its text is on disk before the board opens.
        QFile f(QDir(home.path()).filePath(QStringLiteral("99DefEkrEkipt.txt")));
        f.open(QIODevice::WriteOnly);
        f.write("Günlük;AFIS\n");
    }

    TfEkipTakip* b = EkipTakipAc();
    b->resize(1000, 620);
    // The board clears the user's own marks as it opens; show one again.
    db.exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS=5102");
    // The update above went straight to the database, so the board has to reload its teams before
    // the restored mark can appear.
    b->EkipleriYenile();
    b->odakla(b->kolon(1));
    // Slip 5101 is in team 1 and so can be found in this column. The handler call after it brings
    // the board in line with the new current slip before the picture is taken.
    b->kolon(1)->EkipQuery.Locate(QStringLiteral("AFIS"), 5101);
    b->VortaEkipDataSetAfterScroll(b->kolon(1)->EkipQuery);
    vx::testing::shoot(b, folder + "/ekiptakip_pano.png", QSize(1000, 620));
    // The job commands' dialogs and the distribution form, opened from team 1's first slip.
    {
        // These dialogs are stack objects filled by hand and rendered without a modal loop. The
        // block's end destroys them before the board is closed.
        TfEkipTopluIsGonder d;
        d.edEkipNo->setText(QStringLiteral("2"));
        vx::testing::shoot(&d, folder + "/ekiptopluisgonder.png");
        TfEkipTopluIsKapat k;
        k.edTakipKodu->setText(QStringLiteral("K"));
        k.edSonuc->setPlainText(QStringLiteral("Conta değiştirildi, test edildi."));
        k.edTeknisyen->setText(QStringLiteral("AHMET"));
        vx::testing::shoot(&k, folder + "/ekiptopluiskapat.png");
        TfKartAra a;
        a.edKodIcinde->setText(QStringLiteral("120"));
        vx::testing::shoot(&a, folder + "/kartara.png");
        // This list class is generic: the table name, title and hint passed here make it the team
        // list, and the helper calls add the two technician fields and a button. The button gets
        // an empty action because it is not pressed.
        TakipAsamaListesi l(b, QStringLiteral("EKIPM"), QStringLiteral("Ekip İşlemleri"),
                            QStringLiteral("Ekip Takip ekranında görmek istediğiniz ekipleri çift tıklayarak seçiniz"));
        ekipKisileriEkle(l, QStringLiteral("Teknisyen 1"), QStringLiteral("Teknisyen 2"), QStringLiteral("SELEMAN='E'"));
        isDokumuDugmesiEkle(l, [] {});
        l.btnListe->setText(QStringLiteral("Ömürlü Kontrol"));
        l.btnListe->show();
        // A team counts as shown when the board has a column for its number, so 1 gives true.
        l.doldur([b](double no) { return b->kolon(no) != nullptr; });
        l.Grid->setCurrentCell(1, 0);
        vx::testing::shoot(&l, folder + "/ekiplist.png", QSize(485, 340));
        // Opens the distribution form for slip 5101 in team 1, matching the slip made current on
        // the board.
        Tfekipgonder* g = ekipgonderAc(b, 5101, 1);
        vx::testing::shoot(g, folder + "/ekipgonder.png", QSize(640, 360));
        g->close();
    }
    b->close();

    Tfekiptgir* g = ekiptgirAc();
    vx::testing::shoot(g, folder + "/ekiptgir_liste.png", QSize(760, 480));
    // The double-click handler takes no row, so the query is first placed on team 1. The same form
    // then goes from its list to that team's record, which is why it is pictured twice.
    g->qry->Locate(QStringLiteral("EKIPNO"), 1);
    g->DBGrid1DblClick();
    vx::testing::shoot(g, folder + "/ekiptgir.png", QSize(760, 480));
    g->close();
    Tfekiptgirh* h = ekiptgirhAc();
    vx::testing::shoot(h, folder + "/ekiptgirh.png", QSize(760, 480));
    h->close();
    return 0;
}

// Runs during static initialisation, so the page is known by name before it is asked for. The
// unnamed namespace lets each page keep its own shotPage and registered without a clash.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("ekiptakip", shotPage);

} // namespace
