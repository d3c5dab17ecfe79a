/*
 * Shows a pivot cube as an editable table and as a chart, and exports or prints both. The form
 * owns the cube: the area editor rearranges it, and cubeChanged then refreshes the table model and
 * draws the chart anew. Chart menu choices land in ChartOptions, from which pivotChartData takes
 * plain categories and values and fillPivotChart builds Qt series and axes. A report file stores
 * the cube's arrangement together with these options. cubeAnalizAc is the way in: it loads the
 * data first, then sets the default choices and shows the window.
 */
#include "reporting/cubeanaliz.h"

#include "framework/folders.h"
#include "framework/u4dosyaui.h"
#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/turkish.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"
#include "framework/xlsxdump.h"
#include "reporting/pivotview.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QJsonDocument>
#include <QLocale>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace vx {

// ---------------------------------------------------------------------------------------
// The chart

PivotChartData pivotChartData(const PivotCube& cube, const PivotChartOptions& o)
{
    // An empty result means that the cube has no measure, and fillPivotChart then leaves the chart
    // with nothing but its title.
    PivotChartData d;
    if (cube.measures().isEmpty()) return d;
    // The leaf members of an axis, or its grand total when it has no dimension.
    auto leaves = [](const QList<PivotMember>& axis) {
        QList<int> out;
        for (int i = 0; i < axis.size(); ++i)
            if (!axis[i].total) out << i;
        // Without a dimension the total is the axis's last member. Taking it gives the chart one
        // category or one series instead of none, so a cube with rows only still draws.
        if (out.isEmpty()) out << int(axis.size()) - 1;
        return out;
    };
    const QList<int> rows = leaves(cube.rows()), cols = leaves(cube.columns());
    const bool byRows = o.dimension == PivotChartOptions::ByRows;
    const QList<int>& cats = byRows ? rows : cols;
    // The axis that does not supply the categories supplies the series, so switching the dimension
    // transposes the chart. Both lists hold indexes into the cube's axes, not positions in the
    // chart.
    const QList<int>& sers = byRows ? cols : rows;
    const QList<PivotMember>& catAxis = byRows ? cube.rows() : cube.columns();
    const QList<PivotMember>& serAxis = byRows ? cube.columns() : cube.rows();
    auto label = [](const PivotMember& m) { return m.total ? m.text() : m.path.join(QStringLiteral(" / ")); };
    for (int c : cats) d.categories << label(catAxis[c]);
    for (int s : sers) {
        d.series << label(serAxis[s]);
        QList<double> v;
        // The cube is addressed as row, column, measure, so the arguments swap with the dimension.
        // Only measure 0 is charted, however many the table shows, and a null cell counts as 0.
        for (int c : cats) v << (byRows ? cube.value(c, s, 0) : cube.value(s, c, 0)).toDouble();
        d.values << v;
    }
    // The order of the categories.
    std::vector<int> order(size_t(d.categories.size()));
    // Sorting moves positions, not the data, so that one order can be applied to the categories
    // and to each series alike. Left unsorted, it keeps the grid's own order.
    std::iota(order.begin(), order.end(), 0);
    // Sums one category over the series, the figure that sorting by value compares. The largest
    // comes first and the stable sort keeps ties in grid order: totals 5, 9, 5 give the order 1,
    // 0, 2.
    auto totalOf = [&](int c) {
        double t = 0;
        for (const QList<double>& v : d.values) t += v[c];
        return t;
    };
    if (o.sort == PivotChartOptions::ByName)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return turkishCompare(d.categories[a], d.categories[b]) < 0; });
    else if (o.sort == PivotChartOptions::ByValue)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totalOf(a) > totalOf(b); });
    // Labels and values are rebuilt with the same order; reordering one without the other would
    // put figures under the wrong names.
    PivotChartData sorted;
    sorted.series = d.series;
    for (int i : order) sorted.categories << d.categories[i];
    for (const QList<double>& v : d.values) {
        QList<double> s;
        for (int i : order) s << v[i];
        sorted.values << s;
    }
    return sorted;
}

namespace {

// From cold blue to hot red by the value's place among the others.
QColor heat(double value, double low, double high, bool highHot)
{
    // Hue runs from 240 (blue) at t = 0 to 0 (red) at t = 1. With low 10 and high 30, the value 20
    // gives t = 0.5 and hue 120, a green. When low equals high the division is avoided and t is 1,
    // so a lone value is red, or blue once highHot is off.
    double t = high > low ? (value - low) / (high - low) : 1.0;
    if (!highHot) t = 1.0 - t;
    return QColor::fromHsv(int(240 * (1.0 - t)), 200, 230);
}

} // namespace

