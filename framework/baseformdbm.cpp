/*
 * Gives a form for one table its two pages, a list and an entry page, and the commands that carry
 * a record between them. The constructor builds the widgets and binds the record's events to
 * overridable hooks; MasterShow then reads the design, makes m_cycle and opens the list, so the
 * saving and deleting commands depend on it having run. The record is either dSet, loaded and
 * written through m_cycle, or a live table set by useLiveMaster that writes its own row.
 * m_currentPage holds the page the form has accepted, and showPage and pageChanged keep it in step
 * with the tabs. Commands report trouble by Abort or through m_lastSave, which the leaving and
 * closing paths read.
 */
#include "framework/baseformdbm.h"

#include "framework/dictionaryrules.h"

#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vx {

namespace {

// Shared by leaving the entry page and closing the form, so both ask in the same words.
const QString kSaveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");

// The bar must already have its layout. Buttons join at its end, so the order of the calls is the
// order on the screen.
QToolButton* toolButton(QWidget* bar, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(60, 44);
    bar->layout()->addWidget(b);
    return b;
}

void separator(QWidget* bar)
{
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bar->layout()->addWidget(line);
}

// The menu button's place on its page: the top right corner, moved right of the designed
// controls beside it where the page is too narrow for both.
QPoint operationsCorner(const QWidget& page, const QWidget& button)
{
    constexpr int kTop = 4;
    constexpr int kGap = 4;
    // right() of a Qt rectangle is its last pixel, hence the + 1 below. On a page 600 wide an 80
    // wide button starts at 518; a control in its band whose right() is 550 pushes it to 550 + 1 +
    // 4 = 555, partly past the edge rather than over the control.
    int x = page.width() - button.width() - 2;
    // Controls count if they carry etYapilan and cross the button's band: with a height of 22 that
    // is y below 26 and bottom at 4 or lower. isHidden is asked instead of isVisible, because a
    // control on a page not yet on screen is not visible but still takes its place.
    for (const QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != &button && !w->isHidden() && (u4KontrolTag(w) & etYapilan) && w->y() < kTop + button.height()
            && w->geometry().bottom() >= kTop)
            x = std::max(x, w->geometry().right() + 1 + kGap);
    return {x, kTop};
}

// Splits a semicolon list into trimmed names and drops the blanks: "KOD; ;AD " gives KOD and AD.
// An empty text gives an empty list.
QStringList names(const QString& list)
{
    QStringList out;
    for (const QString& n : list.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) out << n.trimmed();
    return out;
}

} // namespace

// dSource starts on dSet; useLiveMaster can move it to a table later. The widgets come before the
// page fields below, which point at them.
TfBaseFormDBM::TfBaseFormDBM(QWidget* parent) : TfBaseFormDB(parent), dSource(&dSet)
{
    m_bindFormShow = false;
    resize(600, 460);
    dSource.AutoEdit = false;
    buildComponents();

    // The record's events reach the hooks; a descendant overrides the hooks, never the events.
    bindRecordEvents(dSet);
    dSource.OnStateChange = [this](DataSource&) { dSourceStateChange(); };

    // FormCreate
    m_currentPage = TabSheet2;
    // m_currentPage is already the list here, so a page signal raised by this call finds nothing
    // to do in pageChanged.
    PageControl1->setCurrentWidget(TabSheet2);
    // MasterShow hands this panel to u4EkranYap and puts the menu button on it. The first entry
    // tab serves unless another panel is set before then.
    GirisPaneli = TabGiris1;
}

// Run for dSet by the constructor and again for a live table. The handlers capture this, so the
// form has to outlive any event of the set bound here.
void TfBaseFormDBM::bindRecordEvents(DataSet& d)
{
    d.BeforeEdit = [this](DataSet&) { dSetBeforeEdit(); };
    d.BeforePost = [this](DataSet&) {
        // The hook goes first: if it throws, no rollback message has been registered for this
        // post.
        dSetBeforePost();
        baslikYazimiBasladi();
    };
    d.AfterPost = [this](DataSet&) {
        // A live table has written its row by now; dSet's is written by KayitYaz.
        if (liveMaster()) baslikYazildi();
        dSetAfterPost();
    };
    d.AfterCancel = [this](DataSet&) { dSetAfterCancel(); };
    d.BeforeDelete = [this](DataSet&) { dSetBeforeDelete(); };
    d.AfterDelete = [this](DataSet&) { dSetAfterDelete(); };
    d.OnNewRecord = [this](DataSet& r) {
        // Column defaults go in before the hook, so a descendant's dSetNewRecord finds them and
        // can replace them.
        applyColumnDefaults(r, DosyaAdi);
        dSetNewRecord();
    };
}

// Call it before MasterShow, which builds m_cycle on whatever master() returns at that moment.
// Only the address is kept: the caller owns the table and must keep it alive while the form uses
// it.
void TfBaseFormDBM::useLiveMaster(DataSet& table)
{
    m_master = &table;
    bindRecordEvents(table);
    dSource.setDataSet(&table);
}

