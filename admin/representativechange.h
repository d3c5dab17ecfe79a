#pragma once
#include <QString>

namespace vx {

class Database;

// What the representative change moves: cards of the old representative, narrowed by the
// codes that are not blank, get the new one.
struct RepresentativeChange {
    QString oldCode{}, newCode{}; // TEMSILCI
    QString OKOD1{}, OKOD2{}, OKOD3{}; // OZELKOD1..3
    QString GRKOD{};
    QString BOLGEKOD{};
    QString OZELKODP1{}, OZELKODP2{}, OZELKODP3{};
    QString GRKOD2{}, GRKOD3{};
};

// Refuses equal codes ("Farklı temsilci giriniz"), asks before anything is written, then
// moves the matching KART rows in one statement; documents are not touched. Says how it
// ended. True when the cards were changed (the caller empties the two codes).
bool changeRepresentative(Database& db, const RepresentativeChange& c);

} // namespace vx