// Rebuilds the chart's content from the cube. Series and axes already there go first, so the
// function may be called on a filled chart as well as on a new one.
void fillPivotChart(QChart& chart, const PivotCube& cube, const PivotChartOptions& o, const QString& title)
{
    chart.removeAllSeries();
    // removeAxis hands the axis back to the caller, hence the delete. removeAllSeries needs no
    // such step, as it deletes the series itself.
    for (QAbstractAxis* a : chart.axes()) {
        chart.removeAxis(a);
        delete a;
    }
    chart.setTitle(title);
    const PivotChartData d = pivotChartData(cube, o);
    const bool high = o.colour == PivotChartOptions::HighHot;
    // Must stay ahead of the switch: the bar and pie branches dereference min_element and
    // max_element over the categories, which needs at least one.
    if (d.categories.isEmpty()) return;
    QList<double> totals;
    // One sum per series. With several series the colour tells them apart by this sum, placed
    // between the smallest (lo) and the largest (hi).
    for (const QList<double>& v : d.values) totals << std::accumulate(v.begin(), v.end(), 0.0);
    const double lo = totals.isEmpty() ? 0 : *std::min_element(totals.begin(), totals.end());
    const double hi = totals.isEmpty() ? 0 : *std::max_element(totals.begin(), totals.end());
    // Axis labels and legend entries are drawn as rich text: member texts are escaped.
    auto shown = [](const QString& t) { return t.toHtmlEscaped(); };
    auto categoryAxis = [&] {
        auto* a = new QBarCategoryAxis;
        for (const QString& c : d.categories) a->append(shown(c));
        return a;
    };
    auto valueAxis = [] {
        auto* a = new QValueAxis;
        a->setLabelFormat(QStringLiteral("%.0f"));
        return a;
    };
    // Axis numbers follow the Turkish locale, but only because localized numbers are switched on
    // as well; the locale alone does not change them.
    chart.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    chart.setLocalizeNumbers(true);
    switch (o.series) {
    case PivotChartOptions::Bar:
    case PivotChartOptions::HorizontalBar: {
        const bool horizontal = o.series == PivotChartOptions::HorizontalBar;
        QAbstractBarSeries* s = nullptr;
        if (d.series.size() == 1) {
            // One series: a set per category, so that every bar takes its own colour.
            s = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries) : new QStackedBarSeries;
            const QList<double>& v = d.values.first();
            const double vlo = *std::min_element(v.begin(), v.end()), vhi = *std::max_element(v.begin(), v.end());
            // Each set holds its own category's value and 0 elsewhere: the values 5, 8, 2 become
            // the sets (5,0,0), (0,8,0) and (0,0,2). The series is a stacked one so that the zeros
            // take no room; side by side, each bar would shrink to a third of its slot.
            for (int c = 0; c < d.categories.size(); ++c) {
                auto* set = new QBarSet(shown(d.categories[c]));
                for (int k = 0; k < d.categories.size(); ++k) *set << (k == c ? v[c] : 0.0);
                set->setColor(heat(v[c], vlo, vhi, high));
                s->append(set);
            }
        } else {
            s = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
            for (int i = 0; i < d.series.size(); ++i) {
                auto* set = new QBarSet(shown(d.series[i]));
                for (double x : d.values[i]) *set << x;
                set->setColor(heat(totals[i], lo, hi, high));
                s->append(set);
            }
        }
        QValueAxis* values = valueAxis();
        QBarCategoryAxis* cats = categoryAxis();
        // The series and both axes have to be in the chart before attachAxis can link them, so the
        // adding comes first. For horizontal bars the two axes just change sides.
        chart.addSeries(s);
        chart.addAxis(cats, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        chart.addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        s->attachAxis(cats);
        s->attachAxis(values);
        break;
    }
    case PivotChartOptions::Pie: {
        auto* s = new QPieSeries;
        // A pie has one ring, so the series are added up per category and their separate shares
        // are not visible.
        QList<double> sums;
        for (int c = 0; c < d.categories.size(); ++c) {
            double t = 0;
            for (const QList<double>& v : d.values) t += v[c];
            sums << t;
        }
        const double plo = *std::min_element(sums.begin(), sums.end()), phi = *std::max_element(sums.begin(), sums.end());
        for (int c = 0; c < d.categories.size(); ++c) {
            // A slice cannot have a negative size, so a negative sum is drawn as 0. Its colour
            // still comes from the real sum.
            QPieSlice* slice = s->append(shown(d.categories[c]), std::max(0.0, sums[c]));
            slice->setColor(heat(sums[c], plo, phi, high));
            // Above 12 slices the labels beside the pie are left out; the legend still names them.
            slice->setLabelVisible(d.categories.size() <= 12);
        }
        chart.addSeries(s);
        break;
    }
    case PivotChartOptions::Line:
    case PivotChartOptions::Point:
    case PivotChartOptions::Area: {
        auto* x = categoryAxis();
        QValueAxis* y = valueAxis();
        chart.addAxis(x, Qt::AlignBottom);
        chart.addAxis(y, Qt::AlignLeft);
        for (int i = 0; i < d.series.size(); ++i) {
            QXYSeries* line = o.series == PivotChartOptions::Point ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
            // The category index is the x value. A bar category axis centres category c on x = c,
            // so each point falls in the middle of its label.
            for (int c = 0; c < d.categories.size(); ++c) line->append(c, d.values[i][c]);
            QAbstractSeries* s = line;
            if (o.series == PivotChartOptions::Area) {
                // An area series does not own its boundary line. With the chart as parent, the
                // line lives as long as the chart and is freed with it.
                line->setParent(&chart);
                auto* area = new QAreaSeries(static_cast<QLineSeries*>(line));
                area->setColor(heat(totals[i], lo, hi, high));
                s = area;
            } else {
                line->setColor(heat(totals[i], lo, hi, high));
            }
            s->setName(shown(d.series[i]));
            chart.addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        break;
    }
    }
    // A single series needs no legend. In the bar case it would merely repeat the category labels,
    // since there each category is a set of its own.
    chart.legend()->setVisible(d.series.size() > 1 || o.series == PivotChartOptions::Pie);
}

// ---------------------------------------------------------------------------------------
// The form

namespace {

// A small picture for a chart menu item.
QIcon itemIcon(const QString& menu, int item)
{
    // Draws by the menu's object name and the item's position, so the case numbers have to follow
    // the order of the captions given to chartButton. Any other series number falls to the area
    // picture.
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x30, 0x60, 0xC0), red(0xD0, 0x30, 0x30);
    if (menu == QLatin1String("mnSeri")) {
        p.setPen(QPen(blue, 2));
        switch (item) {
        case 0: p.fillRect(2, 8, 3, 7, blue), p.fillRect(7, 4, 3, 11, blue), p.fillRect(12, 10, 3, 5, blue); break;
        case 1: p.drawPolyline(QPolygon({QPoint(1, 13), QPoint(5, 6), QPoint(10, 10), QPoint(15, 2)})); break;
        case 2: p.fillRect(1, 2, 8, 3, blue), p.fillRect(1, 7, 13, 3, blue), p.fillRect(1, 12, 5, 3, blue); break;
        case 3: for (QPoint q : {QPoint(3, 12), QPoint(7, 5), QPoint(11, 9), QPoint(14, 3)}) p.drawEllipse(q, 1, 1); break;
        // Qt counts pie angles in sixteenths of a degree, so 270 * 16 fills three quarters of the
        // circle.
        case 4: p.setBrush(blue), p.drawPie(QRect(1, 1, 14, 14), 0, 270 * 16); break;
        default: p.setBrush(blue), p.drawPolygon(QPolygon({QPoint(1, 15), QPoint(1, 10), QPoint(6, 5), QPoint(10, 9), QPoint(15, 3), QPoint(15, 15)}));
        }
    } else if (menu == QLatin1String("mnRenk")) {
        QLinearGradient g(0, 0, 16, 0);
        g.setColorAt(0, item == 0 ? blue : red);
        g.setColorAt(1, item == 0 ? red : blue);
        p.fillRect(1, 3, 14, 10, g);
    } else {
        // Whatever is not mnSeri, mnRenk or mnBoyut gets the sort picture in red: equal lines for
        // item 0, lines of growing length for item 1 and of shrinking length for item 2.
        p.setPen(QPen(menu == QLatin1String("mnBoyut") ? blue : red, 2));
        if (menu == QLatin1String("mnBoyut") && item == 0) for (int x : {3, 8, 13}) p.drawLine(x, 2, x, 14);
        else if (menu == QLatin1String("mnBoyut")) for (int y : {3, 8, 13}) p.drawLine(2, y, 14, y);
        else for (int i = 0; i < 3; ++i) p.drawLine(2, 3 + i * 5, item == 2 ? 14 - i * 4 : item == 1 ? 6 + i * 4 : 10, 3 + i * 5);
    }
    return QIcon(px);
}

} // namespace

