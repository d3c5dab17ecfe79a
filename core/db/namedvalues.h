#pragma once
// Internal to core/db (query.cpp, scan.cpp): the values of a statement's named parameters.
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/sqltext.h"

#include <QVariantList>

namespace vx::detail {

// The values of the text's parameters in their positions, as the dialect binds them. `find`
// gives the value kept under an upper-case name, or nullptr when none is. Raises DbError for
// a name without a value and for a text holding a NUL.
template <class Find>
QVariantList namedValues(const PreparedText& p, const Dialect& d, const QString& sql, Find&& find)
{
    QVariantList values;
    values.reserve(p.keys.size());
    for (qsizetype i = 0; i < p.keys.size(); ++i) {
        const QVariant* v = find(p.keys[i]);
        if (!v) throw DbError(QStringLiteral("Parametre değeri verilmedi: %1").arg(p.names[i]), sql);
        values << d.bindValue(*v);
        if (values.last().typeId() == QMetaType::QString) refuseNul(values.last().toString(), p.names[i]);
    }
    return values;
}

} // namespace vx::detail
