#include "core/db/query.h"

#include "core/db/dberror.h"
#include "core/db/namedvalues.h"
#include "core/db/statementtap.h"
#include "core/diaglog.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlField>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace vx {

namespace {

[[noreturn]] void fail(const QSqlError& e, const QString& sql)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    throw DbError(t, sql);
}

} // namespace

Query::Query(Database& db, const QString& sql) : m_db(&db)
{
    if (!sql.isEmpty()) prepare(sql);
}

Query::~Query()
{
    try {
        endReadOnly();
    } catch (const DbError& e) {
        qCWarning(lcDb).noquote() << e.message();
    }
    release();
}

void Query::prepare(const QString& sql)
{
    if (sql != m_sql) {
        m_sql = sql;
        m_bound.clear();
        m_boundIndex.clear();
    }
}

namespace {

// Names are matched in upper case; most are written so already and need no copy.
QString upperKey(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) return name.toUpper();
    return name;
}

// Below this many values a look along the list beats a hash.
constexpr size_t kIndexFrom = 16;

// Where the value of an upper-case name is kept; bound.size() when it is not. The index
// is kept only once there are many.
size_t boundPosition(const std::vector<std::pair<QString, QVariant>>& bound, const QHash<QString, size_t>& index,
                     const QString& key)
{
    if (!index.isEmpty()) return index.value(key, bound.size());
    for (size_t i = 0; i < bound.size(); ++i)
        if (bound[i].first == key) return i;
    return bound.size();
}

} // namespace

Query& Query::bind(const QString& name, const QVariant& value)
{
    const QString key = upperKey(name);
    if (const size_t i = boundPosition(m_bound, m_boundIndex, key); i < m_bound.size()) {
        m_bound[i].second = value;
        return *this;
    }
    if (m_boundIndex.isEmpty() && m_bound.size() + 1 >= kIndexFrom)
        for (size_t i = 0; i < m_bound.size(); ++i) m_boundIndex.insert(m_bound[i].first, i);
    if (!m_boundIndex.isEmpty()) m_boundIndex.insert(key, m_bound.size());
    m_bound.emplace_back(key, value);
    return *this;
}

Query& Query::bind(const Params& params)
{
    for (const auto& [n, v] : params) bind(n, v);
    return *this;
}

bool Query::forwardOnly() const
{
    // SQLite steps through its result either way; QPSQL's forward-only mode is single-row
    // mode, which a second statement on the connection would cut off.
    return m_db->engine() == Engine::SQLite || m_streaming;
}

void Query::release()
{
    if (!m_statement) return;
    if (m_active == &m_statement->query) m_active = nullptr;
    detail::StatementCache::give(m_statement);
    m_statement.reset();
}

QSqlQuery& Query::own()
{
    m_own.emplace(m_db->handle());
    m_own->setForwardOnly(forwardOnly());
    m_active = &*m_own;
    return *m_own;
}

QSqlQuery& Query::raw()
{
    return m_active ? *m_active : own();
}

void Query::exec()
{
    if (!m_db->statements()) throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"), m_sql);
    const detail::PreparedText& p = m_db->prepared(m_sql);
    // Off unless asked for ("vx.db.debug=true"): every statement, for counting reads.
    qCDebug(lcDb).noquote() << "exec:" << m_sql.simplified();
    const QVariantList values = detail::namedValues(p, m_db->dialect(), m_sql, [this](const QString& key) {
        const size_t at = boundPosition(m_bound, m_boundIndex, key);
        return at < m_bound.size() ? &m_bound[at].second : nullptr;
    });
    m_readOnly ? runReadOnly(p, values) : run(p, values);
}

void Query::execValues(const QVariantList& given)
{
    if (!m_db->statements()) throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"), m_sql);
    const detail::PreparedText& p = m_db->prepared(m_sql);
    if (!p.keys.isEmpty())
        throw DbError(QStringLiteral("Sıralı değerli komutta adlı parametre olamaz: %1").arg(p.names.first()), m_sql);
    // Off unless asked for ("vx.db.debug=true"): every statement, for counting reads.
    qCDebug(lcDb).noquote() << "exec:" << m_sql.simplified();
    QVariantList values;
    values.reserve(given.size());
    const Dialect& d = m_db->dialect();
    for (const QVariant& v : given) {
        values << d.bindValue(v);
        const QVariant& b = values.last();
        if (b.typeId() == QMetaType::QString && static_cast<const QString*>(b.constData())->contains(QChar(0)))
            detail::refuseNul(b.toString(), QString::number(values.size()));
    }
    m_readOnly ? runReadOnly(p, values) : run(p, values);
}

