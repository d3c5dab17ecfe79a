#pragma once
#include "core/dmderi.h"
#include "core/session.h"

#include <QDateTime>
#include <QString>

namespace vx::testing {

// Points the data module at a test database and sets the session for one test:
// user, firm, session date and active period. Restores an empty session when it goes.
class SessionScope {
public:
    explicit SessionScope(Database& db, const QString& user = QStringLiteral("99"),
                          const QDate& today = QDate(2026, 12, 19));
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    SessionScope& user(const QString& code, const QString& name = QString());
    SessionScope& period(const QDate& from, const QDate& to);
    SessionScope& noPeriod();
    Session& session() { return vx::session(); }

private:
    ConnectionSwap m_swap;
};

} // namespace vx::testing
