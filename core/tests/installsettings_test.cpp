/*
 * Exercises the settings file through the static accessors of InstallSettings: defaults when no
 * file exists, secrets kept in enciphered form, logins bound to one server and database, errors
 * for a bad cipher key, and the choice of the file's place. The fixture points the class at a file
 * in a fresh temporary folder; since that path is static state, it has to be reset after a test.
 * Tests either write through the setters and inspect the raw INI values, or put raw values in and
 * read through the getters, so both directions are held against the stored form.
 */
#include "core/installsettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace vx;

namespace {

// Restores an environment variable when the test ends.
class EnvScope {
public:
    explicit EnvScope(const char* name) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name)) m_old = qgetenv(name);
    }
    ~EnvScope()
    {
        if (m_old) qputenv(m_name, *m_old);
        else qunsetenv(m_name);
    }

private:
    // Kept as a pointer, not as a copy, so the name has to outlive the scope; a string literal
    // does.
    const char* m_name;
    // Empty when the variable was not set at construction. That differs from set but empty: the
    // first case is unset again, the second is put back.
    std::optional<QByteArray> m_old;
};

class InstallSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("vx5.conf");
        // Must come before the first getter or setter of a test, which would otherwise work on the
        // path in force for the whole process. The file itself does not exist yet.
        InstallSettings::setPath(file);
    }
    // An empty path drops the override, so the next test does not inherit a folder that is deleted
    // with this fixture.
    void TearDown() override { InstallSettings::setPath(QString()); }

    QString raw(const QString& key) const { return QSettings(file, QSettings::IniFormat).value(key).toString(); }
    // The QSettings object is local: its destructor writes pending changes, so the value is in the
    // file when the function returns.
    void put(const QString& key, const QString& value) const
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(key, value);
    }
    // Gives empty bytes when the file cannot be opened. A check that some text is absent would
    // then pass too, so the tests using it also check a stored value.
    QByteArray content() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(InstallSettingsTest, WithoutAFileEverySettingHasItsDefault)
{
    EXPECT_EQ(InstallSettings::cipherMultiplier(), 52845);
    EXPECT_EQ(InstallSettings::cipherAddend(), 22719);
    EXPECT_EQ(InstallSettings::cipherStartKey(), 12345);
    EXPECT_EQ(InstallSettings::databaseLogin().name, "99");
    EXPECT_EQ(InstallSettings::databaseLogin().password, "");
    // A server and database without a login of their own fall back to the general one.
    EXPECT_EQ(InstallSettings::databaseLogin("SRV", "FIRMA").name, "99");
    EXPECT_EQ(InstallSettings::systemDefinitionPassword(), "");
    EXPECT_EQ(InstallSettings::initialAdminPassword(), "");
    EXPECT_EQ(InstallSettings::exchangeRateUrl(), "https://www.tcmb.gov.tr/kurlar/today.html");
    EXPECT_EQ(InstallSettings::calculatorProgram(), "gnome-calculator");
    EXPECT_FALSE(QFile::exists(file)); // reading creates nothing
}

TEST_F(InstallSettingsTest, DatabasePasswordIsStoredEnciphered)
{
    InstallSettings::setDatabaseLogin({"vx", "Gizli Şifre"});
    EXPECT_EQ(raw("Database/Login"), "vx");
    // The expected text is built with the default triple: multiplier 52845, addend 22719, start
    // key 12345.
    EXPECT_EQ(raw("Database/Password"), TSecurity(52845, 22719).Sifrele("Gizli Şifre", 12345));
    EXPECT_FALSE(content().contains("Gizli"));
    EXPECT_EQ(InstallSettings::databaseLogin().name, "vx");
    EXPECT_EQ(InstallSettings::databaseLogin().password, "Gizli Şifre");
}

// The secrets are enciphered here with another triple and put in raw, so the getters give plain
// text only if they take the three numbers from the file and not the defaults.
TEST_F(InstallSettingsTest, TheFilesTripleIsUsedForEverySecret)
{
    put("Cipher/Multiplier", "12674");
    put("Cipher/Addend", "35891");
    put("Cipher/StartKey", "981");
    const TSecurity own(12674, 35891);
    put("Database/Password", own.Sifrele("pg-şifre", 981));
    put("SystemDefinition/Password", own.Sifrele("VXSys", 981));
    put("Administrator/InitialPassword", own.Sifrele("İlk1", 981));

    EXPECT_EQ(InstallSettings::cipherMultiplier(), 12674);
    EXPECT_EQ(InstallSettings::cipherAddend(), 35891);
    EXPECT_EQ(InstallSettings::cipherStartKey(), 981);
    EXPECT_EQ(InstallSettings::databaseLogin().password, "pg-şifre");
    EXPECT_EQ(InstallSettings::systemDefinitionPassword(), "VXSys");
    EXPECT_EQ(InstallSettings::initialAdminPassword(), "İlk1");
    EXPECT_EQ(InstallSettings::encipher("abc"), own.Sifrele("abc", 981));
    EXPECT_EQ(InstallSettings::decipher(own.Sifrele("abc", 981)), "abc");
}

