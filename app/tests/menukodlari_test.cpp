/*
 * Checks that the menu definition and the menu code table match each other, and that running a
 * code has the expected effect. The first two tests compare rows read from the definition file and
 * need no window. DispatchTest sets up a temporary firm, a session and the main window, then runs
 * codes mostly through u4fprg. The outcome shows in the object names of the open MDI windows, in
 * what the scripted dialog host recorded and in whether SilentAbort was thrown.
 */
#include "app/menukodlari.h"
#include "framework/formregistry.h"
#include "stock/serinotakip.h"
#include "framework/dblookupedit.h"
#include <QToolButton>

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/menu.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QMdiSubWindow>
#include <QSet>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives. Inside vx it would not be found for a QString.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

struct DefinitionRow {
    int id;
    int parent;
    QString code;
    QString caption;
    QString module;
    QVariant image;
    bool separator() const { return caption == QLatin1String("-"); }
};

// The menu rows as the build compiled them into the definition file.
QList<DefinitionRow> definitionRows()
{
    // Sorting by MENU_SIRA puts a parent such as "16" ahead of its child "1605"; the parent lookup
    // in TheMenuDefinitionHoldsTogether depends on that.
    const auto sys = vx::testing::openSysdef();
    Query q(*sys, QStringLiteral("SELECT ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, IMAGEINDEX FROM YMENUSYS "
                                "ORDER BY MENU_SIRA"));
    q.exec();
    QList<DefinitionRow> rows;
    while (q.next())
        rows << DefinitionRow{q.value(0).toInt(),      q.value(1).toInt(),      q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString(), q.value(5)};
    return rows;
}

// The one code without a row in the menu definition. The first test exempts it from the row match,
// adds it to the expected count and requires it to be the last entry.
const QString kExitButton = QStringLiteral("Çıkış");

TEST(MenuCodes, EveryMenuLeafHasACodeAndEveryCodeAMenuRow)
{
    const QList<DefinitionRow> rows = definitionRows();
    ASSERT_FALSE(rows.isEmpty());
    // Holds each ID that some row names as its parent; a row whose ID is in here is a group and
    // not a leaf.
    QSet<int> parents;
    QHash<QString, DefinitionRow> byCode;
    for (const DefinitionRow& r : rows) {
        parents.insert(r.parent);
        byCode.insert(r.code, r);
    }
    // A leaf is an entry that must have a code: no separator, not the M_YTK row and without
    // children. The set of parents has to be complete before this is asked, hence the separate
    // loop above.
    const auto isLeaf = [&](const DefinitionRow& r) {
        return !r.separator() && r.module != QLatin1String("M_YTK") && !parents.contains(r.id);
    };

    QStringList unreachable, otherModule;
    int leaves = 0;
    for (const DefinitionRow& r : rows) {
        if (!isLeaf(r)) continue;
        ++leaves;
        const MenuCode* c = findMenuCode(r.code);
        if (!c) unreachable << r.code;
        else if (c->module != r.module) otherModule << r.code + u' ' + c->module + u'/' + r.module;
    }
    QStringList orphaned, doingNothing, codes;
    for (const MenuCode& c : menuCodes()) {
        codes << c.code;
        // An entry has to do something or name what it waits for; blanks alone do not count as a
        // name.
        if (!c.action && c.waitsFor.trimmed().isEmpty()) doingNothing << c.code;
        if (c.code == kExitButton) {
            EXPECT_TRUE(c.module.isEmpty());
            continue;
        }
        const auto row = byCode.constFind(c.code);
        // A code is orphaned when it has no row, and also when its row is a group, a separator or
        // M_YTK.
        if (row == byCode.constEnd() || !isLeaf(*row)) orphaned << c.code;
    }
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(u' ').toStdString();
    EXPECT_TRUE(otherModule.isEmpty()) << otherModule.join(u' ').toStdString();
    EXPECT_TRUE(orphaned.isEmpty()) << orphaned.join(u' ').toStdString();
    EXPECT_TRUE(doingNothing.isEmpty()) << doingNothing.join(u' ').toStdString();
    // The extra one is the exit button: 3 leaves would call for 4 entries. Together with the
    // uniqueness check below, this leaves no room for a second entry for the same leaf.
    EXPECT_EQ(menuCodes().size(), size_t(leaves) + 1);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_EQ(codes.last(), kExitButton);
}

