/*
 * Edits a single database record in a two-tab window, one tab for text fields and one for a logo
 * picture. The controls are bound to dsServis, which FormShow connects to the data module's table
 * after opening it afresh. The button handlers only call Edit, Post or Cancel; the state change
 * that follows comes back through OnStateChange to stateChange, which enables the buttons. Closing
 * asks FormClose first, and only when it agrees is the table detached, taken out of any pending
 * edit and closed.
 */
#include "admin/firma.h"

#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// One row of the first tab. The width becomes the maximum length of a single-line edit; a memo row
// gets a fixed height instead.
struct FirmField {
    const char* caption;
    const char* field;
    int width;
    bool memo;
};

const FirmField kFields[] = {
    {"Firma adı", "FIRMAADI", 100, false}, {"Adres", "FIRADRES1", 255, true}, {"Şehir", "SEHIR", 15, false},
    {"Web Site", "WEBSITE", 30, false},    {"E-Mail", "FIREMAIL", 30, false}, {"V.Daire", "FVERDAIRE", 15, false},
    {"V.No", "FVERNO", 15, false},         {"Banka", "BANKA", 30, false},     {"IBAN", "IBAN", 30, false},
    {"Telefon ", "FIRTEL", 30, false},     {"Fax", "FIRFAX", 30, false},
};

} // namespace

