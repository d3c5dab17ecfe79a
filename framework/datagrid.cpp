/*
 * Shows a dataset as a table or, once grouped, as a tree, with a group panel, filter bar, bands
 * and footer around it. The dataset reports changes through Link, which makes the grid follow the
 * cursor and marks the totals stale; moves made in the view go the other way through
 * viewRowChanged, and m_following keeps the two from answering each other. Keys enter through
 * GridView, where line entry, cell editing and type-ahead search take their turns. Buttons, pick
 * lists, pictures and footer hooks are kept by upper-case field name, so they outlive a rebuild of
 * the columns.
 */
#include "framework/datagrid.h"
#include "framework/footerlayout.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/session.h"
#include "framework/editdialogs.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4popup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionSlider>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QToolTip>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vx {

namespace {

// The drag carries the logical section number as text under this type, and GroupPanel takes a drop
// only when the type is present.
const QString kColumnMime = QStringLiteral("application/x-vx-gridcolumn");

// The style sheets over a widget, the application's and those of it and its parents, in one hash.
size_t sheetsOver(const QWidget* widget)
{
    // Each non-empty sheet is mixed in, from the widget outwards. GridHeader and ScrollBarPicture
    // put the result into their cache keys, so a changed sheet no longer finds the old entry.
    size_t sheets = qHash(qApp->styleSheet());
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->styleSheet().isEmpty()) sheets = qHashMulti(sheets, w->styleSheet());
    return sheets;
}

// A header whose sections can be dragged out to the group panel; clicks still sort.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // Without clickable sections there is no sectionClicked, and so no sorting by the header.
        setSectionsClickable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignCenter);
        setSortIndicatorShown(true);
    }
    // Set when a drag starts and cleared by the next press. headerClicked reads it, so a click
    // signal that follows a drag does not sort as well.
    bool dragged = false; // the last press became a drag, not a click

    // The header's height and widest caption, worked out by the style once for each look:
    // a list's header asks several times while its first screen is laid out, and lists of
    // one layout ask again for the same captions.
    QSize sizeHint() const override
    {
        QString key;
        // A header whose look the key cannot describe is measured by the style at every call.
        if (!sizeKey(key)) return QHeaderView::sizeHint();
        static QHash<QString, QSize> known;
        if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
        const QSize s = QHeaderView::sizeHint();
        // The sizes are shared by the headers of the whole program. Emptying them now and then
        // bounds the memory; a look that was dropped is simply measured again.
        if (known.size() > 256) known.clear();
        known.insert(key, s);
        return s;
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        dragged = false;
        m_press = -1;
        // Beside the last section the index is -1, and nothing can be dragged from there.
        const int s = logicalIndexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && s >= 0) {
            const int x = e->position().toPoint().x();
            const int left = sectionViewportPosition(s);
            // Presses on a section edge resize it.
            if (x - left > 4 && left + sectionSize(s) - x > 4) {
                // The press must lie more than 4 pixels from both edges: a section at 100 that is
                // 80 wide can be dragged from x 105 to 175.
                m_press = s;
                m_pressAt = e->position().toPoint();
            }
        }
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_press >= 0 && (e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            const int s = m_press;
            // Forgotten before exec, because the drag runs an event loop of its own and a further
            // move must not start a second drag.
            m_press = -1;
            dragged = true;
            runGuarded([&] {
                // Qt deletes the drag object when it is done, and the drag owns its mime data, so
                // neither is deleted here.
                auto* drag = new QDrag(this);
                auto* mime = new QMimeData;
                mime->setData(kColumnMime, QByteArray::number(s));
                drag->setMimeData(mime);
                QPixmap pm(sectionSize(s), height());
                pm.fill(palette().button().color());
                QPainter p(&pm);
                // drawRect paints one pixel beyond the given width and height; without the -1 the
                // right and bottom lines would fall outside the picture.
                p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
                p.drawText(pm.rect(), Qt::AlignCenter, model()->headerData(s, Qt::Horizontal).toString());
                p.end();
                drag->setPixmap(pm);
                drag->exec(Qt::MoveAction);
            });
            // The move has been used for the drag and is not passed on to the base class.
            return;
        }
        QHeaderView::mouseMoveEvent(e);
    }

private:
    // Everything the style's size of a section depends on: the captions of the sections it
    // measures (the first and last hundred shown), the font, the style and the sheets over
    // the header, the option's state. False where a section brings its own size, font or icon.
    bool sizeKey(QString& key) const
    {
        const QAbstractItemModel* m = model();
        if (!m) return false;
        QStyleOptionHeader o;
        initStyleOption(&o);
        key = QString::number(quintptr(QApplication::style())) + u':' + style()->metaObject()->className() + u':' + font().key() + u':' + QString::number(int(orientation()))
              + u':' + QString::number(int(o.state)) + u':' + QString::number(int(o.direction)) + u':'
              + QString::number(int(isSortIndicatorShown()));
        key += u':' + QString::number(sheetsOver(this), 16);
        const int n = count();
        const auto add = [&](int i) {
            for (const int role : {int(Qt::SizeHintRole), int(Qt::FontRole), int(Qt::DecorationRole)})
                if (m->headerData(i, orientation(), role).isValid()) return false;
            // The separator keeps captions apart: "AB", "C" and "A", "BC" would otherwise give the
            // same key.
            key += u'\x1f' + m->headerData(i, orientation(), Qt::DisplayRole).toString();
            return true;
        };
        // Hidden sections are skipped without being counted, so first ends just past the hundredth
        // shown section, or at the end when there are fewer.
        int first = 0;
        for (int checked = 0; checked < 100 && first < n; ++first) {
            if (isSectionHidden(first)) continue;
            ++checked;
            if (!add(first)) return false;
        }
        key += u'\x1e';
        // Going down to first and no further keeps any section from being taken twice: with 150
        // shown, the loop above takes 0 to 99 and this one 149 down to 100.
        for (int i = n - 1, checked = 0; checked < 100 && i >= first; --i) {
            if (isSectionHidden(i)) continue;
            ++checked;
            if (!add(i)) return false;
        }
        return true;
    }

    // The section that was pressed and may still become a drag, -1 for none. m_pressAt has a
    // meaning only while this is set.
    int m_press = -1;
    QPoint m_pressAt;
};

// Takes a header dropped on it: the grid is grouped by that column.
class GroupPanel : public QFrame {
public:
    GroupPanel(DataGrid* grid, QWidget* parent) : QFrame(parent), m_grid(grid)
    {
        // Without this Qt sends the panel no drag events at all.
        setAcceptDrops(true);
        setObjectName(QStringLiteral("grupPanel"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // A drag of another kind is not accepted, so Qt delivers no drop for it.
        if (e->mimeData()->hasFormat(kColumnMime)) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        runGuarded([&] {
            if (!e->mimeData()->hasFormat(kColumnMime)) return;
            const int column = e->mimeData()->data(kColumnMime).toInt();
            const Field* f = m_grid->model()->fieldOf(column);
            // A column that shows no field cannot be grouped by; the drop then changes nothing.
            if (!f) return;
            e->acceptProposedAction();
            // The column becomes one more level below those already there. A field that is a level
            // already changes nothing, since groupBy skips repeated names.
            m_grid->addGroupLevel(f->FieldName);
        });
    }

private:
    DataGrid* m_grid;
};

} // namespace

// --- The footer and the band header, drawn along the header's sections ----------------

namespace {

class SectionStrip : public QWidget {
public:
    SectionStrip(DataGrid* grid, QHeaderView* header, QWidget* parent, int padding)
        : QWidget(parent), m_grid(grid), m_header(header)
    {
        // The height follows the font: on a line of 16 pixels the footer's padding of 10 makes 26,
        // the band header's padding of 8 makes 24.
        setFixedHeight(fontMetrics().height() + padding);
        // The strip draws by the header's section positions, so it must repaint whenever they
        // change. Sideways scrolling is covered by a connection in the DataGrid constructor.
        connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    }
    void setHeader(QHeaderView* h)
    {
        // groupBy uses this to switch the footer between the table's header and the tree's. The
        // header must lie inside the strip's parent, because sectionRect maps its position through
        // that widget.
        m_header = h;
        update();
    }

protected:
    // The section's rectangle in this widget's coordinates.
    QRect sectionRect(int logical) const
    {
        // Header coordinates become the strip's own: with the header 2 pixels right of the strip
        // and a section at 60 in its viewport, the rectangle starts at 62. Once the list is
        // scrolled sideways, sections out on the left have negative positions.
        const QPoint origin = m_header->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        return QRect(origin.x() + m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), height());
    }
    // Bold captions in the theme's colours.
    void paintEvent(QPaintEvent*) override
    {
        runGuarded([&] {
            QPainter p(this);
            // The colours are read from the session at each paint, so a changed theme shows at the
            // next one.
            p.fillRect(rect(), colorOfRef(session().TemaRenkleri.LISTECAPZEMIN));
            QFont f = font();
            f.setBold(true);
            p.setFont(f);
            draw(p);
        });
    }
    // Called from paintEvent once the ground is filled and the bold font is set; the subclass
    // chooses its own pen.
    virtual void draw(QPainter& p) = 0;

    DataGrid* m_grid;
    QHeaderView* m_header;
};

// Draws the totals under their columns. A paint that finds them stale shows "…" and queues the
// calculation, which asks for another paint when it is done.
class FooterBar : public SectionStrip {
public:
    FooterBar(DataGrid* grid, QHeaderView* header, QWidget* parent) : SectionStrip(grid, header, parent, 10) {}

protected:
    void draw(QPainter& p) override
    {
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(colorOfRef(session().TemaRenkleri.LISTECAPTEXT));
        DataSetModel* m = m_grid->model();
        // The totals are taken once the rows are on screen, not before.
        const bool pending = m_grid->footerPending();
        // One calculation at a time: several paints may come before the timer fires, and each
        // would queue another.
        if (pending && !m_scheduled) {
            m_scheduled = true;
            // With the bar as context the call is dropped if the bar is gone by then. The flag is
            // cleared before the totals are taken, so a failure there does not block later
            // calculations.
            QTimer::singleShot(0, this, guarded([this] {
                m_scheduled = false;
                m_grid->footerTotals();
                update();
            }));
        }
        // The texts in the order the columns stand: one that is wider than its cell runs on
        // over the empty cells beside it, so no digit is ever cut.
        QList<FooterText> cells;
        bool countShown = false;
        // v is a place on screen and c the column standing there. The model is asked by column,
        // while layOutFooter gets the cells in the order of their places.
        for (int v = 0; v < m_header->count(); ++v) {
            const int c = m_header->logicalIndex(v);
            if (c < 0 || c >= m->columnCount() || m_header->isSectionHidden(c)) continue;
            FooterText cell{sectionRect(c), pending ? (m_grid->hasFooterCell(c) ? QStringLiteral("…") : QString()) : m_grid->footerText(c)};
            // The record count goes into the first place, and only when that cell has no text of
            // its own. A total there, or the "…" that stands for it, comes first.
            if (cell.text.isEmpty() && !countShown && v == 0) {
                cell.text = m_grid->countText();
                // While countText is empty, as when the count is still to come, the cell stays an
                // ordinary empty one.
                cell.fromLeft = !cell.text.isEmpty();
                countShown = true;
            }
            cells << cell;
        }
        for (const FooterDraw& d : layOutFooter(cells, p.font())) {
            p.setFont(d.font);
            p.drawText(d.rect, int(d.align), d.text);
        }
    }

private:
    bool m_scheduled = false;
};

// Draws captions over runs of columns. A band's frame is the union of its columns' sections, so it
// grows and shrinks with them.
class BandHeader : public SectionStrip {
public:
    BandHeader(DataGrid* grid, QHeaderView* header, QWidget* parent) : SectionStrip(grid, header, parent, 8) {}

protected:
    void draw(QPainter& p) override
    {
        for (const DataGrid::Band& b : m_grid->bands()) {
            QRect r;
            // A band from column 2 with 3 columns covers 2, 3 and 4. Columns that are hidden or
            // past the header's count add nothing.
            for (int c = b.firstColumn; c < b.firstColumn + b.columnCount; ++c)
                if (c < m_header->count() && !m_header->isSectionHidden(c)) r = r.united(sectionRect(c));
            // No column of this band is shown, so there is nothing to frame.
            if (r.isEmpty()) continue;
            // drawRect paints one pixel further than the size says; this keeps the frame inside
            // the band's sections.
            r.adjust(0, 0, -1, -1);
            p.setPen(palette().mid().color());
            p.drawRect(r);
            p.setPen(colorOfRef(session().TemaRenkleri.LISTECAPTEXT));
            p.drawText(r, Qt::AlignCenter, b.caption);
        }
    }
};

} // namespace

