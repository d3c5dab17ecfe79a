#pragma once
#include <QString>

#include <functional>

namespace vx {

class Database;
class DataSet;

struct Saying {
    QString ACIKLAMA;  // the text
    QString SOZSAHIBI; // its author
};

// A saying picked uniformly at random from OZLUSOZ; empty when there is none. `pick`
// chooses an index below its argument (the default draws from the system's generator).
Saying pickSaying(Database& db, const std::function<int(int count)>& pick = {});

// The new saying's key from the counter "OZLUSOZREFNO" (the sayings card's new record).
void ozlusozNewRecord(DataSet& dSet);

} // namespace vx
