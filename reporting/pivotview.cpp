/*
 * Presents a built pivot cube as a flat grid and lets the user rearrange that cube.
 * PivotTableModel stores no cells: it translates row and column numbers into header labels or cube
 * cells on request, and the painting, picture and HTML functions read the table through it.
 * PivotAreaEditor writes areas, page members and functions into the cube, calls build() and then
 * emits changed(). It holds no link to the model, so whoever listens to changed() has to call
 * refresh(). Both classes keep a reference to the same cube, which must outlive them.
 */
#include "reporting/pivotview.h"

#include "framework/guarded.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

PivotTableModel::PivotTableModel(const PivotCube& cube, QObject* parent) : QAbstractTableModel(parent), m_cube(cube) {}

// Call this after build(), once the cube already has its new axes. Nothing stands between begin
// and end because the model has no data of its own to swap; the reset just makes views drop their
// indexes and ask for the counts again.
void PivotTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int PivotTableModel::headerRows() const
{
    // One row for each column dimension, and a last one for the measure captions, which is there
    // even when no dimension is in the column area.
    return int(m_cube.area(dgCol).size()) + 1;
}

int PivotTableModel::headerColumns() const
{
    // At least one column stays when the row area is empty, so that the grand total row still has
    // a place for its label.
    return std::max(1, int(m_cube.area(dgRow).size()));
}

int PivotTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children; without this check a cell would report
    // a whole table beneath it.
    return parent.isValid() ? 0 : headerRows() + int(m_cube.rows().size());
}

int PivotTableModel::columnCount(const QModelIndex& parent) const
{
    // Each column member takes one grid column per measure: 2 header columns, 5 members and 3
    // measures give 2 + 5 * 3 = 17. With no measures just the header columns remain.
    return parent.isValid() ? 0 : headerColumns() + int(m_cube.columns().size() * m_cube.measures().size());
}

PivotTableModel::Kind PivotTableModel::kind(int row, int column) const
{
    const int hr = headerRows(), hc = headerColumns();
    if (row < hr && column < hc) return Kind::Corner;
    // At least 1, because it is a divisor below. QList::value() gives a default member, whose
    // total is false, when the position is outside the axis.
    const int measures = std::max<int>(1, int(m_cube.measures().size()));
    const bool totalCol = column >= hc && m_cube.columns().value((column - hc) / measures).total;
    const bool totalRow = row >= hr && m_cube.rows().value(row - hr).total;
    if (row < hr) return totalCol ? Kind::TotalHeader : Kind::Header;
    if (column < hc) return totalRow ? Kind::TotalHeader : Kind::Header;
    return totalRow || totalCol ? Kind::Total : Kind::Data;
}

// Expects a position inside rowCount() and columnCount(), since the axis members are taken with
// unchecked indexing. The corner is handled first, then the column headers, the row headers and
// last the values, so each branch can rely on the earlier ones having returned.
QString PivotTableModel::text(int row, int column) const
{
    const int hr = headerRows(), hc = headerColumns();
    const int measures = int(m_cube.measures().size());
    const QStringList rowDims = m_cube.area(dgRow), colDims = m_cube.area(dgCol);
    // Falls back to the field name when no dimension of the cube matches.
    auto captionOf = [&](const QString& field) {
        for (const PivotDimension& d : m_cube.dimensions())
            if (d.field == field) return d.caption;
        return field;
    };
    if (row < hr && column < hc) {
        // The column dimensions' captions down the corner, the row dimensions' along its foot.
        if (row < colDims.size()) return column == hc - 1 ? captionOf(colDims[row]) : QString();
        return column < rowDims.size() ? captionOf(rowDims[column]) : QString();
    }
    if (row < hr) {
        if (measures == 0) return {};
        // The measures of one column member lie side by side. With hc = 2 and 3 measures, column 6
        // gives ci = 4 / 3 = 1 and mi = 4 % 3 = 1: the second member under the second measure.
        const int ci = (column - hc) / measures, mi = (column - hc) % measures;
        const PivotMember& m = m_cube.columns()[ci];
        if (row == hr - 1) {
            const PivotMeasure& pm = m_cube.measures()[mi];
            return m_cube.summaries()[pm.summary].caption + u' ' + pm.caption();
        }
        // A member's text on its level; a total's on the level below its path.
        if (mi != 0) return {};
        // The path length is the level just below the path: a subtotal with path {A} is labelled
        // on row 1, the grand total with its empty path on row 0. Member labels stand over their
        // first measure column alone.
        if (m.total) return row == m.path.size() ? m.text() : QString();
        return m.path.value(row);
    }
    const int ri = row - hr;
    const PivotMember& m = m_cube.rows()[ri];
    if (column < hc) {
        // The same placement as for column totals, turned sideways: the path length picks the
        // header column.
        if (m.total) return column == std::max<qsizetype>(0, m.path.size()) ? m.text() : QString();
        if (column >= m.path.size()) return {};
        // A value is shown once for the rows it heads.
        const PivotMember* before = ri > 0 ? &m_cube.rows()[ri - 1] : nullptr;
        // The whole path down to this column is compared, not just the one value. After {A, X, 1},
        // the row {A, X, 2} leaves columns 0 and 1 blank, but {B, X, 1} shows X again because its
        // parent changed. The innermost value is always shown, and a row following a total repeats
        // its full path.
        if (before && !before->total && column < m.path.size() - 1 && before->path.mid(0, column + 1) == m.path.mid(0, column + 1))
            return {};
        return m.path[column];
    }
    if (measures == 0) return {};
    return m_cube.text(ri, (column - hc) / measures, (column - hc) % measures);
}

