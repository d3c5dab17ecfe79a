/*
 * Creates, finds and drops whole databases, fills one database from another, and backs up and
 * restores them. Each job splits by engine: PostgreSQL work goes through SQL on an administrator's
 * connection or through the pg_dump and pg_restore tools, SQLite work through files, ATTACH and
 * the online backup API. DatabaseServer opens its administrator's connection on first need, and
 * its settings also yield the connection settings of a single database. DatabaseLink keeps a
 * target connection beside the caller's source connection, which must outlive it. Failures surface
 * as DbError.
 */
#include "core/db/databaseserver.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>

#include <sqlite3.h>

namespace vx {

namespace detail {
sqlite3* sqliteHandleOf(const Database& db);
}

namespace {

// The name under which the target is attached to the source. SQLite refuses a second ATTACH under
// the same name, so a source connection can carry one DatabaseLink at a time.
constexpr auto kLinkSchema = "vxlink";

void removeSqliteFiles(const QString& file)
{
    // The side files go too, since a leftover journal could be taken for that of a new database
    // with the same name. Removing a missing file merely returns false, so dropping an absent
    // database does nothing.
    for (const char* s : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(s));
}

} // namespace

// --- DatabaseServer ------------------------------------------------------------------

DatabaseServer::DatabaseServer(ConnectionInfo admin) : m_info(std::move(admin))
{
    if (m_info.engine == Engine::PostgreSQL && m_info.database.isEmpty()) m_info.database = QStringLiteral("postgres");
}

DatabaseServer::~DatabaseServer() = default;

void DatabaseServer::open()
{
    // Dropping the old connection first means that a failed reopen leaves m_admin null, not
    // pointing at an earlier session.
    close();
    if (m_info.engine != Engine::PostgreSQL) {
        if (!QFileInfo(m_info.database).isDir())
            throw DbError(QStringLiteral("Veri klasörü bulunamadı: %1").arg(QDir::toNativeSeparators(m_info.database)));
        // SQLite has no server to log in to, so m_admin stays null and admin() returns null.
        return;
    }
    auto db = std::make_unique<Database>(m_info);
    db->open();
    // Stored only after open() succeeded; exists(), create() and drop() take a non-null m_admin as
    // connected.
    m_admin = std::move(db);
}

void DatabaseServer::close()
{
    m_admin.reset();
}

bool DatabaseServer::hasLogins() const
{
    return m_info.engine == Engine::PostgreSQL;
}

QString DatabaseServer::fileOf(const QString& name) const
{
    return QDir(m_info.database).filePath(name + QStringLiteral(".db"));
}

bool DatabaseServer::exists(const QString& name)
{
    if (m_info.engine != Engine::PostgreSQL) return QFileInfo::exists(fileOf(name));
    if (!m_admin) open();
    return existsOn(*m_admin, name);
}

void DatabaseServer::create(const QString& name, const QString& owner)
{
    if (m_info.engine == Engine::PostgreSQL) {
        if (!m_admin) open();
        createOn(*m_admin, name, owner);
        return;
    }
    const QString file = fileOf(name);
    QFile f(file);
    // An existing file is refused as the server refuses an existing database.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1\r\n%2").arg(QDir::toNativeSeparators(file), f.errorString()));
    // SQLite accepts a zero-length file as an empty database, so nothing needs to be written.
    f.close();
}

void DatabaseServer::drop(const QString& name)
{
    if (m_info.engine != Engine::PostgreSQL) {
        removeSqliteFiles(fileOf(name));
        return;
    }
    if (!m_admin) open();
    dropOn(*m_admin, name);
}

ConnectionInfo DatabaseServer::database(const QString& name, const ConnectionInfo& login) const
{
    // User, password and the other settings come from the login; engine, host, port and database
    // are then overwritten so that they point at this server.
    ConnectionInfo ci = login;
    ci.engine = m_info.engine;
    ci.schema.clear();
    if (m_info.engine == Engine::PostgreSQL) {
        ci.host = m_info.host;
        ci.port = m_info.port;
        // Must match the folding in quoteIdent(): create("Firma01") makes "firma01", and a
        // connection has to ask for exactly that name.
        ci.database = name.toLower();
    } else {
        ci.database = fileOf(name);
    }
    return ci;
}

ConnectionInfo DatabaseServer::serverOf(const ConnectionInfo& firm, const QString& user, const QString& password)
{
    ConnectionInfo ci;
    ci.engine = firm.engine;
    ci.connectTimeoutSec = firm.connectTimeoutSec;
    if (firm.engine == Engine::PostgreSQL) {
        ci.host = firm.host;
        ci.port = firm.port;
        ci.user = user;
        ci.password = password;
        ci.database = QStringLiteral("postgres");
    } else {
        // The folder stands for the server: "/data/F1.db" gives "/data". User and password are not
        // used here.
        ci.database = QFileInfo(firm.database).absolutePath();
    }
    return ci;
}

QString DatabaseServer::nameOf(const ConnectionInfo& firm)
{
    // Undoes fileOf(): "firm.2024.db" gives "firm.2024", because only the last suffix is cut off.
    return firm.engine == Engine::PostgreSQL ? firm.database : QFileInfo(firm.database).completeBaseName();
}

// The server keeps a quoted name as the dialect writes it: in lower case.
bool DatabaseServer::existsOn(Database& admin, const QString& name)
{
    return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :D"), {{QStringLiteral("D"), name.toLower()}})
               .toInt() > 0;
}

// The names are quoted into the text because identifiers cannot be bound as parameters. template0
// is needed because PostgreSQL refuses to copy another template under a different encoding or
// locale. The statement cannot run inside a transaction block, so `admin` must have none open.
void DatabaseServer::createOn(Database& admin, const QString& name, const QString& owner)
{
    // Text compares under the ICU Turkish rules from the start; the connections add the
    // case-insensitive collation the columns use.
    admin.exec(QStringLiteral("CREATE DATABASE ") + admin.dialect().quoteIdent(name) + QStringLiteral(" OWNER ")
               + admin.dialect().quoteIdent(owner)
               + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR'"));
}

void DatabaseServer::dropOn(Database& admin, const QString& name)
{
    // FORCE ends the sessions still connected to the database, which would otherwise make the
    // server refuse. Like CREATE DATABASE, this cannot run inside a transaction block, nor on a
    // connection to the database being dropped.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + admin.dialect().quoteIdent(name) + QStringLiteral(" WITH (FORCE)"));
}

// --- DatabaseLink --------------------------------------------------------------------

DatabaseLink::DatabaseLink(Database& source, const ConnectionInfo& target)
    : m_source(source), m_target(std::make_unique<Database>(target))
{
    // On SQLite the target file is then reached by two connections: this one, which createTable()
    // uses, and the source's attachment, which insertSelect() writes through. A write transaction
    // left open on one blocks writes by the other.
    m_target->open();
    if (source.engine() == Engine::SQLite) {
        m_source.exec(QStringLiteral("ATTACH DATABASE :F AS ") + QLatin1String(kLinkSchema), {{QStringLiteral("F"), target.database}});
        // Set only after ATTACH succeeded, so close() never detaches something that was not
        // attached.
        m_attached = true;
    }
}

DatabaseLink::~DatabaseLink()
{
    try {
        close();
    } catch (...) {
    }
}

void DatabaseLink::close()
{
    if (m_attached) {
        // Cleared before the DETACH, so a later close(), such as the destructor's, does not repeat
        // it.
        m_attached = false;
        m_source.tryExec(QStringLiteral("DETACH DATABASE ") + QLatin1String(kLinkSchema));
    }
    if (m_target) m_target->close();
}

void DatabaseLink::createTable(const QString& table, const QList<Database::ColumnInfo>& columns)
{
    const Dialect& d = m_target->dialect();
    QStringList defs;
    for (const Database::ColumnInfo& c : columns) {
        QString type = d.columnType(c.type, c.width);
        // columnType() returns an empty string for a type code it does not know; such a column
        // becomes TEXT.
        if (type.isEmpty()) type = d.columnType(u'T', 0);
        defs << d.quoteIdent(c.name) + u' ' + type;
    }
    m_target->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(d.quoteIdent(table), defs.join(QStringLiteral(", "))));
}

// Rows times columns stays within 30000 for up to 30000 columns: 12 columns give 2500, cut to 1000
// rows, and 50 columns give 600 rows. The inner max keeps a column count of 0 from dividing by
// zero, and the lower bound keeps at least one row per batch.
int DatabaseLink::batchRows(int columns)
{
    // PostgreSQL takes at most 65535 bound values in one statement.
    return std::clamp(30000 / std::max(columns, 1), 1, 1000);
}

qint64 DatabaseLink::insertSelect(const QString& table, const QStringList& columns, const QString& select, const Params& params)
{
    const Dialect& d = m_target->dialect();
    QStringList quoted;
    for (const QString& c : columns) quoted << d.quoteIdent(c);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) ").arg(d.quoteIdent(table), quoted.join(u','));

