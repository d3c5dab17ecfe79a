#pragma once
#include "framework/reportform.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QAbstractSeries;
class QChart;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataSet;
class Dialect;
class TaDateEdit;

// What the printed money reports and the manager dashboard share.

// Adds the fields (name, type letter, width for texts) and opens the dataset empty.
void memoryFields(DataSet& d, std::initializer_list<std::tuple<const char*, QChar, int>> fields);
// The column of a currency among the firm's four codes (0 the local one); -1 for any other.
int currencyColumn(const QString& DovKod);
// An amount with thousands separators and the money decimals (TutarOndalik).
QString moneyText(double v);
// The first moment of the day and of the day after: a range of days holds every stored time.
QDateTime dayStart(const QDate& d);
QDateTime dayAfter(const QDate& d);

// The cash movements summed per currency, kind and side (DOVKOD, ICINSI, BA, TUTAR) and the
// bank movements per account and currency with their BCHS, ACHS, BKRK and AKRK sums (BKODU,
// DOVKOD, ...), as subqueries (see hareketGruplari); the sides and kinds are told apart on the
// few groups.
QString kasaGruplari(const Dialect& d, const char* tutar);
QString bankaGruplari(const Dialect& d);

// The category axis of the labels and a value axis from 0 to above `top` under the chart's
// series, without a legend.
void monthAxes(QChart* chart, std::initializer_list<QAbstractSeries*> series, const QStringList& labels, double top);

// The plain report window of the cash reports: the report bar with "Liste" and the exit
// over a date panel; Enter lists, Escape closes; the window frees itself.
class CashReportWindow : public ReportForm {
    Q_OBJECT
public:
    CashReportWindow(const char* name, const QString& caption, const QString& listeCaption,
                     const QString& cikisCaption, QWidget* parent);
    QToolButton *ToolButton3 = nullptr, *ToolButton4 = nullptr;
    QWidget* Panel1;

    virtual void ToolButton3Click() = 0;
    // The panel's grid; a row of two date edits.
    QGridLayout* panelGrid();
    QHBoxLayout* dateRange(TaDateEdit*& Tarih1, TaDateEdit*& Tarih2);
};

} // namespace vx
