/*
 * Turns the steps of a project card into a day-scaled bar chart in a window of its own. A data
 * event of the step list, or the constructor, leads to a full rebuild: the rows become sorted
 * bars, the scene is cleared and drawn anew, and the view returns to normal size. Zooming and
 * panning leave the scene as it is; they change a scale and two spans kept in scene pixels, from
 * which the view is then set. Drawing has to come first, since it stores the spans that the normal
 * size goes back to.
 */
#include "crm/tekprojegantt.h"

#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/tekproje.h"
#include "framework/formopen.h"
#include "framework/guarded.h"

#include <QBoxLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace vx {

namespace {

constexpr double kGun = 24;   // pixels of a day on the scene
constexpr double kSatir = 28; // pixels of a bar's row
constexpr double kUst = 40;   // the title and the date axis above the bars
constexpr double kSol = 160;  // the labels left of the bars

// Drops the time of day, so spans are counted in whole days; a null value becomes an invalid date,
// which the callers test for.
QDate tarih(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QDate();
    return v.toDateTime().date();
}

} // namespace

// An inactive data set or a missing date column gives an empty list, while a missing ACIKLAMA only
// leaves the titles empty.
QList<GanttCubugu> ganttCubuklari(const DataSet& d)
{
    QList<GanttCubugu> out;
    if (!d.Active()) return out;
    const Field* baslik = d.FindField(QStringLiteral("ACIKLAMA"));
    const Field* bas = d.FindField(QStringLiteral("TAHBASTAR"));
    const Field* bit = d.FindField(QStringLiteral("TAHBITTAR"));
    if (!bas || !bit) return out;
    for (int r = 0; r < d.RecordCount(); ++r) {
        GanttCubugu c;
        c.Baslik = baslik ? d.rowValue(r, *baslik).toString() : QString();
        c.Bas = tarih(d.rowValue(r, *bas));
        c.Bit = tarih(d.rowValue(r, *bit));
        if (!c.Bas.isValid()) continue;
        // An end before the start is treated like a missing one: 10 March to 5 March becomes 10
        // March alone. So Bit is never before Bas, and a bar is at least one day wide.
        if (!c.Bit.isValid() || c.Bit < c.Bas) c.Bit = c.Bas;
        out << c;
    }
    // Stable, so steps that start on the same day keep their row order, and with it their place
    // and colour, from one redraw to the next.
    std::stable_sort(out.begin(), out.end(), [](const GanttCubugu& a, const GanttCubugu& b) { return a.Bas < b.Bas; });
    return out;
}

