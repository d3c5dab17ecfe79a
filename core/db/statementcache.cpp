/*
 * Keeps prepared statements for reuse: take() looks in a small table indexed by the text's
 * address, then in the hash by text, and prepares a new statement when neither has an idle match.
 * The hash stores positions in the list m_lru, so an entry must leave both together. A caller
 * passes its handle to give() when done; until then the statement is busy and trim() passes over
 * it.
 */
#include "core/db/statementcache.h"

#include <QSqlDriver>

namespace vx::detail {

StatementCache::StatementCache(const QSqlDatabase& db, int capacity)
    : m_db(db), m_capacity(qMax(1, capacity)), m_keepsAllColumnReads(db.driver()->dbmsType() != QSqlDriver::SQLite)
{
}

StatementCache::~StatementCache()
{
    m_schemaVersionQuery.reset();
    dropAll(false);
    freeRetired();
}

StatementCache::Handle StatementCache::take(const QString& text, bool forwardOnly, QSqlError& error, bool* prepared)
{
    if (prepared) *prepared = false;
    Handle& recent = recentSlot(text);
    // Different texts can share a slot, so address and length must both match; otherwise the hash
    // decides.
    if (recent && !recent->busy && !recent->dropped && recent->text.constData() == text.constData()
        && recent->text.size() == text.size()) {
        m_lru.splice(m_lru.begin(), m_lru, recent->place);
        recent->busy = true;
        recent->query.setForwardOnly(forwardOnly);
        return recent;
    }
    for (auto [it, end] = m_byText.equal_range(text); it != end; ++it) {
        const Handle& s = **it;
        if (s->busy) continue;
        m_lru.splice(m_lru.begin(), m_lru, *it);
        s->busy = true;
        s->query.setForwardOnly(forwardOnly);
        recent = s;
        return s;
    }
    auto s = std::make_shared<Statement>();
    s->text = text;
    s->query = QSqlQuery(m_db);
    s->query.setForwardOnly(forwardOnly);
    if (prepared) *prepared = true;
    if (!s->query.prepare(text)) {
        error = s->query.lastError();
        return nullptr;
    }
    s->busy = true;
    m_lru.push_front(s);
    s->place = m_lru.begin();
    m_byText.insert(text, m_lru.begin());
    recent = s;
    trim();
    return s;
}

StatementCache::Handle& StatementCache::recentSlot(const QString& text)
{
    // With the low 4 bits dropped, 0x1000 gives slot 0 and 0x1010 slot 1; 0x1400 gives 0 again and
    // replaces the earlier entry, which the hash still finds.
    return m_recent[(quintptr(text.constData()) >> 4) % m_recent.size()];
}

void StatementCache::give(const Handle& s)
{
    if (!s || !s->busy) return;
    s->busy = false;
    s->query.finish();
}

void StatementCache::readSchema()
{
    if (m_keepsAllColumnReads) return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
}

bool StatementCache::allColumnReadsKept()
{
    if (m_keepsAllColumnReads) return true;
    if (!m_schemaVersionQuery) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(QStringLiteral("PRAGMA schema_version"))) return false;
        m_schemaVersionQuery = std::move(q);
    }
    QSqlQuery& q = *m_schemaVersionQuery;
    const bool ok = q.exec() && q.next();
    const qint64 version = ok ? q.value(0).toLongLong() : -1;
    q.finish();
    if (!ok) return false;
    // A move from 5 to 6 drops all statements; on the first call the stored -1 means nothing is
    // dropped.
    if (version != m_schemaVersion) {
        // Statements prepared from now on must see the tables as they are now.
        if (m_schemaVersion >= 0) dropAll(false);
        QSqlQuery read(m_db);
        read.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        m_schemaVersion = version;
    }
    return true;
}

bool StatementCache::planGoneStale(const QSqlError& e)
{
    // feature_not_supported (cached plan must not change result type), invalid_sql_statement_name
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("0A000") || code == QLatin1String("26000");
}

void StatementCache::dropAll(bool deferred)
{
    // A statement in use lives on through its caller's handle; the cache only lets go of its own.
    for (const Handle& s : m_lru) {
        s->dropped = true;
        if (deferred) m_retired.push_back(s);
    }
    m_byText.clear();
    m_lru.clear();
    m_recent.fill(nullptr);
}

void StatementCache::unlink(std::list<Handle>::iterator it)
{
    // Equal texts may have several entries, so the right one is found by its list position.
    for (auto [h, end] = m_byText.equal_range((*it)->text); h != end; ++h)
        if (*h == it) {
            m_byText.erase(h);
            break;
        }
    (*it)->dropped = true;
    for (Handle& h : m_recent)
        if (h == *it) h.reset();
    m_lru.erase(it);
}

void StatementCache::trim()
{
    auto it = m_lru.end();
    // With capacity 2 and three busy statements the size stays 3; giving them back does not shrink
    // it, the next newly prepared text does.
    while (int(m_lru.size()) > m_capacity && it != m_lru.begin()) {
        --it;
        if ((*it)->busy) continue;
        auto victim = it++;
        unlink(victim);
    }
}

} // namespace vx::detail
