#include "core/u4numara.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include <cmath>

#include <sqlite3.h>

namespace vx {

namespace detail {
sqlite3* sqliteHandleOf(const Database& db);
}

namespace {

// SQLite has one write lock per file. Draws on connections of this process that commit by
// themselves take their turn here rather than in the engine's busy wait, which sleeps
// between tries and leaves the lock idle meanwhile. A draw inside a transaction never
// waits here: its transaction may hold the write lock another draw waits for.
class DrawTurn {
public:
    explicit DrawTurn(Database& db)
    {
        sqlite3* h = detail::sqliteHandleOf(db);
        if (!h || !sqlite3_get_autocommit(h)) return;
        std::timed_mutex& turn = turnFor(db.info().database);
        // As long as the engine would wait for the lock.
        if (!turn.try_lock_for(std::chrono::milliseconds(std::max(db.info().busyTimeoutMs, 0))))
            throw DbError(QStringLiteral("Sayaç başka bir oturumca kilitli, süre doldu"));
        m_turn = &turn;
    }
    ~DrawTurn()
    {
        if (m_turn) m_turn->unlock();
    }
    DrawTurn(const DrawTurn&) = delete;
    DrawTurn& operator=(const DrawTurn&) = delete;

private:
    static std::timed_mutex& turnFor(const QString& file)
    {
        static std::mutex guard;
        static QHash<QString, std::shared_ptr<std::timed_mutex>> turns;
        std::lock_guard lock(guard);
        auto& t = turns[file];
        if (!t) t = std::make_shared<std::timed_mutex>();
        return *t;
    }
    std::timed_mutex* m_turn = nullptr;
};


double numberOf(const QVariant& v)
{
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

// One statement: the update takes the counter row's lock, so every other session waits
// on the row until this one's transaction ends, and the number it writes is the greater
// of the counter + 1 and the table's maximum + 1 in the same step. A single statement is
// atomic by itself: no transaction or savepoint of its own, and inside the caller's
// transaction a rolled-back save gives its number back.
double drawNumber(const QString& flag, const QString& table, const QString& field, int count, Database& db)
{
    const Dialect& d = db.dialect();
    const QString step = QString::number(count);
    const QString sql = QStringLiteral("UPDATE NOLAR SET FLAGNO = ")
                        + d.greater(QStringLiteral("COALESCE(FLAGNO, 0) + ") + step,
                                    QStringLiteral("(SELECT ") + d.wholePart(QStringLiteral("COALESCE(MAX(") + field
                                                                             + QStringLiteral("), 0)"))
                                        + QStringLiteral(" FROM ") + table + QStringLiteral(") + ") + step)
                        + QStringLiteral(" WHERE FLAG = :FLAG RETURNING FLAGNO");
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            DrawTurn turn(db);
            Query q(db, sql);
            q.bind(QStringLiteral("FLAG"), flag);
            q.exec();
            if (q.next()) return numberOf(q.value(0));
        }
        // Two sessions may both find the row missing; the key lets one insert win (the other
        // waits for it, inserts nothing) and the loser updates the winner's row next time.
        db.exec(QStringLiteral("insert into NOLAR\n(FLAG,FLAGNO)\n values \n(:FLAG,:FLAGNO)\nON CONFLICT DO NOTHING"),
                {{QStringLiteral("FLAG"), flag}, {QStringLiteral("FLAGNO"), 0.0}});
    }
    throw DbError(QStringLiteral("NOLAR satırı yazılamadı: %1").arg(flag));
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}

QString regionCode()
{
    QString pers;
    u4PersKodu(pers);
    if (pers.isEmpty()) return QString();
    return dbDeri().connection()
        .scalar(QStringLiteral("select BOLGEKOD from PERS where PKODU=:PKODU"), {{QStringLiteral("PKODU"), pers}})
        .toString()
        .trimmed();
}

QString maskPrefix(const QString& mask)
{
    const QDate d = session().OturumTarihi.date();
    const QString yy = twoDigits(d.year()), mm = twoDigits(d.month()), dd = twoDigits(d.day());
    if (mask == QLatin1String("YYAAGG-99")) return yy + mm + dd + u'-';
    if (mask == QLatin1String("GGAAYY-99")) return dd + mm + yy + u'-';
    if (mask == QLatin1String("YYAA-99")) return yy + mm + u'-';
    if (mask == QLatin1String("YY-99")) return yy + u'-';
    if (mask == QLatin1String("YY.TT.BK-99")) return yy + QStringLiteral(".TE.") + regionCode() + u'-';
    if (mask == QLatin1String("BK-99")) return regionCode() + u'-';
    if (mask == QLatin1String("BK.YYAA-99")) return regionCode() + u'.' + yy + mm + u'-';
    return QString();
}

int widthFor(const QString& table)
{
    QString par;
    if (table.compare(QLatin1String("TEKLIF"), Qt::CaseInsensitive) == 0) par = QStringLiteral("TEKEVRCHRSAY");
    else if (table.compare(QLatin1String("FIYATTALEP"), Qt::CaseInsensitive) == 0) par = QStringLiteral("FTAEVRCHRSAY");
    else if (table.compare(QLatin1String("MHFISM"), Qt::CaseInsensitive) == 0) par = QStringLiteral("MHEVRCHRSAY");
    if (par.isEmpty()) return 0;
    bool ok = false;
    const int w = u4ParamOku(par).trimmed().toInt(&ok);
    return ok && w > 0 ? w : 0;
}

// Greatest counting tail of the column over the rows of the statement; -1 when none counts.
qlonglong greatestTail(Query& q)
{
    q.exec();
    qlonglong best = -1;
    while (q.next()) {
        qlonglong tail = 0;
        if (detail::documentNumberTail(q.value(0).toString(), tail) && tail > best) best = tail;
    }
    return best;
}

} // namespace

