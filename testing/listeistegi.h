#pragma once
// What a lookup request filters on, as a test compares it: the filter, then its bound values.
#include "framework/u4listac.h"

#include <QStringList>

namespace vx::testing {

inline QString filtreMetni(const ListeAcIstegi& r)
{
    if (r.FilterValues.empty()) return r.Filter;
    QStringList v;
    for (const auto& [name, value] : r.FilterValues) v << value.toString();
    return r.Filter + QStringLiteral(" [") + v.join(u',') + u']';
}

} // namespace vx::testing