// The caption is the cube's (`cubeAnalizAc`).
TfcubeAnaliz::TfcubeAnaliz(QWidget* parent) : ReportForm("fcubeAnaliz", QString(), Shape::Flush, parent)
{
    setListColour(*this);
    // Wraps a member function of the form as a button's action. The pointers f and this are
    // captured by value, as the lambda runs long after the constructor has returned.
    const auto own = [this](const char* name, const char* caption, QStyle::StandardPixmap icon,
                            void (TfcubeAnaliz::*f)()) {
        return ReportButton::own(name, QString::fromUtf8(caption), icon, [this, f] { (this->*f)(); });
    };
    setToolBar({own("btnTabloXls", "Tablo Xls", QStyle::SP_DialogSaveButton, &TfcubeAnaliz::TabloXlsClick)
                    .into(&btnTabloXls),
                own("btnTabloHtml", "Tablo Html ", QStyle::SP_FileDialogContentsView, &TfcubeAnaliz::TabloHtmlClick)
                    .into(&btnTabloHtml),
                own("btnTabloPdf", "Tablo Pdf", QStyle::SP_FileIcon, &TfcubeAnaliz::TabloPdfClick).into(&btnTabloPdf),
                own("btnTabloBmp", "Tablo Bmp", QStyle::SP_DesktopIcon, &TfcubeAnaliz::TabloBmpClick)
                    .into(&btnTabloBmp),
                own("btnTabloYazdir", "Tablo Yazdır", QStyle::SP_FileDialogDetailedView, &TfcubeAnaliz::TabloYazdirClick)
                    .into(&btnTabloYazdir),
                own("btnGrafikYazdir", "Grafik Yazdır", QStyle::SP_FileDialogListView, &TfcubeAnaliz::GrafikYazdirClick)
                    .afterSeparator().into(&btnGrafikYazdir),
                own("btnGrafikBmp", "Grafik Bmp", QStyle::SP_DriveDVDIcon, &TfcubeAnaliz::GrafikBmpClick)
                    .into(&btnGrafikBmp),
                own("btnRaporYukle", "Rapor Yükle", QStyle::SP_DialogOpenButton, &TfcubeAnaliz::RaporYukleClick)
                    .afterSeparator().into(&btnRaporYukle),
                own("btnRaporKaydet", "Rapor Kaydet", QStyle::SP_DriveFDIcon, &TfcubeAnaliz::RaporKaydetClick)
                    .into(&btnRaporKaydet),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { CikisClick(); }).into(&btnCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabTablo = new QWidget;
    TabTablo->setObjectName(QStringLiteral("TabTablo"));
    TabGrafik = new QWidget;
    TabGrafik->setObjectName(QStringLiteral("TabGrafik"));
    PageControl1->addTab(TabTablo, QStringLiteral("Tablo"));
    PageControl1->addTab(TabGrafik, QStringLiteral("Grafik"));

    // Tablo: the areas beside the grid.
    m_model = new PivotTableModel(hcAnaliz, this);
    auto* split = new QSplitter(Qt::Horizontal, TabTablo);
    AlanDuzenleyici = new PivotAreaEditor(hcAnaliz, split);
    hcGrid = new QTableView(split);
    hcGrid->setObjectName(QStringLiteral("hcGrid"));
    hcGrid->setModel(m_model);
    hcGrid->horizontalHeader()->hide();
    hcGrid->verticalHeader()->hide();
    hcGrid->verticalHeader()->setDefaultSectionSize(20);
    hcGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(AlanDuzenleyici);
    split->addWidget(hcGrid);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});
    auto* tl = new QVBoxLayout(TabTablo);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(split);

    // Grafik: its own bar of four drop-down buttons over the chart.
    auto* chartBar = new BilgiGirisBar(TabGrafik);
    chartBar->setObjectName(QStringLiteral("ToolBar2"));
    // The position of a caption becomes the enum value in chooseChartItem and is written as a
    // number by raporKaydet. Reordering the captions would change both the meaning of a choice and
    // that of saved reports.
    btnBoyut = chartButton("btnBoyut", mnBoyut, {QStringLiteral("Sütun"), QStringLiteral("Satır")});
    btnRenk = chartButton("btnRenk", mnRenk, {QStringLiteral("Yüksek değerler canlı renk"), QStringLiteral("Düşük değerler canlı renk")});
    btnSirala = chartButton("btnSirala", mnSirala,
                            {QStringLiteral("Default sıralı"), QStringLiteral("Ada göre sıralı"), QStringLiteral("Değerlere göre sıralı")});
    btnSeri = chartButton("btnSeri", mnSeri,
                          {QStringLiteral("Bar"), QStringLiteral("Line"), QStringLiteral("Horizontal bar"), QStringLiteral("Point"),
                           QStringLiteral("Pie"), QStringLiteral("Area")});
    for (QToolButton* b : {btnBoyut, btnRenk, btnSirala, btnSeri}) chartBar->addWidget(b);
    hcChart = new QChartView(new QChart, TabGrafik);
    hcChart->setObjectName(QStringLiteral("hcChart"));
    hcChart->setRenderHint(QPainter::Antialiasing);
    auto* gl = new QVBoxLayout(TabGrafik);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    gl->addWidget(chartBar);
    gl->addWidget(hcChart, 1);

    body()->addWidget(PageControl1, 1);

    // The dialogs are children of the form and are reused, so each keeps its state, such as the
    // folder, from one use to the next. Their object names are also the names passed to
    // dialogHost.
    auto fileDialog = [this](const char* name, const QString& title, QFileDialog::AcceptMode mode) {
        auto* d = new QFileDialog(this, title);
        d->setObjectName(QLatin1String(name));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(mode);
        return d;
    };
    LoadDialog = fileDialog("LoadDialog", QStringLiteral("Rapor Yükle"), QFileDialog::AcceptOpen);
    SaveDialog = fileDialog("SaveDialog", QStringLiteral("Rapor Kaydet"), QFileDialog::AcceptSave);
    for (QFileDialog* d : {LoadDialog, SaveDialog}) {
        d->setNameFilter(QStringLiteral("Küp rapor dosyası (*.hc)"));
        d->setDefaultSuffix(QStringLiteral("hc"));
    }
    LoadDialog->setFileMode(QFileDialog::ExistingFile);
    ExportDialog = fileDialog("ExportDialog", QStringLiteral("Export to ..."), QFileDialog::AcceptSave);
    ExportDialog->setDirectory(documentsFolder());

    // The editor works on hcAnaliz itself, so its signal carries no data; the table and the chart
    // simply read the cube again.
    connect(AlanDuzenleyici, &PivotAreaEditor::changed, this, guarded([this] { cubeChanged(); }));
    // Showing the chart draws it again.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int i) {
        if (PageControl1->widget(i) == TabGrafik) refreshChart();
    }));
}

