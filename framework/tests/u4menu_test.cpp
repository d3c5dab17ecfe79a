/*
 * Builds the program's menu from database rows and checks it in its two forms, the main menu bar
 * and the tree model. Rows and rights are written to a temporary firm, a session picks the user,
 * u4menuyap builds, and small helpers flatten the outcome into lists of codes. Triggered entries
 * arrive in calls through a seam. Rows, user and main window must be in place before u4menuyap
 * runs. Further tests cover forms and routines found by name, modal forms, and opening files with
 * outside programs.
 */
#include "fixture.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4dosyaui.h"
#include "framework/u4menu.h"
#include "testing/sessionscope.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QSet>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vx;

namespace {

// A row of YMENUSYS. Parent 0 marks a top entry, and each level adds two digits to the code: 10,
// then 1001, then 100301.
struct Row {
    int id;
    int parent;
    QString code;
    QString caption;
    QString module;
};

bool isSeparator(const Row& r)
{
    return r.caption == QLatin1String("-");
}

// The rows of the menu the build compiles into the definition file.
std::vector<Row> definitionRows()
{
    const auto sys = vx::testing::openSysdef();
    // Sorting the codes as text gives menu order, since a parent's code is the start of its
    // children's: 10, 1001, 1002, 20. The tests use this order as the expected one.
    Query q(*sys, QStringLiteral("SELECT ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE FROM YMENUSYS ORDER BY MENU_SIRA"));
    q.exec();
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()});
    return rows;
}

// Opens and commits its own transaction, so it is to be called outside one. One prepared query is
// bound anew for each row.
void insertRows(Database& db, const std::vector<Row>& rows)
{
    db.beginTransaction();
    Query ins(db, QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, IMAGEINDEX) "
                                 "VALUES (:ID, :PARENT_ID, :MENU_SIRA, :MENU_ADI, :MENU_DEFINE, :IMAGEINDEX)"));
    for (const Row& r : rows) {
        ins.bind(QStringLiteral("ID"), r.id);
        ins.bind(QStringLiteral("PARENT_ID"), r.parent);
        ins.bind(QStringLiteral("MENU_SIRA"), r.code);
        ins.bind(QStringLiteral("MENU_ADI"), r.caption);
        ins.bind(QStringLiteral("MENU_DEFINE"), r.module);
        // Keeps the image number between 0 and 79: id 163 gets 3.
        ins.bind(QStringLiteral("IMAGEINDEX"), r.id % 80);
        ins.exec();
    }
    db.commitTransaction();
}

// Writes one right, where E allows and H refuses. The module name also fills PRGADI, so the
// captions of the menu play no part here.
void grant(Database& db, const QString& user, const QString& module, const QString& right)
{
    db.exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES (:KNO, :MODUL, :MODUL, :YETKI)"),
            {{QStringLiteral("KNO"), user}, {QStringLiteral("MODUL"), module}, {QStringLiteral("YETKI"), right}});
}

// One item of the built main menu, in menu order.
struct Item {
    // Taken from the action's tool tip, which is where the built menu keeps the code.
    QString code;
    QString text;
    bool shown;    // visible, and so is every item above it
    bool submenu;
    bool separator;
    // Belongs to the menu, so an Item is for use before the next rebuild.
    QAction* action;
};

// Walks depth first, a parent before its children, which matches the order of the codes.
// Visibility is handed down, so an entry below a hidden parent counts as not shown even if its own
// action is visible.
void collect(const QList<QAction*>& actions, bool parentShown, QList<Item>& out)
{
    for (QAction* a : actions) {
        const bool shown = parentShown && a->isVisible();
        out << Item{a->toolTip(), a->text(), shown, a->menu() != nullptr, a->isSeparator(), a};
        if (a->menu()) collect(a->menu()->actions(), shown, out);
    }
}

QList<Item> menuItems()
{
    // Reads the global fmenu, so a Tfmenu must exist when this is called.
    QList<Item> items;
    collect(fmenu->MainMenu1->actions(), true, items);
    return items;
}