    // The select runs on the source connection, where both databases are visible, so the rows
    // never pass through this process's own loop below.
    if (m_attached) {
        return m_source.exec(QStringLiteral("INSERT INTO %1.%2 (%3) ").arg(QLatin1String(kLinkSchema), d.quoteIdent(table), quoted.join(u','))
                             + select,
                             params);
    }

    const int n = int(columns.size());
    const int perBatch = batchRows(n);
    // Builds the insert for a given number of rows. With 2 rows and 2 columns it ends in VALUES
    // (:p0_0,:p0_1),(:p1_0,:p1_1).
    auto statement = [&](int rows) {
        QStringList tuples;
        tuples.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QStringList ph;
            for (int c = 0; c < n; ++c) ph << QStringLiteral(":p%1_%2").arg(r).arg(c);
            tuples << u'(' + ph.join(u',') + u')';
        }
        return head + QStringLiteral("VALUES ") + tuples.join(u',');
    };

    Query in(m_source, select);
    in.bind(params);
    in.setStreaming(true);
    in.exec();
    // Checked before the target transaction starts, because the loop below reads exactly n values
    // from each row.
    if (in.columnCount() != n)
        throw DbError(QStringLiteral("Aktarım sorgusunun alanları tablonun alanlarıyla uyuşmuyor: %1").arg(table), select);

    // All batches of the table share this transaction, committed only after the last flush.
    Transaction t(*m_target);
    Params batch;
    batch.reserve(size_t(perBatch) * size_t(n));
    const QString full = statement(perBatch);
    qint64 total = 0;
    int rows = 0;
    // Sends the collected rows and empties the batch. With 2500 rows and batches of 1000, the
    // prebuilt statement runs twice and a shorter one is built for the last 500; with 2000 rows
    // the final call finds nothing and returns.
    auto flush = [&] {
        if (!rows) return;
        m_target->exec(rows == perBatch ? full : statement(rows), batch);
        total += rows;
        rows = 0;
        batch.clear();
    };
    while (in.next()) {
        // The row number restarts at 0 in each batch and must match the placeholder names from
        // statement(), so `rows` is raised only after the whole row is in.
        for (int c = 0; c < n; ++c) batch.emplace_back(QStringLiteral("p%1_%2").arg(rows).arg(c), in.value(c));
        if (++rows == perBatch) flush();
    }
    flush();
    t.commit();
    return total;
}

