#include "core/db/dialect.h"

#include "core/db/sqltext.h"

#include <QDateTime>
#include <QHash>

namespace vx {

namespace {
constexpr auto kCollation = "TRCI";

// The clause that compares a text column case-blind under Turkish rules.
QString caselessCollate(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral(" COLLATE vx_ci") : QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
}
}

QString Dialect::columnType(QChar t, int width) const
{
    const bool pg = m_engine == Engine::PostgreSQL;
    const QString coll = caselessCollate(m_engine);
    switch (t.unicode()) {
    case 'V': return QStringLiteral("VARCHAR(%1)").arg(width) + coll;
    // Fixed-width texts stay unpadded on PostgreSQL, so they read back the same on both engines.
    case 'C': return (pg ? QStringLiteral("VARCHAR(%1)") : QStringLiteral("CHAR(%1)")).arg(width) + coll;
    case 'F': return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case 'I': return QStringLiteral("INTEGER");
    case 'D': return pg ? QStringLiteral("TIMESTAMP(3)") : QStringLiteral("TIMESTAMP");
    case 'T': return QStringLiteral("TEXT") + coll;
    case 'R': return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    default: return QString();
    }
}

QString Dialect::quoteIdent(const QString& name) const
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    // Upper-case names fold to lower case on PostgreSQL, as unquoted ones do.
    return u'"' + (m_engine == Engine::PostgreSQL ? n.toLower() : n) + u'"';
}

QString Dialect::exactText(const QString& expr) const
{
    return expr + (m_engine == Engine::PostgreSQL ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY"));
}

QString Dialect::bulkGroupKey(const QString& column) const
{
    return m_engine == Engine::PostgreSQL ? exactText(column) : column;
}

QString Dialect::bulkGroupValue(const QString& column) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("MIN(%1)").arg(column) : column;
}

QString Dialect::dayOnly(const QString& column) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("CAST(%1 AS DATE)").arg(column) : column;
}

QString Dialect::ascNullsFirst(const QString& expr) const
{
    return m_engine == Engine::PostgreSQL ? expr + QStringLiteral(" NULLS FIRST") : expr;
}

bool Dialect::locksRows() const
{
    return m_engine == Engine::PostgreSQL;
}

QString Dialect::lockRowsSuffix() const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral(" FOR NO KEY UPDATE") : QString();
}

bool Dialect::groupsExactFirst() const
{
    return m_engine == Engine::PostgreSQL;
}

QString Dialect::caselessText(const QString& expr) const
{
    return expr + caselessCollate(m_engine);
}

bool Dialect::batchesKeyedWrites() const
{
    return m_engine == Engine::PostgreSQL;
}

bool Dialect::groupsBySorting() const
{
    return m_engine == Engine::SQLite;
}

QString Dialect::latestInGroup(const QString& value, const QString& date, const QString& number) const
{
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("(ARRAY_AGG(%1 ORDER BY %2 DESC NULLS LAST, %3 DESC))[1]").arg(value, date, number);
    return value + QStringLiteral(", MAX(COALESCE(") + date + QStringLiteral(", '') || char(1) || printf('%030.6f', ")
           + number + QStringLiteral("))");
}

QString Dialect::quoteLiteral(const QString& text) const
{
    detail::refuseNul(text);
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString Dialect::currentTimestamp() const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("LOCALTIMESTAMP(0)")
                                          : QStringLiteral("datetime('now','localtime')");
}

QString Dialect::truncToInt(const QString& expr) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("CAST(TRUNC(%1) AS INTEGER)").arg(expr)
                                          : QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString Dialect::wholePart(const QString& expr) const
{
    // SQLite's integers have 64 bits; PostgreSQL's INTEGER only 32.
    return m_engine == Engine::PostgreSQL ? QStringLiteral("TRUNC(CAST(%1 AS DOUBLE PRECISION))").arg(expr)
                                          : QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString Dialect::greater(const QString& a, const QString& b) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("GREATEST(%1, %2)").arg(a, b)
                                          : QStringLiteral("MAX(%1, %2)").arg(a, b);
}

QString Dialect::truncateTable(const QString& table) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("TRUNCATE TABLE ") + table
                                          : QStringLiteral("DELETE FROM ") + table;
}

QString Dialect::createTableAs(const QString& table, const QString& select) const
{
    return QStringLiteral("CREATE TABLE %1 AS %2").arg(table, select);
}

QString Dialect::dateTimeText(const QString& expr) const
{
    return m_engine == Engine::PostgreSQL ? QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(expr)
                                          : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1)").arg(expr);
}

QString Dialect::addDays(const QString& dateExpr, const QString& days) const
{
    return m_engine == Engine::PostgreSQL
               ? QStringLiteral("(%1 + (%2) * INTERVAL '1 day')").arg(dateExpr, days)
               : QStringLiteral("datetime(%1, (%2) || ' days')").arg(dateExpr, days);
}

QString Dialect::daysBetween(const QString& a, const QString& b) const
{
    return m_engine == Engine::PostgreSQL
               ? QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(a, b)
               : QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(a, b);
}

QString Dialect::datePart(const char* pgField, const char* sqliteFormat, const QString& e) const
{
    return m_engine == Engine::PostgreSQL
               ? QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(pgField), e)
               : QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(sqliteFormat), e);
}

