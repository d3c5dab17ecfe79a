/*
 * Builds report windows from a list of declared buttons and carries out what the buttons do. The
 * constructor lays out the bar and the body or pages; setToolBar() turns each declaration into a
 * button and an entry in m_entries, which later lookups, page changes and key presses read. A
 * press goes through run() to the declared function or the standard handler, and "Liste" ends in
 * the form's listele(). Panel and grid are made on first request. After a change of entries or
 * page, applyPage() sets the buttons' enabled state anew. addBarButtons() offers the same
 * declarations to other forms, without entries or standard handlers.
 */
#include "framework/reportform.h"

#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/plainform.h"

#include <QAction>
#include <QKeyEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Only the pointer of `name` is kept, and buttons are looked up by it later, so it must stay valid
// as long as the window; a string literal does.
ReportButton standardButton(ReportAction a, const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    ReportButton b;
    b.action = a;
    b.name = name;
    b.caption = caption;
    b.icon = icon;
    return b;
}

bool granted(const ReportButton& b)
{
    if (b.rightModule.isEmpty()) return true;
    return b.rightCode.isEmpty() ? u4ModulYetkiKontrol(b.rightModule, false)
                                 : u4AltYetkiKontrol(b.rightModule, b.rightCode, false);
}

// One declared button on the bar: a click runs `press`, its key presses it while enabled,
// its pointer is filled.
QToolButton* addButton(BilgiGirisBar* bar, QWidget* form, const ReportButton& b, std::function<void()> press)
{
    // A default QSize is invalid, so only a declaration given a size, as by textOnly(), gets the
    // text button.
    QToolButton* button = b.textSize.isValid() ? bar->addTextButton(b.name, b.caption, b.textSize)
                                               : bar->addBarButton(b.name, b.caption, b.icon);
    QObject::connect(button, &QToolButton::clicked, form, guarded(std::move(press)));
    if (!b.shortcut.isEmpty()) {
        auto* s = new QShortcut(b.shortcut, form);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, form, guarded([button] {
                    if (button->isEnabled()) button->click();
                }));
    }
    if (b.out) *b.out = button;
    return button;
}

} // namespace

void addBarButtons(BilgiGirisBar* bar, QWidget* form, const QList<ReportButton>& buttons)
{
    for (const ReportButton& b : buttons) {
        if (b.separatorBefore) bar->addSeparator();
        std::function<void()> press = b.onClick;
        QToolButton* button = addButton(bar, form, b, [press] {
            if (press) press();
        });
        if (!granted(b)) button->setEnabled(false);
    }
}

ReportButton ReportButton::liste(const char* name, const QString& caption)
{
    return standardButton(ReportAction::Liste, name, caption, QStyle::SP_FileDialogDetailedView);
}

ReportButton ReportButton::rapor(const char* name, const QString& caption)
{
    return standardButton(ReportAction::Rapor, name, caption, QStyle::SP_FileIcon);
}

ReportButton ReportButton::excel(const char* name, const QString& caption)
{
    return standardButton(ReportAction::Excel, name, caption, QStyle::SP_DialogSaveButton);
}

ReportButton ReportButton::listeDizayni(const char* name, const QString& caption)
{
    return standardButton(ReportAction::ListeDizayni, name, caption, QStyle::SP_FileDialogListView);
}

ReportButton ReportButton::cikis(const char* name, const QString& caption)
{
    return standardButton(ReportAction::Cikis, name, caption, QStyle::SP_DialogCloseButton);
}

ReportButton ReportButton::tamam(const char* name, const QString& caption)
{
    return liste(name, caption).textOnly(QSize(76, 44));
}

ReportButton ReportButton::tamamCikis(const char* name)
{
    return cikis(name, QStringLiteral("Çı&kış")).textOnly(QSize(76, 44));
}

ReportButton ReportButton::own(const char* name, const QString& caption, QStyle::StandardPixmap icon,
                               std::function<void()> onClick)
{
    ReportButton b = standardButton(ReportAction::Own, name, caption, icon);
    b.onClick = std::move(onClick);
    return b;
}

// Paged keeps separate hosts for panel and grid; the other shapes use the window itself for both
// and leave m_pages and m_listBody null, which the methods below test to tell a paged report.
template <class Base>
ReportWindow<Base>::ReportWindow(const char* name, const QString& caption, Shape shape, QWidget* parent)
    : Base(parent), m_shape(shape)
{
    this->setObjectName(QLatin1String(name));
    this->setWindowTitle(caption);

    m_bar = new BilgiGirisBar(this);
    m_bar->setObjectName(QStringLiteral("ToolBar1"));
    switch (shape) {
    case Shape::Body:
        m_body = queryWindowBody(*this, m_bar);
        m_queryHost = m_listHost = this;
        break;
    case Shape::Flush: {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_bar);
        m_body = layout;
        m_queryHost = m_listHost = this;
        break;
    }
    case Shape::Paged: {
        m_queryHost = new QWidget(this);
        m_queryHost->setObjectName(QStringLiteral("Sorgu"));
        m_body = new QVBoxLayout(m_queryHost);
        m_body->addStretch();
        m_listHost = new QWidget(this);
        m_listHost->setObjectName(QStringLiteral("Liste"));
        m_listBody = new QVBoxLayout(m_listHost);
        m_listBody->setContentsMargins(0, 0, 0, 0);
        m_pages = new QStackedWidget(this);
        // The order matters: index 0 is the query page and 1 the list page in onListPage() and the
        // show methods.
        m_pages->addWidget(m_queryHost);
        m_pages->addWidget(m_listHost);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_bar);
        layout->addWidget(m_pages, 1);
        break;
    }
    }
}

