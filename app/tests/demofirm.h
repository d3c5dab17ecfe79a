#pragma once
// The demo firm of a first login and the main window over it, for the tests that drive the
// program as it starts: the firm on the engine of the run, the login and its upgrade.
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "admin/surumdegis.h"
#include "app/allforms.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/seam.h"
#include "core/session.h"
#include "framework/folders.h"
#include "framework/menu.h"
#include "framework/u4pencere.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace vx::testing {

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline QString describe(const vx::testing::ScriptedDialogHost& host)
{
    QStringList out;
    for (const auto& s : host.shown()) out << s.kind + u' ' + s.text + QStringLiteral(" [") + s.caption + u']';
    return out.join(QStringLiteral(" | "));
}

// The firm line of the demo: the embedded DEMO file on SQLite, a database of its own on
// PostgreSQL.
class DemoFirm {
public:
    DemoFirm()
    {
        EXPECT_TRUE(home.isValid());
        qputenv("VX5_HOME", home.path().toUtf8());
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
        // The rates view downloads when the day has no rates: a closed local port, never the bank.
        QSettings(InstallSettings::path(), QSettings::IniFormat).setValue("ExchangeRates/Url", "http://127.0.0.1:9/");
        QDir().mkpath(sharedFolder());
        addDemoFirm(sharedFolder());
        if (vx::testing::testEngine() == Engine::PostgreSQL) {
            pg = std::make_unique<vx::testing::TempDatabase>();
            QFile f(sharedFolder() + QStringLiteral("/firma.txt"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QStringLiteral("DEMO;%1;%2\r\n").arg(pg->name(), pg->server()).toUtf8());
        }
    }
    ~DemoFirm() { qunsetenv("VX5_HOME"); }

    QTemporaryDir home;
    std::unique_ptr<vx::testing::TempDatabase> pg;
};


// A fresh program state with the demo firm offered; login() starts the main window.
class DemoLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSeams();
        session() = Session();
        dbDeri().setConnection(nullptr);
        u4FormDiziTemizle();
        registerAllForms();
        firm = std::make_unique<DemoFirm>();
        host = std::make_unique<ScriptedDialogHost>();
    }
    void TearDown() override
    {
        if (window) {
            for (QMdiSubWindow* s : window->MDIChildren()) delete s;
            window.reset();
        }
        settle();
        dbDeri().setConnection(nullptr);
        session() = Session();
        host.reset();
        firm.reset();
        resetSeams();
    }

    // The first login as the program runs it: the login dialog filled in by the user, the
    // upgrade window started and continued.
    void login()
    {
        const auto dialog = loginSeams().showDialog.scoped([](TLoginForm& f) {
            f.FormShow();
            f.edtFirma->setEditText(QStringLiteral("DEMO"));
            f.edtUserName->setEditText(QStringLiteral("99"));
            return f.BtnTamamClick() ? mrOk : mrCancel;
        });
        const auto upgrade = loginSeams().runUpgrade.scoped([this](const QString& user) {
            Tfsurumdegis f(*dbDeri().DBConn, vx::testing::sysdefPath(), firm->home.filePath("SurumLog.txt"), user,
                           fmenu);
            f.show();
            f.tbBaslat->click(); // "Başlat"
            f.tbBaslat->click(); // "Devam"
            return f.finished();
        });
        const auto end = loginSeams().endProgram.scoped([] { ADD_FAILURE() << "the program ended"; });
        window = std::make_unique<Tfmenu>();
        window->show();
        settle();
    }

    std::unique_ptr<DemoFirm> firm;
    std::unique_ptr<ScriptedDialogHost> host;
    std::unique_ptr<Tfmenu> window;
};

} // namespace vx::testing
