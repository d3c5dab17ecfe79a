// Database::scan: a forward read of a large result that hands each row over as the engine
// keeps it. Query makes a QVariant of every value (and the PostgreSQL driver of Qt a result
// per row on top); a pass over a million movement lines spends most of its time there.
#include "core/db/database.h"
#include "core/db/statementtap.h"
#include "core/db/dberror.h"
#include "core/db/namedvalues.h"
#include "core/db/scanrow.h"
#include "core/db/statementcache.h"
#include "core/diaglog.h"

#include <QSqlDriver>

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vx {

namespace detail {
// Returns false when it has no direct binding for the value; the caller then binds the value's
// text. Otherwise rc holds SQLite's result code.
bool bindSqliteValue(sqlite3_stmt* st, int at, const QVariant& v, int& rc);
qsizetype skipOpaque(const QString& s, qsizetype i); // sqltext.cpp
}

namespace {

// PostgreSQL type oids the reader tells apart.
enum : unsigned {
    kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700, kBytea = 17
};

// The underscore counts as part of a word, so a column such as LAST_UPDATE stays one word and is
// not taken for UPDATE.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Whether the text only reads: it starts with SELECT or WITH and, outside quotes and
// comments, names no INSERT, UPDATE, DELETE, MERGE or INTO (SELECT INTO makes a table on
// PostgreSQL; SELECT … FOR UPDATE is refused with them, as it takes locks).
bool onlyReads(const QString& sql)
{
    QStringList words;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // A result of 0 means no quoted text or comment starts here; otherwise it is the length to
        // jump over.
        if (const qsizetype skip = detail::skipOpaque(sql, i)) {
            i += skip;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql[j])) ++j;
            words << sql.mid(i, j - i).toUpper();
            i = j;
        } else {
            ++i;
        }
    }
    // Only words are collected, so a leading parenthesis does not matter: "(SELECT 1)" still
    // starts with SELECT. Text without a single word is refused.
    if (words.isEmpty() || (words.first() != QLatin1String("SELECT") && words.first() != QLatin1String("WITH")))
        return false;
    // Whole words are compared, so LASTUPDATE passes while the UPDATE of FOR UPDATE does not.
    for (const QString& w : words)
        if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")
            || w == QLatin1String("MERGE") || w == QLatin1String("INTO"))
            return false;
    return true;
}

// The '?' marks outside quotes and comments as $1, $2 …, as libpq numbers its parameters.
QByteArray dollarParams(const QString& sql)
{
    // For example "A = ? AND B = '?' AND C = ?" becomes "A = $1 AND B = '?' AND C = $2". The
    // numbers follow the order of the marks, which must also be the order of the values sent.
    QString out;
    out.reserve(sql.size() + 16);
    int k = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype skip = detail::skipOpaque(sql, i)) {
            out += QStringView(sql).mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == u'?') out += u'$' + QString::number(++k);
        else out += c;
        ++i;
    }
    return out.toUtf8();
}

// The connection stays the Qt driver's own: callers borrow it and must not close it. Null means
// that the driver handed over no libpq connection.
PGconn* pgHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // The driver declares the type under the struct's own name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0)) return nullptr;
    // The variant stores the pointer itself, so its data is the address of a PGconn pointer and is
    // read through once more.
    return *static_cast<PGconn* const*>(v.constData());
}

// Prefers the result's message and falls back to the connection's when there is no result or its
// message is empty. The text returned is never empty, as a fixed sentence stands in at the end.
QString pgError(const PGresult* r, PGconn* c)
{
    const char* m = r ? PQresultErrorMessage(r) : nullptr;
    if (!m || !*m) m = PQerrorMessage(c);
    QString t = QString::fromUtf8(m).trimmed();
    // The server's text without libpq's severity prefix.
    for (const char* p : {"ERROR:", "FATAL:"})
        if (t.startsWith(QLatin1String(p))) t = t.mid(int(std::strlen(p))).trimmed();
    return t.isEmpty() ? QStringLiteral("Veritabanı okunamadı") : t;
}

