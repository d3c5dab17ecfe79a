// Saves pictures of the quotation board in its standard arrangement, its stage dialog, the
// group card and the detail-card fields: quotations_shots tekliftakip <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/vxapplication.h"
#include "quotations/registerforms.h"
#include "quotations/tekliftakip2.h"
#include "quotations/tekstep2.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Shoots the stage dialog instead of running it.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    // Answers OK without showing anything, so a message cannot stop the unattended run.
    int message(const QString&, const QString&, int) override { return mrOk; }
    // Reports a cancelled input and leaves the caller's text untouched.
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // The function that would run the dialog is ignored, because it would wait for a user. The
    // dialog is found by object name, shown, pictured and hidden. Returning mrCancel makes the
    // caller treat it as dismissed.
    int modal(const QString& name, const std::function<int()>&) override
    {
        QWidget* w = nullptr;
        // allWidgets also covers widgets not shown yet, which the dialog still is at this point.
        // The isWindow test skips child widgets of the same name; with several matches the last
        // one wins.
        for (QWidget* top : QApplication::allWidgets())
            if (top->objectName() == name && top->isWindow()) w = top;
        if (!w) return mrCancel;
        w->show();
        // Showing and laying out a window can post further events, so one pass may not be enough
        // to get it painted.
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
        // Selects the first row, third column, once the grid is visible; the shorter round of
        // events below repaints it with the selection.
        if (auto* grid = w->findChild<QTableWidget*>(QStringLiteral("Grid"))) grid->setCurrentCell(0, 2);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        // The file name is fixed, so a second modal dialog in the same run would overwrite this
        // picture.
        w->grab().save(QDir(m_folder).filePath(QStringLiteral("teklif_gruplari.png")));
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

// Seeds a complete board first, because the forms read their groups, layout and parameters from
// the database and the system folder. The board comes before the group card and the field list,
// and the stage dialog is pictured from inside the board's own call through ShotHost.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Saving an image does not create missing directories, so the folder is made up front.
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "PERS", "TEKLIF",
                       "TEKSTEP2", "TEKSTEPEKR2", "TEKSTEPH2"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0163','0164')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TEKSTEP2','L_TEKSTEPH2','R_TEKLIF_ISLISTESI')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // A temporary system folder keeps the layout file written below out of any real one and is
    // removed when the function ends.
    QTemporaryDir home;
    session().SistemKlasoru = home.path();
    ShotHost host(folder);
    // Installed before any form opens, so that the board's modal call reaches ShotHost.
    setDialogHost(&host);
    registerQuotationsForms();

    for (const char* p : {"TEK2YENIKOD=A", "TEK2BEKKOD=B", "TEK2BITKOD=*", "TEK2EKIPSURE=0", "TEK2ACILRENK=8421631",
                          "TEK2BITISRENK=12632256", "TEK2BTNFONTCOL=0", "TEK2EKIPCOLNAME=FIRMA"}) {
        // Each entry splits at "=" into PARKOD and PARDATA: "TEK2BITKOD=*" becomes TEK2BITKOD and
        // "*". A value containing "=" itself would be cut short.
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('TEKLIF', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, SATELEMAN) VALUES ('AY', 'Ayşe Yılmaz', 'E')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, SATELEMAN) VALUES ('CD', 'Can Demir', 'E')");
    // Groups 11, 12 and 13 carry the same codes A, B and * as the three parameters above, and 14
    // is the only one with DETAY "E". Number 10 is left out, so numbers and positions differ from
    // there on. t1 and t2 must be PKODU values seeded above, or blank.
    const struct {
        int no;
        const char *ad, *islah, *detay, *t1, *t2;
    } gruplar[] = {{1, "Teklif Grubu 1", "", "H", "AY", "CD"}, {2, "Teklif Grubu 2", "", "H", "CD", ""},
                   {3, "Teklif Grubu 3", "", "H", "", ""},      {4, "Teklif Grubu 4", "", "H", "", ""},
                   {5, "Teklif Grubu 5", "", "H", "", ""},      {6, "Teklif Grubu 6", "", "H", "AY", ""},
                   {7, "Teklif Grubu 7", "", "H", "", ""},      {8, "Teklif Grubu 8", "", "H", "", ""},
                   {9, "Basılacaklar", "", "H", "", ""},         {11, "Gönderilecekler", "A", "H", "", ""},
                   {12, "Sipariş Bekleyenler", "B", "H", "", ""}, {13, "Bitenler", "*", "H", "", ""},
                   {14, "Detay Bilgi", "", "E", "", ""}};
    for (const auto& g : gruplar) {
        db.exec("INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK, TEKN, TEKN2) VALUES (:N, :A, :I, :D, "
                "8404992, 16776957, :T1, :T2)",
                {{"N", g.no}, {"A", QString::fromUtf8(g.ad)}, {"I", g.islah}, {"D", g.detay}, {"T1", g.t1}, {"T2", g.t2}});
        // Every group gets the same rectangle, so the columns start on top of each other and it is
        // StandartEkranYap that spreads them out.
        db.exec("INSERT INTO TEKSTEPEKR2 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Satış', :N, 150, "
                "200, 200, 200, 'X')",
                {{"N", g.no}});
    }
    // Each detail field is a table and column pair. The five rows draw on both TEKLIF and KART, so
    // the detail needs the customer joined to the quotation.
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'TEKLIF', 'EVRAKNO', 'Evrak No')");
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'FIRMA', 'Firma')");
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (3, 'TEKLIF', 'GECERTAR', 'Geçerlilik')");
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (4, 'TEKLIF', 'HAZIRLAYAN', 'Hazırlayan')");
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (5, 'KART', 'SEHIR', 'Şehir')");
    const struct {
        const char *kodu, *firma, *sehir;
    } kartlar[] = {{"120.01", "Öztürk Bilişim Ltd. Şti.", "İstanbul"}, {"120.02", "Akdeniz Yapı A.Ş.", "Antalya"},
                   {"120.03", "Çınar Tekstil", "Bursa"},                {"120.04", "Güneş Elektrik", "İzmir"}};
    for (const auto& k : kartlar)
        db.exec("INSERT INTO KART (KODU, FIRMA, SEHIR) VALUES (:K, :F, :S)",
                {{"K", k.kodu}, {"F", QString::fromUtf8(k.firma)}, {"S", QString::fromUtf8(k.sehir)}});
    // EKIPNO 0 matches no group row: 1206, 1207 and 1208 carry only the codes A, B and * of groups
    // 11, 12 and 13. Group 1 gets three quotations, among them 1202, the single one with ACIL "E".
    const struct {
        int no;
        const char *kodu;
        int ekip;
        const char *islah, *acil;
    } teklifler[] = {{1201, "120.01", 1, "A", "H"}, {1202, "120.02", 1, "A", "E"}, {1203, "120.03", 1, "B", "H"},
                     {1204, "120.04", 2, "A", "H"}, {1205, "120.02", 3, "*", "H"}, {1206, "120.03", 0, "A", "H"},
                     {1207, "120.04", 0, "B", "H"}, {1208, "120.01", 0, "*", "H"}, {1209, "120.01", 6, "B", "H"},
                     {1210, "120.02", 9, "A", "H"}, {1211, "120.03", 4, "A", "H"}};
    for (const auto& t : teklifler)
        db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, GECERTAR, KODU, EKIPNO, ISLAH, ACIL, ISSIRANO, "
                "HAZIRLAYAN) VALUES (:N, 'Verilen', :E, :T, :G, :K, :P, :I, :A, 0, 'AY')",
                {{"N", t.no}, {"E", QStringLiteral("TK-%1").arg(t.no)}, {"T", QDateTime(QDate(2026, 12, 18), QTime())},
                 {"G", QDateTime(QDate(2027, 1, 18), QTime())}, {"K", t.kodu}, {"P", t.ekip}, {"I", t.islah},
                 {"A", t.acil}});
    {
        // The 99 prefix repeats the user given to SessionScope, and "Satış" must equal the
        // EKRSETNAME stored with the group rectangles. The inner scope closes the file, so its
        // text is on disk before the board opens.
        QFile f(QDir(home.path()).filePath(QStringLiteral("99DefEkrTekTakip2.txt")));
        f.open(QIODevice::WriteOnly);
        f.write("Satış;FIRMA\n");
    }

    TfTeklifTakip2* b = TeklifTakip2Ac();
    // The board gets its final size, the one used for the picture, before the standard arrangement
    // is applied.
    b->resize(1212, 852);
    b->show();
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    b->StandartEkranYap();
    b->odakla(b->kolon(1));
    // Quotation 1202 belongs to group 1, so it is looked up in that column. The scroll handler is
    // then called with the same query to bring the detail to this row.
    b->kolon(1)->EkipQuery.Locate(QStringLiteral("FISNO"), 1202);
    b->VortaEkipDataSetAfterScroll(b->kolon(1)->EkipQuery);
    vx::testing::shoot(b, folder + "/teklif_pano.png", QSize(1212, 852));
    // Ends up in ShotHost::modal, which saves the stage dialog's picture and answers cancel, so no
    // quotation is moved.
    b->AsamaSec();
    b->close();

    Tftekstep2* kart = tekstep2Ac();
    kart->qry->Refresh();
    // Group 1 has both TEKN and TEKN2 filled, which makes its card show more than most others
    // would.
    kart->qry->Locate(QStringLiteral("EKIPNO"), 1);
    kart->DBGrid1DblClick();
    vx::testing::shoot(kart, folder + "/teklif_grup_karti.png", QSize(760, 420));
    Tfteksteph2* sahalar = teksteph2Ac();
    vx::testing::shoot(sahalar, folder + "/teklif_detay_sahalari.png", QSize(760, 360));
    return 0;
}

// The other picture page uses the same two names; the unnamed namespace keeps them apart, and the
// registered text tells the pages apart on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("tekliftakip", shotPage);

} // namespace
