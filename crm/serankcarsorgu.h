#pragma once
#include "core/db/database.h"
#include "fieldteams/freecondition.h"

#include <QDate>
#include <QString>

namespace vx {

// The criteria of the service-survey customer query.
struct SerAnketKriter {
    QDate tarih1, tarih2; // visit dates, inclusive; a blank last date takes the first
    QString ysKodu;       // authorised service
    QString takipKodu;    // slip status (ISLAH)
    FreeCondition kart1{QStringLiteral("KODU"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition kart2{QStringLiteral("Tüm Telefonlar"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition sistem{QStringLiteral("Tüm Seri Numaraları"), QStringLiteral("İÇİNDE"), {}};
};

// The field lists of the two customer-card conditions and of the system condition.
FreeConditionBuilder serAnketKartKosulu(Database& db);
FreeConditionBuilder serAnketSistemKosulu(Database& db);

// The slips with their customers that meet the criteria; every value bound. A field outside
// its list is refused with a message (silent abort).
QString serAnketSorgusu(Database& db, SerAnketKriter& k, Params& params);

// The question asked before a customer surveyed earlier is taken; empty when none was.
QString serAnketUyarisi(Database& db, const QString& kodu);

} // namespace vx
