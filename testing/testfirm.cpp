/*
 * Builds throwaway databases for tests on the engine the environment selects, under names made
 * from the process id and a shared counter. A firm keeps its own open connection and reads the
 * definition file, opened on demand, to create tables and copy their dictionary rows. A whole
 * database is created and dropped through a separate administrative connection on PostgreSQL. Bulk
 * copies go through a buffering inserter that needs a final flush, and the target's dictionary
 * cache is dropped after them.
 */
#include "testing/testfirm.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/serverfunctions.h"
#include "core/db/transaction.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlRecord>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vx::testing {

namespace {
QAtomicInt g_counter;

QString env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset.
    return QString::fromUtf8(v && *v ? v : fallback);
}
} // namespace

Engine testEngine()
{
    return env("VX_TEST_ENGINE", "sqlite") == QLatin1String("pg") ? Engine::PostgreSQL : Engine::SQLite;
}

QString sysdefPath()
{
    return env("VX_SYSDEF", VX_SYSDEF_BUILD_PATH);
}

ConnectionInfo freshConnection(const QString& tag)
{
    ConnectionInfo ci;
    ci.engine = testEngine();
    const int n = g_counter.fetchAndAddRelaxed(1);
    // In process 4711, counter 0, random number 834567 and tag "a" give t4711_0_834567a.
    const QString name = QStringLiteral("t%1_%2_%3%4")
                             .arg(QCoreApplication::applicationPid())
                             .arg(n)
                             .arg(QRandomGenerator::global()->bounded(1000000))
                             .arg(tag);
    if (ci.engine == Engine::PostgreSQL) {
        ci.host = env("VX_TEST_PG_HOST", "127.0.0.1");
        ci.port = env("VX_TEST_PG_PORT", "5432").toInt();
        ci.user = env("VX_TEST_PG_USER", "vx");
        ci.database = env("VX_TEST_PG_DB", "vxtest");
        // PostgreSQL folds unquoted names to lower case, so a lower-case schema is the same name
        // quoted or not.
        ci.schema = name.toLower();
    } else {
        ci.database = name; // the caller puts it into a folder
    }
    return ci;
}

namespace {
ConnectionInfo adminConnection()
{
    ConnectionInfo ci = freshConnection();
    // The generated schema name belongs to no existing schema here; this connection works on whole
    // databases.
    ci.schema.clear();
    return ci;
}

// Rows written many to a statement: a test firm's dictionary is thousands of rows, and one
// statement a row is a round trip each on a server.
class RowInserter {
public:
    // `columns` as the statement names them (quoted where the caller needs it).
    RowInserter(Database& db, const QString& table, const QStringList& columns)
        : m_db(db), m_table(table), m_columns(columns)
    {
        // Well under both engines' limit of bound values in one statement.
        m_perStatement = std::max<qsizetype>(1, 4000 / std::max<qsizetype>(1, columns.size()));
    }
    // A partly filled batch stays in memory until the caller flushes; nothing writes it on
    // destruction.
    void add(const QVariantList& row)
    {
        m_rows.push_back(row);
        if (qsizetype(m_rows.size()) >= m_perStatement) flush();
    }
    void flush()
    {
        if (m_rows.empty() || m_columns.isEmpty()) return;
        // Positional values: SQLite looks a named one up among all of a statement's names.
        const QString row = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        QVariantList values;
        // Running over the columns, not the row, keeps the values in step with the placeholders:
        // two rows of three columns give (?,?,?),(?,?,?) and six values. A short row is filled up
        // with empty values.
        for (const QVariantList& r : m_rows)
            for (qsizetype c = 0; c < m_columns.size(); ++c) values << r.value(c);
        m_db.execValues(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(m_table, m_columns.join(u','), QStringList(qsizetype(m_rows.size()), row).join(u',')),
                        values);
        m_rows.clear();
    }

private:
    Database& m_db;
    QString m_table;
    QStringList m_columns;
    // 4000 divided by the column count, rounded down: 12 columns give 333 rows, or 3996 values. It
    // is at least one, so a very wide row still goes out.
    qsizetype m_perStatement = 1;
    std::vector<QVariantList> m_rows;
};
} // namespace