namespace detail {

bool documentNumberTail(const QString& value, qlonglong& tail)
{
    const qsizetype dash = value.indexOf(u'-');
    QString t = dash < 0 ? value : value.mid(dash + 1);
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    if (t.isEmpty() || t.size() > 18) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    tail = t.toLongLong(&ok);
    return ok;
}

} // namespace detail

double drawNumbers(const QString& flag, const QString& table, const QString& field, int count, Database& db)
{
    if (count < 1) throw DbError(QStringLiteral("Otomatik numara artırım hatası\r\nGeçersiz numara adedi: %1").arg(count));
    try {
        return drawNumber(flag, table, field, count, db) - (count - 1);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Otomatik numara artırım hatası\r\n") + e.message(), e.sql());
    }
}

namespace {
std::vector<NumberBlock*>& liveBlocks()
{
    static std::vector<NumberBlock*> blocks;
    return blocks;
}
} // namespace

NumberBlock::NumberBlock(const QString& flag, const QString& table, const QString& field, int count, Database& db)
    : m_flag(flag), m_db(&db)
{
    if (count > 0) {
        m_next = drawNumbers(flag, table, field, count, db);
        m_left = count;
    }
    liveBlocks().push_back(this);
}

NumberBlock::~NumberBlock()
{
    auto& blocks = liveBlocks();
    blocks.erase(std::remove(blocks.begin(), blocks.end(), this), blocks.end());
}

double NumberBlock::take(const QString& flag, Database& db)
{
    auto& blocks = liveBlocks();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        NumberBlock& b = **it;
        if (b.m_db != &db || b.m_left == 0 || b.m_flag.compare(flag, Qt::CaseInsensitive) != 0) continue;
        --b.m_left;
        return b.m_next++;
    }
    return 0;
}

double u4NumaraAlBag(const QString& Flag, const QString& Table, const QString& Field, Database& Connection)
{
    if (const double reserved = NumberBlock::take(Flag, Connection)) return reserved;
    return drawNumbers(Flag, Table, Field, 1, Connection);
}

double u4NumaraAl(const QString& Flag, const QString& Table, const QString& Field)
{
    return u4NumaraAlBag(Flag, Table, Field, dbDeri().connection());
}

