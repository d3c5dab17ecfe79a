#pragma once
#include "core/dataset/datalink.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QToolButton;

namespace vx {

class DataSet;

// One bar of the chart: a step's title and its planned days.
struct GanttCubugu {
    QString Baslik;
    QDate Bas, Bit;
};
// The bars of a step list, by start ascending; a step without a start is left out, one
// without an end lasts its start day.
QList<GanttCubugu> ganttCubuklari(const DataSet& Adimlar);

// "Gantt Grafik": the chart "Proje Aşamaları" of the open project card's steps, one coloured
// bar per step on a date axis. It follows the steps while it is open and goes with the card.
class TfGanttGrafik : public QWidget, public DataLink {
    Q_OBJECT
public:
    explicit TfGanttGrafik(DataSet& Adimlar, QWidget* parent = nullptr);
    ~TfGanttGrafik() override;

    QGraphicsView* Chart1;
    QToolButton *btnYakin, *btnUzak, *btnNormal, *btnSag, *btnSol, *btnYukari, *btnAsagi, *btnYazdir, *btnCikis;

    // Zoom of the view, 1 = normal size.
    double olcek() const { return m_olcek; }
    // The date span on view (the horizontal axis) and the bar rows on view (the vertical).
    std::pair<double, double> yatayEksen() const { return {m_xMin, m_xMax}; }
    std::pair<double, double> dikeyEksen() const { return {m_yMin, m_yMax}; }
    const QList<GanttCubugu>& cubuklar() const { return m_cubuklar; }
    QDate eksenBaslangic() const { return m_bas; }

    void yakinlastir(double Oran); // 1.2 and 0.8
    void normalBoyut();
    // Moves an axis pair by p % of its span.
    void yatayKaydir(double Yuzde);
    void dikeyKaydir(double Yuzde);
    void yazdir();
    void yenile();

    void dataEvent(DataSet&, const DataChange&) override;

private:
    void ciz();
    void eksenUygula();
    DataSet* m_adimlar;
    QGraphicsScene* m_scene;
    QList<GanttCubugu> m_cubuklar;
    QDate m_bas;
    double m_olcek = 1;
    double m_xMin = 0, m_xMax = 1, m_yMin = 0, m_yMax = 1;
    double m_x0Min = 0, m_x0Max = 1, m_y0Min = 0, m_y0Max = 1;
};

// Opens the chart on the steps of the card; it closes with the card.
TfGanttGrafik* ganttGrafikAc(class Tftekproje* Kart);

} // namespace vx