template <class Base>
ReportWindow<Base>::~ReportWindow()
{
    // Child widgets are deleted only after this body, so the grid lets go of its data set while
    // the window's child objects still exist.
    if (m_grid) m_grid->setDataSet(nullptr);
}

// On the unpaged shapes widgets stack in the order they are made, so asking for the grid first
// would put it above the panel.
template <class Base>
QueryPanel* ReportWindow<Base>::queryPanel()
{
    if (!m_panel) {
        m_panel = new QueryPanel(m_queryHost);
        addBelowPanel(m_panel);
    }
    return m_panel;
}

template <class Base>
void ReportWindow<Base>::addBelowPanel(QWidget* w)
{
    // One before the end is just above the stretch: with only the stretch, count() is 1 and the
    // panel goes to 0; the next widget goes to 1, below the panel.
    if (m_shape == Shape::Paged)
        m_body->insertWidget(m_body->count() - 1, w);
    else
        m_body->addWidget(w);
}

template <class Base>
DataGrid* ReportWindow<Base>::resultGrid()
{
    if (!m_grid) {
        m_grid = new DataGrid(m_listHost);
        m_grid->setObjectName(QStringLiteral("cxGrid1"));
        m_grid->setEditable(false);
        (m_listBody ? m_listBody : m_body)->addWidget(m_grid, 1);
    }
    return m_grid;
}

// The handlers call through `this`, so a form's own raporla() or listele() is what runs. Own gives
// an empty function, which run() skips.
template <class Base>
std::function<void()> ReportWindow<Base>::standardHandler(ReportAction a)
{
    switch (a) {
    case ReportAction::Liste: return [this] { listeClick(); };
    case ReportAction::Rapor: return [this] { raporla(); };
    case ReportAction::Excel: return [this] { excelGonder(); };
    case ReportAction::ListeDizayni: return [this] { listeDizayni(); };
    case ReportAction::Cikis: return [this] { cikis(); };
    case ReportAction::Own: break;
    }
    return {};
}

template <class Base>
QToolButton* ReportWindow<Base>::make(const ReportButton& b)
{
    // Entries are only ever added, so a button's place among them stays.
    const qsizetype at = m_entries.size();
    // Keeps the index, not a reference: the list may move its entries as it grows. The entry
    // itself is added below, before a click can arrive.
    QToolButton* button = addButton(m_bar, this, b, [this, at] { run(m_entries.at(at)); });
    // The right is read once and stored; greying the button is left to the caller's applyPage().
    Entry e{b, button, granted(b)};
    if (!e.decl.onClick) e.decl.onClick = standardHandler(b.action);
    m_entries << e;
    return button;
}

template <class Base>
void ReportWindow<Base>::run(const Entry& e)
{
    if (e.decl.onClick) e.decl.onClick();
}

template <class Base>
void ReportWindow<Base>::setToolBar(const QList<ReportButton>& buttons)
{
    for (const ReportButton& b : buttons) {
        if (b.separatorBefore) m_bar->addSeparator();
        make(b);
    }
    applyPage();
}

// With A, separator, B on the bar, asking for B finds it at index 2 and returns the separator at
// 1, so what is inserted does not split B from its separator. On null the callers leave the new
// item at the end.
template <class Base>
QAction* ReportWindow<Base>::placeBefore(const char* name) const
{
    QToolButton* target = button(name);
    const QList<QAction*> actions = m_bar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (m_bar->widgetForAction(actions[i]) != target) continue;
        return i > 0 && actions[i - 1]->isSeparator() ? actions[i - 1] : actions[i];
    }
    return nullptr;
}

// With A, separator, B on the bar, a button N declared with a separator and put before B is first
// appended, then moved to give A, N, separator, B; its own separator makes it A, separator, N,
// separator, B.
template <class Base>
QToolButton* ReportWindow<Base>::insertButton(const char* before, const ReportButton& b)
{
    QAction* at = placeBefore(before);
    // Made on the bar's end, then moved into its place.
    QToolButton* made = make(b);
    QAction* added = m_bar->actions().constLast();
    if (at) {
        m_bar->removeAction(added);
        m_bar->insertAction(at, added);
    }
    if (b.separatorBefore) m_bar->insertSeparator(added);
    applyPage();
    return made;
}

