/*
 * Supplies report and dashboard code with in-memory datasets, money formatting, day bounds,
 * grouped SQL text, chart axes and a window skeleton. The two SQL builders only return text: they
 * wrap hareketGruplari's grouping, and the caller places the result in its own query. The window
 * builds its toolbar and an empty panel in the constructor; a subclass then fills the panel
 * through panelGrid and dateRange and supplies the listing action.
 */
#include "finance/moneyreports.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/db/dialect.h"
#include "core/session.h"
#include "framework/gradientbar.h"
#include "framework/unboundedits.h"
#include "stock/hareketgruplari.h"

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QValueAxis>

#include <QVBoxLayout>

namespace vx {

void memoryFields(DataSet& d, std::initializer_list<std::tuple<const char*, QChar, int>> fields)
{
    for (const auto& [name, type, size] : fields) d.addField(QLatin1String(name), type, size);
    d.Open();
}

// Blank input is turned away before the loop because an unfilled slot in DovizKodlari would
// otherwise match it. Both sides are trimmed and compared without case, and the first match wins.
// Callers must test for -1 before using the result as an index.
int currencyColumn(const QString& DovKod)
{
    const QString code = DovKod.trimmed();
    if (code.isEmpty()) return -1;
    for (int i = 0; i < 4; ++i)
        if (session().DovizKodlari[i].trimmed().compare(code, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString moneyText(double v)
{
    const int decimals = session().TutarOndalik;
    // With two decimals the pattern becomes ",0.00"; with none it is ",0", so no bare decimal
    // point is left.
    return formatNumber(v, decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0"));
}

QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Meant as an exclusive upper bound: compare with "<", since "<=" would also take in midnight of
// the following day.
QDateTime dayAfter(const QDate& d)
{
    return QDateTime(d.addDays(1), QTime(0, 0));
}

// The text of tutar goes into the SQL unquoted, so it may be a column or a whole expression, and
// must come from code.
QString kasaGruplari(const Dialect& d, const char* tutar)
{
    return hareketGruplari(d, {"DOVKOD", "ICINSI", "BA"}, QStringLiteral("SUM(%1) AS TUTAR").arg(QLatin1String(tutar)),
                           QStringLiteral("KASAH"));
}

QString bankaGruplari(const Dialect& d)
{
    QString sql = QStringLiteral("(SELECT H.BKODU, H.DOVKOD");
    // Turns the kinds from rows into columns. Groups of BCHS 100 and ACHS 40 for one account and
    // currency become a single row with BCHS 100, ACHS 40, BKRK 0 and AKRK 0.
    for (const char* tur : {"BCHS", "ACHS", "BKRK", "AKRK"})
        sql += QStringLiteral(", SUM(CASE WHEN H.HESTUR = '%1' THEN H.TUTAR ELSE 0 END) AS %1").arg(QLatin1String(tur));
    return sql + QStringLiteral(" FROM %1 H GROUP BY H.BKODU, H.DOVKOD)")
                     .arg(hareketGruplari(d, {"BKODU", "DOVKOD", "HESTUR"}, QStringLiteral("SUM(TUTAR) AS TUTAR"),
                                          QStringLiteral("BANKAH")));
}

void monthAxes(QChart* chart, std::initializer_list<QAbstractSeries*> series, const QStringList& labels, double top)
{
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    // A top of 200 asks for about 220 before the rounding to nice numbers; a top of zero or less
    // falls back to 0..1 so the axis keeps a span.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can attach only to an axis of its own chart, so the axes are added first and the
    // series must already be in the chart.
    for (QAbstractSeries* s : series) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->hide();
}

CashReportWindow::CashReportWindow(const char* name, const QString& caption, const QString& listeCaption,
                                   const QString& cikisCaption, QWidget* parent)
    : ReportForm(name, caption, Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", listeCaption)
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", cikisCaption)
                    .withIcon(QStyle::SP_DialogCloseButton)
                    .afterSeparator()
                    .into(&ToolButton4)});
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    body()->addWidget(Panel1, 1);
}

// Call it once per window: a widget holds one layout, and a second grid would not be installed on
// Panel1.
QGridLayout* CashReportWindow::panelGrid()
{
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(16, 12, 16, 12);
    return g;
}

// The edits belong to Panel1, but the returned row has no parent until the caller adds it to a
// layout.
QHBoxLayout* CashReportWindow::dateRange(TaDateEdit*& Tarih1, TaDateEdit*& Tarih2)
{
    Tarih1 = new TaDateEdit(Panel1, "Tarih1");
    Tarih2 = new TaDateEdit(Panel1, "Tarih2");
    auto* l = new QHBoxLayout;
    l->addWidget(Tarih1);
    l->addWidget(Tarih2);
    l->addStretch(1);
    return l;
}

} // namespace vx
