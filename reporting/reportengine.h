#pragma once
// The report engine: a RaporDizayni laid out into pages over its datasets, then drawn with
// QPainter on the preview, a printer or a PDF file.
//
//     ReportEngine e(design, {{"frxDBDataset1", &rows}}, {{"BASLIK", "Satışlar"}});
//     e.build();                 // reads the rows, makes every page
//     e.writePdf("/tmp/a.pdf");  // or e.render(printer, false)
//
// Units are the designs' (96 a inch); the paper and its margins are in millimetres.
#include "admin/raporyazdir.h"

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
    const std::vector<ReportPage>& pages() const { return m_pages; }
    // The paper with no margins (the layout places everything itself).
    QPageLayout pageLayout() const;
    // The text of an item as printed (the total pages filled in).
    QString itemText(const ReportItem& item) const;
    QFont itemFont(const ReportItem& item) const;

    // Draws every page; the objects that do not print are drawn when `preview` is set.
    void render(QPagedPaintDevice& device, bool preview) const;
    void writePdf(const QString& file) const;

private:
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
