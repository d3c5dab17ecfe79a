#pragma once
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace vx {

// Named parameter values: {{"KNO", "99"}, {"TARIH", date}}.
using Params = std::vector<std::pair<QString, QVariant>>;

} // namespace vx
