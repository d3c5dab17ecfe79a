#pragma once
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

} // namespace vx::testing