QStringList maskedDocumentNumbers(const QString& MaskParKod, const QString& Table, const QString& Field, int Count,
                                  Database& Connection)
{
    QStringList out;
    if (Count <= 0) return out;
    const QString mask = MaskParKod.trimmed().isEmpty() ? QString() : u4ParamOku(MaskParKod).trimmed();
    const QString prefix = maskPrefix(mask);
    const int width = widthFor(Table);
    // The tail is worked out here rather than in SQL: it needs the position of the first
    // "-" and an all-digits test, which the engines spell differently.
    Query q(Connection, QStringLiteral("select ") + Field + QStringLiteral(" AS EVRAKNO from ") + Table
                            + QStringLiteral(" where ") + Field + QStringLiteral(" is not null"));
    const qlonglong first = std::max<qlonglong>(greatestTail(q), 0) + 1;
    for (qlonglong next = first; next < first + Count; ++next) {
        QString number = QString::number(next);
        if (width >= 1 && number.size() < width) number = number.rightJustified(width, u'0');
        out << prefix + number;
    }
    return out;
}

void u4MaskeliEvrakNo(const QString& MaskParKod, const QString& Table, const QString& Field, QString& Result)
{
    Result = maskedDocumentNumbers(MaskParKod, Table, Field, 1, dbDeri().connection()).value(0);
}

QString u4MaskeliEvrakNo(const QString& MaskParKod, const QString& Table, const QString& Field)
{
    QString r;
    u4MaskeliEvrakNo(MaskParKod, Table, Field, r);
    return r;
}

void u4EvrakSiraNo(const QString& Prefix, const QString& Table, const QString& Kosul, QString& Result)
{
    QString sql = QStringLiteral("select EVRAKNO from ") + Table + QStringLiteral("\nwhere ");
    if (!Kosul.trimmed().isEmpty()) sql += u'(' + Kosul + QStringLiteral(") and ");
    // The prefix is matched as written: "A_-" must not count "AB-41".
    sql += QStringLiteral(" EVRAKNO like :EVRAKNO") + QString::fromUtf16(detail::kLikeEscape);
    // The same rows as a range under the column's collation, which an index on EVRAKNO
    // serves (the Turkish LIKE cannot use one).
    if (!Prefix.isEmpty()) sql += QStringLiteral(" and EVRAKNO >= :EVRAKNO_ALT and EVRAKNO < :EVRAKNO_UST");
    Query q(dbDeri().connection(), sql);
    q.bind(QStringLiteral("EVRAKNO"), detail::likeLiteral(Prefix) + u'%');
    if (!Prefix.isEmpty()) {
        q.bind(QStringLiteral("EVRAKNO_ALT"), Prefix);
        q.bind(QStringLiteral("EVRAKNO_UST"), Prefix + QChar(0xFFFF));
    }
    const qlonglong best = greatestTail(q);
    Result = QString::number(best < 0 ? 1 : best + 1);
}

QString u4EvrakSiraNo(const QString& Prefix, const QString& Table, const QString& Kosul)
{
    QString r;
    u4EvrakSiraNo(Prefix, Table, Kosul, r);
    return r;
}

bool u4EvrakNoKontrol(Database& Connection, const QString& EvrakNo, const QString& FisTuru, const QString& Table,
                      const QString& KeyField, double KeyValue)
{
    if (EvrakNo.trimmed().isEmpty()) return false;
    if (EvrakNo.left(10) == QLatin1String("XXXXXXXXXX")) return false;
    Query q(Connection, QStringLiteral("select count(*) as CNT from ") + Table + QStringLiteral(" WHERE EVRAKNO=:EVRAKNO\n")
                            + QStringLiteral("AND FISTURU=:FISTURU and ") + KeyField + QStringLiteral("<>:") + KeyField);
    q.bind(QStringLiteral("EVRAKNO"), EvrakNo);
    q.bind(QStringLiteral("FISTURU"), FisTuru);
    q.bind(KeyField, KeyValue);
    q.exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

} // namespace vx