TfcubeAnaliz::~TfcubeAnaliz() = default;

// Creates the button and, through the reference, fills the menu member of the form. The menu has
// to be a child of the button, because chooseChartItem finds the button through the menu's parent.
QToolButton* TfcubeAnaliz::chartButton(const char* name, QMenu*& menu, const QStringList& items)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    menu = new QMenu(b);
    // "btnBoyut" gives "mnBoyut". The name must be set before the items are added, as itemIcon
    // selects the picture by it.
    menu->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("btn"), QStringLiteral("mn")));
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = menu->addAction(itemIcon(menu->objectName(), i), items[i]);
        QMenu* m = menu;
        connect(a, &QAction::triggered, this, guarded([this, m, i] { chooseChartItem(m, i); }));
    }
    QMenu* m = menu;
    connect(b, &QToolButton::clicked, this, guarded([this, b, m] { u4PopupGoster(this, b, m); }));
    return b;
}

// Applies one menu choice: stores it in ChartOptions, shows it on the button and draws the chart.
// It serves clicks, loaded reports and the starting defaults alike, so the button and the option
// cannot drift apart. An index without an item changes nothing.
void TfcubeAnaliz::chooseChartItem(QMenu* menu, int item)
{
    QToolButton* button = qobject_cast<QToolButton*>(menu->parentWidget());
    const QAction* a = menu->actions().value(item);
    if (!a || !button) return;
    if (menu == mnBoyut) ChartOptions.dimension = PivotChartOptions::Dimension(item);
    else if (menu == mnRenk) ChartOptions.colour = PivotChartOptions::Colour(item);
    else if (menu == mnSirala) ChartOptions.sort = PivotChartOptions::Sort(item);
    else if (menu == mnSeri) ChartOptions.series = PivotChartOptions::Series(item);
    button->setIcon(a->icon());
    button->setText(a->text());
    button->setToolTip(a->text());
    refreshChart();
}

