#pragma once
#include "core/queryfilter.h"

#include <QString>

namespace vx {

class DataSet;
class Database;

// The upper end a blank "to" edit of a code range stands for.
inline const QString kAnalizUstKod = QStringLiteral("ZZZZZZZZZZZZZZZ");

// A code range of the sales reports: used when either edit is not blank after trimming; the
// column then lies between the first text as typed and the second, a blank second giving
// "ZZZZZZZZZZZZZZZ".
void acikUstAralik(QueryFilter& f, const QString& column, const QString& fromParam, const QString& toParam,
                   const QString& from, const QString& to);

// A number with thousands separators and `decimals` places ("1.234,50").
QString binlikTutar(double value, int decimals);

// "dd.MM.yyyy", or the empty text for no date.
QString kisaTarih(const QDate& d);

// Gives the fields of `d` that are columns of the tables their dictionary type, so dates and
// numbers read as such on every engine.
void sozlukTipleri(DataSet& d, Database& db, const QStringList& tablolar);

} // namespace vx
