/*
 * Turns a picked field, a comparison and a typed value into one SQL condition with its value
 * bound. The constructor reads the table's field list from YSAHA once, and addGroup() can add
 * names that stand for several columns. add() then checks the field and the comparison against
 * these lists before any text is built, and passes the condition and its parameters to the
 * caller's filter. A refusal shows a message and does not return, so the filter is left as it was.
 */
#include "accounts/freecondition.h"

#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

const QString kIcinde = QStringLiteral("İÇİNDE");

// The types searched with LIKE as they are; add() casts columns of other types to text first.
bool isText(QChar t)
{
    return t == u'V' || t == u'C' || t == u'T';
}

// Being noreturn matters to add(), which goes on to use the index or value it has just tested.
[[noreturn]] void refuse(const QString& text)
{
    u4Uyari(text);
    Abort();
}

// The escapes put in by likeLiteral() need the escape clause that add() writes after each LIKE.
QString containsPattern(const QString& value)
{
    return u'%' + detail::likeLiteral(value) + u'%';
}

} // namespace

const QStringList& freeConditionOperators()
{
    static const QStringList ops{kIcinde,          QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<="),
                                 QStringLiteral(">="), QStringLiteral("<"), QStringLiteral(">")};
    return ops;
}

FreeConditionBuilder::FreeConditionBuilder(Database& db, const QString& table, const QString& alias)
    : m_dialect(db.dialect()), m_table(table), m_alias(alias)
{
    Query q(db, QStringLiteral("SELECT SADI, TIP, SACIK FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"));
    q.bind(QStringLiteral("DOSYA"), table);
    q.exec();
    while (q.next()) {
        const QString name = q.value(0).toString().trimmed();
        // Names are compared without regard to case and the first by SIRA wins, so a repeated name
        // appears once in the list.
        if (name.isEmpty() || m_types.contains(name.toUpper())) continue;
        m_fields << name;
        const QString tip = q.value(1).toString().trimmed();
        // Only the first letter of TIP counts, in upper case; a blank type is treated as text.
        m_types.insert(name.toUpper(), tip.isEmpty() ? QChar(u'V') : tip.at(0).toUpper());
        const QString caption = q.value(2).toString().trimmed();
        if (!caption.isEmpty()) m_captions.insert(name, caption);
    }
}

QString FreeConditionBuilder::caption(const QString& field) const
{
    return m_captions.value(field, field);
}

QStringList FreeConditionBuilder::fields() const
{
    return m_fields + m_groups;
}

void FreeConditionBuilder::addGroup(const QString& name, const QStringList& columns)
{
    // Adding a group again replaces its columns without listing the name twice. The columns are
    // not looked up in the dictionary; one it lacks counts as type V in add().
    if (!m_groupColumns.contains(name)) m_groups << name;
    m_groupColumns.insert(name, columns);
}

QString FreeConditionBuilder::column(const QString& field) const
{
    return m_alias.isEmpty() ? field : m_alias + u'.' + field;
}

void FreeConditionBuilder::add(QueryFilter& filter, const FreeCondition& c, const QString& param, bool blankFree) const
{
    const QString value = c.value.trimmed();
    // A blank value means no condition, so the field and the comparison are not even checked.
    if (value.isEmpty()) return;
    // Only a name the list offers reaches the statement, and only in the dictionary's spelling.
    QStringList columns;
    QList<QChar> types;
    // Groups are tried first and need the exact name, while fields match in any case.
    if (const auto g = m_groupColumns.constFind(c.field); g != m_groupColumns.constEnd()) {
        for (const QString& col : *g) {
            columns << column(col);
            types << m_types.value(col.toUpper(), u'V');
        }
    } else {
        qsizetype at = -1;
        for (qsizetype k = 0; k < m_fields.size() && at < 0; ++k)
            if (m_fields[k].compare(c.field.trimmed(), Qt::CaseInsensitive) == 0) at = k;
        if (at < 0)
            refuse(QStringLiteral("\"%1\" alanı %2 tablosunun alan listesinde yok").arg(c.field.trimmed(), m_table));
        columns << column(m_fields[at]);
        types << m_types.value(m_fields[at].toUpper());
    }
    const QString op = c.op.trimmed();
    if (!freeConditionOperators().contains(op)) refuse(QStringLiteral("Geçersiz karşılaştırma: %1").arg(c.op));

    QStringList parts;
    Params values;
    const QString p = u':' + param;
    if (op == kIcinde) {
        const QString escape = QString::fromUtf16(detail::kLikeEscape);
        const QString pb = p + u'B';
        const QString squeezed = QString(value).remove(u' ');
        values.push_back({param, containsPattern(value)});
        // Bound only when the REPLACE conditions below use it. A typed "12 34" gives "%12 34%" for
        // the plain search and "%1234%" for the blank-free one.
        if (blankFree) values.push_back({param + u'B', containsPattern(squeezed)});
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString col = isText(types[i]) ? columns[i] : QStringLiteral("CAST(%1 AS VARCHAR(255))").arg(columns[i]);
            parts << col + QStringLiteral(" LIKE ") + p + escape;
            if (blankFree)
                // PostgreSQL cannot search inside text under the case-blind collation.
                parts << QStringLiteral("REPLACE(%1, ' ', '') LIKE ").arg(m_dialect.exactText(col)) + pb + escape;
        }
    } else {
        // One value for the whole group: its columns share the first one's type.
        const QChar type = types.value(0, u'V');
        QVariant bound = value;
        if (type == u'F' || type == u'I') {
            // Text that is no number, or that reads as null, is refused here instead of reaching
            // the database.
            const auto n = typedNumberValue(value, type);
            if (!n || n->isNull()) refuse(QStringLiteral("%1 için geçersiz değer: %2").arg(c.field.trimmed(), value));
            bound = *n;
        } else if (type == u'D') {
            const QDateTime dt = readTypedDateTime(value);
            if (!dt.isValid()) refuse(QStringLiteral("%1 için geçersiz değer: %2").arg(c.field.trimmed(), value));
            bound = dt;
        }
        values.push_back({param, bound});
        for (const QString& col : columns) parts << col + u' ' + op + u' ' + p;
    }
    // The brackets keep a group's alternatives together beside the filter's other conditions. With
    // columns A.X and A.Y, "=" and the parameter P the text is "(A.X = :P OR A.Y = :P)".
    filter.add(parts.size() == 1 ? parts.first() : u'(' + parts.join(QStringLiteral(" OR ")) + u')', values);
}

} // namespace vx