TEST_F(InstallSettingsTest, DefinitionAndAdministratorPasswordsRoundTripEnciphered)
{
    InstallSettings::setSystemDefinitionPassword("Tanım!");
    InstallSettings::setInitialAdminPassword("yönetici");
    EXPECT_EQ(raw("SystemDefinition/Password"), InstallSettings::encipher("Tanım!"));
    EXPECT_EQ(raw("Administrator/InitialPassword"), InstallSettings::encipher("yönetici"));
    EXPECT_EQ(InstallSettings::systemDefinitionPassword(), "Tanım!");
    EXPECT_EQ(InstallSettings::initialAdminPassword(), "yönetici");

    // Setting an empty text after a real one has to clear the stored value, so the earlier
    // password no longer reads back.
    InstallSettings::setInitialAdminPassword("");
    EXPECT_EQ(raw("Administrator/InitialPassword"), "");
    EXPECT_EQ(InstallSettings::initialAdminPassword(), "");
}

TEST_F(InstallSettingsTest, APairBoundToTheFirmsServerAndDatabaseWins)
{
    InstallSettings::setDatabaseLogin({"99", "genel"});
    InstallSettings::setDatabaseLogin("Sunucu1", "Firma", {"ozel", "özel1"});
    InstallSettings::setDatabaseLogin("SUNUCU2", "FIRMA", {"iki", "x"});
    // Server and database match without regard to case, so this call replaces the pair of Sunucu1
    // and Firma: three bound calls leave two entries.
    InstallSettings::setDatabaseLogin("sunucu1", "firma", {"ozel", "özel2"}); // replaces the first pair

    const DatabaseLogin same = InstallSettings::databaseLogin("SUNUCU1", "FIRMA");
    EXPECT_EQ(same.name, "ozel");
    EXPECT_EQ(same.password, "özel2");
    EXPECT_EQ(InstallSettings::databaseLogin("sunucu2", "firma").name, "iki");
    // SUNUCU1 has a pair, but with another database. Both parts have to match, so the general
    // login is given.
    const DatabaseLogin other = InstallSettings::databaseLogin("SUNUCU1", "BASKA");
    EXPECT_EQ(other.name, "99");
    EXPECT_EQ(other.password, "genel");

    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.beginReadArray("DatabaseLogins"), 2);
    // A replaced pair keeps its place, so index 0 holds özel2 and not the pair of SUNUCU2.
    s.setArrayIndex(0);
    EXPECT_EQ(s.value("Password").toString(), InstallSettings::encipher("özel2"));
    s.endArray();
    EXPECT_FALSE(content().contains("genel"));
}

TEST_F(InstallSettingsTest, ABadKeyWordIsAnErrorThatNamesTheKeyOnly)
{
    // 70000 is a number but is refused as a start key, while the word put in later is no number at
    // all; both end in a runtime_error.
    put("Cipher/StartKey", "70000");
    try {
        InstallSettings::cipherStartKey();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("Cipher/StartKey"));
        // The key's value takes part in the cipher, so the message must not show it.
        EXPECT_FALSE(QString::fromStdString(e.what()).contains("70000"));
    }
    put("Cipher/StartKey", "beş");
    EXPECT_THROW(InstallSettings::decipher("00"), std::runtime_error);
}

TEST_F(InstallSettingsTest, RatePageAndCalculatorAreReadFromTheFile)
{
    put("ExchangeRates/Url", "https://kur.example.test/kurlar/today.html");
    put("Programs/Calculator", "kcalc");
    EXPECT_EQ(InstallSettings::exchangeRateUrl(), "https://kur.example.test/kurlar/today.html");
    EXPECT_EQ(InstallSettings::calculatorProgram(), "kcalc");
}

TEST(InstallSettingsPath, FollowsVx5HomeElseTheApplicationConfigFolder)
{
    EnvScope env("VX5_HOME");
    // A set path takes the place of the computed one, as the end of the test shows, so it is
    // cleared first.
    InstallSettings::setPath(QString());

    qputenv("VX5_HOME", "/tmp/vx5-portable");
    EXPECT_EQ(InstallSettings::path(), "/tmp/vx5-portable/vx5.conf");
    qputenv("VX5_HOME", "/tmp/vx5-portable/");
    // A trailing slash in the variable may leave a doubled separator, so the path is compared
    // after cleaning.
    EXPECT_EQ(QDir::cleanPath(InstallSettings::path()), "/tmp/vx5-portable/vx5.conf");

    qunsetenv("VX5_HOME");
    EXPECT_EQ(InstallSettings::path(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vorta/Vortanix5/vx5.conf");

    InstallSettings::setPath("/tmp/elsewhere/test.conf");
    EXPECT_EQ(InstallSettings::path(), "/tmp/elsewhere/test.conf");
    // This test has no fixture and so no TearDown; the static path is reset by hand.
    InstallSettings::setPath(QString());
}
