#include "core/openroutines.h"

#include <QHash>

namespace vx {

namespace {
QHash<QString, std::any>& routines()
{
    static QHash<QString, std::any> r;
    return r;
}
} // namespace

namespace detail {

void storeOpenRoutine(const QString& name, std::any fn)
{
    routines().insert(name, std::move(fn));
}

const std::any* findOpenRoutine(const QString& name)
{
    const auto it = routines().constFind(name);
    return it == routines().constEnd() ? nullptr : &*it;
}

} // namespace detail

void unregisterOpenRoutine(const QString& name)
{
    routines().remove(name);
}

} // namespace vx
