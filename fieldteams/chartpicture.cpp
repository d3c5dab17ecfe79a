/*
 * Renders charts off screen and returns them as PNG bytes. barChartPng builds a chart with one
 * series and passes it to chartPng for drawing.
 */
#include "fieldteams/chartpicture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <cmath>

namespace vx {

QByteArray chartPng(QChart* chart, QSize size)
{
    // The view takes ownership of the chart and deletes it on return, so callers must not use or
    // delete it afterwards.
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    view.grab().save(&buf, "PNG");
    return out;
}

QByteArray barChartPng(const QList<ChartBar>& bars, const QString& seriesName, QSize size)
{
    auto* chart = new QChart;
    auto* set = new QBarSet(seriesName);
    QStringList labels;
    double top = 0;
    for (const ChartBar& b : bars) {
        *set << b.value;
        labels << b.label;
        top = std::max(top, b.value);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    // Whole steps: a small count gets one tick per unit, never the same label twice.
    const double hi = std::max(1.0, std::ceil(top * 1.15));
    // With a top of 10, 11.5 rounds up to 12 and five ticks stand 3 apart; with no bars the axis
    // runs from 0 to 1.
    y->setRange(0, hi);
    y->setTickCount(hi <= 4 ? int(hi) + 1 : 5);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart.
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    return chartPng(chart, size);
}

} // namespace vx
