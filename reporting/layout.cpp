/*
 * Loads a stored print layout as one header and its cells, ready for placing. readLayout finds the
 * header in the first table that has one, reads the cells from that same table, parses their
 * expressions and divides them into detail cells and others. Each group is then sorted for its own
 * use, with the stored order deciding between equals.
 */
#include "reporting/layout.h"

#include "core/db/query.h"

#include <algorithm>

namespace vx {

namespace {

// The shipped table lacks some columns of the one in use (the paper settings).
QVariant column(const Query& q, const char* name)
{
    // A missing column reads as a null value, which text turns into an empty string and number
    // into 0.
    const int i = q.columnIndex(QLatin1String(name));
    return i < 0 ? QVariant() : q.value(i);
}

QString text(const Query& q, const char* name)
{
    return column(q, name).toString().trimmed();
}

int number(const Query& q, const char* name)
{
    // Goes through double, so a value stored with decimals is cut toward zero: 12.7 gives 12.
    return int(column(q, name).toDouble());
}

} // namespace

// An empty number looks for the row whose DEFRAP is "E", any other for that RAPNO. If several rows
// match, the lowest RAPHARNO wins. The table name goes into the SQL text itself, as names cannot
// be bound like values.
std::optional<LayoutHeader> readLayoutHeader(Database& db, const QString& table, const QString& code, const QString& number_)
{
    const QString key = number_.isEmpty() ? QStringLiteral("DEFRAP") : QStringLiteral("RAPNO");
    Query q(db, QStringLiteral("select * from %1 where COALESCE(SECTIP,'')=:SECTIPAL and RKODU=:RKODUAL and %2=:KEYAL "
                               "order by RAPHARNO")
                    .arg(table, key));
    q.bind(QStringLiteral("SECTIPAL"), QStringLiteral("M"));
    q.bind(QStringLiteral("RKODUAL"), code);
    q.bind(QStringLiteral("KEYAL"), number_.isEmpty() ? QStringLiteral("E") : number_);
    q.exec();
    if (!q.next()) return std::nullopt;
    LayoutHeader h;
    // Remembered so that readLayoutCells reads from the table the header came from.
    h.table = table;
    h.RKODU = text(q, "RKODU");
    h.RAPNO = text(q, "RAPNO");
    h.SADI = text(q, "SADI");
    h.XTOP = number(q, "XTOP");
    h.XLEFT = number(q, "XLEFT");
    h.XHEIGHT = number(q, "XHEIGHT");
    h.XWIDTH = number(q, "XWIDTH");
    h.YCINS = text(q, "YCINS");
    h.YAZTIP = text(q, "YAZTIP");
    h.YAZPRNNAME = text(q, "YAZPRNNAME");
    h.YAZFONTNAME = text(q, "YAZFONTNAME");
    h.YAZFONTSIZE = number(q, "YAZFONTSIZE");
    h.YAZSATIRARA = number(q, "YAZSATIRARA");
    h.KAGITBOYUT = text(q, "KAGITBOYUT");
    h.KAGITKAYNAK = text(q, "KAGITKAYNAK");
    return h;
}

// YRAPHAR takes precedence; YRAPHARM is asked only when it has no matching header.
std::optional<LayoutHeader> findLayoutHeader(Database& db, const QString& code, const QString& number_)
{
    std::optional<LayoutHeader> h = readLayoutHeader(db, QStringLiteral("YRAPHAR"), code, number_);
    if (!h) h = readLayoutHeader(db, QStringLiteral("YRAPHARM"), code, number_);
    return h;
}

// Without nullIsCell a row whose SECTIP is null is left out, since an SQL comparison with null is
// never true. orderBy also becomes part of the SQL text, so it must be a valid column list.
QList<LayoutCell> readLayoutCells(Database& db, const LayoutHeader& h, const QString& orderBy, bool nullIsCell)
{
    const QString sectip = nullIsCell ? QStringLiteral("COALESCE(SECTIP,'')") : QStringLiteral("SECTIP");
    Query q(db, QStringLiteral("select * from %1 where %2=:SECTIP and RKODU=:RKODU and RAPNO=:RAPNO order by %3")
                    .arg(h.table, sectip, orderBy));
    q.bind(QStringLiteral("SECTIP"), QString(QLatin1String("")));
    q.bind(QStringLiteral("RKODU"), h.RKODU);
    q.bind(QStringLiteral("RAPNO"), h.RAPNO);
    q.exec();
    QList<LayoutCell> cells;
    while (q.next()) {
        LayoutCell c;
        c.RAPHARNO = column(q, "RAPHARNO").toDouble();
        c.DOSYA = text(q, "DOSYA");
        // Read without trimming, unlike the other texts, so blanks at the ends of the expression
        // reach the parser.
        c.SAHA = column(q, "SAHA").toString();
        c.DOKTIP = text(q, "DOKTIP").toUpper();
        c.YATAY = number(q, "YATAY");
        c.DIKEY = number(q, "DIKEY");
        c.BOY = number(q, "BOY");
        c.GETDEC = number(q, "GETDEC");
        // Derived from the upper-cased DOKTIP, so the case stored in the table does not matter.
        c.kind = cellKindOf(c.DOKTIP);
        cells << c;
    }
    return cells;
}

// Without detail cells the answer is false; a single cell gives true.
bool Layout::detailOneLine() const
{
    if (detail.isEmpty()) return false;
    return std::all_of(detail.begin(), detail.end(), [&](const LayoutCell& c) { return c.YATAY == detail.first().YATAY; });
}

std::optional<Layout> readLayout(Database& db, const QString& code, const QString& number_)
{
    const std::optional<LayoutHeader> h = findLayoutHeader(db, code, number_);
    if (!h) return std::nullopt;

    Layout l;
    l.header = *h;
    for (LayoutCell& c : readLayoutCells(db, *h, QStringLiteral("RAPHARNO"), true)) {
        if (c.kind == CellKind::Detail) {
            // A detail cell is parsed as one expression, while the SAHA of other cells may yield
            // several parts.
            c.parts << LayoutExpr::parse(c.SAHA);
            l.detail << c;
        } else {
            c.parts = LayoutExpr::parseParts(c.SAHA);
            l.others << c;
        }
    }
    // The sorts are stable, so cells that compare equal stay in RAPHARNO order. Three cells with
    // YATAY 5, 2 and 5 come out as second, first, third.
    std::stable_sort(l.detail.begin(), l.detail.end(), [](const LayoutCell& a, const LayoutCell& b) { return a.YATAY < b.YATAY; });
    std::stable_sort(l.others.begin(), l.others.end(), [](const LayoutCell& a, const LayoutCell& b) { return a.DOKTIP < b.DOKTIP; });
    return l;
}

} // namespace vx
