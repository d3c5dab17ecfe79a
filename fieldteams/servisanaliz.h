#pragma once
#include "framework/reportform.h"
// What the service analyses share: the empty service date, the pivot's field list and the
// bar chart pictures of the printed bonus analyses.
#include "core/cubeseam.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QKeyEvent;
class QToolButton;

namespace vx {

class DataSet;
class QueryPanel;

// A query window of the analyses: "&Liste" (also Enter) and the exit button (also Escape) on a
// gradient tool bar over the filters' panel, in the theme colour.
class ServisSorguFormu : public ReportForm {
    Q_OBJECT
public:
    ServisSorguFormu(QWidget* parent, const char* name, const QString& baslik, const QString& cikis);

    QToolButton *btnListe, *btnCikis;
    QueryPanel* panel;

    virtual void btnListeClick() = 0;
    void btnCikisClick();
};

// Dates at or before this one are no date: a slip "has a service date" when GTARIH is after it.
QDateTime bosTarih();

// One field of a pivot: name, caption, start area; dimensions unless said.
struct PivotAlani {
    const char* alan;
    const char* baslik;
    TDimGroup yer;
    TDimSumType rol = dsDimension;
    TFunctionTipleri ozet = ftCount;
};
// Opens the cube viewer over `data` with the fields in their order.
void pivotAc(DataSet* data, const QString& baslik, std::initializer_list<PivotAlani> alanlar, QWidget* sahip);

// A bar chart of labels and values as a PNG picture, for a report's picture field.
QByteArray cubukGrafik(const QStringList& etiketler, const QList<double>& degerler, const QString& baslik);

} // namespace vx

namespace vx {
// Puts the response-time, fault-code, bonus, idle-customer and used-material forms in the
// class registry (u4FormAc) and the bonus entries in the form registry.
void declareServisAnalizForms();
} // namespace vx
