/*
 * Shared groundwork for the service query windows and their output. The base form builds the tool
 * bar and an empty filter panel, and leaves the listing itself to its subclass. The other routines
 * stand alone: one hands a dataset and its field descriptions to the cube viewer, one draws a bar
 * chart off screen and returns it as PNG bytes.
 */
#include "fieldteams/servisanaliz.h"

#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

ServisSorguFormu::ServisSorguFormu(QWidget* parent, const char* name, const QString& baslik, const QString& cikis)
    : ReportForm(name, baslik, Shape::Body, parent)
{
    setListColour(*this);
    // The lambda puts off the virtual call until the click, when it reaches the subclass's
    // btnListeClick; called directly in this constructor it would meet the pure virtual.
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("&Liste")).runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::cikis("btnCikis", cikis).afterSeparator().runs([this] { btnCikisClick(); })
                    .into(&btnCikis)});
    panel = queryPanel();
}

void ServisSorguFormu::btnCikisClick()
{
    closeForm(*this);
}

QDateTime bosTarih()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

void pivotAc(DataSet* data, const QString& baslik, std::initializer_list<PivotAlani> alanlar, QWidget* sahip)
{
    QStringList adlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QList<TFunctionTipleri> ozetler;
    // The five lists are parallel: entry i of each describes the same field, so every pass must
    // append to all of them.
    for (const PivotAlani& a : alanlar) {
        adlar << QLatin1String(a.alan);
        basliklar << QString::fromUtf8(a.baslik);
        roller << a.rol;
        yerler << a.yer;
        ozetler << a.ozet;
    }
    cubeAnalizAcSeam()(data, baslik, adlar, basliklar, roller, yerler, ozetler, sahip);
}

QByteArray cubukGrafik(const QStringList& etiketler, const QList<double>& degerler, const QString& baslik)
{
    auto* chart = new QChart;
    chart->setTitle(baslik);
    // The picture is grabbed right after it is built, so an animation would be caught before its
    // bars reach full height.
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* set = new QBarSet(QStringLiteral("Tutar"));
    double enBuyuk = 0;
    for (double v : degerler) {
        *set << v;
        enBuyuk = std::max(enBuyuk, v);
    }
    auto* seri = new QBarSeries;
    seri->append(set);
    chart->addSeries(seri);
    auto* x = new QBarCategoryAxis;
    x->append(etiketler);
    auto* y = new QValueAxis;
    // Ten percent of headroom: a highest value of 200 gives an axis from 0 to 220. With no value
    // above zero the axis runs from 0 to 1, as an empty range could not be drawn.
    y->setRange(0, enBuyuk > 0 ? enBuyuk * 1.1 : 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    seri->attachAxis(x);
    seri->attachAxis(y);
    chart->legend()->hide();
    // The view takes over the chart, and with it the series and axes, so all of them are freed
    // when this local goes out of scope.
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(760, 400); // larger than printed, so the axes keep their labels
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    view.grab().save(&buf, "PNG");
    return out;
}

} // namespace vx
