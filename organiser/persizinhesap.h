#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx {

class DataSet;

// The persons a leave chart or an accrual is about: personnel code from and to, the special
// code OK1 and (the chart only) the active choice "E", "H" or blank for all. Blank parts
// select everyone.
struct PersIzinSuzgeci {
    QString PKodu1{}, PKodu2{}, OK1{}, Aktif{};
};

// The condition on PERS (alias Y) of the filter, each value bound into Params.
QString persIzinKosulu(const PersIzinSuzgeci& s, Params& p);

// T1 and T2, the first moment of the year and of the next one: a year's rows as a range of
// BTARIH.
Params yilParametreleri(int yil);

// The eight sums of a person's accepted leave rows of the year.
inline const QStringList& izinToplamAlanlari()
{
    static const QStringList f{QStringLiteral("DEVIR"),    QStringLiteral("EKLENEN"),   QStringLiteral("KULLANILAN"),
                               QStringLiteral("UCRETSIZ"), QStringLiteral("ISTRAHAT"),  QStringLiteral("IPTAL"),
                               QStringLiteral("PLANLANDI"), QStringLiteral("HAKEDILEN")};
    return f;
}

// The chart's persons (the filter's, by code): PKODU, AD, the eight sums from one read of the
// year's accepted rows, TOPLAM (DEVIR + EKLENEN + HAKEDILEN) and
// KALAN (TOPLAM - KULLANILAN); and with Detay the accepted rows of the year of those persons,
// ordered by person and first day (without it Satirlar has their columns and no row).
void izinCizelgesi(Database& db, int yil, const PersIzinSuzgeci& s, DataSet& Kisiler, DataSet& Satirlar,
                   bool Detay = true);

// The day of a yearly entitlement: the month and day of the start of employment in `yil`;
// 29 February is 28 February in a year without it.
QDate tahakkukGunu(const QDate& baslangic, int yil);

// What an accrual run did: the rows written and the persons left out for having no start
// date; Red holds the refusal when nothing was written for that reason.
struct IzinTahakkukSonucu {
    int Yazilan = 0;
    QStringList Tarihsizler;
    QString Red;
};

// Writes the year's entitlement rows of the filter's active persons with leave days, under
// the lock of the whole leave table on `db` for `Kullanici`, in one transaction: nothing when
// the table is locked, or when any person of the filter has an entitlement in that year.
IzinTahakkukSonucu izinTahakkukOlustur(Database& db, int yil, const PersIzinSuzgeci& s, const QString& Kullanici);

inline const QString kTahakkukVar = QStringLiteral("Seçili yıl içinde bu personele ait izin tahakkuku oluşturulmuş");

} // namespace vx
