#pragma once
#include <QString>

namespace vx {

// Upper and lower case with Turkish rules: i <-> İ, ı <-> I.
QString turkishUpper(const QString& s);
QString turkishLower(const QString& s);

// Case-insensitive, accent-sensitive comparison in Turkish alphabetical order,
// the same ordering the PostgreSQL columns get from their ICU collation.
int turkishCompare(const QString& a, const QString& b);
int turkishCompareUtf8(const char* a, int lenA, const char* b, int lenB);

// SQL LIKE under the Turkish case-insensitive rules: % any run, _ one character (code
// point). Time grows with the product of the lengths at worst, never exponentially.
bool turkishLike(const QString& pattern, const QString& text, QChar escape = QChar());

} // namespace vx
