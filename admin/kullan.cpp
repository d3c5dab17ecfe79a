/*
 * Edits users on a card whose side tabs show the current user's authority codes, cash codes and
 * mail accounts. The live table kullan is the master, and m_side ties three further datasets to
 * their grids and to the user shown. MasterShow sets connection, filter and rights for the session
 * user, then adds the password box and places the tabs. The box is not filled from the record: its
 * text is checked in saveQuestions, written in dSetBeforePost and cleared after the post.
 */
#include "admin/kullan.h"

#include "admin/kullanh.h"
#include "admin/kullanhk.h"
#include "admin/mailaccount.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kKno = QStringLiteral("KNO");

// The strip must already have a layout, as sidePage gives it; the strip owns the button.
QToolButton* stripButton(QWidget* strip, const char* name, const QString& hint, const QString& text)
{
    auto* b = new QToolButton(strip);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text); // until an image replaces it
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    strip->layout()->addWidget(b);
    return b;
}

// One page of the side grids: a narrow button strip at the left, the grid beside it.
QWidget* sidePage(QTabWidget* pages, const QString& caption, const char* gridName, DataGrid*& grid, QWidget*& strip)
{
    // Has no parent until addTab below hands it to the tab widget, which then owns it with the
    // grid and the strip.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    strip = new QWidget(page);
    auto* buttons = new QVBoxLayout(strip);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    strip->setFixedWidth(26);
    row->addWidget(strip);
    grid = new DataGrid(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    row->addWidget(grid, 1);
    pages->addTab(page, caption);
    return page;
}

} // namespace

