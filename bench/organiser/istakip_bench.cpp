// "Görev Detay" at size: 1,000,000 tasks, a user with two authority codes. Measured, headless,
// beside its bare form in the same run:
// - Detail: the task form opened by its number with the list hidden (the authority filter
//   joined to the condition, the dictionary, the screen design, the record read by its key)
//   and closed; "limit_ms" 50 and "limit_vs_anchor" 3. Anchor: the same keyed read of the task
//   by bare Qt SQL, every value read.
// - Floor: the opened form's widget tree made again of plain Qt widgets (no database, none of
//   our classes), shown and deleted as the form is: "floor_ms", "floor_vs_anchor"; "widgets"
//   and "floor_widgets" count both trees. "painted_ms" and "floor_painted_ms" are the same
//   two with one turn of the event loop after the show, in which the windows paint.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales ISTAKIP.
#include "core/db/transaction.h"
#include "organiser/istakip.h"
#include "organiser/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/statementcounter.h"

#include "formbench.h"
#include "largefirm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <cstring>
#include <functional>
#include <map>

namespace {

// --- The floor -------------------------------------------------------------------------

// One widget of the form as plain Qt makes it: its nearest Qt class, what it shows, and how
// its children sit (in a box or grid with the form's margins, or where the form put them).
struct PlainNode {
    // The key that makePlain looks up; a kind it does not know comes back as a bare QWidget.
    QByteArray kind;
    // Applied to children outside a layout, and its size to the root; a widget in a layout gets
    // its place from the layout.
    QRect geometry;
    QSize minimum, maximum;
    bool hidden = false;
    // Tell a font or palette set on the widget itself from one it inherits. Copying inherited ones
    // too would give the floor work that the form does not do.
    bool explicitFont = false, explicitPalette = false;
    QFont font;
    QPalette palette;
    QString text;
    QStringList items;               // a combo box's items, a view's header captions
    QList<QStringList> rows;         // a view's rows as shown
    bool verticalHeaderHidden = false, tabBarHidden = false;
    int current = -1;                // a stack's or tab widget's current page
    QStringList tabs;                // a tab widget's captions, its pages the children
    // Runs parallel to tabs and children: buildPlain reads all three with one index, so a page
    // must add an entry to each.
    QList<bool> tabVisible;
    char layout = 0;                 // 'H', 'V', 'G' or none
    QMargins margins;
    int spacing = -1;
    struct Place {
        // In a grid these are the cell and its spans. In a box, row is just a running number that
        // marks the child as laid out, and stretch is the value that counts.
        int row = -1, column = 0, rowSpan = 1, columnSpan = 1, stretch = 0;
    };
    std::vector<std::pair<PlainNode, Place>> children; // a place's row -1: not in the layout
};

// The nearest class of Qt's own that the widget is made of.
QByteArray qtKind(const QWidget* w)
{
    // Climbs from the widget's class to the first name that starts with Q and has no colon, so a
    // class in a namespace such as vx::Tfistakip is passed over for its Qt base. A class without
    // its own meta-object already reports its base here.
    const QMetaObject* m = w->metaObject();
    while (m && (m->className()[0] != 'Q' || std::strchr(m->className(), ':'))) m = m->superClass();
    return m ? QByteArray(m->className()) : QByteArrayLiteral("QWidget");
}

// The classes whose children are their own parts, made by Qt with them.
bool madeWhole(const QByteArray& kind)
{
    // Compared by exact name. QLineEdit, QTabWidget and QStackedWidget are absent because
    // plainTree deals with their children itself.
    static const QList<QByteArray> whole{"QComboBox", "QTableView", "QTreeView", "QListView", "QPlainTextEdit",
                                         "QTextEdit", "QDateEdit", "QTimeEdit", "QDateTimeEdit", "QSpinBox",
                                         "QDoubleSpinBox", "QTabBar", "QHeaderView", "QScrollBar", "QMenu",
                                         "QCheckBox", "QPushButton", "QToolButton", "QLabel", "QSlider"};
    return whole.contains(kind);
}

// Makes an empty widget of the given kind through a table of constructors. The parent owns the
// result; with a null parent the caller does.
QWidget* makePlain(const QByteArray& kind, QWidget* parent)
{
    static const std::map<QByteArray, QWidget* (*)(QWidget*)> makers{
        {"QFrame", [](QWidget* p) -> QWidget* { return new QFrame(p); }},
        {"QLabel", [](QWidget* p) -> QWidget* { return new QLabel(p); }},
        {"QLineEdit", [](QWidget* p) -> QWidget* { return new QLineEdit(p); }},
        {"QComboBox", [](QWidget* p) -> QWidget* { return new QComboBox(p); }},
        {"QToolButton", [](QWidget* p) -> QWidget* { return new QToolButton(p); }},
        {"QPushButton", [](QWidget* p) -> QWidget* { return new QPushButton(p); }},
        {"QCheckBox", [](QWidget* p) -> QWidget* { return new QCheckBox(p); }},
        {"QTabWidget", [](QWidget* p) -> QWidget* { return new QTabWidget(p); }},
        {"QStackedWidget", [](QWidget* p) -> QWidget* { return new QStackedWidget(p); }},
        {"QTableView", [](QWidget* p) -> QWidget* { return new QTableView(p); }},
        {"QTreeView", [](QWidget* p) -> QWidget* { return new QTreeView(p); }},
        {"QPlainTextEdit", [](QWidget* p) -> QWidget* { return new QPlainTextEdit(p); }},
        {"QTextEdit", [](QWidget* p) -> QWidget* { return new QTextEdit(p); }},
        {"QDateEdit", [](QWidget* p) -> QWidget* { return new QDateEdit(p); }},
        {"QTimeEdit", [](QWidget* p) -> QWidget* { return new QTimeEdit(p); }},
        {"QDateTimeEdit", [](QWidget* p) -> QWidget* { return new QDateTimeEdit(p); }},
        {"QSpinBox", [](QWidget* p) -> QWidget* { return new QSpinBox(p); }},
        {"QDoubleSpinBox", [](QWidget* p) -> QWidget* { return new QDoubleSpinBox(p); }},
        {"QSlider", [](QWidget* p) -> QWidget* { return new QSlider(p); }},
        {"QMenu", [](QWidget* p) -> QWidget* { return new QMenu(p); }},
    };
    const auto it = makers.find(kind);
    // Kinds outside the table, such as QDialog or QListView, become a QWidget, which keeps the
    // count but not the cost of the real class.
    return it == makers.end() ? new QWidget(parent) : it->second(parent);
}

// The widgets a layout holds, those of its inner layouts under the inner layout's place.
void layoutWidgets(QLayout* l, QLayout* top, std::vector<std::pair<QWidget*, PlainNode::Place>>& out)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        PlainNode::Place place;
        const int at = l == top ? i : -1;
        if (auto* g = qobject_cast<QGridLayout*>(top); g && at >= 0) {
            g->getItemPosition(at, &place.row, &place.column, &place.rowSpan, &place.columnSpan);
        } else {
            // Any number from 0 up will do here, since buildPlain tests only for a negative row
            // outside a grid; the size of out also keeps the order readable.
            place.row = int(out.size());
            if (auto* b = qobject_cast<QBoxLayout*>(top); b && at >= 0) place.stretch = b->stretch(at);
        }
        // An item that is neither widget nor layout, such as a spacer, is dropped, so the copy has
        // no stretch of its own in that place.
        if (QWidget* w = item->widget()) out.emplace_back(w, place);
        else if (QLayout* inner = item->layout()) {
            // Inner layouts are collected apart and then flattened. Their own cells are thrown
            // away: three buttons in a box at grid cell (2, 1) all come out with the place (2, 1),
            // while in an outer box they get three successive rows and the stretch of the inner
            // layout.
            std::vector<std::pair<QWidget*, PlainNode::Place>> nested;
            layoutWidgets(inner, inner, nested);
            for (auto& [w, p] : nested) {
                PlainNode::Place q = place;
                if (!qobject_cast<QGridLayout*>(top)) q.row = int(out.size());
                out.emplace_back(w, q);
            }
        }
    }
}

