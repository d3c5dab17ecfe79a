#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "admin/surumdegis.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/version.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace vx;

// The first login to an empty firm database brings it to the program's version; the
// next login goes straight in.
TEST(IlkGiris, EmptyFirmIsUpgradedOnceAndTheAdministratorLogsIn)
{
    QTemporaryDir home;
    InstallSettings::setPath(home.filePath("vx5.conf"));
    InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
    session() = Session();
    session().GenelKlasor = home.path();
    vx::testing::TempDatabase db;
    addDemoFirm(home.path()); // the DEMO line is added once
    addDemoFirm(home.path());
    QFile f(home.filePath("firma.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_EQ(f.readAll(), "DEMO;DEMO;SQLITE\r\n");
    f.resize(0);
    f.write(QStringLiteral("Deneme;%1;%2\r\n").arg(db.name(), db.server()).toUtf8());
    f.close();

    int upgrades = 0;
    vx::testing::ScriptedDialogHost host;
    // The upgrade runs in its window, as the login opens it: no transaction of the firm
    // connection is open meanwhile (the host fails a window opened inside one).
    QString upgradeUser;
    host.onModal("Tfsurumdegis", [&] {
        ++upgrades;
        EXPECT_FALSE(dbDeri().DBConn->inTransaction());
        DatabaseUpgrade up(*dbDeri().DBConn, vx::testing::sysdefPath(), home.filePath("SurumLog.txt"), upgradeUser);
        return up.Baslat() ? int(mrOk) : int(mrCancel);
    });
    const auto upgrade = loginSeams().runUpgrade.scoped([&](const QString& user) {
        upgradeUser = user;
        return dialogHost().modal(QStringLiteral("Tfsurumdegis"), [] { return int(mrCancel); }) == mrOk;
    });
    const auto end = loginSeams().endProgram.scoped([] { FAIL() << "the program ended"; });

    for (int run = 1; run <= 2; ++run) {
        TLoginForm form;
        form.FormShow();
        form.edtFirma->setEditText("Deneme");
        form.edtUserName->setEditText("99");
        ASSERT_TRUE(form.BtnTamamClick()) << qPrintable(host.texts().join(" | "));
        EXPECT_EQ(upgrades, 1);
        EXPECT_EQ(session().KullaniciKodu, "99");
        EXPECT_EQ(session().KullaniciAdi, "Yönetici");
        // The parameters of a new firm come from the definition file.
        EXPECT_EQ(session().TutarOndalik, 2);
        EXPECT_EQ(session().DovizKodlari[0], "TL");
        dbDeri().setConnection(form.takeConnection());
        EXPECT_EQ(u4ServisAlanOku("VERSNO").trimmed(), kProgramVersion);
        EXPECT_EQ(u4ServisAlanOku("SURUMDEG").trimmed(), "");
        EXPECT_GT(dbDeri().DBConn->scalar("SELECT COUNT(*) FROM YMENUSYS").toInt(), 100);
        session().KullaniciKodu.clear();
    }
    EXPECT_TRUE(QFile::exists(home.filePath("SurumLog.txt")));
    dbDeri().setConnection(nullptr);
    session() = Session();
}