void Query::runReadOnly(const detail::PreparedText& p, const QVariantList& values)
{
    endReadOnly();
    if (m_db->engine() == Engine::SQLite) {
        // SQLite tells from the prepared statement whether it may write.
        bool fresh = false;
        QString error;
        sqlite3_stmt* st = m_db->keptSqliteStatement(p.sql, fresh, error);
        if (!st) throw DbError(error, m_sql);
        if (!sqlite3_stmt_readonly(st)) throw DbError(QStringLiteral("Rapor ve liste komutu veri değiştiremez"), m_sql);
        run(p, values);
        return;
    }
    if (m_db->inTransaction()) {
        run(p, values);
        return;
    }
    m_db->raw(QStringLiteral("BEGIN READ ONLY"));
    try {
        run(p, values);
    } catch (...) {
        try {
            m_db->raw(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
        throw;
    }
    // A result fetched whole is at hand; a streamed one keeps the transaction to its end.
    if (m_streaming) m_readOnlyOpen = true;
    else m_db->raw(QStringLiteral("COMMIT"));
}

void Query::endReadOnly()
{
    if (!m_readOnlyOpen) return;
    m_readOnlyOpen = false;
    if (m_active) m_active->finish();
    m_db->raw(QStringLiteral("COMMIT"));
}

void Query::run(const detail::PreparedText& p, const QVariantList& values)
{
    m_db->refuseWhileScanning(m_sql);
    detail::StatementCache* cache = m_db->statements();
    m_columnsRead = false;
    detail::tapStatement(*m_db, p.sql, values);
    if (p.writesDictionary || p.changesSchema) m_db->dictionaryWritten();
    // Statements with values come from the connection's cache, and so do those without
    // once they run a second time (most are built once with their literals in them); a
    // streamed result keeps its statement to itself.
    // SQLite: a read of all columns gives back its last result first, so the schema's
    // version is read as the connection sees it now.
    if (p.allColumns && !cache->keepsAllColumnReads()) release();
    if (p.preparable && !m_streaming && (!values.isEmpty() || ++p.runs > 1)
        && (!p.allColumns || cache->allColumnReadsKept())) {
        execCached(p, values);
    } else {
        release();
        // Where a read of all columns is not kept, it is prepared anew on the current tables.
        if (p.allColumns && !cache->keepsAllColumnReads()) {
            m_own.reset();
            cache->readSchema();
        }
        bool ok;
        ++m_db->m_sent;
        if (values.isEmpty()) {
            m_preparedFor.clear();
            ok = own().exec(p.sql);
        } else {
            ok = true;
            // A statement run again with other values is prepared once.
            if (m_preparedFor != m_sql || !m_own) {
                ++m_db->m_sent;
                ok = own().prepare(p.sql);
                m_preparedFor = ok ? m_sql : QString();
            }
            m_active = &*m_own;
            if (ok) {
                for (qsizetype i = 0; i < values.size(); ++i) m_own->bindValue(int(i), values[i]);
                ok = m_own->exec();
            }
        }
        if (!ok) {
            qCWarning(lcDb).noquote() << m_own->lastError().databaseText().trimmed() << "| SQL:" << m_sql.simplified()
                                      << "| values:" << loggableParams(p.names, values);
            fail(m_own->lastError(), m_sql);
        }
        // A cached statement may not survive a change of the tables it reads.
        if (p.changesSchema) cache->dropAll(false);
    }
    // A statement ran, so no failed transaction refuses to free the retired ones.
    if (cache->hasRetired()) cache->freeRetired();
}

void Query::execCached(const detail::PreparedText& p, const QVariantList& values)
{
    detail::StatementCache& cache = *m_db->statements();
    m_preparedFor.clear();
    m_own.reset();
    m_active = nullptr;
    std::optional<QDeadlineTimer> schemaDeadline;
    for (int attempt = 0;; ++attempt) {
        if (m_statement && (m_statement->text != p.sql || m_statement->dropped)) release();
        if (!m_statement) {
            QSqlError e;
            bool prepared = false;
            m_statement = cache.take(p.sql, forwardOnly(), e, &prepared);
            if (prepared) ++m_db->m_sent;
            if (!m_statement) fail(e, m_sql);
        }
        QSqlQuery& q = m_statement->query;
        m_active = &q;
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i]);
        ++m_db->m_sent;
        if (q.exec()) {
            m_statement->reused = true;
            return;
        }
        const QSqlError e = q.lastError();
        // SQLite prepares a statement again when another connection changed the tables, but
        // only so many times: while another login creates a firm's tables one after another
        // the statement is run again, up to the busy timeout.
        if (m_db->engine() == Engine::SQLite && (e.nativeErrorCode().toInt() & 0xff) == SQLITE_SCHEMA) {
            if (!schemaDeadline) schemaDeadline.emplace(m_db->info().busyTimeoutMs);
            if (!schemaDeadline->hasExpired()) {
                QThread::msleep(5);
                continue;
            }
        }
        if (attempt > 0 || !m_statement->reused || !detail::StatementCache::planGoneStale(e)) {
            qCWarning(lcDb).noquote() << e.databaseText().trimmed() << "| SQL:" << m_sql.simplified()
                                      << "| values:" << loggableParams(p.names, values);
            fail(e, m_sql);
        }
        // The tables changed under the cached statements: they are prepared again. Outside a
        // transaction the statement simply runs again; inside one the failure has already
        // undone the transaction, and the server frees nothing until it ends.
        const bool inTransaction = m_db->inTransaction();
        release();
        cache.dropAll(inTransaction);
        if (inTransaction)
            throw DbError(QStringLiteral("Tablo yapısı değişmiş, işlemi tekrarlayınız: ") + e.databaseText().trimmed(),
                          m_sql);
    }
}

bool Query::next()
{
    const bool more = m_active && m_active->next();
    if (!more && m_readOnlyOpen) endReadOnly();
    return more;
}

const QStringList& Query::columns() const
{
    if (!m_columnsRead) {
        m_columns.clear();
        m_index.clear();
        const QSqlRecord rec = m_active ? m_active->record() : QSqlRecord();
        for (int i = 0; i < rec.count(); ++i) {
            const QString n = rec.fieldName(i).toUpper();
            m_columns << n;
            if (!m_index.contains(n)) m_index.insert(n, i);
        }
        m_columnsRead = true;
    }
    return m_columns;
}

int Query::columnIndex(const QString& name) const
{
    columns();
    return m_index.value(name.toUpper(), -1);
}

QVariant Query::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(name), m_sql);
    return m_active->value(i);
}

} // namespace vx
