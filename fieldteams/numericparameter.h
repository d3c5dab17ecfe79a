#pragma once
#include <QString>

namespace vx {

// A number held in a parameter (PARL, u4ParamOku): missing or blank gives `fallback`. A value
// that is no number is refused before anything is written: a message naming the parameter and
// its value, then the silent abort. Numbers are read as typed ("7", "2,5", "1.234").
double numericParameter(const QString& code, double fallback = 0);
class Database;
// The same, read on `db`: for work that runs on a connection of its own.
double numericParameter(Database& db, const QString& code, double fallback = 0);
// A number the work cannot go without: blank is refused as a value that is no number.
double requiredNumericParameter(const QString& code);

// A parameter's text read on `db`, as u4ParamOku reads it on the session's connection.
QString parameterOn(Database& db, const QString& code);

// A whole number held in a parameter, read on `db` (a team number, a VAT rate): a value that
// is no number gets the message above, a number with a fraction "... tam sayı değil: ...",
// each before anything is written.
int wholeNumberParameter(Database& db, const QString& code, int fallback = 0);

// A display setting of a board (colours, widths, move step, refresh period): a value that is
// no number quietly gives `fallback`, as on the shipment board.
double boardParameter(const QString& code, double fallback);

} // namespace vx
