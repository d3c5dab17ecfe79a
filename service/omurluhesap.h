#pragma once
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vx {

class Database;

// Sales of one life code to one system, one entry per stock code and date (base units).
struct OmurluSatis {
    QString stokKod;
    QDateTime tarih;
    double miktar = 0;
    int omurAdet = 0; // STOK.OMURADET
    int omurGun = 0;  // STOK.OMURGUN
};

// A positive meter reading of a system.
struct OmurluNumarator {
    QDateTime tarih;
    double refNo = 0;
    int num1 = 0;
};

// One OTAKIP row: what the recomputation reads and what it derives.
struct OmurluParca {
    QString kodu, sisno, omurkod;
    int ortOmur = 0;
    QString omurMikHesap;
    int cbOmurGun = 0;
    std::optional<int> devirNo; // NULL sets no floor
    QDateTime devirTar;
    int num1Eski = 0; // NUM1 before the run: the meter at the supply when no reading precedes it

    QDateTime shTarih;
    QString shsKodu;
    double shMiktar = 0;
    int stOmurGun = 0, stOmurAdet = 0;
    int num1 = 0;
    qint64 degisimNo = 0;
    QDateTime degisimTar; // invalid: NULL
    int numSon2 = 0;
};

// Derives the part's columns from its sales (any order) and its system's positive
// readings (any order); `cbOmurHesap` is parameter CBOMURHES = "E".
void omurluParcaHesapla(OmurluParca& p, std::vector<OmurluSatis> satislar, std::vector<OmurluNumarator> numaratorler,
                        bool cbOmurHesap);

// Recomputes the life-limited parts of one system (customer and system), of one customer
// (system blank) or of every row (customer blank): the rows, their sales and their
// systems' readings read once each, the changed rows written in batches. One transaction,
// or part of the caller's when one is open. Returns the rows written.
int arz_omurluHesaplaBag(Database& db, const QString& Kodu, const QString& SisNo);
// The same on the firm connection; shows nothing and asks nothing.
void arz_omurluHesapla(const QString& Kodu, const QString& SisNo);

} // namespace vx
