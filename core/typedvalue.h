#pragma once
// Numbers and dates as a user types them, for every edit, cell, filter and import.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vx {

// The range of an integer column ("I"): PostgreSQL's INTEGER, so both engines hold the same values.
inline constexpr qlonglong kIntegerColumnMin = -2147483647LL - 1;
inline constexpr qlonglong kIntegerColumnMax = 2147483647LL;

// A number typed the Turkish way: "12", "-2,5", "1.234", "1.234.567", "1.234,5"; "." groups
// thousands only in groups of three, and a single "." with no comma and no group of three is
// the decimal point ("36.75"). An exponent ("1e5", "2,5E-3") is allowed. Anything else, "inf",
// "nan" and numbers too large for a double give nothing.
std::optional<double> readTypedNumber(const QString& text);
// A typed whole number within an integer column's range; a fraction or a value beyond it gives nothing.
std::optional<qlonglong> readTypedInteger(const QString& text);
// A program's number for an integer column: cut to its whole part, nothing when that does not fit.
std::optional<qlonglong> integerColumnValue(double v);
// The value for a column of type letter F or I: a null QVariant for an empty text, nothing for a
// text that is not a number the column holds.
std::optional<QVariant> typedNumberValue(const QString& text, QChar type);

// Two-digit years: 00-49 are 20xx, 50-99 are 19xx.
int fullYear(int twoDigitYear);
// A date typed as "01.11.2026", "1.11.26", "01/11/2026", "01-11-2026", "01112026", "011126" or
// "2026-11-01"; an invalid date when it is none.
QDate readTypedDate(const QString& text);
// A typed date, optionally followed by a time "HH:mm" or "HH:mm:ss" (after a blank, or "T" in
// the ISO form); invalid when it is none.
QDateTime readTypedDateTime(const QString& text);

} // namespace vx
