#pragma once
#include <QString>
#include <QVariant>

#include <functional>

namespace vx {

class Database;

// Sees each statement a connection sends, as the engine gets it, with its bound values,
// before it runs (a benchmark replays them through bare Qt SQL); none by default.
using StatementTap = std::function<void(const QString& sql, const QVariantList& values)>;
// Sets the tap of the connection; an empty one takes it away. A connection destroyed drops its own.
void setStatementTap(Database& db, StatementTap tap);

namespace detail {
// Hands the statement to the connection's tap, when it has one.
void tapStatement(const Database& db, const QString& sql, const QVariantList& values);
void dropStatementTap(const Database& db);
} // namespace detail

} // namespace vx
