/*
 * Checks where the program keeps its folders, with VX5_HOME set and without it, and how
 * forceDirectories succeeds and fails. The paths lie under the fixture's temporary home, so the
 * user's real folders stay out of it.
 */
#include "fixture.h"

#include "framework/folders.h"

#include <QCoreApplication>
#include <QFile>

#include <stdexcept>

using namespace vx;

namespace {

using FoldersTest = vxtest::FrameworkTest;

TEST_F(FoldersTest, HomeVariableHoldsEveryWritableFolder)
{
    const QString h = home();
    EXPECT_EQ(systemFolder(), h + "/system");
    EXPECT_EQ(sharedFolder(), h + "/S_GENEL");
    EXPECT_EQ(mailTempFolder(sharedFolder(), "99"), h + "/S_GENEL/MailTemp/99/");
    EXPECT_EQ(demoFirmPath(sharedFolder()), h + "/S_GENEL/DATA/DEMO.db");
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST_F(FoldersTest, WithoutHomeVariableTheUsersStandardFoldersAreUsed)
{
    // SetUp has set the variable, so it must go before the fallback can show.
    qunsetenv("VX5_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (home() + "/cfg").toUtf8());
    qputenv("XDG_DATA_HOME", (home() + "/dat").toUtf8());
    EXPECT_EQ(systemFolder(), home() + "/cfg/Vorta/system");
    EXPECT_EQ(sharedFolder(), home() + "/dat/Vorta/S_GENEL");
    // qgetenv returns an empty array for an unset variable, so empty means unset again.
    const auto restore = [](const char* name, const QByteArray& v) {
        if (v.isEmpty()) qunsetenv(name);
        else qputenv(name, v);
    };
    // The checks above are EXPECTs, which do not leave the test, so the old values come back even
    // after a failure.
    restore("XDG_CONFIG_HOME", oldConfig);
    restore("XDG_DATA_HOME", oldData);
}

TEST_F(FoldersTest, ForceDirectoriesMakesParentsAndNamesTheFolderItCannotMake)
{
    forceDirectories(home() + "/a/b/c");
    EXPECT_TRUE(QFileInfo(home() + "/a/b/c").isDir());

    // A plain file stands where a parent folder is needed, so "dosya/system" cannot be made.
    QFile file(home() + "/dosya");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        forceDirectories(home() + "/dosya/system");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(home() + "/dosya/system"));
    }
}

} // namespace