// A bound value as libpq's text parameter, as the driver of Qt writes it; `binary` for bytes.
QByteArray pgParam(const QVariant& v, bool& binary)
{
    binary = false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return QByteArray::number(v.toLongLong());
    // Kept apart from the signed types: a value above the qint64 maximum would not survive
    // toLongLong.
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QByteArray::number(v.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isnan(d)) return QByteArrayLiteral("NaN");
        if (std::isinf(d)) return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        char buf[32];
        // Writes the shortest text that reads back as the same double, with a point whatever the
        // locale; 32 characters are enough for it.
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        return QByteArray(buf, int(r.ptr - buf));
    }
    // Bytes travel as they are in binary format, so they need no escaping and may contain zeros.
    case QMetaType::QByteArray: binary = true; return v.toByteArray();
    default: return v.toString().toUtf8();
    }
}

// Returns -1 as soon as a character is no digit. Callers pass at most four characters, so the sum
// cannot overflow.
int digits(const char* p, int len)
{
    int v = 0;
    for (int i = 0; i < len; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// Sets the scanning mark for the length of a scan.
struct ScanMark {
    // The destructor also runs when the visitor throws. It sets false rather than the former
    // value, so two marks must not overlap on one flag.
    bool& mark;
    explicit ScanMark(bool& m) : mark(m) { mark = true; }
    ~ScanMark() { mark = false; }
};

} // namespace

// Reads the fixed positions of the usual form directly and hands any other shape to the slower
// parser. The length tests come before the characters they guard, because the view need not end in
// a zero.
QDateTime scanDateTime(std::string_view t)
{
    const auto n = t.size();
    const char* p = t.data();
    const auto slow = [&] { return parseDateText(QString::fromUtf8(p, qsizetype(n))); };
    if (n < 10 || p[4] != '-' || p[7] != '-') return n ? slow() : QDateTime();
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    int h = 0, mi = 0, s = 0, ms = 0;
    if (n > 10) {
        // A time needs at least hours and minutes, which makes 16 characters: "2024-05-06 07:08".
        if ((p[10] != ' ' && p[10] != 'T') || n < 16 || p[13] != ':') return slow();
        h = digits(p + 11, 2);
        mi = digits(p + 14, 2);
        size_t at = 16;
        if (n > at) {
            if (p[at] != ':' || n < at + 3) return slow();
            s = digits(p + at + 1, 2);
            at += 3;
            if (n > at) {
                if (p[at] != '.') return slow();
                // Each digit weighs a tenth of the one before: ".25" gives 200 + 50 = 250 ms.
                // After the third digit the scale is 0, so ".123456" gives 123; later digits are
                // still checked, and a zone suffix such as "+03" goes to the slow parser.
                int scale = 100;
                for (size_t i = at + 1; i < n; ++i) {
                    if (p[i] < '0' || p[i] > '9') return slow();
                    ms += (p[i] - '0') * scale;
                    scale /= 10;
                }
            }
        }
    }
    // Covers a -1 from any of the digits calls above in one place.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return slow();
    // Building a local date and time asks for the time zone: the values read last are kept.
    const quint64 key = ((((quint64(y) * 13 + quint64(mo)) * 32 + quint64(d)) * 24 + quint64(h)) * 60 + quint64(mi)) * 60000
                        + quint64(s) * 1000 + quint64(ms);
    // Each thread has its own table, so no lock is needed. It is emptied on reaching 8192 entries,
    // which bounds its memory.
    thread_local QHash<quint64, QDateTime> seen;
    if (const auto it = seen.constFind(key); it != seen.cend()) return *it;
    const QDateTime dt(QDate(y, mo, d), QTime(h, mi, s, ms));
    if (seen.size() >= 8192) seen.clear();
    seen.insert(key, dt);
    return dt;
}

bool ScanRow::isNull(int i) const
{
    // In single-row mode each result holds one row, so the row number is 0 throughout this class.
    if (m_pg) return PQgetisnull(m_pg, 0, i);
    return sqlite3_column_type(m_st, i) == SQLITE_NULL;
}

// The view points into the engine's buffer and dies with the row, so a visitor that keeps the text
// must copy it.
std::string_view ScanRow::utf8(int i) const
{
    if (m_pg) return {PQgetvalue(m_pg, 0, i), size_t(PQgetlength(m_pg, 0, i))};
    // The text is asked for before its length: the call may convert the value, and
    // sqlite3_column_bytes then counts the converted form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(m_st, i))) : std::string_view();
}

QString ScanRow::text(int i) const
{
    // utf8() gives an empty view both for NULL and for an empty string; this test keeps the two
    // apart.
    if (isNull(i)) return {};
    const std::string_view v = utf8(i);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

double ScanRow::toDouble(int i) const
{
    // SQLite converts by itself here and gives 0 for NULL.
    if (!m_pg) return sqlite3_column_double(m_st, i);
    if (PQgetisnull(m_pg, 0, i)) return 0;
    const std::string_view v = utf8(i);
    // PostgreSQL writes a boolean as "t" or "f", which no number parser reads.
    if (m_types[size_t(i)] == kBool) return v == "t" ? 1 : 0;
    double d = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    if (r.ec == std::errc()) return d;
    if (v == "NaN") return std::nan("");
    if (v == "Infinity") return HUGE_VAL;
    if (v == "-Infinity") return -HUGE_VAL;
    return 0;
}

qint64 ScanRow::toLongLong(int i) const
{
    if (!m_pg) {
        // sqlite3_column_int64 would cut the fraction off; rounding gives 3 for 2.7 on both
        // engines.
        if (sqlite3_column_type(m_st, i) == SQLITE_FLOAT) return qRound64(sqlite3_column_double(m_st, i));
        return sqlite3_column_int64(m_st, i);
    }
    if (PQgetisnull(m_pg, 0, i)) return 0;
    const std::string_view v = utf8(i);
    qint64 n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec == std::errc() && r.ptr == v.data() + v.size()) return n;
    return qRound64(toDouble(i));
}

bool ScanRow::toBool(int i) const
{
    if (isNull(i)) return false;
    const std::string_view v = utf8(i);
    // Words are tried first, then the number: "0.5" is true, while "0" and a text that is no
    // number are false.
    if (v == "t" || v == "true") return true;
    if (v == "f" || v == "false") return false;
    return toDouble(i) != 0;
}

QDateTime ScanRow::dateTime(int i) const
{
    if (isNull(i)) return {};
    return scanDateTime(utf8(i));
}

QVariant ScanRow::value(int i) const
{
    if (isNull(i)) return {};
    if (!m_pg) {
        // SQLite types each value rather than the column, so one column can give different variant
        // types from row to row. PostgreSQL goes by the column's type below.
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_st, i));
        case SQLITE_FLOAT: return sqlite3_column_double(m_st, i);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, i)), sqlite3_column_bytes(m_st, i));
        default: return text(i);
        }
    }
    switch (m_types[size_t(i)]) {
    case kBool: return toBool(i);
    case kInt2:
    case kInt4: return int(toLongLong(i));
    case kInt8:
    case kOid: return qlonglong(toLongLong(i));
    case kFloat4:
    case kFloat8:
    case kNumeric: return toDouble(i);
    case kDate: return date(i);
    case kTimestamp: return dateTime(i);
    // The text carries its offset from UTC, so it is parsed with that offset and then moved to
    // local time, unlike the plain timestamp above.
    case kTimestampTz: return QDateTime::fromString(text(i), Qt::ISODateWithMs).toLocalTime();
    // In text form the bytes arrive escaped. libpq allocates the decoded buffer, so it is copied
    // and then released with PQfreemem.
    case kBytea: {
        size_t len = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(m_pg, 0, i)), &len);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(len));
        PQfreemem(b);
        return out;
    }
    default: return text(i);
    }
}

