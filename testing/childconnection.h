#pragma once
#include "core/db/database.h"

#include <QProcessEnvironment>
#include <QString>

namespace vx::testing {

// A firm's connection handed to a child test process: <prefix>_DATABASE, _SCHEMA, _HOST,
// _PORT and _USER in its environment.
void putConnection(QProcessEnvironment& env, const QString& prefix, const ConnectionInfo& ci);
// The child's side: that connection, on the test engine.
ConnectionInfo connectionFromEnvironment(const QString& prefix);

} // namespace vx::testing