// Declared ahead because addChild and plainTree call each other.
PlainNode plainTree(const QWidget* w);

void addChild(PlainNode& n, const QWidget* c, PlainNode::Place place)
{
    // Dialogs and other windows that are merely owned by the form are not part of what is shown
    // and are left out. A menu is a window as well but is kept, because the form pays for making
    // it.
    if (c->isWindow() && qtKind(c) != "QMenu") return;
    n.children.emplace_back(plainTree(c), place);
}

// Reads a live widget and, through addChild, the widgets below it into plain values. The result
// holds no pointer to the form, so it can be deleted before buildPlain uses the tree. Tab widgets,
// stacks and whole-made widgets return early, each for its own reason.
PlainNode plainTree(const QWidget* w)
{
    PlainNode n;
    n.kind = qtKind(w);
    n.geometry = w->geometry();
    n.minimum = w->minimumSize();
    n.maximum = w->maximumSize();
    // isHidden is true for a widget hidden itself, whereas isVisible would also be false for one
    // whose parent is not shown.
    n.hidden = w->isHidden();
    n.explicitFont = w->testAttribute(Qt::WA_SetFont);
    n.font = w->font();
    n.explicitPalette = w->testAttribute(Qt::WA_SetPalette);
    n.palette = w->palette();
    if (auto* l = qobject_cast<const QLabel*>(w)) n.text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) n.text = b->text();
    else if (auto* e = qobject_cast<const QLineEdit*>(w)) n.text = e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) n.items << c->itemText(i);
    if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
        const QAbstractItemModel* m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) n.items << m->headerData(c, Qt::Horizontal).toString();
        // The cap of 100 rows bounds the copy of a long list; a model with 250 rows gives 100
        // here.
        for (int r = 0; r < std::min(m->rowCount(), 100); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
            n.rows << row;
        }
        if (auto* t = qobject_cast<const QTableView*>(w)) n.verticalHeaderHidden = t->verticalHeader()->isHidden();
    }
    // The pages are asked for by index, because they are children of the stack inside the tab
    // widget and not of the tab widget itself. Returning here keeps that stack and the tab bar out
    // of the tree; a new QTabWidget brings its own.
    if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        n.current = t->currentIndex();
        n.tabBarHidden = t->tabBar()->isHidden();
        for (int i = 0; i < t->count(); ++i) {
            n.tabs << t->tabText(i);
            n.tabVisible << t->isTabVisible(i);
            addChild(n, t->widget(i), {});
        }
        return n;
    }
    if (auto* s = qobject_cast<const QStackedWidget*>(w)) {
        n.current = s->currentIndex();
        for (int i = 0; i < s->count(); ++i) addChild(n, s->widget(i), {});
        return n;
    }
    // The constructor called by makePlain makes these inner parts again, so walking them here
    // would build them twice.
    if (madeWhole(n.kind)) return n;
    std::vector<std::pair<QWidget*, PlainNode::Place>> laid;
    if (QLayout* l = w->layout()) {
        // LeftToRight and RightToLeft are the first two directions, so the comparison picks out
        // rows. Columns and any layout that is neither grid nor box are copied as 'V'.
        n.layout = qobject_cast<QGridLayout*>(l) ? 'G'
                   : qobject_cast<QBoxLayout*>(l) && static_cast<QBoxLayout*>(l)->direction() <= QBoxLayout::RightToLeft
                       ? 'H'
                       : 'V';
        n.margins = l->contentsMargins();
        n.spacing = l->spacing();
        layoutWidgets(l, l, laid);
    }
    // Goes through the children and not the layout, so that widgets the form placed by hand are
    // found too; those keep row -1 and later get their geometry.
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        // Qt names its internal parts with "qt_", the viewport of a scroll area for one; they come
        // with the widget that owns them.
        if (!c || c->objectName().startsWith(QLatin1String("qt_"))) continue;
        // This is Qt's private button inside a line edit. It has no public constructor to copy it
        // with, and as a child of its own it would become an extra button.
        if (qstrcmp(c->metaObject()->className(), "QLineEditIconButton") == 0) continue;
        const auto in = std::find_if(laid.begin(), laid.end(), [c](const auto& p) { return p.first == c; });
        addChild(n, c, in == laid.end() ? PlainNode::Place{} : in->second);
    }
    return n;
}