void TfcubeAnaliz::refreshChart()
{
    // A new chart each time: a chart that was shown keeps the grid of removed axes.
    auto* chart = new QChart;
    // The new chart is filled before it goes into the view, so the old one stays visible until the
    // swap.
    fillPivotChart(*chart, hcAnaliz, ChartOptions, ChartTitle);
    // setChart gives up the previous chart to the caller, so it is deleted here, and only after
    // the view has let go of it.
    QChart* old = hcChart->chart();
    hcChart->setChart(chart);
    delete old;
}

// Has to run after each change of the cube. The model is refreshed first because the column widths
// are measured from its texts.
void TfcubeAnaliz::cubeChanged()
{
    m_model->refresh();
    hcGrid->resizeColumnsToContents();
    refreshChart();
}

void TfcubeAnaliz::CikisClick()
{
    closeForm(*this);
}

// Asks for a heading, offering start. The answer is empty when the box returns no result or the
// title itself is empty, and the callers stop on either.
QString TfcubeAnaliz::askTitle(const QString& start) const
{
    QString title = start, result;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), title, false, false, result);
    return result.isEmpty() ? QString() : title;
}

// One dialog serves the export formats, so suffix and filter are set anew at each call. Returns an
// empty path when the dialog is cancelled.
QString TfcubeAnaliz::exportFile(const QString& suffix, const QString& filter)
{
    ExportDialog->setDefaultSuffix(suffix);
    ExportDialog->setNameFilter(filter);
    if (dialogHost().modal(QStringLiteral("ExportDialog"), [this] { return ExportDialog->exec(); }) != QDialog::Accepted) return {};
    return ExportDialog->selectedFiles().value(0);
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. If writing fails, an
    // existing report or page of that name stays as it was and the error is thrown with the path.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString()).toStdString());
}

} // namespace

