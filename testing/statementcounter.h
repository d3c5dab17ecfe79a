#pragma once
#include <QLoggingCategory>
#include <QStringList>

namespace vx::testing {

// Counts the statements the program runs while it lives (the diagnostic log's "vx.db"
// debug lines, switched on for its time).
class StatementCounter {
public:
    StatementCounter();
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    const QStringList& statements() const;
    // The statements whose text contains `part`.
    int count(const QString& part = QString()) const;
    void clear();

private:
    QtMessageHandler m_before;
};

} // namespace vx::testing
