/*
 * Reads the column layout of a list and keeps it in the connection's dictionary store, so repeated
 * requests for a code cost no query while it stays there. On a miss, the number marked as default
 * is looked up first, then the firm's rows of that number, then the delivered rows. A code without
 * rows in either table is kept too, as an empty layout.
 */
#include "core/dict/listlayout.h"

#include "core/db/query.h"
#include "core/dict/dictstore.h"

namespace vx {

namespace {

const QString kGroup = QStringLiteral("L");
const QString kHeader = QStringLiteral("M");
const QString kFirst = QStringLiteral("01");

QString text(const Query& q, const char* column)
{
    const QVariant v = q.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

// Expects out.code to be set. The result tells whether there was any row at all, which decides the
// fallback to the delivered table; without rows `out` stays as it was.
bool readRows(Database& db, const QString& table, const QString& number, ListLayout& out)
{
    Query q(db, QStringLiteral("select * from %1 where SECDIZ=:SECDIZ and RKODU=:RKODU and RAPNO=:RAPNO "
                               "order by RAPHARNO")
                    .arg(table));
    q.bind(QStringLiteral("SECDIZ"), kGroup).bind(QStringLiteral("RKODU"), out.code).bind(QStringLiteral("RAPNO"), number);
    q.exec();
    bool any = false;
    while (q.next()) {
        any = true;
        if (text(q, "SECTIP").trimmed().compare(kHeader, Qt::CaseInsensitive) == 0) {
            out.hasHeader = true;
            out.title = text(q, "SADI");
            continue;
        }
        ListColumn c;
        c.caption = text(q, "SADI");
        c.field = text(q, "SAHA");
        c.typeCode = text(q, "TIP");
        c.width = q.value(QStringLiteral("BOY")).toInt();
        c.totalled = !text(q, "TOPLAM").trimmed().isEmpty();
        const QVariant dec = q.value(QStringLiteral("GETDEC"));
        // A blank GETDEC leaves decimals unset, because toInt() would turn it into 0, which is a
        // setting of its own.
        if (!dec.isNull() && !dec.toString().trimmed().isEmpty()) c.decimals = dec.toInt();
        out.columns << c;
    }
    if (any) out.number = number;
    return any;
}

ListLayout readStoredLayout(Database& db, const QString& code)
{
    ListLayout out;
    out.code = code;
    const QVariant marked = db.scalar(QStringLiteral("select RAPNO from YRAPHAR where SECDIZ=:SECDIZ and "
                                                     "COALESCE(SECTIP,'')=:SECTIP and RKODU=:RKODU and DEFRAP=:DEFRAP "
                                                     "order by RAPHARNO"),
                                      {{QStringLiteral("SECDIZ"), kGroup},
                                       {QStringLiteral("SECTIP"), kHeader},
                                       {QStringLiteral("RKODU"), out.code},
                                       {QStringLiteral("DEFRAP"), QStringLiteral("E")}});
    const QString number = marked.isValid() && !marked.isNull() ? marked.toString() : kFirst;
    // A header row alone is enough for the firm's layout to win, even without columns.
    if (readRows(db, QStringLiteral("YRAPHAR"), number, out)) return out;
    // The delivered layout is always number "01", whatever the firm marked as default.
    out.delivered = readRows(db, QStringLiteral("YRAPHARM"), kFirst, out);
    return out;
}

} // namespace

QString ListColumn::boundField() const
{
    if (!field.trimmed().startsWith(u'(')) return field;
    const QString upper = field.toUpper();
    // The last " AS " is taken because the expression may hold others: "(cast(A as int)) as Top"
    // gives "TOP". Searching and cutting the same upper-cased text keeps the position right.
    const qsizetype at = upper.lastIndexOf(QLatin1String(" AS "));
    return at < 0 ? field : upper.mid(at + 4).trimmed();
}

ListLayout readListLayout(Database& db, const QString& code)
{
    // Codes are ASCII: upper-cased without the Turkish i rule.
    const QString upper = code.toUpper();
    auto& kept = db.dictionaryStore().layouts;
    if (const auto it = kept.constFind(upper); it != kept.cend()) return *it;
    const ListLayout out = readStoredLayout(db, upper);
    db.dictionaryStore().layouts.insert(upper, out);
    return out;
}

} // namespace vx
