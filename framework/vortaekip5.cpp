/*
 * Implements the movable column panels and the detail card of the tracking boards on one shared
 * frame class. The frame turns edge and header presses into new geometry and follows the
 * application's focus changes, calling girdi and cikti as the focus enters and leaves. Row colours
 * run from the board's hook through satirRengi, which adds the current row's sky blue, to the
 * delegate that paints the cells. In a column, the grid viewport's events pass through
 * eventFilter, which packs the pressed row's key into a drag and hands drops to the board's
 * callbacks. Both destructors end focus tracking and delete the grid before the queries it reads
 * are destroyed.
 */
#include "framework/vortaekip5.h"

#include "framework/datasetmodel.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// Manhattan distance in pixels from press to pointer at which a drag begins: 3 right and 2 down
// make 5 and start it, 2 and 2 do not.
constexpr int kSurukleEsigi = 5;
const QColor kSecili(166, 202, 240); // clSkyBlue

// Alters one role in a copy of the widget's palette, so colours set earlier for other roles are
// kept.
void renkVer(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// The grid colours of a board. The grid's own style sheet outranks a palette, so the
// view takes a sheet of its own for its background.
void gridRenkleri(DataGrid* g, const QColor& zemin)
{
    g->view()->setStyleSheet(QStringLiteral("QTableView { background: %1; }").arg(zemin.name()));
}

// Paints every row in the colours the panel gives it: the selection has no colour of its
// own on a board (the current row is sky blue while the grid has the focus).
class EkipSatirBoyasi : public QStyledItemDelegate {
public:
    explicit EkipSatirBoyasi(DataGrid* g) : QStyledItemDelegate(g), m_grid(g) {}
    // Clears the selected state first, otherwise the style would paint its highlight over the
    // row's colours.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->state &= ~QStyle::State_Selected;
        std::optional<RowColors> c = m_grid->rowColors(i.row());
        // A board that marks the current cell only: the row's other cells keep the board's colours.
        const TVortaEkip5* kolon = TVortaEkip5::ofGrid(m_grid);
        // Cells outside the current column take the hook's colours without the sky blue. With no
        // current index the column is -1, which max turns into 0, so the first column counts as
        // the marked one.
        const auto* model = qobject_cast<const DataSetModel*>(i.model());
        if (kolon && kolon->EkipHucreSecimi && model && m_grid->dataSet()
            && i.column() != std::max(0, m_grid->view()->currentIndex().column()))
            c = kolon->satirBoyasi(RowValues(*m_grid->dataSet(), model->datasetRow(i.row())));
        if (!c) return;
        if (c->background.isValid()) o->backgroundBrush = c->background;
        if (c->text.isValid()) o->palette.setColor(QPalette::Text, c->text);
    }

    // Draws the column's picture for a cell if there is one. A null pixmap, a missing hook or a
    // grid outside a column panel falls through to the normal text painting.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const auto* model = qobject_cast<const DataSetModel*>(i.model());
        const TVortaEkip5* kolon = TVortaEkip5::ofGrid(m_grid);
        const Field* f = model ? model->fieldOf(i.column()) : nullptr;
        if (kolon && kolon->EkipHucreResmi && f && m_grid->dataSet()) {
            const QPixmap resim = kolon->EkipHucreResmi(RowValues(*m_grid->dataSet(), model->datasetRow(i.row())), f->FieldName);
            if (!resim.isNull()) {
                QStyleOptionViewItem opt(o);
                // The option passed to paint does not yet hold the row's colours; the base paint
                // fills them in itself, but the picture path has to ask for them.
                initStyleOption(&opt, i);
                p->fillRect(opt.rect, opt.backgroundBrush.style() == Qt::NoBrush ? opt.palette.base() : opt.backgroundBrush);
                // Bounding by the picture's own size means it may shrink but is never enlarged: a
                // 32x32 picture in a 50x16 cell is bounded to 32x16 and, keeping its ratio, drawn
                // 16x16.
                const QSize boy = resim.size().scaled(opt.rect.size().boundedTo(resim.size()), Qt::KeepAspectRatio);
                QRect yer(QPoint(0, 0), boy);
                yer.moveCenter(opt.rect.center());
                p->drawPixmap(yer, resim);
                return;
            }
        }
        QStyledItemDelegate::paint(p, o, i);
    }

private:
    DataGrid* m_grid;
};

