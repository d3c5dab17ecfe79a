/*
 * Creates or updates a PostgreSQL login role and creates, hands over or drops the database that
 * goes with it. The statements run on a connection the caller supplies, which needs the rights for
 * them. The hand-over differs from the rest: it needs a connection to the firm's own database,
 * with the role already there.
 */
#include "admin/programrole.h"

#include "core/db/database.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"

#include <QRegularExpression>

namespace vx {

namespace {

QString ident(Database& db, const QString& name)
{
    return db.dialect().quoteIdent(name);
}

} // namespace

bool validDatabaseName(const QString& name)
{
    // One letter, then up to 62 letters, digits or underscores: 63 characters in all, PostgreSQL's
    // usual limit for a name. An empty name or "1abc" is refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// The server keeps a name in lower case, the way the dialect quotes it.
bool programRoleExists(Database& admin, const QString& role)
{
    return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = :R"), {{QStringLiteral("R"), role.toLower()}})
               .toInt() > 0;
}

bool createProgramRole(Database& admin, const QString& role, const QString& password)
{
    // Role statements take no bound values: the password goes in as a quoted literal.
    const QString attributes = QStringLiteral(" LOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS PASSWORD ")
                               + admin.dialect().quoteLiteral(password);
    // Asked before the statement runs, because afterwards the role exists either way. An existing
    // role gets the attributes and password anew and the result is false; a new one gives true.
    const bool exists = programRoleExists(admin, role);
    try {
        admin.exec((exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + ident(admin, role) + attributes);
    } catch (const DbError& e) {
        throw DbError(e.message()); // the statement holds the password: it goes no further
    }
    return !exists;
}

bool firmDatabaseExists(Database& admin, const QString& database)
{
    return DatabaseServer::existsOn(admin, database);
}

void createFirmDatabase(Database& admin, const QString& database, const QString& role)
{
    DatabaseServer::createOn(admin, database, role);
}

void grantFirmDatabase(Database& adminOnFirm, const QString& role)
{
    // The name comes from the connection itself, so both statements concern the same database; the
    // public schema can only be altered from inside its own database.
    const QString database = adminOnFirm.scalar(QStringLiteral("SELECT current_database()")).toString();
    adminOnFirm.exec(QStringLiteral("ALTER DATABASE ") + ident(adminOnFirm, database) + QStringLiteral(" OWNER TO ")
                     + ident(adminOnFirm, role));
    adminOnFirm.exec(QStringLiteral("ALTER SCHEMA public OWNER TO ") + ident(adminOnFirm, role));
}

void dropFirmDatabase(Database& admin, const QString& database)
{
    DatabaseServer::dropOn(admin, database);
}

} // namespace vx
