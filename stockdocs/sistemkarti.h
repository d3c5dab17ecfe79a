#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

class Database;
class DataSet;

// What the installed-system cards of a sale read of the document's header: the stock
// document gives its TARIH and EVRAKNO, the waybill its own columns.
struct SistemKartiBelgesi {
    QString KODU;
    QString FISTURU;
    QDateTime SEVKTAR;
    QDateTime FATTAR;
    QString FATNO;
};

// Installed-system cards (TEKNIKT) of the customer for the serial numbers of the lines
// (STOKHAR_SNO by each line's REFNO), for a "Satış" with a shipment date only. Yontem 1:
// the next free two-digit system number of the customer, a serial number some card has
// already is skipped; Yontem 2: the serial number is the system number. Existing cards are
// never changed. Runs in the caller's transaction.
void sistemKartlariYap(Database& db, const SistemKartiBelgesi& belge, DataSet& satirlar, int Yontem);

// The warranty end of a card: the shipment date two calendar years on (29 February becomes
// 28 February).
QDateTime garantiBitisTarihi(const QDateTime& sevkTarihi);

// The method of parameter SISAKTAR: 1, 2, or 0 for none.
int sistemAktarimYontemi();

} // namespace vx
