#pragma once
// The planner's appointments as a printable list: every slip or activity of the days the
// planner shows and of its technician columns, whatever its state.
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/reportform.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QToolButton;

namespace vx {

class DataGrid;
class Scheduler;

struct PlanListeKosulu {
    QList<QDate> gunler;        // each a whole day
    QStringList teknisyenler;   // the technician columns' codes; none: any technician
};
// The list's statement with its values bound: kind "E" slips, "A" activities, within the
// user's authority codes.
QString planListeSql(const QString& Tur, const QString& SERISPLAN, const PlanListeKosulu& k, Params& p);
// The days and columns a planner's scheduler shows.
PlanListeKosulu planListeKosulu(const Scheduler& s);

class TfEkipTakipPlanLst : public ReportForm {
    Q_OBJECT
public:
    explicit TfEkipTakipPlanLst(QWidget* parent = nullptr);
    ~TfEkipTakipPlanLst() override;

    QString Tur;
    PlanListeKosulu Kosul; // read once from the planner
    QueryDataSet qArz;
    DataGrid* cxGrid1;
    QToolButton *ToolButton1, *ToolButton7; // "Rapor", "Çıkış"

    void mastershow();
    void ToolButton1Click();
};

TfEkipTakipPlanLst* EkipTakipPlanLstAc(const Scheduler& Plan, const QString& Tur);

} // namespace vx