// Checks the statement, orders its values and passes both to the reader of the engine in use;
// returns the number of rows visited. The visitor runs inside this call, and an exception it
// throws reaches the caller after the reader has cleaned up.
qint64 Database::scan(const QString& sql, const Params& params, const std::function<void(const ScanRow&)>& visitor)
{
    refuseWhileScanning(sql);
    if (!m_statements) throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"), sql);
    const detail::PreparedText& p = prepared(sql);
    if (!onlyReads(p.sql)) throw DbError(QStringLiteral("Toplu okuma yalnız okuyan bir komut çalıştırır"), sql);
    // Off unless asked for ("vx.db.debug=true"): every statement, for counting reads.
    qCDebug(lcDb).noquote() << "exec:" << sql.simplified();
    const QVariantList values = detail::namedValues(p, m_dialect, sql, [&params](const QString& key) -> const QVariant* {
        // Names are compared without regard to case, and the first match wins when a name is given
        // twice.
        const auto it = std::find_if(params.begin(), params.end(),
                                     [&](const auto& v) { return v.first.compare(key, Qt::CaseInsensitive) == 0; });
        return it == params.end() ? nullptr : &it->second;
    });
    detail::tapStatement(*this, p.sql, values);
    // Stands until the function ends, so it covers every visitor call.
    ScanMark mark(m_scanning);
    const qint64 rows = m_info.engine == Engine::PostgreSQL ? scanPostgres(p, values, visitor) : scanSqlite(p, values, visitor);
    // Done after the reader has returned, when the scan's own statement is no longer in use. A
    // scan that throws skips this.
    if (m_statements->hasRetired()) m_statements->freeRetired();
    return rows;
}