TfBaseFormDBM::~TfBaseFormDBM()
{
    // A form freed without being closed still gives its record back.
    if (m_cycle && editing()) {
        // An exception leaving a destructor would end the program, so a failed release is dropped
        // here.
        try {
            m_cycle->release();
        } catch (...) {
        }
    }
    // The child widgets go while the form's own members still exist. Left to QWidget's destructor
    // they would be deleted after dSource, which was handed out to build the entry controls.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Only creates and wires the widgets; nothing here reads the database. Rights, tab visibility and
// the contents of the menu are settled in MasterShow.
void TfBaseFormDBM::buildComponents()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Buttons hide and show by themselves, which a tool bar's widgets cannot.
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* tools = new QHBoxLayout(ToolBar1);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(1);
    separator(ToolBar1);
    btnyeni = toolButton(ToolBar1, QStringLiteral("btnyeni"), QStringLiteral("Ye&ni Kayıt"));
    btniptal = toolButton(ToolBar1, QStringLiteral("btniptal"), QStringLiteral("İp&tal"));
    btnedit = toolButton(ToolBar1, QStringLiteral("btnedit"), QStringLiteral("Dü&zelt"));
    btnpost = toolButton(ToolBar1, QStringLiteral("btnpost"), QStringLiteral("&Kaydet"));
    btncancel = toolButton(ToolBar1, QStringLiteral("btncancel"), QStringLiteral("&Vazgeç"));
    separator(ToolBar1);
    btnCikis = toolButton(ToolBar1, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    // The stretch must stay the last item: addOperationsMenu inserts its button just before it.
    tools->addStretch(1);
    root->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    // The pages take their place before they are filled: a filled page moved into the tab
    // widget would have its fonts, palettes and styles worked out a second time.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Liste"));
    buildListPage();

    // Entry page
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("&Giriş"));
    auto* entryLayout = new QVBoxLayout(TabSheet1);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    pnlArzGirisZemin = new QWidget(TabSheet1);
    pnlArzGirisZemin->setObjectName(QStringLiteral("pnlArzGirisZemin"));
    auto* zemin = new QVBoxLayout(pnlArzGirisZemin);
    zemin->setContentsMargins(0, 0, 0, 0);
    PageGiris = new QTabWidget(pnlArzGirisZemin);
    PageGiris->setObjectName(QStringLiteral("PageGiris"));
    TabGiris1 = new QWidget;
    TabGiris1->setObjectName(QStringLiteral("TabGiris1"));
    PageGiris->addTab(TabGiris1, QStringLiteral("Sayfa 1"));
    zemin->addWidget(PageGiris);
    entryLayout->addWidget(pnlArzGirisZemin);
    btnDropDown = new QToolButton(TabGiris1);
    btnDropDown->setObjectName(QStringLiteral("btnDropDown"));
    btnDropDown->setToolTip(QStringLiteral("İşlemler"));
    // Labelled, so a user finds the form's commands without knowing the arrow.
    btnDropDown->setText(QStringLiteral("İşlemler"));
    btnDropDown->setArrowType(Qt::DownArrow);
    btnDropDown->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Measured after the text, arrow and style are set, since each of them changes the size hint.
    btnDropDown->setFixedSize(btnDropDown->sizeHint().width() + 4, 22);
    // The menu button is for the mouse and Ctrl+M: a new record starts in its first field.
    btnDropDown->setFocusPolicy(Qt::NoFocus);
    // Hidden until MasterShow finds at least one command in ppMenu.
    btnDropDown->hide();
    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));

    connect(btnyeni, &QToolButton::clicked, this, guarded([this] { btnyeniClick(); }));
    connect(btniptal, &QToolButton::clicked, this, guarded([this] { btniptalClick(); }));
    connect(btnedit, &QToolButton::clicked, this, guarded([this] { btneditClick(); }));
    connect(btnpost, &QToolButton::clicked, this, guarded([this] { btnpostClick(); }));
    connect(btncancel, &QToolButton::clicked, this, guarded([this] { btncancelClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
    connect(btnDropDown, &QToolButton::clicked, this, guarded([this] { btnDropDownClick(); }));
    // Connected after the pages are added: adding the first tab emits currentChanged, and
    // pageChanged would compare it with an m_currentPage not yet set.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int i) { pageChanged(i); }));
    connect(PageGiris, &QTabWidget::currentChanged, this, guarded([this] { PageGirisChange(); }));
    edt_ara->installEventFilter(this);
    ToolBar1->installEventFilter(this);
    pn_ara->installEventFilter(this);
    // ToolBar1CustomDraw, pn_araCustomDraw: the entry colours of the theme as a gradient.
    paintGradientUnder(*ToolBar1);
    paintGradientUnder(*pn_ara);
}

// True for a changed row and for a new one alike. Being in edit does not mean that something was
// typed; unsavedChanges answers that.
bool TfBaseFormDBM::editing() const
{
    return master().State() == DataSetState::Edit || master().State() == DataSetState::Insert;
}

// A blank ListeKodu falls back to the table name: STOK gives L_STOK.
QString TfBaseFormDBM::listeDizaynKodu() const
{
    return ListeKodu.trimmed().isEmpty() ? QStringLiteral("L_") + DosyaAdi : ListeKodu;
}

// False after a new-record opening or with ListeGizle set to 1. Cancelling an insert, deleting and
// leaving then close the form, as there is no list to go back to.
bool TfBaseFormDBM::listTabVisible() const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(TabSheet2));
}

bool TfBaseFormDBM::onEntryPage() const
{
    // Reads m_currentPage and not the tab widget, which may already stand on a page that
    // pageChanged is about to turn back.
    return m_currentPage == TabSheet1;
}

// --- MasterShow ---------------------------------------------------------------------

void TfBaseFormDBM::takeDeclaration(const FormDeclaration& d)
{
    applyDeclaration(*this, d);
    if (!d.caption.isEmpty()) setWindowTitle(d.caption);
}

