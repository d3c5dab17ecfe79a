/*
 * Shows expense lines with their totals, moves them through approval and posts approved ones to
 * cash or credit card. After construction mastershow has to run: it finds the user's personnel
 * code and rights and sets Acildi, without which SorguAc does nothing. SorguAc is the centre: it
 * reads the totals and builds the list anew, and the show buttons, the approval steps, the posting
 * loops and closing entry forms all end there. The list lives in m_q; the grid only points to it,
 * so it is detached before m_q is replaced or destroyed.
 */
#include "finance/masrafyonetim.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "finance/financeshared.h"
#include "finance/listwindow.h"
#include "finance/masrafavans.h"
#include "finance/masrafgiris.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/reportform.h"
#include "reporting/ultimdbreport.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// mastershow applies the columns stored under this name and ListeDizayniClick edits them, so both
// have to use the same one.
const QString kLayout = QStringLiteral("L_MASRAFYONETIM");

// Visibility is set on the action, because a tool bar shows and hides an added widget through its
// action; calling setVisible on the button itself would not last.
void showOnBar(QToolBar* bar, QWidget* w, bool on)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == w) a->setVisible(on);
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QToolButton* showButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("Göster"));
    return b;
}

// A field missing from the list reads as 0, which the callers take as "no record": an XMSREFNO of
// 0, for example, means not yet posted to cash.
double listValue(const DataSet& d, const char* f)
{
    const Field* x = d.FindField(QLatin1String(f));
    return x ? x->asFloat() : 0;
}

} // namespace

void masrafSahibiniYenile(QWidget* owner)
{
    // The cast yields null for a null owner and for a widget of another class, so forms opened
    // from elsewhere close without a refresh.
    auto* board = qobject_cast<TfMasrafYonetim*>(owner);
    if (!board) return;
    // This runs inside closeEvent, and Qt does not support exceptions leaving an event handler, so
    // nothing may get out of here.
    try {
        // The empty status loads the list without a status filter, whichever one was on before.
        board->SorguAc(QString());
    } catch (...) {
        // The board refreshes itself at its next step.
    }
}

