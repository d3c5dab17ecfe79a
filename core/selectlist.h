#pragma once
#include <QString>
#include <QStringList>

namespace vx {

// The items of a select list, split at the commas outside quotes and brackets and trimmed
// ("A,(SELECT X FROM Y WHERE Z IN (1,2)) AS B,'a,b'" has three). A trailing comma gives an
// empty last item. `balanced`, when given, says no quote or bracket was left open.
QStringList splitSelectList(const QString& list, bool* balanced = nullptr);

} // namespace vx