// The board grid's row colours, the current row sky blue while the grid has the focus.
std::optional<RowColors> satirRengi(const DataGrid* g, const RowValues& r, const RowColorHook& hook)
{
    std::optional<RowColors> c = hook ? hook(r) : std::nullopt;
    const DataSet* d = g->dataSet();
    // RecNo counts from 1 and row() from 0, so record 3 matches row 2. Without the focus the row
    // keeps just the hook's colours.
    if (d && d->RecNo() - 1 == r.row() && g->view()->hasFocus()) {
        // A row the hook left uncoloured needs an empty RowColors to carry the blue; a text colour
        // from the hook stays as it is.
        if (!c) c = RowColors{};
        c->background = kSecili;
    }
    return c;
}

// The board grids neither group nor show a selection.
void gridHazirla(DataGrid* g)
{
    if (QWidget* p = g->groupPanel()) p->hide();
    g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view does not take ownership of a delegate; the grid passed as its parent deletes it.
    g->view()->setItemDelegate(new EkipSatirBoyasi(g));
}

} // namespace

// Adds up edge flags, so a corner yields two: at (148, 1) in a 150x200 panel with zone 3 the
// result is kenarSag | kenarUst = 6. If the panel is narrower than two zones, left wins over right
// and top over bottom.
int ekipKenari(const QPoint& p, const QSize& size, int zone)
{
    int k = kenarYok;
    if (p.x() < zone) k |= kenarSol;
    else if (p.x() >= size.width() - zone) k |= kenarSag;
    if (p.y() < zone) k |= kenarUst;
    else if (p.y() >= size.height() - zone) k |= kenarAlt;
    return k;
}

Qt::CursorShape ekipKenarImleci(int k)
{
    const bool yatay = k & (kenarSol | kenarSag), dikey = k & (kenarUst | kenarAlt);
    if (yatay && dikey) {
        // Top left and bottom right lie on the same diagonal and share a cursor; the other two
        // corners take the opposite one.
        const bool kuzeyBati = (k & kenarSol && k & kenarUst) || (k & kenarSag && k & kenarAlt);
        return kuzeyBati ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (yatay) return Qt::SizeHorCursor;
    if (dikey) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

// Works with exclusive right and bottom edges, hence the + 1 on QRect's inclusive ones. Each
// dragged edge is clamped against the opposite edge: with left 10, right 160 and minimum width
// 100, dragging the left edge by 80 gives min(90, 60) = 60, so the width stops at 100 and the
// right edge does not move.
QRect ekipBoyutla(const QRect& start, int k, const QPoint& d, const QSize& min)
{
    int l = start.left(), t = start.top(), r = start.right() + 1, b = start.bottom() + 1;
    if (k & kenarSol) l = std::min(l + d.x(), r - min.width());
    if (k & kenarSag) r = std::max(r + d.x(), l + min.width());
    if (k & kenarUst) t = std::min(t + d.y(), b - min.height());
    if (k & kenarAlt) b = std::max(b + d.y(), t + min.height());
    return QRect(l, t, r - l, b - t);
}

// Weights are relative: titles "1" and "3" in a width of 425 share 400 pixels as 100 and 300.
// Rounding down keeps the sum within the space, and a width under 25 can give negative results,
// which the caller must clamp.
QList<int> ekipSutunGenislikleri(const QList<std::pair<QString, int>>& sutunlar, int width)
{
    QList<int> agirlik;
    long long toplam = 0;
    for (const auto& [baslik, genislik] : sutunlar) {
        bool ok = false;
        const int n = baslik.trimmed().toInt(&ok);
        agirlik << (ok ? n : genislik);
        toplam += agirlik.back();
    }
    // Also keeps the division below from a zero total; an empty column list ends here with an
    // empty result.
    if (toplam <= 0) {
        QList<int> ayni;
        for (const auto& s : sutunlar) ayni << s.second;
        return ayni;
    }
    QList<int> out;
    for (int a : agirlik) out << int(std::floor(double(a) * double(width - 25) / double(toplam)));
    return out;
}

// --- EkipPaneli ----------------------------------------------------------------------

EkipPaneli::EkipPaneli(QWidget* parent, int cursorZone) : QFrame(parent), m_cursorZone(cursorZone)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(kBevel);
    setAutoFillBackground(true);
    // Without tracking, move events come only while a button is down and the cursor could not
    // change over the edges.
    setMouseTracking(true);
    setMinimumSize(100, 50);
    hide();
    // The signal covers the whole application, so each panel hears every focus change and sorts
    // out its own in odakDegisti.
    connect(qApp, &QApplication::focusChanged, this,
            guarded([this](QWidget* eski, QWidget* yeni) { odakDegisti(eski, yeni); }));
}

EkipPaneli::~EkipPaneli()
{
    odakTakibiniBirak();
}

// May run twice: the derived destructors call it before deleting their grid, and the base
// destructor calls it again, when there is nothing left to detach.
void EkipPaneli::odakTakibiniBirak()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    for (QLabel* l : std::as_const(m_basliklar)) l->removeEventFilter(this);
}