// Builds the widgets of a tree from the top down, each made with its parent, so deleting the root
// frees the whole copy. Called with a null parent it gives a window that the caller must show and
// delete.
QWidget* buildPlain(const PlainNode& n, QWidget* parent)
{
    QWidget* w = makePlain(n.kind, parent);
    if (n.explicitFont) w->setFont(n.font);
    if (n.explicitPalette) w->setPalette(n.palette);
    w->setMinimumSize(n.minimum);
    w->setMaximumSize(n.maximum);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(n.text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(n.text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(n.text);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->addItems(n.items);
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && !n.items.isEmpty()) {
        // The view is the model's parent, so both go together when the plain tree is deleted. The
        // model is filled before setModel, so the view takes it in once and does not follow each
        // item.
        auto* m = new QStandardItemModel(int(n.rows.size()), int(n.items.size()), v);
        m->setHorizontalHeaderLabels(n.items);
        for (int r = 0; r < n.rows.size(); ++r)
            for (int c = 0; c < n.rows[r].size(); ++c) m->setItem(r, c, new QStandardItem(n.rows[r][c]));
        v->setModel(m);
        if (auto* t = qobject_cast<QTableView*>(w); t && n.verticalHeaderHidden) t->verticalHeader()->hide();
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            t->addTab(buildPlain(n.children[i].first, t), n.tabs[int(i)]);
            t->setTabVisible(int(i), n.tabVisible[int(i)]);
        }
        // Set after the pages are in, since an index beyond the present pages has no effect.
        t->setCurrentIndex(n.current);
        if (n.tabBarHidden) t->tabBar()->hide();
    } else if (auto* s = qobject_cast<QStackedWidget*>(w)) {
        for (const auto& [c, place] : n.children) s->addWidget(buildPlain(c, s));
        s->setCurrentIndex(n.current);
    } else {
        QLayout* layout = nullptr;
        // Giving w to the constructor installs the layout on it, so w owns it from here.
        if (n.layout == 'G') layout = new QGridLayout(w);
        else if (n.layout) layout = new QBoxLayout(n.layout == 'H' ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, w);
        if (layout) {
            layout->setContentsMargins(n.margins);
            layout->setSpacing(n.spacing);
        }
        // Widgets join a box in the order of the children list, not by their row.
        for (const auto& [c, place] : n.children) {
            QWidget* cw = buildPlain(c, w);
            if (place.row < 0 || !layout) cw->setGeometry(c.geometry);
            else if (auto* g = qobject_cast<QGridLayout*>(layout))
                g->addWidget(cw, place.row, place.column, place.rowSpan, place.columnSpan);
            else static_cast<QBoxLayout*>(layout)->addWidget(cw, place.stretch);
        }
    }
    // Widgets below the root get their size from a layout, a page container or setGeometry; the
    // root has none of these and takes the form's size.
    if (!parent) w->resize(n.geometry.size());
    // Hidden explicitly, so that showing the root later does not show this widget with it. The
    // root itself may be hidden here too, which the caller's show() undoes.
    if (n.hidden) w->hide();
    return w;
}

