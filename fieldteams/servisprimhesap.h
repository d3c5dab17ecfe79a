#pragma once
// Service bonuses: occurrences of a bonus code are slips with that code (credited to their
// first technician) and manual entries (SERPRIM); points are occurrences times the code's
// points, money is points times PRIMTUTAR.
#include "core/queryfilter.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vx {

class Database;
class DataSet;
class Dialect;

struct AylikPrim {
    QString PRIMKOD, PRIMALAN;
    double PRIMPUAN = 0;
    int TOPLAMARZ = 0, TOPLAMSERPRIM = 0;
    double TUTAR = 0;
};

// Per code, the month and year of `ay`: slips whose customer has an account card and entries of
// a known person; one person when `pkodu` is not blank.
QList<AylikPrim> aylikPrimHesapla(Database& db, const QDate& ay, const QString& pkodu, double primTutar);

// The yearly statement per code: a count column per month (OCAK … ARALIK), its points
// (AYLIKTOPLAMOCAK …), TOPLAM, PTOPLAM and YTOPLAM; only slips and entries of known persons.
QueryFilter yillikPrimSorgusu(const Dialect& d, int yil, const QString& pkodu, double primTutar);

// The chart table of a bonus report: PRIMALAN, TUTAR and AA (the first three letters of PRIMALAN).
void primGrafikTablosu(DataSet& t);
void primGrafikSatiri(DataSet& t, const QString& primAlan, double tutar);

// "Ocak" … "Aralık".
QString ayAdiTr(int ay);

} // namespace vx