QVariant PivotTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // Colour, alignment and font all follow from the kind, so a new kind has to be considered in
    // every role below and also in pivotTableHtml().
    const Kind k = kind(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::BackgroundRole:
        if (k == Kind::Total || k == Kind::TotalHeader) return kPivotTotalColor;
        if (k == Kind::Header || k == Kind::Corner) return QColor(0xE4, 0xE8, 0xF0);
        return {};
    case Qt::TextAlignmentRole:
        if (k == Kind::Data || k == Kind::Total) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (k != Kind::Data) {
            QFont f;
            // The font carries nothing but the bold flag on top of the default font; paintRow()
            // takes that flag and ignores the rest.
            f.setBold(k == Kind::TotalHeader || k == Kind::Corner);
            return f;
        }
        return {};
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// Sizes in the units of the font metrics used, before any scaling to the page. The width is the
// sum of the column widths.
struct TableGeometry {
    QList<double> widths;
    double rowHeight = 0;
    double width = 0;
};

// Asks the model for the text of every cell, so the cost grows with rows times columns. The result
// fits only the font and device behind the given metrics.
TableGeometry measure(const PivotTableModel& model, const QFontMetricsF& fm)
{
    TableGeometry g;
    g.rowHeight = fm.height() * 1.4;
    for (int c = 0; c < model.columnCount(); ++c) {
        double w = fm.horizontalAdvance(QStringLiteral("0000"));
        for (int r = 0; r < model.rowCount(); ++r) w = std::max(w, fm.horizontalAdvance(model.text(r, c)));
        // The font height is added as side padding, and the column is capped at the width of 40
        // letters M so that one long text can't stretch the table.
        g.widths << std::min(w + fm.height(), fm.horizontalAdvance(QString(40, u'M')));
        g.width += g.widths.last();
    }
    return g;
}

void paintRow(const PivotTableModel& model, QPainter& p, const TableGeometry& g, int row, double y)
{
    double x = 0;
    // Kept so that bold from one cell doesn't carry over to the next, and put back at the end
    // because the caller's painter goes on to other rows.
    const QFont base = p.font();
    for (int c = 0; c < model.columnCount(); ++c) {
        const QRectF cell(x, y, g.widths[c], g.rowHeight);
        const QModelIndex i = model.index(row, c);
        const QVariant bg = model.data(i, Qt::BackgroundRole);
        if (bg.isValid()) p.fillRect(cell, bg.value<QColor>());
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawRect(cell);
        p.setPen(Qt::black);
        QFont f = base;
        // Data cells return no font; the empty variant converts to a default QFont, which is not
        // bold. Family and size stay those of the painter.
        f.setBold(model.data(i, Qt::FontRole).value<QFont>().bold());
        p.setFont(f);
        p.drawText(cell.adjusted(3, 0, -3, 0), int(model.data(i, Qt::TextAlignmentRole).toInt()), model.text(row, c));
        x += g.widths[c];
    }
    p.setFont(base);
}

} // namespace