// Builds widgets and connections only; rights, personnel code and data come in mastershow.
TfMasrafYonetim::TfMasrafYonetim(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fMasrafYonetim"));
    setWindowTitle(QStringLiteral("Masraf ve İş Avansı Yönetimi"));
    // Closing the board deletes it, so a pointer from MasrafYonetimAc must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnMasrafGirisi", QStringLiteral("Masraf Girişi"), QStyle::SP_FileIcon,
                                     [this] { MasrafGirisiClick(); })
                       .into(&btnMasrafGirisi),
                   ReportButton::own("btnAvansGirisi", QStringLiteral("Avans Girişi"), QStyle::SP_FileLinkIcon,
                                     [this] { AvansGirisiClick(); })
                       .into(&btnAvansGirisi),
                   ReportButton::own("btnKasa", QStringLiteral("Masraf->Kasa"), QStyle::SP_ArrowRight,
                                     [this] { masraf_kasa_ekle(); })
                       .afterSeparator()
                       .into(&btnKasa),
                   ReportButton::own("btnKK", QStringLiteral("Masraf->Kr.Kartı"), QStyle::SP_ArrowForward,
                                     [this] { masraf_kk_ekle(); })
                       .into(&btnKK)});
    // The posting group hides with its separator.
    sepPosting = bar->addSeparator();
    // These lambdas read the action pointers when clicked, not now, so the actions can be created
    // further down. Button and shortcut thus take the same path.
    addBarButtons(bar, this,
                  {ReportButton::own("btnOnay", QStringLiteral("Masraf Onay"), QStyle::SP_DialogApplyButton,
                                     [this] { MasrafOnay1->trigger(); })
                       .into(&btnOnay),
                   ReportButton::own("btnRed", QStringLiteral("Masraf Red"), QStyle::SP_DialogCancelButton,
                                     [this] { MasrafRed1->trigger(); })
                       .into(&btnRed),
                   ReportButton::own("btnTalep", QStringLiteral("Onay Talebi"), QStyle::SP_MessageBoxQuestion,
                                     [this] { OnayTalebi1->trigger(); })
                       .into(&btnTalep),
                   ReportButton::own("btnGeriAl", QStringLiteral("İşlemi Geri AL"), QStyle::SP_ArrowBack,
                                     [this] { IslemiGeriAl1->trigger(); })
                       .into(&btnGeriAl)});
    addBarButtons(bar, this, outputButtons(this));

    // Makes one approval step. The shortcut works while the focus is in the board or in one of its
    // children, such as the grid, and for that the action must be added to the widget. The step is
    // copied into the lambda, since the parameter is gone when the action fires.
    const auto action = [this](const char* name, const QString& caption, const QKeySequence& key, MasrafAdim adim) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, guarded([this, adim] { MasrafOnay_Update(adim); }));
        return a;
    };
    MasrafOnay1 = action("MasrafOnay1", QStringLiteral("Masraf Onay"), QKeySequence(Qt::Key_F3), MasrafAdim::Onay);
    MasrafRed1 = action("MasrafRed1", QStringLiteral("Masraf Red"), QKeySequence(Qt::Key_F4), MasrafAdim::Red);
    OnayTalebi1 = action("OnayTalebi1", QStringLiteral("Onay Talebi"), QKeySequence(Qt::Key_F5), MasrafAdim::Talep);
    IslemiGeriAl1 = action("IslemiGeriAl1", QStringLiteral("İşlemi Geri AL"), QKeySequence(), MasrafAdim::GeriAl);

    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("pnlToplam"));
    auto* g = new QGridLayout(panel);
    int row = 0;
    // Adds one line to the panel and moves row on, so the order of the calls below is the order on
    // screen. A null extra leaves the third column free.
    const auto line = [&](const QString& caption, QLabel* value, QWidget* extra) {
        g->addWidget(new QLabel(caption, panel), row, 0);
        g->addWidget(value, row, 1);
        if (extra) g->addWidget(extra, row, 2);
        ++row;
    };
    lblAvans = valueLabel(panel, "lblAvans");
    lblAvansDetay = new QLabel(panel);
    lblAvansDetay->setObjectName(QStringLiteral("lblAvansDetay"));
    lblGirilen = valueLabel(panel, "lblGirilen");
    lblOnayli = valueLabel(panel, "lblOnayli");
    lblAcik = valueLabel(panel, "lblAcik");
    lblYeni = valueLabel(panel, "lblYeni");
    lblBekleyen = valueLabel(panel, "lblBekleyen");
    lblOnaylanan = valueLabel(panel, "lblOnaylanan");
    lblReddedilen = valueLabel(panel, "lblReddedilen");
    lblTum = valueLabel(panel, "lblTum");
    btnYeniGoster = showButton(panel, "btnYeniGoster");
    btnBekleyenGoster = showButton(panel, "btnBekleyenGoster");
    btnOnaylananGoster = showButton(panel, "btnOnaylananGoster");
    btnReddedilenGoster = showButton(panel, "btnReddedilenGoster");
    btnTumGoster = showButton(panel, "btnTumGoster");
    btnPersGoster = showButton(panel, "btnPersGoster");
    line(QStringLiteral("Alınan Avansı"), lblAvans, lblAvansDetay);
    line(QStringLiteral("Girilen Masraf Toplamı"), lblGirilen, nullptr);
    line(QStringLiteral("Onaylı Masraf Toplamı"), lblOnayli, nullptr);
    line(QStringLiteral("Açık Hesap"), lblAcik, nullptr);
    line(QStringLiteral("Yeni Kayıtlar"), lblYeni, btnYeniGoster);
    line(QStringLiteral("Onay Bekleyenler"), lblBekleyen, btnBekleyenGoster);
    line(QStringLiteral("Onaylanan Masraflar"), lblOnaylanan, btnOnaylananGoster);
    line(QStringLiteral("Reddedilen Masraflar"), lblReddedilen, btnReddedilenGoster);
    line(QStringLiteral("Tüm Kayıtlar"), lblTum, btnTumGoster);
    lblPers = new QLabel(QStringLiteral("Personel Kodu"), panel);
    edtPersKodu = new TaComboEdit(panel);
    edtPersKodu->setObjectName(QStringLiteral("edtPersKodu"));
    edtPersKodu->XlTable = QStringLiteral("PERS");
    edtPersKodu->XlKey = QStringLiteral("PKODU");
    edtPersKodu->setMaximumWidth(110);
    // After nine calls of line() row is 9, so the personnel code sits below rows 0 to 8. Row 10
    // gets the stretch and takes the spare height, which keeps the lines together at the top.
    g->addWidget(lblPers, row, 0);
    g->addWidget(edtPersKodu, row, 1);
    g->addWidget(btnPersGoster, row, 2);
    g->setRowStretch(row + 1, 1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* split = new QSplitter(this);
    split->addWidget(panel);
    split->addWidget(cxGrid1);
    split->setStretchFactor(1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(split, 1);

    const std::pair<QToolButton*, const QString*> filters[] = {
        {btnYeniGoster, &masrafdurum::YeniKayit}, {btnBekleyenGoster, &masrafdurum::OnayBekliyor},
        {btnOnaylananGoster, &masrafdurum::Onaylandi}, {btnReddedilenGoster, &masrafdurum::Onaylanmadi}};
    for (const auto& [b, durum] : filters) {
        // The lambda gets its own copy of the status text instead of a pointer out of the local
        // array.
        const QString d = *durum;
        connect(b, &QToolButton::clicked, this, guarded([this, d] { SorguAc(d); }));
    }
    // This button and the next both load without a status. The personnel code needs no argument,
    // because gorunum reads the edit at each query; the status buttons therefore respect it as
    // well.
    connect(btnTumGoster, &QToolButton::clicked, this, guarded([this] { SorguAc(QString()); }));
    connect(btnPersGoster, &QToolButton::clicked, this, guarded([this] { SorguAc(QString()); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded(this, &TfMasrafYonetim::cxGrid1DblClick));
}

TfMasrafYonetim::~TfMasrafYonetim()
{
    // The grid is a child widget and is destroyed after the member m_q, so it must let go of the
    // set first.
    cxGrid1->setDataSet(nullptr);
}

// Whose expenses are shown. The personnel code typed in the panel counts for approvers only; for
// others it is passed as empty. Totals and list both take this value, so they cover the same
// selection.
MasrafGorunum TfMasrafYonetim::gorunum() const
{
    return {Onayci, PersKodu, Onayci ? edtPersKodu->text() : QString()};
}

// Prepares the board once after construction. With a blank personnel code Acildi stays false and
// MasrafYonetimAc deletes the board. Code and approval right come before the first SorguAc,
// because gorunum builds on both.
void TfMasrafYonetim::mastershow()
{
    setListColour(*this);
    u4PersKodu(PersKodu);
    if (PersKodu.trimmed().isEmpty()) {
        // The opener lets the board go.
        u4Uyari(QStringLiteral("Personel kartına kullanıcı kodu giriniz"));
        return;
    }
    Acildi = true;
    Onayci = u4AltYetkiKontrol(ModulKodu, QStringLiteral("M_MASRAF_A1ONAY"), false);
    GridDef shape;
    QString title, columns;
    u4cxListeSahaYap(&shape, nullptr, kLayout, title, columns);
    // With no stored columns the grid keeps its own definition instead of getting an empty one.
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setEditable(false);
    cxGrid1->setColumnImages(QStringLiteral("MASONAYKOD"), {{masrafdurum::YeniKayit, {-1, QStyle::SP_FileIcon}},
                                      {masrafdurum::OnayBekliyor, {-1, QStyle::SP_MessageBoxQuestion}},
                                      {masrafdurum::Onaylandi, {2, QStyle::SP_DialogApplyButton}},
                                      {masrafdurum::Onaylanmadi, {10, QStyle::SP_DialogCancelButton}}},
                             true);

    auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    const bool kasa = u4AltYetkiKontrol(ModulKodu, QStringLiteral("M_MASRAF_KASA"), false);
    const bool kk = u4AltYetkiKontrol(ModulKodu, QStringLiteral("M_MASRAF_KK"), false);
    showOnBar(bar, btnAvansGirisi, u4ModulYetkiKontrol(QStringLiteral("M_MASRAFAVANS"), false));
    showOnBar(bar, btnKasa, kasa);
    showOnBar(bar, btnKK, kk);
    // The separator stays if one of the two posting buttons does: with kasa false and kk true it
    // is shown, with both false it goes.
    sepPosting->setVisible(kasa || kk);
    showOnBar(bar, btnExcel, u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), false));
    showOnBar(bar, btnListDiz, u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), false));
    showOnBar(bar, btnOnay, Onayci);
    showOnBar(bar, btnRed, Onayci);
    // Hiding the buttons is not enough: F3 and F4 belong to the actions and would still fire, so
    // the actions are disabled too. Request and undo stay available to everyone here.
    MasrafOnay1->setEnabled(Onayci);
    MasrafRed1->setEnabled(Onayci);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPers, edtPersKodu, btnPersGoster}) w->setVisible(Onayci);

    u4FormDiziEkle(&TfMasrafYonetim::staticMetaObject);
    SorguAc(QString());
}

