#pragma once
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class QChart;

namespace vx {

// The chart drawn at `size` screen pixels as a PNG, for a picture on a printed report; the
// chart is freed with its view.
QByteArray chartPng(QChart* chart, QSize size);

// One bar of a category chart.
struct ChartBar {
    QString label;
    double value = 0;
};
// A bar chart of the categories in their order, as a PNG.
QByteArray barChartPng(const QList<ChartBar>& bars, const QString& seriesName, QSize size);

} // namespace vx
