/*
 * Gives each framework test a clean copy of the program's global state and puts that state back
 * afterwards. The base fixture resets the seams, session, shared connection and open-form list
 * around each test. The derived fixtures add a temporary firm, which must outlive whatever uses
 * its database, so it is released last. FirmFormTest has no firm until openFirm runs, so its SQL
 * helpers may be called only after that.
 */
#include "fixture.h"

#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4pencere.h"

#include <QMdiSubWindow>

#include <stdexcept>

namespace vxtest {

const QList<HandlerFailure>& handlerFailures()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The database case shows only the error text, not its SQL.
    static const QList<HandlerFailure> list = {
        {"refusal", [] { vx::u4Uyari(QStringLiteral("Kod Mevcut")); vx::Abort(); }, {"Kod Mevcut"}},
        {"silent abort", [] { vx::Abort(); }, {}},
        {"error", [] { throw std::runtime_error("Stok kartı okunamadı"); }, {"Stok kartı okunamadı"}},
        {"database", [] { throw vx::DbError(QStringLiteral("no such table: STOK"), QStringLiteral("select * from STOK")); },
         {"no such table: STOK"}},
    };
    return list;
}

void FrameworkTest::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    qputenv("VX5_HOME", m_home.path().toUtf8());
    vx::resetSeams();
    vx::session() = vx::Session{};
    vx::dbDeri().setConnection(nullptr);
    vx::u4FormDiziTemizle();
    host = std::make_unique<vx::testing::ScriptedDialogHost>();
}

void FrameworkTest::TearDown()
{
    host.reset();
    vx::dbDeri().setConnection(nullptr);
    vx::u4FormDiziTemizle();
    vx::resetSeams();
    qunsetenv("VX5_HOME");
}

void MainWindowTest::SetUp()
{
    FrameworkTest::SetUp();
    firm = std::make_unique<vx::testing::TempFirm>();
    firm->createTables({QStringLiteral("YSAHA"), QStringLiteral("PARL"), QStringLiteral("KULLAN")});
}

void MainWindowTest::TearDown()
{
    // The base drops the shared connection first; only then may the firm behind it go.
    FrameworkTest::TearDown();
    firm.reset();
}

void MainWindowTest::loginAsAdmin(std::function<void()> after)
{
    // Runs later, when the login seam is called, so vx::fmenu must exist by then. It captures the
    // fixture, and resetSeams in TearDown removes it before the fixture dies.
    vx::seams().LoginFrmAc = [this, after](bool) {
        vx::dbDeri().setConnection(firm->connect());
        vx::Session& s = vx::session();
        s.KullaniciKodu = QStringLiteral("99");
        s.KullaniciAdi = QStringLiteral("Yönetici");
        s.FirmaAdi = QStringLiteral("deneme");
        s.OturumTarihi = QDateTime(QDate(2025, 3, 14), QTime(0, 0));
        vx::fmenu->fillSessionPanels();
        if (after) after();
    };
}

QMdiSubWindow* MainWindowTest::openForm(const QString& name, QWidget* form)
{
    if (!form) form = new QWidget;
    form->setObjectName(name);
    form->resize(300, 200);
    return vx::fmenu->addMdiChild(form);
}

void FirmFormTest::openFirm(const QStringList& tables)
{
    firm = std::make_unique<vx::testing::TempFirm>();
    firm->createTables(tables);
    scope = std::make_unique<vx::testing::SessionScope>(db(), "99");
}

void FirmFormTest::TearDown()
{
    scope.reset();
    FrameworkTest::TearDown();
    firm.reset();
}

void FirmFormTest::exec(const QString& sql, const vx::Params& p)
{
    db().exec(sql, p);
}

int FirmFormTest::count(const QString& table, const QString& where)
{
    // Both texts go into the SQL unescaped, so string values need their own quotes, as in DEPOKOD
    // = 'D01'.
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
}

void FirmFormTest::screenItem(const char* screen, const char* xitm, const char* xtyp, int xtab, const char* field,
                              const char* key, const char* rest)
{
    // `rest` is pasted in as six SQL values: "NULL, NULL, 90, 10, 120, 21" means no object name or
    // table, left 90, top 10, width 120, height 21.
    exec(QStringLiteral("INSERT INTO YITML (PRJKOD, XOBJ, XITM, XTYP, XTAB, XITMGET, XINDEX, XOBJNAME, XTABLE, XLEFT, "
                        "XTOP, XWIDTH, XHEIGHT) VALUES ('Vortanix4', :O, :I, :T, :X, :G, :K, %1)")
             .arg(QString::fromUtf8(rest)),
         {{"O", screen}, {"I", xitm}, {"T", xtyp}, {"X", xtab}, {"G", QString::fromLatin1(field)},
          {"K", QString::fromLatin1(key)}});
}

} // namespace vxtest