int widgetCount(const QWidget* w)
{
    // Adds the widget itself to its descendants at any depth, Qt's inner parts included, so the
    // form and its copy are counted by the same rule.
    return 1 + int(w->findChildren<QWidget*>().size());
}

// The painted widgets while it is on: every paint event's receiver counted once.
class PaintCounter : public QObject {
public:
    // A filter on the application object sees events before the filters and handlers of their
    // receivers, so no widget needs to be touched.
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Counts addresses without following them, so it can be read after the widgets are deleted, as
    // detail does.
    int count() const { return int(m_painted.size()); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) m_painted.insert(o);
        // False lets the event go on to its receiver; true would stop the painting that is being
        // measured.
        return false;
    }

private:
    QSet<QObject*> m_painted;
};

int taskRows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0650'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_ISTAKIP'");
    vx::Transaction t(db);
    db.exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TEKLIF_PROJE', 'E')");
    // The two codes of user 7. The tasks below use them for REFNO % 4 = 0 and 1, so half of the
    // rows carry a code the user has.
    for (const char* k : {"ANK", "IST"}) {
        db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', :K)", {{"K", QString::fromLatin1(k)}});
        db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', :K)", {{"K", QString::fromLatin1(k)}});
    }
    // Ties user 7 to P7, who is the giver of all the tasks and the taker of one in fifty.
    db.exec("INSERT INTO PERS (PKODU, KNO) VALUES ('P7', '7')");
    const vx::Params day{{"D", QDateTime(QDate(2026, 6, 1), QTime(9, 0))}};
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    // A quarter of the tasks under each code, the rest under none or a code the user lacks.
    db.exec("INSERT INTO ISTAKIP (REFNO, GOREV, KODU, GVEREN, GALAN, ISLAH, BASTAR, ALARMGVEREN, ALARMGALAN, YETKIKODU) "
                + vx::bench::numbers(taskRows()) + "SELECT I, 'Görev ' || CAST(I AS VARCHAR(10)), 'C' || CAST(I % 9000 AS "
                "VARCHAR(5)), 'P7', 'P' || CAST(I % 50 AS VARCHAR(3)), 'A', " + d
                + ", 'H', 'H', CASE I % 4 WHEN 0 THEN 'ANK' WHEN 1 THEN 'IST' WHEN 2 THEN 'ADN' ELSE NULL END FROM N",
            day);
    t.commit();
    db.refreshStatistics();
}

