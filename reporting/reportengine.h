#pragma once
// The report engine: a RaporDizayni laid out into pages over its datasets, then drawn with
// QPainter on the preview, a printer or a PDF file.
//
//     ReportEngine e(design, {{"frxDBDataset1", &rows}}, {{"BASLIK", "Satışlar"}});
//     e.build();                 // reads the rows, makes every page
//     e.writePdf("/tmp/a.pdf");  // or e.render(printer, false)
//
// The layout can also run in steps: start(), then layOutTo(0) for the first page and
// layOutFor(ms) for the rest; printing and the PDF complete it first.
//
// Units are the designs' (96 a inch); the paper and its margins are in millimetres.
#include "core/raporyazdir.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace vx {

class DataSet;
class Field;

// Millimetres to report units.
inline constexpr double kReportUnitsPerMm = 96.0 / 25.4;

// One thing drawn on a page, placed from the paper's top left corner.
struct ReportItem {
    enum Kind : unsigned char { Text, Fill, Frame, Image, Barcode };
    Kind kind = Text;
    bool printable = true;     // false: the preview only
    bool totalPages = false;   // the text still holds the total-pages mark
    QChar align = u'L';
    unsigned char font = 0;    // index into the engine's fonts
    QString frame;             // lines of a text: T, B, L, R
    QRectF rect;
    QString text;
    QColor color;
    QImage image; // an Image: drawn into rect, its proportions kept
    QString barType; // Barcode: the bar-type name
};

struct ReportPage {
    std::vector<ReportItem> items;
};

class ReportEngine {
public:
    ReportEngine(const RaporDizayni& design, const QList<RaporVeri>& data, const QList<RaporParametre>& params = {});
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Lays the report out. The datasets are read through their rows; a dataset is moved only
    // when a visible sub-detail band needs its master's cursor, and put back after.
    void build();
    // The same in steps: the bands prepared and the first page begun (a bad design is refused
    // here), then laid out up to a page, for a while, or to the end.
    void start();
    // True when page `page` (from 0) is complete (false: the report has fewer pages).
    bool layOutTo(int page);
    // Lays out for about `milliseconds`; true when the report is complete.
    bool layOutFor(int milliseconds);
    void finish();
    bool complete() const;
    // Pages that will not change any more: all of them once complete, else all but the last.
    int readyPages() const;
    // The pages laid out so far (every page after build() or finish()).
    const std::vector<ReportPage>& pages() const { return m_pages; }
    // The paper with no margins (the layout places everything itself).
    QPageLayout pageLayout() const;
    // The text of an item as printed (the total pages filled in).
    QString itemText(const ReportItem& item) const;
    QFont itemFont(const ReportItem& item) const;

    // Completes the layout and draws every page; the objects that do not print are drawn when
    // `preview` is set.
    void render(QPagedPaintDevice& device, bool preview);
    // A subject is written as the document title, with no creator.
    void writePdf(const QString& file, const QString& konu = QString());
    // One laid-out page as the preview shows it, on a painter in report units.
    void paintPage(QPainter& painter, int page) const;

private:
    bool advance();
    void paint(QPainter& p, size_t page, bool preview) const;
    struct Impl;
    std::unique_ptr<Impl> d;
    std::vector<ReportPage> m_pages;
};

// The installed report engine: the layout handed in, else the delivered one of the code;
// then the output the request names. A code without a layout is refused with a message.
void raporYazdir(const RaporYazdirIstegi& r);
// "<code> rapor dizaynı bulunamadı."
QString raporDizayniYokMesaji(const QString& kod);

} // namespace vx
