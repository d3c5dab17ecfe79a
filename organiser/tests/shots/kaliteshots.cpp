// Saves pictures of the quality documents' tracking board, the document list with its
// context menu, the folder editor and the document card over a scratch firm:
// organiser_shots kalite OUTDIR.
#include "core/sistemtablolari.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "framework/datagrid.h"
#include "framework/vxapplication.h"
#include "organiser/kalite_dokumanlist.h"
#include "organiser/kalite_dokumantakibi.h"
#include "organiser/kalite_sistemklasorleri.h"
#include "organiser/kysbelge.h"
#include "organiser/kysonay.h"
#include "organiser/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

namespace {

using namespace vx;

// Builds a small folder tree with seven documents at different approval steps, then photographs
// the forms in turn. The forms share this one set of rows, so a changed number here can alter
// several pictures.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "YVIEW", "PERS",
                       "KYSBELGE", "BELGEBLOB", "KAYITONAY", "KYSDIZIN", "KYSBELGED"});
    Database& db = firm.db();
    // The revisions' table has no definition of its own in the list above; its schema is derived
    // from that of KYSBELGE, so the two stay in step.
    createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), "KYSBELGE")));
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('KAYITONAYKYSSD','KAYITONAYKYSALL')");
    // Called after the tables and the YVIEW rows are in place, as the views are built over them.
    u4ViewlariOlustur(db);
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1418','1419','1420','1421')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_KYSBELGE','L_KYSBELGED')");
    testing::ScriptedDialogHost dialogs;
    // Opened before the approval steps are recorded below, so those calls already run with this
    // session's user and date.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerOrganiserForms();

    // ust is the number of the parent folder, and 0 marks a top-level one. Folders 4 and 5 hang
    // under 1, and 6 under 2.
    struct Klasor {
        int no, ust;
        const char* ad;
    };
    // The one parameter :N fills REFNO, ID and SIRANO alike, so folders sort in the order of their
    // numbers.
    for (const Klasor& k : {Klasor{1, 0, "Prosedürler"}, Klasor{2, 0, "Talimatlar"}, Klasor{3, 0, "Formlar"},
                            Klasor{4, 1, "Satın Alma"}, Klasor{5, 1, "Üretim"}, Klasor{6, 2, "Kalite Kontrol"}})
        db.exec("INSERT INTO KYSDIZIN (REFNO, ID, PARENT_ID, SIRANO, DIZINADI) VALUES (:N, :N, :U, :N, :A)",
                {{"N", k.no}, {"U", k.ust}, {"A", QString::fromUtf8(k.ad)}});
    // klasor is stored as MREFNO and must name one of the folders above. adimlar lists the
    // approval steps in the order they are recorded, and the last one is where the document
    // stands.
    struct Belge {
        int no;
        const char *dokno, *ad, *grup, *rev;
        int klasor;
        QStringList adimlar;
    };
    const Belge belgeler[] = {
        {1, "PR-01", "Doküman Kontrol Prosedürü.doc", "PR", "2", 1, {"DY", "DFB", "DFO"}},
        {2, "PR-02", "Satın Alma Prosedürü.doc", "PR", "1", 4, {"DY", "DFB", "DFO", "DRI"}},
        {3, "TL-01", "Giriş Kontrol Talimatı.doc", "TL", "3", 6, {"DY", "DFB"}},
        {4, "TL-02", "Kalibrasyon Talimatı.doc", "TL", "1", 6, {"DY"}},
        {5, "FR-01", "Düzeltici Faaliyet Formu.xls", "FR", "4", 3, {"DY", "DFB", "DFO", "DAI"}},
        {6, "FR-02", "Eğitim Katılım Formu.xls", "FR", "1", 3, {"DY", "DFB", "DFO"}},
        {7, "PR-03", "Üretim Planlama Prosedürü.doc", "PR", "2", 5, {"DY", "DFB", "DFR"}},
    };
    for (const Belge& b : belgeler) {
        db.exec("INSERT INTO KYSBELGE (REFNO, DOKNO, DOKADI, DKD, DOKGRUP, REVNO, MREFNO, YTARIH, REVTARIH) "
                "VALUES (:N, :D, :A, 'H', :G, :R, :K, '2026-11-02 00:00:00', '2026-12-01 00:00:00')",
                {{"N", b.no}, {"D", b.dokno}, {"A", QString::fromUtf8(b.ad)}, {"G", b.grup}, {"R", b.rev}, {"K", b.klasor}});
        // Steps go through KysOnayKaydet rather than plain inserts, after the document's own row
        // exists. Just "DFR" carries a note; the other steps pass an empty text.
        for (const QString& a : b.adimlar)
            KysOnayKaydet(db, b.no, a, a == "DFR" ? QStringLiteral("Madde 4 eksik") : QString(), QStringLiteral("AYILMAZ"));
    }
    KysOnayKaydet(db, 1, "MS", "Yeni sürüm dağıtıldı mı?", "MDEMIR");

    auto* pano = kalite_dokumantakibiAc();
    testing::shoot(pano, out + "/kalite-dokuman-takibi.png", QSize(1000, 620));

    Tfkalite_dokumanlist* l = kalite_dokumanlistAc("GEN", QStringLiteral("Tüm Dökümanlar"), nullptr);
    // Selects FR-02, so the menu below is built for a known document.
    l->qry->Locate("REFNO", 6);
    l->resize(1100, 520);
    testing::shoot(l, out + "/kalite-dokuman-listesi.png", QSize(1100, 520));
    // Called by hand because the menu is opened from code here; the form's handler has to set up
    // the entries before the menu shows.
    l->pmMenuPopup();
    l->pmMenu->popup(l->mapToGlobal(QPoint(420, 160)));
    testing::shoot(l->pmMenu, out + "/kalite-dokuman-menu-only.png");
    {
        // A menu is a window of its own, so grabbing the list leaves it out. It is painted in at
        // (420, 160), the same point where popup() placed it.
        QImage img = l->grab().toImage();
        QPainter p(&img);
        p.drawPixmap(QPoint(420, 160), l->pmMenu->grab());
        // The painter must be finished before the image it draws on is saved.
        p.end();
        img.save(out + "/kalite-dokuman-listesi-menu.png");
    }
    // The menu is closed first, so that the folder picture starts from the plain list again.
    l->pmMenu->hide();
    l->btnKlasorClick();
    testing::shoot(l, out + "/kalite-dokuman-listesi-klasor.png", QSize(1100, 520));

    auto* k = new Tfkalite_sistemklasorleri;
    k->cxDBTreeList1->expandAll();
    // Picks the second folder under the first top-level one, so folder 1 must keep at least two
    // children; with fewer, child(1) would be null.
    k->cxDBTreeList1->setCurrentItem(k->cxDBTreeList1->topLevelItem(0)->child(1));
    testing::shoot(k, out + "/kalite-sistem-klasorleri.png", QSize(420, 420));

    // Opens the card on document 4, TL-02, which has gone through a single step. The extra value
    // "H" is the same letter the rows above store in DKD.
    Tfkysbelge* c = kysbelgeAc(oneRecord("REFNO", 4, {.ek = {{"deger", "H"}}}));
    testing::shoot(c, out + "/kalite-dokuman-karti.png", QSize(900, 640));
    return 0;
}

// The name given here is the one the page is asked for by; the flag just gives the call a place to
// run before main.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("kalite", shotPage);

} // namespace