TfGanttGrafik::TfGanttGrafik(DataSet& Adimlar, QWidget* parent) : QWidget(parent), m_adimlar(&Adimlar)
{
    setObjectName(QStringLiteral("TfGanttGrafik"));
    setWindowTitle(QStringLiteral("Gantt Grafik"));
    // close() also deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 460);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    // Takes the member pointer by reference and creates the button into it. The captions are UTF-8
    // literals, hence fromUtf8.
    const auto dugme = [this, bar](QToolButton*& b, const char* name, const char* caption, QStyle::StandardPixmap icon) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(caption));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
    };
    dugme(btnYakin, "btnYakin", "Yakınlaştır", QStyle::SP_ArrowUp);
    dugme(btnUzak, "btnUzak", "Uzaklaştır", QStyle::SP_ArrowDown);
    dugme(btnNormal, "btnNormal", "Normal boyut", QStyle::SP_BrowserReload);
    dugme(btnSol, "btnSol", "Sola", QStyle::SP_ArrowLeft);
    dugme(btnSag, "btnSag", "Sağa", QStyle::SP_ArrowRight);
    dugme(btnYukari, "btnYukari", "Yukarı", QStyle::SP_ArrowUp);
    dugme(btnAsagi, "btnAsagi", "Aşağı", QStyle::SP_ArrowDown);
    dugme(btnYazdir, "btnYazdir", "Yazdır", QStyle::SP_DialogSaveButton);
    dugme(btnCikis, "btnCikis", "Çıkış", QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {btnSol, btnSag, btnYukari, btnAsagi}) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addStretch(1);
    l->addLayout(bar);
    m_scene = new QGraphicsScene(this);
    Chart1 = new QGraphicsView(m_scene, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setBackgroundBrush(Qt::white);
    l->addWidget(Chart1, 1);
    // Enabled as soon as a zoom or a move leaves the normal size.
    btnNormal->setEnabled(false);
    connect(btnYakin, &QToolButton::clicked, this, guarded([this] { yakinlastir(1.2); }));
    connect(btnUzak, &QToolButton::clicked, this, guarded([this] { yakinlastir(0.8); }));
    connect(btnNormal, &QToolButton::clicked, this, guarded([this] { normalBoyut(); }));
    connect(btnSag, &QToolButton::clicked, this, guarded([this] { yatayKaydir(10); }));
    connect(btnSol, &QToolButton::clicked, this, guarded([this] { yatayKaydir(-10); }));
    connect(btnAsagi, &QToolButton::clicked, this, guarded([this] { dikeyKaydir(10); }));
    connect(btnYukari, &QToolButton::clicked, this, guarded([this] { dikeyKaydir(-10); }));
    connect(btnYazdir, &QToolButton::clicked, this, guarded([this] { yazdir(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
    // Linked only now that scene, view and buttons exist, because a redraw uses all three.
    m_adimlar->addLink(this);
    yenile();
}

TfGanttGrafik::~TfGanttGrafik() = default;

// Cursor moves and state changes leave the bars as they are. Other kinds of event redraw, and a
// redraw also gives up the user's zoom and position.
void TfGanttGrafik::dataEvent(DataSet&, const DataChange& c)
{
    switch (c.kind) {
    case DataEvent::Scrolled:
    case DataEvent::StateChanged:
    case DataEvent::UpdateRecord:
        return;
    default:
        yenile();
    }
}

void TfGanttGrafik::yenile()
{
    m_cubuklar = ganttCubuklari(*m_adimlar);
    ciz();
}

// clear() deletes the items, so no pointer to one may be kept between redraws.
void TfGanttGrafik::ciz()
{
    m_scene->clear();
    QDate bas, bit;
    for (const GanttCubugu& c : m_cubuklar) {
        if (!bas.isValid() || c.Bas < bas) bas = c.Bas;
        if (!bit.isValid() || c.Bit > bit) bit = c.Bit;
    }
    // Without bars the axis is laid around today, so the date sums below work on valid dates.
    if (!bas.isValid()) bas = bit = QDate::currentDate();
    m_bas = bas.addDays(-1);
    // One free day on either side: for 10 to 12 March the axis starts on the 9th, daysTo gives 3
    // and gunler is 5.
    const int gunler = int(m_bas.daysTo(bit)) + 2;
    const double genislik = kSol + gunler * kGun;
    // Room for one row at least, so an empty chart is 40 + 28 + 10 = 78 high.
    const double yukseklik = kUst + std::max<qsizetype>(1, m_cubuklar.size()) * kSatir + 10;
    auto* baslik = m_scene->addSimpleText(QStringLiteral("Proje Aşamaları"), QFont(font().family(), 11, QFont::Bold));
    baslik->setPos(kSol, 0);
    // The date axis: a tick each day, the date each week
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Runs to gunler inclusive, which adds the line closing the last day.
    for (int g = 0; g <= gunler; ++g) {
        const double x = kSol + g * kGun;
        const QDate d = m_bas.addDays(g);
        m_scene->addLine(x, kUst - 4, x, yukseklik, QPen(d.dayOfWeek() == 1 ? QColor(180, 180, 180) : QColor(232, 232, 232)));
        // The first day is dated too, so a span without a Monday still shows a date.
        if (d.dayOfWeek() == 1 || g == 0) {
            auto* t = m_scene->addSimpleText(tr.toString(d, QStringLiteral("dd.MM.yy")));
            t->setPos(x + 2, kUst - 20);
        }
    }
    m_scene->addLine(kSol, kUst - 4, genislik, kUst - 4, QPen(Qt::darkGray));
    for (int i = 0; i < m_cubuklar.size(); ++i) {
        const GanttCubugu& c = m_cubuklar[i];
        const double y = kUst + i * kSatir;
        // 47 and 360 share no divisor, so neighbours differ clearly and a hue returns only after
        // 360 rows.
        const QColor renk = QColor::fromHsv((i * 47) % 360, 150, 230);
        const double x = kSol + m_bas.daysTo(c.Bas) * kGun;
        // Both end days count: 10 to 12 March is 3 days, 72 pixels.
        const double w = (c.Bas.daysTo(c.Bit) + 1) * kGun;
        auto* r = m_scene->addRect(x, y + 4, w, kSatir - 8, QPen(renk.darker(140)), QBrush(renk));
        r->setToolTip(c.Baslik);
        auto* t = m_scene->addSimpleText(c.Baslik);
        t->setPos(4, y + 6);
    }
    m_scene->setSceneRect(0, 0, genislik, yukseklik);
    m_x0Min = m_xMin = 0;
    m_x0Max = m_xMax = genislik;
    m_y0Min = m_yMin = 0;
    m_y0Max = m_yMax = yukseklik;
    m_olcek = 1;
    btnNormal->setEnabled(false);
    eksenUygula();
}

// Resets first because scale() multiplies the current transform, whereas m_olcek is already the
// total. Only the middle of the spans reaches the view.
void TfGanttGrafik::eksenUygula()
{
    const double sx = m_olcek;
    Chart1->resetTransform();
    Chart1->scale(sx, sx);
    Chart1->centerOn((m_xMin + m_xMax) / 2, (m_yMin + m_yMax) / 2);
}

// Keeps the middle and divides the spans: 0..600 at 1.2 becomes 50..550. Oran must be above zero.
void TfGanttGrafik::yakinlastir(double Oran)
{
    m_olcek *= Oran;
    const double cx = (m_xMin + m_xMax) / 2, cy = (m_yMin + m_yMax) / 2;
    const double w = (m_xMax - m_xMin) / Oran, h = (m_yMax - m_yMin) / Oran;
    m_xMin = cx - w / 2;
    m_xMax = cx + w / 2;
    m_yMin = cy - h / 2;
    m_yMax = cy + h / 2;
    btnNormal->setEnabled(true);
    eksenUygula();
}

void TfGanttGrafik::normalBoyut()
{
    m_olcek = 1;
    m_xMin = m_x0Min;
    m_xMax = m_x0Max;
    m_yMin = m_y0Min;
    m_yMax = m_y0Max;
    btnNormal->setEnabled(false);
    eksenUygula();
}

// The step follows the current span, so it gets smaller when zoomed in: 10 % is 60 of 600 but 50
// of 500.
void TfGanttGrafik::yatayKaydir(double p)
{
    const double d = (m_xMax - m_xMin) * p / 100;
    m_xMin += d;
    m_xMax += d;
    btnNormal->setEnabled(true);
    eksenUygula();
}

// Scene y grows downwards, so a positive p moves towards the later rows.
void TfGanttGrafik::dikeyKaydir(double p)
{
    const double d = (m_yMax - m_yMin) * p / 100;
    m_yMin += d;
    m_yMax += d;
    btnNormal->setEnabled(true);
    eksenUygula();
}

// Prints the whole scene rect, fitted to the page, whatever the zoom on screen. The orientation
// has to be set before begin(), and a printer that can't be started ends the call quietly.
void TfGanttGrafik::yazdir()
{
    if (u4Mesaj(QStringLiteral("Yazıcı hazır mı?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer)) return;
    m_scene->render(&p);
    p.end();
}

// Reads Kart's step list at once, so Kart must not be null.
TfGanttGrafik* ganttGrafikAc(Tftekproje* Kart)
{
    auto* g = new TfGanttGrafik(Kart->adimlar, nullptr);
    detail::showMdiForm(g, nullptr);
    return g;
}

} // namespace vx