// Prepares the form for use. The order matters: the screen design fills the required fields, the
// key fields complete the list's columns, and both go into the policy from which m_cycle is made;
// the list and the record open after that.
void TfBaseFormDBM::MasterShow()
{
    const std::pair<int, QToolButton*> glyphs[] = {{1, SpeedButton1}, {20, sbExcelExport}, {21, sbSorgu}, {50, sbListDiz}};
    for (const auto& [image, button] : glyphs)
        if (!u4ResimYukle(image, button)) button->setText(button->toolTip()); // no image list: its name
    arrangeListBar();
    // A connection set by the form beforehand is kept; otherwise the application's shared one is
    // used.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    if (!Baglanti) throw DbError(QStringLiteral("Veritabanı bağlantısı yok"));
    // A single entry page needs no tabs. The count is taken here, so pages from addEntryPage
    // belong before this point.
    PageGiris->tabBar()->setVisible(PageGiris->count() > 1);
    // A ready-made query rules out query mode and the fixed filter; both are switched off so that
    // the choice of list further down falls to ListeSQL.
    if (!ListeSQL.isEmpty()) {
        SorguModu = false;
        SabitFiltre.clear();
    }
    // Nothing is being edited yet. From here on dSourceStateChange switches these two with the
    // record's state.
    btnpost->setEnabled(false);
    btncancel->setEnabled(false);

    if (liveMaster()) {
        if (auto* t = dynamic_cast<TableDataSet*>(&master()); t && DosyaAdi.isEmpty()) DosyaAdi = t->TableName.toUpper();
        // Remembers whether the caller had the set open, as FormClose gives it back in that
        // condition.
        MasterAcikti = master().Active();
    } else {
        u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    }
    if (!master().Active()) m_shown.add(master(), DosyaAdi, *Baglanti);
    EkAlanlariYap();
    // Emptied first, because u4EkranYap receives both by reference, and a form without a screen
    // code must not keep names from an earlier showing.
    EklemeAlanlari.clear();
    ZorunluAlanlar.clear();
    if (!EkranKodu.trimmed().isEmpty())
        u4EkranYap(this, EkranKodu, &dSource, GirisPaneli, EklemeAlanlari, ZorunluAlanlar);

    QString baslik;
    m_shape = GridDef();
    u4ListeSahaYapBag(&m_shape, listeDizaynKodu(), baslik, ListeAlanlari, *Baglanti, DosyaAdi);
    // The first designed column is the starting sort field; with no columns there is none.
    m_sortField = m_shape.columns.isEmpty() ? QString() : m_shape.columns.first().fieldName;
    // Without designed columns the list selects every column, which includes the keys, so the step
    // that adds missing keys is skipped.
    if (ListeAlanlari.trimmed().isEmpty()) ListeAlanlari = QStringLiteral("*");

    AnahtarAlanlar = readKeyFields(dbDeri().connection(), DosyaAdi);
    AnahtarAlanlariAyarla();
    if (ListeAlanlari != QLatin1String("*")) {
        // A key is matched by its whole column name ("KOD" is not in "STOKKOD"), so the
        // list always carries the key values the entry page loads by.
        QStringList items;
        for (const QString& i : listpage::selectItems(ListeAlanlari)) items << listpage::itemName(i);
        // Walked backwards because each missing key is put in front. With keys SIRKET and KOD and
        // the list "AD", the steps give "KOD,AD" and then "SIRKET,KOD,AD", so the keys end up in
        // their own order.
        for (auto it = AnahtarAlanlar.crbegin(); it != AnahtarAlanlar.crend(); ++it)
            if (!items.contains(it->toUpper())) ListeAlanlari = *it + u',' + ListeAlanlari;
    }

    RecordCyclePolicy policy = singleTablePolicy(DosyaAdi, AnahtarAlanlar);
    policy.writer = nullptr; // dSetAfterPost writes through KayitYaz
    policy.requiredFields = names(ZorunluAlanlar);
    policy.fieldChecks = !EkranKodu.trimmed().isEmpty();
    // A live table writes and deletes its own rows, so the cycle is left without locks, revision
    // copy and deleter for it.
    if (liveMaster()) {
        policy.locks = false;
        policy.revisionCopy = false;
        policy.deleter = nullptr;
    }
    // Comes last, so a descendant can change any setting made above, those for a live table
    // included.
    adjustPolicy(policy);
    // From here on the hooks have a cycle to work with. Until now they did nothing, which is why
    // each of them checks m_cycle.
    m_cycle = std::make_unique<RecordCycle>(master(), *Baglanti, std::move(policy));
    // Both steps run before the save's transaction. The codes come first: if that check throws,
    // the user is not asked any question about a record that cannot be saved.
    m_cycle->beforeTransaction = [this] {
        requireDictionaryCodes(master(), DosyaAdi);
        saveQuestions();
    };
    m_cycle->beforeDeleteTransaction = [this] { deleteQuestions(); };

    if (ListeSQL.isEmpty() && SorguModu) {
        ListeSQLHazirla();
    } else if (ListeSQL.isEmpty()) {
        // With the columns "KOD,AD", the table STOK and the filter "AKTIF=1" this becomes "select
        // KOD,AD from STOK where AKTIF=1". A blank filter adds no where clause.
        TemelSQL = QStringLiteral("select ") + ListeAlanlari + QStringLiteral(" from ") + DosyaAdi;
        if (!SabitFiltre.trimmed().isEmpty()) TemelSQL += QStringLiteral(" where ") + SabitFiltre;
    } else {
        TemelSQL = ListeSQL;
    }
    // A new-record opening does without the list, so code that reads qry has to check that it
    // exists and is open.
    if (!YeniKayitModu) openList();
    if (liveMaster()) {
        auto* t = dynamic_cast<TableDataSet*>(&master());
        // A table that brings its own key fields keeps them.
        if (t && t->KeyFields.isEmpty()) t->KeyFields = AnahtarAlanlar;
        // The table holds only the record on the entry page, read by its key: open it
        // with no row until one is chosen or typed. With the list hidden the entry page
        // shows the list's row at once: the table reads that row now, and the entry page
        // takes it without reading it again.
        if (t && !t->Active()) {
            m_readAtShow.clear();
            // Filled only when the list is hidden and has a row. Otherwise m_readAtShow stays
            // empty and the table opens without a row.
            if (ListeGizle == QLatin1String("1") && qry && qry->Active() && !qry->IsEmpty())
                for (const QString& k : AnahtarAlanlar) m_readAtShow << qry->FieldByName(k).value();
            t->openByKey(m_readAtShow);
        } else if (!master().Active()) {
            master().Open();
            master().First();
        }
    }

    // On a first showing the list is already the current page, so TabSheet2Show does not run here.
    showPage(TabSheet2);
    indexkey_al();
    if (listTabVisible()) edt_ara->setFocus();

    // The base's entries anew; those the form added before stay.
    qDeleteAll(m_tabanIslemleri);
    m_tabanIslemleri.clear();
    // Each entry is also noted in m_tabanIslemleri, which is how the next showing tells the base's
    // entries from the form's own.
    const auto tabanIslemi = [this](const QString& baslik, void (TfBaseFormDBM::*calistir)()) {
        QAction* a = ppMenu->addAction(baslik);
        connect(a, &QAction::triggered, this, guarded([this, calistir] { (this->*calistir)(); }));
        m_tabanIslemleri << a;
    };
    // The history entry needs both the right and a table that keeps revisions.
    if (u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_LOGVIEW"), false)
        && readTableInfo(dbDeri().connection(), DosyaAdi).keepsRevisions)
        tabanIslemi(QStringLiteral("Kayıt Geçmişi"), &TfBaseFormDBM::mKayitGecmisiClick);
    if (u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EKRDIZAYN"), false)
        && !EkranKodu.trimmed().isEmpty())
        tabanIslemi(QStringLiteral("Ekran Dizaynı"), &TfBaseFormDBM::mEkranDizayniClick);
    if (!ppMenu->isEmpty()) placeOperationsButton();
    else btnDropDown->hide();

    if (YeniKayitModu) {
        // The list page goes first and the entry page is shown before the append, so the new
        // record starts with its page in place. The list was not opened, so TabSheet1Show has no
        // row to load and just opens the set.
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
        showPage(TabSheet1);
        btnpost->setVisible(true);
        btnedit->setVisible(true);
        btniptal->setVisible(false);
        btnyeni->setVisible(false);
        if (!master().Active()) master().Open();
        master().Append();
        focusFirstControl(TabGiris1);
    }

    // Set after the new-record block, so the UPD right decides about btnedit in that mode too. New
    // and delete keep the hidden state given above when YeniKayitModu is on.
    const bool upd = u4AltYetkiKontrol(ModulKodu, QStringLiteral("UPD"), false);
    btnedit->setVisible(upd);
    if (!YeniKayitModu) {
        btnyeni->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), false));
        btniptal->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("DEL"), false));
    }
    // isHidden and not isVisible: while the form itself is not on screen, isVisible is false for
    // all of its buttons.
    if (!btnedit->isHidden() || !btnyeni->isHidden()) {
        btncancel->setVisible(true);
        btnpost->setVisible(true);
    }
    if (ListeGizle == QLatin1String("1")) {
        // Hiding the current tab can make Qt select the next one, which goes through pageChanged
        // and is turned back when the list is empty. showPage then brings up the entry page
        // whatever the list holds.
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
        showPage(TabSheet1);
    }
    // Only the entry page shown by this opening takes the row read above.
    m_readAtShow.clear();
}

