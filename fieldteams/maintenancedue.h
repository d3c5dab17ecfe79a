#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace vx {

// A planned maintenance visit (BTAKIPH) as the due date reads it.
struct MaintenanceVisit {
    double BTAKIPHNO = 0;
    QDate BAKTAR; // planned
    QDate GITTAR; // done; invalid when not yet
    bool KAPALI = false;
};

// The postponement rules of a contract (BTAKIPM.OTELE, OTELESURE, each "E" or "H").
struct MaintenanceRules {
    QString OTELE;
    QString OTELESURE;
};

// The due date of every visit of one contract, by BTAKIPHNO, in one pass over its visits in
// planned order (they are sorted here when they are not):
// - OTELE "E", OTELESURE "H": the planned date moved by the delay of the latest earlier
//   closed visit done late;
// - OTELE "E", OTELESURE "E": with the period P (days between the first two planned dates)
//   and that delay D (less one period when it exceeds P): a P of 29–31 days steps one month,
//   360–366 days one year, any other P days, then adds D;
// - otherwise, or without such a late visit, the planned date.
// Days only: a time stored with a planned or visit date moves nothing.
QHash<double, QDate> maintenanceDueDates(const MaintenanceRules& rules, QList<MaintenanceVisit> visits);

// The same for every visit of the contracts that meet `contractCondition` (on BTAKIPM, alias A;
// blank for all), read in one ordered statement.
QHash<double, QDate> maintenanceDueDates(Database& db, const QString& contractCondition = QString(),
                                             const Params& params = {});

} // namespace vx