Tffirma::Tffirma(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ffirma"));
    setWindowTitle(QStringLiteral("Firma Bilgileri"));
    // An accepted close deletes the form, so it must be created with new; a refused close leaves
    // it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);
    dsServis.AutoEdit = false;

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    btnDuzelt = bar->addBarButton("btnDuzelt", QStringLiteral("Dü&zelt"), QStyle::SP_FileDialogDetailedView);
    btnKaydet = bar->addBarButton("btnKaydet", QStringLiteral("&Kaydet"), QStyle::SP_DialogSaveButton);
    btnVazgec = bar->addBarButton("btnVazgec", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton);
    bar->addSeparator();
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(bar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(TabSheet1);
    int row = 0;
    for (const FirmField& f : kFields) {
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), TabSheet1), row, 0, f.memo ? Qt::AlignTop : Qt::Alignment());
        QWidget* w;
        if (f.memo) {
            auto* m = new DBMemo(TabSheet1);
            m->setDataSource(&dsServis);
            m->setDataField(QString::fromLatin1(f.field));
            m->setFixedHeight(60);
            w = m;
        } else {
            auto* e = new DBEdit(TabSheet1);
            e->setDataSource(&dsServis);
            e->setDataField(QString::fromLatin1(f.field));
            e->setMaxLength(f.width);
            w = e;
        }
        w->setObjectName(QString::fromLatin1(f.field));
        grid->addWidget(w, row++, 1);
    }
    // The counter is now one past the last field, 11 for the 11 entries of kFields, so this empty
    // row takes the spare height and the fields stay together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Firma Bilgileri"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* logoLay = new QVBoxLayout(TabSheet2);
    FIRLOGO = new DBImage(TabSheet2);
    FIRLOGO->setObjectName(QStringLiteral("FIRLOGO"));
    FIRLOGO->setDataSource(&dsServis);
    FIRLOGO->setDataField(QStringLiteral("FIRLOGO"));
    FIRLOGO->setContextMenuPolicy(Qt::CustomContextMenu);
    logoLay->addWidget(FIRLOGO);
    PageControl1->addTab(TabSheet2, QStringLiteral("Firma Logosu"));
    lay->addWidget(PageControl1, 1);

    PopupMenu1 = new QMenu(this);
    mKes = PopupMenu1->addAction(QStringLiteral("Kes"));
    mKes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mKopyala = PopupMenu1->addAction(QStringLiteral("Kopyala"));
    mKopyala->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mYapistir = PopupMenu1->addAction(QStringLiteral("Yapıştır"));
    mYapistir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mTemizle = PopupMenu1->addAction(QStringLiteral("Temizle"));
    mTemizle->setShortcut(QKeySequence(Qt::Key_Delete));
    // The keys act only while the logo has the focus, which is why the actions are also added to
    // FIRLOGO. With a wider context, Ctrl+C or Delete would compete with the same keys in the text
    // fields.
    for (QAction* a : {mKes, mKopyala, mYapistir, mTemizle}) a->setShortcutContext(Qt::WidgetShortcut);
    FIRLOGO->addActions({mKes, mKopyala, mYapistir, mTemizle});
    connect(FIRLOGO, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(FIRLOGO->mapToGlobal(p)); });

    connect(btnDuzelt, &QToolButton::clicked, this, guarded([this] { btnDuzeltClick(); }));
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { btnKaydetClick(); }));
    connect(btnVazgec, &QToolButton::clicked, this, guarded([this] { btnVazgecClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, [this] { closeForm(*this); });
    connect(mKes, &QAction::triggered, this, guarded([this] { mKesClick(); }));
    connect(mKopyala, &QAction::triggered, this, guarded([this] { mKopyalaClick(); }));
    connect(mYapistir, &QAction::triggered, this, guarded([this] { mYapistirClick(); }));
    connect(mTemizle, &QAction::triggered, this, guarded([this] { mTemizleClick(); }));
    dsServis.OnStateChange = [this](DataSource&) { stateChange(); };
    // Sets the starting state by hand. It must follow the creation of the buttons and of mTemizle,
    // which stateChange uses without a check.
    stateChange();
    resize(520, 420);
}

Tffirma::~Tffirma()
{
    // The table belongs to the data module, so the link is also cut for a form destroyed without a
    // closeEvent. The child controls still exist at this point.
    dsServis.setDataSet(nullptr);
}

TableDataSet& Tffirma::table() const
{
    return dbDeri().servis();
}

// With no rows, Append puts the table into Insert, so the form opens with Kaydet and Vazgeç
// enabled and Düzelt disabled. With a row it opens for browsing.
void Tffirma::FormShow()
{
    PageControl1->setCurrentIndex(0);
    TableDataSet& t = table();
    if (t.Active()) t.Close();
    t.Open();
    dsServis.setDataSet(&t);
    t.First();
    if (t.IsEmpty()) t.Append();
    stateChange();
}

void Tffirma::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends this event again when a hidden window is shown once more; a second FormShow would
    // close the table under a running edit. The flag is set before the call, so a failed opening
    // is not retried either.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void Tffirma::stateChange()
{
    const DataSetState s = dsServis.State();
    const bool editing = s == DataSetState::Edit || s == DataSetState::Insert;
    // Browsing enables only Düzelt of these four, Edit and Insert enable the other three, and
    // Inactive enables none.
    btnDuzelt->setEnabled(!editing && s != DataSetState::Inactive);
    btnKaydet->setEnabled(editing);
    btnVazgec->setEnabled(editing);
    mTemizle->setEnabled(editing);
}

void Tffirma::btnDuzeltClick()
{
    table().Edit();
}

void Tffirma::btnKaydetClick()
{
    table().Post();
}

void Tffirma::btnVazgecClick()
{
    table().Cancel();
}

// Outside Edit and Insert mTemizleClick does nothing, so a cut then only copies.
void Tffirma::mKesClick()
{
    mKopyalaClick();
    mTemizleClick();
}

void Tffirma::mKopyalaClick()
{
    if (!FIRLOGO->picture().isNull()) QApplication::clipboard()->setImage(FIRLOGO->picture());
}

void Tffirma::mYapistirClick()
{
    // A clipboard with text or nothing in it gives a null image, and the current logo stays.
    const QImage img = QApplication::clipboard()->image();
    if (!img.isNull()) FIRLOGO->setPicture(img);
}

void Tffirma::mTemizleClick()
{
    const DataSetState s = dsServis.State();
    if (s == DataSetState::Edit || s == DataSetState::Insert) FIRLOGO->setPicture(QImage());
}

void Tffirma::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        closeForm(*this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tffirma::closeEvent(QCloseEvent* e)
{
    // Stays false when FormClose throws, as on a failed Post, so the close is refused.
    bool ok = false;
    runGuarded([&] { ok = FormClose(); });
    if (!ok) {
        e->ignore();
        return;
    }
    // Detached first, so that the controls do not follow the Cancel and Close below.
    dsServis.setDataSet(nullptr);
    TableDataSet& t = table();
    if (t.Active()) {
        // FormClose also agrees to an edit without changes and leaves it pending. The blank record
        // that FormShow appends to an empty table, for instance, is dropped here.
        if (t.State() == DataSetState::Edit || t.State() == DataSetState::Insert) t.Cancel();
        t.Close();
    }
    QWidget::closeEvent(e);
}

// A typed change is not dropped without a question: "Evet" saves it (a failed save keeps
// the form open), "Hayır" drops it, "Vazgeç" keeps the form open.
bool Tffirma::FormClose()
{
    TableDataSet& t = table();
    if (!t.Active() || (t.State() != DataSetState::Edit && t.State() != DataSetState::Insert)) return true;
    // Brings text still held by the focused control into the record; without it Modified could
    // miss the last field typed.
    t.UpdateRecord();
    if (!t.Modified()) return true;
    raise();
    switch (u4Mesaj(QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"), QStringLiteral("Uyarı"), 3)) {
    case mrYes: t.Post(); return true;
    case mrNo: t.Cancel(); return true;
    default: return false;
    }
}

} // namespace vx