QStringList shownCodes(const QList<Item>& items)
{
    QStringList codes;
    for (const Item& i : items)
        if (i.shown) codes << i.code;
    return codes;
}

void collectTree(const QStandardItem* parent, QStringList& codes, QStringList& texts)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        const QStandardItem* node = parent->child(r);
        codes << menuCodeOf(node->index());
        texts << node->text();
        // A hidden entry has to be missing from the tree rather than be there with the visible
        // mark off, so every node met must carry the mark.
        EXPECT_TRUE(node->data(MenuVisibleRole).toBool());
        collectTree(node, codes, texts);
    }
}

QStringList treeCodes(QStringList* texts = nullptr)
{
    QStringList codes, t;
    collectTree(menuTreeModel().invisibleRootItem(), codes, t);
    if (texts) *texts = t;
    return codes;
}

class U4MenuTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The firm comes before the window and goes after it in TearDown, so the window never
        // outlives the database.
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({QStringLiteral("YMENUSYS"), QStringLiteral("YETKI")});
        window = std::make_unique<Tfmenu>();
        // Records the code instead of running a program, which lets a test trigger every leaf
        // without opening anything.
        seams().u4fprg = [this](const QString& code) { calls << code; };
    }
    void TearDown() override
    {
        window.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<Tfmenu> window;
};

TEST_F(U4MenuTest, TheAdministratorGetsEveryEntryInCodeOrderAndLeavesDispatch)
{
    const std::vector<Row> rows = definitionRows();
    // Without this floor an empty definition file would let all comparisons pass, empty list
    // against empty list.
    ASSERT_GT(rows.size(), 400u);
    insertRows(firm->db(), rows);
    // User 99 is the administrator. No right is stored for him here, so a missing right row does
    // not hide anything from him.
    vx::testing::SessionScope scope(firm->db(), QStringLiteral("99"));

    u4menuyap(true);

    QStringList expected, expectedTree, expectedTexts;
    // The expected lists come from the rows themselves: M_YTK is left out even for the
    // administrator, separators are in the main menu but not in the tree, and tree captions lose
    // their ampersands.
    for (const Row& r : rows) {
        if (r.module == QLatin1String("M_YTK")) continue;
        expected << r.code;
        if (!isSeparator(r)) {
            expectedTree << r.code;
            expectedTexts << QString(r.caption).remove(u'&');
        }
    }
    const QList<Item> items = menuItems();
    EXPECT_EQ(shownCodes(items), expected);
    // Compares all built items with the shown ones, so nothing may be built and merely hidden.
    EXPECT_EQ(items.size(), expected.size());
    QStringList texts;
    EXPECT_EQ(treeCodes(&texts), expectedTree);
    EXPECT_EQ(texts, expectedTexts);

    // Top-level captions get two blanks and an Alt letter of their own; only leaves are
    // bound to the dispatcher.
    EXPECT_EQ(items.first().text, QStringLiteral("&") + rows.front().caption + QStringLiteral("  "));
    // Collects the letter after each ampersand in upper case; the set is as large as the number of
    // top menus only if no two share one.
    QSet<QString> keys;
    int tops = 0;
    for (QAction* a : fmenu->MainMenu1->actions()) {
        if (a->isSeparator()) continue;
        ++tops;
        const int amp = int(a->text().indexOf(u'&'));
        // Stops here on a caption without an ampersand, since the line below would otherwise take
        // its first letter for the Alt letter.
        ASSERT_GE(amp, 0) << a->text().toStdString();
        keys.insert(a->text().mid(amp + 1, 1).toUpper());
    }
    EXPECT_EQ(keys.size(), tops) << "two top menus share an Alt letter";
    QStringList leaves;
    for (const Item& i : items) {
        // A separator or an entry with a submenu must not dispatch. trigger() calls through at
        // once, so calls fills in the same order as leaves.
        if (i.separator || i.submenu) continue;
        leaves << i.code;
        i.action->trigger();
    }
    EXPECT_EQ(calls, leaves);
    EXPECT_TRUE(leaves.contains(QStringLiteral("3501")));
    EXPECT_FALSE(leaves.contains(QStringLiteral("0210")));
}

