#pragma once
// What a declared form was asked to open with, as a test records it.
#include "framework/formregistry.h"

#include <QStringList>

namespace vx::testing {

// The bound values an opening was asked with, "NAME=value" joined by ",".
inline QString boundValues(const FormOptions& o)
{
    QStringList out;
    for (const auto& [name, value] : o.parametreler) out << name + u'=' + value.toString();
    return out.join(u',');
}

// The fixed filter and, in brackets, the values it binds: "KODU=:KODU [C1]".
inline QString boundFilter(const FormOptions& o)
{
    if (o.parametreler.empty()) return o.filtre;
    QStringList values;
    for (const auto& [name, value] : o.parametreler) values << value.toString();
    return o.filtre + QStringLiteral(" [") + values.join(u',') + u']';
}

} // namespace vx::testing
