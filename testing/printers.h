#pragma once
#include <QString>
#include <QStringList>

#include <ostream>

// Texts in test failures as text.
namespace vx {
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
} // namespace vx