TEST_F(U4MenuTest, AnOrdinaryUserSeesExactlyWhatHisRightsAllow)
{
    const std::vector<Row> rows = definitionRows();
    insertRows(firm->db(), rows);
    Database& db = firm->db();
    // Grants every entry, M_YTK included, so its absence below cannot come from a missing right.
    db.exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) "
                           "SELECT '17', MENU_DEFINE, MENU_ADI, 'E' FROM YMENUSYS WHERE MENU_DEFINE<>'MENU_SEPARATOR'"));
    // A refused top entry, a refused leaf, and a parent without any right row whose previous
    // sibling is a leaf.
    db.exec(QStringLiteral("UPDATE YETKI SET YETKI='H' WHERE KNO='17' AND MODUL IN ('M_FINANS', 'M_SRV_EKIP')"));
    // Deletes the row instead of setting H: for an ordinary user no row at all means refused.
    db.exec(QStringLiteral("DELETE FROM YETKI WHERE KNO='17' AND MODUL='M_SIPARIS_RAPOR'"));
    vx::testing::SessionScope scope(db, QStringLiteral("17"));

    u4menuyap(true);

    QStringList expected, expectedTree;
    // Refusing a top entry or a parent takes its whole branch, hence the prefixes 16 and 1113,
    // while 0201 is one leaf and is compared in full.
    for (const Row& r : rows) {
        if (r.module == QLatin1String("M_YTK") || r.code.startsWith(QLatin1String("16"))
            || r.code == QLatin1String("0201") || r.code.startsWith(QLatin1String("1113")))
            continue;
        expected << r.code;
        if (!isSeparator(r)) expectedTree << r.code;
    }
    const QList<Item> items = menuItems();
    EXPECT_EQ(shownCodes(items), expected);
    EXPECT_EQ(treeCodes(), expectedTree);
    // Goes over all items, not just the shown ones: the refused top branch must not be built at
    // all.
    for (const Item& i : items)
        EXPECT_FALSE(i.code.startsWith(QLatin1String("16"))) << i.code.toStdString();

    // The entry before the parent that is missing keeps its own click.
    const auto it = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.code == "1109"; });
    // The iterator is dereferenced next, so a missing entry has to end the test here.
    ASSERT_NE(it, items.end());
    EXPECT_FALSE(it->submenu);
    it->action->trigger();
    EXPECT_EQ(calls, QStringList{"1109"});
}