namespace {

// Paints a list's scroll bar from a picture kept for its look. The style fills a long bar
// (tall, or the wide one under a wide list) with a gradient, which the paint engine hands to
// its thread pool on every paint, while lists of one size show the same bar again and again.
// A bar in use (pressed or under the mouse) is drawn by the style as it is.
class ScrollBarPicture : public QObject {
public:
    // The filter is a child of the bar and goes with it, so the callers keep no pointer to it.
    explicit ScrollBarPicture(QScrollBar* bar) : QObject(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint) return false;
        // The object is installed on its scroll bar alone, so the cast holds.
        auto* bar = static_cast<QScrollBar*>(o);
        QStyle* style = bar->style();
        // False lets the bar paint itself. A mouse button held down anywhere counts as use, and a
        // style with transient bars is never painted from a picture.
        if (bar->isSliderDown() || bar->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton
            || style->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
            return false;
        // What QScrollBar::paintEvent gives the style for a bar at rest.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        // initFrom does not know the orientation, and styles read it from this state bit as well
        // as from the field.
        if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
        const qreal dpr = bar->devicePixelRatio();
        const QString key = pictureKey(*bar, opt, dpr);
        QPixmap picture;
        // The cache may drop a picture at any time; a miss only means drawing it again.
        if (!QPixmapCache::find(key, &picture)) {
            // Made in device pixels: a bar of 20 by 600 at a ratio of 1.5 needs a picture of 30 by
            // 900. The ratio set on the picture lets the style go on painting in the bar's own
            // units.
            picture = QPixmap((QSizeF(bar->size()) * dpr).toSize());
            picture.setDevicePixelRatio(dpr);
            // A new pixmap has undefined content, and a style may leave parts of the bar
            // unpainted.
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            style->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, bar);
            p.end();
            QPixmapCache::insert(key, picture);
        }
        QPainter p(bar);
        p.drawPixmap(0, 0, picture);
        // True ends the event here; otherwise the bar's own paintEvent would draw over the
        // picture.
        return true;
    }

private:
    // Everything the bar's look depends on: its option, colours, style and the sheets over it.
    static QString pictureKey(const QScrollBar& bar, const QStyleOptionSlider& o, qreal dpr)
    {
        // Range, position and page step fix where the slider lies and how long it is, so the same
        // bar scrolled elsewhere is another picture.
        QString k = QStringLiteral("vx-scrollbar:%1:%2x%3:%4:%5:%6:%7:%8:%9")
                        .arg(quintptr(QApplication::style()))
                        .arg(o.rect.width())
                        .arg(o.rect.height())
                        .arg(int(o.state))
                        .arg(o.minimum)
                        .arg(o.maximum)
                        .arg(o.sliderPosition)
                        .arg(o.pageStep)
                        .arg(QString::number(dpr) + u':' + QString::number(int(o.direction)) + u':'
                             + QString::number(int(o.upsideDown)) + u':' + bar.style()->metaObject()->className());
        // Colours are compared by value and only in the group the bar is drawn in, so two bars
        // with equal colours share one picture.
        const QPalette::ColorGroup g = o.palette.currentColorGroup();
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            k += u':' + QString::number(o.palette.color(g, QPalette::ColorRole(r)).rgba(), 16);
        return k + u':' + QString::number(sheetsOver(&bar), 16);
    }
};

// The header's padding left and right of its caption.
constexpr int kBaslikDolgusu = 4;

// The width of a text in a font, kept: every list works out its columns' widths from the
// same few texts when it is made.
int textWidth(const QFont& font, const QString& text)
{
    static QHash<QString, int> kept;
    // The font is part of the key because the same caption may be asked for in the grid's font and
    // in the header's bold one.
    const QString key = font.key() + u'\x1f' + text;
    if (const auto it = kept.constFind(key); it != kept.constEnd()) return *it;
    // Bounds the memory; a width dropped here is measured again when it is next asked for.
    if (kept.size() > 4096) kept.clear();
    const int w = QFontMetrics(font).horizontalAdvance(text);
    kept.insert(key, w);
    return w;
}

// The grid's column menu on a right click on a header, the table's or the grouped view's.
void connectHeaderMenu(DataGrid* grid, QHeaderView* h)
{
    // Without this policy Qt does not send customContextMenuRequested.
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(h, &QWidget::customContextMenuRequested, grid, guarded([grid, h](const QPoint& pos) {
        QMenu* menu = grid->headerMenu(h->logicalIndexAt(pos));
        // headerMenu makes a new menu at each call and popup returns at once, so the menu has to
        // delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(h->mapToGlobal(pos));
    }));
}

// Rows of the grouped view as tall as the table's.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(QAbstractItemView* view, int height) : QStyledItemDelegate(view), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        // Only the height is replaced; the width stays the one the style works out. The tree is
        // set to uniform row heights, so one answer serves for its rows.
        s.setHeight(m_height);
        return s;
    }

private:
    int m_height;
};

} // namespace

