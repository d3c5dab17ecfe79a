/*
 * Collects executed statements by putting a message handler in front of the current one and
 * switching statement tracing on. The list and the chained handler are shared by the whole
 * process, so a second counter empties what the first one gathered.
 */
#include "testing/statementcounter.h"

#include "core/diaglog.h"

namespace vx::testing {

namespace {

QStringList& seen()
{
    static QStringList s;
    return s;
}

QtMessageHandler& chained()
{
    static QtMessageHandler h = nullptr;
    return h;
}

void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // A match is stored without its six-character prefix and goes no further; other messages pass
    // to the previous handler.
    if (type == QtDebugMsg && ctx.category && qstrcmp(ctx.category, "vx.db") == 0 && msg.startsWith(QLatin1String("exec: "))) {
        seen() << msg.mid(6);
        return;
    }
    if (QtMessageHandler h = chained()) h(type, ctx, msg);
}

} // namespace

StatementCounter::StatementCounter()
{
    seen().clear();
    m_before = qInstallMessageHandler(collect);
    chained() = m_before;
    traceStatements(true);
}

StatementCounter::~StatementCounter()
{
    traceStatements(false);
    qInstallMessageHandler(m_before);
    seen().clear();
}

const QStringList& StatementCounter::statements() const
{
    return seen();
}

int StatementCounter::count(const QString& part) const
{
    if (part.isEmpty()) return int(seen().size());
    int n = 0;
    // A statement counts once, however often it contains the part.
    for (const QString& s : seen()) n += s.contains(part, Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

void StatementCounter::clear()
{
    seen().clear();
}

} // namespace vx::testing