Tfkullan::Tfkullan(QWidget* parent)
    : TForm1(parent), kullan(nullptr, QStringLiteral("KULLAN")), kullanh(nullptr, kullanYetkiKodlari().table),
      kullanhk(nullptr, kullanKasaKodlari().table), qMailAccount(nullptr, kullanMailHesaplari().table)
{
    setObjectName(QStringLiteral("Tfkullan"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    useLiveMaster(kullan);
    // Needs the pages the TForm1 constructor made. The grids stay empty until MasterShow supplies
    // the connection.
    buildSideGrids();
}

void Tfkullan::buildSideGrids()
{
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Bilgi"));
    PageControl2 = new QTabWidget(TabGiris1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // Each sidePage call points this at the new page's strip, so a page's buttons must be added
    // before the next call.
    QWidget* strip = nullptr;
    tsYetki = sidePage(PageControl2, QStringLiteral("Yetki Kodları"), "DBGrid3", DBGrid3, strip);
    sbYetkiYeni = stripButton(strip, "sbYetkiYeni", QStringLiteral("Yetki Kod Ekle"), QStringLiteral("+"));
    sbYetkiAc = stripButton(strip, "sbYetkiAc", QStringLiteral("Yetki Kodu Düzelt"), QStringLiteral("…"));
    // The stretch pushes the buttons to the top; a button added after it would land at the bottom.
    static_cast<QVBoxLayout*>(strip->layout())->addStretch(1);
    tsKasa = sidePage(PageControl2, QStringLiteral("Kasa Kodları"), "DBGrid4", DBGrid4, strip);
    sbKasaYeni = stripButton(strip, "sbKasaYeni", QStringLiteral("Kasa Kod Ekle"), QStringLiteral("+"));
    static_cast<QVBoxLayout*>(strip->layout())->addStretch(1);
    tsMail = sidePage(PageControl2, QStringLiteral("E-Posta Hesapları"), "DBGrid2", DBGrid2, strip);
    sbYeni = stripButton(strip, "sbYeni", QStringLiteral("e-Posta Ekle"), QStringLiteral("+"));
    sbAc = stripButton(strip, "sbAc", QStringLiteral("e-Posta Düzelt"), QStringLiteral("…"));
    static_cast<QVBoxLayout*>(strip->layout())->addStretch(1);
    DBGrid2->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // PageControl2 is placed by hand, not by a layout, so eventFilter has to move it whenever the
    // page is resized.
    TabGiris1->installEventFilter(this);
    m_side.add(*DBGrid3, kullanh, kullanYetkiKodlari());
    m_side.add(*DBGrid4, kullanhk, kullanKasaKodlari());
    m_side.add(*DBGrid2, qMailAccount, kullanMailHesaplari());

    connect(sbYetkiYeni, &QToolButton::clicked, this, guarded([this] { sbYetkiYeniClick(); }));
    connect(sbYetkiAc, &QToolButton::clicked, this, guarded([this] { sbYetkiAcClick(); }));
    connect(DBGrid3, &DataGrid::activated, this, guarded([this] { sbYetkiAcClick(); }));
    connect(sbKasaYeni, &QToolButton::clicked, this, guarded([this] { sbKasaYeniClick(); }));
    connect(DBGrid4, &DataGrid::activated, this, guarded([this] { DBGrid4DblClick(); }));
    connect(sbYeni, &QToolButton::clicked, this, guarded([this] { sbYeniClick(); }));
    connect(sbAc, &QToolButton::clicked, this, guarded([this] { sbAcClick(); }));
    connect(DBGrid2, &DataGrid::activated, this, guarded([this] { sbAcClick(); }));
}

void Tfkullan::MasterShow()
{
    const QString user = session().KullaniciKodu;
    // This asks about the session user; the checks on currentKno() elsewhere ask about the user
    // shown on the card.
    const bool admin = kullanYonetici(user);
    for (QToolButton* b : {sbYetkiYeni, sbKasaYeni, sbYeni}) u4ResimYukle(23, b);
    for (QToolButton* b : {sbYetkiAc, sbAc}) u4ResimYukle(62, b);

    Database& db = dbDeri().connection();
    kullan.Connection = &db;
    SabitFiltre = kullanSabitFiltre(db, user);
    // For other users ModulKodu keeps the value it had.
    if (admin) ModulKodu = QStringLiteral("M_TNM_KULLANICI");
    // The table itself holds only the rows the list may show.
    if (!kullan.Active()) {
        // A table still open keeps its filter and fields. FormClose clears the filter and closes
        // the table, so the next opening sets both again.
        kullan.Filter = SabitFiltre;
        u4AlanlariYapBag(QStringLiteral("KULLAN"), kullan, db);
    }
    EkranKodu = QStringLiteral("0979");
    TForm1::MasterShow();

    // Hiding buttons does not cover activating a grid row, so the handlers of the code rows test
    // the right again in sideRowsEditable. The GRUPKOD and AKTIF controls may be absent from the
    // screen.
    if (!admin) {
        for (QWidget* w : {static_cast<QWidget*>(btnyeni), static_cast<QWidget*>(btniptal),
                           static_cast<QWidget*>(sbYetkiYeni), static_cast<QWidget*>(sbKasaYeni)})
            w->hide();
        for (const char* f : {"GRUPKOD", "AKTIF"})
            if (QWidget* w = u4EkranKontrolBul(GirisPaneli, QString::fromLatin1(f))) w->setEnabled(false);
    }

    // Created once, though MasterShow may run again. The null tests in the other hooks cover calls
    // that come before this point.
    if (!edtPassword) {
        edtPassword = new QLineEdit(GirisPaneli);
        edtPassword->setObjectName(QStringLiteral("edtPassword"));
        edtPassword->setEchoMode(QLineEdit::Password);
    }
    edtPassword->clear();
    edtPassword->setReadOnly(!editing());
    const Field* sifre = kullan.FindField(QStringLiteral("SIFRE"));
    // The field's size decides how long a typed password may be; a missing SIFRE or one without a
    // size counts as 255.
    edtPassword->setMaxLength(kullanSifreBoyu(sifre && sifre->Size > 0 ? sifre->Size : 255));
    if (QWidget* adi = u4EkranKontrolBul(GirisPaneli, QStringLiteral("ADI"))) {
        // The box sits 22 pixels below the top of ADI: with ADI at y 40 it goes to y 62. Without
        // ADI it keeps its default place.
        edtPassword->setGeometry(adi->x(), adi->y() + 22, 160, adi->height());
        setTabOrder(adi, edtPassword);
    }
    edtPassword->show();

    // The side rows follow the user shown, with their layouts "L_<table>" and lookups.
    m_side.show(db);
    for (DataGrid* g : {DBGrid2, DBGrid3, DBGrid4}) g->groupPanel()->hide();
    // The window grows first and the tabs are placed last, because placeSideGrids measures the
    // panel and its controls, including the password box shown above.
    ensureRoom();
    placeSideGrids();
}

void Tfkullan::ensureRoom()
{
    // Room for the card and its side grids, whatever size the window came with.
    QWidget* window = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : static_cast<QWidget*>(this);
    // Each side only grows: 800 x 400 becomes 800 x 560, and 600 x 600 becomes 680 x 600. Inside
    // an MDI area the subwindow is measured and resized, since the form only fills it.
    if (window->height() < 560 || window->width() < 680)
        window->resize(std::max(window->width(), 680), std::max(window->height(), 560));
}

void Tfkullan::showEvent(QShowEvent* e)
{
    TForm1::showEvent(e);
    // Only the first show enlarges the window here, so a smaller size chosen later survives hiding
    // and showing.
    if (!m_sized) {
        m_sized = true;
        ensureRoom();
    }
}

void Tfkullan::placeSideGrids()
{
    // Below the lowest control the screen built, to the page's edges.
    int top = 0;
    // isHidden() is true only for controls hidden on purpose, so those on a page not yet on screen
    // still count. PageControl2 is left out so that its own bottom edge cannot push it down on the
    // next call.
    for (QWidget* w : GirisPaneli->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != PageControl2 && w != btnDropDown && !w->isHidden()) top = std::max(top, w->geometry().bottom());
    top += 10;
    const QRect r = GirisPaneli->rect();
    // On a 700 x 500 panel whose lowest control ends at 190, top is 200 and the tabs get 692 x
    // 296. On a panel 300 high only 96 would remain, so the minimum of 120 applies and the tabs
    // run past the edge.
    PageControl2->setGeometry(4, top, std::max(200, r.width() - 8), std::max(120, r.height() - top - 4));
    PageControl2->show();
}

bool Tfkullan::eventFilter(QObject* o, QEvent* e)
{
    // The event still goes to the base, whose answer decides whether it is consumed.
    if (o == TabGiris1 && e->type() == QEvent::Resize && PageControl2) placeSideGrids();
    return TForm1::eventFilter(o, e);
}

QString Tfkullan::currentKno() const
{
    // A closed table or a missing KNO gives empty text, which callers take as no user.
    if (!kullan.Active()) return QString();
    const Field* f = kullan.FindField(kKno);
    return f ? f->asString() : QString();
}

void Tfkullan::Detay_Refresh()
{
    m_side.refresh();
}

void Tfkullan::MailHesaplariYenile()
{
    // Reloads the mail rows alone; the two code grids keep theirs.
    m_side.refresh(qMailAccount);
}

void Tfkullan::KayitOku()
{
    TForm1::KayitOku();
    // Text typed for the previous user must not be saved with the one just read.
    if (edtPassword) edtPassword->clear();
}

void Tfkullan::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageControl2->setCurrentWidget(tsYetki);
}

void Tfkullan::btniptalClick()
{
    // The administrator's own row is never deleted: no question, nothing done.
    if (kullan.Active() && !kullan.IsEmpty() && kullanYonetici(currentKno())) return;
    TForm1::btniptalClick();
}

void Tfkullan::saveQuestions()
{
    TForm1::saveQuestions();
    // The box is only read here; dSetBeforePost needs the same text again, so nothing in between
    // may clear it.
    kullanKaydetKontrol(kullan, edtPassword ? edtPassword->text() : QString());
}

void Tfkullan::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    // Remembered now because after the post the state no longer tells a new row from an edited
    // one.
    m_yeni = kullan.State() == DataSetState::Insert;
    kullanSifreYaz(kullan, edtPassword ? edtPassword->text() : QString());
}

void Tfkullan::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    if (edtPassword) edtPassword->clear();
    // Runs after the row is posted, with its final KNO. Should it fail, m_yeni stays set, but the
    // next dSetBeforePost works it out afresh.
    if (m_yeni) kullanYeniSonrasi(currentKno());
    m_yeni = false;
}

