/*
 * Converts between the values a dataset holds and the forms a program or a screen wants. A field
 * stores no value itself: reads and writes go to its owner by index, so they concern whatever
 * record the owner supplies. The reading methods turn null into an empty result, zero or false. In
 * the other direction, normalize brings a value to the column's type, and convert adds the verdict
 * whether the input was acceptable.
 */
#include "core/dataset/field.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/typedvalue.h"

#include <QLocale>

#include <cmath>

namespace vx {

Field::Field(DataSet* owner, int index, const QString& name, QChar type, int size)
    : FieldName(name), DataType(type), Size(size), m_owner(owner), m_index(index)
{
}

QVariant Field::value() const
{
    return m_owner->fieldValue(m_index);
}

void Field::setValue(const QVariant& v)
{
    m_owner->setFieldValue(m_index, v);
}

QVariant Field::oldValue() const
{
    return m_owner->fieldOldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull()) return QString();
    if (DataType == u'D') return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3, not
    // 0.30000000000000004.
    if (DataType == u'F') return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull()) return 0;
    // Text is read as a typed number; if it cannot be read, the result is 0.
    if (v.typeId() == QMetaType::QString) return readTypedNumber(v.toString()).value_or(0);
    return v.toDouble();
}

qlonglong Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull()) return 0;
    if (DataType == u'F' || v.typeId() == QMetaType::Double) {
        // Cuts toward zero instead of rounding: 2.9 gives 2 and -2.9 gives -2.
        const double d = std::trunc(v.toDouble());
        // Beyond the 64-bit range the cast is undefined.
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qlonglong(d) : 0;
    }
    return v.toLongLong();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateText(v.toString());
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull()) return false;
    // In a text field only the exact text "E" is true; a lower-case "e" is false.
    if (isText()) return v.toString() == QLatin1String("E");
    return v.toDouble() != 0;
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull()) return QString();
    switch (DataType.unicode()) {
    case 'F':
    case 'I':
        return DisplayFormat.isEmpty() ? QString::number(v.toDouble(), 'g', 15) : formatNumber(v.toDouble(), DisplayFormat);
    case 'D': {
        const QDateTime dt = asDateTime();
        // A time of exactly midnight counts as a date without time and is shown without hours.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    default:
        return v.toString();
    }
}

// Returns null both for null input and for a value the type cannot take. Callers that must tell
// these apart use convert. The update check in TableDataSet also relies on it to compare server
// values in the field's own form.
QVariant Field::normalize(const QVariant& v) const
{
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (DataType.unicode()) {
    case 'V':
    case 'C': {
        QString s = v.typeId() == QMetaType::QDateTime ? canonicalDateText(v.toDateTime()) : v.toString();
        // Longer text is cut, not refused: with Size 5, "ABCDEFG" becomes "ABCDE".
        if (Size > 0 && s.size() > Size) s.truncate(Size);
        return s;
    }
    case 'T': return v.toString();
    case 'I': {
        if (v.typeId() == QMetaType::QString) return typedNumberValue(v.toString(), u'I').value_or(QVariant());
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            const auto n = integerColumnValue(v.toDouble());
            return n ? QVariant(*n) : QVariant();
        }
        const qlonglong n = v.toLongLong();
        // An integer outside the column's range becomes null instead of wrapping.
        return n >= kIntegerColumnMin && n <= kIntegerColumnMax ? QVariant(n) : QVariant();
    }
    case 'F': {
        if (v.typeId() == QMetaType::QString) return typedNumberValue(v.toString(), u'F').value_or(QVariant());
        const double d = v.toDouble();
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case 'D': {
        if (v.typeId() == QMetaType::QDateTime) return v;
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        QDateTime dt = parseDateText(v.toString());
        // Second attempt, with the reader for typed dates, when the first finds no valid date.
        if (!dt.isValid()) dt = readTypedDateTime(v.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case 'R': return v.toByteArray();
    default: return v;
    }
}

// Fills out in either case and returns false when the input had content that could not become a
// value of this type. Unreadable text in a number or date field is refused, while blank text is
// accepted.
bool Field::convert(const QVariant& v, QVariant& out) const
{
    // The common case of a computed amount: a finite double into a float field, as it is.
    if (DataType == u'F' && v.typeId() == QMetaType::Double) {
        const bool finite = std::isfinite(v.toDouble());
        out = finite ? v : QVariant();
        return finite;
    }
    out = normalize(v);
    const bool numeric = DataType == u'I' || DataType == u'F';
    // A program's number too large for the column, or not finite, is refused like a typed one.
    if (numeric && !v.isNull() && v.isValid() && v.typeId() != QMetaType::QString) return !out.isNull();
    if (v.typeId() != QMetaType::QString || v.toString().trimmed().isEmpty()) return true;
    switch (DataType.unicode()) {
    case 'I':
    case 'F':
    case 'D': return !out.isNull();
    default: return true;
    }
}

// Formats with Turkish separators. For "#,##0.##" up to two decimals are allowed and none
// required: 1234.5 is first written "1.234,50" and trimmed to "1.234,5", and 1234 ends as "1.234".
// With "0.00" both decimals stay and the grouping goes: "1234,50".
QString formatNumber(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDec = int(frac.count(u'0') + frac.count(u'#'));
    const int minDec = int(frac.count(u'0'));
    const bool thousands = pattern.left(dot < 0 ? pattern.size() : dot).contains(u',');
    static const QLocale tr(QLocale::Turkish);
    QString s = tr.toString(value, 'f', maxDec);
    if (!thousands) s.remove(tr.groupSeparator());
    if (maxDec > minDec) {
        const QString dec = tr.decimalPoint();
        qsizetype dp = s.indexOf(dec);
        if (dp >= 0) {
            // Trailing zeros go only down to the required decimals: with "0.0#", 2 is written
            // "2,00" and cut to "2,0".
            qsizetype keep = s.size();
            while (keep > dp + 1 + minDec && s[keep - 1] == u'0') --keep;
            if (keep == dp + 1) keep = dp; // no decimals left: drop the point
            s.truncate(keep);
        }
    }
    // A pattern whose integer part is "#" shows nothing for zero, as the platform does.
    if (value == 0 && pattern.startsWith(u'#') && minDec == 0 && !pattern.contains(u'0')) return QString();
    return s;
}

} // namespace vx