// Reads totals and list again for a status; an empty one means no status filter. The old row is
// remembered first, then the query is replaced, opened and given back to the grid.
void TfMasrafYonetim::SorguAc(const QString& Durum)
{
    if (!Acildi) return;
    Database& db = dbDeri().connection();
    const MasrafGorunum g = gorunum();
    Toplamlar = masrafToplamlari(db, g);
    lblAvans->setText(masrafPanelMetni(Toplamlar.netAvans()));
    lblAvansDetay->setText(avansAyrintisi(Toplamlar));
    lblGirilen->setText(masrafPanelMetni(Toplamlar.girilenMasraf));
    lblOnayli->setText(masrafPanelMetni(Toplamlar.onayliMasraf));
    lblAcik->setText(masrafPanelMetni(Toplamlar.acikHesap()));
    lblYeni->setText(masrafPanelMetni(Toplamlar.yeni));
    lblBekleyen->setText(masrafPanelMetni(Toplamlar.bekleyen));
    lblOnaylanan->setText(masrafPanelMetni(Toplamlar.onaylanan));
    lblReddedilen->setText(masrafPanelMetni(Toplamlar.reddedilen));
    lblTum->setText(masrafPanelMetni(Toplamlar.tum));

    // Has to be read before m_q is replaced. 0 stands for no list yet, a closed one or an empty
    // one.
    const double was = m_q && m_q->Active() && !m_q->IsEmpty() ? listValue(*m_q, "REFNO") : 0;
    const int count = m_q && m_q->Active() ? m_q->RecordCount() : 0;
    m_durum = Durum;
    Params p;
    const QString sql = masrafListeSql(g, Durum, p);
    // The assignment to m_q below destroys the old set, so the grid must stop pointing to it
    // first.
    cxGrid1->setDataSet(nullptr);
    m_q = std::make_unique<QueryDataSet>(&db, sql);
    // The table's fields from the dictionary, so dates and numbers show as such on both engines.
    u4AlanlariYapBag(QStringLiteral("MASRAFH"), *m_q, db);
    // Parameters and key must be in place before Open; the SQL and p come from the same
    // masrafListeSql call and belong together.
    m_q->Parameters = p;
    m_q->KeyFields = {QStringLiteral("REFNO")};
    m_q->Open();
    u4AlanFormatla(*m_q);
    // Reference numbers are shown as whole numbers. FindField skips those that the query does not
    // return.
    for (const char* f : {"REFNO", "PRJNO", "XMSREFNO", "XKMSREFNO", "XbMSREFNO"})
        if (Field* x = m_q->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    // Goes back to the former line only if the old list had two rows or more: with REFNO 57 in a
    // list of five it is looked up again, with 57 as the single row it is not.
    if (was > 0 && count >= 2) m_q->Locate(QStringLiteral("REFNO"), was);
    // Attached last, so the grid gets a set that is open, formatted and on its row.
    cxGrid1->setDataSet(m_q.get());
}

void TfMasrafYonetim::MasrafOnay_Update(MasrafAdim Adim)
{
    if (!m_q || !m_q->Active() || m_q->IsEmpty()) return;
    // The vx:: prefix is needed, because the method of the same name hides the free function
    // inside the class. The step applies to the list's current line.
    vx::MasrafOnay_Update(dbDeri().connection(), listValue(*m_q, "REFNO"), Adim, Onayci);
    SorguAc(QString());
}

// Posts the approved cash lines of the list on screen, so a status filter also limits what is
// posted. Each line stands alone: a database error is shown and the loop goes on. SorguAc comes
// after the loop, because it replaces the very set being walked.
void TfMasrafYonetim::masraf_kasa_ekle()
{
    if (!m_q || !m_q->Active()) return;
    if (u4Mesaj(QStringLiteral("Onaylanmış ve kasaya işlenmemiş kayıtlar kasaya işlenir. Devam ?"), QString(), 1) != mrYes)
        return;
    QString kasa = firstCashBox(), sonuc;
    u4InputBoxTip(QStringLiteral("Kasa Kodu"), QStringLiteral("Kasa kodunu giriniz"), kasa, QStringLiteral("L"),
                  QStringLiteral("KASAM"), QString(), QStringLiteral("KASAKOD"), true, sonuc);
    // An empty result covers both a cancelled dialog and no cash box chosen; nothing has been
    // posted by then.
    if (sonuc.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("İşlem iptal edildi"));
        return;
    }
    int n = 0;
    for (int r = 1; r <= m_q->RecordCount(); ++r) {
        m_q->setRecNo(r);
        // Keeps a line from being posted twice: an approved "Nakit" line with XMSREFNO 0 goes on,
        // one with 812 is passed over. The value is the one read when the list was loaded.
        if (listValue(*m_q, "XMSREFNO") >= 1) continue;
        if (m_q->FieldByName(OnayAlani).asString() != masrafdurum::Onaylandi) continue;
        if (m_q->FieldByName(QStringLiteral("ODEMESEKLI")).asString() != QLatin1String("Nakit")) continue;
        QString hata;
        try {
            // Counts a line only if a positive number comes back. With three matching lines, one
            // failing and one returning 0, the final message says 1.
            if (masrafKasaSatiri(listValue(*m_q, "REFNO"), sonuc) > 0) ++n;
        } catch (const DbError& e) {
            hata = e.message();
        }
        if (!hata.isEmpty()) u4Uyari(hata);
    }
    u4Mesaj(QStringLiteral("%1 adet kasa kaydı yapılmıştır").arg(n), QString(), 2);
    SorguAc(QString());
}