// Registers the label in m_basliklar as well as installing the filter; eventFilter treats only
// registered labels as headers. Placing the label is left to the caller.
QLabel* EkipPaneli::baslikYap(Qt::Alignment align)
{
    auto* l = new QLabel(this);
    l->setFixedHeight(kBaslikYukseklik);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    l->setIndent(4);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->installEventFilter(this);
    m_basliklar << l;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colorOfRef(kBaslikRenk));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

void EkipPaneli::baslikRenkle(bool odak)
{
    for (QLabel* l : m_basliklar) renkVer(l, QPalette::Window, colorOfRef(odak ? kOdakRenk : kBaslikRenk));
}

// Acts only when the focus crosses the panel's border, not when it moves between its children.
// isAncestorOf does not count the panel itself, and a null new widget, as when the application
// loses the focus, counts as leaving.
void EkipPaneli::odakDegisti(QWidget*, QWidget* yeni)
{
    const bool icinde = yeni && isAncestorOf(yeni);
    if (icinde && !m_odakta) {
        // Set before girdi runs, because girdi may move the focus again and re-enter this method;
        // the flag makes that nested call do nothing.
        m_odakta = true;
        baslikRenkle(true);
        raise();
        girdi();
    } else if (!icinde && m_odakta) {
        m_odakta = false;
        baslikRenkle(false);
        cikti();
    }
}

void EkipPaneli::mousePressEvent(QMouseEvent* e)
{
    runGuarded([&] {
        m_kenar = kenarYok;
        if (e->button() != Qt::LeftButton) return;
        m_kenar = ekipKenari(e->position().toPoint(), size(), kBevel);
        // Global coordinates are needed because the panel's own shift under the pointer as its
        // left or top edge moves.
        m_basla = e->globalPosition().toPoint();
        m_ilkGeometri = geometry();
    });
}

void EkipPaneli::mouseMoveEvent(QMouseEvent* e)
{
    runGuarded([&] {
        if (m_kenar != kenarYok && (e->buttons() & Qt::LeftButton)) {
            // Computed from the geometry at the press plus the whole distance, not step by step,
            // so after being held at the minimum size the edge meets the pointer again on the way
            // back.
            setGeometry(ekipBoyutla(m_ilkGeometri, m_kenar, e->globalPosition().toPoint() - m_basla, minimumSize()));
            return;
        }
        setCursor(ekipKenarImleci(ekipKenari(e->position().toPoint(), size(), m_cursorZone)));
    });
}

void EkipPaneli::mouseReleaseEvent(QMouseEvent*)
{
    m_kenar = kenarYok;
}

bool EkipPaneli::eventFilter(QObject* o, QEvent* e)
{
    // The cast pointer is only compared with the registered labels, so other kinds of objects may
    // arrive here.
    if (!m_basliklar.contains(static_cast<QLabel*>(o))) return QFrame::eventFilter(o, e);
    auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        runGuarded([&] {
            // Any button on a header takes the focus and moves the panel.
            odakAl();
            m_tasiyor = true;
            m_basla = m->globalPosition().toPoint();
            m_ilkGeometri = geometry();
        });
        return true;
    case QEvent::MouseMove:
        if (m_tasiyor) runGuarded([&] { move(m_ilkGeometri.topLeft() + m->globalPosition().toPoint() - m_basla); });
        // Moves without a press on the header are left to the label.
        return m_tasiyor;
    case QEvent::MouseButtonRelease:
        m_tasiyor = false;
        return true;
    default:
        return QFrame::eventFilter(o, e);
    }
}

// --- TVortaEkip5 ---------------------------------------------------------------------

