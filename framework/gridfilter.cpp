/*
 * Turns a column filter, an operator with a typed value, into either an SQL condition or a test on
 * one value in memory. Both ways go through filterValue, which converts the text to the field's
 * type or warns the user and aborts. filterSql and filterAccepts must treat nulls and empty texts
 * alike, so that a filter keeps the same rows wherever it runs.
 */
#include "framework/gridfilter.h"

#include "core/dataset/field.h"
#include "core/dataset/rowstore.h"
#include "core/db/sqltext.h"
#include "core/db/turkish.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QDateTime>

namespace vx {

const QStringList& filterOperatorNames()
{
    // The order must follow the numeric values of FilterOp, because the functions below convert
    // between name and operator by position.
    static const QStringList names = {
        QStringLiteral("Eşit"),
        QStringLiteral("Eşit değil"),
        QStringLiteral("Büyük"),
        QStringLiteral("Büyük veya eşit"),
        QStringLiteral("Küçük"),
        QStringLiteral("Küçük veya eşit"),
        QStringLiteral("İçerir"),
        QStringLiteral("İçermez"),
        QStringLiteral("İle başlar"),
        QStringLiteral("İle biter"),
        QStringLiteral("Boş"),
        QStringLiteral("Boş değil"),
    };
    return names;
}

QString filterOperatorName(FilterOp op)
{
    // A position outside the list gives an empty name.
    return filterOperatorNames().value(int(op));
}

std::optional<FilterOp> filterOperatorOf(const QString& name)
{
    const qsizetype i = filterOperatorNames().indexOf(name);
    if (i < 0) return std::nullopt;
    return FilterOp(i);
}

bool filterTakesValue(FilterOp op)
{
    return op != FilterOp::Bos && op != FilterOp::BosDegil;
}

namespace {

bool isTextOp(FilterOp op)
{
    return op == FilterOp::Icerir || op == FilterOp::Icermez || op == FilterOp::IleBaslar || op == FilterOp::IleBiter;
}

// Warns and then leaves through Abort, so callers need no return after it.
[[noreturn]] void refuse(const QString& caption, const QString& text)
{
    u4Uyari(QStringLiteral("%1 için geçersiz değer: %2").arg(caption, text));
    Abort();
}

} // namespace

bool filterOperatorFits(FilterOp op, const Field& f)
{
    return !isTextOp(op) || f.isText();
}

QVariant filterValue(const Field& f, const FilterCondition& c, const QString& caption)
{
    const QString name = caption.isEmpty() ? f.caption() : caption;
    const QString text = c.value.trimmed();
    if (!filterTakesValue(c.op)) return {};
    if (!filterOperatorFits(c.op, f)) {
        u4Uyari(QStringLiteral("\"%1\" yalnız metin alanlarında kullanılabilir: %2").arg(filterOperatorName(c.op), name));
        Abort();
    }
    // Text is returned untrimmed, so spaces typed at either end take part in the comparison; the
    // other types use the trimmed text.
    if (isTextOp(c.op) || f.isText()) return c.value;
    if (text.isEmpty()) refuse(name, c.value);
    if (f.isNumeric()) {
        // A value beyond an integer column's range is refused, not cut to one that matches every
        // row; so is a fraction, which PostgreSQL would round to the column's type.
        const std::optional<QVariant> v = typedNumberValue(text, f.DataType == u'I' ? u'I' : u'F');
        if (!v) refuse(name, c.value);
        return *v;
    }
    if (f.DataType == u'D') {
        // The typed-date reader comes first, and the field's own conversion is tried only for what
        // it cannot read.
        QDateTime dt = readTypedDateTime(text);
        if (!dt.isValid()) {
            QVariant out;
            if (!f.convert(text, out) || out.isNull()) refuse(name, c.value);
            dt = out.toDateTime();
        }
        return dt;
    }
    QVariant out;
    if (!f.convert(text, out)) refuse(name, c.value);
    return out;
}

QString filterSql(const QString& column, const Field& f, const FilterCondition& c, const QString& param, Params& params,
    const QString& caption)
{
    // Checked before anything is bound, so a refused value leaves params unchanged.
    const QVariant v = filterValue(f, c, caption);
    const QString p = u':' + param;
    auto bound = [&](const QVariant& value) { params.push_back({param, value}); };
    auto like = [&](const QString& pattern, bool negate) {
        // The wildcards travel in the bound value, not in the SQL: "begins with" AB binds AB%.
        bound(pattern);
        return QStringLiteral("%1 %2LIKE %3%4").arg(column, negate ? QStringLiteral("NOT ") : QString(), p, QString::fromUtf16(detail::kLikeEscape));
    };
    const QString lit = detail::likeLiteral(v.toString());
    switch (c.op) {
    case FilterOp::Esit: bound(v); return QStringLiteral("%1 = %2").arg(column, p);
    // In SQL a null is neither equal nor unequal to a value, so rows without one have to be let in
    // by name.
    case FilterOp::EsitDegil: bound(v); return QStringLiteral("(%1 <> %2 OR %1 IS NULL)").arg(column, p);
    case FilterOp::Buyuk: bound(v); return QStringLiteral("%1 > %2").arg(column, p);
    case FilterOp::BuyukEsit: bound(v); return QStringLiteral("%1 >= %2").arg(column, p);
    case FilterOp::Kucuk: bound(v); return QStringLiteral("%1 < %2").arg(column, p);
    case FilterOp::KucukEsit: bound(v); return QStringLiteral("%1 <= %2").arg(column, p);
    case FilterOp::Icerir: return like(u'%' + lit + u'%', false);
    // NOT LIKE drops null rows in the same way, hence the second condition.
    case FilterOp::Icermez: return QStringLiteral("(%1 OR %2 IS NULL)").arg(like(u'%' + lit + u'%', true), column);
    case FilterOp::IleBaslar: return like(lit + u'%', false);
    case FilterOp::IleBiter: return like(u'%' + lit, false);
    // Neither emptiness test binds a parameter; for text fields an empty string counts as empty
    // just like null.
    case FilterOp::Bos:
        return f.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column) : QStringLiteral("%1 IS NULL").arg(column);
    case FilterOp::BosDegil:
        return f.isText() ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column)
                          : QStringLiteral("%1 IS NOT NULL").arg(column);
    }
    // Reached only for an operator outside the enum; the condition then keeps every row.
    return QStringLiteral("1=1");
}

