#pragma once
// A disabled test of the running test binary started as a child process on the firm's
// connection (testing/childconnection.h), for tests where another workstation works at the
// same time, or dies half-way.
#include "testing/childconnection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>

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

class ChildRun {
public:
    // Starts `test` (a DISABLED_ one) with the connection under `prefix` and the further
    // variables `env` in its environment.
    ChildRun(const QString& test, const QString& prefix, const ConnectionInfo& ci,
             const QList<std::pair<QString, QString>>& env)
        : m_p(std::make_unique<QProcess>())
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        putConnection(e, prefix, ci);
        for (const auto& [k, v] : env) e.insert(k, v);
        m_p->setProcessEnvironment(e);
        m_p->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
        EXPECT_TRUE(m_p->waitForStarted());
    }
    // Reads what the child prints until `marker` shows or the child ends; whether it showed.
    bool waitFor(const char* marker)
    {
        while (!m_out.contains(marker) && m_p->state() == QProcess::Running) {
            m_p->waitForReadyRead(60000);
            m_out += m_p->readAllStandardOutput();
        }
        m_out += m_p->readAllStandardOutput();
        return m_out.contains(marker);
    }
    bool finish(int ms = 60000)
    {
        const bool ok = m_p->waitForFinished(ms);
        m_out += m_p->readAllStandardOutput();
        return ok;
    }
    // Kills it (SIGKILL); whether it died of it.
    bool kill()
    {
        m_p->kill();
        return m_p->waitForFinished() && m_p->exitStatus() == QProcess::CrashExit;
    }
    // The rest of the line after `marker`; all it printed when there is none.
    QString after(const char* marker) const
    {
        const QByteArray m(marker);
        const int i = int(m_out.indexOf(m));
        if (i < 0) return QString::fromUtf8(m_out);
        const int j = int(m_out.indexOf('\n', i));
        return QString::fromUtf8(m_out.mid(i + m.size(), j < 0 ? -1 : j - i - m.size()));
    }
    // What it printed on both channels, for a failure's message.
    std::string output() const { return (m_out + m_p->readAllStandardError()).toStdString(); }

private:
    std::unique_ptr<QProcess> m_p;
    QByteArray m_out;
};

} // namespace vx::testing
