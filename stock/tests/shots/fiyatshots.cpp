// Saves pictures of a price-update list with its lines, its filter dialog, the file chooser,
// the help window and the product tree: stock_shots fiyat <folder>; run under Xvfb.
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "reporting/exceldosyasec.h"
#include "stock/fguncelle_masraf_kar_gir.h"
#include "stock/fiyatguncelleme.h"
#include "stock/fiyatguncellemeyardim.h"
#include "stock/registerforms.h"
#include "stock/stokagac.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include "framework/dblookupedit.h"
#include "testing/shotpages.h"

#include <QCheckBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

namespace {

using namespace vx;

// Prepares five cards, then creates a price-update record whose filter dialog is answered by a
// scripted handler. The click on btnyeni opens that dialog, so the handler is registered first and
// takes its picture from inside the click. One line is then edited and the record posted before
// the main window is shot. The file chooser and the help window are shot on their own, and the
// product tree follows once its nodes are inserted.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKF", "STOKPAKET", "STOKALT", "STOKBARKOD", "STOKARZKOD", "STOKHAR", "DOVIZ",
                       "DEPO", "BELGE", "KART", "STOKRAF", "MHHESAPPLAN", "MHMASRAF", "FGUNCELLEM", "FGUNCELLEH",
                       "STOKAGAC"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '1385'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_FGUNCELLEH','L_LGUNCELLEM')");
    vx::testing::SessionScope scope(db);
    // Changes the session, so it comes after the SessionScope and before any window is opened.
    session().TutarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    // Columns are code, name, type, sale price, purchase price, MFIYAT and SAPKODU. The amounts
    // are text and are converted on insert.
    const char* cards[][7] = {{"MDM-01", "ADSL Modem", "M", "120", "95", "10", "SAP-100"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "M", "15", "9", "0", "SAP-105"},
                              {"ADP-12", "Güç Adaptörü 12 V", "M", "45", "30", "2,5", "SAP-112"},
                              {"RTR-02", "Kablosuz Yönlendirici", "M", "410", "318.4", "25", "SAP-202"},
                              {"PKT-OFIS", "Ofis İnternet Paketi", "P", "170", "0", "0", ""}};
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, GIRFIYAT, MFIYAT, SAPKODU, MARKA, SGRUP1) "
                "VALUES (:K, :C, :T, 'ADET', :S, :G, :M, :SAP, 'ZYX', 'AĞ')",
                {{"K", c[0]}, {"C", c[1]}, {"T", c[2]}, {"S", QString(c[3]).toDouble()}, {"G", QString(c[4]).toDouble()},
                 {"M", QString(c[5]).replace(',', '.').toDouble()}, {"SAP", c[6]}});

    Tffiyatguncelleme* f = fiyatguncellemeAc(false, false, QString());
    // Runs when a dialog of this class is opened modally. Capturing folder by reference works
    // because it outlives the clicks below.
    host.onModal("Tffguncelle_masraf_kar_gir", [f, &folder] {
        // The dialog is found as a child of the list window, so this depends on f being its
        // parent.
        auto* d = f->findChild<Tffguncelle_masraf_kar_gir*>();
        d->CheckBox1->click();
        // The five cards are all inserted with MARKA 'ZYX', so this text fits each of them.
        d->edtMarka->setText("ZYX");
        d->setModal(false);
        vx::testing::shoot(d, folder + "/fguncelle_filtre.png");
        // The button's own click code runs first, and the returned mrOk is the result handed back
        // for the modal call.
        d->btnTamam->click();
        return int(mrOk);
    });
    runGuarded([f] { f->btnyeni->click(); });
    // ACIKLAMA goes into the header dataset without an Edit call, relying on the record begun by
    // btnyeni. For the line, Locate has to come before Edit, because Edit works on the current
    // row, and Post completes the line before btnpost is clicked on the whole record.
    runGuarded([f] {
        f->dSet.FieldByName("ACIKLAMA").setValue(QStringLiteral("Aralık zammı"));
        f->lines.Locate("STOKKOD", "MDM-01");
        f->lines.Edit();
        f->lines.FieldByName("MASRAF").setValue(1.1);
        f->lines.FieldByName("KAR").setValue(1.25);
        f->lines.Post();
    });
    runGuarded([f] { f->btnpost->click(); });
    vx::testing::shoot(f, folder + "/fiyatguncelleme.png", QSize(1240, 520));

    // The chooser and the help window are plain local objects that are never run modally, so they
    // need no handler. The path put into Edit1 is only text for the picture, and no file is opened
    // here.
    Tfexceldosyasec chooser;
    chooser.Label1->setText(QStringLiteral("Seçilen excel belgesinde bulunan A sutunundaki Stok kodunu stok kartı ile "
                                           "eşleştirir. B sutununda alış fiyatı, C sutununda Montaj,D sutununda Kar, "
                                           "E sutununda Masraf olmalıdır. İlk satır başlıktır. Aktarım 2. satırdan başlar."));
    chooser.Edit1->setText(QStringLiteral("/home/muhasebe/fiyatlar_aralik.xlsx"));
    vx::testing::shoot(&chooser, folder + "/exceldosyasec.png");
    Tffiyatguncellemeyardim help;
    vx::testing::shoot(&help, folder + "/fiyatguncellemeyardim.png");

    // Each node is reference, parent reference, stock code and text. Parent 0 marks a top node,
    // and an empty code marks a group. Following 4 to 3 to 2 to 1 puts ADP-12 four levels deep.
    const std::tuple<int, int, const char*, const char*> nodes[] = {
        {1, 0, "", "İnternet"}, {2, 1, "", "Modemler"}, {3, 2, "MDM-01", "MDM-01"}, {4, 3, "ADP-12", "ADP-12"},
        {5, 1, "RTR-02", "Yönlendirici"}, {6, 0, "", "Kablolama"}, {7, 6, "KBL-05", "KBL-05"}};
    // SIRANO gets the reference number again, so siblings are numbered in the order of the array:
    // node 5 comes after node 2 under node 1.
    for (const auto& [ref, parent, kod, text] : nodes)
        db.exec("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) VALUES (:R, :U, :R2, :K, :A)",
                {{"R", ref}, {"U", parent}, {"R2", ref}, {"K", kod}, {"A", text}});
    auto* tree = new Tfstokagac;
    tree->show();
    tree->cxStokAgac->expandAll();
    // 3 is the reference of the MDM-01 node, not a row position. The nodes are expanded
    // beforehand, so its parents are already open.
    tree->setCurrentRefNo(3);
    vx::testing::shoot(tree, folder + "/stokagac.png", QSize(840, 620));
    tree->close();
    f->close();
    return 0;
}

// Runs during static initialisation, so the page is known by name before main looks it up; nothing
// reads the constant itself.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("fiyat", shotPage);

} // namespace