TEST_F(U4MenuTest, HiddenParentsHideTheirBranchAndSeparatorsFollowTheirParent)
{
    insertRows(firm->db(), {{1, 0, "10", "&A", "M_A"},
                            {2, 1, "1001", "A&1", "M_A1"},
                            {3, 1, "1002", "-", "MENU_SEPARATOR"},
                            {4, 1, "1003", "A3", "M_A3"},
                            {5, 4, "100301", "A31", "M_A31"},
                            {6, 0, "20", "B", "M_B"},
                            {7, 6, "2001", "B1", "M_B1"},
                            {8, 6, "2002", "-", "MENU_SEPARATOR"},
                            {9, 6, "2003", "Genel", "M_YTK"}});
    Database& db = firm->db();
    // The only right row the administrator has, and it refuses; what has no row stays open to him.
    // For user 18 the missing row of M_A3 removes 1003 together with 100301.
    grant(db, "99", "M_A3", "H");
    grant(db, "17", "M_A", "E");
    grant(db, "17", "M_A1", "E");
    grant(db, "17", "M_A3", "E");
    grant(db, "17", "M_A31", "H");
    grant(db, "17", "M_B", "H");
    grant(db, "17", "M_B1", "E");
    grant(db, "17", "M_YTK", "E");
    grant(db, "18", "M_A", "E");
    grant(db, "18", "M_A1", "E");

    struct Case {
        const char* user;
        QStringList items;   // every item built, in order
        QStringList shown;   // the ones a user sees
        QStringList tree;
        QStringList leaves;  // items that dispatch
    };
    const Case cases[] = {
        // A refused right hides the entry and its branch for the administrator too; a
        // top entry always shows.
        {"99", {"10", "1001", "1002", "1003", "100301", "20", "2001", "2002"},
         {"10", "1001", "1002", "20", "2001", "2002"}, {"10", "1001", "20", "2001"}, {"1001", "100301", "2001"}},
        // The child refused, its parent becomes a leaf; a child of a refused top entry and
        // a separator under it are left out.
        {"17", {"10", "1001", "1002", "1003"}, {"10", "1001", "1002", "1003"}, {"10", "1001", "1003"},
         {"1001", "1003"}},
        {"18", {"10", "1001", "1002"}, {"10", "1001", "1002"}, {"10", "1001"}, {"1001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Lives for one round, so each user's session ends before the next begins.
        vx::testing::SessionScope scope(db, QString::fromLatin1(c.user));
        u4menuyap(true);
        const QList<Item> items = menuItems();
        QStringList built, leaves;
        for (const Item& i : items) {
            built << i.code;
            // Codes of two digits are top entries and do not count as leaves, even when nothing is
            // left below them.
            if (!i.separator && !i.submenu && i.code.size() > 2) leaves << i.code;
        }
        EXPECT_EQ(built, c.items);
        EXPECT_EQ(shownCodes(items), c.shown);
        EXPECT_EQ(treeCodes(), c.tree);
        EXPECT_EQ(leaves, c.leaves);
    }
    // The menu of the last user, 18, still stands. Its captions were stored as &A and A&1, and the
    // tree shows them without the ampersand.
    QStringList texts;
    treeCodes(&texts);
    EXPECT_EQ(texts, (QStringList{"A", "A1"}));
}

TEST_F(U4MenuTest, TheTreeIsRefilledWithoutTouchingTheMainMenu)
{
    insertRows(firm->db(), {{1, 0, "10", "A", "M_A"}, {2, 1, "1001", "A1", "M_A1"}});
    vx::testing::SessionScope scope(firm->db(), QStringLiteral("99"));
    u4menuyap(true);
    // Added after the first build, so the new row is known to the database but not yet to either
    // view.
    insertRows(firm->db(), {{3, 1, "1002", "A2", "M_A2"}});

    // With false only the tree is read again; the main menu keeps its two entries until the call
    // with true.
    u4menuyap(false);
    EXPECT_EQ(treeCodes(), (QStringList{"10", "1001", "1002"}));
    EXPECT_EQ(shownCodes(menuItems()), (QStringList{"10", "1001"}));

    u4menuyap(true);
    EXPECT_EQ(shownCodes(menuItems()), (QStringList{"10", "1001", "1002"}));
    // A rebuild must replace the old menus, not add to them: one top entry means one QMenu
    // directly under the bar.
    EXPECT_EQ(fmenu->MainMenu1->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(U4MenuTest, WithoutAConnectionTheMenuIsNotBuilt)
{
    // The firm's database exists, but without a SessionScope the session has no connection to it,
    // and the call reports that by throwing.
    EXPECT_THROW(u4menuyap(true), DbError);
}

TEST_F(U4MenuTest, FormClassesOpenByName)
{
    struct Case {
        const char* cls;
        bool modal;
        bool mdi;
    };
    const Case cases[] = {{"Tfdeneme", false, true}, {"Tfpencere", false, false}, {"Tfmodal", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        host->clear();
        // Turns null when the widget is deleted, which is how the checks below see whether a form
        // was freed.
        QPointer<QWidget> created;
        declareForm({.formClass = QString::fromLatin1(c.cls), .mdiChild = c.mdi}, [&created, &c]() -> QWidget* {
            QWidget* w = c.modal ? new QDialog : new QWidget;
            created = w;
            return w;
        });
        u4FormAc(QString::fromLatin1(c.cls), c.modal);
        // Taken back right after opening, so that a failed assertion cannot leave the class
        // declared, and the open form must do without its declaration.
        undeclareForm(QString::fromLatin1(c.cls));
        if (c.modal) {
            ASSERT_EQ(host->shown().size(), 1);
            EXPECT_EQ(host->shown()[0].kind, "modal");
            EXPECT_EQ(host->shown()[0].text, c.cls);
            EXPECT_TRUE(created.isNull()); // freed once it returns
            continue;
        }
        ASSERT_FALSE(created.isNull());
        // The object name is the class name without its first letter: Tfdeneme becomes fdeneme.
        EXPECT_EQ(created->objectName(), QString::fromLatin1(c.cls).mid(1));
        EXPECT_EQ(window->findForm(created->objectName()), c.mdi ? created.data() : nullptr);
        // An MDI child sits inside a subwindow, which is its parent and the thing to close; other
        // forms are windows themselves.
        QWidget* top = c.mdi ? created->parentWidget() : created.data();
        EXPECT_TRUE(top->isWindow() != c.mdi);
        top->close();
        // Deletion on close is only queued, and no event loop runs here, so the queue is emptied
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(created.isNull()); // an opened form frees itself when closed
    }
    // A class no module declared opens nothing.
    host->clear();
    // All three classes were undeclared in the loop, so the name is unknown again, and opening it
    // in either way must show nothing.
    EXPECT_EQ(declaredForm(QStringLiteral("Tfdeneme")), nullptr);
    u4FormAc(QStringLiteral("Tfdeneme"), false);
    u4FormAc(QStringLiteral("Tfdeneme"), true);
    EXPECT_TRUE(window->MDIChildren().isEmpty());
    EXPECT_TRUE(host->shown().isEmpty());
}

// A stand-in opener holds for its scope: the declared form opens again as before after it, and
// a class that was not declared is gone again.
TEST_F(U4MenuTest, AStandInOpenerHoldsForItsScopeOnly)
{
    QStringList opened;
    // Makes an opener that only notes who was called and with which code. It returns null because
    // no widget is needed.
    const auto opener = [&opened](const char* who) {
        return [&opened, who](const FormOptions& o) -> QWidget* {
            opened << QStringLiteral("%1:%2").arg(QString::fromUtf8(who), o.kod);
            return nullptr;
        };
    };
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfgercek"), .table = QStringLiteral("STOK")},
                             opener("asıl")});
    {
        // One name is declared already and the other is not, since the end of the scope treats
        // them differently: the first gets its old opener back, the second disappears.
        ScopedFormOpener yerine(QStringLiteral("Tfgercek"), opener("yerine"));
        ScopedFormOpener yeni(QStringLiteral("Tfyeni"), opener("yeni"));
        openDeclaredForm(QStringLiteral("Tfgercek"), {.kod = QStringLiteral("A")});
        openDeclaredForm(QStringLiteral("Tfyeni"), {.kod = QStringLiteral("B")});
        // Only the opener is swapped; the rest of the declaration, such as the table, stays
        // readable meanwhile.
        EXPECT_EQ(declaredForm(QStringLiteral("Tfgercek"))->declaration.table, "STOK");
    }
    openDeclaredForm(QStringLiteral("Tfgercek"), {.kod = QStringLiteral("C")});
    // D reaches no opener, which is why the list below ends with C.
    EXPECT_EQ(openDeclaredForm(QStringLiteral("Tfyeni"), {.kod = QStringLiteral("D")}), nullptr);
    EXPECT_EQ(opened, QStringList({"yerine:A", "yeni:B", "asıl:C"}));
    EXPECT_EQ(declaredForm(QStringLiteral("Tfyeni")), nullptr);
}

// Code below the registry opens a declared form by its class name with the options as given; a
// class not declared opens nothing, and a stand-in for that opener outlives a later declaration.
TEST_F(U4MenuTest, CodeBelowTheRegistryOpensDeclaredFormsByName)
{
    QStringList opened;
    QWidget made;
    // Writes each option the opener received into one string: code, tur, yeni as a number, and the
    // owner if it is the right one. The first call gives A|Y|1|owner, and the last, with just a
    // code, gives D||0.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfcekirdek")}, [&](const FormOptions& o) -> QWidget* {
                                 opened << o.kod + u'|' + o.ek.value("tur").toString() + u'|' + QString::number(o.yeni)
                                               + (o.owner == &made ? "|owner" : "");
                                 return &made;
                             }});
    EXPECT_EQ(formOpenerSeam()(QStringLiteral("Tfcekirdek"),
                               {.yeni = true, .kod = QStringLiteral("A"), .owner = &made, .ek = {{"tur", "Y"}}}),
              &made);
    EXPECT_EQ(formOpenerSeam()(QStringLiteral("Tfyok"), {.kod = QStringLiteral("B")}), nullptr);
    {
        // The stub takes the place of the whole opener by name until the object it returns goes
        // out of scope.
        auto stub = formOpenerSeam().scoped([&](const QString& formClass, const FormOptions& o) -> QWidget* {
            opened << "stub " + formClass + u'|' + o.kod;
            return nullptr;
        });
        // Declaring another form must not put the registry's own opener back over the stub, so the
        // next call still has to reach the stub.
        ScopedFormOpener other(QStringLiteral("Tfbaska"), [](const FormOptions&) -> QWidget* { return nullptr; });
        EXPECT_EQ(formOpenerSeam()(QStringLiteral("Tfcekirdek"), {.kod = QStringLiteral("C")}), nullptr);
    }
    formOpenerSeam()(QStringLiteral("Tfcekirdek"), {.kod = QStringLiteral("D")});
    EXPECT_EQ(opened, QStringList({"A|Y|1|owner", "stub Tfcekirdek|C", "D||0"}));
    // The declared opener refers to locals of this test, so it must leave the registry before they
    // go.
    undeclareForm(QStringLiteral("Tfcekirdek"));
}