QString Dialect::yearOf(const QString& e) const
{
    return datePart("YEAR", "%Y", e);
}

QString Dialect::monthOf(const QString& e) const
{
    return datePart("MONTH", "%m", e);
}

QString Dialect::dayOf(const QString& e) const
{
    return datePart("DAY", "%d", e);
}

QString Dialect::dateOnly(const QString& e) const
{
    // SQLite keeps the canonical text, so the value still compares with stored dates.
    return m_engine == Engine::PostgreSQL ? QStringLiteral("DATE_TRUNC('day', %1)").arg(e)
                                          : QStringLiteral("datetime(date(%1))").arg(e);
}

QString Dialect::randomOrder() const
{
    return QStringLiteral("RANDOM()");
}

QString Dialect::addMonthsClamped(const QString& dateExpr, const QString& months) const
{
    // A function of ours on both engines: SQLite's own month step runs over into the next
    // month (31 January + 1 month = 3 March).
    return QStringLiteral("vx_add_months(%1, %2)").arg(dateExpr, months);
}

QString Dialect::assignmentCast(const QString& expr, QChar from, QChar to, int width) const
{
    if (m_engine == Engine::SQLite || from == to) return expr;
    const bool textFrom = from == u'V' || from == u'C' || from == u'T';
    const bool textTo = to == u'V' || to == u'C' || to == u'T';
    if (textFrom && textTo) return expr;
    switch (to.unicode()) {
    case 'V':
    case 'C': return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(expr).arg(width);
    case 'T': return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    case 'F': return QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(expr);
    // A fraction is cut off, as the old server did.
    case 'I': return from == u'F' ? truncToInt(expr) : QStringLiteral("CAST(TRUNC(CAST(%1 AS DOUBLE PRECISION)) AS INTEGER)").arg(expr);
    case 'D': return QStringLiteral("CAST(%1 AS TIMESTAMP(3))").arg(expr);
    default: return expr;
    }
}

QString Dialect::typedParam(const QString& placeholder, QChar t, int width) const
{
    if (m_engine != Engine::PostgreSQL) return placeholder;
    QString type = columnType(t, width);
    type = type.section(QStringLiteral(" COLLATE "), 0, 0);
    return QStringLiteral("CAST(%1 AS %2)").arg(placeholder, type);
}

namespace {

QDate lastDay()
{
    return QDate(9999, 12, 31);
}

} // namespace

QVariant Dialect::bindValue(const QVariant& v) const
{
    if (v.isNull()) return v;
    // Dates travel as text without a zone, so no session time zone shifts them.
    const bool sqlite = m_engine == Engine::SQLite;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        if (sqlite || v.toDateTime().date() > lastDay()) return canonicalDateText(v.toDateTime());
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate: return canonicalDateText(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Bool: return sqlite ? QVariant(v.toBool() ? 1 : 0) : v;
    // An empty text is stored as empty text; only an invalid value is NULL.
    case QMetaType::QString: return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    default: return v;
    }
}

QString canonicalDateText(const QDateTime& dt)
{
    // The bound after 31.12.9999 (a range "up to the next day") is the end of that day: a
    // five-digit year would sort before every date where dates are compared as text.
    if (dt.date() > lastDay()) return QStringLiteral("9999-12-31 23:59:59.999");
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// "yyyy-MM-dd", then optionally " HH:mm", ":ss" and ".zzz" (or "T" for the space), as the
// engines write dates; anything else is left to the general parse.
QDateTime parseIsoDigits(const QString& t)
{
    const qsizetype n = t.size();
    if (n != 10 && n != 16 && n != 19 && n != 23) return {};
    auto digits = [&](qsizetype at, qsizetype len) {
        int v = 0;
        for (qsizetype i = at; i < at + len; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    if (t[4] != u'-' || t[7] != u'-') return {};
    const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (n > 10) {
        if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':') return {};
        h = digits(11, 2);
        mi = digits(14, 2);
    }
    if (n > 16) {
        if (t[16] != u':') return {};
        sec = digits(17, 2);
    }
    if (n > 19) {
        if (t[19] != u'.') return {};
        ms = digits(20, 3);
    }
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || ms < 0) return {};
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

QDateTime parseDateTextOnce(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (QDateTime dt = parseIsoDigits(t); dt.isValid()) return dt;
    static const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                    "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

} // namespace

QDateTime parseDateText(const QString& text)
{
    // A list reads the same days again and again, and each local date and time built asks
    // the system for its time zone: the texts read last are kept with their values.
    thread_local QHash<QString, QDateTime> seen;
    if (const auto it = seen.constFind(text); it != seen.cend()) return *it;
    const QDateTime dt = parseDateTextOnce(text);
    if (seen.size() >= 4096) seen.clear();
    seen.insert(text, dt);
    return dt;
}

QString Dialect::orderNotNull(const QString& expr, bool descending) const
{
    // PostgreSQL's indexes keep NULLs last; an item without NULLS would be given NULLS
    // FIRST (as SQLite sorts) and could not use them.
    if (m_engine == Engine::PostgreSQL) return expr + (descending ? QStringLiteral(" DESC NULLS FIRST") : QStringLiteral(" NULLS LAST"));
    return descending ? expr + QStringLiteral(" DESC") : expr;
}

} // namespace vx
