#pragma once
#include <QString>

#include <functional>

namespace vx {

class Database;
class DataSet;

// What a document's save reads again inside its transaction, where another save could have
// changed it since the checks: the block-mode balance of its outgoing lines, summed per item
// and shelf, and its document number.
struct BelgeYarisi {
    QString tablo;      // the headers whose document numbers must differ: STKFIS, IRSM
    QString haricSutun; // the lines' column holding this document: FISNO, IFISNO
    double fisno = 0;
    QString fisturu, evrakno, gc, depokod;
    bool evrakKontrol = false; // the number must be unique in the kind
    // A line whose quantity the stored balance holds already (not counted).
    std::function<bool(int row)> sayilmaz;
};

// Holds the rows another save could change, in one order on every workstation (the kind's
// row of STKFISTIP for its numbers, then the items of an outgoing document in code order),
// then reads the checks again under them. A refusal throws SaveRefused with its text.
void belgeYarisKontrolu(Database& db, const DataSet& satirlar, const BelgeYarisi& b);

} // namespace vx
