#pragma once
#include "core/db/database.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vx::testing {

// The engine the suite runs on: VX_TEST_ENGINE=pg selects PostgreSQL (VX_TEST_PG_HOST,
// VX_TEST_PG_PORT, VX_TEST_PG_USER, VX_TEST_PG_DB), anything else SQLite.
Engine testEngine();
// Connection settings of a fresh, empty test database (a file on SQLite, a schema of its
// own on PostgreSQL); `tag` makes the name unique within the process.
ConnectionInfo freshConnection(const QString& tag = QString());
// The compiled definition file the build made (VX_SYSDEF), and a read-only connection to it.
QString sysdefPath();
std::unique_ptr<Database> openSysdef();
// Copies the delivered rows of a system table (screen designs, list layouts ...) that meet
// the condition into the firm's table, in the columns the firm's table has.
void copyDeliveredRows(Database& to, const QString& table, const QString& where);

// A whole database of its own (a file on SQLite, a database on PostgreSQL), for code that
// opens firms by name the way the login does. Dropped when the object goes.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    QString name() const { return m_name; } // database name (SQLite: the file's base name)
    QString folder() const;                 // SQLite: the folder of the file
    QString server() const;                 // the server field of a firm line
    ConnectionInfo info() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_name;
};

// A temporary firm database, empty or with tables created from the definition file.
// Dropped when the object goes.
class TempFirm {
public:
    TempFirm();
    ~TempFirm();

    Database& db() { return *m_db; }
    const ConnectionInfo& info() const { return m_info; }
    // Another connection to the same database (for concurrency tests).
    std::unique_ptr<Database> connect() const;

    // Creates the tables (with their keys and indexes) and copies their dictionary rows.
    void createTables(const QStringList& tables);
    // Every table of the definition file.
    void createAllTables();
    // Copies the dictionary rows (YDOSYAL, YSAHA, YIND, YINDFIELD) of the tables.
    void copyDictionary(const QStringList& tables);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ConnectionInfo m_info;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_sys;
    Database& sys();
};

} // namespace vx::testing