// The cell editors of an editable grid: a code edit with a "..." button in a column that
// has a button handler, the standard editors elsewhere.
namespace {

// Paints the table's cells and makes their editors. The kind of editor is decided in a fixed
// order: a pick list, a button, a number, then Qt's standard editor. setEditorData and
// setModelData must sort the editors the same way, or a value would be written and read in
// different forms.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    // The row-colour hook's colours over the cell's own (the sort colour, the alternate rows).
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // paint, helpEvent and Qt's own painting all come through here, so the row colours hold
        // whichever way a cell is drawn. Without a hook the row is not looked up at all.
        if (!m_grid->hasRowColorHook()) return;
        const std::optional<RowColors> c = m_grid->rowColors(i.row());
        if (!c) return;
        // An invalid colour means no change, so the hook may give the ground, the text colour or
        // both.
        if (c->background.isValid()) o->backgroundBrush = c->background;
        if (c->text.isValid()) o->palette.setColor(QPalette::Text, c->text);
    }
    // A picture's own tip, where it has one.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& o, const QModelIndex& i) override
    {
        if (e && e->type() == QEvent::ToolTip) {
            QStyleOptionViewItem cell(o);
            // Fills cell.text, by which the picture and its tip are found.
            initStyleOption(&cell, i);
            const QString tip = m_grid->columnImageToolTip(i.column(), cell.text);
            if (!tip.isEmpty()) {
                QToolTip::showText(e->globalPos(), tip, view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(e, view, o, i);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QStyleOptionViewItem cell(o);
        initStyleOption(&cell, i);
        // The picture is chosen by the text the cell displays, not by the raw value of the field.
        const QPixmap r = m_grid->columnImage(i.column(), cell.text);
        if (r.isNull()) {
            // The base class gets the untouched option, since it fills a copy of its own.
            if (!paintText(p, cell)) QStyledItemDelegate::paint(p, o, i);
            return;
        }
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        if (m_grid->columnImageWithText(i.column())) {
            // As a decoration the picture is placed by the style, which moves the text to its
            // right.
            cell.features |= QStyleOptionViewItem::HasDecoration;
            cell.icon = QIcon(r);
            cell.decorationSize = QSize(16, 16);
            cell.decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            style->drawControl(QStyle::CE_ItemViewItem, &cell, p, w);
            return;
        }
        // The style draws ground and selection with the text taken out, and the picture then goes
        // in the middle: in a cell at x 100 that is 50 wide it starts at 100 + (50 - 16) / 2 =
        // 117.
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, p, w);
        const QRect box = o.rect;
        p->drawPixmap(box.x() + (box.width() - 16) / 2, box.y() + (box.height() - 16) / 2, r);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (m_grid->hasColumnChoices(i.column())) {
            // The row's pick list; a value not in it may be typed as well.
            auto* e = new QComboBox(parent);
            e->setObjectName(QStringLiteral("secimListesi"));
            e->setEditable(true);
            // Otherwise Enter would add the typed text to the list as a new item.
            e->setInsertPolicy(QComboBox::NoInsert);
            e->setFrame(false);
            e->addItems(m_grid->columnChoices(i.row(), i.column()));
            return e;
        }
        if (m_grid->hasColumnButton(i.column())) {
            auto* e = new TaComboEdit(parent);
            e->setFrame(false);
            DataGrid* grid = m_grid;
            // The button takes the same path as the key: cellButtonKey commits what was typed,
            // which closes this editor, and then runs the column's handler.
            e->OnButtonClick = [grid] { grid->cellButtonKey(); };
            return e;
        }
        if (numeric(i)) {
            // Numbers are typed the Turkish way ("1.234,5"), as the cell shows them.
            auto* e = new QLineEdit(parent);
            e->setFrame(false);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return e;
        }
        return QStyledItemDelegate::createEditor(parent, o, i);
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            const QVariant v = i.data(Qt::EditRole);
            // A null opens as empty text, whatever the cell displays for it.
            const QString t = v.isNull() ? QString() : i.data(Qt::DisplayRole).toString();
            const int at = c->findText(t);
            if (at >= 0) c->setCurrentIndex(at);
            // Set after the index, because choosing an item writes that item's text. A value that
            // is not in the list still appears this way.
            c->setEditText(t);
            // A key that opened the editor replaces the value, as in a text cell.
            if (c->lineEdit()) c->lineEdit()->selectAll();
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(editor);
        // A numeric column with a button keeps the standard handling, here and in setModelData.
        if (!e || !numeric(i) || m_grid->hasColumnButton(i.column())) return QStyledItemDelegate::setEditorData(editor, i);
        const QVariant v = i.data(Qt::EditRole);
        // 1234.5 is "1.234,5" in the Turkish locale and stands in the editor as "1234,5", without
        // the thousands dot. The shortest form gives as many decimals as the value needs, so none
        // are lost by opening the cell.
        e->setText(v.isNull() ? QString() : QLocale(QLocale::Turkish).toString(v.toDouble(), 'f', QLocale::FloatingPointShortest).remove(u'.'));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            const QString t = c->currentText().trimmed();
            // Blank text is stored as a null, not as an empty string.
            m->setData(i, t.isEmpty() ? QVariant() : QVariant(t));
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(editor);
        // The same tests as in setEditorData, so an editor is read back by the path that filled
        // it.
        if (!e || !numeric(i) || m_grid->hasColumnButton(i.column())) return QStyledItemDelegate::setModelData(editor, m, i);
        // The field reads the text and refuses what is not a number it holds, with its message.
        const QString t = e->text().trimmed();
        m->setData(i, t.isEmpty() ? QVariant() : QVariant(t));
    }

private:
    bool numeric(const QModelIndex& i) const
    {
        const Field* f = m_grid->model()->fieldOf(i.column());
        return f && f->isNumeric();
    }
    // A cell of one line of text, as the style draws it (its background and selection, the
    // text clipped and elided, the focus frame), with the text laid out once and kept for
    // the next paint. False for any other cell.
    bool paintText(QPainter* p, const QStyleOptionViewItem& cell) const
    {
        // A check box, an icon or wrapped text is more than one laid-out line can show; such cells
        // go back to the base class.
        constexpr auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                                | QStyleOptionViewItem::WrapText;
        // Qt puts LineSeparator in place of the line breaks of a display text, so finding it means
        // several lines. A cell with an open editor and right-to-left text are left to the base
        // class too.
        if (cell.features & others || cell.state & QStyle::State_Editing || cell.text.contains(QChar::LineSeparator)
            || cell.direction != Qt::LeftToRight)
            return false;
        const QWidget* w = cell.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // The clip, pen and font set below last until the restore at the end, so no return may
        // come in between.
        p->save();
        p->setClipRect(cell.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, p, w);
        if (!cell.text.isEmpty()) {
            // A disabled cell takes the disabled colours, and an enabled one in an inactive window
            // the inactive ones.
            QPalette::ColorGroup cg = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (cg == QPalette::Normal && !(cell.state & QStyle::State_Active)) cg = QPalette::Inactive;
            p->setPen(cell.palette.color(cg, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            p->setFont(cell.font);
            // Qt's common style leaves this same margin beside an item's text, so these cells line
            // up with those the style draws itself.
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
            const QRect box = cell.rect.adjusted(margin, 0, -margin, 0);
            const QStaticText& laid = laidOut(cell.text, cell.font);
            const QFontMetrics fm(cell.font);
            // Too wide for its box: the text is drawn with an ellipsis and without the kept
            // layout, since the shortened text depends on the column's width.
            if (laid.size().width() > box.width()) {
                p->drawText(box, int(cell.displayAlignment) | Qt::TextSingleLine,
                            fm.elidedText(cell.text, cell.textElideMode, box.width()));
            } else {
                const Qt::Alignment a = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
                const qreal width = laid.size().width();
                qreal x = box.left();
                // In a box that starts at 10 and is 100 wide, a text of 30 begins at 80 when
                // aligned right and at 45 when centred.
                if (a & Qt::AlignRight) x = box.left() + box.width() - width;
                else if (a & Qt::AlignHCenter) x = box.left() + (box.width() - width) / 2;
                qreal y = box.top();
                if (a & Qt::AlignBottom) y = box.top() + box.height() - fm.height();
                else if (a & Qt::AlignVCenter) y = box.top() + (box.height() - fm.height()) / 2;
                p->drawStaticText(QPointF(x, y), laid);
            }
        }
        if (cell.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect f;
            // Copies only the part both options have in common, such as state and palette; the
            // frame's rectangle and ground colour are set below.
            f.QStyleOption::operator=(cell);
            f.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, w);
            f.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup cg = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            f.backgroundColor = cell.palette.color(cg, cell.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, w);
        }
        p->restore();
        return true;
    }
    // The text laid out in the font, kept for the texts painted last (a screen or a few).
    const QStaticText& laidOut(const QString& text, const QFont& font) const
    {
        // The kept layouts belong to one font. Another font empties them, and so do more than 4096
        // texts.
        if (font != m_laidFont || m_laid.size() > 4096) {
            m_laid.clear();
            m_laidFont = font;
        }
        auto it = m_laid.find(text);
        if (it == m_laid.end()) {
            QStaticText t(text);
            // Otherwise a text that looks like markup would be laid out as rich text.
            t.setTextFormat(Qt::PlainText);
            // Laid out now for this font and an untransformed painter, so that size() and the
            // drawing use the same layout.
            t.prepare(QTransform(), font);
            it = m_laid.insert(text, t);
        }
        // The reference points into the hash: it must be used before the next call, which may
        // insert or clear.
        return *it;
    }

private:
    DataGrid* m_grid;
    // Mutable because painting is const; losing an entry costs time but changes nothing on screen.
    mutable QHash<QString, QStaticText> m_laid;
    mutable QFont m_laidFont;
};

} // namespace

// --- GridView ----------------------------------------------------------------------------

GridView::GridView(DataGrid* grid) : PlainDataGrid(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("DBGrid1"));
}

void GridView::paintEvent(QPaintEvent* e)
{
    runGuarded([&] {
        PlainDataGrid::paintEvent(e);
        // The notice is drawn over the finished paint, and only when the model has no rows.
        if (model() && model()->rowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().placeholderText().color());
            p.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, DataGrid::emptyText());
        }
    });
}

void GridView::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        // Line entry comes first, so its rules for Tab, Insert and the arrows win over Qt's. False
        // lets the key go on, even if a first line has just been started by it.
        if (m_grid->lineEntryKey(e, false)) return;
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // With an editor open Enter belongs to the editor; otherwise it sends the same signal as a
        // double click.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
            emit m_grid->activated();
            return;
        }
        // Type-ahead search works only in a grid that cannot be edited; in an editable one a
        // letter opens the cell instead. Keys with Ctrl, Alt or Meta are left to the base class.
        if (!m_grid->model()->Editable && plain) {
            if (e->key() == Qt::Key_Backspace) {
                // typeSearch reads this character as taking back the last letter.
                m_grid->typeSearch(QStringLiteral("\b"));
                return;
            }
            const QString t = e->text();
            if (!t.isEmpty() && t[0].isPrint()) {
                m_grid->typeSearch(t);
                return;
            }
        }
        PlainDataGrid::keyPressEvent(e);
    });
}

// Ctrl+Home and Ctrl+End go to the first and the last record in the same column.
QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cur = currentIndex();
    // The rows may not be counted yet, and the jump needs the true last one, so the count is taken
    // before rowCount is asked. cur was read earlier; only its validity and its column are used
    // below.
    if (cursorAction == MoveEnd && (modifiers & Qt::ControlModifier)) m_grid->model()->takeCount();
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && (modifiers & Qt::ControlModifier) && cur.isValid()
        && model()->rowCount() > 0)
        return model()->index(cursorAction == MoveHome ? 0 : model()->rowCount() - 1, cur.column());
    return PlainDataGrid::moveCursor(cursorAction, modifiers);
}

void GridView::keepHorizontalPosition(int value)
{
    if (value == 0 && horizontalScrollBar()->value() == 0) return; // the layout comes with the paint
    // The bar's range has to be up to date before the value is set, because a value beyond the old
    // range would be cut down to it.
    executeDelayedItemsLayout();
    updateGeometries();
    horizontalScrollBar()->setValue(value);
}

void GridView::reset()
{
    // focusNextPrevChild reads the flag when the base reset closes an open editor. The rollback
    // clears it however the reset ends.
    QScopedValueRollback guard(m_resetting, true);
    PlainDataGrid::reset();
}

bool GridView::focusNextPrevChild(bool next)
{
    // A cell editor closed by a re-read of the rows hands the focus back to the grid; it is
    // no Tab to the next cell (the cursor's column is not known until the row is found again).
    if (m_resetting) {
        setFocus();
        return true;
    }
    return PlainDataGrid::focusNextPrevChild(next);
}

QWidget* GridView::cellEditor() const
{
    // Qt keeps an open editor as the index widget of its cell, so the current cell leads to it.
    // Null when nothing is being edited.
    return state() == EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool GridView::commitCellEditor()
{
    QWidget* e = cellEditor();
    if (!e) return false;
    // The value goes to the model before the editor closes, and NoHint keeps Qt from moving on to
    // another cell. The result tells whether an editor was open, not whether the value was
    // accepted.
    commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
    return true;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = PlainDataGrid::edit(index, trigger, event);
    // The grid's key rules come before the editor's own (and the delegate's).
    if (editing)
        if (QWidget* e = indexWidget(index)) {
            // Qt runs the filter installed last first, so this one comes before the delegate's,
            // which was installed when the editor was made.
            e->installEventFilter(this);
            // A spin box types into an edit of its own.
            for (QWidget* inner : e->findChildren<QWidget*>()) inner->installEventFilter(this);
        }
    return editing;
}

bool GridView::eventFilter(QObject* o, QEvent* e)
{
    // Stays null unless a key arrives while both a handler and an open editor exist. The key must
    // then come from the editor or from a widget inside it.
    QWidget* editor = e->type() == QEvent::KeyPress && m_grid->OnEditKeyDown ? cellEditor() : nullptr;
    if (editor && o->isWidgetType() && (o == editor || editor->isAncestorOf(static_cast<QWidget*>(o)))) {
        bool used = false;
        // A handler that failed has shown its error: the key is used.
        if (!runGuarded([&] { used = m_grid->OnEditKeyDown(static_cast<QKeyEvent*>(e)); })) used = true;
        if (used) return true;
    }
    // Line entry has its turn after OnEditKeyDown has let the key pass. The second argument tells
    // lineEntryKey that an editor is open, which changes what the arrows and Escape do.
    editor = e->type() == QEvent::KeyPress && m_grid->lineEntry() ? cellEditor() : nullptr;
    if (editor && o->isWidgetType() && (o == editor || editor->isAncestorOf(static_cast<QWidget*>(o)))) {
        bool used = false;
        if (!runGuarded([&] { used = m_grid->lineEntryKey(static_cast<QKeyEvent*>(e), true); })) used = true;
        if (used) return true;
    }
    return PlainDataGrid::eventFilter(o, e);
}

// --- DataGrid ------------------------------------------------------------------------------

// The grid's tie to its dataset; it also hears the grid's first showing.
class DataGrid::Link : public QObject, public DataLink {
public:
    explicit Link(DataGrid* g) : m_grid(g) { g->installEventFilter(this); }
    void dataEvent(DataSet&, const DataChange& c) override
    {
        // Changed rows make the totals stale, while a mere move only has to be followed. A state
        // change repaints the footer for its count but keeps the totals.
        switch (c.kind) {
        case DataEvent::Opened:
        case DataEvent::Reset:
            footerChanged();
            if (!m_grid->m_groupField.isEmpty()) m_grid->refreshGroups();
            m_grid->followDataSet();
            break;
        case DataEvent::Closed:
            footerChanged();
            if (!m_grid->m_groupField.isEmpty()) m_grid->m_groups->clear();
            break;
        case DataEvent::Scrolled: m_grid->followDataSet(); break;
        // A line started, posted or dropped: the view back on the cursor's record, the count anew.
        case DataEvent::StateChanged:
            if (m_grid->m_footer) m_grid->m_footer->update();
            m_grid->followDataSet();
            break;
        case DataEvent::RowsInserted:
            footerChanged();
            m_grid->followDataSet();
            break;
        case DataEvent::RowsRemoved:
        case DataEvent::RowChanged: footerChanged(); break;
        case DataEvent::FieldsChanged: m_grid->rebuildColumns(); break;
        default: break;
        }
    }
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The event is only watched: false lets it go on to the grid.
        if (o != m_grid || e->type() != QEvent::Show) return false;
        m_grid->removeEventFilter(this); // the first showing only
        if (!m_grid->m_filterRow) {
            // The filter row is made once the first screen is up, not before it.
            QTimer::singleShot(0, m_grid, guarded([g = m_grid] { g->buildFilterRow(*static_cast<QVBoxLayout*>(g->layout())); }));
        }
        return false;
    }

private:
    void footerChanged()
    {
        // Only marked here. The calculation waits for the next paint of the footer, so many
        // changes in a row cost one query.
        m_grid->m_footerDirty = true;
        if (m_grid->m_footer) m_grid->m_footer->update();
    }
    DataGrid* m_grid;
};