// --- Pages ----------------------------------------------------------------------------

bool TfBaseFormDBM::PageControl1Changing()
{
    // An open list without rows has no record to show, so the entry page is refused. A new record
    // gets there all the same, because btnyeniClick uses showPage.
    if (m_currentPage == TabSheet2 && qry && qry->Active() && qry->IsEmpty()) return false;
    return true;
}

// Returns whether the caller may go on. Force skips the empty-list check. For the list page it
// answers true without switching; going back to the list is showPage's work.
bool TfBaseFormDBM::SayfaDegistir(QWidget* Page, bool Force)
{
    if (Page == TabSheet2) return true;
    if (!Force && !PageControl1Changing()) return false;
    showPage(Page);
    return true;
}

void TfBaseFormDBM::showPage(QWidget* page)
{
    // Switches without any question or check; callers ask first where that is needed. The page's
    // Show handler runs only on a real change, so showing the current page again does not reload
    // the record.
    const bool changed = page != m_currentPage;
    // The flag makes pageChanged ignore the signal this call raises; without it the code's own
    // switch would be treated as a user's click.
    m_switching = true;
    PageControl1->setCurrentWidget(page);
    m_switching = false;
    // Set before the Show handler runs, because that handler can switch again: a record found gone
    // sends readLiveRecord back to the list.
    m_currentPage = page;
    if (!changed) return;
    if (page == TabSheet1) TabSheet1Show();
    else TabSheet2Show();
}

