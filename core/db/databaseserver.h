#pragma once
#include "core/db/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

// Whole databases of one server. On PostgreSQL they are the server's databases, reached
// through an administrator's connection; on SQLite they are the files <name>.db of one
// folder, and nobody needs to log in to make one.
class DatabaseServer {
public:
    // PostgreSQL: the administrator's login (host, port, user, password; a blank database
    // is "postgres"). SQLite: `database` is the folder of the firm files.
    explicit DatabaseServer(ConnectionInfo admin);
    ~DatabaseServer();
    DatabaseServer(const DatabaseServer&) = delete;
    DatabaseServer& operator=(const DatabaseServer&) = delete;

    // Connects as the administrator; DbError when the server refuses.
    void open();
    void close();
    // Whether databases of this server have logins of their own to create.
    bool hasLogins() const;
    // The administrator's connection once open; null where there is none.
    Database* admin() { return m_admin.get(); }

    bool exists(const QString& name);
    // A new, empty database; on PostgreSQL owned by `owner`, with Turkish ICU text rules.
    // DbError when it exists.
    void create(const QString& name, const QString& owner);
    // Takes a database away again, connections and all; nothing when it is not there.
    void drop(const QString& name);
    // The connection settings of a database of this server, with the login of `login`.
    ConnectionInfo database(const QString& name, const ConnectionInfo& login) const;

    // The server of a firm connection, reached with an administrator's login.
    static ConnectionInfo serverOf(const ConnectionInfo& firm, const QString& user, const QString& password);
    // The database's name as the user knows it (SQLite: the file's base name).
    static QString nameOf(const ConnectionInfo& firm);

    // The statements on an administrator's PostgreSQL connection.
    static bool existsOn(Database& admin, const QString& name);
    static void createOn(Database& admin, const QString& name, const QString& owner);
    static void dropOn(Database& admin, const QString& name);

private:
    QString fileOf(const QString& name) const;
    ConnectionInfo m_info;
    std::unique_ptr<Database> m_admin;
};

// Fills tables of another database of the same server from selects run in `source`.
// SQLite attaches the target file and runs each fill as one INSERT … SELECT. PostgreSQL
// cannot join two databases: the select runs set-based in the source and its rows go
// into the target in batched multi-row inserts, one transaction per table.
class DatabaseLink {
public:
    DatabaseLink(Database& source, const ConnectionInfo& target);
    ~DatabaseLink();
    DatabaseLink(const DatabaseLink&) = delete;
    DatabaseLink& operator=(const DatabaseLink&) = delete;

    Database& source() { return m_source; }
    Database& target() { return *m_target; }
    // Creates a table in the target with these columns (no keys).
    void createTable(const QString& table, const QList<Database::ColumnInfo>& columns);
    // Appends the rows of `select` (its columns in the order of `columns`) to a target
    // table; returns their number.
    qint64 insertSelect(const QString& table, const QStringList& columns, const QString& select, const Params& params = {});
    // Rows of one multi-row insert for a table of this many columns.
    static int batchRows(int columns);
    // Closes the target and lets the source go of it.
    void close();

private:
    Database& m_source;
    std::unique_ptr<Database> m_target;
    bool m_attached = false;
};

// Writes a consistent copy of the whole database to `file`: SQLite through its online
// backup on a connection of its own, PostgreSQL with pg_dump in its custom format (the
// password through the environment). Blocking, so a window runs it on a worker thread;
// `cancelled` is asked between steps. DbError on failure, with the tool's message.
void backupDatabase(const ConnectionInfo& info, const QString& file, const std::function<bool()>& cancelled = {});
// The -d argument of the PostgreSQL tools for a database name: a connection string that
// holds only the quoted name, so a name with "=" or blanks stays a name.
QString pgDbnameConninfo(const QString& database);
// Loads such a copy into an empty database (for checking a backup).
void restoreDatabase(const ConnectionInfo& info, const QString& file);

} // namespace vx
