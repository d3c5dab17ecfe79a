#include "core/db/query.h"

#include "core/db/dberror.h"

#include <QSqlError>
#include <QSqlField>

namespace vx {

Query::Query(Database& db, const QString& sql) : m_db(&db), m_query(db.handle())
{
    if (!sql.isEmpty()) prepare(sql);
}

void Query::prepare(const QString& sql)
{
    if (sql != m_sql) {
        m_sql = sql;
        m_bound.clear();
    }
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    m_bound.insert(name.toUpper(), value);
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

void Query::exec()
{
    if (!m_db->isOpen()) throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"), m_sql);
    const detail::PreparedText& p = m_db->prepared(m_sql);
    bool ok;
    if (p.names.isEmpty()) {
        m_query = QSqlQuery(m_db->handle());
        m_query.setForwardOnly(forwardOnly());
        m_preparedFor.clear();
        ok = m_query.exec(p.sql);
    } else {
        ok = true;
        // A statement run again with other values is prepared once.
        if (m_preparedFor != m_sql) {
            m_query = QSqlQuery(m_db->handle());
            m_query.setForwardOnly(forwardOnly());
            ok = m_query.prepare(p.sql);
            m_preparedFor = ok ? m_sql : QString();
        }
        if (ok) {
            const Dialect& d = m_db->dialect();
            for (int i = 0; i < p.names.size(); ++i) {
                auto it = m_bound.constFind(p.names[i].toUpper());
                if (it == m_bound.constEnd())
                    throw DbError(QStringLiteral("Parametre değeri verilmedi: %1").arg(p.names[i]), m_sql);
                m_query.bindValue(i, d.bindValue(*it));
            }
            ok = m_query.exec();
        }
    }
    if (!ok) {
        const QSqlError e = m_query.lastError();
        QString t = e.databaseText().trimmed();
        if (t.isEmpty()) t = e.text().trimmed();
        throw DbError(t, m_sql);
    }
    m_columns.clear();
    m_index.clear();
    const QSqlRecord rec = m_query.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString n = rec.fieldName(i).toUpper();
        m_columns << n;
        if (!m_index.contains(n)) m_index.insert(n, i);
    }
}

bool Query::next()
{
    return m_query.next();
}

int Query::columnIndex(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

QVariant Query::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(name), m_sql);
    return m_query.value(i);
}

} // namespace vx
