#pragma once
#include <QString>

#include <initializer_list>

namespace vx {

class Dialect;

// A large movement table grouped on `anahtarlar` (columns with their alias, "X.MASKOD"), with
// the `toplamlar` select items, from `kaynak` (the table, its alias and conditions), as a
// subquery. The keys come back under their column names and collation, one row per spelling
// at most: the caller groups again on them (a few rows), so spellings that differ in case
// only end up together on both engines.
QString hareketGruplari(const Dialect& d, std::initializer_list<const char*> anahtarlar, const QString& toplamlar,
                        const QString& kaynak);

} // namespace vx