// The upgrade and the rights routines rely on these: one right per entry, parents by key.
TEST(MenuCodes, TheMenuDefinitionHoldsTogether)
{
    const QList<DefinitionRow> rows = definitionRows();
    QHash<QString, int> idOfCode;
    QSet<int> ids;
    QSet<QString> modules;
    QSet<int> parents;
    // Faults are collected and reported together at the end, so one run shows each broken row and
    // not just the first.
    QStringList faults;
    for (const DefinitionRow& r : rows) {
        parents.insert(r.parent);
        if (ids.contains(r.id)) faults << r.code + " ID twice";
        ids.insert(r.id);
        if (idOfCode.contains(r.code)) faults << r.code + " code twice";
        idOfCode.insert(r.code, r.id);
        // A code takes two characters per level, so the allowed lengths 2, 4, 6 and 8 stand for
        // one to four levels.
        const qsizetype len = r.code.size();
        if (len < 2 || len > 8 || len % 2 != 0) faults << r.code + " code length";
        // The parent's code is the code without its last two characters: "1605" must point to the
        // ID of "16", and "16" itself to 0. A parent code not seen so far gives -1, which is
        // reported unless PARENT_ID holds that same value, so the rows must come in code order.
        const int expectedParent = len == 2 ? 0 : idOfCode.value(r.code.left(len - 2), -1);
        if (r.parent != expectedParent) faults << r.code + " PARENT_ID";
        // Caption and module must agree on what a separator is, in both directions.
        if (r.separator() != (r.module == QLatin1String("MENU_SEPARATOR"))) faults << r.code + " separator module";
        // The remaining rules do not fit separators: they share one module name, which would be
        // reported as used twice.
        if (r.separator()) continue;
        if (!r.module.startsWith(QLatin1String("M_")) || r.module.size() > 30) faults << r.code + " module " + r.module;
        if (modules.contains(r.module)) faults << r.code + " module twice " + r.module;
        modules.insert(r.module);
        if (r.caption.trimmed().isEmpty() || r.caption.size() > 100) faults << r.code + " caption";
        if (r.image.isNull()) faults << r.code + " image";
    }
    // Needs a second pass, since a child may come after the separator and the set of parents is
    // complete only now.
    for (const DefinitionRow& r : rows)
        if (r.separator() && parents.contains(r.id)) faults << r.code + " separator with children";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The first test leaves this module out of the leaves; this makes sure that the exception
    // still matches a row.
    EXPECT_TRUE(modules.contains(QStringLiteral("M_YTK")));
}