// What an opened form implements is found below the widgets, and a caller's dataset travels
// in the options to the form that works on it.
TEST_F(U4MenuTest, CodeBelowTheRegistryFindsWhatTheOpenedFormImplementsAndHandsItsDataset)
{
    // Has no relation to QWidget, so only a cast at run time can get from the opened widget to
    // this interface.
    struct Tabloyu {
        virtual ~Tabloyu() = default;
        virtual DataSet* tablo() = 0;
    };
    struct Form : QWidget, Tabloyu {
        DataSet* gelen = nullptr;
        DataSet* tablo() override { return gelen; }
    };
    Form made;
    QWidget plain;
    DataSet lines;
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfcekirdek")}, [&](const FormOptions& o) -> QWidget* {
                                 // Looks the dataset up under the name the caller used; both sides
                                 // must agree on Lines.
                                 made.gelen = optionDataset(o, QStringLiteral("Lines"));
                                 return &made;
                             }});
    QWidget* const opened =
        formOpenerSeam()(QStringLiteral("Tfcekirdek"), {.ek = {{QStringLiteral("Lines"), datasetOption(lines)}}});
    Tabloyu* const found = formInterface<Tabloyu>(opened);
    // Tabloyu is the second base of Form, so its address differs from that of the widget. The
    // comparison needs the cast to the same base.
    ASSERT_EQ(found, static_cast<Tabloyu*>(&made));
    EXPECT_EQ(found->tablo(), &lines);
    EXPECT_EQ(formInterface<Tabloyu>(&plain), nullptr);
    EXPECT_EQ(formInterface<Tabloyu>(nullptr), nullptr);
    // gelen still points to lines from the first opening, so null afterwards shows that the text
    // entry was read and turned down.
    formOpenerSeam()(QStringLiteral("Tfcekirdek"), {.ek = {{QStringLiteral("Lines"), QStringLiteral("metin")}}});
    EXPECT_EQ(made.gelen, nullptr) << "an entry that is no dataset gives none";
    undeclareForm(QStringLiteral("Tfcekirdek"));
}

