#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace vx {

// The selling rate of DovKod for the day of Tarih: the latest on or before the day, else
// the earliest after it, else 1; the local currency (the first session currency) is 1.
double u4KurOku(const QString& DovKod, const QDateTime& Tarih);

// Tutar converted from Kaynak to Hedef. The document's own rates (> 0) serve the sides whose
// code is "D", "E", "S" or "Y"; with KurBul a side still without a rate reads KUR; a rate
// still missing counts as 1.
double u4DovizCevir(const QString& Kaynak, const QString& Hedef, bool KurBul, const QDateTime& Tarih, double Tutar,
                    double UsdKur, double EurKur, double GbpKur, double JpyKur);

// The selling rate entered for exactly that day; 0 when there is none.
double u4GunlukKurOku(const QString& DovKod, const QDateTime& Tarih);

// Downloads today's rates from the central bank's page (parameter KURAL: "Döviz" or
// "Efektif"; anything else does nothing) into KUR, unless some rate of the session date
// exists already. Best effort: a page that cannot be fetched in time or read writes
// nothing and says nothing; the next caller tries again.
constexpr int kKurIndirTimeoutMs = 10000;
void u4KurIndir(int timeoutMs = kKurIndirTimeoutMs);

// One currency read from the rate page.
struct PageRate {
    QString code; // "D", "E", "Y", "S"
    double buying = 0;
    double selling = 0;
};

// The rows the page gives for KURAL, in the order they are written (dollar, euro, yen per
// unit, pound). A currency whose marker is missing or whose values are not plausible
// rates gives no row; a page without the dollar's marker gives none at all.
QList<PageRate> ratesFromPage(const QString& page, const QString& kural);

} // namespace vx