// --- Backups -------------------------------------------------------------------------

namespace {

void runTool(const QString& program, const QStringList& args, const ConnectionInfo& info, const std::function<bool()>& cancelled)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password never appears on a command line, where other users could read it.
    if (!info.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), info.password);
    else env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(info.connectTimeoutSec));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(30000)) throw DbError(QStringLiteral("%1 çalıştırılamadı: %2").arg(program, p.errorString()));
    while (!p.waitForFinished(200)) {
        // waitForFinished() returns false both on a timeout and when the process has already
        // ended; without this check the second case would loop on.
        if (p.state() == QProcess::NotRunning) break;
        if (cancelled && cancelled()) {
            p.kill();
            // Gives the killed process time to end before the QProcess object is destroyed.
            p.waitForFinished(5000);
            throw DbError(QStringLiteral("%1 durduruldu").arg(program));
        }
    }
    // After a crash the exit code means nothing, so the exit status is checked as well.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw DbError(QStringLiteral("%1 hata verdi (%2)\r\n%3").arg(program).arg(p.exitCode()).arg(err));
    }
}

QStringList serverArgs(const ConnectionInfo& info)
{
    QStringList a{QStringLiteral("-h"), info.host, QStringLiteral("-p"), QString::number(info.port)};
    if (!info.user.isEmpty()) a << QStringLiteral("-U") << info.user;
    // Makes the tool fail when a password is needed but missing, instead of waiting at a prompt
    // nobody answers.
    a << QStringLiteral("--no-password");
    return a;
}