// A routine declared by name runs by that name; a second declaration replaces the first, and a
// name nobody declared runs nothing.
TEST_F(U4MenuTest, ARoutineRunsByTheNameItWasDeclaredUnder)
{
    QStringList ran;
    // An unknown name gives an empty function, which tests as false; calling it without that test
    // would throw if it is a std::function.
    EXPECT_FALSE(declaredRoutine(QStringLiteral("denemeRutini")));
    declareRoutine(QStringLiteral("denemeRutini"), [&ran] { ran << QStringLiteral("ilk"); });
    declareRoutine(QStringLiteral("digerRutin"), [&ran] { ran << QStringLiteral("diğer"); });
    declaredRoutine(QStringLiteral("denemeRutini"))();
    declareRoutine(QStringLiteral("denemeRutini"), [&ran] { ran << QStringLiteral("yeni"); });
    declaredRoutine(QStringLiteral("denemeRutini"))();
    declaredRoutine(QStringLiteral("digerRutin"))();
    EXPECT_EQ(ran, QStringList({"ilk", "yeni", "diğer"}));
    // Names are compared with their case: the same letters with another capital find nothing.
    EXPECT_FALSE(declaredRoutine(QStringLiteral("Denemerutini")));
}

// Shows modal dialogs for real, as the program's host does.
class ShowingHost : public vx::testing::ScriptedDialogHost {
public:
    // Runs the form's real modal loop through show() after noting the name, where the handlers of
    // other tests would answer in its place.
    int modal(const QString& name, const std::function<int()>& show) override
    {
        shownModals << name;
        return show();
    }
    QStringList shownModals;
};

