#pragma once
// Workstations as child processes of the test binary, each on the firm's connection of its own,
// made ready one by one and then released at the same moment.
#include "testing/childconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace vx::testing {

// The child's side: it says it is ready, waits for the start file, and says its result.
inline void sayReady(const char* mark)
{
    std::fputs(mark, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

inline void waitForStart(const QString& file)
{
    while (!QFile::exists(file)) QThread::msleep(2);
}

inline void sayResult(const char* mark, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::printf("%s%s\n", mark, text.toUtf8().constData());
    std::fflush(stdout);
}

// The parent's side: children running the disabled test `test` of this binary, told the firm's
// connection under `prefix` (childconnection.h), the start file as <prefix>_BASLA and the
// variables given.
class ChildWorkstations {
public:
    ChildWorkstations(QString prefix, QString test, const char* readyMark, const char* resultMark)
        : m_prefix(std::move(prefix)), m_test(std::move(test)), m_ready(readyMark), m_result(resultMark)
    {
    }

    void start(const ConnectionInfo& ci, const std::vector<std::pair<QString, QString>>& vars)
    {
        auto& p = m_children.emplace_back(std::make_unique<QProcess>());
        m_out.emplace_back();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        putConnection(env, m_prefix, ci);
        env.insert(m_prefix + QStringLiteral("_BASLA"), m_dir.filePath(QStringLiteral("basla")));
        for (const auto& [name, value] : vars) env.insert(m_prefix + u'_' + name, value);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + m_test});
        EXPECT_TRUE(p->waitForStarted());
    }

    // Waits until every child is ready, releases them at once and waits for their end; their
    // results, in the order they were started.
    QStringList runTogether(int timeoutMs = 60000)
    {
        for (size_t i = 0; i < m_children.size(); ++i) waitFor(*m_children[i], m_ready, m_out[i]);
        QFile(m_dir.filePath(QStringLiteral("basla"))).open(QIODevice::WriteOnly);
        QStringList results;
        for (size_t i = 0; i < m_children.size(); ++i) {
            EXPECT_TRUE(m_children[i]->waitForFinished(timeoutMs)); // no deadlock
            m_out[i] += m_children[i]->readAllStandardOutput();
            results << resultOf(m_out[i]);
        }
        return results;
    }

private:
    static void waitFor(QProcess& p, const char* mark, QByteArray& out)
    {
        while (!out.contains(mark) && p.state() == QProcess::Running) {
            p.waitForReadyRead(60000);
            out += p.readAllStandardOutput();
        }
        out += p.readAllStandardOutput();
    }
    // The text after the result mark; all the child wrote when it said none.
    QString resultOf(const QByteArray& out) const
    {
        const int i = out.indexOf(m_result);
        if (i < 0) return QString::fromUtf8(out);
        const int from = i + int(qstrlen(m_result));
        const int end = out.indexOf('\n', from);
        return QString::fromUtf8(out.mid(from, end < 0 ? -1 : end - from)).trimmed();
    }

    QString m_prefix, m_test;
    const char* m_ready;
    const char* m_result;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_children;
    std::vector<QByteArray> m_out;
};

} // namespace vx::testing
