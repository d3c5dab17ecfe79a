#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace vx {

class Database;

// A service slip (ARZ) made from another document: its account, complaint text, the link
// column that names the source (SIPREFNO, TEKREFNO) and the team of the slip.
struct ServisFisiBasligi {
    QString Kodu, Bariz, BagAlan;
    double BagNo = 0;
    double EkipNo = 0;
};
// One material line (STOKHAR_ARZ) of the slip, without price.
struct ServisFisiSatiri {
    QVariant Tarih, StokKod, Birim, DovKod, Aciklama, Miktar;
};

// The slip of the source already there (smallest AFIS with BagAlan = BagNo), 0 when none.
double u4ServisFisiBul(Database& db, const QString& BagAlan, double BagNo);

// Writes the slip dated the working date, state ARTKOD, and one material line per line in
// depot STK_DEPO; joins the caller's transaction (opens its own without one). Its AFIS.
double u4ServisFisiYaz(Database& db, const ServisFisiBasligi& B, const std::vector<ServisFisiSatiri>& Satirlar);

} // namespace vx
