#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

// Prices and costs of a product for the line entry of documents.

// The price proposed for a line: the account's newest price in the unit, else the newest
// general price, else the account's price in another unit converted, else the card price.
// Purchase prices for "Alış", "İade verilen" and "Verilen", sale prices otherwise. Fiyat
// is -1 when none is found (the other outputs are then left as they were). A unit with no
// STOKBIRIM factor counts as 1 when it is the card's base unit; any other such unit gives
// no price from the step that needs it.
void u4SonFiyat(const QString& Kodu, const QString& StokKod, const QString& Birim, const QString& FisTuru,
                double& Fiyat, QString& DovKod, QString& OutBirim, QString& Aciklama);

// Weighted average unit cost, in DovKod, of the invoiced purchase and production entries
// up to Tarih (before it with Once), each converted at its own date's rate; rounded to
// cents, an exact half to the even cent. 0 when there is nothing to average.
double u4OrtalamaMaliyet(const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                         const QString& DovKod, const QDateTime& Tarih, bool Once);

// The last purchase / sale price written back to the stock card, inside the caller's
// transaction (outside one they raise).
void u4AlisFiyatGuncelle(const QString& StokKod, const QString& DovKod, double Fiyat);
void u4SatisFiyatGuncelle(const QString& StokKod, const QString& DovKod, double Fiyat);

} // namespace vx