QString DataGrid::emptyText()
{
    return QStringLiteral("<Gösterilecek herhangi bir veri bulunmuyor>");
}

QString DataGrid::groupPanelText()
{
    return QStringLiteral("İlgili kolona göre guruplama yapmak için kolon başlığını sürükleyin");
}

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), m_model(new DataSetModel(this)), m_groups(new GroupModel(this, this)), m_link(std::make_unique<Link>(this))
{
    // The filter row, footer and band header come when first used, the grouped view's parts
    // with the first grouping.
    m_bandHeader = nullptr;
    m_filterRow = nullptr;
    m_filterField = nullptr;
    m_filterOp = nullptr;
    m_filterValue = nullptr;
    m_footer = nullptr;
    // The colours first: a sheet set after the children would restyle every one of them.
    applyListColours();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    // Group panel
    auto* panel = new GroupPanel(this, this);
    m_groupPanel = panel;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(8, 5, 8, 5);
    m_groupLabel = new QLabel(groupPanelText(), panel);
    m_groupLabel->setObjectName(QStringLiteral("grupBaslik"));
    auto* ungroup = new QToolButton(panel);
    ungroup->setObjectName(QStringLiteral("grupKaldir"));
    ungroup->setText(QStringLiteral("✕"));
    ungroup->setToolTip(QStringLiteral("Guruplamayı kaldır"));
    ungroup->setAutoRaise(true);
    ungroup->hide();
    pl->addWidget(m_groupLabel);
    pl->addWidget(ungroup);
    pl->addStretch();
    connect(ungroup, &QToolButton::clicked, this, guarded([this] { groupBy(QString()); }));
    lay->addWidget(panel);

    // The active filter, said in words whether the row shows or not, and taken off in one click.
    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("suzgecBilgi"));
    auto* bl = new QHBoxLayout(m_filterBar);
    bl->setContentsMargins(6, 2, 6, 2);
    m_filterShown = new QLabel(m_filterBar);
    m_filterShown->setObjectName(QStringLiteral("suzgecMetni"));
    auto* off = new QToolButton(m_filterBar);
    off->setObjectName(QStringLiteral("suzgecKaldir"));
    off->setText(QStringLiteral("✕ Süzgeci Kaldır"));
    off->setToolButtonStyle(Qt::ToolButtonTextOnly);
    off->setAutoRaise(true);
    bl->addWidget(m_filterShown, 1);
    bl->addWidget(off);
    connect(off, &QToolButton::clicked, this, guarded([this] { setFilterConditions({}); }));
    m_filterBar->hide();
    lay->addWidget(m_filterBar);

    // Ctrl+F opens the filter row on the current column; the header's menu offers it too.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("actSuzgecSatiri"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The shortcut works only while the focus is inside this grid, so two grids in one window do
    // not compete for it.
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, guarded([this] { openFilterRow(m_view->currentIndex().column()); }));

    // The table and the grouped tree, made inside the stack that holds them.
    m_stack = new QStackedWidget(this);
    m_view = new GridView(this);
    m_view->setParent(m_stack);
    m_view->setHorizontalHeader(new GridHeader(m_view));
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    // Seven pixels over the font's height, so a font of 16 makes rows of 23. The grouped view's
    // delegate takes its height from this value.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 7);
    m_view->verticalHeader()->setMinimumSectionSize(8);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setStretchLastSection(false);
    // m_hScroll keeps and restores the bar's value, which is a pixel position in this mode.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setItemDelegate(new CellDelegate(this));
    new ScrollBarPicture(m_view->verticalScrollBar());
    new ScrollBarPicture(m_view->horizontalScrollBar());

    m_tree = new QTreeView(m_stack);
    m_tree->setObjectName(QStringLiteral("grupGorunum"));
    // Lets the tree take one row's height for the others, without asking the delegate about each.
    m_tree->setUniformRowHeights(true);
    m_tree->setIndentation(14);
    m_tree->setAlternatingRowColors(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    new ScrollBarPicture(m_tree->verticalScrollBar());
    new ScrollBarPicture(m_tree->horizontalScrollBar());

    m_stack->addWidget(m_view);
    m_stack->addWidget(m_tree);
    lay->addWidget(m_stack, 1);

    QHeaderView* h = m_view->horizontalHeader();
    connectHeaderMenu(this, h);
    // A re-query keeps the list where the user scrolled it sideways.
    // (A re-query closes the list and opens it again: the closed list's position is not the user's.)
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (m_model->rowCount() > 0) m_hScroll = m_view->horizontalScrollBar()->value();
    });
    connect(h, &QHeaderView::sectionClicked, this, guarded([this](int s) { headerClicked(s); }));
    // The footer and the bands lie outside the table and do not scroll with it, so they must be
    // painted again.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_footer) m_footer->update();
        if (m_bandHeader) m_bandHeader->update();
    });
    connect(m_model, &DataSetModel::countArrived, this, [this] {
        if (m_footer) m_footer->update();
    });
    // The screen shows the same rows where they were, now under their true numbers.
    connect(m_model, &DataSetModel::rowsMoved, this, [this](int by) {
        QScrollBar* v = m_view->verticalScrollBar();
        // When 40 rows turn out to lie above those on screen, the bar moves 40 steps on, and
        // followDataSet then finds the record in its new row.
        v->setValue(v->value() + by);
        followDataSet();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        // A reset clears the current cell; the column remembered here lets followDataSet and
        // nextEditableCell return to it.
        if (cur.isValid()) m_lastColumn = cur.column();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        guarded([this](const QModelIndex& cur) { viewRowChanged(cur.row()); }));
    connect(m_model, &DataSetModel::newRowShown, this, guarded([this] { newLineShown(); }));
    connect(m_view, &QAbstractItemView::doubleClicked, this, guarded([this] { emit activated(); }));
    connect(m_tree, &QTreeView::collapsed, this, guarded([this](const QModelIndex& i) { m_groups->release(i); }));
    connect(m_tree, &QAbstractItemView::doubleClicked, this, guarded([this] { emit activated(); }));
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Widths first: they set the range within which the horizontal position can be restored.
        applyColumnLook();
        m_view->keepHorizontalPosition(m_hScroll);
    });
    // The same columns in both views: a resize in one shows in the other.
    connect(h, &QHeaderView::sectionResized, this, [this](int s, int, int w) {
        // Before the first grouping the tree has no sections, which the count test covers.
        if (m_tree->header()->count() > s && m_tree->header()->sectionSize(s) != w) m_tree->header()->resizeSection(s, w);
    });

    m_searchPause.setSingleShot(true);
    // Letters less than 1.5 seconds apart add up to one search text; after a longer pause the next
    // one starts a new search.
    m_searchPause.setInterval(1500);
    connect(&m_searchPause, &QTimer::timeout, this, [this] { m_search.clear(); });
}

void DataGrid::applyListColours()
{
    // The grid's own sheet carries the colours: a palette set on a view inside it gives way to the sheet.
    const QColor caption = colorOfRef(session().TemaRenkleri.LISTECAPTEXT);
    const QColor captionBack = colorOfRef(session().TemaRenkleri.LISTECAPZEMIN);
    // A colour given in the grid's layout goes before the theme's list colour.
    const QColor back = colorOfRef(m_shape.color.value_or(session().TemaRenkleri.LISTEZEMIN));
    const QString sheet =
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-weight: bold; padding: 3px %5px;"
                       " border: none; border-right: 1px solid #c5cad6; border-bottom: 1px solid #c5cad6; }"
                       "QTableView, QTreeView { background: %3; alternate-background-color: %4; }"
                       "#grupPanel { background: #f1f3f8; }"
                       "#grupBaslik { color: #6b7280; }"
                       "#suzgecSatiri { background: #f7f8fb; }")
            .arg(captionBack.name(), caption.name(), back.name(), back.darker(106).name())
            .arg(kBaslikDolgusu);
    // Setting a sheet restyles the grid and its children, so an unchanged one is left alone. This
    // matters because applyColumnLook comes here at every reset of the model.
    if (styleSheet() != sheet) setStyleSheet(sheet);
}

DataGrid::~DataGrid()
{
    // The links go with the grid; the dataset may already be gone.
    m_link.reset();
}

QWidget* DataGrid::groupPanel() const
{
    return m_groupPanel;
}

void DataGrid::setDataSet(DataSet* d)
{
    // The old dataset has to drop the link, or it would go on sending its changes to this grid.
    if (DataSet* old = m_model->dataSet()) old->removeLink(m_link.get());
    // Group fields and filter conditions belong to the old dataset and are dropped. The sort field
    // is kept here, and rebuildColumns looks for its column again.
    m_groupField.clear();
    m_groupFields.clear();
    m_groups->clear();
    m_stack->setCurrentWidget(m_view);
    m_conditions.clear();
    m_baseKept = false;
    m_model->setDataSet(d); // the model hears first, so its rows are there when the grid follows
    if (d) d->addLink(m_link.get());
    rebuildColumns(false); // the model has the layout's columns since setGridDef, and its fields since the reset
    m_footerDirty = true;
    followDataSet();
}

DataSet* DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::setGridDef(const GridDef& shape)
{
    m_shape = shape;
    rebuildColumns();
}