// Makes the firm for one engine. A database error skips the benchmark with its message and gives
// null, so the other engine can still be measured; callers must test for null.
vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "PERS", "ISTAKIP"}),
                               [](vx::Database& db) {
                                   // The filling runs in a session of user 99; the measured
                                   // openings have their own session as user 7, whose codes set
                                   // the authority filter.
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// A task the user may see: its number is a multiple of four (code "ANK").
int visibleTask(int i)
{
    // With 1,000,000 rows the modulus is 249,999: i = 1 gives 4 * 7920 = 31680 and i = 32 gives 4
    // * 3410 = 13640. Results run from 4 to 999,996, so the row exists. At least 8 rows are
    // needed, as 4 to 7 make the modulus 0, and i must stay below about 271,000 for the product to
    // fit an int.
    return 4 * (1 + (i * 7919) % (taskRows() / 4 - 1));
}

void detail(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("7"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::registerOrganiserForms();
    // The anchor has a connection of its own, and its statement is prepared once before the loop,
    // so it times binding, executing and reading alone.
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery keyed(bareDb->handle());
    keyed.prepare("SELECT * FROM ISTAKIP WHERE REFNO = ?");
    std::vector<double> ours, anchors;
    // Shared by all the parts below and raised at each opening, so successive openings ask for
    // different tasks.
    int i = 0;
    for (auto _ : state) {
        const int refno = visibleTask(++i);
        vx::bench::Stopwatch w;
        vx::Tfistakip* form = vx::istakipAc(vx::oneRecord(QStringLiteral("REFNO"), refno));
        // Reads the number back while the form is alive; the opening may also return null, which
        // counts as not shown and is harmless to delete.
        const bool shown = form && form->istakip.FieldByName(QStringLiteral("REFNO")).asInteger() == refno;
        delete form;
        ours.push_back(w.ms());
        // Checked after the clock has been read. The return leaves out the floor and the limits,
        // which would mean nothing without a shown form; the dialog texts say what the form
        // complained of.
        if (!shown) {
            state.SkipWithError(("the task was not shown: " + host.texts().join(" | ").toStdString()).c_str());
            return;
        }
        vx::bench::Stopwatch a;
        keyed.addBindValue(refno);
        if (vx::bench::bareRead(keyed) != 1) state.SkipWithError("the anchor found no task");
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    {
        // The floor, after the tree of one opened form.
        vx::Tfistakip* form = vx::istakipAc(vx::oneRecord(QStringLiteral("REFNO"), visibleTask(++i)));
        // Taken once, outside the timing, so that the floor loops pay for building the widgets and
        // not for reading the form.
        const PlainNode tree = plainTree(form);
        state.counters["widgets"] = widgetCount(form);
        delete form;
        std::vector<double> floors, painted, floorsPainted;
        int plainWidgets = 0, paintedWidgets = 0, floorPaintedWidgets = 0;
        // As many rounds as there were timed openings, so the medians rest on equal samples.
        for (std::size_t k = 0; k < ours.size(); ++k) {
            vx::bench::Stopwatch w;
            QWidget* plain = buildPlain(tree, nullptr);
            // No event loop runs before the delete, as in the openings timed above, so what is
            // left for later painting is not in this figure.
            plain->show();
            plainWidgets = widgetCount(plain);
            delete plain;
            floors.push_back(w.ms());
        }
        // Painted: the same two, with the event loop turned once while they are on the screen.
        QCoreApplication::processEvents();
        for (std::size_t k = 0; k < ours.size(); ++k) {
            const int refno = visibleTask(++i);
            {
                // A new counter for each window keeps the counts apart. It costs the form and the
                // floor alike, as both are timed with one installed.
                PaintCounter counter;
                vx::bench::Stopwatch w;
                vx::Tfistakip* f = vx::istakipAc(vx::oneRecord(QStringLiteral("REFNO"), refno));
                QCoreApplication::processEvents();
                delete f;
                painted.push_back(w.ms());
                // Overwritten in each round, so the counters report the last window and not a sum.
                paintedWidgets = counter.count();
            }
            {
                PaintCounter counter;
                vx::bench::Stopwatch w;
                QWidget* plain = buildPlain(tree, nullptr);
                plain->show();
                QCoreApplication::processEvents();
                delete plain;
                floorsPainted.push_back(w.ms());
                floorPaintedWidgets = counter.count();
            }
        }
        const double floor = vx::bench::median(floors), anchor = vx::bench::median(anchors);
        state.counters["floor_ms"] = floor;
        // The test avoids a division by zero when no anchor was timed or its median is 0.
        state.counters["floor_vs_anchor"] = anchor > 0 ? floor / anchor : 0;
        state.counters["floor_widgets"] = plainWidgets;
        state.counters["painted_ms"] = vx::bench::median(painted);
        state.counters["floor_painted_ms"] = vx::bench::median(floorsPainted);
        state.counters["painted_widgets"] = paintedWidgets;
        state.counters["floor_painted_widgets"] = floorPaintedWidgets;
    }
    {
        // The statements one more opening sends, once the session's caches are warm.
        vx::testing::StatementCounter counter;
        // The form is deleted while the counter still lives, so statements sent on closing are
        // counted as well.
        delete vx::istakipAc(vx::oneRecord(QStringLiteral("REFNO"), visibleTask(++i)));
        state.counters["statements"] = counter.count();
        // With this variable set, the counted statements are also printed to stderr, to show which
        // ones make up the number.
        if (qEnvironmentVariableIsSet("VX_BENCH_TRACE"))
            for (const QString& s : counter.statements()) fprintf(stderr, "%s\n", qPrintable(s));
    }
    state.counters["limit_ms"] = 50;
    state.counters["limit_vs_anchor"] = 3;
}

void setup()
{
    vx::bench::registerForms({{"Istakip/Detail", detail}}, 30);
}

// The initialiser runs before main and adds this file's setup under its name; the constant exists
// for that effect.
[[maybe_unused]] const bool registered = vx::bench::addFile("istakip", setup);

} // namespace
