#pragma once
#include <QByteArray>
#include <QString>

namespace vx {

class Database;

// The program's login on a PostgreSQL server, and the firm databases it works in.
// Every routine runs on a connection of the server's administrator (to any database of
// the server) and quotes the names it is given through the dialect.
//
// The role is a plain login role: no superuser, no creation of roles or databases. It
// owns each firm database, and with it the database's public schema, which is all the
// program needs: it creates and rebuilds its own tables during an upgrade.

bool programRoleExists(Database& admin, const QString& role);
// Creates the role with the password, or, when it exists, makes it a plain login role
// with this password. The server is handed only the password's SCRAM-SHA-256 verifier,
// so the clear text is in no statement (nor in a server log). Yes when it was created.
bool createProgramRole(Database& admin, const QString& role, const QString& password);

bool firmDatabaseExists(Database& admin, const QString& database);
// A new, empty firm database owned by the role.
void createFirmDatabase(Database& admin, const QString& database, const QString& role);
// Makes the role the owner of an existing firm database and of its public schema; the
// connection must be to that database.
void grantFirmDatabase(Database& adminOnFirm, const QString& role);
// Drops a firm database that a failed installation step created.
void dropFirmDatabase(Database& admin, const QString& database);

// The verifier a PostgreSQL server keeps for a SCRAM-SHA-256 password, computed here:
// "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>" (base64), over the password's
// SASLprep form. A blank salt takes 16 random bytes.
QString scramSha256Verifier(const QString& password, const QByteArray& salt = QByteArray(), int iterations = 4096);

// A database or role name the program accepts from outside: a letter, then letters,
// digits or "_" (at most 63), so that the name is the same on every server.
bool validDatabaseName(const QString& name);

} // namespace vx