// Sends the statement on Qt's own connection in single-row mode, so memory holds one row at a time
// however large the result is. The connection must be idle at the start and is read empty before
// the function ends, or the next command on it would fail.
qint64 Database::scanPostgres(const detail::PreparedText& p, const QVariantList& values,
                              const std::function<void(const ScanRow&)>& visitor)
{
    PGconn* c = pgHandle(handle());
    if (!c) throw DbError(QStringLiteral("PostgreSQL bağlantısı alınamadı"), p.sql);
    // Always throws, so the code after a call to it can rely on the condition it tested.
    const auto failed = [&](const QString& message) {
        qCWarning(lcDb).noquote() << message << "| SQL:" << p.sql.simplified() << "| values:" << loggableParams(p.names, values);
        throw DbError(message, p.sql);
    };
    // A streamed result of Query still being read owns the connection. One read to its end
    // frees it once the server's closing message is parsed: that is waited for briefly.
    for (int wait = 0;; ++wait) {
        if (!PQconsumeInput(c)) failed(pgError(nullptr, c));
        // PQisBusy parses the input just read, which can change the transaction status, so it is
        // asked first.
        const bool busy = PQisBusy(c);
        if (!busy && PQtransactionStatus(c) != PQTRANS_ACTIVE) break;
        // Not busy yet still active means a result lies ready that another reader has not fetched,
        // and waiting would not help. Otherwise up to 200 waits of 10 ms each allow about two
        // seconds.
        if (!busy || wait >= 200) failed(QStringLiteral("Bağlantıda okunmakta olan bir sonuç var"));
        pollfd fd{PQsocket(c), POLLIN, 0};
        ::poll(&fd, 1, 10);
    }
    // Owns the bytes that ptrs points into, so it must live until the send. It has its full size
    // from the start and never moves its entries.
    std::vector<QByteArray> texts(size_t(values.size()));
    std::vector<const char*> ptrs(size_t(values.size()), nullptr);
    std::vector<int> lengths(size_t(values.size()), 0), formats(size_t(values.size()), 0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The pointer stays null, which libpq sends as NULL.
        if (values[i].isNull()) continue;
        bool binary = false;
        texts[size_t(i)] = pgParam(values[i], binary);
        ptrs[size_t(i)] = texts[size_t(i)].constData();
        lengths[size_t(i)] = int(texts[size_t(i)].size());
        formats[size_t(i)] = binary ? 1 : 0;
    }
    ++m_sent;
    // Without parameter types the server infers them. The final 0 asks for results as text, the
    // form ScanRow parses. Single-row mode must be set right after the send, before any result is
    // fetched, or libpq would collect the whole result.
    if (!PQsendQueryParams(c, dollarParams(p.sql).constData(), int(values.size()), nullptr, ptrs.data(), lengths.data(),
                           formats.data(), 0)
        || !PQsetSingleRowMode(c))
        failed(pgError(nullptr, c));
    ScanRow row;
    qint64 rows = 0;
    QString error;
    // Reads what is left of the result so the connection is free again. Outside a transaction
    // the rest is cancelled first; inside one a cancel would end the transaction.
    const auto drain = [&](bool cancel) {
        // A cancel is only a request: the results must still be read to the end below, and a
        // failed request just makes that take longer.
        if (cancel && PQtransactionStatus(c) == PQTRANS_ACTIVE && m_depth == 0) {
            if (PGcancel* k = PQgetCancel(c)) {
                char buf[256];
                PQcancel(k, buf, sizeof buf);
                PQfreeCancel(k);
            }
        }
        while (PGresult* r = PQgetResult(c)) PQclear(r);
    };
    // Runs until libpq returns null, even after an error, because only then does the connection
    // accept another command.
    while (PGresult* r = PQgetResult(c)) {
        const ExecStatusType st = PQresultStatus(r);
        // After the last row comes an empty closing result with PGRES_TUPLES_OK, which is not
        // counted. An error may also arrive here after some rows were visited, so a visitor can
        // have seen part of a result that ends in an exception.
        if (st != PGRES_SINGLE_TUPLE) {
            if (st != PGRES_TUPLES_OK && error.isEmpty()) error = pgError(r, c);
            PQclear(r);
            continue;
        }
        // Columns are the same for every row, so they are read once, from the first.
        if (row.m_names.isEmpty() && PQnfields(r) > 0) {
            for (int i = 0; i < PQnfields(r); ++i) {
                const QString n = QString::fromUtf8(PQfname(r, i)).toUpper();
                row.m_names << n;
                // With two columns of one name the lookup finds the first; the second is reachable
                // by number only.
                if (!row.m_index.contains(n)) row.m_index.insert(n, i);
                row.m_types.push_back(PQftype(r, i));
            }
        }
        // The row only borrows the result. It is detached again before PQclear on both paths, so
        // it never points to freed memory.
        row.m_pg = r;
        try {
            visitor(row);
        } catch (...) {
            row.m_pg = nullptr;
            PQclear(r);
            drain(true);
            throw;
        }
        row.m_pg = nullptr;
        PQclear(r);
        ++rows;
    }
    // Raised only after the loop, when the connection is already free.
    if (!error.isEmpty()) failed(error);
    return rows;
}