TVortaEkip5::TVortaEkip5(QWidget* parent) : EkipPaneli(parent, kBevel + 3), EkipQuery(nullptr)
{
    // The base constructor has hidden the panel, and Qt holds the resize event of a hidden widget
    // until it is shown. That matters because resizeEvent uses EkipGrid, which is created further
    // down.
    resize(150, 200);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_baslik = baslikYap(Qt::AlignLeft);
    m_baslik->setObjectName(QStringLiteral("EkipBaslik"));
    m_semt = baslikYap(Qt::AlignHCenter);
    m_semt->setObjectName(QStringLiteral("EkipSemtBaslik"));
    m_semt->hide();
    lay->addWidget(m_baslik);
    lay->addWidget(m_semt);

    EkipGrid = new DataGrid(this);
    EkipGrid->setObjectName(QStringLiteral("EkipGrid"));
    EkipGrid->setDataSet(&EkipQuery);
    // The board reads its columns again on a timer: their rows change in place.
    EkipGrid->model()->RefreshInPlace = true;
    EkipGrid->view()->horizontalHeader()->hide();
    gridHazirla(EkipGrid);
    // An empty hook still installs the wrapper around it, so the current row gets its blue even if
    // the board never sets colours.
    setOnEkipGridDrawColumnCell({});
    QFont f = EkipGrid->font();
    f.setPointSize(10);
    EkipGrid->setFont(f);
    gridRenkleri(EkipGrid, colorOfRef(m_renk));
    lay->addWidget(EkipGrid, 1);

    auto* durum = new QWidget(this);
    durum->setObjectName(QStringLiteral("EkipDurum"));
    durum->installEventFilter(this);
    auto* dl = new QHBoxLayout(durum);
    dl->setContentsMargins(2, 1, 2, 1);
    dl->setSpacing(2);
    m_durum0 = new QLabel(durum);
    m_durum0->setFixedWidth(35);
    m_durum0->setAlignment(Qt::AlignCenter);
    m_durum0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_durum1 = new QLabel(durum);
    m_durum1->setMinimumWidth(50);
    m_durum1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    dl->addWidget(m_durum0);
    dl->addWidget(m_durum1, 1);
    lay->addWidget(durum);

    // Item views receive mouse and drag events on their viewport, so the filter has to sit there
    // and not on the grid.
    QWidget* vp = EkipGrid->view()->viewport();
    vp->installEventFilter(this);
    vp->setAcceptDrops(true);
    EkipGrid->view()->setAcceptDrops(true);
    connect(EkipGrid, &DataGrid::activated, this, guarded([this] {
                if (OnEkipGridDblClick) OnEkipGridDblClick(EkipGrid);
            }));
    // Fires on opening, and its twin on closing; kayitSayisi tells the two apart by Active() and
    // blanks the count of a closed query.
    EkipQuery.AfterOpen = [this](DataSet&) { kayitSayisi(); };
    // The grid sizes its columns afresh whenever its data comes anew: the shares again after it.
    connect(EkipGrid->model(), &QAbstractItemModel::modelReset, this, guarded([this] { sutunlariSigdir(); }));
    EkipQuery.AfterClose = [this](DataSet&) { kayitSayisi(); };
    sutunlariSigdir();
}

TVortaEkip5::~TVortaEkip5()
{
    // Deleting a grid that holds the focus changes the focus, which would call back into a
    // half-destroyed panel.
    odakTakibiniBirak();
    // The grid goes before the query it shows.
    delete EkipGrid;
}

QString TVortaEkip5::EkipCaption() const
{
    return m_baslik->text();
}

void TVortaEkip5::setEkipCaption(const QString& s)
{
    m_baslik->setText(s);
}

QString TVortaEkip5::EkipSemt() const
{
    return m_semt->text().trimmed();
}

void TVortaEkip5::setEkipSemt(const QString& s)
{
    m_semt->setText(s.trimmed());
    m_semt->setVisible(!s.trimmed().isEmpty());
}

void TVortaEkip5::setEkipRenk(unsigned c)
{
    m_renk = c;
    gridRenkleri(EkipGrid, colorOfRef(c));
}

// EkipNo is worked out here only: with a blank EkipIslah, 12 sets both numbers to 12, otherwise
// EkipCompNo is 12 and EkipNo 0. A later change of EkipIslah has no effect on it until the next
// call.
void TVortaEkip5::setEkipCompNo(double n)
{
    m_compNo = n;
    m_no = EkipIslah.trimmed().isEmpty() ? n : 0;
}

