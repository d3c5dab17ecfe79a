#include "core/programrole.h"
#include "core/db/database.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace vx;

namespace {

std::unique_ptr<Database> serverAdmin()
{
    ConnectionInfo ci;
    ci.engine = Engine::PostgreSQL;
    ci.host = qEnvironmentVariable("VX_TEST_PG_HOST", "127.0.0.1");
    ci.port = qEnvironmentVariable("VX_TEST_PG_PORT", "5432").toInt();
    ci.user = qEnvironmentVariable("VX_TEST_PG_USER", "vx");
    ci.database = QStringLiteral("postgres");
    auto db = std::make_unique<Database>(ci);
    db->open();
    return db;
}

} // namespace

// The role is created plain, a role that exists is made plain again, and a password that
// looks like SQL stays a password.
TEST(ProgramRole, PlainLoginRoleWithAQuotedPassword)
{
    if (vx::testing::testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "roles are a server's";
    auto admin = serverAdmin();
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString role = QStringLiteral("Vx Rol \"%1\"").arg(tag);
    const QString evil = QStringLiteral("vx_kotu_") + tag;
    const QString database = QStringLiteral("vx_rol_db_") + tag;
    auto cleanup = [&] {
        dropFirmDatabase(*admin, database);
        for (const QString& r : {role, evil}) admin->exec("DROP ROLE IF EXISTS " + admin->dialect().quoteIdent(r));
    };
    cleanup();
    const QString attrs = "SELECT CAST(CAST(rolsuper AS INTEGER) AS TEXT) || CAST(CAST(rolcreaterole AS INTEGER) AS TEXT) || CAST(CAST(rolcreatedb AS INTEGER) AS TEXT) "
                          "|| CAST(CAST(rolcanlogin AS INTEGER) AS TEXT) || CAST(CAST(rolpassword IS NOT NULL AS INTEGER) AS TEXT) FROM pg_authid WHERE rolname = :R";
    const QString stored = role.toLower(); // the dialect folds names as the server folds unquoted ones

    EXPECT_FALSE(programRoleExists(*admin, role));
    EXPECT_TRUE(createProgramRole(*admin, role, QStringLiteral("a'b\\c'; CREATE ROLE %1 SUPERUSER; --").arg(evil)));
    EXPECT_EQ(admin->scalar(attrs, {{"R", stored}}).toString(), "00011");
    EXPECT_FALSE(programRoleExists(*admin, evil));

    admin->exec("ALTER ROLE " + admin->dialect().quoteIdent(role) + " SUPERUSER CREATEDB NOLOGIN");
    EXPECT_TRUE(programRoleExists(*admin, role));
    EXPECT_FALSE(createProgramRole(*admin, role, QStringLiteral("yeni")));
    EXPECT_EQ(admin->scalar(attrs, {{"R", stored}}).toString(), "00011");

    EXPECT_FALSE(firmDatabaseExists(*admin, database));
    createFirmDatabase(*admin, database, role);
    EXPECT_TRUE(firmDatabaseExists(*admin, database.toUpper()));
    EXPECT_EQ(admin->scalar("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :D", {{"D", database}}).toString(), stored);
    cleanup();
}

// The server gets the password only as a SCRAM verifier computed here: even a server that
// would hash a clear password with MD5 stores SCRAM, and the verifier is the one the server
// itself computes for the same password, salt and iterations.
TEST(ProgramRole, PasswordReachesTheServerAsAScramVerifier)
{
    if (vx::testing::testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "roles are a server's";
    auto admin = serverAdmin();
    const QString role = QStringLiteral("vx_scram_") + QString::number(QCoreApplication::applicationPid());
    const QString quoted = admin->dialect().quoteIdent(role);
    const auto stored = [&] {
        return admin->scalar("SELECT rolpassword FROM pg_authid WHERE rolname = :R", {{"R", role}}).toString();
    };
    admin->exec("DROP ROLE IF EXISTS " + quoted);
    admin->exec("SET password_encryption = 'md5'");
    const QString password = QStringLiteral("Gizli'Şifre; --");
    EXPECT_TRUE(createProgramRole(*admin, role, password));
    const QString verifier = stored();
    EXPECT_TRUE(verifier.startsWith("SCRAM-SHA-256$4096:")) << verifier.toStdString();
    EXPECT_FALSE(verifier.contains(password));

    // The server's own verifiers, read back, are what this one computes from their salt.
    admin->exec("SET password_encryption = 'scram-sha-256'");
    for (const QString& pw : {QStringLiteral("abc123"), QStringLiteral("Şifre ğüİıöç"), QStringLiteral("a\u00A0b\u00ADc"),
                              QStringLiteral("ﬁ½"), password}) {
        SCOPED_TRACE(pw.toStdString());
        admin->exec("ALTER ROLE " + quoted + " PASSWORD " + admin->dialect().quoteLiteral(pw));
        const QString server = stored();
        const QStringList parts = server.section(u'$', 1, 1).split(u':');
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(scramSha256Verifier(pw, QByteArray::fromBase64(parts[1].toLatin1()), parts[0].toInt()), server);
    }
    admin->exec("DROP ROLE IF EXISTS " + quoted);
}

TEST(ProgramRole, DatabaseNames)
{
    for (const char* ok : {"VORTA", "f2026_a", "A"}) EXPECT_TRUE(validDatabaseName(ok)) << ok;
    for (const char* bad : {"", "2026", "a b", "a;b", "a\"b", "../x", "_x", "ışık"}) EXPECT_FALSE(validDatabaseName(bad)) << bad;
    EXPECT_TRUE(validDatabaseName(QString(63, u'a')));
    EXPECT_FALSE(validDatabaseName(QString(64, u'a')));
}