// Copies one SQLite database into another page by page; the source stays usable.
void sqliteCopy(Database& from, Database& to, const std::function<bool()>& cancelled)
{
    sqlite3* src = detail::sqliteHandleOf(from);
    sqlite3* dst = detail::sqliteHandleOf(to);
    if (!src || !dst) throw DbError(QStringLiteral("SQLite bağlantısı alınamadı"));
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    // SQLite leaves the error of a failed init on the destination connection, hence dst.
    if (!b) throw DbError(QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc = SQLITE_OK;
    // Steps of a few hundred pages let other connections write in between.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (cancelled && cancelled()) {
            // The backup object must be finished before either connection can close, so this comes
            // before the throw.
            sqlite3_backup_finish(b);
            throw DbError(QStringLiteral("Yedekleme durduruldu"));
        }
        // SQLITE_OK means pages remain and SQLITE_DONE that the copy is complete: 1000 pages take
        // four steps, the last with 232. Busy and locked results are retried after a pause; any
        // other result ends the loop.
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

QString pgDbnameConninfo(const QString& database)
{
    QString v = database;
    // Backslashes are doubled first; the other order would double the ones just added before
    // quotes. The name o'x\y becomes dbname='o\'x\\y'.
    v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return QStringLiteral("dbname='") + v + u'\'';
}

void backupDatabase(const ConnectionInfo& info, const QString& file, const std::function<bool()>& cancelled)
{
    if (info.engine == Engine::PostgreSQL) {
        QStringList args = serverArgs(info);
        args << QStringLiteral("-Fc") << QStringLiteral("-f") << file << QStringLiteral("-d") << pgDbnameConninfo(info.database);
        if (!info.schema.isEmpty()) args << QStringLiteral("-n") << info.schema;
        runTool(QStringLiteral("pg_dump"), args, info, cancelled);
        return;
    }
    // The copy starts from a new file, not on top of an earlier backup.
    QFile::remove(file);
    Database from(info);
    from.open();
    ConnectionInfo ci;
    ci.engine = Engine::SQLite;
    ci.database = file;
    {
        Database to(ci);
        to.open();
        // The copied pages include the header, which records WAL mode, so the journal mode can
        // only be set after the copy.
        sqliteCopy(from, to, cancelled);
        // The copy stands alone in one file.
        to.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

void restoreDatabase(const ConnectionInfo& info, const QString& file)
{
    if (info.engine == Engine::PostgreSQL) {
        if (!info.schema.isEmpty()) {
            // A dump of one schema lacks the collations of the database: a connection makes them.
            ConnectionInfo plain = info;
            plain.schema.clear();
            // The temporary connection is gone at the end of this statement, before pg_restore
            // starts.
            Database(plain).open();
        }
        QStringList args = serverArgs(info);
        // Without owners and grants the dump loads where its original roles do not exist, and the
        // objects belong to the login used. By default pg_restore carries on after an error; here
        // the first one stops it.
        args << QStringLiteral("--no-owner") << QStringLiteral("--no-acl") << QStringLiteral("--exit-on-error") << QStringLiteral("-d")
             << pgDbnameConninfo(info.database) << file;
        runTool(QStringLiteral("pg_restore"), args, info, {});
        return;
    }
    ConnectionInfo src;
    src.engine = Engine::SQLite;
    src.database = file;
    src.readOnly = true;
    Database from(src);
    from.open();
    Database to(info);
    to.open();
    // The backup API replaces the target's whole content; it does not merge.
    sqliteCopy(from, to, {});
}

} // namespace vx