void TVortaEkip5::setEkipTekn1(const QString& s)
{
    m_tekn1 = s;
    teknisyenYaz();
}

void TVortaEkip5::setEkipTekn2(const QString& s)
{
    m_tekn2 = s;
    teknisyenYaz();
}

// Both setters rebuild the whole text, so their order does not matter: "A" and "B" show as "A -
// B", a blank second name leaves "A". In a state column the stored names are wiped too, so the
// getters return empty.
void TVortaEkip5::teknisyenYaz()
{
    m_durum1->clear();
    // State columns show no technicians.
    if (!EkipIslah.trimmed().isEmpty()) {
        m_tekn1.clear();
        m_tekn2.clear();
        return;
    }
    m_durum1->setText(m_tekn2.trimmed().isEmpty() ? m_tekn1 : m_tekn1 + QStringLiteral(" - ") + m_tekn2);
}

void TVortaEkip5::kayitSayisi()
{
    m_durum0->setText(EkipQuery.Active() ? QString::number(EkipQuery.RecordCount()) : QString());
}

void TVortaEkip5::setOnEkipGridDrawColumnCell(RowColorHook hook)
{
    DataGrid* g = EkipGrid;
    // Keeps the bare hook for satirBoyasi, which must not add the blue. The copy has to be made
    // before the hook is moved into the lambda.
    m_boya = hook;
    EkipGrid->setRowColorHook([g, hook = std::move(hook)](const RowValues& r) { return satirRengi(g, r, hook); });
}

QString TVortaEkip5::durumMetni(int panel) const
{
    return panel == 0 ? m_durum0->text() : m_durum1->text();
}

// The captions act as weights although the header is hidden; printWidth supplies the weight where
// a caption is no number. Runs after each resize and model reset.
void TVortaEkip5::sutunlariSigdir()
{
    const QList<GridColumnDef>& kolonlar = EkipGrid->gridDef().columns;
    QList<std::pair<QString, int>> sutunlar;
    for (int i = 0; i < kolonlar.size(); ++i) sutunlar << std::pair{kolonlar[i].caption, EkipGrid->printWidth(i)};
    const QList<int> w = ekipSutunGenislikleri(sutunlar, contentsRect().width());
    for (int i = 0; i < w.size(); ++i) EkipGrid->view()->setColumnWidth(i, std::max(0, w[i]));
}

void TVortaEkip5::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    runGuarded([this] { sutunlariSigdir(); });
}

// Focus that lands on another child is passed on to the grid view. AfterScroll is called by hand
// because entering a column does not move its record.
void TVortaEkip5::girdi()
{
    if (!EkipGrid->isAncestorOf(QApplication::focusWidget())) EkipGrid->view()->setFocus(Qt::OtherFocusReason);
    // The board's detail card follows the column just entered.
    if (EkipQuery.AfterScroll) EkipQuery.AfterScroll(EkipQuery);
}

void TVortaEkip5::odakAl()
{
    EkipGrid->view()->setFocus(Qt::MouseFocusReason);
}

// Refuses if EkipIsAl is off, the query is closed or empty, or the press hit no cell, such as the
// space below the last row.
bool TVortaEkip5::surukleBaslar(const QPoint& pos, const QPoint& now) const
{
    if (!EkipIsAl || !EkipQuery.Active() || EkipQuery.IsEmpty()) return false;
    if (!EkipGrid->view()->indexAt(pos).isValid()) return false;
    return (now - pos).manhattanLength() >= kSurukleEsigi;
}

// Climbs the parents starting with the object itself. The result is null for a null pointer or a
// grid outside a column panel, the detail card's included, so callers must check it.
TVortaEkip5* TVortaEkip5::ofGrid(const QObject* grid)
{
    for (const QObject* o = grid; o; o = o->parent())
        if (auto* p = qobject_cast<TVortaEkip5*>(const_cast<QObject*>(o))) return p;
    return nullptr;
}

