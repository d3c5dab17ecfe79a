#include "core/dataset/field.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"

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
    if (DataType == u'F') return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        QString t = v.toString().trimmed();
        double d = t.toDouble(&ok);
        if (!ok) d = QLocale(QLocale::Turkish).toDouble(t, &ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

qlonglong Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull()) return 0;
    if (DataType == u'F' || v.typeId() == QMetaType::Double) return qlonglong(std::trunc(v.toDouble()));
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
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    default:
        return v.toString();
    }
}

QVariant Field::normalize(const QVariant& v) const
{
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (DataType.unicode()) {
    case 'V':
    case 'C': {
        QString s = v.typeId() == QMetaType::QDateTime ? canonicalDateText(v.toDateTime()) : v.toString();
        if (Size > 0 && s.size() > Size) s.truncate(Size);
        return s;
    }
    case 'T': return v.toString();
    case 'I': {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return QVariant();
            bool ok = false;
            const qlonglong n = t.toLongLong(&ok);
            if (ok) return n;
            double d = t.toDouble(&ok);
            if (!ok) d = QLocale(QLocale::Turkish).toDouble(t, &ok);
            return ok ? QVariant(qlonglong(std::trunc(d))) : QVariant();
        }
        if (v.typeId() == QMetaType::Double) return qlonglong(std::trunc(v.toDouble()));
        return v.toLongLong();
    }
    case 'F': {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return QVariant();
            bool ok = false;
            double d = t.toDouble(&ok);
            if (!ok) d = QLocale(QLocale::Turkish).toDouble(t, &ok);
            return ok ? QVariant(d) : QVariant();
        }
        return v.toDouble();
    }
    case 'D': {
        if (v.typeId() == QMetaType::QDateTime) return v;
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime dt = parseDateText(v.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case 'R': return v.toByteArray();
    default: return v;
    }
}

bool Field::convert(const QVariant& v, QVariant& out) const
{
    out = normalize(v);
    if (v.typeId() != QMetaType::QString || v.toString().trimmed().isEmpty()) return true;
    switch (DataType.unicode()) {
    case 'I':
    case 'F':
    case 'D': return !out.isNull();
    default: return true;
    }
}

QString formatNumber(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDec = int(frac.count(u'0') + frac.count(u'#'));
    const int minDec = int(frac.count(u'0'));
    const bool thousands = pattern.left(dot < 0 ? pattern.size() : dot).contains(u',');
    const QLocale tr(QLocale::Turkish);
    QString s = tr.toString(value, 'f', maxDec);
    if (!thousands) s.remove(tr.groupSeparator());
    if (maxDec > minDec) {
        const QString dec = tr.decimalPoint();
        qsizetype dp = s.indexOf(dec);
        if (dp >= 0) {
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
