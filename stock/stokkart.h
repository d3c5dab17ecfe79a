#pragma once
#include <QString>
#include <QStringList>

namespace vx {

class Database;
class DataSet;

// What a stock type selects on the card: caption, list condition, screen and rights module.
struct StockType {
    QString code;      // "P", "M", "H"; blank for every card but packages
    QString caption;   // of the form and the query dialog
    QString condition; // the list's condition on STOKTIPI
    QString screen;
    QString module;
};
StockType stockTypeOf(const QString& StokTipi);

// The base-unit bookkeeping of a saved card, inside its transaction: a card without units
// gets its base row; a changed base unit renames the base row and re-points the others.
// A new base unit that is one of the card's other units is refused.
void stokBirimDefteri(Database& db, const QString& stokKod, const QString& birim);

// The usage checks of a card's delete, in order; the first table that uses the code
// refuses with its message.
void stokSilmeKontrol(Database& db, const QString& stokKod);
// The card's own sub-rows and the audit row, inside the delete's transaction. Dated prices
// and fault codes stay.
void stokSilmeKaydi(Database& db, const QString& stokKod, const QString& cinsi);

// Package components of one card in a memory table with STOKPAKET's fields.
struct PackageTotals {
    double sale = 0;
    double purchase = 0;
};
// Shares of every row (ORAN, ALISORAN) from MIKTAR × price over the totals, unrounded.
PackageTotals paketOranlari(DataSet& rows);
// The three component checks, row by row; each failure warns. False when any failed.
bool paketKontrol(Database& db, DataSet& rows);
// Reads the card's stored components into the memory table (emptied first).
void paketOku(Database& db, const QString& stokKod, DataSet& rows);
// Writes the memory table as the card's components, inside the save's transaction.
void paketYaz(Database& db, const QString& stokKod, DataSet& rows);

// The columns the card copy takes over from its source.
const QStringList& kopyaAlanlari();
// Checks the new code of a copy: "" ends quietly, a taken or too long code refuses with
// its message. True when the copy may go ahead.
bool kopyaKoduUygun(Database& db, const QString& yeniKod);
// Inserts the copy of card `kaynak` under `yeniKod` with prices 0.
void stokKopyala(Database& db, const QString& kaynak, const QString& yeniKod);

// A unit row's save checks and delete check, in order; a failure warns and aborts.
void stokbirimKontrol(Database& db, const DataSet& unit);
void stokbirimSilmeKontrol(Database& db, const DataSet& unit);

// The text output's file for a stock code: a plain base name (no folder parts, no "..")
// with ".txt".
QString stokTxtDosyaAdi(const QString& stokKod);

} // namespace vx
