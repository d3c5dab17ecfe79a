/*
 * Carries a database connection from a parent test process to its child through environment
 * variables; the writer and the reader must use the same prefix and suffixes.
 */
#include "testing/childconnection.h"

#include "testing/testfirm.h"

namespace vx::testing {

void putConnection(QProcessEnvironment& env, const QString& prefix, const ConnectionInfo& ci)
{
    env.insert(prefix + QStringLiteral("_DATABASE"), ci.database);
    env.insert(prefix + QStringLiteral("_SCHEMA"), ci.schema);
    env.insert(prefix + QStringLiteral("_HOST"), ci.host);
    env.insert(prefix + QStringLiteral("_PORT"), QString::number(ci.port));
    env.insert(prefix + QStringLiteral("_USER"), ci.user);
}

ConnectionInfo connectionFromEnvironment(const QString& prefix)
{
    const auto var = [&](const char* ad) { return qEnvironmentVariable(qPrintable(prefix + QLatin1String(ad))); };
    ConnectionInfo ci;
    // The engine is not among the variables; the child takes it from its own test setup.
    ci.engine = testEngine();
    ci.database = var("_DATABASE");
    ci.schema = var("_SCHEMA");
    ci.host = var("_HOST");
    // An unset or non-numeric port becomes 0.
    ci.port = var("_PORT").toInt();
    ci.user = var("_USER");
    return ci;
}

} // namespace vx::testing