// Runs codes on a main window over a firm holding just the tables a test needs. The session starts
// as user "17", who needs a right for a module; tests that are not about rights switch to "99"
// first.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("VX5_HOME", home.path().toUtf8());
        // Seams are cleared before the registrations, which would be lost if the order were turned
        // round.
        resetSeams();
        registerFrameworkForms();
        registerAppForms();
        dbDeri().setConnection(nullptr);
        u4FormDiziTemizle();
        host = std::make_unique<vx::testing::ScriptedDialogHost>();
        firm = std::make_unique<vx::testing::TempFirm>();
        // The message window (3006) is the real one: the menu table registers the messaging forms.
        firm->createTables({QStringLiteral("YETKI"), QStringLiteral("PARL"), QStringLiteral("KULLAN"), QStringLiteral("YMSGSRV")});
        // The session and the main window come after the firm they work on, and TearDown releases
        // them in the opposite order.
        scope = std::make_unique<vx::testing::SessionScope>(firm->db(), QStringLiteral("17"));
        window = std::make_unique<Tfmenu>();
        for (const char* cls : {"Tfmsgekr", "TfEkipYetki"})
            declareForm({.formClass = QString::fromLatin1(cls)}, [] { return new QWidget; });
        // The base class decides where a form turns up: these dialogs are recorded by the dialog
        // host under their class name, while the plain widgets above become MDI windows that
        // openForms() lists.
        for (const char* cls : {"Tfyetkihak", "Tfparl"})
            declareForm({.formClass = QString::fromLatin1(cls)}, [] { return new QDialog; });
    }
    void TearDown() override
    {
        // The declarations are taken back so that these bare factories do not reach tests that run
        // later in the same process.
        for (const char* cls : {"Tfmsgekr", "TfEkipYetki", "Tfyetkihak", "Tfparl"})
            undeclareForm(QString::fromLatin1(cls));
        window.reset();
        scope.reset();
        firm.reset();
        host.reset();
        resetSeams();
        qunsetenv("VX5_HOME");
    }

    void user(const QString& code) { scope->user(code); }
    // Writes the right for whoever is the session's user at that moment, so user() has to be
    // called first. Earlier rows stay; a test that goes through several rights clears YETKI
    // itself.
    void grant(const QString& module, const QString& right)
    {
        firm->db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES (:KNO, :MODUL, :MODUL, :YETKI)"),
                        {{QStringLiteral("KNO"), session().KullaniciKodu},
                         {QStringLiteral("MODUL"), module},
                         {QStringLiteral("YETKI"), right}});
    }
    void parameter(const QString& code, const QString& value)
    {
        // The old row goes first, so repeated calls for one code leave a single value.
        firm->db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD=:PARKOD"), {{QStringLiteral("PARKOD"), code}});
        firm->db().exec(QStringLiteral("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :PARKOD, :PARDATA)"),
                        {{QStringLiteral("PARKOD"), code}, {QStringLiteral("PARDATA"), value}});
    }
    QStringList openForms() const
    {
        QStringList names;
        // The factories set no object name. The names the tests expect are the class names without
        // the leading T: "Tfmsgekr" is listed as "fmsgekr".
        for (QMdiSubWindow* s : window->MDIChildren()) names << s->widget()->objectName();
        return names;
    }
    void closeForms()
    {
        for (QMdiSubWindow* s : window->MDIChildren()) s->close();
        // Closing may only schedule the deletion of a window; delivering it here keeps the window
        // out of openForms() in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir home;
    std::unique_ptr<vx::testing::ScriptedDialogHost> host;
    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    std::unique_ptr<Tfmenu> window;
};

