#pragma once
// Workstations as child processes of the test binary (testing/childrun.h), each on the firm's
// connection of its own, made ready one by one and then released at the same moment.
#include "testing/childrun.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace vx::testing {

// Children running the disabled test `test` of this binary, told the firm's connection under
// `prefix`, the start file as <prefix>_BASLA and the variables given as <prefix>_<name>.
class ChildWorkstations {
public:
    ChildWorkstations(QString prefix, QString test, const char* readyMark, const char* resultMark)
        : m_prefix(std::move(prefix)), m_test(std::move(test)), m_ready(readyMark), m_result(resultMark)
    {
    }

    void start(const ConnectionInfo& ci, const std::vector<std::pair<QString, QString>>& vars)
    {
        QList<std::pair<QString, QString>> env{{m_prefix + QStringLiteral("_BASLA"), startFile()}};
        for (const auto& [name, value] : vars) env.append({m_prefix + u'_' + name, value});
        m_children.push_back(std::make_unique<ChildRun>(m_test, m_prefix, ci, env));
    }

    // Waits until every child is ready, releases them at once and waits for their end; their
    // results, in the order they were started.
    QStringList runTogether(int timeoutMs = 60000)
    {
        for (auto& c : m_children) c->waitFor(m_ready);
        QFile(startFile()).open(QIODevice::WriteOnly);
        QStringList results;
        for (auto& c : m_children) {
            EXPECT_TRUE(c->finish(timeoutMs)); // no deadlock
            results << c->after(m_result).trimmed();
        }
        return results;
    }

private:
    QString startFile() const { return m_dir.filePath(QStringLiteral("basla")); }

    QString m_prefix, m_test;
    const char* m_ready;
    const char* m_result;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<ChildRun>> m_children;
};

} // namespace vx::testing