void TfcubeAnaliz::TabloXlsClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty()) return;
    QString path = exportFile(QStringLiteral("xlsx"), QStringLiteral("MS Excel files (*.xlsx)"));
    if (path.isEmpty()) return;
    // The dialog adds its default suffix only to a name that has none. "rapor.v2" counts as having
    // one, so it becomes "rapor.v2.xlsx" here.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    XlsxBook book;
    XlsxSheet& sheet = book.addSheet(QStringLiteral("VortaCube Export"));
    XlsxStyle bold;
    bold.bold = true;
    sheet.write(0, 0, title, bold);
    // The sizes of the header block in the grid. Subtracting them turns a grid position into a
    // cube position.
    const int hr = m_model->headerRows(), hc = m_model->headerColumns();
    const int measures = int(hcAnaliz.measures().size());
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < m_model->columnCount(); ++c) {
            using K = PivotTableModel::Kind;
            const K k = m_model->kind(r, c);
            // Figures go out as numbers so that Excel can calculate with them; the rest goes out
            // as bold text. Testing measures also keeps the modulo and the division below from
            // dividing by zero.
            if ((k == K::Data || k == K::Total) && measures) {
                // The measures lie side by side under each column member. With hc = 1 and two
                // measures, grid column 4 gives 3 % 2 = 1, the second measure, and 3 / 2 = 1, the
                // second column member.
                const int mi = (c - hc) % measures;
                const QVariant v = hcAnaliz.value(r - hr, (c - hc) / measures, mi);
                if (v.isNull()) continue;
                const QString shown = m_model->text(r, c);
                const int comma = int(shown.lastIndexOf(u','));
                XlsxStyle s;
                s.bold = k == K::Total;
                // The decimals are read from the displayed text: "1.234,50" has 8 characters with
                // the comma at 5, so 8 - 5 - 1 = 2. For "12,50 %" the count is 4, and the blank
                // and the percent sign take off 2. The value itself is passed on unrounded. Row r
                // + 2 leaves a blank row below the title.
                sheet.writeNumber(r + 2, c, v.toDouble(), comma < 0 ? 0 : int(shown.size() - comma - 1) - (shown.endsWith(u'%') ? 2 : 0), s);
            } else if (const QString t = m_model->text(r, c); !t.isEmpty()) {
                sheet.write(r + 2, c, t, bold);
            }
        }
    // The max keeps the last column index from becoming -1 for a table without columns.
    sheet.fitColumns(0, std::max(0, m_model->columnCount() - 1));
    book.save(path);
    u4Uyari(QStringLiteral("Excel dosyası oluşturuldu"));
}

void TfcubeAnaliz::TabloHtmlClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty()) return;
    const QString path = exportFile(QStringLiteral("htm"), QStringLiteral("HTML files (*.htm *.html)"));
    if (path.isEmpty()) return;
    // The override cursor applies to the whole application and is stacked, so it has to be
    // restored on both ways out; the catch does this and passes the error on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        writeFile(path, pivotTableHtml(*m_model, title).toUtf8());
        // The desktop's browser for the page.
        if (!openWithDesktop(path))
            u4Uyari(QStringLiteral("Dosyayı açacak program bulunamadı:\r\n") + QDir::toNativeSeparators(path));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TfcubeAnaliz::TabloPdfClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty()) return;
    const QString path = exportFile(QStringLiteral("pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    {
        // The inner block ends the painter and then the writer before the message appears, so the
        // file is complete when the user is told of it.
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        // At 96 dots per inch the table is painted in screen pixels. A4 landscape less the 10 mm
        // margins is 277 x 190 mm, about 1047 x 718 units.
        pdf.setResolution(96);
        pdf.setTitle(title);
        QPainter p(&pdf);
        if (!p.isActive()) throw std::runtime_error(QStringLiteral("%1: yazılamadı").arg(QDir::toNativeSeparators(path)).toStdString());
        paintPivotTable(*m_model, p, QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(96).size()), title, &pdf);
    }
    u4Uyari(QStringLiteral("PDF dosyası oluşturuldu"));
}

void TfcubeAnaliz::TabloBmpClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty()) return;
    const QString path = exportFile(QStringLiteral("bmp"), QStringLiteral("BMP files (*.bmp)"));
    if (path.isEmpty()) return;
    if (!pivotTableImage(*m_model, title).save(path, "BMP"))
        throw std::runtime_error(QStringLiteral("%1: yazılamadı").arg(QDir::toNativeSeparators(path)).toStdString());
    u4Uyari(QStringLiteral("BMP dosyası oluşturuldu"));
}

void TfcubeAnaliz::TabloYazdirClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialogHost().modal(QStringLiteral("PrintDialog1"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    QPainter p(&printer);
    if (!p.isActive()) throw std::runtime_error("Yazıcıya yazılamadı");
    // Screen sizes on the printer's pixels: the table keeps its proportions.
    const double k = printer.resolution() / 96.0;
    p.scale(k, k);
    // The page size is divided by k because the painter already multiplies by it. At 1200 dpi k is
    // 12.5, so 13000 printer pixels are 1040 units of layout.
    paintPivotTable(*m_model, p, QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size() / k), title,
                    &printer);
}