void Tfkullan::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    if (edtPassword) edtPassword->clear();
}

void Tfkullan::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    // KNO is read while the row is still there; after the delete currentKno() would no longer give
    // this user.
    kullanSilmeOncesi(dbDeri().connection(), currentKno());
}

void Tfkullan::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    if (edtPassword) edtPassword->clear();
}

void Tfkullan::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    // The box is no data-bound control, so it has to be told of each change of state; it takes
    // typing only while the record is being edited.
    if (edtPassword) edtPassword->setReadOnly(!editing());
}

bool Tfkullan::FormClose()
{
    // When the base refuses to close, the table stays open with its filter.
    if (!TForm1::FormClose()) return false;
    kullan.Filter.clear();
    if (kullan.Active()) kullan.Close();
    return true;
}

// Side rows carry the user's KNO, so a user not yet saved cannot have them; the session user must
// also be the administrator.
bool Tfkullan::sideRowsEditable() const
{
    return kullanYonetici(session().KullaniciKodu) && kullan.Active() && kullan.State() != DataSetState::Insert;
}

void Tfkullan::sbYetkiYeniClick()
{
    // The administrator is asked about twice: as the session user, who must be one, and as the
    // user shown, who must not be.
    if (!sideRowsEditable() || kullanYonetici(currentKno())) return;
    kullanhAc(sideRowOptions(true));
}