// Starts on the page the painter is already on and calls newPage() from the second page onwards.
// Without a paged device it stops after one page, so the caller must then supply a rectangle tall
// enough for all rows. A table with no body rows still gets its headers painted once.
int paintPivotTable(const PivotTableModel& model, QPainter& p, const QRectF& page, const QString& title, QPagedPaintDevice* printer)
{
    const TableGeometry g = measure(model, QFontMetricsF(p.font(), p.device()));
    // Wide tables are shrunk and narrow ones are never enlarged: a table 1000 wide on a page of
    // 500 gives 0.5, one 300 wide gives 1.
    const double scale = g.width > page.width() ? page.width() / g.width : 1.0;
    const double titleHeight = title.isEmpty() ? 0 : g.rowHeight * 2;
    const int hr = std::min(model.headerRows(), model.rowCount());
    int row = hr, pages = 0;
    do {
        if (pages > 0 && printer) printer->newPage();
        ++pages;
        // Pairs with the restore at the end of the page, so translation and scale don't add up
        // from page to page.
        p.save();
        p.translate(page.topLeft());
        double y = 0;
        if (!title.isEmpty() && pages == 1) {
            QFont f = p.font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.3);
            p.save();
            p.setFont(f);
            p.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, title);
            p.restore();
            y = titleHeight;
        }
        p.scale(scale, scale);
        // The title was placed in page units before scaling, while rows are placed in table units.
        // At scale 0.5 a title 40 high becomes y = 80, which lands at 40 on the page again.
        y /= scale;
        for (int r = 0; r < hr; ++r, y += g.rowHeight) paintRow(model, p, g, r, y);
        // The page height in table units, comparable with y: 800 at scale 0.5 has room for 1600
        // units of rows.
        const double bottom = page.height() / scale;
        while (row < model.rowCount() && (y + g.rowHeight <= bottom || row == hr)) {
            paintRow(model, p, g, row++, y);
            y += g.rowHeight;
        }
        p.restore();
    } while (row < model.rowCount() && printer);
    return pages;
}