template <class Base>
void ReportWindow<Base>::insertWidget(const char* before, QWidget* w)
{
    if (QAction* at = placeBefore(before))
        m_bar->insertWidget(at, w);
    else
        m_bar->addWidget(w);
}

template <class Base>
QToolButton* ReportWindow<Base>::button(const char* name) const
{
    for (const Entry& e : m_entries)
        if (qstrcmp(e.decl.name, name) == 0) return e.button;
    return nullptr;
}

template <class Base>
void ReportWindow<Base>::setButtonPage(const char* name, ButtonPage page)
{
    for (Entry& e : m_entries)
        if (qstrcmp(e.decl.name, name) == 0) e.decl.page = page;
    applyPage();
}

template <class Base>
const typename ReportWindow<Base>::Entry* ReportWindow<Base>::entry(ReportAction a) const
{
    for (const Entry& e : m_entries)
        if (e.decl.action == a) return &e;
    return nullptr;
}

template <class Base>
QToolButton* ReportWindow<Base>::button(ReportAction a) const
{
    const Entry* e = entry(a);
    return e ? e->button : nullptr;
}

template <class Base>
bool ReportWindow<Base>::onListPage() const
{
    return m_pages && m_pages->currentIndex() == 1;
}

// Overwrites each button's enabled state from its stored right and its page, so a setEnabled() by
// the form lasts only until the next call. For a Query button on the list page the test is false
// == true, so it is greyed; on the query page false == false leaves it on.
template <class Base>
void ReportWindow<Base>::applyPage()
{
    const bool list = onListPage();
    for (const Entry& e : std::as_const(m_entries)) {
        bool on = e.granted;
        if (m_pages && e.decl.page != ButtonPage::Both) on = on && (e.decl.page == ButtonPage::List) == list;
        e.button->setEnabled(on);
        if (m_pages && e.decl.action == ReportAction::Cikis) {
            e.button->setText(list ? QStringLiteral("Geri") : e.decl.caption);
            e.button->setIcon(this->style()->standardIcon(list ? QStyle::SP_ArrowBack : e.decl.icon));
        }
    }
}

template <class Base>
void ReportWindow<Base>::showQueryPage()
{
    if (m_pages) m_pages->setCurrentIndex(0);
    applyPage();
}

template <class Base>
void ReportWindow<Base>::showListPage()
{
    if (m_pages) m_pages->setCurrentIndex(1);
    applyPage();
}

template <class Base>
void ReportWindow<Base>::listeClick()
{
    if (!m_pages) {
        listele();
        return;
    }
    // Runs before the page changes, so an aborted check leaves the user on the criteria.
    listeOncesi();
    showListPage();
    listele();
    if (m_grid) m_grid->setFocus();
}

template <class Base>
void ReportWindow<Base>::raporla()
{
    formSeams().DBGridYazdir(resultGrid(), this->windowTitle(), QString());
}

template <class Base>
void ReportWindow<Base>::excelGonder()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().cxGridExcelAc(resultGrid());
}

template <class Base>
void ReportWindow<Base>::listeDizayni()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, dizaynBasligi.isEmpty() ? this->windowTitle() : dizaynBasligi, layoutCode,
                              QStringLiteral("01"), QStringLiteral("L"));
}

// On a paged report two presses are needed from the list: the first goes back to the query page,
// the second closes.
template <class Base>
void ReportWindow<Base>::cikis()
{
    if (onListPage()) {
        showQueryPage();
        return;
    }
    closeForm(*this);
}

// Runs what the exit button declares, so a form's own onClick also answers Esc; with no exit
// button it does nothing.
template <class Base>
void ReportWindow<Base>::escape()
{
    if (const Entry* e = entry(ReportAction::Cikis)) run(*e);
}

template <class Base>
void ReportWindow<Base>::keyPressEvent(QKeyEvent* e)
{
    const Entry* liste = entry(ReportAction::Liste);
    // Stays empty, so that Enter runs nothing here, when the form cleared enterListe, has no
    // "Liste" button or a greyed one, or shows the list page.
    std::function<void()> onEnter;
    if (enterListe && liste && liste->button->isEnabled() && !onListPage()) onEnter = [this, liste] { run(*liste); };
    std::function<void()> onEscape;
    if (escapeCikis) onEscape = [this] { escape(); };
    if (!formKey(e, onEnter, onEscape)) Base::keyPressEvent(e);
}

// The member bodies are defined here and not in the header, so another base class needs its own
// instantiation here and an extern line there.
template class ReportWindow<QWidget>;
template class ReportWindow<QDialog>;

// Closing deletes the form, so it must be made with new, and a pointer to it must not be used
// after the close.
ReportForm::ReportForm(const char* name, const QString& caption, Shape shape, QWidget* parent)
    : ReportWindow(name, caption, shape, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ReportDialog::ReportDialog(const char* name, const QString& caption, Shape shape, QWidget* parent)
    : ReportWindow(name, caption, shape, parent)
{
}

} // namespace vx