TEST_F(U4MenuTest, AModalFormRunsUntilItClosesAndIsFreedOnce)
{
    // Nothing hands this object to u4FormAc, yet its list is checked below: creating it is enough
    // to make it the host in use.
    ShowingHost showing;
    for (bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "dialog" : "plain form");
        QPointer<QWidget> created;
        declareForm({.formClass = QStringLiteral("Tfkapanan")}, [&created, dialog]() -> QWidget* {
            QWidget* w = dialog ? new QDialog : new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose); // the form's own choice must not free it twice
            created = w;
            return w;
        });
        // Queued before u4FormAc blocks, so it fires inside the modal loop and closes the form;
        // without it the call would not return.
        QTimer::singleShot(0, [&created] {
            if (created) created->close();
        });
        u4FormAc(QStringLiteral("Tfkapanan"), true);
        undeclareForm(QStringLiteral("Tfkapanan"));
        EXPECT_TRUE(created.isNull());
        // Runs any deletion still queued, so that a second one for the same form would show up in
        // this round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(showing.shownModals, (QStringList{"Tfkapanan", "Tfkapanan"}));
    EXPECT_TRUE(window->MDIChildren().isEmpty());
}

TEST_F(U4MenuTest, FilesOpenWithTheirProgram)
{
    QFile f(home() + "/Teklif 12.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    vxtest::UrlRecorder recorder;
    // Sends file addresses to the recorder, so no real program starts and the exact address can be
    // compared.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");

    // Blanks around folder and name are dropped, while the one inside Teklif 12.txt has to
    // survive.
    u4DosyaAc(" " + home() + " ", " Teklif 12.txt ");
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(home() + "/Teklif 12.txt")});
    EXPECT_TRUE(host->shown().isEmpty());

    // A file that does not exist must not reach the desktop: the recorder still holds one address
    // and the user gets the message.
    u4DosyaAc(home(), QStringLiteral("yok.txt"));
    EXPECT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(host->texts(), QStringList{"Dosya açılamıyor"});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // A desktop without a handler for the file still has LibreOffice: a fake one on the
    // path writes down what it was given.
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir bin;
        // The path now holds nothing but an empty folder, so the first attempt has to find no
        // office program and return false.
        qputenv("PATH", bin.path().toLocal8Bit());
        EXPECT_FALSE(openWithOffice(home() + "/Teklif 12.txt"));
        QFile office(bin.filePath("libreoffice"));
        ASSERT_TRUE(office.open(QIODevice::WriteOnly));
        office.write("#!/bin/sh\necho \"$1\" > \"${0%/*}/opened\"\n");
        office.close();
        office.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(openWithOffice(home() + "/Teklif 12.txt"));
        // Restored before the assertions that follow, since a failing one leaves the test at once.
        qputenv("PATH", path);
        QFile opened(bin.filePath("opened"));
        // The program runs on its own after openWithOffice returns, so its file is awaited for up
        // to 100 times 20 ms, about two seconds.
        for (int i = 0; i < 100 && !opened.exists(); ++i) QTest::qWait(20);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLocal8Bit(opened.readAll()).trimmed(), home() + "/Teklif 12.txt");
    }
    // The test platform has no screen and knows no program for any file: the user may name one.
    struct Case {
        const char* answer; // nullptr: cancelled
        QStringList messages;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"true", {}},
        {"vx-olmayan-program", {"Dosya açılamıyor"}},
        {"  ", {"Dosya açılamıyor"}},
    };
    // Cancelling is silent, but an answer of blanks counts as a program that cannot be started and
    // gives the message, just like an unknown name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "cancelled");
        host->clear();
        // The answer is laid down beforehand, because the question is asked and answered within
        // the call.
        if (c.answer) host->answerInput(QString::fromLatin1(c.answer));
        else host->cancelInput();
        u4DosyaAc(home(), QStringLiteral("Teklif 12.txt"));
        ASSERT_FALSE(host->shown().isEmpty());
        EXPECT_EQ(host->shown()[0].kind, "input");
        EXPECT_EQ(host->shown()[0].caption, QStringLiteral("Birlikte Aç"));
        EXPECT_EQ(host->texts(), c.messages);
    }
}

} // namespace