bool filterAccepts(const QVariant& value, const Field& f, const FilterCondition& c)
{
    const bool empty = value.isNull() || (f.isText() && value.toString().isEmpty());
    if (c.op == FilterOp::Bos) return empty;
    if (c.op == FilterOp::BosDegil) return !empty;
    const QVariant want = filterValue(f, c);
    if (isTextOp(c.op)) {
        // Both sides are upper-cased by Turkish rules, so text searches ignore letter case. A null
        // reads as an empty text here, so "does not contain" accepts it as the SQL form does.
        const QString have = turkishUpper(value.toString());
        const QString w = turkishUpper(want.toString());
        switch (c.op) {
        case FilterOp::Icerir: return have.contains(w);
        case FilterOp::Icermez: return !have.contains(w);
        case FilterOp::IleBaslar: return have.startsWith(w);
        default: return have.endsWith(w);
        }
    }
    // Nulls pass "not equal" here and fail all the comparisons below, matching filterSql.
    if (c.op == FilterOp::EsitDegil) return value.isNull() || !sameValue(value, want);
    if (value.isNull()) return false;
    int cmp;
    // cmp is the sign of value against want: 5 against 7 gives -1, which only "less" and "less or
    // equal" accept.
    if (f.isNumeric()) cmp = value.toDouble() < want.toDouble() ? -1 : value.toDouble() > want.toDouble() ? 1 : 0;
    else if (f.DataType == u'D') cmp = value.toDateTime() < want.toDateTime() ? -1 : value.toDateTime() > want.toDateTime() ? 1 : 0;
    else cmp = QString::compare(value.toString(), want.toString());
    switch (c.op) {
    case FilterOp::Esit: return cmp == 0;
    case FilterOp::Buyuk: return cmp > 0;
    case FilterOp::BuyukEsit: return cmp >= 0;
    case FilterOp::Kucuk: return cmp < 0;
    case FilterOp::KucukEsit: return cmp <= 0;
    default: return false;
    }
}

} // namespace vx