TempDatabase::TempDatabase() : m_dir(std::make_unique<QTemporaryDir>())
{
    // Lower case throughout, so the unquoted name in CREATE and DROP matches the one info connects
    // with.
    m_name = QStringLiteral("vxt_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_counter.fetchAndAddRelaxed(1));
    if (testEngine() == Engine::PostgreSQL) {
        Database admin(adminConnection());
        admin.open();
        admin.exec(QStringLiteral("CREATE DATABASE ") + m_name);
    }
}

TempDatabase::~TempDatabase()
{
    if (testEngine() != Engine::PostgreSQL) return;
    try {
        Database admin(adminConnection());
        admin.open();
        // FORCE ends sessions still connected to the database, which would otherwise block the
        // drop. A failure is swallowed, since a destructor must not throw.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}

QString TempDatabase::folder() const
{
    return m_dir->path();
}

QString TempDatabase::server() const
{
    if (testEngine() != Engine::PostgreSQL) return QStringLiteral("SQLITE");
    const ConnectionInfo ci = adminConnection();
    return QStringLiteral("%1:%2").arg(ci.host).arg(ci.port);
}

ConnectionInfo TempDatabase::info() const
{
    ConnectionInfo ci = adminConnection();
    if (ci.engine == Engine::PostgreSQL) ci.database = m_name;
    else ci.database = m_dir->filePath(m_name + QStringLiteral(".db"));
    return ci;
}

TempFirm::TempFirm() : m_dir(std::make_unique<QTemporaryDir>())
{
    m_info = freshConnection();
    // On SQLite the fresh name is only a base name; here it becomes a file in the temporary
    // folder.
    if (m_info.engine == Engine::SQLite) m_info.database = m_dir->filePath(m_info.database + QStringLiteral(".db"));
    m_db = std::make_unique<Database>(m_info);
    m_db->open();
    // What the upgrade installs in every firm database.
    installServerFunctions(*m_db);
}

TempFirm::~TempFirm()
{
    if (m_info.engine == Engine::PostgreSQL && m_db && m_db->isOpen()) {
        try {
            // Inside an open transaction the drop would be lost when the connection closes
            // uncommitted, and PostgreSQL refuses it outright in a failed one.
            if (m_db->inTransaction()) m_db->exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        m_db->tryExec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(m_info.schema));
    }
    // Both connections close before m_dir, the first member and so the last destroyed, removes the
    // folder.
    m_db.reset();
    m_sys.reset();
}

std::unique_ptr<Database> TempFirm::connect() const
{
    auto d = std::make_unique<Database>(m_info);
    d->open();
    return d;
}

std::unique_ptr<Database> openSysdef()
{
    ConnectionInfo ci;
    ci.engine = Engine::SQLite;
    ci.database = sysdefPath();
    ci.readOnly = true;
    if (!QFileInfo::exists(ci.database)) throw DbError(QStringLiteral("Tanım dosyası bulunamadı: %1").arg(ci.database));
    auto db = std::make_unique<Database>(ci);
    db->open();
    return db;
}

Database& TempFirm::sys()
{
    // Opened on first use and then kept, so a firm left empty needs no definition file.
    if (!m_sys) m_sys = openSysdef();
    return *m_sys;
}

void TempFirm::createTables(const QStringList& tables)
{
    // One transaction for the lot: a firm of forty tables is thousands of statements.
    Transaction tx(*m_db);
    for (const QString& t : tables) {
        const TableSchema s = readTableSchema(sys(), t);
        if (s.columns.isEmpty()) throw DbError(QStringLiteral("tanımsız tablo: %1").arg(t));
        createTable(*m_db, s);
    }
    // Comes after the loop because the dictionary tables may be among those just created; one that
    // the firm lacks is skipped.
    copyDictionary(tables);
    tx.commit();
}

void TempFirm::createAllTables()
{
    QStringList all;
    // COALESCE keeps the rows whose DPAR is null: NULL<>'VIEW' is not true in SQL and would leave
    // them out.
    Query q(sys(), QStringLiteral("SELECT DOSYA FROM YDOSYAL WHERE COALESCE(DPAR,'')<>'VIEW' ORDER BY DOSYA"));
    q.exec();
    while (q.next()) all << q.value(0).toString();
    createTables(all);
}

void TempFirm::copyDictionary(const QStringList& tables)
{
    static const char* dict[] = {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"};
    for (const char* d : dict) {
        const QString name = QString::fromLatin1(d);
        if (!m_db->tableExists(name)) continue;
        const QStringList cols = m_db->columnNames(name);
        QStringList quoted;
        for (const QString& c : cols) quoted << m_db->dialect().quoteIdent(c);
        // One inserter takes the rows of all the tables, so small tables share a statement.
        RowInserter ins(*m_db, name, quoted);
        for (const QString& t : tables) {
            Query src(sys(), QStringLiteral("SELECT * FROM %1 WHERE DOSYA = :D").arg(name));
            src.bind(QStringLiteral("D"), t);
            src.exec();
            std::vector<int> at;
            // Source positions in the order of the firm's columns; a negative one marks a column
            // the definition file lacks, written as an empty value.
            for (const QString& c : cols) at.push_back(src.columnIndex(c));
            while (src.next()) {
                QVariantList row;
                for (const int i : at) row << (i >= 0 ? src.value(i) : QVariant());
                ins.add(row);
            }
        }
        ins.flush();
    }
    // The session reads the copied definitions anew.
    m_db->dropDictionaryCache();
}

void copyDeliveredRows(Database& to, const QString& table, const QString& where)
{
    const std::unique_ptr<Database> from = openSysdef();
    // The condition matches no row, but the result still names the target's columns.
    Query target(to, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    target.exec();
    QStringList own;
    // Upper case on both sides of the comparison, as the engines may report the same column in
    // different case.
    for (int i = 0; i < target.columnCount(); ++i) own << target.columnName(i).toUpper();
    // The condition goes in as SQL text after WHERE, so it cannot be empty; 1=1 copies every row.
    Query q(*from, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
    q.exec();
    QStringList cols;
    std::vector<int> at;
    // Keeps the columns both sides have: source A, B, C and target a, c give cols A, C and
    // positions 0, 2.
    for (int i = 0; i < q.columnCount(); ++i)
        if (own.contains(q.columnName(i).toUpper())) {
            cols << q.columnName(i);
            at.push_back(i);
        }
    {
        RowInserter ins(to, table, cols);
        while (q.next()) {
            QVariantList row;
            for (const int i : at) row << q.value(i);
            ins.add(row);
        }
        ins.flush();
    }
    to.dropDictionaryCache();
}

} // namespace vx::testing