namespace {

// Entries whose form is not built yet are grey in the main menu and the tree, and so is a
// branch with nothing live under it; a grey node opens nothing.
TEST_F(U4MenuTest, EntriesWhoseFormIsNotBuiltShowGrey)
{
    insertRows(firm->db(), {{1, 0, "31", "Sistem", "M_SISTEM"},
                            {2, 1, "3101", "Firma Bilgileri", "M_FIRMA"},
                            {3, 1, "3102", "Dönemler", "M_DONEM"},
                            {4, 0, "32", "Araçlar", "M_ARACLAR"},
                            {5, 4, "3201", "Kartoteks", "M_KARTOTEKS"}});
    session().KullaniciKodu = QStringLiteral("99");
    dbDeri().setConnection(firm->connect());
    // Declares 3101 as the only entry with a form. So 31 stays live through its child, while 32
    // turns grey because 3201, its only child, is grey.
    seams().menuCodeBuilt = [](const QString& code) { return code == QLatin1String("3101"); };
    u4menuyap(true);
    QHash<QString, bool> enabled;
    for (const Item& i : menuItems()) enabled.insert(i.code, i.action->isEnabled());
    EXPECT_TRUE(enabled.value("3101"));
    EXPECT_FALSE(enabled.value("3102"));
    EXPECT_FALSE(enabled.value("3201"));
    EXPECT_TRUE(enabled.value("31"));
    QHash<QString, bool> nodes;
    // A std::function, because a lambda held in auto cannot call itself by name.
    const std::function<void(QStandardItem*)> walk = [&](QStandardItem* p) {
        for (int r = 0; r < p->rowCount(); ++r) {
            nodes.insert(menuCodeOf(p->child(r)->index()), p->child(r)->isEnabled());
            walk(p->child(r));
        }
    };
    walk(menuTreeModel().invisibleRootItem());
    // Compares the whole map, so a missing or extra node fails as well as a wrong state.
    EXPECT_EQ(nodes, (QHash<QString, bool>{{"31", true}, {"3101", true}, {"3102", false}, {"32", false}, {"3201", false}}));
    // Every entry has a picture.
    for (const Item& i : menuItems()) {
        // Separators and top entries, whose codes have two digits, are excused; grey entries are
        // not.
        EXPECT_TRUE(i.separator || i.code.size() <= 2 || !i.action->icon().isNull()) << i.code.toStdString();
    }
}

} // namespace