FormOptions Tfkullan::sideRowOptions(bool yeni)
{
    return {.yeni = yeni, .liste = QStringLiteral("1"), .kod = currentKno(), .owner = this};
}

bool Tfkullan::sideRowFilter(DataSet& rows, const QString& field, FormOptions& o) const
{
    // On false the options are left as they were, and the callers then open nothing.
    if (!rows.Active() || rows.IsEmpty()) return false;
    const QString code = rows.FieldByName(field).asString();
    if (code.isEmpty()) return false;
    o.parametreler = {{QStringLiteral("KNO"), currentKno()}, {field, code}};
    // For YETKIKODU the text is "KNO=:KNO AND YETKIKODU=:YETKIKODU". The second parameter is named
    // after the field, so its name must match the one bound in the line above. field comes from
    // constants in this class, never from typed text.
    o.filtre = QStringLiteral("KNO=:KNO AND ") + field + QStringLiteral("=:") + field;
    return true;
}

void Tfkullan::sbYetkiAcClick()
{
    if (!sideRowsEditable()) return;
    FormOptions o = sideRowOptions(false);
    if (sideRowFilter(kullanh, QStringLiteral("YETKIKODU"), o)) kullanhAc(o);
}

void Tfkullan::sbKasaYeniClick()
{
    if (!sideRowsEditable() || kullanYonetici(currentKno())) return;
    kullanhkAc(sideRowOptions(true));
}

void Tfkullan::DBGrid4DblClick()
{
    // This tab has no edit button; activating a row is the way in, under the same test.
    if (!sideRowsEditable()) return;
    FormOptions o = sideRowOptions(false);
    if (sideRowFilter(kullanhk, QStringLiteral("KASAKOD"), o)) kullanhkAc(o);
}

void Tfkullan::sbYeniClick()
{
    // An account needs the code of a user.
    if (currentKno().trimmed().isEmpty()) return;
    // Mail accounts do not go through sideRowsEditable, so this also works for a session user who
    // is not the administrator.
    mailaccountAc(true, currentKno(), QString(), QString());
}

void Tfkullan::sbAcClick()
{
    if (!qMailAccount.Active() || qMailAccount.IsEmpty()) return;
    // Turned into a number first, so the condition holds digits only: row 42 gives "REFNO=42".
    const qlonglong refno = qMailAccount.FieldByName(QStringLiteral("REFNO")).value().toLongLong();
    mailaccountAc(false, currentKno(), QStringLiteral("REFNO=") + QString::number(refno), QStringLiteral("1"));
}

Tfkullan* kullanAc()
{
    auto* f = openMdiForm<Tfkullan>(nullptr);
    // openMdiForm leaves this call to its caller; without it the form has no connection, filter or
    // password box.
    f->MasterShow();
    return f;
}

} // namespace vx