// A tab the user clicked: the leave check, and the question about unsaved changes.
void TfBaseFormDBM::pageChanged(int index)
{
    if (m_switching) return;
    QWidget* page = PageControl1->widget(index);
    if (page == m_currentPage) return;
    // Qt has already changed the tab when the signal arrives, so refusing means putting the
    // accepted page back, again behind m_switching.
    auto back = [this] {
        m_switching = true;
        PageControl1->setCurrentWidget(m_currentPage);
        m_switching = false;
    };
    if (page != TabSheet2 && !PageControl1Changing()) return back();
    if (m_currentPage == TabSheet1) {
        bool stay = true;
        // A save started by the question can throw. The tab goes back first and the exception then
        // travels on, so the tabs and m_currentPage still agree.
        try {
            stay = !askToLeaveEntry();
        } catch (...) {
            back();
            throw;
        }
        if (stay) return back();
    }
    m_currentPage = page;
    if (page == TabSheet1) TabSheet1Show();
    else TabSheet2Show();
}

bool TfBaseFormDBM::askToLeaveEntry()
{
    // True means the page may be left. A record in edit without changes passes unasked;
    // TabSheet2Show cancels that edit afterwards.
    if (!editing()) return true;
    if (!unsavedChanges()) return true;
    // Yes saves and No cancels; any other answer, such as closing the box, keeps the user on the
    // entry page.
    switch (u4Mesaj(kSaveQuestion, QStringLiteral("Uyarı"), 3)) {
    case mrYes:
        btnpostClick();
        // A save that failed keeps the user's changes on the screen.
        return m_lastSave == RecordCycle::Result::Done;
    case mrNo: btncancelClick(); return true;
    default: return false;
    }
}

void TfBaseFormDBM::TabSheet1Show()
{
    // Deleting works on the record loaded here, so the button is live on this page and switched
    // off by TabSheet2Show.
    btniptal->setEnabled(true);
    // The list's row is loaded and goes straight into edit. If the user lacks the UPD right,
    // dSourceStateChange cancels that edit and the record stays readable. If KayitOku aborts, Edit
    // is not reached.
    if (qry && qry->Active() && !qry->IsEmpty()) {
        KayitOku();
        master().Edit();
    } else if (!master().Active()) {
        master().Open();
    }
    PageGiris->setCurrentWidget(TabGiris1);
    // Called directly, since the tab signal does not come when TabGiris1 was already the current
    // tab.
    PageGirisChange();
    focusFirstControl(TabGiris1);
}

void TfBaseFormDBM::TabSheet2Show()
{
    btniptal->setEnabled(false);
    // Cancel comes before Close, so that an edit still open passes through dSetAfterCancel and its
    // lock is given back.
    if (master().Active()) master().Cancel();
    if (!liveMaster()) master().Close(); // a live table stays open
    edt_ara->setFocus();
}

QMenu* TfBaseFormDBM::addOperationsMenu(const char* menuName, QToolButton*& button)
{
    // The caller receives the button through the reference and fills the returned menu. Both
    // belong to the form's widget tree and are not to be deleted by the caller.
    button = new QToolButton(ToolBar1);
    button->setObjectName(QStringLiteral("sbIslemler"));
    button->setText(QStringLiteral("İşlemler"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    // The last layout item is the stretch, so count() - 1 places the button after the existing
    // ones and keeps it on the left.
    if (auto* l = qobject_cast<QBoxLayout*>(ToolBar1->layout())) l->insertWidget(l->count() - 1, button);
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(menuName));
    button->setMenu(menu);
    return menu;
}

QAction* TfBaseFormDBM::addOperation(QMenu* menu, const char* caption, const QKeySequence& key,
                                     std::function<void()> handler)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setShortcut(key);
    // This context counts the widgets an action was added to, so the key works while the focus is
    // on the form or a child of it, not in other windows.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a); // the shortcut works on the form without the menu open
    // Without a handler the action is still made and returned, and the caller connects it.
    if (handler) connect(a, &QAction::triggered, this, guarded(std::move(handler)));
    return a;
}

void TfBaseFormDBM::placeOperationsButton()
{
    // Changing the parent hides a widget in Qt, hence the show() below. Raising it keeps it above
    // the designed controls.
    btnDropDown->setParent(GirisPaneli);
    // The filter lets the button follow the panel's width. Installing it again on a later showing
    // does no harm: Qt keeps one entry per filter object.
    GirisPaneli->installEventFilter(this);
    btnDropDown->move(operationsCorner(*GirisPaneli, *btnDropDown));
    btnDropDown->show();
    btnDropDown->raise();
}

QWidget* TfBaseFormDBM::addEntryPage(const char* name, const char* caption)
{
    // Created without a parent; PageGiris takes ownership when the tab is added. The caption is
    // read as UTF-8, so Turkish letters in a literal survive.
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    PageGiris->addTab(w, QString::fromUtf8(caption));
    return w;
}

void TfBaseFormDBM::PageGirisChange()
{
    QWidget* page = PageGiris->currentWidget();
    // The button follows the user to the current entry page. On the first tab its host is
    // GirisPaneli, which may be a panel other than the tab itself. An empty menu leaves the button
    // where it is.
    QWidget* host = page == TabGiris1 || !page ? GirisPaneli : page;
    if (btnDropDown->parentWidget() != host && !ppMenu->isEmpty()) {
        btnDropDown->setParent(host);
        host->installEventFilter(this);
        btnDropDown->move(operationsCorner(*host, *btnDropDown));
        btnDropDown->show();
    }
}

void TfBaseFormDBM::focusFirstControl(QWidget* page)
{
    QWidget* first = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the page and skips widgets outside it. With no suitable control the focus stays where it
    // was.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w)) continue;
        if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && !w->isHidden()) {
            first = w;
            break;
        }
    }
    if (first) first->setFocus();
}

