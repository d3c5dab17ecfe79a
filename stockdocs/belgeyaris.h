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
// row of STKFISTIP for its numbers, then the items of an outgoing document in the server's
// order of their codes), then reads the checks again under them. A refusal throws SaveRefused with its text.
void belgeYarisKontrolu(Database& db, const DataSet& satirlar, const BelgeYarisi& b);

// The checks a document's save shares.
// The warning box with the text, then the silent abort.
[[noreturn]] void uyarVeDur(const QString& metin);
// The code must exist (u4KodKontrol, which offers a new card); a blank code passes, an
// unknown one aborts.
void kodVarOlmali(const QString& tablo, const QString& alan, const QString& kod, const QString& kosul = QString(),
                  const QString& kosulDegeri = QString());
// A document number as the logs write it.
QString fisNoMetni(double fisno);

// The transfer counterparts of a document's stored lines (STOKHAR rows whose `sutun` is
// `fisno` and REFNOK 0): those of an earlier save go with their serial numbers; every line
// with a target depot gets its mirror (new REFNO, REFNOK the line's, depots swapped, the other
// direction, the local currency for an empty one) and copies of its serial numbers. With
// `rafVeAciklama` the shelves are swapped too and the description names the target depot.
void karsiSatirlariYaz(Database& db, const QString& sutun, double fisno, bool rafVeAciklama);

} // namespace vx
