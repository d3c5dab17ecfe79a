#pragma once
#include <QString>

namespace vx {

// The rights lists of a field team (EKIPM.EKIPIZLE, EKIPISAL, EKIPISVER): user codes separated
// by ";". A blank list allows every user; user "99" always passes. An entry matches a user
// when both are equal after Turkish upper-casing; empty entries are ignored, so "1" never
// matches "12" and ";;" changes nothing.
bool teamListAllows(const QString& list, const QString& userCode);

// The list rebuilt with `userCode` named (member) or no longer named (not member), each entry
// followed by ";" ("1;7;"); the other entries keep their order. A list left without entries is
// blank, which allows every user again.
QString teamListWith(const QString& list, const QString& userCode, bool member);

} // namespace vx