// Works like masraf_kasa_ekle but for card lines: XKMSREFNO marks those already posted, no account
// is asked for, and any standard exception gives the same short text before the loop goes on.
void TfMasrafYonetim::masraf_kk_ekle()
{
    if (!m_q || !m_q->Active()) return;
    if (u4Mesaj(QStringLiteral("Onaylanmış ve kredi kartına işlenmemiş kayıtlar işlenir. Devam ?"), QString(), 1) != mrYes)
        return;
    int n = 0;
    for (int r = 1; r <= m_q->RecordCount(); ++r) {
        m_q->setRecNo(r);
        if (listValue(*m_q, "XKMSREFNO") >= 1) continue;
        if (m_q->FieldByName(OnayAlani).asString() != masrafdurum::Onaylandi) continue;
        // QStringLiteral is used here, unlike for "Nakit", because the dotless ı in this text does
        // not exist in Latin-1.
        if (m_q->FieldByName(QStringLiteral("ODEMESEKLI")).asString() != QStringLiteral("Kredi Kartı")) continue;
        bool hata = false;
        try {
            if (masrafKKSatiri(dbDeri().connection(), listValue(*m_q, "REFNO")) > 0) ++n;
        } catch (const std::exception&) {
            hata = true; // the line's slip was rolled back whole
        }
        if (hata) u4Uyari(QStringLiteral("Hata oluştu"));
    }
    u4Mesaj(QStringLiteral("%1 adet slip kaydı yapılmıştır").arg(n), QString(), 2);
    SorguAc(QString());
}