void TfBaseFormDBM::btnDropDownClick()
{
    // The button's place is in the page it sits on: the menu opens under it from there.
    u4PopupGoster(btnDropDown->parentWidget(), btnDropDown, ppMenu);
}

void TfBaseFormDBM::mKayitGecmisiClick()
{
    // Without an open record or key fields this condition stands alone and the log of the whole
    // table is shown; otherwise it is narrowed to the record's key. For STOK the table read is
    // STOK_LOG.
    QString where = QStringLiteral("LOGTIP<>'R'");
    if (!AnahtarAlanlar.isEmpty() && master().Active() && !master().IsEmpty())
        where += QStringLiteral(" and ") + m_cycle->keyLiteralCondition();
    formSeams().LogViewMAc(QStringLiteral("Kayıt Geçmişi (") + windowTitle() + u')', DosyaAdi + QStringLiteral("_LOG"),
                           QString(), this, where, EkranKodu);
}

void TfBaseFormDBM::mEkranDizayniClick()
{
    // The page that holds the button decides which design opens: its Hint property carries the
    // screen code.
    QWidget* host = btnDropDown->parentWidget();
    formSeams().formdizaynAc(host ? host->property("Hint").toString() : EkranKodu);
}

// --- The record -------------------------------------------------------------------------

void TfBaseFormDBM::KayitOku()
{
    if (!qry || !qry->Active()) return;
    // While the flag is set, dSourceStateChange skips its rights check and dSetAfterPost does not
    // write. Done clears it on every way out, the early returns and exceptions included; left set,
    // later edits would go unchecked.
    Yukleniyor = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Yukleniyor};
    if (liveMaster()) {
        // An edit left open on the previous row is dropped before another row is read.
        if (master().State() != DataSetState::Browse && master().Active()) master().Cancel();
        QVariantList values;
        for (const QString& k : AnahtarAlanlar) values << qry->FieldByName(k).value();
        if (auto* t = dynamic_cast<TableDataSet*>(&master())) {
            // Taken and emptied in one step, so the row read by MasterShow is used at most once.
            // It counts only if the list's key values still match and the table holds a row; a
            // later visit reads again.
            const QVariantList readAtShow = std::exchange(m_readAtShow, {});
            if (!values.isEmpty() && values == readAtShow && t->Active() && t->byKey() && !t->IsEmpty()) return;
            readLiveRecord(*t, values);
            return;
        }
        // A live set that is not a table: the row of the list's first four keys in it.
        if (!master().Active()) master().Open();
        // With five keys the first four are compared, and the names and the values are cut alike,
        // so they stay paired.
        const QStringList keys = AnahtarAlanlar.mid(0, 4);
        if (!keys.isEmpty()) master().Locate(keys.join(u';'), values.mid(0, 4));
        return;
    }
    m_cycle->load(m_cycle->keyValuesOf(*qry));
}

void TfBaseFormDBM::readLiveRecord(TableDataSet& table, const QVariantList& keyValues)
{
    table.openByKey(keyValues);
    if (!table.IsEmpty()) return;
    // Gone since the list was read: said once, and the list shows what is there now.
    u4Uyari(m_cycle->policy().texts.recordGone);
    requeryList(false);
    showPage(TabSheet2);
    // Stops TabSheet1Show and btneditClick before they put a row that no longer exists into edit.
    // The list has been refreshed and shown by then.
    Abort();
}

bool TfBaseFormDBM::unsavedChanges()
{
    // Not a plain question: UpdateRecord runs on the record before Modified is read, so the order
    // of the two lines counts.
    master().UpdateRecord();
    return master().Modified();
}

void TfBaseFormDBM::KayitYaz()
{
    if (liveMaster()) return; // the table writes its own row
    m_cycle->replaceRow();
}

void TfBaseFormDBM::dSetBeforeEdit()
{
    // The lock is asked for before the edit begins. m_cycle is null until MasterShow builds it,
    // and an edit before that goes without a lock.
    if (m_cycle) m_cycle->lock();
}

void TfBaseFormDBM::dSetBeforePost() {}

void TfBaseFormDBM::dSetAfterPost()
{
    if (!m_cycle) return;
    // The row is written before the lock is released. If KayitYaz throws, unlock is not reached
    // and the record stays locked for the user who is still working on it.
    if (!Yukleniyor) KayitYaz();
    baslikYazildi();
    m_cycle->unlock();
}

void TfBaseFormDBM::baslikYazimiBasladi()
{
    // Needs a message to show and a running transaction, since the warning hangs on that
    // transaction's rollback.
    if (BaslikYazimHatasi.isEmpty() || !Baglanti || !Baglanti->inTransaction()) return;
    *m_baslikBekliyor = true;
    // Captures the flag's pointer and the text, not this, so the callback does not depend on the
    // form. Two posts in one transaction register two callbacks: the first to run warns and clears
    // the flag, and the second finds it cleared and stays silent.
    Baglanti->onRollback([bekliyor = m_baslikBekliyor, mesaj = BaslikYazimHatasi] {
        if (!*bekliyor) return;
        *bekliyor = false;
        u4Uyari(mesaj);
    });
}

void TfBaseFormDBM::dSetAfterCancel()
{
    if (m_cycle) m_cycle->unlock();
}

void TfBaseFormDBM::dSetBeforeDelete()
{
    if (m_cycle) m_cycle->lockForDelete();
}

void TfBaseFormDBM::dSetAfterDelete()
{
    if (m_cycle) m_cycle->unlock();
}

void TfBaseFormDBM::dSetNewRecord() {}