bool TVortaEkip5::eventFilter(QObject* o, QEvent* e)
{
    // The grid is still null while the constructor runs, when the headers can already send events.
    // Returning false lets the click carry on to the status bar.
    if (EkipGrid && o->objectName() == QLatin1String("EkipDurum") && e->type() == QEvent::MouseButtonPress) {
        EkipGrid->view()->setFocus(Qt::MouseFocusReason);
        return false;
    }
    if (!EkipGrid || o != EkipGrid->view()->viewport()) return EkipPaneli::eventFilter(o, e);
    bool used = false;
    runGuarded([&] {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            m_basili = m->button() == Qt::LeftButton;
            m_basilan = m->position().toPoint();
            break;
        }
        case QEvent::MouseButtonRelease:
            m_basili = false;
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (!m_basili || !(m->buttons() & Qt::LeftButton) || !surukleBaslar(m_basilan, m->position().toPoint())) break;
            // Cleared before exec, which runs its own event loop until the drop and usually
            // swallows the button release.
            m_basili = false;
            // The row comes from the press point, since the pointer may have reached another row
            // by the time the threshold is passed.
            const int row = EkipGrid->view()->indexAt(m_basilan).row();
            // Without a key field the third row carries "3".
            const QString key = EkipAnahtarAlan.isEmpty()
                                    ? QString::number(row + 1)
                                    : EkipQuery.rowValue(row, EkipQuery.FieldByName(EkipAnahtarAlan)).toString();
            auto* mime = new QMimeData;
            mime->setData(QString::fromLatin1(kEkipMimeType), key.toUtf8());
            // The grid is the drag's source, so a drop handler can find the column it came from
            // with ofGrid. The drag object takes over the mime data.
            auto* drag = new QDrag(EkipGrid);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            drag->deleteLater();
            used = true;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDragMoveEvent*>(e);
            // No handler means no drop: the data format, a set OnEkipGridDragOver and its consent
            // are all required.
            const bool kabul = d->mimeData()->hasFormat(QString::fromLatin1(kEkipMimeType)) && OnEkipGridDragOver
                               && OnEkipGridDragOver(EkipGrid, d->source());
            d->setDropAction(Qt::MoveAction);
            d->setAccepted(kabul);
            used = true;
            break;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            // Set before the format check, so the view's own drop handling never runs, even for
            // foreign data.
            used = true;
            if (!d->mimeData()->hasFormat(QString::fromLatin1(kEkipMimeType))) break;
            d->setDropAction(Qt::MoveAction);
            d->accept();
            if (OnEkipGridDragDrop)
                OnEkipGridDragDrop(EkipGrid, d->source(),
                                   QString::fromUtf8(d->mimeData()->data(QString::fromLatin1(kEkipMimeType))));
            break;
        }
        default:
            break;
        }
    });
    return used;
}

// --- TVortaEkipDetay5 ----------------------------------------------------------------

TVortaEkipDetay5::TVortaEkipDetay5(QWidget* parent)
    : EkipPaneli(parent, kBevel), EkipQuery(nullptr), EkipListQuery(nullptr)
{
    resize(300, 150);
    m_baslik = baslikYap(Qt::AlignLeft);
    m_baslik->setObjectName(QStringLiteral("EkipBaslik"));
    EkipGrid = new DataGrid(this);
    EkipGrid->setObjectName(QStringLiteral("EkipGrid"));
    EkipGrid->setDataSet(&EkipListQuery);
    gridHazirla(EkipGrid);
    DataGrid* g = EkipGrid;
    // m_yazi is read on each call, so a new colour needs only a repaint and no new hook.
    EkipGrid->setRowColorHook([this, g](const RowValues& r) {
        return satirRengi(g, r, [this](const RowValues&) -> std::optional<RowColors> {
            return RowColors{colorOfRef(m_yazi), Qt::black};
        });
    });
    setEkipRenk(m_renk);
    // Runs on closing as well, which empties the value labels.
    EkipQuery.AfterOpen = [this](DataSet&) { yenile(); };
    EkipQuery.AfterClose = [this](DataSet&) { yenile(); };
    setEkipMasDet(false);
    yerlestir();
}

TVortaEkipDetay5::~TVortaEkipDetay5()
{
    odakTakibiniBirak();
    delete EkipGrid;
}

QString TVortaEkipDetay5::EkipCaption() const
{
    return m_baslik->text();
}

void TVortaEkipDetay5::setEkipCaption(const QString& s)
{
    m_baslik->setText(s);
}

void TVortaEkipDetay5::setEkipRenk(unsigned c)
{
    m_renk = c;
    renkVer(this, QPalette::Window, colorOfRef(c));
    gridRenkleri(EkipGrid, colorOfRef(c));
}

