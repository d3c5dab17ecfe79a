// Saves pictures of the activity board (step, state and card panels) and of its steps' list
// dialog: fieldteams_shots akttakip <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/akttakip.h"
#include "fieldteams/aktsteplist.h"
#include "fieldteams/registerforms.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Fills an empty temporary firm with steps, customers, activities and settings, then opens the
// board on it and renders the board and its dialog to PNG files. ShotHost stands in for the user:
// a question raised by a form gets a fixed answer at once, so an unattended run cannot hang on it.
// shotPage works in a strict order: application, tables, session and dialog host first, then the
// rows and the layout file, and last the forms that read them. The registration at the end makes
// the page callable by name.
class ShotHost : public DialogHost {
public:
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // The passed function is not called, so a dialog routed through here does not open and its
    // caller sees a cancel.
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

} // namespace

// Expects the folder in argv[1], with no page name before it, and falls back to the current
// directory. Locals are destroyed in reverse order, so the session scope ends before the firm
// whose database it uses.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YITML", "YITMLKD", "YRAPHAR",
                       "YRAPHARM", "YETKI", "YETKIH", "KULLANH", "NOLAR", "LOGBILGI", "OKOD", "PERS", "KART",
                       "GORUSMELER", "AKTSTEP", "AKTSTEPEKR", "AKTSTEPH"});
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    QTemporaryDir home;
    session().SistemKlasoru = home.path();
    ShotHost host;
    setDialogHost(&host);
    registerFieldteamsForms();

    for (const char* p : {"AKTYENIKOD=Y", "AKTBEKKOD=B", "AKTBITKOD=T", "AKTEKIPSURE=0", "AKTACILRENK=8421631",
                          "AKTBITISRENK=12632256", "AKTCALISRENK=8454016", "AKTBTNFONTCOL=0", "AEKIPCOLNAME1=KODU",
                          "AEKIPCOLWIDTH1=60", "AEKIPCOLNAME2=FIRMA", "AEKIPCOLWIDTH2=100", "AEKIPCOLNAME3=RSAAT",
                          "AEKIPCOLWIDTH3=50"}) {
        // "AKTYENIKOD=Y" is stored as PARKOD AKTYENIKOD with PARDATA Y. A value must not hold a
        // second "=", because just the first two pieces are kept.
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('AKTEKIP', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    // The last four numbers are left, top, width and height, laid out with 6 pixel gaps: 8 + 235 +
    // 6 = 249 starts the second column and 8 + 300 + 6 = 314 the second row. Step 20 is 476 wide
    // to span two columns and their gap. The furthest edges are 966 and 564, which fit the 1000 x
    // 620 picture.
    const struct {
        int no;
        const char *ad, *islah, *detay, *t1, *t2;
        int sol, ust, w, h;
    } adimlar[] = {{1, "Ziyaret - Merkez", "", "H", "AYŞE", "MEHMET", 8, 8, 235, 300},
                   {2, "Telefon Görüşmesi", "", "H", "ZEYNEP", "", 249, 8, 235, 300},
                   {3, "Sunum", "", "H", "", "", 490, 8, 235, 300},
                   {10, "Yeni Aktiviteler", "Y", "H", "", "", 731, 8, 235, 300},
                   {11, "Bekleyenler", "B", "H", "", "", 731, 314, 235, 250},
                   {20, "Aktivite Detayı", "", "E", "", "", 8, 314, 476, 250}};
    for (const auto& e : adimlar) {
        db.exec("INSERT INTO AKTSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK, TEKN, TEKN2) VALUES (:N, :A, :I, :D, "
                "8404992, 16776957, :T1, :T2)",
                {{"N", e.no}, {"A", QString::fromUtf8(e.ad)}, {"I", e.islah}, {"D", e.detay},
                 {"T1", QString::fromUtf8(e.t1)}, {"T2", QString::fromUtf8(e.t2)}});
        // The set name here must equal the one written to 99DefEkr.txt below; change both
        // together.
        db.exec("INSERT INTO AKTSTEPEKR (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Satış', :N, :W, "
                ":H, :L, :T, 'X')",
                {{"N", e.no}, {"W", e.w}, {"H", e.h}, {"L", e.sol}, {"T", e.ust}});
    }
    // DOSYA and SAHA together name a table and column, such as KART.FIRMA. The four columns chosen
    // here are filled by the inserts that follow.
    db.exec("INSERT INTO AKTSTEPH (AKTSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'FIRMA', 'Firma')");
    db.exec("INSERT INTO AKTSTEPH (AKTSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'SEMT', 'Semt')");
    db.exec("INSERT INTO AKTSTEPH (AKTSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (3, 'GORUSMELER', 'ACIKLAMA', 'Konu')");
    db.exec("INSERT INTO AKTSTEPH (AKTSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (4, 'GORUSMELER', 'RTARIH', 'Randevu')");
    const struct {
        const char *kodu, *firma, *semt;
    } kartlar[] = {{"120.01", "Öztürk Bilişim Ltd. Şti.", "Kadıköy"}, {"120.02", "Akdeniz Yapı A.Ş.", "Ataşehir"},
                   {"120.03", "Çınar Tekstil", "Bakırköy"},            {"120.04", "Güneş Elektrik", "Şişli"}};
    for (const auto& k : kartlar)
        db.exec("INSERT INTO KART (KODU, FIRMA, SEMT, SEHIR) VALUES (:K, :F, :S, 'İstanbul')",
                {{"K", k.kodu}, {"F", QString::fromUtf8(k.firma)}, {"S", QString::fromUtf8(k.semt)}});
    const QDateTime gun(QDate(2026, 12, 21), QTime(0, 0));
    // Times of day are stored as an offset from 30 December 1899, the zero day of OLE dates, so
    // hour 9 becomes 09:00 on that day.
    const QDateTime sifir(QDate(1899, 12, 30), QTime(0, 0));
    // Rows with adim 0 belong to no defined step, and saat 0 is stored as a null time, not as
    // midnight. The flags give three stages: 7101 has started at 09:00 with no end, 7103 ran from
    // 14:00 to 14:45 (2700 seconds), and 7102 has neither time.
    const struct {
        int no;
        const char* kodu;
        int adim;
        const char *islah, *acil;
        bool basladi, bitti;
        int saat;
    } gorusmeler[] = {{7101, "120.01", 1, "Y", "H", true, false, 9},  {7102, "120.02", 1, "Y", "E", false, false, 11},
                      {7103, "120.03", 1, "T", "H", true, true, 14},  {7104, "120.04", 2, "B", "H", false, false, 10},
                      {7105, "120.02", 2, "Y", "H", false, false, 15}, {7106, "120.03", 3, "Y", "H", false, false, 16},
                      {7107, "120.04", 0, "Y", "H", false, false, 0},  {7108, "120.01", 0, "Y", "E", false, false, 0},
                      {7109, "120.02", 0, "B", "H", false, false, 0}};
    for (const auto& g : gorusmeler)
        db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, EKIPNO, ISLAH, ACIL, TARIH, RTARIH, RSAAT, ACIKLAMA, BASSAAT, "
                "BITSAAT, ISSIRANO) VALUES (:N, :K, :E, :I, :A, :G, :R, :S, 'Yeni ürün tanıtımı', :B, :C, 0)",
                {{"N", g.no}, {"K", g.kodu}, {"E", g.adim}, {"I", g.islah}, {"A", g.acil}, {"G", gun.addDays(-3)},
                 {"R", gun}, {"S", g.saat ? QVariant(sifir.addSecs(g.saat * 3600)) : QVariant()},
                 {"B", g.basladi ? QVariant(sifir.addSecs(g.saat * 3600)) : QVariant()},
                 {"C", g.bitti ? QVariant(sifir.addSecs(g.saat * 3600 + 2700)) : QVariant()}});
    {
        // The inner block destroys the QFile, which flushes and closes it before the board is
        // opened.
        QFile f(QDir(home.path()).filePath(QStringLiteral("99DefEkr.txt")));
        f.open(QIODevice::WriteOnly);
        f.write("Satış;GORUSNO\n");
    }

    TfAktTakip* b = AktTakipAc();
    b->resize(1000, 620);
    b->odakla(b->kolon(1));
    // Activity 7101 is in step 1, so this column's query can find it. The scroll handler is then
    // called directly, so the picture does not depend on Locate raising it.
    b->kolon(1)->EkipQuery.Locate(QStringLiteral("GORUSNO"), 7101);
    b->VortaEkipDataSetAfterScroll(b->kolon(1)->EkipQuery);
    vx::testing::shoot(b, folder + "/akttakip_pano.png", QSize(1000, 620));
    {
        Tfaktsteplist l(b);
        // Tells the dialog which steps are on the board by looking for a direct child panel named
        // after the number: 10.0 is formatted as "10", giving "N_10". QString::number keeps six
        // significant digits, so this works for step numbers below a million.
        l.doldur([b](double no) {
            return b->EkipZemin->findChild<EkipPaneli*>(QStringLiteral("N_") + QString::number(no), Qt::FindDirectChildrenOnly)
                   != nullptr;
        });
        l.Grid->setCurrentCell(1, 0);
        // Qt signals a change of current cell only when it differs, so visiting row 1 first makes
        // the return to row 0 count as a change.
        l.Grid->setCurrentCell(0, 0);
        vx::testing::shoot(&l, folder + "/aktsteplist.png", QSize(485, 340));
    }
    b->close();
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("akttakip", shotPage);

} // namespace