void TfBaseFormDBM::dSourceStateChange()
{
    const DataSetState st = dSource.State();
    if (!Yukleniyor) {
        // Rights are enforced here, on the state itself, so every way into edit or insert is
        // covered, the automatic edit in TabSheet1Show included.
        const bool refused = (st == DataSetState::Edit && !u4AltYetkiKontrol(ModulKodu, QStringLiteral("UPD"), false))
                             || (st == DataSetState::Insert && !u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), false));
        if (refused) {
            if (YeniKayitModu && st == DataSetState::Insert) {
                // A form opened just for a new record has nothing left to offer without the INS
                // right, so it hides, cancels and closes. In the other cases cancelling is enough
                // and the form stays.
                hide();
                u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), true);
                master().Cancel();
                close();
            } else {
                master().Cancel();
            }
            // The buttons are left to the state change that the cancel brings about.
            return;
        }
    }
    const bool edit = st == DataSetState::Edit || st == DataSetState::Insert;
    btnpost->setEnabled(edit);
    btncancel->setEnabled(edit);
    btnedit->setEnabled(!edit);
    // The fields listed in EklemeAlanlari can be filled in a new record only; in edit and browse
    // they are disabled. Names without a widget are skipped.
    for (const QString& name : names(EklemeAlanlari))
        if (QWidget* w = findChild<QWidget*>(name)) w->setEnabled(st == DataSetState::Insert);
    if (st == DataSetState::Insert) PageGiris->setCurrentIndex(0);
}

// --- Toolbar ----------------------------------------------------------------------------

void TfBaseFormDBM::btnpostClick()
{
    if (!m_cycle) return;
    // A click handler returns nothing, so the result is kept for askToLeaveEntry, btnyeniClick and
    // FormCloseQuery, which go on only after Done.
    m_lastSave = m_cycle->save();
    // A refused save aborts the caller's work too. Any result other than Refused or Done returns
    // normally and leaves the list as it was.
    if (m_lastSave == RecordCycle::Result::Refused) Abort();
    // A live table's list comes back on the row before the saved one.
    if (m_lastSave == RecordCycle::Result::Done) requeryList(liveMaster());
}

void TfBaseFormDBM::btniptalClick()
{
    const bool listShown = listTabVisible();
    if (master().Active() && !master().IsEmpty() && m_cycle) {
        // The guards look at the record while it is still there, before the cycle removes
        // anything.
        checkDeleteGuards(m_cycle->db(), master(), deleteGuards);
        if (m_cycle->remove() == RecordCycle::Result::Refused) Abort();
    }
    // With the list showing, the deleted row has to leave it, so it is queried again. Without a
    // list there is nothing to return to and the form closes.
    if (listShown) {
        requeryList(true);
        showPage(TabSheet2);
    } else {
        close();
    }
}

void TfBaseFormDBM::btneditClick()
{
    // Coming from the list, the page change itself loads the row and starts the edit. An empty
    // list refuses the change and nothing happens.
    if (onEntryPage() || SayfaDegistir(TabSheet1, false)) {
        if (!master().Active()) return;
        // A card that sat on the screen is read again: the edit starts from the row as it stands.
        auto* t = dynamic_cast<TableDataSet*>(&master());
        // Only a record resting in browse is read again. One just loaded from the list is normally
        // in edit already, so it is not read twice.
        if (liveMaster() && t && t->byKey() && master().State() == DataSetState::Browse && !master().IsEmpty()) {
            QVariantList values;
            for (const QString& k : AnahtarAlanlar) values << master().FieldByName(k).value();
            readLiveRecord(*t, values);
        }
        master().Edit();
    }
}

void TfBaseFormDBM::btnyeniClick()
{
    if (editing()) {
        // An open record is saved without a question before the new one starts.
        btnpostClick();
        // The record on screen stays when its save failed.
        if (m_lastSave != RecordCycle::Result::Done) Abort();
    }
    // showPage rather than SayfaDegistir, so an empty list does not stop the first record from
    // being entered.
    if (!onEntryPage()) showPage(TabSheet1);
    if (!master().Active()) master().Open();
    // Showing the entry page may just have put the list's row into edit. That edit is cancelled
    // here so the insert starts clean.
    if (master().State() == DataSetState::Edit) master().Cancel();
    master().Insert();
    focusFirstControl(TabGiris1);
}

void TfBaseFormDBM::btncancelClick()
{
    // Read before Cancel, which ends the insert state.
    const bool inserting = master().State() == DataSetState::Insert;
    if (master().Active()) master().Cancel();
    // A cancelled insert without a list closes the form, and an empty list takes the user back to
    // it. In other cases the entry page stays with the record out of edit.
    if (!listTabVisible() && inserting) close();
    else if (qry && qry->Active() && qry->IsEmpty()) showPage(TabSheet2);
}

void TfBaseFormDBM::btnCikisClick()
{
    // Here the question about unsaved changes is left to closeEvent. Leaving the entry page for
    // the list asks it below instead.
    if (!listTabVisible() || m_currentPage == TabSheet2) {
        close();
        return;
    }
    if (!askToLeaveEntry()) Abort();
    showPage(TabSheet2);
}

// --- Closing and keys ---------------------------------------------------------------------