void TVortaEkipDetay5::setEkipYaziRenk(unsigned c)
{
    m_yazi = c;
    for (const Satir& s : std::as_const(m_satirlar)) {
        renkVer(s.etiket, QPalette::WindowText, colorOfRef(c));
        renkVer(s.deger, QPalette::WindowText, colorOfRef(c));
    }
    EkipGrid->view()->viewport()->update();
}

// Call it after the label lines are in place, as SahaEkle does not move the list. The docked top
// always works out 30 below the lowest label: with height 150 and that label at 60, h is 57 and
// the grid starts at 90.
void TVortaEkipDetay5::setEkipMasDet(bool on)
{
    m_masDet = on;
    EkipGrid->setGeometry(0, parkTop(), 2, 2);
    if (on) {
        int enAlt = 0;
        for (const Satir& s : std::as_const(m_satirlar)) enAlt = std::max(enAlt, s.etiket->y());
        const int h = height() - enAlt - kBaslikYukseklik - kBevel - 10;
        EkipGrid->setGeometry(kBevel, height() - kBevel - h, width() - 2 * kBevel, h);
    }
    parket();
}

void TVortaEkipDetay5::parket()
{
    // Moved past the right edge rather than hidden, so the grid can still take the focus from
    // odakAl and the header still changes colour.
    if (!m_masDet) EkipGrid->move(width() + 10, EkipGrid->y());
}

void TVortaEkipDetay5::yerlestir()
{
    m_baslik->setGeometry(kBevel, kBevel, width() - 2 * kBevel, kBaslikYukseklik);
    if (m_masDet) {
        // Docked at the bottom and anchored on every side: the top stays, the rest follows.
        const int top = EkipGrid->y();
        // Uses the top that setEkipMasDet set: with the grid at 90, growing from 150 to 200 makes
        // it 107 high. At least 2 pixels are kept when the card gets too low.
        EkipGrid->setGeometry(kBevel, top, width() - 2 * kBevel, std::max(2, height() - kBevel - top));
    }
    parket();
}

void TVortaEkipDetay5::SahaEkle(int top, const QString& field, const QString& caption)
{
    if (top <= 0) return;
    auto* e = new QLabel(caption, this);
    e->setObjectName(QStringLiteral("lbl") + field);
    e->setGeometry(5, top, 70, 16);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    auto* d = new QLabel(this);
    d->setObjectName(QStringLiteral("dblbl") + field);
    d->move(80, top);
    d->setFixedHeight(16);
    for (QLabel* l : {e, d}) {
        renkVer(l, QPalette::WindowText, colorOfRef(m_yazi));
        // Clicks on a line go through to the card, whose mousePressEvent takes the focus.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent already on screen stays hidden until shown explicitly.
        l->show();
    }
    m_satirlar << Satir{e, d, field};
    // A caption wider than 70 pixels widens the label column of every line.
    int w = 70;
    // All lines are measured again, so values stay aligned: a caption of 88 pixels makes the
    // column 90 wide and puts every value at x 100.
    for (const Satir& s : std::as_const(m_satirlar)) w = std::max(w, s.etiket->fontMetrics().horizontalAdvance(s.etiket->text()) + 2);
    for (const Satir& s : std::as_const(m_satirlar)) {
        s.etiket->resize(w, s.etiket->height());
        s.deger->move(w + 10, s.deger->y());
    }
    yenile();
}

void TVortaEkipDetay5::yenile()
{
    for (const Satir& s : std::as_const(m_satirlar)) {
        // A closed or empty query and an unknown field name all end in a blank value.
        const Field* f = EkipQuery.Active() && !EkipQuery.IsEmpty() ? EkipQuery.FindField(s.alan) : nullptr;
        s.deger->setText(f ? f->displayText() : QString());
        s.deger->adjustSize();
    }
}

QStringList TVortaEkipDetay5::satirlar() const
{
    QStringList out;
    for (const Satir& s : m_satirlar) out << (s.etiket->text() + u' ' + s.deger->text()).trimmed();
    return out;
}

void TVortaEkipDetay5::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    runGuarded([this] { yerlestir(); });
}

void TVortaEkipDetay5::mousePressEvent(QMouseEvent* e)
{
    // The base notes the grabbed edge first, so a press on the frame can resize the card as well
    // as focus it.
    EkipPaneli::mousePressEvent(e);
    odakAl();
}

void TVortaEkipDetay5::odakAl()
{
    EkipGrid->view()->setFocus(Qt::MouseFocusReason);
}

} // namespace vx