TEST_F(DispatchTest, ACodeRunsOnlyWithTheRightOfItsModule)
{
    struct Case {
        const char* user;
        const char* right; // nullptr: no YETKI row
        bool opens;
    };
    // User "99" gets in without any row, whereas "17" needs an "E": an "H" and a missing row are
    // refused alike.
    const Case cases[] = {
        {"99", nullptr, true}, {"17", "E", true}, {"17", "H", false}, {"17", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + (c.right ? c.right : "-"));
        firm->db().exec(QStringLiteral("DELETE FROM YETKI"));
        user(QString::fromLatin1(c.user));
        if (c.right) grant(QStringLiteral("M_ILET_MESAJ"), QString::fromLatin1(c.right));
        host->clear();
        if (c.opens) {
            EXPECT_NO_THROW(u4fprg(QStringLiteral("3006")));
            EXPECT_EQ(openForms(), QStringList{"fmsgekr"});
            EXPECT_TRUE(host->shown().isEmpty());
        } else {
            // A refusal shows its message once and then throws, so nothing after the check in the
            // dispatcher can run.
            EXPECT_THROW(u4fprg(QStringLiteral("3006")), SilentAbort);
            EXPECT_TRUE(openForms().isEmpty());
            EXPECT_EQ(host->texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        }
        closeForms();
    }
}

TEST_F(DispatchTest, UnknownCodesAndCodesOfModulesNotBuiltEndSilently)
{
    // As "99" passes without rights, a missing right cannot be the cause of the aborts below.
    user(QStringLiteral("99"));
    for (const char* code : {"9999", "", "02", "3130"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(u4fprg(QString::fromLatin1(code)), SilentAbort);
    }
    EXPECT_TRUE(host->shown().isEmpty());
    EXPECT_TRUE(openForms().isEmpty());
    EXPECT_TRUE(window->ToolBar1->isVisibleTo(window.get()));
}

TEST_F(DispatchTest, RightsAndUserEditorsOpenOnlyForTheAdministrator)
{
    // User "17" gets both rights first, so what keeps the editors closed is the user and not a
    // missing right. Unlike a refused right, this ends without message and without exception.
    grant(QStringLiteral("M_TNM_YETKI"), QStringLiteral("E"));
    grant(QStringLiteral("M_TNM_EKIPYETKI"), QStringLiteral("E"));
    u4fprg(QStringLiteral("3108"));
    u4fprg(QStringLiteral("3109"));
    EXPECT_TRUE(host->shown().isEmpty());
    EXPECT_TRUE(openForms().isEmpty());

    user(QStringLiteral("99"));
    u4fprg(QStringLiteral("3108"));
    u4fprg(QStringLiteral("3109"));
    // One entry for two codes: the dialog Tfyetkihak is recorded here, while TfEkipYetki opens as
    // an MDI window and is checked below.
    ASSERT_EQ(host->shown().size(), 1);
    EXPECT_EQ(host->shown()[0].kind, "modal");
    EXPECT_EQ(host->shown()[0].text, "Tfyetkihak");
    EXPECT_EQ(openForms(), QStringList{"fEkipYetki"});
}

TEST_F(DispatchTest, TheParametersSetTheMessageTimerAgain)
{
    struct Case {
        const char* mesaj;
        const char* sure;
        bool running;
        int interval;
    };
    // The period is given in seconds and the timer runs in milliseconds, so "30" becomes 30000.
    // With "H" the interval is still set although the timer stands still.
    const Case cases[] = {
        {"E", "30", true, 30000},
        {"H", "30", false, 30000},
        {"E", "", false, 0}, // no period: off rather than firing without pause
    };
    user(QStringLiteral("99"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesaj) + "/" + c.sure);
        parameter(QStringLiteral("MESAJ"), QString::fromLatin1(c.mesaj));
        parameter(QStringLiteral("MESAJ_SURE"), QString::fromLatin1(c.sure));
        // Started with 1000 so that both the state and the interval have to change; a code that
        // left the timer alone would fail every case.
        window->Timer1->start(1000);
        host->clear();
        u4fprg(QStringLiteral("3103"));
        // The declared dialog changes no parameter, so the timer is set from the two values
        // written above once the dialog has been shown.
        ASSERT_EQ(host->shown().size(), 1);
        EXPECT_EQ(host->shown()[0].text, "Tfparl");
        EXPECT_EQ(window->Timer1->isActive(), c.running);
        EXPECT_EQ(window->Timer1->interval(), c.interval);
    }
    window->Timer1->stop();
}

TEST_F(DispatchTest, WindowCodesActOnTheMainWindow)
{
    user(QStringLiteral("99"));
    for (int round = 0; round < 2; ++round) {
        u4fprg(QStringLiteral("3302"));
        // The first round hides the bars and the second brings them back. isVisibleTo is used
        // because the main window itself is never shown here, which would make isVisible false
        // throughout.
        EXPECT_EQ(window->ToolBar1->isVisibleTo(window.get()), round == 1);
        u4fprg(QStringLiteral("3303"));
        EXPECT_EQ(window->StatusBar->isVisibleTo(window.get()), round == 1);
    }

    QList<bool> logins;
    // Replaces the login with a recorder; the code has to ask for it with false, so not as the
    // first login.
    seams().LoginFrmAc = [&logins](bool first) { logins << first; };
    u4fprg(QStringLiteral("3503"));
    EXPECT_EQ(logins, QList<bool>{false});

    // Both ways out ask first; "Hayır" keeps the program.
    for (const QString& code : {QStringLiteral("3501"), kExitButton}) {
        host->clear();
        // The answer is queued before the call, because the question is asked and answered inside
        // u4fprg.
        host->answer(mrNo);
        u4fprg(code);
        EXPECT_EQ(host->texts(), QStringList{"Programdan çıkmak istediğinize emin misiniz?"});
    }
}

TEST_F(DispatchTest, TheMainWindowReachesTheTableThroughItsSeams)
{
    user(QStringLiteral("99"));
    seams().u4fprg(QStringLiteral("3006"));
    EXPECT_EQ(openForms(), QStringList{"fmsgekr"});
    closeForms();
    seams().u4FormAc(QStringLiteral("TfEkipYetki"), false);
    EXPECT_EQ(openForms(), QStringList{"fEkipYetki"});
    // target() gives null unless the seam holds a plain function pointer of exactly this type, so
    // a lambda wrapped around u4menuyap would stop the test here. The next line may then
    // dereference it.
    ASSERT_NE(seams().u4menuyap.function().target<void (*)(bool)>(), nullptr);
    EXPECT_EQ(*seams().u4menuyap.function().target<void (*)(bool)>(), &u4menuyap);
}

} // namespace