// logical is the size at which the chart is laid out, target the area it fills on the device. The
// scene is scaled with its proportions kept, so the two should have the same ratio, as they do in
// both callers.
void TfcubeAnaliz::renderChart(QPainter& p, const QRectF& target, const QSizeF& logical)
{
    // The chart laid out at the output's size, drawn from its scene; the window keeps its own.
    QChart* c = hcChart->chart();
    const QRectF before = c->geometry();
    c->setGeometry(QRectF(QPointF(0, 0), logical));
    c->scene()->render(&p, target, QRectF(QPointF(0, 0), logical));
    // The chart is the one on screen, so its geometry has to be put back or the window would show
    // it at the output's size.
    c->setGeometry(before);
}

void TfcubeAnaliz::GrafikYazdirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialogHost().modal(QStringLiteral("PrintDialog1"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    // The title is asked before the painter is created, so cancelling here starts no print job.
    // The new title is kept in ChartTitle and appears in the window too.
    const QString title = askTitle(ChartTitle);
    if (title.isEmpty()) return;
    ChartTitle = title;
    refreshChart();
    QPainter p(&printer);
    if (!p.isActive()) throw std::runtime_error("Yazıcıya yazılamadı");
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The layout size is the page at 96 dpi: 13000 pixels at 1200 dpi become 1040. Laid out at
    // full printer resolution, the texts would come out tiny.
    renderChart(p, QRectF(QPointF(0, 0), page.size()), QSizeF(page.size()) * 96.0 / printer.resolution());
}

void TfcubeAnaliz::GrafikBmpClick()
{
    const QString title = askTitle(ChartTitle);
    if (title.isEmpty()) return;
    ChartTitle = title;
    refreshChart();
    const QString path = exportFile(QStringLiteral("bmp"), QStringLiteral("BMP files (*.bmp)"));
    if (path.isEmpty()) return;
    QSize size = hcChart->size();
    // If either side is too small, both are replaced: 1200 x 250 becomes 900 x 600, not 1200 x
    // 600. Otherwise the picture has the size of the view.
    if (size.width() < 400 || size.height() < 300) size = QSize(900, 600);
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    image.fill(Qt::white);
    {
        // The painter must be finished before the image is saved, hence the block.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderChart(p, QRectF(QPointF(0, 0), size), size);
    }
    if (!image.save(path, "BMP")) throw std::runtime_error(QStringLiteral("%1: yazılamadı").arg(QDir::toNativeSeparators(path)).toStdString());
    u4Uyari(QStringLiteral("BMP dosyası oluşturuldu"));
}

void TfcubeAnaliz::raporKaydet(const QString& path) const
{
    // The chart options join the arrangement in the same JSON object under "chart", as plain
    // numbers. raporYukle reads the same keys, so a renamed key would make older reports fall back
    // to the current choice.
    QJsonObject o = hcAnaliz.arrangement();
    QJsonObject chart;
    chart["dimension"] = int(ChartOptions.dimension);
    chart["colour"] = int(ChartOptions.colour);
    chart["sort"] = int(ChartOptions.sort);
    chart["series"] = int(ChartOptions.series);
    o["chart"] = chart;
    writeFile(path, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

bool TfcubeAnaliz::raporYukle(const QString& path)
{
    QFile f(path);
    QJsonParseError error{};
    // A file that cannot be opened gives an empty document, which fails the isObject test like
    // broken JSON does, so these cases share one message. The chart options are touched only after
    // the cube has accepted the arrangement.
    const QJsonDocument doc = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
    if (!doc.isObject() || !hcAnaliz.setArrangement(doc.object())) {
        u4Uyari(QStringLiteral("Küp rapor dosyası okunamadı:\r\n") + QDir::toNativeSeparators(path));
        return false;
    }
    const QJsonObject chart = doc.object().value("chart").toObject();
    // The three arrays run in parallel: menu, key and current value of one option share an index.
    const QMenu* menus[] = {mnBoyut, mnRenk, mnSirala, mnSeri};
    const char* keys[] = {"dimension", "colour", "sort", "series"};
    const int current[] = {int(ChartOptions.dimension), int(ChartOptions.colour), int(ChartOptions.sort), int(ChartOptions.series)};
    for (int i = 0; i < 4; ++i) {
        // A missing key or one that is not a whole number keeps the current choice. A number
        // outside the menu, such as 9 for the six series kinds, is skipped.
        const int item = chart.value(QLatin1String(keys[i])).toInt(current[i]);
        if (item >= 0 && item < menus[i]->actions().size()) chooseChartItem(const_cast<QMenu*>(menus[i]), item);
    }
    // The editor has to be told of the new arrangement, as it was set on the cube without its
    // help. cubeChanged then brings the table and the chart into line.
    AlanDuzenleyici->reload();
    cubeChanged();
    return true;
}

void TfcubeAnaliz::RaporYukleClick()
{
    LoadDialog->selectFile(QStringLiteral("*.hc"));
    if (dialogHost().modal(QStringLiteral("LoadDialog"), [this] { return LoadDialog->exec(); }) != QDialog::Accepted) return;
    const QString path = LoadDialog->selectedFiles().value(0);
    if (!path.isEmpty()) raporYukle(path);
}

void TfcubeAnaliz::RaporKaydetClick()
{
    SaveDialog->selectFile(QStringLiteral("*.hc"));
    if (dialogHost().modal(QStringLiteral("SaveDialog"), [this] { return SaveDialog->exec(); }) != QDialog::Accepted) return;
    QString path = SaveDialog->selectedFiles().value(0);
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".hc"), Qt::CaseInsensitive)) path += QStringLiteral(".hc");
    raporKaydet(path);
}

