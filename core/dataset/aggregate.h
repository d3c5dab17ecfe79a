#pragma once
#include <QString>
#include <QVariant>

namespace vx {

// What a footer or a group row takes of a column: its sum, the count of its non-null
// values, or their average.
enum class Aggregate { Sum, Count, Average };

// The SQL aggregate of a column expression.
inline QString aggregateSql(Aggregate kind, const QString& column)
{
    switch (kind) {
    case Aggregate::Count: return QStringLiteral("COUNT(%1)").arg(column);
    case Aggregate::Average: return QStringLiteral("AVG(%1)").arg(column);
    case Aggregate::Sum: break;
    }
    return QStringLiteral("SUM(%1)").arg(column);
}

// An aggregate as the database gives it: a count whole, a sum or an average as a number
// (null where no row had a value).
inline QVariant aggregateValue(Aggregate kind, const QVariant& v)
{
    if (kind == Aggregate::Count) return QVariant(v.toLongLong());
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

} // namespace vx