bool TfBaseFormDBM::FormCloseQuery()
{
    if (onEntryPage() && editing()) {
        if (unsavedChanges()) {
            // Brings the form to the front, so the user sees which record the question is about.
            raise();
            switch (u4Mesaj(kSaveQuestion, QStringLiteral("Uyarı"), 3)) {
            case mrYes:
                try {
                    btnpostClick();
                } catch (const SilentAbort&) {
                    // A refused save arrives as a silent abort and simply means stay open. Other
                    // exceptions go on to closeEvent, where the close is refused as well.
                    return false;
                }
                // A save that failed keeps the form open with the user's changes.
                if (m_lastSave != RecordCycle::Result::Done) return false;
                break;
            case mrNo: btncancelClick(); break;
            default: return false;
            }
        }
    }
    return true;
}

bool TfBaseFormDBM::FormClose()
{
    if (!FormCloseQuery()) return false;
    // A record in edit without changes gets here unasked, and its lock must still be given back.
    if (m_cycle && editing()) m_cycle->release();
    if (liveMaster() && master().Active()) master().Cancel();
    // A live set the caller had open stays open. dSet, and a live set that was closed before
    // MasterShow, are closed.
    if (!liveMaster() || !MasterAcikti) {
        master().Close();
    } else if (auto* t = dynamic_cast<TableDataSet*>(&master()); t && t->byKey()) {
        // The caller's table comes back with the rows it had opened.
        t->clearKey();
        t->Close();
        t->Open();
    }
    return true;
}

void TfBaseFormDBM::closeEvent(QCloseEvent* e)
{
    // Answering the question can itself call close(), for instance when a new record is cancelled
    // without a list. That nested close is accepted at once instead of asking again.
    if (m_closing) {
        e->accept();
        return;
    }
    // Stays false if FormClose throws, so an error keeps the form open.
    bool ok = false;
    m_closing = true;
    runGuarded([&] { ok = FormClose(); });
    m_closing = false;
    if (ok) {
        m_closing = true; // a close asked for inside the handlers is this one
        e->accept();
    } else {
        e->ignore();
    }
}

void TfBaseFormDBM::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is taken off so that Enter and the digits of the keypad act like those of
    // the main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    // The branches that know their key leave this true; the last one clears it, and the key goes
    // on to the base class unless a menu command takes it.
    bool handled = true;
    runGuarded([&] {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // The key arrives once (no separate character follows), so EnterYut stays clear.
            if (m_currentPage == TabSheet2) {
                SayfaDegistir(TabSheet1, false);
            } else {
                focusNextChild();
            }
        } else if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
            btnCikisClick();
        } else if (key == Qt::Key_S && mods == Qt::ControlModifier && m_currentPage == TabSheet2) {
            sbSorguClick();
        } else if (key == Qt::Key_M && mods == Qt::ControlModifier && onEntryPage()) {
            btnDropDownClick();
        } else if (key >= Qt::Key_1 && key <= Qt::Key_9 && mods == Qt::AltModifier && onEntryPage()) {
            // The digit counts the visible tabs. With tabs 0, 1 and 2 and tab 1 hidden, the list
            // is 0 and 2, so Alt+2 gives n = 1 and opens tab 2. A digit beyond the last tab is
            // swallowed without effect.
            QList<int> shown;
            for (int i = 0; i < PageGiris->count(); ++i)
                if (PageGiris->isTabVisible(i)) shown << i;
            const int n = key - Qt::Key_1;
            if (n < shown.size()) PageGiris->setCurrentIndex(shown[n]);
        } else if (key == Qt::Key_B && mods == Qt::ControlModifier) {
            focusPreviousChild();
        } else {
            handled = false;
            if (!onEntryPage()) return;
            // The key and its modifiers are joined into one sequence so they can be compared with
            // the menu's shortcuts. The first visible, enabled match runs and ends the search.
            const QKeySequence pressed(int(mods) | key);
            for (QAction* a : ppMenu->actions())
                if (a->isVisible() && a->isEnabled() && a->shortcut() == pressed) {
                    a->trigger();
                    handled = true;
                    break;
                }
        }
    });
    if (handled) e->accept();
    else TfBaseFormDB::keyPressEvent(e);
}

void TfBaseFormDBM::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click on the entry page, where no control has a menu of its own, opens the
    // form's commands.
    const bool any = std::any_of(ppMenu->actions().cbegin(), ppMenu->actions().cend(),
                                 [](const QAction* a) { return a->isVisible() && !a->isSeparator(); });
    if (!onEntryPage() || !any) {
        TfBaseFormDB::contextMenuEvent(e);
        return;
    }
    ppMenu->popup(e->globalPos());
    e->accept();
}

bool TfBaseFormDBM::eventFilter(QObject* o, QEvent* e)
{
    // The search panel's width decides the layout of the list bar, so each resize arranges it
    // again. The event itself still goes on to the base.
    if (o == pn_ara && e->type() == QEvent::Resize) arrangeListBar();
    // The menu button keeps to the right edge of the page it sits on, clear of its fields.
    if (e->type() == QEvent::Resize && o == btnDropDown->parentWidget())
        btnDropDown->move(operationsCorner(*static_cast<QWidget*>(o), *btnDropDown));
    // Up, Down and the page keys in the search edit move the list.
    if (o == edt_ara && e->type() == QEvent::KeyPress
        && searchKeyToList(DBGrid1->view(), edt_ara, *static_cast<QKeyEvent*>(e)))
        return true;
    return TfBaseFormDB::eventFilter(o, e);
}

void TfBaseFormDBM::resizeEvent(QResizeEvent* e)
{
    // The base goes first, so the corner is worked out after its own resize work.
    TfBaseFormDB::resizeEvent(e);
    if (btnDropDown->isVisible() && btnDropDown->parentWidget())
        btnDropDown->move(operationsCorner(*btnDropDown->parentWidget(), *btnDropDown));
}

} // namespace vx