void DataGrid::setEditable(bool on)
{
    // The model's flag and the view's triggers change together: the first is what line entry,
    // search and the cell button ask, the second is what opens the editors.
    m_model->Editable = on;
    m_view->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

QWidget* DataGrid::cellEditor() const
{
    return m_view->cellEditor();
}

// --- Line entry ------------------------------------------------------------------------------

void DataGrid::setLineEntry(std::function<void()> append)
{
    m_append = std::move(append);
}

namespace {

QVariantList recordValues(const DataSet& d)
{
    QVariantList out;
    // Values of the data fields only, in field order, so two results for one dataset can be
    // compared item by item.
    for (int i = 0; i < d.fieldCount(); ++i)
        if (d.field(i).isData()) out << d.field(i).value();
    return out;
}

} // namespace

void DataGrid::newLineShown()
{
    DataSet* d = dataSet();
    // The values the line starts with, defaults included. newLineUntouched compares against them
    // to tell a line nobody typed into from a filled one.
    m_newLineValues = d ? recordValues(*d) : QVariantList();
    followDataSet();
}

int DataGrid::recordRow() const
{
    DataSet* d = dataSet();
    // A new line has a row of its own in the model, so it is asked for first. Otherwise RecNo
    // counts from 1 and rows from 0: record 5 is dataset row 4, which modelRow turns into the row
    // on screen.
    if (m_model->newRow() >= 0) return m_model->newRow();
    if (!d || !d->Active() || d->IsEmpty()) return -1;
    return m_model->modelRow(d->RecNo() - 1);
}

bool DataGrid::newLineUntouched() const
{
    DataSet* d = dataSet();
    if (!d || !d->Active() || d->State() != DataSetState::Insert || m_model->newRow() < 0) return false;
    // A line whose values were changed and then put back counts as untouched too.
    return recordValues(*d) == m_newLineValues;
}

bool DataGrid::appendLine()
{
    DataSet* d = dataSet();
    // False means that line entry is not in use and the key stays free. Past this point the answer
    // is true, even when no new line came of it.
    if (!m_append || !m_model->Editable || !d || !d->Active()) return false;
    commitEditor();
    // A new line that is still empty is the line to type into.
    if (!newLineUntouched()) m_append();
    if (m_model->newRow() < 0) return true;
    m_view->setFocus();
    QHeaderView* h = m_view->horizontalHeader();
    int first = 0;
    // Goes by places on screen, since the leftmost shown column need not be column 0.
    for (int v = 0; v < m_model->columnCount(); ++v)
        if (!m_view->isColumnHidden(h->logicalIndex(v))) {
            first = h->logicalIndex(v);
            break;
        }
    const QModelIndex at = m_model->index(m_model->newRow(), first);
    {
        // Keeps viewRowChanged out while the cursor is put on the new line, where the dataset
        // already is.
        QScopedValueRollback guard(m_following, true);
        m_view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The first shown column may be read only; the cursor then goes on to one that can be typed
    // into.
    if (!(m_model->flags(at) & Qt::ItemIsEditable)) nextEditableCell();
    return true;
}

void DataGrid::nextEditableCell(bool back)
{
    const QModelIndex was = m_view->currentIndex();
    commitEditor();
    // The editor's value may have read the lines again (no current cell then): the record's
    // line and the column the user was in. A line rule that put the cursor on a cell of its
    // own (a refused line) keeps it there.
    const QModelIndex cur = m_view->currentIndex();
    if (was.isValid() && cur.isValid() && cur != was) return;
    const int columns = m_model->columnCount();
    if (columns == 0 || m_model->rowCount() == 0) return;
    // The dataset's own record decides the line; the view's row stands in only when there is no
    // such record.
    const int row = recordRow() >= 0 ? recordRow() : std::max(0, cur.row());
    const int from = cur.isValid() ? cur.column() : std::clamp(m_lastColumn, 0, columns - 1);
    const auto usable = [&](int c) {
        return !m_view->isColumnHidden(c) && (m_model->flags(m_model->index(row, c)) & Qt::ItemIsEditable);
    };
    // The columns in the order they are shown.
    QHeaderView* h = m_view->horizontalHeader();
    QList<int> order;
    for (int v = 0; v < columns; ++v)
        if (usable(h->logicalIndex(v))) order << h->logicalIndex(v);
    if (order.isEmpty()) return;
    // The search wraps within the line: with editable places 0, 2 and 3, going on from 3 leads to
    // 0, and going back from 0 leads to 3. The row stays the same.
    const int at = h->visualIndex(from);
    int target = -1;
    if (back) {
        for (int i = order.size() - 1; i >= 0 && target < 0; --i)
            if (h->visualIndex(order[i]) < at) target = order[i];
        if (target < 0) target = order.last();
    } else {
        for (int c : order)
            if (h->visualIndex(c) > at) {
                target = c;
                break;
            }
        if (target < 0) target = order.first();
    }
    m_view->setCurrentIndex(m_model->index(row, target));
}

bool DataGrid::lineEntryKey(QKeyEvent* e, bool editor)
{
    DataSet* d = dataSet();
    if (!m_append || !m_model->Editable || !d || !d->Active()) return false;
    // Keys on the number pad carry this modifier; left in, Insert or Down from there would not
    // match NoModifier.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const int rows = m_model->rowCount();
    const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) return appendLine();
    // Up and Down in an open pick list go through its items.
    if (editor && (key == Qt::Key_Down || key == Qt::Key_Up) && qobject_cast<QComboBox*>(cellEditor())) return false;
    // Backtab arrives with Shift held, so its modifiers are not compared.
    if ((key == Qt::Key_Tab && mods == Qt::NoModifier) || key == Qt::Key_Backtab) {
        nextEditableCell(key == Qt::Key_Backtab);
        return true;
    }
    if (key == Qt::Key_Down && mods == Qt::NoModifier && (rows == 0 || row == rows - 1)) {
        // Down on the last line adds one, unless that line is a new one still empty.
        if (newLineUntouched()) {
            commitEditor();
            return true;
        }
        return appendLine();
    }
    if (editor && (key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::NoModifier) {
        // row was read before the commit, so whatever the commit does to the cursor does not shift
        // the goal: Down from row 4 goes to 5. Up in row 0 gives -1, which closes the editor and
        // moves nowhere.
        commitEditor();
        const int to = row + (key == Qt::Key_Down ? 1 : -1);
        if (to >= 0 && to < m_model->rowCount()) m_view->setCurrentIndex(m_model->index(to, m_view->currentIndex().column()));
        return true;
    }
    // The keys below have a meaning only while no cell is open.
    if (editor) return false;
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && newLineUntouched()) {
        d->Cancel();
        return true;
    }
    // Typing into a grid with no lines starts the first one; the key then opens its cell.
    const QString t = e->text();
    if (rows == 0 && !t.isEmpty() && t[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        appendLine();
    return false;
}

bool DataGrid::commitEditor()
{
    return m_view->commitCellEditor();
}

void DataGrid::setColumnButton(const QString& fieldName, std::function<void()> onClick)
{
    // Stored under the upper-case name, so callers need not match the field's case. An empty
    // handler takes the button off.
    if (onClick) m_buttons.insert(fieldName.toUpper(), std::move(onClick));
    else m_buttons.remove(fieldName.toUpper());
}

bool DataGrid::hasColumnButton(int column) const
{
    const Field* f = m_model->fieldOf(column);
    return f && m_buttons.contains(f->FieldName.toUpper());
}

void DataGrid::setColumnChoices(const QString& fieldName, ChoiceList items)
{
    if (items) m_choices.insert(fieldName.toUpper(), std::move(items));
    else m_choices.remove(fieldName.toUpper());
}

bool DataGrid::hasColumnChoices(int column) const
{
    const Field* f = m_model->fieldOf(column);
    return f && m_choices.contains(f->FieldName.toUpper());
}

QStringList DataGrid::columnChoices(int row, int column) const
{
    const Field* f = m_model->fieldOf(column);
    const auto it = f ? m_choices.constFind(f->FieldName.toUpper()) : m_choices.constEnd();
    // The iterator differs from the end only when f exists, so f can be used below.
    if (it == m_choices.constEnd()) return {};
    QStringList out;
    // A handler that fails leaves the list empty; the editor still opens and takes typed text.
    runGuarded([&] { out = (*it)(row, f->FieldName); });
    return out;
}

QHash<QString, ColumnImage> evetHayirResimleri()
{
    // "E" takes picture 2 of the 16-pixel list and "H" picture 10; the style's apply and cancel
    // icons stand in when the list lacks them.
    return {{QStringLiteral("E"), {2, QStyle::SP_DialogApplyButton}},
            {QStringLiteral("H"), {10, QStyle::SP_DialogCancelButton}}};
}

void DataGrid::setColumnImages(const QString& fieldName, QHash<QString, ColumnImage> images, bool withText)
{
    // An empty set removes the column's entry, even one made by setColumnImageWhenSet.
    if (images.isEmpty()) m_images.remove(fieldName.toUpper());
    else m_images.insert(fieldName.toUpper(), ImageColumn{std::move(images), withText});
    m_view->viewport()->update();
}

void DataGrid::setColumnImageWhenSet(const QString& fieldName, ColumnImage image)
{
    // No pictures by value are given: any text that is not blank shows this one picture.
    m_images.insert(fieldName.toUpper(), ImageColumn{{}, false, image});
    m_view->viewport()->update();
}

const ColumnImage* DataGrid::columnImageOf(int column, const QString& value) const
{
    // The pointer returned leads into m_images, so it holds only until the column pictures are
    // changed.
    if (m_images.isEmpty()) return nullptr;
    const Field* f = m_model->fieldOf(column);
    const auto col = f ? m_images.constFind(f->FieldName.toUpper()) : m_images.constEnd();
    if (col == m_images.constEnd()) return nullptr;
    // whenSet goes before the pictures by value. Those are matched exactly, so "e" or "E " does
    // not find the picture of "E".
    if (col->whenSet) return value.trimmed().isEmpty() ? nullptr : &*col->whenSet;
    const auto found = col->images.constFind(value);
    return found == col->images.constEnd() ? nullptr : &*found;
}

QString DataGrid::columnImageToolTip(int column, const QString& value) const
{
    const ColumnImage* it = columnImageOf(column, value);
    return it ? it->toolTip : QString();
}

QPixmap DataGrid::columnImage(int column, const QString& value) const
{
    const ColumnImage* it = columnImageOf(column, value);
    if (!it) return {};
    const QList<QPixmap>& list = imgResim16();
    // A picture missing from the list gives way to the style's icon. With SP_CustomBase as the
    // fallback there is none, and the cell is then drawn as text.
    if (it->imageIndex >= 0 && it->imageIndex < list.size() && !list[it->imageIndex].isNull())
        return list[it->imageIndex].scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (it->fallback == QStyle::SP_CustomBase) return {};
    return style()->standardIcon(it->fallback).pixmap(16, 16);
}

bool DataGrid::columnImageWithText(int column) const
{
    const Field* f = m_model->fieldOf(column);
    const auto col = f ? m_images.constFind(f->FieldName.toUpper()) : m_images.constEnd();
    return col != m_images.constEnd() && col->withText;
}

void DataGrid::setRowColorHook(RowColorHook hook)
{
    m_rowColors = std::move(hook);
    m_view->viewport()->update();
}

std::optional<RowColors> DataGrid::rowColors(int row) const
{
    DataSet* d = m_model->dataSet();
    if (!m_rowColors || !d || !d->Active() || row < 0 || row >= m_model->rowCount()) return std::nullopt;
    const int r = m_model->datasetRow(row);
    // A row with no dataset record behind it keeps its normal colours.
    if (r < 0) return std::nullopt;
    std::optional<RowColors> out;
    // Runs whenever a cell is prepared for painting, several times for one row, so a slow hook
    // slows scrolling. One that fails gives no colours.
    runGuarded([&] { out = m_rowColors(RowValues(*d, r)); });
    return out;
}

QVariant RowValues::value(const QString& fieldName) const
{
    const Field* f = m_set->FindField(fieldName);
    // An unknown field gives an invalid value rather than an error, so a hook can ask for fields a
    // list may lack.
    return f ? m_set->rowValue(m_row, *f) : QVariant();
}

namespace {
ColumnLookupOpener& defaultLookupOpener()
{
    // Made on first use, so it can be set at any point of the start-up, whatever the order of
    // static objects.
    static ColumnLookupOpener opener;
    return opener;
}
} // namespace

void DataGrid::setDefaultLookupOpener(ColumnLookupOpener opener)
{
    defaultLookupOpener() = std::move(opener);
}

void DataGrid::setColumnLookup(const QString& fieldName, const QString& table, const QString& keyField,
                               const QString& filter)
{
    // The grid copies the shared opener with its first lookup column; a later change of the
    // default does not reach this grid.
    if (!m_lookupOpener) m_lookupOpener = defaultLookupOpener();
    // Throwing here brings out a missing opener while the grid is being set up, not at the user's
    // first click.
    if (!m_lookupOpener) throw std::logic_error("a lookup column on a grid without a lookup opener");
    setColumnButton(fieldName, [this, fieldName, lookup = ColumnLookup{table, keyField, filter}] {
        DataSet* d = dataSet();
        if (!d) return;
        Field& f = d->FieldByName(fieldName);
        const QString before = f.asString();
        const QString result = m_lookupOpener(lookup, *d, before);
        // The opener gives the text back unchanged when the user cancels, so the record is not put
        // into edit for nothing.
        if (result == before) return;
        // A record already in edit or insert stays as it is; only a browsed one has to be opened
        // before its value is set.
        if (d->State() == DataSetState::Browse) d->Edit();
        f.setValue(result);
    });
}

bool DataGrid::cellButtonKey()
{
    const QModelIndex cur = m_view->currentIndex();
    DataSet* d = dataSet();
    if (!m_model->Editable || !d || !d->Active() || !cur.isValid()) return false;
    const Field* shown = m_model->fieldOf(cur.column());
    if (!shown || !(m_model->flags(cur) & Qt::ItemIsEditable)) return false;
    const auto button = m_buttons.constFind(shown->FieldName.toUpper());
    // Without a handler the key works in numeric columns only, where it opens the calculator
    // below.
    if (button == m_buttons.constEnd() && !shown->isNumeric()) return false;
    // What is typed so far goes into the line first.
    commitEditor();
    if (d->RecNo() != cur.row() + 1) d->setRecNo(cur.row() + 1);
    if (button != m_buttons.constEnd()) {
        // A copy, because the handler may replace or remove its own entry in m_buttons while it
        // runs.
        const std::function<void()> run = *button;
        run();
        return true;
    }
    Field& f = d->FieldByName(shown->FieldName);
    double v = f.asFloat();
    // False leaves the value as it was, yet the key counts as used.
    if (!calculate(this, v)) return true;
    if (d->State() == DataSetState::Browse) d->Edit();
    f.setValue(v);
    return true;
}

int DataGrid::columnOf(const QString& fieldName) const
{
    return m_model->columnOf(fieldName);
}

void DataGrid::rebuildColumns(bool modelColumns)
{
    if (modelColumns) m_model->setColumns(m_shape);
    bool totals = m_shape.footerVisible;
    // The footer shows when the layout asks for it, or when some column has a total or a footer
    // hook.
    for (int c = 0; c < m_model->columnCount(); ++c) totals = totals || hasFooterCell(c);
    setFooterVisible(totals);
    // The filter row may not exist yet. If it does, its list of fields is filled again, with
    // captions to read and field names as the data behind them.
    if (m_filterField) {
        m_filterField->clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (m_model->fieldOf(c)) m_filterField->addItem(m_model->columns()[c].caption, m_model->columns()[c].fieldName);
    }
    // Column numbers may have changed, so the sorted column is found again by its field name; -1
    // means no sorted column.
    m_model->setSortColumn(m_sortField.isEmpty() ? -1 : columnOf(m_sortField));
    applyColumnLook();
}

int DataGrid::printWidth(int column) const
{
    const int shown = m_view->isColumnHidden(column) ? 0 : m_view->columnWidth(column);
    const auto widened = m_widened.constFind(column);
    // Only a width that is still as applyColumnLook widened it goes back to the layout's: 100
    // widened to 107 prints as 100, but the same column dragged to 150 prints as 150.
    if (widened != m_widened.constEnd() && *widened == shown) return m_model->columns().at(column).width;
    return shown;
}

void DataGrid::applyColumnLook()
{
    QHeaderView* h = m_view->horizontalHeader();
    QFont bold = h->font();
    bold.setBold(true);
    // The room a header takes beside its caption: its padding and border, the style's
    // margins, and the sort mark on the column the list is sorted by.
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Padding on both sides, one pixel of border and the style's margins: with a margin of 4 that
    // is 8 + 1 + 8 = 17 pixels.
    const int room = 2 * kBaslikDolgusu + 1 + 2 * margin;
    const int mark = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
    const int sorted = m_model->sortColumn();
    m_widened.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ModelColumn& mc = m_model->columns()[c];
        int w = mc.width;
        if (w <= 0) {
            const Field* f = m_model->fieldOf(c);
            // The layout gives no width, so it is worked out from the field: 12 digits for a
            // number, 10 for a date, otherwise the field's size held between 6 and 30, so that 50
            // counts as 30 and 3 as 6. A longer caption makes the column wider still.
            const int chars = f ? (f->isNumeric() ? 12 : f->DataType == u'D' ? 10 : std::clamp(f->Size, 6, 30)) : 10;
            w = std::max(textWidth(font(), QString(chars, u'0')) + 12, textWidth(font(), mc.caption) + 28);
        } else if (const int caption = textWidth(bold, mc.caption) + room + (c == sorted ? mark : 0); caption > w) {
            // A layout's width was measured for another font: the bold caption is never cut
            // on the screen, and the printed list keeps the layout's width.
            w = caption;
            // Kept for printWidth, which has to tell this widening from one made by the user.
            m_widened.insert(c, w);
        }
        if (c < h->count()) h->resizeSection(c, w);
    }
    const int sc = m_model->sortColumn();
    if (sc >= 0) h->setSortIndicator(sc, m_sortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    else h->setSortIndicator(-1, Qt::AscendingOrder);
    applyListColours();
    if (m_footer) m_footer->update();
    if (m_bandHeader) m_bandHeader->update();
}

// --- Current row ----------------------------------------------------------------------------

void DataGrid::followDataSet()
{
    // Putting the view's current cell somewhere calls viewRowChanged, which would move the dataset
    // in turn; the flag, shared by both methods, stops that.
    if (m_following) return;
    QScopedValueRollback guard(m_following, true);
    DataSet* d = dataSet();
    if (!d || !d->Active() || m_model->columnCount() == 0) return;
    int row = m_model->newRow();
    if (row < 0) {
        if (d->IsEmpty()) return;
        row = m_model->modelRow(d->RecNo() - 1);
    }
    if (row < 0 || row >= m_model->rowCount()) return;
    // A re-query leaves no current cell: the record comes back in the column the user was in.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column()
                                                        : std::clamp(m_lastColumn, 0, m_model->columnCount() - 1);
    const QModelIndex i = m_model->index(row, column);
    // A jump (a search, a locate) puts the record mid-screen; a step keeps the screen.
    const QRect shown = m_view->viewport()->rect();
    const QRect at = m_view->visualRect(i);
    const bool onScreen = at.isValid() && shown.contains(at);
    // Where several rows can be selected, NoUpdate moves the cursor and leaves the selection as
    // the user made it.
    if (m_view->currentIndex() != i)
        m_view->selectionModel()->setCurrentIndex(i, multiSelect() ? QItemSelectionModel::NoUpdate
                                                                   : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int first = m_view->rowAt(0);
    const int last = m_view->rowAt(shown.height() - 1);
    // With rows 10 to 30 on screen, 9 to 31 count as near: a step over the edge scrolls only as
    // far as needed, while a longer jump centres the record. last is -1 when the rows do not fill
    // the screen.
    const bool near = first >= 0 && row >= first - 1 && (last < 0 || row <= last + 1);
    // Only up and down: the list stays scrolled sideways where the user left it.
    const int sideways = m_view->horizontalScrollBar()->value();
    m_view->scrollTo(i, onScreen || near ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    m_view->horizontalScrollBar()->setValue(sideways);
}

void DataGrid::viewRowChanged(int row)
{
    // Moves that the grid makes itself are not passed to the dataset, nor are those that come
    // while the model is changing its new row.
    if (m_following || row < 0 || m_model->changingNewRow()) return;
    QScopedValueRollback guard(m_following, true);
    DataSet* d = dataSet();
    if (!d || !d->Active() || row == m_model->newRow()) return;
    // Read before the move, which may change the state.
    const bool inserting = d->State() == DataSetState::Insert;
    const int target = m_model->datasetRow(row);
    // On the same record there is nothing to do, except during an insert: the new line must be
    // left even if the record number already matches.
    if (target < 0 || (!inserting && d->RecNo() == target + 1)) return;
    // Read before setRecNo, since a save on the way may reset the list and clear the current cell.
    const int column = std::max(0, m_view->currentIndex().column());
    // A new line nothing was typed into goes when it is left; another is posted by the move.
    const bool moved = runGuarded([&] {
        if (inserting && newLineUntouched()) d->Cancel();
        d->setRecNo(target + 1);
    });
    // A failure shows in one of three ways: an error, a record other than the one asked for, or an
    // insert that is still open.
    if (!moved || d->RecNo() != target + 1 || d->State() == DataSetState::Insert) {
        // The record could not be left (a refused save): the view goes back to it.
        const int at = m_model->newRow() >= 0 ? m_model->newRow() : m_model->modelRow(d->RecNo() - 1);
        const QModelIndex back = m_model->index(at, column);
        if (back.isValid()) m_view->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    // Leaving a new line can take its row out of the list, so the row on screen is worked out
    // again from the dataset's row.
    row = m_model->modelRow(target);
    // The save on leaving the record may have reset the list: the cell stays where it was put.
    if (m_view->currentIndex().row() != row) {
        const QModelIndex at = m_model->index(row, column);
        if (at.isValid())
            m_view->selectionModel()->setCurrentIndex(at, multiSelect() ? QItemSelectionModel::NoUpdate
                                                                        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Sent only for a move that began in the view and succeeded; followDataSet does not send it.
    emit currentRecordChanged(d->RecNo());
}

// --- Sort ---------------------------------------------------------------------------------------

void DataGrid::headerClicked(int section)
{
    // The cast holds because both headers whose clicks arrive here are GridHeaders. The tree gets
    // its own with the first grouping, and its clicks are connected only then.
    auto* h = static_cast<GridHeader*>(sender() == m_tree->header() ? m_tree->header() : m_view->horizontalHeader());
    // The flag is used up here, so the next real click sorts again.
    if (h->dragged) {
        h->dragged = false;
        return;
    }
    const Field* f = m_model->fieldOf(section);
    if (!f) return;
    // The first click on a column sorts it ascending, the second descending, the third ascending
    // again.
    const bool desc = m_sortField.compare(f->FieldName, Qt::CaseInsensitive) == 0 && !m_sortDesc;
    if (!sortBy(f->FieldName, desc)) applyColumnLook(); // the indicator back where it was
}

bool DataGrid::sortBy(const QString& fieldName, bool descending)
{
    DataSet* d = dataSet();
    if (!d) return false;
    const Field* f = d->FindField(fieldName);
    if (!f) return false;
    // Three ways by kind of dataset: a table is read again in a new order, a query is refused, and
    // other datasets have their rows sorted in memory.
    if (auto* t = dynamic_cast<TableDataSet*>(d)) {
        // A windowed table is not sorted by a computed column or by a field that holds no data;
        // false makes headerClicked put the old mark back.
        if (t->Windowed && (t->ColumnExpressions.contains(f->FieldName) || !f->isData())) return false;
        t->OrderBy = f->FieldName + (descending ? QStringLiteral(" DESC") : QString());
        m_sortField = f->FieldName;
        m_sortDesc = descending;
        m_model->setSortColumn(columnOf(f->FieldName));
        if (t->Active()) t->Refresh(); // new order, new store, the cursor stays on its record
    } else if (dynamic_cast<QueryDataSet*>(d)) {
        return false;
    } else {
        // Rows held in memory are sorted where they are.
        if (!f->isData()) return false;
        m_sortField = f->FieldName;
        m_sortDesc = descending;
        m_model->setSortColumn(columnOf(f->FieldName));
        if (d->Active() && d->RecordCount() > 1) {
            // An open edit is posted first, so its values are among the rows copied below.
            if (d->State() != DataSetState::Browse) d->Post();
            QList<DataRow> rows;
            for (int r = 0; r < d->RecordCount(); ++r) {
                // The rows are copied out because the dataset is emptied before the sorted ones go
                // back in. Fields that hold no data stay empty in the copy.
                DataRow row(d->fieldCount());
                for (int i = 0; i < d->fieldCount(); ++i)
                    if (d->field(i).isData()) row[i] = d->rowValue(r, i);
                rows << row;
            }
            const int fi = f->index();
            const QChar type = f->DataType;
            auto less = [&](const DataRow& a, const DataRow& b) {
                const QVariant& x = a[fi];
                const QVariant& y = b[fi];
                // A null sorts before a value. Two nulls count as equal, as the sort needs a
                // strict ordering.
                if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
                if (type == u'F' || type == u'I') return x.toDouble() < y.toDouble();
                if (type == u'D') return x.toDateTime() < y.toDateTime();
                return turkishCompare(x.toString(), y.toString()) < 0;
            };
            // Taken after the post and before the rows are cleared, so the cursor can return to
            // its record.
            const DataSet::Bookmark b = d->GetBookmark();
            // Descending swaps the two arguments instead of reversing the result, so rows with
            // equal values keep their order in both directions. Nulls then come last.
            if (descending) std::stable_sort(rows.begin(), rows.end(), [&](const DataRow& a, const DataRow& c) { return less(c, a); });
            else std::stable_sort(rows.begin(), rows.end(), less);
            d->DisableControls();
            // Turns the controls on again even if refilling throws. It is declared outside the
            // inner block, so quiet ends before it does.
            struct Enable {
                DataSet* d;
                ~Enable() { d->EnableControls(); }
            } enable{d};
            {
                auto quiet = d->suspendEvents();
                d->clearRows();
                for (const DataRow& r : rows) d->appendRow(r);
                // A bookmark without keys cannot lead back to its record, so the cursor goes to
                // the first one.
                if (!b.keys.isEmpty()) d->GotoBookmark(b);
                else d->First();
            }
        }
    }
    applyColumnLook();
    // After a sort other records stand in the rows, so the selection is set again by key.
    selectionToView();
    return true;
}

// --- Several rows selected ------------------------------------------------------------------

void DataGrid::setMultiSelect(const QString& keyField)
{
    m_multiKey = keyField;
    m_selected.clear();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(multiSelect() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Removed first, so that a second call does not leave two connections.
    disconnect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, nullptr);
    if (multiSelect())
        connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionFromView(); });
    selectionToView();
}

QString DataGrid::rowKey(int row) const
{
    const DataSet* d = dataSet();
    if (!d || !d->Active()) return QString();
    const Field* f = d->FindField(m_multiKey);
    // A key field the dataset does not have gives an empty key.
    return f ? d->rowValue(row, *f).toString() : QString();
}

void DataGrid::selectionFromView()
{
    // Selecting from selectionToView sends this signal too; reading it back then would overwrite
    // the remembered keys with a half-built state.
    if (m_selecting || !multiSelect()) return;
    m_selected.clear();
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows()) m_selected.insert(rowKey(i.row()));
}

void DataGrid::selectionToView()
{
    if (!multiSelect()) return;
    QScopedValueRollback guard(m_selecting, true);
    // Collected first and applied in one step, so the view changes once and not once for each row.
    // Rows are matched by key, which is how the selection outlives a sort.
    QItemSelection sel;
    const int rows = m_model->rowCount();
    const int last = std::max(0, m_model->columnCount() - 1);
    for (int r = 0; r < rows; ++r)
        if (m_selected.contains(rowKey(r))) sel.select(m_model->index(r, 0), m_model->index(r, last));
    m_view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::selectAllRows()
{
    const DataSet* d = dataSet();
    if (!multiSelect() || !d || !d->Active()) return;
    for (int r = 0; r < d->RecordCount(); ++r) m_selected.insert(rowKey(r));
    selectionToView();
}

void DataGrid::clearRowSelection()
{
    m_selected.clear();
    selectionToView();
}

void DataGrid::setRowSelected(int row, bool on)
{
    if (!multiSelect()) return;
    if (on) m_selected.insert(rowKey(row));
    else m_selected.remove(rowKey(row));
    selectionToView();
}

QStringList DataGrid::selectedKeys() const
{
    QStringList out;
    const DataSet* d = dataSet();
    if (!multiSelect() || !d || !d->Active()) return out;
    // Keys come in the order of the records, not of the clicks, and a key whose record is no
    // longer there is left out.
    for (int r = 0; r < d->RecordCount(); ++r) {
        const QString k = rowKey(r);
        if (m_selected.contains(k)) out << k;
    }
    return out;
}

// --- Grouping -----------------------------------------------------------------------------------

bool DataGrid::groupBy(const QString& fieldName)
{
    // An empty name becomes an empty list, which takes the whole grouping off.
    return groupBy(fieldName.isEmpty() ? QStringList() : QStringList{fieldName});
}

bool DataGrid::groupBy(const QStringList& fieldNames)
{
    QToolButton* ungroup = m_groupPanel->findChild<QToolButton*>(QStringLiteral("grupKaldir"));
    if (fieldNames.isEmpty()) {
        m_groupField.clear();
        m_groupFields.clear();
        m_groups->clear();
        m_stack->setCurrentWidget(m_view);
        m_groupLabel->setText(groupPanelText());
        ungroup->hide();
        // The footer measures its cells along a header, so it has to change over together with the
        // view that is shown.
        if (m_footer) static_cast<SectionStrip*>(m_footer)->setHeader(m_view->horizontalHeader());
        return true;
    }
    QStringList fields, captions;
    for (const QString& name : fieldNames) {
        const int column = columnOf(name);
        // An unknown field ends the call before anything is changed, so the earlier grouping
        // stays.
        if (column < 0 || !m_model->fieldOf(column)) return false;
        const QString field = m_model->fieldOf(column)->FieldName;
        // A repeated field is taken once. The first name is either kept or ends the call, so
        // fields is not empty below.
        if (fields.contains(field, Qt::CaseInsensitive)) continue;
        fields << field;
        captions << m_model->columns()[column].caption;
    }
    // Set before refreshGroups, which reads its levels from here.
    m_groupFields = fields;
    m_groupField = fields.first();
    refreshGroups();
    m_stack->setCurrentWidget(m_tree);
    m_groupLabel->setText(QStringLiteral("Guruplama: %1").arg(captions.join(QStringLiteral(" › "))));
    ungroup->show();
    if (m_footer) static_cast<SectionStrip*>(m_footer)->setHeader(m_tree->header());
    return true;
}

bool DataGrid::addGroupLevel(const QString& fieldName)
{
    // A copy is extended, not the member, so a field that groupBy refuses leaves the grouping as
    // it was.
    QStringList fields = m_groupFields;
    fields << fieldName;
    return groupBy(fields);
}

void DataGrid::refreshGroups()
{
    QList<int> levels;
    for (const QString& f : m_groupFields) levels << columnOf(f);
    if (levels.isEmpty()) levels << columnOf(m_groupField);
    const int column = levels.first();
    if (!m_tree->model()) {
        // The grouped view's parts, with the first grouping.
        m_tree->setHeader(new GridHeader(m_tree));
        m_tree->setModel(m_groups);
        m_tree->setItemDelegate(new RowHeightDelegate(m_tree, m_view->verticalHeader()->defaultSectionSize()));
        QHeaderView* th = m_tree->header();
        connectHeaderMenu(this, th);
        connect(th, &QHeaderView::sectionClicked, this, guarded([this](int s) { headerClicked(s); }));
    }
    // Built before the header is arranged, because the header's sections come from this model.
    m_groups->build(dataSet(), m_model, levels);
    QHeaderView* from = m_view->horizontalHeader();
    QHeaderView* to = m_tree->header();
    // The group columns themselves are said on every group row; the first column shown takes the indent.
    // The group row's caption spans the row from the first column, so that one stays even
    // when it is a group column: hidden, it would take the captions with it.
    int first = -1;
    for (int c = 0; c < to->count(); ++c) {
        // Columns hidden in the table stay hidden under the groups (but for the first).
        const bool off = (c > 0 && levels.contains(c)) || (c > 0 && from->isSectionHidden(c));
        to->setSectionHidden(c, off);
        if (!off && first < 0) first = c;
        // The tree's indent takes room from the first column, so it is added on top: two levels of
        // 14 make that column 28 pixels wider than in the table.
        to->resizeSection(c, from->sectionSize(c) + (c == first ? m_tree->indentation() * int(levels.size()) : 0));
    }
    // Group rows of every level span the row.
    const std::function<void(const QModelIndex&)> span = [&](const QModelIndex& parent) {
        for (int g = 0; g < m_groups->rowCount(parent); ++g) {
            const QModelIndex i = m_groups->index(g, 0, parent);
            // A row that is no group ends the walk at this level: the records begin here, and they
            // keep their separate cells.
            if (!m_groups->isGroup(i)) return;
            m_tree->setFirstColumnSpanned(g, parent, true);
            // With a single level there are no groups inside groups to go down into.
            if (levels.size() > 1) span(i);
        }
    };
    span(QModelIndex());
    Q_UNUSED(column);
    const int sc = m_model->sortColumn();
    to->setSortIndicator(sc, m_sortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// --- Footer -------------------------------------------------------------------------------------

void DataGrid::setFooterVisible(bool on)
{
    m_footerVisible = on;
    // The bar is made at the first need; after that it is only shown or hidden.
    if (on && !m_footer) {
        m_footer = new FooterBar(this, m_groupField.isEmpty() ? m_view->horizontalHeader() : m_tree->header(), this);
        m_footer->hide();
        auto* lay = static_cast<QVBoxLayout*>(layout());
        // Placed directly below the table and tree, whatever else the layout holds by then.
        lay->insertWidget(lay->indexOf(m_stack) + 1, m_footer);
    }
    if (m_footer) m_footer->setVisible(on);
}

QVariantList DataGrid::footerTotals()
{
    if (m_footerDirty) {
        // Cleared before the query runs: if that fails, the totals stay empty until the data
        // changes, and the query is not repeated at every paint.
        m_footerDirty = false;
        m_totals = QVariantList(m_model->columnCount());
        DataSet* d = dataSet();
        QStringList names;
        QList<Aggregate> kinds;
        QList<int> cols;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (m_model->columns()[c].totalled && m_model->fieldOf(c)) {
                names << m_model->fieldOf(c)->FieldName;
                kinds << m_model->columns()[c].summary;
                cols << c;
            }
        if (d && d->Active() && !names.isEmpty()) {
            const QVariantList s = d->aggregates(names, kinds); // one aggregate query for a list from the database
            // names, kinds and cols run side by side, so answer k belongs to column cols[k]: with
            // totals on columns 2 and 5, answers 0 and 1 go to places 2 and 5. An answer that is
            // missing leaves an invalid value.
            for (int k = 0; k < cols.size(); ++k) m_totals[cols[k]] = s.value(k);
        }
    }
    return m_totals;
}

QString DataGrid::countText() const
{
    // A count still to come is not guessed at.
    if (!m_model->countExact()) return QString();
    DataSet* d = dataSet();
    // A line still being entered counts as well: 5 records and a new line make 6.
    const int n = (d && d->Active() ? d->RecordCount() : 0) + (m_model->newRow() >= 0 ? 1 : 0);
    return QStringLiteral("%1 kayıt").arg(detail::countText(n));
}

QString DataGrid::totalText(int column, const QVariant& total) const
{
    if (column < 0 || column >= m_model->columnCount() || !m_model->columns()[column].totalled) return QString();
    const ModelColumn& c = m_model->columns()[column];
    // A count is a number of rows, so the field's own format does not apply to it.
    if (c.summary == Aggregate::Count) return detail::countText(total.toLongLong());
    const Field* f = m_model->fieldOf(column);
    QString format = c.totalFormat;
    // The format is sought in this order: the column's total format, the layout's decimals, where
    // 2 gives ",0.00" and 0 gives ",0", the field's display format, and last a default by type.
    if (format.isEmpty() && column < m_shape.columns.size() && m_shape.columns[column].totalDecimals) {
        const int dec = *m_shape.columns[column].totalDecimals;
        format = dec > 0 ? QStringLiteral(",0.") + QString(dec, u'0') : QStringLiteral(",0");
    }
    if (format.isEmpty() && f) format = f->DisplayFormat;
    if (format.isEmpty()) format = f && f->DataType == u'I' ? QStringLiteral(",0") : QStringLiteral(",0.00");
    // A missing total is shown as zero in the same format.
    return DataSetModel::displayText(total.isNull() ? QVariant(0.0) : total, u'F', format);
}

QString DataGrid::footerText(int column)
{
    // Runs the totals query if the totals are stale, which is why FooterBar does not ask for texts
    // while they are pending.
    const QVariantList t = footerTotals();
    if (column < 0 || column >= t.size() || !hasFooterCell(column)) return QString();
    QHash<QString, QVariant> values;
    // The totals of the other columns go along under their upper-case names, so a hook can work
    // out its cell from several of them.
    for (int c = 0; c < t.size(); ++c)
        if (m_model->columns()[c].totalled && m_model->fieldOf(c)) values.insert(m_model->fieldOf(c)->FieldName.toUpper(), t[c]);
    // -1 stands for the whole list; groupFooterText passes the number of its group here.
    return footerCellText(column, -1, t[column], values);
}

QString DataGrid::groupFooterText(int group, int column) const
{
    if (m_groupField.isEmpty() || group < 0 || group >= m_groups->rowCount() || !hasFooterCell(column)) return QString();
    return footerCellText(column, group, m_groups->summary(group, column), m_groups->summaries(group));
}

QString DataGrid::footerCellText(int column, int group, const QVariant& value, const QHash<QString, QVariant>& values) const
{
    FooterCell cell;
    cell.column = column;
    cell.group = group;
    cell.value = value;
    cell.text = totalText(column, value);
    const auto hook = m_footerHooks.constFind(m_model->columns()[column].fieldName.toUpper());
    if (hook == m_footerHooks.constEnd()) return cell.text;
    cell.values = values;
    // The hook finds the standard text in the cell, but its own answer replaces that text
    // entirely, even when it is empty.
    return (*hook)(cell);
}

void DataGrid::setFooterTextHook(const QString& fieldName, FooterTextHook hook)
{
    if (hook) m_footerHooks.insert(fieldName.toUpper(), std::move(hook));
    else m_footerHooks.remove(fieldName.toUpper());
    // A hook on a column without a total can be the first reason to show a footer. For an unknown
    // field columnOf gives -1, which hasFooterCell turns down.
    if (hasFooterCell(columnOf(fieldName))) setFooterVisible(true);
    if (m_footer) m_footer->update();
    // groupFooterText goes through the hooks as well, so the tree is painted again.
    m_tree->viewport()->update();
}

bool DataGrid::hasFooterCell(int column) const
{
    if (column < 0 || column >= m_model->columnCount()) return false;
    return m_model->columns()[column].totalled || m_footerHooks.contains(m_model->columns()[column].fieldName.toUpper());
}

// --- Incremental search ----------------------------------------------------------------------

bool DataGrid::kayara(const QString& text)
{
    DataSet* d = dataSet();
    if (!d || !d->Active()) return false;
    // The search runs in the sorted column, or in the first one when the list has no sort.
    QString field = m_sortField;
    if (field.isEmpty()) {
        if (auto* t = dynamic_cast<TableDataSet*>(d); t && t->Windowed) return false; // no order to search in
        if (m_model->columnCount() == 0 || !m_model->fieldOf(0)) return false;
        field = m_model->fieldOf(0)->FieldName;
    }
    const int pos = d->findPrefix(field, text);
    // A negative place means that nothing was found, and the cursor stays. Otherwise places count
    // from 0 and records from 1, hence the 1 added below.
    if (pos < 0) return false;
    d->setRecNo(pos + 1);
    return true;
}

void DataGrid::typeSearch(const QString& key)
{
    QString next = m_search;
    // With "ab" typed so far, "c" tries "abc" and a backspace tries "a". m_search changes only
    // once the new text is found or has become empty.
    if (key == QLatin1String("\b")) next.chop(1);
    else next += key;
    // Started again by each key, so the pause is counted from the last one.
    m_searchPause.start();
    if (next.isEmpty()) {
        m_search.clear();
        return;
    }
    // A letter that finds nothing is not taken.
    if (kayara(next)) m_search = next;
    else QApplication::beep();
}

// --- Header menu --------------------------------------------------------------------------------

QMenu* DataGrid::headerMenu(int column)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("baslikMenusu"));
    // A click beside the sections gives column -1: the menu still opens, with an empty caption and
    // the grouping entry turned off.
    const QString caption = column >= 0 && column < m_model->columnCount() ? m_model->columns()[column].caption : QString();
    const Field* field = column >= 0 && column < m_model->columnCount() ? m_model->fieldOf(column) : nullptr;
    QAction* row = menu->addAction(QStringLiteral("Süzgeç Satırı"));
    row->setObjectName(QStringLiteral("mnuSuzgecSatiri"));
    row->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    row->setCheckable(true);
    row->setChecked(filterRowVisible());
    connect(row, &QAction::triggered, this, guarded([this, column](bool on) {
        if (on) openFilterRow(column);
        else setFilterRowVisible(false);
    }));
    QAction* off = menu->addAction(QStringLiteral("Süzgeci Kaldır"));
    off->setObjectName(QStringLiteral("mnuSuzgecKaldir"));
    off->setEnabled(!m_conditions.isEmpty());
    connect(off, &QAction::triggered, this, guarded([this] { setFilterConditions({}); }));
    menu->addSeparator();
    if (m_groupField.isEmpty() || (field && !m_groupFields.contains(field->FieldName, Qt::CaseInsensitive))) {
        // Grouped already: the column becomes the next level.
        QAction* group = menu->addAction(QStringLiteral("\"%1\" Kolonuna Göre Grupla").arg(caption));
        group->setObjectName(QStringLiteral("mnuGrupla"));
        group->setEnabled(field != nullptr);
        // The name is copied because the field itself may be gone if the dataset's fields change
        // while the menu is open.
        const QString name = field ? field->FieldName : QString();
        connect(group, &QAction::triggered, this, guarded([this, name] { addGroupLevel(name); }));
    }
    if (!m_groupField.isEmpty()) {
        QAction* ungroup = menu->addAction(QStringLiteral("Guruplamayı Kaldır"));
        ungroup->setObjectName(QStringLiteral("mnuGrupKaldir"));
        connect(ungroup, &QAction::triggered, this, guarded([this] { groupBy(QString()); }));
    }
    return menu;
}

// --- Bands ----------------------------------------------------------------------------------------

void DataGrid::setBands(const QList<Band>& bands)
{
    m_bands = bands;
    // A grid that never had bands does not get a band header for an empty list.
    if (bands.isEmpty() && !m_bandHeader) return;
    if (!m_bandHeader) {
        m_bandHeader = new BandHeader(this, m_view->horizontalHeader(), this);
        auto* lay = static_cast<QVBoxLayout*>(layout());
        // Inserted in front of the stack, which puts the bands directly above the table.
        lay->insertWidget(lay->indexOf(m_stack), m_bandHeader);
    }
    m_bandHeader->setVisible(!bands.isEmpty());
    m_bandHeader->update();
}

// --- Search over what the grid shows ---------------------------------------------------------

namespace {

// Lets the general search walk the grid. Its records are the model's rows and its values the texts
// of the cells, so the search matches what the user sees and not the raw field values.
class GridRecords : public GridAraVeri {
public:
    explicit GridRecords(DataGrid& g) : m_grid(g) {}
    int recordCount() const override
    {
        m_grid.model()->takeCount(); // a search walks every row, counted or not
        return m_grid.model()->rowCount();
    }
    int columnOf(const QString& fieldName) const override { return m_grid.model()->columnOf(fieldName); }
    int columnCount() const override { return m_grid.model()->columnCount(); }
    QString value(int record, int column) const override { return m_grid.model()->cellText(record, column); }
    bool isFocused(int record) const override
    {
        DataSet* d = m_grid.dataSet();
        // Records count from 0 in the search and from 1 in the dataset.
        return d && d->Active() && d->RecNo() == record + 1;
    }
    void focus(int record) override
    {
        if (DataSet* d = m_grid.dataSet()) d->setRecNo(record + 1);
    }

private:
    DataGrid& m_grid;
};

} // namespace

bool u4GridAra(DataGrid& Grid, const QString& Text, const QString& FieldName, bool AllColumns, bool Next)
{
    // The adapter lives only for this call, and the search itself is the overload that works on
    // GridAraVeri.
    GridRecords records(Grid);
    return u4GridAra(records, Text, FieldName, AllColumns, Next);
}

} // namespace vx
