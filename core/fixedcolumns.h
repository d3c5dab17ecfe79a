#pragma once
#include "core/u4liste.h"

#include <initializer_list>

namespace vx {

// A grid's columns fixed in the code: field, caption and width of each, in order.
struct FixedColumn {
    const char* field;
    const char* caption;
    int width;
};
inline GridDef fixedColumns(std::initializer_list<FixedColumn> columns)
{
    GridDef shape;
    for (const FixedColumn& f : columns) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(f.caption);
        c.fieldName = QLatin1String(f.field);
        c.source = c.fieldName;
        c.width = f.width;
        shape.columns << c;
    }
    return shape;
}

} // namespace vx