void TfMasrafYonetim::MasrafGirisiClick()
{
    // Opens in new-record mode, without the query dialog and with the list hidden. Passing this as
    // owner lets the form refresh the board when it closes.
    MasrafGirsAc(true, false, QString(), this, QStringLiteral("1"));
}

void TfMasrafYonetim::AvansGirisiClick()
{
    MasrafAvansAc(true, false, QString(), this, QStringLiteral("1"));
}

void TfMasrafYonetim::cxGrid1DblClick()
{
    if (!m_q || !m_q->Active() || m_q->IsEmpty()) return;
    // Tests the status in the loaded list, which may be out of date; the single-line form asks the
    // table again before it saves or deletes.
    if (m_q->FieldByName(OnayAlani).asString() != masrafdurum::YeniKayit) {
        u4Uyari(QStringLiteral("Masraf yeni kayıt konumunda değil"));
        return;
    }
    // The cast to qint64 keeps all digits in the filter; a large REFNO printed as a double would
    // be rounded and written with an exponent.
    MasrafGirisTekAc(QStringLiteral("REFNO=") + QString::number(qint64(listValue(*m_q, "REFNO"))), this);
}

void TfMasrafYonetim::RaporClick()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfMasrafYonetim::ExcelClick()
{
    exportGridWithRight(cxGrid1);
}

void TfMasrafYonetim::ListeDizayniClick()
{
    designListWithRight(this, windowTitle(), kLayout);
}

void TfMasrafYonetim::keyPressEvent(QKeyEvent* e)
{
    // The edit is visible to approvers only, so for other users F6 falls through to the base
    // class.
    if (e->key() == Qt::Key_F6 && edtPersKodu->isVisible()) {
        // guarded returns a callable; no signal is connected here, hence the second pair of
        // parentheses that runs it at once.
        guarded([this] { edtPersKodu->ListeButtonClick(); })();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // close() also leads to the deletion of the board through WA_DeleteOnClose, so the handler
        // returns right after it.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returns null if mastershow did not open the board, so callers have to test the result. The
// unopened board was never shown or closed, so it is deleted by hand; an opened one deletes itself
// on closing.
TfMasrafYonetim* MasrafYonetimAc()
{
    auto* f = new TfMasrafYonetim;
    f->mastershow();
    if (!f->Acildi) {
        delete f;
        return nullptr;
    }
    showListWindow(f, QSize(1200, 650));
    return f;
}

} // namespace vx