// ---------------------------------------------------------------------------------------

TfcubeAnaliz* cubeAnalizAc(DataSet* Data, const QString& Caption, const QStringList& Fields, const QStringList& Captions,
                           const QList<TDimSumType>& Roles, const QList<TDimGroup>& Groups,
                           const QList<TFunctionTipleri>& Functions, QWidget* Owner)
{
    auto* f = new TfcubeAnaliz;
    const QString reports = u4ParamOku(QStringLiteral("REPORT_PATH")).trimmed();
    // Without the parameter the dialogs keep the folder they have. ExportDialog is left out on
    // purpose of the loop's list and stays on the documents folder.
    if (!reports.isEmpty())
        for (QFileDialog* d : {f->LoadDialog, f->SaveDialog}) d->setDirectory(reports);
    u4FormDiziEkle(&TfcubeAnaliz::staticMetaObject);
    f->setWindowTitle(Caption);
    f->PageControl1->setCurrentWidget(f->TabTablo);

    QList<PivotDimension> dims;
    QList<PivotSummary> sums;
    // Fields sets the number of rounds; the other lists may be shorter and are then filled with
    // defaults. A field without a role counts as dsUnknown and does not enter the cube.
    for (int i = 0; i < Fields.size(); ++i) {
        const TDimSumType role = Roles.value(i, dsUnknown);
        if (role == dsDimension) {
            // The group is held within 0 to 3 before the cast, so a number outside that range
            // becomes the nearest bound.
            dims << PivotDimension{Fields[i], Captions.value(i), TDimGroup(std::clamp(int(Groups.value(i, dgNone)), 0, 3)), QString()};
        } else if (role == dsSummary) {
            PivotSummary s;
            s.field = Fields[i];
            s.caption = Captions.value(i);
            const TFunctionTipleri fn = Functions.value(i, ftSum);
            // Only count and average are told apart; any other function, a missing one included,
            // becomes a sum.
            s.functions = {fn == ftCount ? PivotFunction::Adet : fn == ftAverage ? PivotFunction::Ortalama : PivotFunction::Topla};
            s.decimals = session().TutarOndalik;
            sums << s;
        }
    }
    // Without data the cube is still loaded, from an empty set with no fields, so the calls below
    // work on a cube that has been through load.
    if (Data) {
        f->hcAnaliz.load(*Data, dims, sums);
    } else {
        DataSet empty;
        f->hcAnaliz.load(empty, {}, {});
    }
    // Only the first line of the caption becomes the chart's title: "Satış\nOcak" gives "Satış".
    // The window title keeps the whole text.
    f->ChartTitle = Caption.section(u'\n', 0, 0);
    f->AlanDuzenleyici->reload();
    // The defaults go through chooseChartItem so that the buttons get their icon and text as well.
    // Each call draws the chart, which is why the cube is loaded and ChartTitle set beforehand.
    f->chooseChartItem(f->mnBoyut, PivotChartOptions::ByRows);
    f->chooseChartItem(f->mnRenk, PivotChartOptions::HighHot);
    f->chooseChartItem(f->mnSirala, PivotChartOptions::AsGrid);
    f->chooseChartItem(f->mnSeri, PivotChartOptions::Bar);
    f->cubeChanged();

    // The main menu window is the default owner and takes the form as an MDI child. Any other
    // owner gets it as a separate window.
    if (!Owner) Owner = fmenu;
    if (auto* menu = qobject_cast<Tfmenu*>(Owner)) {
        menu->addMdiChild(f)->resize(1000, 650);
    } else {
        // Qt::Window keeps the form a window of its own in spite of the parent. setParent hides a
        // widget, so show has to come after it.
        f->setParent(Owner, Qt::Window);
        f->resize(1000, 650);
        f->show();
    }
    return f;
}

} // namespace vx
