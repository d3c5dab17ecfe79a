/*
 * Exercises the shortcut window, the menu tree and the quick-new popup against a temporary
 * database. The fixture fills YMENUSYS with four entries and opens a session for one user; the
 * tests then add, move or delete buttons and read MENUBTN back once the window is closed or
 * KisayolKaydet is called. Instead of real forms, replaced seams and form openers record what
 * would have been opened. Where a test opens the shortcut or tree window, it creates a Tfmenu
 * first.
 */
#include "fixture.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "framework/kisayolmenu.h"
#include "framework/menu.h"
#include "framework/ppyeni.h"
#include "framework/seams.h"
#include "framework/treemenu.h"
#include "framework/u4menu.h"
#include "testing/sessionscope.h"

#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace vx;

namespace {

const QString kUser = QStringLiteral("5");

class ShortcutTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YSAHA", "PARL", "KULLAN", "MENUBTN", "YMENUSYS", "YETKI", "YETKIH"});
        scope = std::make_unique<vx::testing::SessionScope>(firm->db(), kUser);
        // PARENT_ID is 0 for each row, so the tree can only get its nesting from the codes: 1605
        // and 1606 go under 16.
        int id = 0;
        for (const auto& [code, caption, image] :
             std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"16", "Finans", 1}, {"1605", "Cari Kartlar", 55}, {"1606", "Kasa", 12}, {"3202", "Döviz Kurları", 7}})
            firm->db().exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, IMAGEINDEX) VALUES (:I, 0, :C, :A, 'M_X', :M)",
                            {{"I", ++id}, {"C", code}, {"A", QString::fromUtf8(caption)}, {"M", image}});
    }
    void TearDown() override
    {
        // The session scope was built on the firm's database, so it goes before the firm does.
        scope.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }
    // Reads the saved buttons of one user as "code caption left,top", in code order, straight from
    // the table and not through the window.
    QStringList stored(const QString& user = kUser)
    {
        Query q(firm->db(), "SELECT MENU_SIRA, MENU_ADI, NLEFT, NTOP FROM MENUBTN WHERE KULNO = :K ORDER BY MENU_SIRA");
        q.bind("K", user);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3,%4").arg(q.text("MENU_SIRA"), q.text("MENU_ADI"), q.text("NLEFT"), q.text("NTOP"));
        return rows;
    }
    // Gives the buttons of the open window in the same format as stored(), so both can be checked
    // against the same strings. The rows are sorted, which keeps the order of creation out of the
    // comparison.
    static QStringList shown(const Tfkisayolmenu& f)
    {
        QStringList rows;
        for (const ShortcutRow& r : f.rows())
            rows << QStringLiteral("%1 %2 %3,%4").arg(r.code, r.caption).arg(r.left).arg(r.top);
        rows.sort();
        return rows;
    }
    static void drop(QWidget& target, const QMimeData& mime, const QPoint& at)
    {
        // Delivered as the window system would, past the application's drag bookkeeping.
        QDropEvent e(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in QWidget but public in QObject; as it is virtual, the call
        // through the base still reaches the widget's own handling.
        static_cast<QObject&>(target).event(&e);
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

TEST_F(ShortcutTest, ButtonsAreSavedAndComeBackForTheUserOnly)
{
    // Another user's row, with a code that does exist in the menu: it must neither show up for
    // this user nor be lost when this user's buttons are saved.
    firm->db().exec("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI, NLEFT, NTOP) VALUES ('9', '1606', 'Kasa', 1, 1)");
    firm->db().exec("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI, NLEFT, NTOP) VALUES (:K, '0000', 'Eski', 1, 1)",
                    {{"K", kUser}});
    Tfmenu w;
    {
        Tfkisayolmenu* f = kisayolmenuAc();
        EXPECT_TRUE(f->buttons().isEmpty()); // the entry "0000" is gone from the menu
        f->KisayolEkle(10, 20, "1605", "Cari Kartlar", 55);
        f->KisayolEkle(80, 20, "3202", "Döviz Kurları", 7);
        // The form sits in a subwindow, and closing that is what saves the buttons. The row
        // "0000", which got no button, is gone from the table afterwards.
        f->parentWidget()->close();
    }
    EXPECT_EQ(stored(), (QStringList{"1605 Cari Kartlar 10,20", "3202 Döviz Kurları 80,20"}));
    EXPECT_EQ(stored("9"), QStringList{"1606 Kasa 1,1"});
    // No event loop runs here, so deletions left pending by the close are carried out by hand
    // before the window is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Tfkisayolmenu* again = kisayolmenuAc();
    EXPECT_EQ(shown(*again), (QStringList{"1605 Cari Kartlar 10,20", "3202 Döviz Kurları 80,20"}));
    EXPECT_EQ(again->objectName(), "fkisayolmenu");
    EXPECT_EQ(w.findForm("fkisayolmenu"), again);
    EXPECT_EQ(again->buttons().first()->size(), QSize(55, 55));
    EXPECT_EQ(again->buttons().first()->toolTip(), "1605");
}

TEST_F(ShortcutTest, AButtonThatCannotBeWrittenIsNamedAfterTheOthersAreSaved)
{
    firm->db().exec("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI, NLEFT, NTOP) VALUES (:K, '1606', 'Kasa', 5, 5)",
                    {{"K", kUser}});
    Tfmenu w;
    Tfkisayolmenu* f = kisayolmenuAc();
    f->KisayolEkle(10, 10, "1605", "Cari Kartlar", 55);
    // Only one row for a user and code is accepted: the first 1605 is stored, this one is refused
    // and reported by its caption, and 3202 after it is still saved.
    f->KisayolEkle(90, 10, "1605", "Cari Kartlar (2)", 55); // the same entry twice
    f->KisayolEkle(170, 10, "3202", "Döviz Kurları", 7);
    // Saves the window while it stays open. The row 1606 was loaded as a button on opening, so it
    // is written back with the new ones.
    KisayolKaydet();
    EXPECT_EQ(host->texts(), QStringList{"Cari Kartlar (2)\r\nMenü kaydı yapılamadı"});
    EXPECT_EQ(host->lastCaption(), "Hata");
    EXPECT_EQ(stored(), (QStringList{"1605 Cari Kartlar 10,10", "1606 Kasa 5,5", "3202 Döviz Kurları 170,10"}));
}

TEST_F(ShortcutTest, AFailedSaveKeepsTheButtonsStored)
{
    firm->db().exec("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI, NLEFT, NTOP) VALUES (:K, '1606', 'Kasa', 5, 5)",
                    {{"K", kUser}});
    // A save that fails takes nothing with it.
    firm->db().exec("ALTER TABLE MENUBTN RENAME TO MENUBTN_OLD");
    // The first statement that names MENUBTN throws while the table is renamed. The row's values
    // are code, caption, left, top and image index.
    EXPECT_ANY_THROW(saveShortcuts(firm->db(), kUser, {{"1605", "Cari Kartlar", 1, 1, 55}}));
    firm->db().exec("ALTER TABLE MENUBTN_OLD RENAME TO MENUBTN");
    EXPECT_EQ(stored(), QStringList{"1606 Kasa 5,5"});
}

TEST_F(ShortcutTest, ALeafDroppedFromTheTreeBecomesAButtonThere)
{
    Tfmenu w;
    fillMenuTree(menuTreeModel(), layoutMenu(readMenuRows(firm->db(), "99")));
    Tftreemenu* tree = treemenuAc();
    Tfkisayolmenu* f = kisayolmenuAc();
    QStandardItemModel& m = menuTreeModel();
    const QModelIndex finans = m.index(0, 0);
    ASSERT_EQ(finans.data().toString(), "Finans");
    EXPECT_EQ(tree->dragMime(finans), nullptr); // a node with children does not drag
    // The caller owns what dragMime returns, hence the unique_ptr. Row 1 under Finans is 1606,
    // which follows 1605.
    const std::unique_ptr<QMimeData> leaf(tree->dragMime(m.index(1, 0, finans)));
    ASSERT_TRUE(leaf);
    EXPECT_TRUE(leaf->hasFormat(kMenuEntryMime));

    // The drop point becomes the button's top left corner, in the form's coordinates.
    drop(*f, *leaf, QPoint(120, 60));
    ASSERT_EQ(f->buttons().size(), 1);
    EXPECT_EQ(shown(*f), QStringList{"1606 Kasa 120,60"});
    EXPECT_EQ(f->buttons().first()->property("IMAGEINDEX").toInt(), 12);

    QMimeData text;
    // The text is a valid menu code, so it is the missing kMenuEntryMime format that keeps this
    // drop from adding a button.
    text.setText("1605");
    drop(*f, text, QPoint(10, 10));
    EXPECT_EQ(f->buttons().size(), 1);
}

TEST_F(ShortcutTest, DraggingAButtonMovesItWithoutOpeningItsFunction)
{
    Tfmenu w;
    QStringList dispatched;
    seams().u4fprg = [&](const QString& c) { dispatched << c; };
    Tfkisayolmenu* f = kisayolmenuAc();
    f->resize(400, 300);
    ShortcutButton* b = f->KisayolEkle(10, 10, "1605", "Cari Kartlar", 55);

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
    // The pointer goes from (20, 20) to (50, 45) inside the button, a shift of (30, 25), which
    // takes the button from (10, 10) to (40, 35). A move names no button of its own; the held left
    // one is in the state after it.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 45), b->mapToGlobal(QPointF(50, 45)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    // The button has followed the pointer, so the same grip point (20, 20) is under it again. A
    // press and release on one spot would pass for a click, yet after a drag nothing may be
    // dispatched.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(b->pos(), QPoint(40, 35));
    EXPECT_TRUE(dispatched.isEmpty());

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dispatched, QStringList{"1605"});
    EXPECT_EQ(b->pos(), QPoint(40, 35));

    f->parentWidget()->close();
    EXPECT_EQ(stored(), QStringList{"1605 Cari Kartlar 40,35"});
}

TEST_F(ShortcutTest, SilRemovesTheButtonThePopupWasOpenedOn)
{
    Tfmenu w;
    Tfkisayolmenu* f = kisayolmenuAc();
    f->KisayolEkle(10, 10, "1605", "Cari Kartlar", 55);
    ShortcutButton* kasa = f->KisayolEkle(80, 10, "1606", "Kasa", 12);
    QTest::mousePress(kasa, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(kasa, Qt::RightButton, {}, QPoint(5, 5));
    // The popup's action has no argument for its target; the right press leaves it in lastButton,
    // and the action triggered next removes that button.
    ASSERT_EQ(f->lastButton, kasa);
    f->PopupMenu1->actions().first()->trigger();
    EXPECT_EQ(shown(*f), QStringList{"1605 Cari Kartlar 10,10"});
    f->parentWidget()->close();
    EXPECT_EQ(stored(), QStringList{"1605 Cari Kartlar 10,10"});
}

TEST_F(ShortcutTest, TreeDispatchesLeavesAndOpensNodesWithEnter)
{
    Tfmenu w;
    QStringList dispatched;
    seams().u4fprg = [&](const QString& c) { dispatched << c; };
    fillMenuTree(menuTreeModel(), layoutMenu(readMenuRows(firm->db(), "99")));
    Tftreemenu* tree = treemenuAc();
    EXPECT_EQ(tree->windowTitle(), "Menü Ağacı");
    QTreeView* v = tree->tree_menu;
    const QModelIndex finans = v->model()->index(0, 0);
    v->setCurrentIndex(finans);
    // Finans has children, so Enter opens it and a second Enter closes it, while a double click on
    // it dispatches nothing.
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_TRUE(v->isExpanded(finans));
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_FALSE(v->isExpanded(finans));
    tree->tree_menuDblClick();
    EXPECT_TRUE(dispatched.isEmpty());

    // On a leaf, Enter and the double click each dispatch the code, which gives 1605 twice.
    v->setCurrentIndex(v->model()->index(0, 0, finans));
    QTest::keyClick(v, Qt::Key_Return);
    tree->tree_menuDblClick();
    EXPECT_EQ(dispatched, (QStringList{"1605", "1605"}));
}

TEST_F(ShortcutTest, QuickNewItemsFollowTheInsertRights)
{
    Tfmenu w;
    // Writes a row that refuses the user the right to insert in one module; modules without such a
    // row stay allowed.
    const auto deny = [this](const char* module) {
        firm->db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, :M, 'INS', 'H')",
                        {{"K", kUser}, {"M", module}});
    };
    for (const char* m : {"M_CARI_KART", "M_PZR_KART", "M_PZR_YETKILIKISI", "M_PZR_AKTBILGI", "M_SRV_SFISI",
                          "M_FAT_SATIS", "M_ISEMRI_PROGRAM_GIRISI"})
        deny(m);
    ppYeniDoldur();
    QStringList items;
    for (QAction* a : w.ppYeni->actions()) items << (a->isSeparator() ? "-" : a->text() + "/" + a->toolTip());
    EXPECT_EQ(items, (QStringList{"-", "Satış Teklifi/20", "Alınan Sipariş/40", "Satış İrsaliyesi/50", "Stok Kart/70",
                                  "Numaratör Bilgileri/80"}));
    // No module here opens their forms yet: the items show grey, so a click never does nothing.
    for (QAction* a : w.ppYeni->actions()) {
        EXPECT_TRUE(a->isSeparator() || !a->isEnabled()) << a->text().toStdString();
    }

    // The next user's items, and a right taken away after the menu was filled.
    QStringList opened;
    // Records the card type, the yeni flag as a digit and whether the main window is the owner:
    // type Y, true and w give "Y1 fmenu".
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        opened << o.ek.value("kartTipi").toString() + QString::number(int(o.yeni)) + (o.owner == &w ? " fmenu" : "");
        return nullptr;
    });
    auto others = yeniKayitAcSeam().scoped([&](const QString& kind, QWidget*) { opened << kind; });
    // User 6 has no refusals yet. The openers above are in place before the menu is filled again,
    // since items with nothing to open them come out grey; a count of 16 also shows that the old
    // items were replaced.
    session().KullaniciKodu = "6";
    ppYeniDoldur();
    EXPECT_EQ(w.ppYeni->actions().size(), 16);
    for (QAction* a : w.ppYeni->actions()) {
        EXPECT_TRUE(a->isSeparator() || a->isEnabled()) << a->text().toStdString();
    }
    w.ppYeni->actions().at(2)->trigger(); // "Kişi Kartı"
    w.ppYeni->actions().last()->trigger(); // " İş Emri"
    EXPECT_EQ(opened, (QStringList{"Y1 fmenu", "85"}));
    firm->db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('6', 'M_CARI_KART', 'INS', 'H')");
    // The item was filled while the right still existed and remains enabled, so the refusal has to
    // come from a second check at the click.
    w.ppYeni->actions().first()->trigger(); // "Cari Kart"
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(host->lastText(), "Bu bölüm için yetkiniz yok");
    // A number that belongs to no item opens nothing.
    ppYeniClick("99");
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