// Steps a statement kept by the connection and lets the visitor read each row straight from it.
// The statement is borrowed, so it is reset for its next user and not finalized.
qint64 Database::scanSqlite(const detail::PreparedText& p, const QVariantList& values,
                            const std::function<void(const ScanRow&)>& visitor)
{
    const auto failed = [&](const QString& message) {
        qCWarning(lcDb).noquote() << message << "| SQL:" << p.sql.simplified() << "| values:" << loggableParams(p.names, values);
        throw DbError(message.trimmed(), p.sql);
    };
    QString error;
    bool fresh = false;
    sqlite3_stmt* st = keptSqliteStatement(p.sql, fresh, error);
    // A newly prepared statement adds one to the count, besides the one for its run below.
    if (fresh) ++m_sent;
    if (!st) failed(error);
    sqlite3* h = sqlite3_db_handle(st);
    const auto lastError = [h] { return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(h))); };
    // Reset and unbound whatever happens, so the statement holds no read lock.
    struct Reset {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    // SQLite's own verdict on the compiled statement, in addition to the word test in scan().
    if (!sqlite3_stmt_readonly(st)) failed(QStringLiteral("Toplu okuma yalnız okuyan bir komut çalıştırır"));
    // SQLite would treat an unbound parameter as NULL and quietly give other rows, so the counts
    // must match.
    if (sqlite3_bind_parameter_count(st) != values.size())
        failed(QStringLiteral("Parametre sayısı tutmuyor: %1 yerine %2").arg(values.size()).arg(sqlite3_bind_parameter_count(st)));
    std::vector<QByteArray> other; // values bound as their text
    other.reserve(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        int rc = SQLITE_OK;
        if (!detail::bindSqliteValue(st, int(i) + 1, values[i], rc)) {
            other.push_back(values[i].toString().toUtf8());
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the bytes in
            // `other` must last until the final step. Parameters are numbered from 1, values from
            // 0.
            rc = sqlite3_bind_text(st, int(i) + 1, other.back().constData(), int(other.back().size()), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK) failed(lastError());
    }
    ++m_sent;
    ScanRow row;
    row.m_st = st;
    // m_types stays empty here, since value() asks SQLite for the type of each value.
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const QString n = QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
        row.m_names << n;
        if (!row.m_index.contains(n)) row.m_index.insert(n, i);
    }
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // What the visitor reads is valid until the next step, which reuses the statement's
        // buffers.
        visitor(row);
        ++rows;
    }
    // Any other code is a failure in mid-read, possibly after rows were visited.
    if (rc != SQLITE_DONE) failed(lastError());
    return rows;
}

} // namespace vx