namespace {

// "3301" and "3304" open their window, and free an open one; the shortcut window freed
// this way keeps the stored buttons as they were.
TEST_F(DispatchTest, WindowCodesToggleTheMenuTreeAndTheShortcutWindow)
{
    firm->createTables({QStringLiteral("YMENUSYS"), QStringLiteral("MENUBTN"), QStringLiteral("YETKIH")});
    // The child has the lower ID and goes in before its parent, so the tree has to follow
    // PARENT_ID. With "1605" placed under "16", one top row is left, as checked below.
    firm->db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) "
                                   "VALUES (1, 2, '1605', 'Cari Kartlar', 'M_CARI_KART')"));
    firm->db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) "
                                   "VALUES (2, 0, '16', 'Finans', 'M_FINANS')"));
    firm->db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI, NLEFT, NTOP) VALUES ('99', '1605', "
                                   "'Cari Kartlar', 4, 4)"));
    user(QStringLiteral("99"));
    u4fprg(QStringLiteral("3301"));
    u4fprg(QStringLiteral("3304"));
    EXPECT_EQ(openForms(), (QStringList{QStringLiteral("ftreemenu"), QStringLiteral("fkisayolmenu")}));
    EXPECT_EQ(menuTreeModel().rowCount(), 1);

    auto* shortcuts = qobject_cast<QWidget*>(window->findForm(QStringLiteral("fkisayolmenu")));
    ASSERT_NE(shortcuts, nullptr);
    // Buttons carry their menu code as tool tip. Moving this one to 200 gives it a position that
    // differs from the stored 4, so a write on closing would show in NLEFT.
    for (QObject* b : shortcuts->children())
        if (auto* w = qobject_cast<QWidget*>(b); w && w->toolTip() == QLatin1String("1605")) w->move(200, 200);
    u4fprg(QStringLiteral("3304"));
    u4fprg(QStringLiteral("3301"));
    // Windows freed by the second call may still await their deferred delete, which has to run
    // before the list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openForms().isEmpty());
    EXPECT_EQ(firm->db().scalar(QStringLiteral("SELECT NLEFT FROM MENUBTN WHERE KULNO = '99'")).toInt(), 4);
}

} // namespace

TEST_F(DispatchTest, SerialTrackingOpensFromItsCode)
{
    user(QStringLiteral("99"));
    firm->createTables({QStringLiteral("YRAPHAR"), QStringLiteral("YRAPHARM"), QStringLiteral("YSAHA")});
    // Copies the delivered rows of this one report code; the other two tables get no rows here.
    vx::testing::copyDeliveredRows(firm->db(), QStringLiteral("YRAPHARM"), QStringLiteral("RKODU='L_STOKHAR_SER'"));
    EXPECT_NO_THROW(u4fprg(QStringLiteral("0919")));
    ASSERT_EQ(openForms(), QStringList{"fserinotakip"});
    // value(0) would be null for an empty list, and the call on it would crash; the ASSERT above
    // has made sure that one window is open.
    auto* f = qobject_cast<Tfserinotakip*>(window->MDIChildren().value(0)->widget());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Seri No Takip"));
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_TRUE(f->edtCariKodu->text().isEmpty());
    EXPECT_FALSE(f->btnRapor->isEnabled());
    closeForms();
}
