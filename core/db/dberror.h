#pragma once
#include <QString>
#include <stdexcept>

namespace vx {

// A database error: carries the server's message (shown to the user) and the statement.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

} // namespace vx