QImage pivotTableImage(const PivotTableModel& model, const QString& title)
{
    // Supplies the resolution of a QImage for the font metrics before the real picture's size is
    // known, so the widths agree with those paintPivotTable() measures later.
    QImage probe(1, 1, QImage::Format_RGB32);
    QFont font;
    const TableGeometry g = measure(model, QFontMetricsF(font, &probe));
    const double titleHeight = title.isEmpty() ? 0 : g.rowHeight * 2;
    // The 21 extra pixels are a margin of 10 on each side and one for the last border line.
    const QSize size(int(std::ceil(g.width)) + 21, int(std::ceil(g.rowHeight * model.rowCount() + titleHeight)) + 21);
    // Each side is limited to 16000 pixels; whatever lies beyond is cut off, not scaled down.
    QImage image(size.boundedTo(QSize(16000, 16000)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    // The rectangle is one unit wider than the table, which keeps the scale at 1, and as tall as
    // the uncapped size, so all rows fit the single page painted without a paged device.
    paintPivotTable(model, p, QRectF(10, 10, g.width + 1, size.height()), title);
    return image;
}

QString pivotTableHtml(const PivotTableModel& model, const QString& title)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                               "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                               "td{border:1px solid #b0b0b0;padding:2px 6px}.h{background:#e4e8f0}"
                               ".t{background:#f2ebb5}.n{text-align:right}</style></head><body>\n")
                    .arg(title.toHtmlEscaped());
    if (!title.isEmpty()) h += QStringLiteral("<h2>%1</h2>\n").arg(title.toHtmlEscaped());
    h += QStringLiteral("<table>\n");
    for (int r = 0; r < model.rowCount(); ++r) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c) {
            using K = PivotTableModel::Kind;
            const K k = model.kind(r, c);
            // Right alignment and the total colour are separate classes, so a total value takes
            // both while a total label takes only the colour. Corner and plain header cells share
            // one class.
            const QString cls = k == K::Data ? QStringLiteral("n") : k == K::Total ? QStringLiteral("t n")
                                : k == K::TotalHeader ? QStringLiteral("t") : QStringLiteral("h");
            // Both texts go in through one arg() call. With two chained calls, a cell text
            // containing %1 or %2 could be taken for a placeholder.
            h += QStringLiteral("<td class=\"%1\">%2</td>").arg(cls, model.text(r, c).toHtmlEscaped());
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body></html>\n");
    return h;
}

// ---------------------------------------------------------------------------------------

PivotAreaEditor::PivotAreaEditor(PivotCube& cube, QWidget* parent) : QWidget(parent), m_cube(cube)
{
    setObjectName(QStringLiteral("AlanDuzenleyici"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    const char* names[] = {"lstSatir", "lstSutun", "lstSayfa", "lstKullanilmayan"};
    const QString captions[] = {QStringLiteral("Satır"), QStringLiteral("Sütun"), QStringLiteral("Sayfa"), QStringLiteral("Kullanılmayan")};
    // The index doubles as the TDimGroup value, here and in reload(), and is also the argument
    // order of setAreas(). Names and captions must keep to that same order.
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(captions[g], this);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(2, 2, 2, 2);
        auto* list = new QListWidget(box);
        list->setObjectName(QLatin1String(names[g]));
        list->setDragDropMode(QAbstractItemView::DragDrop);
        // Moving takes the item out of its source list; a copy would leave the dimension in two
        // areas at once.
        list->setDefaultDropAction(Qt::MoveAction);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMaximumHeight(90);
        l->addWidget(list);
        if (g == dgPage) {
            m_pageBox = new QWidget(box);
            m_pages = new QFormLayout(m_pageBox);
            m_pages->setContentsMargins(0, 0, 0, 0);
            l->addWidget(m_pageBox);
        }
        top->addWidget(box);
        m_lists[g] = list;
        // A drop arrives as an insert into one list and a removal from the other.
        auto later = guarded([this] { listChanged(); });
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, later);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, later);
        connect(list->model(), &QAbstractItemModel::rowsMoved, this, later);
    }
    auto* sums = new QGroupBox(QStringLiteral("Özetler"), this);
    auto* sl = new QVBoxLayout(sums);
    sl->setContentsMargins(2, 2, 2, 2);
    m_summaries = new QListWidget(sums);
    m_summaries->setObjectName(QStringLiteral("lstOzet"));
    m_summaries->setMaximumHeight(70);
    m_functions = new QListWidget(sums);
    m_functions->setObjectName(QStringLiteral("lstFonksiyon"));
    // The row of an item is its PivotFunction value, and the index in the combo box below is the
    // PivotSubFunction value. Sorting or filtering either would assign the wrong functions.
    for (const QString& n : pivotFunctionNames()) {
        auto* item = new QListWidgetItem(n, m_functions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_sub = new QComboBox(sums);
    m_sub->setObjectName(QStringLiteral("cbAltFonksiyon"));
    m_sub->addItems(pivotSubFunctionNames());
    sl->addWidget(m_summaries);
    sl->addWidget(m_functions);
    sl->addWidget(m_sub);
    top->addWidget(sums, 1);
    connect(m_summaries, &QListWidget::currentRowChanged, this, guarded([this] { summaryChosen(); }));
    connect(m_functions, &QListWidget::itemChanged, this, guarded([this] { functionsChanged(); }));
    connect(m_sub, &QComboBox::currentIndexChanged, this, guarded([this] { functionsChanged(); }));
    reload();
}

// Expects the cube to hold the wanted arrangement already: it neither builds the cube nor emits
// changed(). m_loading keeps the list signals raised by clearing and filling from being taken for
// drops by the user.
void PivotAreaEditor::reload()
{
    m_loading = true;
    for (int g = 0; g < 4; ++g) {
        m_lists[g]->clear();
        for (const QString& f : m_cube.area(TDimGroup(g)))
            for (const PivotDimension& d : m_cube.dimensions())
                if (d.field == f) {
                    auto* item = new QListWidgetItem(d.caption, m_lists[g]);
                    // The field travels with the item when it is dragged, and applyLists()
                    // identifies the dimension by it, since captions are only for display.
                    item->setData(Qt::UserRole, d.field);
                }
    }
    const int current = std::max(0, m_summaries->currentRow());
    m_summaries->clear();
    for (const PivotSummary& s : m_cube.summaries()) m_summaries->addItem(s.caption);
    m_loading = false;
    rebuildPages();
    // Keeps the chosen row where possible: row 2 with only two summaries left becomes row 1.
    if (m_summaries->count()) m_summaries->setCurrentRow(std::min(current, m_summaries->count() - 1));
    // Called directly as well, so that the function list is emptied and disabled when there are no
    // summaries to select.
    summaryChosen();
}

void PivotAreaEditor::listChanged()
{
    // The several signals of one drop lead to a single apply, because the first one sets the
    // pending flag and the others return here.
    if (m_loading || m_pendingApply) return;
    // Wait for the drop to end (the removal follows the insert).
    m_pendingApply = true;
    QTimer::singleShot(0, this, guarded([this] { applyLists(); }));
}

void PivotAreaEditor::applyLists()
{
    // Cleared first, so that a later list change can queue another apply.
    m_pendingApply = false;
    QStringList areas[4];
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < m_lists[g]->count(); ++i) areas[g] << m_lists[g]->item(i)->data(Qt::UserRole).toString();
    m_cube.setAreas(areas[0], areas[1], areas[2], areas[3]);
    rebuildPages();
    m_cube.build();
    // Sent after build(), so listeners find the new axes and cells.
    emit changed();
}

QComboBox* PivotAreaEditor::pageCombo(const QString& field) const
{
    // Looks the box up by the object name given in rebuildPages(). The result is null for a field
    // outside the page area, and a pointer kept from before a rebuild is no longer valid.
    return m_pageBox->findChild<QComboBox*>(QStringLiteral("cbSayfa_") + field);
}

void PivotAreaEditor::rebuildPages()
{
    while (m_pages->rowCount()) m_pages->removeRow(0);
    for (const QString& f : m_cube.area(dgPage)) {
        const PivotDimension* d = nullptr;
        for (const PivotDimension& x : m_cube.dimensions())
            if (x.field == f) d = &x;
        if (!d) continue;
        auto* combo = new QComboBox(m_pageBox);
        combo->setObjectName(QStringLiteral("cbSayfa_") + f);
        // Its data is an empty string, which as a page value means all members.
        combo->addItem(QStringLiteral("(Tümü)"), QString());
        for (const QString& v : m_cube.values(f)) combo->addItem(v.isEmpty() ? QStringLiteral("(Boş)") : v, v);
        const int at = d->pageValue.isEmpty() ? 0 : combo->findData(d->pageValue);
        // Set before the signal is connected, so that filling the box doesn't build the cube.
        combo->setCurrentIndex(std::max(0, at));
        // The handler leaves the page rows alone: rebuildPages() deletes these boxes, and this one
        // is still emitting its signal.
        connect(combo, &QComboBox::currentIndexChanged, this, guarded([this, f, combo] {
            m_cube.setPageValue(f, combo->currentData().toString());
            m_cube.build();
            emit changed();
        }));
        m_pages->addRow(d->caption, combo);
    }
}

void PivotAreaEditor::summaryChosen()
{
    const int s = m_summaries->currentRow();
    // Each setCheckState() below emits itemChanged. Without the flag, functionsChanged() would
    // write a mixture of the previous summary's ticks and this one's back into the cube. The flag
    // is off on return whatever it was before, so don't call this in the middle of filling the
    // area lists.
    m_loading = true;
    const bool any = s >= 0 && s < m_cube.summaries().size();
    m_functions->setEnabled(any);
    m_sub->setEnabled(any);
    for (int i = 0; i < m_functions->count(); ++i)
        m_functions->item(i)->setCheckState(any && m_cube.summaries()[s].functions.contains(PivotFunction(i)) ? Qt::Checked : Qt::Unchecked);
    if (any) m_sub->setCurrentIndex(int(m_cube.summaries()[s].sub));
    m_loading = false;
}

// Serves both the tick list and the combo box by reading the full state of both again. Going
// through the rows in order keeps the functions in enum order, whatever order they were ticked in.
// With no ticks the list is left empty.
void PivotAreaEditor::functionsChanged()
{
    const int s = m_summaries->currentRow();
    if (m_loading || s < 0 || s >= m_cube.summaries().size()) return;
    PivotSummary& sum = m_cube.summaries()[s];
    sum.functions.clear();
    for (int i = 0; i < m_functions->count(); ++i)
        if (m_functions->item(i)->checkState() == Qt::Checked) sum.functions << PivotFunction(i);
    // A combo box without a selection reports -1, which becomes the first sub-function.
    sum.sub = PivotSubFunction(std::max(0, m_sub->currentIndex()));
    m_cube.build();
    emit changed();
}

} // namespace vx
