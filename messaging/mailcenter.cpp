/*
 * Shows mail in one window with a folder tree, a message list and a reading pane, fed either from
 * database tables or from the local store behind m_posta. mastershow, which has to run after the
 * constructor, reads the mode and builds the tree; tmpMail then hands the other methods the list
 * in use. Selecting a node refills that list in mail_refresh, and MailGoster fills the pane by way
 * of the temp folder. Moves, deletions and read marks start from MAILID values and end by renewing
 * the unread counts. m_changeSuspended and m_listeSuspended hold back the tree's and the list's
 * events while code moves their cursors itself.
 */
#include "messaging/mailcenter.h"

#include "framework/folders.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4listac.h"
#include "messaging/docbilgi.h"
#include "core/fixedcolumns.h"
#include "messaging/composerparts.h"
#include "messaging/mailhesap.h"
#include "messaging/mailoutlook.h"
#include "messaging/mailsend.h"
#include "messaging/mailstore.h"
#include "messaging/mailtask.h"
#include "messaging/yerelposta.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx {

// Set by the constructor and cleared by the destructor, so it is null while no window exists.
// MailCenterAc uses it to bring back the open window instead of making a second one.
TfMailCenter* fMailCenter = nullptr;

namespace {

// Id of the tree's root and the first number handed out by m_nextId. A smaller id is no tree node,
// which mail_refresh and birakilabilir rely on.
constexpr int kKok = 1000;
// Format name that marks a drag as coming from the message list. Its data is a bare marker, as the
// drop works on the list's current selection.
const char kSurukle[] = "application/x-vx-mail";

Database& db()
{
    return dbDeri().connection();
}

// Picture number of a folder: -1 gives 16 and -5 gives 20, while numbers outside that range give
// 13. treeItemsBuild maps these numbers to icons, and mastershow searches for 16 to choose the
// first folder it opens, so the three places have to change together.
int klasorResmi(int folder)
{
    return folder <= -1 && folder >= -5 ? 15 - folder : 13;
}

// A stored file name as a plain name of the temp folder; empty when nothing is left of it.
QString guvenliDosyaAdi(const QString& name)
{
    // QFileInfo doesn't split at backslashes on Linux, so they are turned first: "C:\docs\a.pdf"
    // gives "a.pdf" and no folder part survives.
    QString n = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    n.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f<>]")));
    // Leading dots go last, after the trimming, because trimming may bring one to the front. A
    // name made only of dots ends up empty, and the callers have to test for that.
    n = u4DosyaAdiDuzelt(n).trimmed();
    while (n.startsWith(u'.')) n.remove(0, 1);
    return n.left(200);
}

// QSaveFile writes beside the target and replaces it on commit, so a failure leaves an existing
// file as it was. The result of write needs no test of its own: after a failed write, commit
// returns false.
bool yaz(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(data);
    return f.commit();
}

// Finds the store folder by its name. An empty or unknown name gives Gelen, so a caller that means
// another folder by an empty name has to decide that beforehand, as u4MailTasi does.
YerelPosta::Tur turOf(const QString& ad)
{
    for (const YerelPosta::Klasor& k : YerelPosta(YerelPosta::kokKlasoru()).klasorler())
        if (k.ad == ad) return k.tur;
    return YerelPosta::Tur::Gelen;
}

// Gives the local store's folders the same numbers as the database folders. The tree, the drop
// rules and the deletion can then compare folder numbers without asking for the mode.
int turKlasoru(YerelPosta::Tur t)
{
    switch (t) {
    case YerelPosta::Tur::Gelen: return MailKlasor::Gelen;
    case YerelPosta::Tur::Giden: return MailKlasor::Giden;
    case YerelPosta::Tur::Gonderilen: return MailKlasor::Gonderilen;
    case YerelPosta::Tur::Taslak: return MailKlasor::Taslak;
    case YerelPosta::Tur::Silinen: return MailKlasor::Silinen;
    }
    return 0;
}

// Unread rows are drawn bold.
class KalinSatir : public QStyledItemDelegate {
public:
    // The callback gets a row number and answers whether that row is unread. It is asked at each
    // painting, so the delegate holds no state that could grow stale.
    KalinSatir(std::function<bool(int)> okunmamis, QObject* parent)
        : QStyledItemDelegate(parent), m_okunmamis(std::move(okunmamis))
    {
    }
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base call fills text and font from the model and has to come first, or it would
        // overwrite the changes below.
        QStyledItemDelegate::initStyleOption(o, i);
        if (m_okunmamis(i.row())) o->font.setBold(true);
        // The attachment and read columns show a picture for "E" / unread, no letters.
        if (i.column() == 0 || i.column() == 1) {
            // Columns 0 and 1 are XATTACH and WASREAD by their place in the setGridDef call of
            // mastershow. Moving them there needs a change here too.
            const bool goster = i.column() == 0 ? o->text == QLatin1String("E") : m_okunmamis(i.row());
            o->text.clear();
            if (goster) {
                o->icon = QApplication::style()->standardIcon(i.column() == 0 ? QStyle::SP_FileIcon
                                                                              : QStyle::SP_MessageBoxInformation);
                // Without this flag the style ignores the icon and draws an empty cell.
                o->features |= QStyleOptionViewItem::HasDecoration;
                o->decorationSize = QSize(14, 14);
            }
        }
    }

private:
    std::function<bool(int)> m_okunmamis;
};

void ekListele(MailGosterim& h, const QString& ad)
{
    // The type is taken from the extension alone, since no file needs to exist under this name.
    // The name in column 0 is also what a double click hands to u4SaveAttach.
    const QString tur = QMimeDatabase().mimeTypeForFile(ad, QMimeDatabase::MatchExtension).name();
    h.lstAttach->addTopLevelItem(new QTreeWidgetItem(QStringList{ad, tur}));
}

} // namespace

// Builds the header, the page and the attachment strip, and records the widgets in g. The main
// window and Tfmailview both use it, which is why MailGoster can fill either of them. The widgets
// belong to the returned one through Qt's parent links.
QWidget* mailGosterimKur(QWidget* parent, MailGosterim& g, QToolButton*& btnSaveAttach)
{
    auto* w = new QWidget(parent);
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    g.pnlHeader = new QWidget(w);
    g.pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* form = new QFormLayout(g.pnlHeader);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(2);
    auto edit = [w](const char* name) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    };
    g.edtFrom = edit("edtFrom");
    g.edtTo = edit("edtTo");
    g.edtCC = edit("edtCC");
    g.edtBCC = edit("edtBCC");
    g.edtSubject = edit("edtSubject");
    g.lblCC = new QLabel(QStringLiteral("Bilgi:"), w);
    g.lblBCC = new QLabel(QStringLiteral("Gizli Bilgi:"), w);
    g.lblSubject = new QLabel(QStringLiteral("Konu:"), w);
    form->addRow(QStringLiteral("Kimden:"), g.edtFrom);
    form->addRow(QStringLiteral("Kime:"), g.edtTo);
    form->addRow(g.lblCC, g.edtCC);
    form->addRow(g.lblBCC, g.edtBCC);
    form->addRow(g.lblSubject, g.edtSubject);
    QFont bold = g.edtSubject->font();
    bold.setBold(true);
    g.edtSubject->setFont(bold);
    g.browser = new MailOnizleme(w);
    g.browser->setObjectName(QStringLiteral("WebBrowser1"));
    g.pnlAttach = new QWidget(w);
    g.pnlAttach->setObjectName(QStringLiteral("pnlAttach"));
    auto* ek = new QHBoxLayout(g.pnlAttach);
    ek->setContentsMargins(6, 0, 6, 4);
    ek->addWidget(new QLabel(QStringLiteral("Ekler"), g.pnlAttach));
    g.lstAttach = new QTreeWidget(g.pnlAttach);
    g.lstAttach->setObjectName(QStringLiteral("lstAttach"));
    g.lstAttach->setRootIsDecorated(false);
    g.lstAttach->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Content Type")});
    g.lstAttach->setColumnWidth(0, 260);
    g.lstAttach->setMaximumHeight(80);
    ek->addWidget(g.lstAttach, 1);
    btnSaveAttach = new QToolButton(g.pnlAttach);
    btnSaveAttach->setObjectName(QStringLiteral("btnSaveAttach"));
    btnSaveAttach->setText(QStringLiteral("Ekleri Kaydet"));
    ek->addWidget(btnSaveAttach);
    lay->addWidget(g.pnlHeader);
    lay->addWidget(g.browser, 1);
    lay->addWidget(g.pnlAttach);
    // Hidden until MailGoster meets an attachment to list; bosGoster hides it again before the
    // next message.
    g.pnlAttach->hide();
    return w;
}

Tfmailview::Tfmailview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmailview"));
    setWindowTitle(QStringLiteral("E-Posta Görüntüleme"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new BilgiGirisBar(this);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(mailGosterimKur(this, g, btnSaveAttach), 1);
    resize(760, 560);
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
    connect(btnSaveAttach, &QToolButton::clicked, this, guarded([this] {
                // Merkez is set by the opener after construction, so it is tested before use. An
                // empty name asks for all attachments, while a double click passes the one
                // clicked.
                if (Merkez) Merkez->u4SaveAttach(QString());
            }));
    connect(g.lstAttach, &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem* i) {
                if (Merkez) Merkez->u4SaveAttach(i->text(0));
            }));
}

// Only a bare Escape closes the window; with a modifier held, the key goes on to the base class.
void Tfmailview::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Creates fields, widgets and connections only. Mode, parameters and data come with mastershow, so
// the window shows no folders before that call.
TfMailCenter::TfMailCenter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fMailCenter"));
    setWindowTitle(QStringLiteral("Mail"));
    setAttribute(Qt::WA_DeleteOnClose);
    fMailCenter = this;

    // The tree is kept as rows, linked by id and parent. mailfolderid is 0 on the root and on
    // account nodes, and callers read 0 as "holds no messages". specialfolder is "E" on folders
    // read from MAILFOLDER, and entryid and storeid are filled only for the local store.
    dbtreedata.addField(QStringLiteral("id"), u'I');
    dbtreedata.addField(QStringLiteral("parent"), u'I');
    dbtreedata.addField(QStringLiteral("name"), u'V', 50);
    dbtreedata.addField(QStringLiteral("imageindex"), u'I');
    dbtreedata.addField(QStringLiteral("selectedindex"), u'I');
    dbtreedata.addField(QStringLiteral("mailfolderid"), u'F');
    dbtreedata.addField(QStringLiteral("mailaccount"), u'V', 50);
    dbtreedata.addField(QStringLiteral("specialfolder"), u'V', 1);
    dbtreedata.addField(QStringLiteral("entryid"), u'V', 2000);
    dbtreedata.addField(QStringLiteral("storeid"), u'V', 2000);
    dbtreedata.Open();

    // The in-memory list of the local store. Its fields carry the names the database list uses, so
    // the grid, the delegate and MailGoster read both in the same way.
    for (const auto& [n, t, s] : {std::tuple{"MAILID", u'F', 0}, std::tuple{"MAILMSGID", u'V', 255},
                                   std::tuple{"XATTACH", u'V', 1}, std::tuple{"WASREAD", u'V', 1},
                                   std::tuple{"SUBJECT", u'V', 255}, std::tuple{"XFROMNAME", u'V', 255},
                                   std::tuple{"XFROMMAIL", u'V', 255}, std::tuple{"RECIPIENTS", u'V', 255},
                                   std::tuple{"MSGDATE", u'D', 0}, std::tuple{"XSIZE", u'F', 0}})
        m_outlookMail.addField(QLatin1String(n), QChar(t), s);
    // MAILID is a running number given by mail_refresh in this list; the store's own id of a
    // message sits in MAILMSGID.
    m_outlookMail.KeyFields = {QStringLiteral("MAILID")};

    auto* bar = new BilgiGirisBar(this);
    m_bar = bar;
    bar->setObjectName(QStringLiteral("ToolBar1"));
    tbGonderAl = bar->addBarButton("tbGonderAl", QStringLiteral("&Gönder / Al"), QStyle::SP_BrowserReload);
    tbTumunuSec = bar->addBarButton("tbTumunuSec", QStringLiteral("Tümünü Seç"), QStyle::SP_DialogYesButton);
    tbSil = bar->addBarButton("tbSil", QStringLiteral("Seçilenleri Sil"), QStyle::SP_TrashIcon);
    tbYeni = bar->addBarButton("tbYeni", QStringLiteral("Ye&ni ileti"), QStyle::SP_FileIcon);
    m_outlookAyrac = bar->addSeparator();
    tbOutlook = bar->addBarButton("tbOutlook", QStringLiteral("Outlook Gelen M."), QStyle::SP_DriveNetIcon);
    bar->addSeparator();
    tbCikis = bar->addBarButton("tbCikis", QStringLiteral("Çıkş"), QStyle::SP_DialogCloseButton);

    dbtree = new QTreeWidget(this);
    dbtree->setObjectName(QStringLiteral("dbtree"));
    dbtree->setHeaderHidden(true);
    dbtree->setContextMenuPolicy(Qt::CustomContextMenu);
    dbtree->setAcceptDrops(true);
    dbtree->viewport()->setAcceptDrops(true);
    // Drag and mouse events reach the viewport and not the view around it, so the filter is set
    // there. The grid's view gets it as well, because key presses arrive at the view.
    dbtree->viewport()->installEventFilter(this);
    gridHeaders = new DataGrid(this);
    gridHeaders->setObjectName(QStringLiteral("gridHeaders"));
    gridHeaders->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    gridHeaders->view()->viewport()->installEventFilter(this);
    gridHeaders->view()->installEventFilter(this);
    gridHeaders->view()->setItemDelegate(new KalinSatir(
        [this](int row) {
            // Asks tmpMail at painting time and so follows a change of the list. The bounds test
            // keeps painting to the rows at hand; a row beyond them counts as read.
            DataSet& d = tmpMail();
            const Field* f = d.FindField(QStringLiteral("WASREAD"));
            return d.Active() && f && row >= 0 && row < d.rowsAtHand() && d.rowValue(row, *f).toString() != QLatin1String("E");
        },
        gridHeaders->view()));

    auto* okuma = mailGosterimKur(this, g, btnSaveAttach);
    auto* sag = new QSplitter(Qt::Vertical, this);
    sag->addWidget(gridHeaders);
    sag->addWidget(okuma);
    sag->setStretchFactor(0, 2);
    sag->setStretchFactor(1, 3);
    auto* ana = new QSplitter(Qt::Horizontal, this);
    ana->addWidget(dbtree);
    ana->addWidget(sag);
    ana->setStretchFactor(1, 1);
    ana->setSizes({220, 780});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(ana, 1);
    resize(1060, 660);

    tmrRead = new QTimer(this);
    // One shot per message: MailGoster starts it anew for each unread message shown.
    tmrRead->setSingleShot(true);

    pmList = new QMenu(this);
    menuOkundu = pmList->addAction(QStringLiteral("Okundu İşaretle"));
    menuOkunmadi = pmList->addAction(QStringLiteral("Okunmadı İşaretle"));
    m_listeAyrac = pmList->addSeparator();
    menuMsgKaydet = pmList->addAction(QStringLiteral("Cari Kart Altına Belge Olarak Kaydet"));
    AktiviteKaydet1 = pmList->addAction(QStringLiteral("Aktivite Aç Ve Belge Olarak Kaydet"));
    ServiAveBelgeOlarakKaydet1 = pmList->addAction(QStringLiteral("Serviş Aç ve Belge Olarak Kaydet"));
    siparisac = pmList->addAction(QStringLiteral("Sipariş Aç ve Belge Olarak Kaydet"));
    // Hidden until mastershow knows the mode and decides.
    ServiAveBelgeOlarakKaydet1->setVisible(false);
    siparisac->setVisible(false);
    pmTree = new QMenu(this);
    menuKlasorEkle = pmTree->addAction(QStringLiteral("Klasör Ekle"));
    menuKlasorSil = pmTree->addAction(QStringLiteral("Klasör Sil"));

    // In local store mode the store receives the SMTP settings, but only when mailIlkHesap finds
    // an account. The errors it collects are shown one by one, and the list is read again whether
    // there were errors or not. In database mode mailtaskAc takes over.
    connect(tbGonderAl, &QToolButton::clicked, this, guarded([this] {
                if (outlook()) {
                    if (m_posta) {
                        MailHesap h;
                        QStringList hatalar;
                        if (mailIlkHesap(db(), session().KullaniciKodu, h)) m_posta->bosalt(h.smtp, &hatalar);
                        for (const QString& e : hatalar) u4Uyari(e);
                    }
                    mail_refresh();
                } else if (Mod == QLatin1String("Vorta BYS")) {
                    mailtaskAc(true, true);
                }
            }));
    connect(tbTumunuSec, &QToolButton::clicked, this, guarded([this] { gridHeaders->view()->selectAll(); }));
    connect(tbSil, &QToolButton::clicked, this, guarded([this] { SecilenleriSil(); }));
    connect(tbYeni, &QToolButton::clicked, this, guarded([this] {
                const int id = seciliId();
                // In database mode the new message starts with the account of the selected node as
                // its sender. The local store passes an empty one, as its nodes carry a store's
                // name in that field.
                openDeclaredForm(QStringLiteral("Tfmailsend"),
                                 {.owner = this,
                                  .ek = {{QStringLiteral("Gonderen"), outlook() ? QString() : dugum(id, QStringLiteral("mailaccount")).toString()}}});
            }));
    connect(tbOutlook, &QToolButton::clicked, this, guarded([this] { mailoutlookAc(QString(), this); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
    // The signal also comes when code rebuilds the tree or sets the current item, so the flag
    // keeps such steps from loading a folder.
    connect(dbtree, &QTreeWidget::currentItemChanged, this, guarded([this] {
                if (!m_changeSuspended) dbtreeChange();
            }));
    connect(dbtree, &QWidget::customContextMenuRequested, this, guarded([this](const QPoint& p) {
                const int id = seciliId();
                const double folder = dugum(id, QStringLiteral("mailfolderid")).toDouble();
                const bool hesap = dugum(id, QStringLiteral("parent")).toInt() == kKok;
                // A folder can be added under another folder or directly under an account, but not
                // under Silinen, the root or a node without an account. KlasorEkle tests the same
                // conditions again.
                menuKlasorEkle->setVisible(!outlook() && (folder != 0 || hesap) && folder != MailKlasor::Silinen &&
                                           !dugum(id, QStringLiteral("mailaccount")).toString().trimmed().isEmpty());
                // Only folders that came from MAILFOLDER carry "E", so the fixed ones can't be
                // removed.
                menuKlasorSil->setVisible(!outlook() && dugum(id, QStringLiteral("specialfolder")).toString() == QLatin1String("E"));
                // With both entries hidden, no empty menu pops up.
                if (menuKlasorEkle->isVisible() || menuKlasorSil->isVisible()) pmTree->popup(dbtree->viewport()->mapToGlobal(p));
            }));
    connect(gridHeaders->view(), &QWidget::customContextMenuRequested, this, guarded([this](const QPoint& p) {
                // The read marks need a row to work on; the entries below the separator keep the
                // visibility mastershow gave them.
                const bool dolu = tmpMail().Active() && !tmpMail().IsEmpty();
                menuOkundu->setVisible(dolu);
                menuOkunmadi->setVisible(dolu);
                pmList->popup(gridHeaders->view()->viewport()->mapToGlobal(p));
            }));
    connect(menuOkundu, &QAction::triggered, this, guarded([this] { u4OkunduDegistir(QStringLiteral("E"), true); }));
    connect(menuOkunmadi, &QAction::triggered, this, guarded([this] { u4OkunduDegistir(QStringLiteral("H"), true); }));
    connect(menuMsgKaydet, &QAction::triggered, this, guarded([this] { menuMsgKaydetClick(); }));
    connect(AktiviteKaydet1, &QAction::triggered, this, guarded([this] { AktiviteKaydet1Click(); }));
    connect(ServiAveBelgeOlarakKaydet1, &QAction::triggered, this, guarded([this] { ServiAveBelgeOlarakKaydet1Click(); }));
    connect(siparisac, &QAction::triggered, this, guarded([this] { siparisacClick(); }));
    connect(menuKlasorEkle, &QAction::triggered, this, guarded([this] { KlasorEkle(); }));
    connect(menuKlasorSil, &QAction::triggered, this, guarded([this] { KlasorSil(); }));
    connect(gridHeaders, &DataGrid::activated, this, guarded([this] { gridHeadersDBTableView1DblClick(); }));
    connect(tmrRead, &QTimer::timeout, this, guarded([this] { okumaZamaniDoldu(); }));
    connect(btnSaveAttach, &QToolButton::clicked, this, guarded([this] { u4SaveAttach(QString()); }));
    connect(g.lstAttach, &QTreeWidget::itemDoubleClicked, this,
            guarded([this](QTreeWidgetItem* i) { u4SaveAttach(i->text(0)); }));
}

TfMailCenter::~TfMailCenter()
{
    // The lists are members and die before the child widgets, which the base destructor deletes.
    // Letting go of the list here keeps the grid from reaching into a destroyed one.
    gridHeaders->setDataSet(nullptr);
    if (fMailCenter == this) fMailCenter = nullptr;
}

// The list in use. Until mastershow has created m_ownMail this answers the in-memory list, so a
// painting that comes earlier still finds one.
DataSet& TfMailCenter::tmpMail()
{
    if (outlook() || !m_ownMail) return m_outlookMail;
    return *m_ownMail;
}

// Selects or deselects a whole row and leaves the current row and the rest of the selection alone.
void TfMailCenter::satirSec(int row, bool on)
{
    const QModelIndex i = gridHeaders->view()->model()->index(row, 0);
    gridHeaders->view()->selectionModel()->select(
        i, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

// Answers -1 when no node is current, which lies below kKok and matches no row.
int TfMailCenter::seciliId() const
{
    QTreeWidgetItem* i = dbtree->currentItem();
    return i ? i->data(0, Qt::UserRole).toInt() : -1;
}

// Reads one field of a tree node by searching the rows for its id, without placing the cursor of
// dbtreedata. An unknown id or field gives an invalid QVariant, which callers see as 0 or an empty
// string.
QVariant TfMailCenter::dugum(int id, const QString& alan) const
{
    const Field* idf = dbtreedata.FindField(QStringLiteral("id"));
    const Field* f = dbtreedata.FindField(alan);
    if (!idf || !f || !dbtreedata.Active()) return QVariant();
    for (int r = 0; r < dbtreedata.RecordCount(); ++r)
        if (dbtreedata.rowValue(r, *idf).toInt() == id) return dbtreedata.rowValue(r, *f);
    return QVariant();
}

void TfMailCenter::mastershow()
{
    Mod = u4ParamOku(QStringLiteral("MAILYONTEM"));
    bool ok = false;
    // A blank, negative or non-numeric parameter becomes 0, and MailGoster then never starts the
    // timer. " 5 " gives 5 seconds.
    ReadTime = qMax(0, u4ParamOku(QStringLiteral("MAILREADTIME")).trimmed().toInt(&ok));
    if (!ok) ReadTime = 0;
    AutoCheck = u4ParamOku(QStringLiteral("MAILAUTOCHECK")) == QLatin1String("E");
    setListColour(*this);
    const bool kendi = Mod == QLatin1String("Vorta BYS");
    menuMsgKaydet->setVisible(!kendi);
    AktiviteKaydet1->setVisible(!kendi);
    m_listeAyrac->setVisible(!kendi);
    // A tool bar shows its buttons by their actions.
    for (QAction* a : m_bar->actions())
        if (m_bar->widgetForAction(a) == tbOutlook) a->setVisible(kendi);
    m_outlookAyrac->setVisible(kendi);
    ServiAveBelgeOlarakKaydet1->setVisible(!kendi);
    siparisac->setVisible(!kendi);

    if (kendi) {
        m_ownMail = std::make_unique<TableDataSet>(&db(), QStringLiteral("MAILMESSAGE"));
        TableDataSet& m = *m_ownMail;
        m.Windowed = true;
        // The parameters stay open here; mail_refresh fills them before each Open.
        m.Filter = QStringLiteral("MAILACCOUNT = :MAILACCOUNT AND FOLDERID = :FOLDERID");
        m.OrderBy = QStringLiteral("MSGDATE DESC");
        // Columns the table doesn't have, computed by the server. XSIZE adds up the part sizes in
        // KB: parts of 1536 and 512 bytes give 2.0, and a message without parts gives 0. XATTACH
        // is "E" when a part of category 3 exists, the category u4SaveAttach reads. XFROMNAME
        // falls back to the address when the name is empty or null.
        m.ColumnExpressions = {
            {QStringLiteral("XSIZE"),
             QStringLiteral("(SELECT COALESCE(SUM(P.FILESIZE), 0) FROM MAILMSGPART P WHERE P.MAILID = MAILMESSAGE.MAILID) "
                            "/ 1024.0 AS XSIZE")},
            {QStringLiteral("XATTACH"),
             QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM MAILMSGPART P WHERE P.MAILID = MAILMESSAGE.MAILID AND "
                            "P.CATEGORY = 3) THEN 'E' ELSE 'H' END AS XATTACH")},
            {QStringLiteral("XFROMNAME"),
             QStringLiteral("CASE WHEN COALESCE(FROMNAME, '') <> '' THEN FROMNAME ELSE FROMADDRESS END AS XFROMNAME")},
            {QStringLiteral("XFROMMAIL"), QStringLiteral("FROMADDRESS AS XFROMMAIL")}};
        m.addField(QStringLiteral("XSIZE"), u'F');
        m.addField(QStringLiteral("XATTACH"), u'V', 1);
        m.addField(QStringLiteral("XFROMNAME"), u'V', 100);
        m.addField(QStringLiteral("XFROMMAIL"), u'V', 100);
    }
    // The database list gets the same format in mail_refresh, after each Open.
    m_outlookMail.FieldByName(QStringLiteral("XSIZE")).DisplayFormat = QStringLiteral(",0.0");
    DataSet& liste = tmpMail();
    // Moving to another row shows its message. The flag holds this back while code moves the
    // cursor, since otherwise each step would parse a message and write its files.
    liste.AfterScroll = [this](DataSet&) {
        if (!m_listeSuspended) guarded([this] { MailGoster(g, true); })();
    };
    gridHeaders->setGridDef(fixedColumns({{"XATTACH", "@", 24}, {"WASREAD", "!", 24}, {"XFROMNAME", "Kimden", 200},
          {"SUBJECT", "Konu", 320}, {"MSGDATE", "Tarih", 130}, {"XSIZE", "Boyut (KB)", 80}}));
    // The view holds the selection by row: a list of the whole store is never walked for it.
    gridHeaders->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridHeaders->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    // With -1 the tree is built but nothing is selected, because the first folder is chosen below.
    dbtreedata_create(-1);
    if (kendi && AutoCheck) mailtaskAc(false, true);
    int ilkGelen = -1;
    for (int r = 0; r < dbtreedata.RecordCount() && ilkGelen < 0; ++r)
        if (dbtreedata.rowValue(r, dbtreedata.FieldByName(QStringLiteral("selectedindex"))).toInt() == 16)
            ilkGelen = dbtreedata.rowValue(r, dbtreedata.FieldByName(QStringLiteral("id"))).toInt();
    if (QTreeWidgetItem* i = m_items.value(ilkGelen)) {
        // The signal is held back and dbtreeChange called by hand, so the folder loads exactly
        // once whether or not the item was already current.
        m_changeSuspended = true;
        dbtree->setCurrentItem(i);
        m_changeSuspended = false;
        dbtreeChange();
    }
}

void TfMailCenter::dbtreedata_KayitEkleDuzenle(int id, int parent, const QString& name, int image, int selImage,
                                               const QString& account, double folder, const QString& special,
                                               const QString& entryid, const QString& storeid)
{
    // Adds a tree row, then renews the count on the rows of that account and folder. A negative id
    // skips the adding and leaves only the renewal.
    if (id >= 0) {
        // The plain name is kept apart, because the name field soon carries the count as well.
        m_adlar.insert(id, name);
        auto s = dbtreedata.suspendEvents();
        dbtreedata.Append();
        dbtreedata.FieldByName(QStringLiteral("id")).setValue(id);
        dbtreedata.FieldByName(QStringLiteral("parent")).setValue(parent);
        dbtreedata.FieldByName(QStringLiteral("name")).setValue(name);
        dbtreedata.FieldByName(QStringLiteral("imageindex")).setValue(image);
        dbtreedata.FieldByName(QStringLiteral("selectedindex")).setValue(selImage);
        dbtreedata.FieldByName(QStringLiteral("mailfolderid")).setValue(folder);
        // Cut to the field's 50 characters; dugumYenile cuts its argument likewise, or long
        // account names would never match.
        dbtreedata.FieldByName(QStringLiteral("mailaccount")).setValue(account.left(50));
        dbtreedata.FieldByName(QStringLiteral("specialfolder")).setValue(special);
        dbtreedata.FieldByName(QStringLiteral("entryid")).setValue(entryid);
        dbtreedata.FieldByName(QStringLiteral("storeid")).setValue(storeid);
        dbtreedata.Post();
    }
    dugumYenile(account, folder);
}

// Counts the unread messages of a folder and writes them into its row and its tree item: "Ad" with
// three unread becomes "Ad (3)" in bold, and with none it returns to "Ad". Rows are found by
// account and folder together, as the fixed folder numbers repeat under each account.
void TfMailCenter::dugumYenile(const QString& account, double folder)
{
    const Field& fa = dbtreedata.FieldByName(QStringLiteral("mailaccount"));
    const Field& ff = dbtreedata.FieldByName(QStringLiteral("mailfolderid"));
    const Field& fn = dbtreedata.FieldByName(QStringLiteral("name"));
    const Field& fe = dbtreedata.FieldByName(QStringLiteral("entryid"));
    const Field& fi = dbtreedata.FieldByName(QStringLiteral("id"));
    static const QRegularExpression sayi(QStringLiteral(" \\(\\d+\\)$"));
    for (int r = 0; r < dbtreedata.RecordCount(); ++r) {
        if (dbtreedata.rowValue(r, fa).toString() != account.left(50) || dbtreedata.rowValue(r, ff).toDouble() != folder)
            continue;
        // The name as added: a name of its own may end in parentheses too.
        const int dugumNo = dbtreedata.rowValue(r, fi).toInt();
        QString ad = m_adlar.contains(dugumNo) ? m_adlar.value(dugumNo) : dbtreedata.rowValue(r, fn).toString().remove(sayi);
        int n = 0;
        // The root and the account nodes have folder 0 and stay without a count.
        if (!account.trimmed().isEmpty() && folder != 0) {
            if (outlook()) {
                const QString entry = dbtreedata.rowValue(r, fe).toString();
                if (m_posta && !entry.isEmpty())
                    for (const YerelPosta::Ozet& o : m_posta->icerik(turOf(entry))) n += !o.okundu;
            } else {
                n = mailOkunmamisSayisi(db(), account, int(folder));
            }
        }
        if (n > 0) ad += QStringLiteral(" (%1)").arg(n);
        {
            auto s = dbtreedata.suspendEvents();
            // setRecNo counts from 1, while the loop and rowValue count from 0.
            dbtreedata.setRecNo(r + 1);
            dbtreedata.Edit();
            dbtreedata.FieldByName(QStringLiteral("name")).setValue(ad);
            dbtreedata.Post();
        }
        // On the first build there are no items yet; treeItemsBuild then takes text and bold from
        // the row.
        if (QTreeWidgetItem* i = m_items.value(dugumNo)) {
            // The earlier state is put back instead of false, because this also runs while
            // dbtreedata_create holds the flag.
            const bool was = m_changeSuspended;
            m_changeSuspended = true;
            i->setText(0, ad);
            QFont f = i->font(0);
            f.setBold(n > 0);
            i->setFont(0, f);
            m_changeSuspended = was;
        }
    }
}

// Adds the folders stored below ustKlasor and then, by calling itself, the ones below each of
// them. Each row is added before its children, so a parent always precedes them. It relies on the
// PARENTFOLDERID links forming no circle.
void TfMailCenter::KlasorDalEkle(const QString& hesap, double ustKlasor, int ustDugum)
{
    Query q(db(), QStringLiteral("SELECT FOLDERID, FOLDERNAME FROM MAILFOLDER WHERE MAILACCOUNT = :A AND "
                                 "PARENTFOLDERID = :P ORDER BY FOLDERNAME"));
    q.bind(QStringLiteral("A"), hesap).bind(QStringLiteral("P"), ustKlasor);
    q.exec();
    // All children are read before the loop, so the query is finished when the nested calls run
    // theirs on the same connection.
    QList<std::pair<double, QString>> alt;
    while (q.next()) alt.append({q.value(0).toDouble(), q.value(1).toString()});
    for (const auto& [id, ad] : alt) {
        const int n = m_nextId++;
        dbtreedata_KayitEkleDuzenle(n, ustDugum, ad, 13, 14, hesap, id, QStringLiteral("E"), QString(), QString());
        KlasorDalEkle(hesap, id, n);
    }
}

void TfMailCenter::OutlookKlasorEkle(int ustDugum)
{
    if (!m_posta) return;
    const QString depo = dugum(ustDugum, QStringLiteral("storeid")).toString();
    for (const YerelPosta::Klasor& k : m_posta->klasorler()) {
        const int folder = turKlasoru(k.tur);
        // The store's name stands in the account field, so the drop rules keep moves within one
        // store. entryid holds the folder's name, which turOf later turns back into its type.
        dbtreedata_KayitEkleDuzenle(m_nextId++, ustDugum, k.baslik, klasorResmi(folder), klasorResmi(folder), depo,
                                    folder, QString(), k.ad, depo);
    }
}

// Rebuilds rows and items from the start and then selects the node with the id secilecek. Ids are
// given in tree order, a parent before its children. A folder added under node 1005 therefore gets
// a higher number, and 1005 still means the same node afterwards.
void TfMailCenter::dbtreedata_create(int secilecek)
{
    m_changeSuspended = true;
    dbtreedata.clearRows();
    m_adlar.clear();
    // Numbering starts over at each build, which is what lets an id from the earlier tree be used
    // again.
    m_nextId = kKok;
    dbtreedata_KayitEkleDuzenle(m_nextId++, -1, QStringLiteral("E-Posta"), 11, 15, QString(), 0, QString(), QString(),
                                QString());
    if (Mod == QLatin1String("Vorta BYS")) {
        Query q(db(), QStringLiteral("SELECT POP3ACCOUNT FROM MAILACCOUNT WHERE KNO = :K ORDER BY POP3ACCOUNT"));
        q.bind(QStringLiteral("K"), session().KullaniciKodu);
        q.exec();
        // The accounts are read out first, since adding the rows runs further queries for counts
        // and subfolders.
        QStringList hesaplar;
        while (q.next()) hesaplar << q.value(0).toString();
        for (const QString& h : hesaplar) {
            const int hesapDugumu = m_nextId++;
            dbtreedata_KayitEkleDuzenle(hesapDugumu, kKok, h, 5, 5, h, 0, QString(), QString(), QString());
            // The fixed folders have consecutive negative numbers, so the loop runs downwards from
            // Gelen to Silinen.
            for (int f = MailKlasor::Gelen; f >= MailKlasor::Silinen; --f) {
                const int n = m_nextId++;
                dbtreedata_KayitEkleDuzenle(n, hesapDugumu, mailKlasorAdi(f), klasorResmi(f), klasorResmi(f), h, f,
                                            QString(), QString(), QString());
                KlasorDalEkle(h, f, n);
            }
            // Folders made directly under the account are stored with parent 0 and follow the
            // fixed ones.
            KlasorDalEkle(h, 0, hesapDugumu);
        }
    } else if (outlook() && QDir(YerelPosta::kokKlasoru()).exists()) {
        // Created at the first build and kept, so later rebuilds work with the same store object.
        if (!m_posta) m_posta = std::make_unique<YerelPosta>();
        for (const QString& depo : m_posta->depolar()) {
            const int n = m_nextId++;
            dbtreedata_KayitEkleDuzenle(n, kKok, depo, 5, 5, depo, 0, QString(), depo, depo);
            OutlookKlasorEkle(n);
        }
    }
    treeItemsBuild();
    // Each row was counted as it was added, so the next mail_refresh may skip its own count once.
    m_sayilarTaze = true;
    if (QTreeWidgetItem* i = m_items.value(secilecek)) dbtree->setCurrentItem(i);
    m_changeSuspended = false;
    // The flag held back the signal of setCurrentItem, so the folder is loaded by hand. With -1
    // the caller does both.
    if (secilecek >= 0) dbtreeChange();
    dbtree->scrollToTop();
}

// Makes the tree items from the rows in one pass, which works only because a parent's row stands
// before its children's. A row whose parent isn't found, such as the root with parent -1, goes to
// the top level.
void TfMailCenter::treeItemsBuild()
{
    dbtree->clear();
    m_items.clear();
    const Field& fi = dbtreedata.FieldByName(QStringLiteral("id"));
    const Field& fp = dbtreedata.FieldByName(QStringLiteral("parent"));
    const Field& fn = dbtreedata.FieldByName(QStringLiteral("name"));
    const Field& fim = dbtreedata.FieldByName(QStringLiteral("imageindex"));
    for (int r = 0; r < dbtreedata.RecordCount(); ++r) {
        const int id = dbtreedata.rowValue(r, fi).toInt();
        QTreeWidgetItem* ust = m_items.value(dbtreedata.rowValue(r, fp).toInt());
        auto* i = ust ? new QTreeWidgetItem(ust) : new QTreeWidgetItem(dbtree);
        const QString ad = dbtreedata.rowValue(r, fn).toString();
        i->setText(0, ad);
        i->setData(0, Qt::UserRole, id);
        const int resim = dbtreedata.rowValue(r, fim).toInt();
        i->setIcon(0, style()->standardIcon(resim == 11   ? QStyle::SP_DriveNetIcon
                                            : resim == 5  ? QStyle::SP_DirHomeIcon
                                            : resim == 20 ? QStyle::SP_TrashIcon
                                            : resim == 16 ? QStyle::SP_ArrowDown
                                            : resim == 17 ? QStyle::SP_ArrowUp
                                                          : QStyle::SP_DirIcon));
        // A row name that differs from the plain one carries a count, so the folder has unread
        // messages.
        if (ad != m_adlar.value(id, ad)) {
            QFont f = i->font(0);
            f.setBold(true);
            i->setFont(0, f);
        }
        m_items.insert(id, i);
    }
    dbtree->expandAll();
}

void TfMailCenter::dbtreeChange()
{
    uyari_refresh_m();
}

void TfMailCenter::uyari_refresh_m()
{
    mail_refresh();
}

// Reads the selected folder into the list in use, goes to its first row and shows that message.
void TfMailCenter::mail_refresh()
{
    const int id = seciliId();
    if (id < kKok) return;
    const double folder = dugum(id, QStringLiteral("mailfolderid")).toDouble();
    const QString hesap = dugum(id, QStringLiteral("mailaccount")).toString();
    // The root and account nodes hold no messages; the list and pane keep what they showed before.
    if (folder == 0 || hesap.trimmed().isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor when the method is left, by an exception too.
    struct Imlec {
        ~Imlec() { QApplication::restoreOverrideCursor(); }
    } imlec;
    // Filling the list and First would each run AfterScroll; the message is shown once, at the
    // end.
    m_listeSuspended = true;
    DataSet& liste = tmpMail();
    if (outlook()) {
        liste.DisableControls();
        liste.Close();
        liste.Open();
        if (m_posta) {
            const YerelPosta::Tur tur = turOf(dugum(id, QStringLiteral("entryid")).toString());
            QList<YerelPosta::Ozet> ozetler = m_posta->icerik(tur);
            // Newest first; messages with the same date keep the store's order.
            std::stable_sort(ozetler.begin(), ozetler.end(),
                             [](const YerelPosta::Ozet& a, const YerelPosta::Ozet& b) { return a.tarih > b.tarih; });
            int no = 0;
            auto s = liste.suspendEvents();
            for (const YerelPosta::Ozet& o : ozetler) {
                const QByteArray raw = m_posta->ham(tur, o.id);
                const MailCozum c = mailHamCoz(raw);
                bool ek = false;
                // An attachment that the page itself uses is listed in gomulu and doesn't count,
                // so a mail with only a picture in its text shows "H".
                for (const MailParca& p : c.parcalar) ek |= p.ek && !c.gomulu.contains(p.dosyaAdi);
                liste.Append();
                // Numbered from 1 in the sorted order, so a MAILID of this list holds only until
                // the next refresh. Anything kept longer has to use MAILMSGID.
                liste.FieldByName(QStringLiteral("MAILID")).setValue(++no);
                liste.FieldByName(QStringLiteral("MAILMSGID")).setValue(o.id);
                liste.FieldByName(QStringLiteral("XATTACH")).setValue(ek ? QStringLiteral("E") : QStringLiteral("H"));
                liste.FieldByName(QStringLiteral("WASREAD")).setValue(o.okundu ? QStringLiteral("E") : QStringLiteral("H"));
                liste.FieldByName(QStringLiteral("SUBJECT")).setValue(o.konu);
                liste.FieldByName(QStringLiteral("XFROMNAME")).setValue(
                    c.mesaj.FROMNAME.isEmpty() ? c.mesaj.FROMADDRESS : c.mesaj.FROMNAME);
                liste.FieldByName(QStringLiteral("XFROMMAIL")).setValue(c.mesaj.FROMADDRESS);
                liste.FieldByName(QStringLiteral("RECIPIENTS")).setValue(c.mesaj.RECIPIENTS.left(255));
                liste.FieldByName(QStringLiteral("MSGDATE")).setValue(o.tarih);
                liste.FieldByName(QStringLiteral("XSIZE")).setValue(double(raw.size()) / 1024.0);
                liste.Post();
            }
        }
        liste.EnableControls();
    } else {
        auto& m = *m_ownMail;
        // Set before Open, which reads the rows for these values.
        m.FilterParams = {{QStringLiteral("MAILACCOUNT"), hesap}, {QStringLiteral("FOLDERID"), folder}};
        m.Close();
        m.Open();
        m.FieldByName(QStringLiteral("XSIZE")).DisplayFormat = QStringLiteral(",0.0");
    }
    if (gridHeaders->dataSet() != &liste) gridHeaders->setDataSet(&liste);
    // The view selects by row number, so an old selection would point at other messages of the new
    // list.
    gridHeaders->view()->clearSelection();
    if (!liste.IsEmpty()) liste.First();
    // Right after the tree was built its counts are fresh.
    if (!m_sayilarTaze) dugumYenile(hesap, folder);
    m_sayilarTaze = false;
    m_listeSuspended = false;
    MailGoster(g, true);
}

// Empties the pane and the temp folder. Stopping the timer belongs to it: a time still running for
// the earlier message would mark whichever row is current when it ends.
void TfMailCenter::bosGoster(MailGosterim& h)
{
    tmrRead->stop();
    h.pnlAttach->hide();
    h.lstAttach->clear();
    for (QLineEdit* e : {h.edtFrom, h.edtTo, h.edtCC, h.edtBCC, h.edtSubject}) e->clear();
    h.browser->bosalt();
    u4KlasorTemizle(session().MailTempKlasoru);
}

// Shows the list's current row in h, the main pane or that of a Tfmailview. The body and its
// pictures are written to the temp folder, loaded by the browser and then removed.
// okumaZamanlayici tells whether the read timer may start.
void TfMailCenter::MailGoster(MailGosterim& h, bool okumaZamanlayici)
{
    // While several rows are selected, the pane keeps its last message instead of following each
    // step of the selection.
    if (gridHeaders->view()->selectionModel()->selectedRows().size() > 1) return;
    bosGoster(h);
    m_ilkGosterim = false;
    DataSet& liste = tmpMail();
    const QString temp = session().MailTempKlasoru;
    if (!temp.isEmpty()) QDir().mkpath(temp);
    QString sayfa;
    // Tells how sayfa is shown: as plain text when true, else as a page.
    bool metin = false;
    QStringList cc, bcc;
    if (liste.Active() && !liste.IsEmpty()) {
        h.edtFrom->setText(liste.FieldByName(QStringLiteral("XFROMNAME")).asString());
        h.edtTo->setText(liste.FieldByName(QStringLiteral("RECIPIENTS")).asString());
        h.edtSubject->setText(liste.FieldByName(QStringLiteral("SUBJECT")).asString());
        if (outlook()) {
            if (m_posta) {
                const YerelPosta::Tur tur = turOf(dugum(seciliId(), QStringLiteral("entryid")).toString());
                const MailCozum c =
                    mailHamCoz(m_posta->ham(tur, liste.FieldByName(QStringLiteral("MAILMSGID")).asString()));
                for (const MailAlici& a : c.adresler) {
                    // Type 2 is a copy and type 3 a blind copy, the same numbers RECIPIENTTYPE has
                    // in the database branch.
                    if (a.tip == 2) cc << a.adres;
                    if (a.tip == 3) bcc << a.adres;
                }
                QString govde;
                bool html = false;
                for (const MailParca& p : c.parcalar) {
                    if (p.ek) continue;
                    // Cuts off the parameters, so "text/plain; charset=utf-8" compares as
                    // "text/plain". Body parts of other types are treated as HTML.
                    const bool buHtml = p.mediaType.section(u';', 0, 0).trimmed().compare(QLatin1String("text/plain"),
                                                                                         Qt::CaseInsensitive) != 0;
                    // The first body is taken, and an HTML one replaces a plain one. With the
                    // order plain, HTML, HTML the first HTML part stays.
                    if (govde.isEmpty() || (buHtml && !html)) {
                        // A plain body shows one line per line of the mail, its text escaped.
                        govde = buHtml ? p.metin
                                       : p.metin.toHtmlEscaped()
                                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                             .replace(u'\r', u'\n')
                                             .replace(QStringLiteral("\n"), QStringLiteral("<br>"));
                        html = buHtml;
                    }
                }
                if (!temp.isEmpty()) {
                    // The local branch always writes HTML, with a plain body already escaped, so
                    // metin stays false here.
                    sayfa = QDir(temp).filePath(QStringLiteral("index.htm"));
                    yaz(sayfa, govde.toUtf8());
                }
                for (const MailParca& p : c.parcalar) {
                    if (!p.ek) continue;
                    const QString ad = guvenliDosyaAdi(p.dosyaAdi);
                    // Parts used by the page are written to the temp folder like the others but
                    // aren't listed, since the reader already sees them in the text.
                    if (!c.gomulu.contains(p.dosyaAdi)) {
                        h.pnlAttach->show();
                        ekListele(h, p.dosyaAdi);
                    }
                    if (!ad.isEmpty() && !temp.isEmpty()) yaz(QDir(temp).filePath(ad), p.icerik);
                }
            }
        } else {
            const double id = liste.FieldByName(QStringLiteral("MAILID")).asFloat();
            Query q(db(), QStringLiteral("SELECT CATEGORY, FILENAME, FILECONTENT FROM MAILMSGPART WHERE MAILID = :M "
                                         "ORDER BY FILENAME"));
            q.bind(QStringLiteral("M"), id);
            q.exec();
            static const QStringList resimler{"bmp", "jpg", "jpeg", "gif", "pcx", "png", "ani"};
            while (q.next()) {
                const int cat = q.value(0).toInt();
                const QString ad = q.value(1).toString();
                const QString guvenli = guvenliDosyaAdi(ad);
                if (cat == MailParcaTuru::Metin || cat == MailParcaTuru::Html) {
                    if (!guvenli.isEmpty() && !temp.isEmpty() && yaz(QDir(temp).filePath(guvenli), q.value(2).toByteArray())) {
                        // Each text or HTML part replaces the one before, so the last in file name
                        // order is shown. metin moves along with the path to keep the two in step.
                        sayfa = QDir(temp).filePath(guvenli);
                        metin = cat == MailParcaTuru::Metin;
                    }
                } else if (resimler.contains(QFileInfo(ad).suffix()) && !guvenli.isEmpty() && !temp.isEmpty()) {
                    // Pictures are written beside the page, where it can find them by name.
                    yaz(QDir(temp).filePath(guvenli), q.value(2).toByteArray());
                }
                // Independent of the branches above: an attached picture is both written for the
                // page and listed.
                if (cat == MailParcaTuru::Ek) {
                    h.pnlAttach->show();
                    ekListele(h, ad);
                }
            }
            Query r(db(), QStringLiteral("SELECT RECIPIENTTYPE, EMAILADDRESS FROM MAILMSGRCPTN WHERE MAILID = :M "
                                         "ORDER BY RECIPIENTID"));
            r.bind(QStringLiteral("M"), id);
            r.exec();
            while (r.next()) {
                if (r.value(0).toInt() == 2) cc << r.value(1).toString();
                if (r.value(0).toInt() == 3) bcc << r.value(1).toString();
            }
        }
    }
    h.edtCC->setText(cc.join(u';'));
    h.edtBCC->setText(bcc.join(u';'));
    // The lines for copies take up room only when the message has such recipients.
    h.lblCC->setVisible(!cc.isEmpty());
    h.edtCC->setVisible(!cc.isEmpty());
    h.lblBCC->setVisible(!bcc.isEmpty());
    h.edtBCC->setVisible(!bcc.isEmpty());
    // Without a written page the browser stays empty, as bosGoster left it.
    if (!sayfa.isEmpty() && QFileInfo::exists(sayfa)) {
        if (metin) {
            QFile f(sayfa);
            f.open(QIODevice::ReadOnly);
            h.browser->bosalt();
            // Shown as plain text, so tags in the message appear as letters and aren't
            // interpreted.
            h.browser->setPlainText(QString::fromUtf8(f.readAll()));
        } else {
            h.browser->dosyaGoster(sayfa);
        }
    }
    // The browser holds what it shows: the temp folder is emptied again.
    u4KlasorTemizle(temp);
    if (okumaZamanlayici && liste.Active() && !liste.IsEmpty() &&
        liste.FieldByName(QStringLiteral("WASREAD")).asString() != QLatin1String("E") && ReadTime > 0) {
        // Started only for an unread message and a positive ReadTime; 3 waits 3000 ms. Moving on
        // or closing the window stops it.
        tmrRead->setInterval(ReadTime * 1000);
        tmrRead->start();
    }
}

void TfMailCenter::okumaZamaniDoldu()
{
    // Only the current row is marked, because that is the message the pane has been showing.
    u4OkunduDegistir(QStringLiteral("E"), false);
}

// The MAILIDs of the selected rows, or of the current row when none is selected. An empty result
// means the list is closed or has no rows.
QStringList TfMailCenter::seciliMailler()
{
    DataSet& liste = tmpMail();
    if (!liste.Active() || liste.IsEmpty()) return {};
    QList<int> satirlar;
    for (const QModelIndex& i : gridHeaders->view()->selectionModel()->selectedRows()) satirlar << i.row();
    // Qt gives the rows in no promised order; sorting puts the keys in the order of the list.
    std::sort(satirlar.begin(), satirlar.end());
    QStringList keys;
    const Field& f = liste.FieldByName(QStringLiteral("MAILID"));
    for (int r : satirlar) keys << liste.rowValue(r, f).toString();
    if (keys.isEmpty()) keys << f.asString();
    return keys;
}

// Writes "E" or "H" for the current message or, with tumSecili, for the whole selection, then
// renews the folder's count.
void TfMailCenter::u4OkunduDegistir(const QString& deger, bool tumSecili)
{
    // Without this a running timer could turn a message just marked unread back to read.
    tmrRead->stop();
    DataSet& liste = tmpMail();
    if (!liste.Active() || liste.IsEmpty()) return;
    QStringList keys = tumSecili ? seciliMailler() : QStringList{liste.FieldByName(QStringLiteral("MAILID")).asString()};
    const int id = seciliId();
    const QString hesap = dugum(id, QStringLiteral("mailaccount")).toString();
    const double folder = dugum(id, QStringLiteral("mailfolderid")).toDouble();
    // Locate and Refresh move the cursor; the bookmark brings it back to the user's row.
    const DataSet::Bookmark b = liste.GetBookmark();
    if (outlook()) {
        const YerelPosta::Tur tur = turOf(dugum(id, QStringLiteral("entryid")).toString());
        // Holds back the list's events for this branch, so locating the rows doesn't show each
        // message.
        auto s = liste.suspendEvents();
        for (const QString& k : keys)
            if (liste.Locate(QStringLiteral("MAILID"), k.toDouble()) && m_posta) {
                m_posta->okunduYap(tur, liste.FieldByName(QStringLiteral("MAILMSGID")).asString(), deger == QLatin1String("E"));
                liste.Edit();
                liste.FieldByName(QStringLiteral("WASREAD")).setValue(deger);
                liste.Post();
            }
    } else {
        {
            // One transaction for the selection: commit is reached only after each mark was
            // written. The inner block ends it before the list is read again.
            Transaction t(db());
            for (const QString& k : keys) mailOkunduYap(db(), k.toDouble(), deger == QLatin1String("E"));
            t.commit();
        }
        m_listeSuspended = true;
        liste.Refresh();
        m_listeSuspended = false;
    }
    m_listeSuspended = true;
    liste.GotoBookmark(b);
    m_listeSuspended = false;
    // The delegate asks for the read state while painting, so a repaint is enough to change bold
    // and icon.
    gridHeaders->view()->viewport()->update();
    dugumYenile(hesap, folder);
}

void TfMailCenter::gridHeadersDBTableView1DblClick()
{
    DataSet& liste = tmpMail();
    if (!liste.Active() || liste.IsEmpty()) return;
    // Has no parent and deletes itself on closing. It becomes a window inside the main one when
    // fmenu is a Tfmenu, else a window of its own.
    auto* v = new Tfmailview;
    v->Merkez = this;
    v->MailNo = liste.FieldByName(QStringLiteral("MAILID")).value();
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(v)) sub->resize(780, 580);
    } else {
        v->show();
    }
    // In database mode the read timer may start as usual; the local store skips it, because the
    // message is marked at once below.
    MailGoster(v->g, !outlook());
    // The store's own message window: opening a mail reads it.
    if (outlook()) u4OkunduDegistir(QStringLiteral("E"), false);
}

// Tells whether the messages of the selected folder may go to node id. The target has to be an
// existing folder other than the source, so the root and the account nodes are out, and it must
// belong to the same account or store.
bool TfMailCenter::birakilabilir(int id) const
{
    const int secili = seciliId();
    if (secili <= kKok || id == secili || !m_items.contains(id)) return false;
    const int ust = dugum(id, QStringLiteral("parent")).toInt();
    if (id == kKok || ust == kKok || ust < kKok) return false;
    return dugum(id, QStringLiteral("mailaccount")).toString() == dugum(secili, QStringLiteral("mailaccount")).toString();
}

// The rule is tested again, as the node under the pointer at the drop needn't be the one last
// tested while dragging. Answers false without moving anything when it doesn't hold.
bool TfMailCenter::dugumeBirak(int id)
{
    if (!birakilabilir(id)) return false;
    u4MailTasi(dugum(id, QStringLiteral("entryid")).toString(), dugum(id, QStringLiteral("storeid")).toString(),
               dugum(id, QStringLiteral("mailfolderid")).toDouble());
    dbtreeChange();
    dbtree->viewport()->update();
    return true;
}

void TfMailCenter::SecilenleriSil()
{
    // Holding Shift deletes for good instead of moving to Silinen.
    u4MailTasi(QString(), QString(), MailKlasor::Silinen, QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Moves the selected messages to hedef or deletes them for good, then refreshes the list and the
// counts. entryid names the target in the local store, while the database branch uses the number.
void TfMailCenter::u4MailTasi(const QString& entryid, const QString& storeid, double hedef, bool shift)
{
    tmrRead->stop();
    const QStringList keys = seciliMailler();
    if (keys.isEmpty()) return;
    const int id = seciliId();
    const double kaynak = dugum(id, QStringLiteral("mailfolderid")).toDouble();
    const QString hesap = dugum(id, QStringLiteral("mailaccount")).toString();
    // For good when the target is Silinen and the messages are already there or Shift is held.
    // Only this case asks first.
    const bool kalici = hedef == MailKlasor::Silinen && (kaynak == MailKlasor::Silinen || shift);
    if (kalici &&
        u4Mesaj(QStringLiteral("%1 adet e-postayı silmek istediğinize emin misiniz?").arg(keys.size()), QStringLiteral("Uyarı"), 1) !=
            mrYes)
        return;
    DataSet& liste = tmpMail();
    if (outlook()) {
        const YerelPosta::Tur tur = turOf(dugum(id, QStringLiteral("entryid")).toString());
        // turOf would turn an empty name into Gelen, so a deletion, which passes no entryid, is
        // sent to Silinen here.
        const YerelPosta::Tur hedefTur =
            entryid.isEmpty() && hedef == MailKlasor::Silinen ? YerelPosta::Tur::Silinen : turOf(entryid);
        Q_UNUSED(storeid);
        // MAILID is only a row's number in this list, so the store's ids are gathered before the
        // first message leaves.
        QStringList ids;
        for (const QString& k : keys)
            if (liste.Locate(QStringLiteral("MAILID"), k.toDouble()))
                ids << liste.FieldByName(QStringLiteral("MAILMSGID")).asString();
        for (const QString& m : ids) {
            if (!m_posta) break;
            if (kalici) m_posta->sil(tur, m, true);
            else m_posta->tasi(tur, m, hedefTur);
        }
    } else {
        // The selection moves as one: the commit comes only after the last message was handled.
        Transaction t(db());
        for (const QString& k : keys) {
            if (kalici) mailKaliciSil(db(), k.toDouble());
            else mailTasi(db(), k.toDouble(), int(hedef));
        }
        t.commit();
    }
    // Cleared before the refresh, since MailGoster leaves the pane alone while several rows are
    // selected.
    gridHeaders->view()->clearSelection();
    mail_refresh();
    dugumYenile(hesap, kaynak);
    // A move changes the count of the target too; deleting for good touches only the source.
    if (!kalici) dugumYenile(hesap, hedef);
}

void TfMailCenter::KlasorEkle()
{
    const int id = seciliId();
    const double folder = dugum(id, QStringLiteral("mailfolderid")).toDouble();
    const QString hesap = dugum(id, QStringLiteral("mailaccount")).toString();
    // An account node has folder 0 like the root, so it is told apart by its parent. The new
    // folder then gets parent 0, which dbtreedata_create looks up for each account.
    const bool hesapDugumu = dugum(id, QStringLiteral("parent")).toInt() == kKok;
    if (outlook() || (folder == 0 && !hesapDugumu) || folder == MailKlasor::Silinen || hesap.trimmed().isEmpty()) return;
    QString value, ad;
    u4InputBox(QStringLiteral("Yeni Klasör Adı"), QStringLiteral("Klasör Adı Giriniz"), value, false, false, ad);
    // A cancelled or blank answer creates nothing.
    if (ad.trimmed().isEmpty()) return;
    {
        // The number is drawn while the transaction is open, and the row is written with it before
        // the commit.
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO MAILFOLDER (FOLDERID, PARENTFOLDERID, MAILACCOUNT, FOLDERNAME) "
                                 "VALUES (:F, :P, :A, :N)"),
                  {{QStringLiteral("F"), u4NumaraAl(QStringLiteral("MAILFOLDER_FOLDERID"), QStringLiteral("MAILFOLDER"),
                                                    QStringLiteral("FOLDERID"))},
                   {QStringLiteral("P"), folder},
                   {QStringLiteral("A"), hesap},
                   {QStringLiteral("N"), ad.left(50)}});
        t.commit();
    }
    // The new folder is numbered after its parent, so id still names the node that was selected.
    dbtreedata_create(id);
}

// Removes the selected folder with its subfolders after a question. Only rows marked "E" pass, so
// a fixed folder or an account never gets this far.
void TfMailCenter::KlasorSil()
{
    const int id = seciliId();
    if (outlook() || dugum(id, QStringLiteral("specialfolder")).toString() != QLatin1String("E")) return;
    if (u4Mesaj(QStringLiteral("Belirtilen klasör silinip, tüm içeriği \"Silinmiş Öğeler\" kutusuna taşınacaktır. Emin misiniz?"),
                QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    m_changeSuspended = true;
    {
        // The whole branch goes in one transaction, so a failure halfway doesn't reach the commit.
        Transaction t(db());
        u4KlasorveIcerikSil(dugum(id, QStringLiteral("mailfolderid")).toDouble());
        t.commit();
    }
    m_changeSuspended = false;
    // The removed node's number now belongs to the node that followed its branch, which gets
    // selected, or to none when it was the last.
    dbtreedata_create(id);
}

// Works from the bottom up: subfolders are handled before their parent, so no step leaves a folder
// whose parent is gone. The caller holds the transaction.
void TfMailCenter::u4KlasorveIcerikSil(double folder)
{
    // FOLDERID > 0 leaves out the fixed folders, whose numbers are negative.
    Query q(db(), QStringLiteral("SELECT FOLDERID FROM MAILFOLDER WHERE PARENTFOLDERID = :P AND FOLDERID > 0"));
    q.bind(QStringLiteral("P"), folder);
    q.exec();
    QList<double> alt;
    while (q.next()) alt << q.value(0).toDouble();
    for (double a : alt) u4KlasorveIcerikSil(a);
    mailKlasorSil(db(), folder);
}

// One shared, replaceable way to ask for a file name; u4SaveAttach calls it for each attachment.
// An empty answer means the dialog was cancelled.
Seam<QString(QWidget*, const QString&)>& ekKaydetDiyalogSeam()
{
    static Seam<QString(QWidget*, const QString&)> s{"SaveDialog1", [](QWidget* owner, const QString& oneri) {
        // A bare name is offered in the documents folder, not in the program's.
        const QString start = QFileInfo(oneri).isRelative() ? QDir(documentsFolder()).filePath(oneri) : oneri;
        QFileDialog dlg(owner, QStringLiteral("Kaydet"), start, QStringLiteral("Tüm Dosyalar (*.*)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog doesn't ask about an existing file because u4SaveAttach does so itself,
        // whatever answers the seam.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialogHost().modal(QStringLiteral("SaveDialog1"), [&dlg] { return dlg.exec(); }) != QDialog::Accepted)
            return QString();
        return dlg.selectedFiles().value(0);
    }};
    return s;
}

// Saves the current message's attachments, all of them for an empty ad, else those with exactly
// that name.
void TfMailCenter::u4SaveAttach(const QString& ad)
{
    DataSet& liste = tmpMail();
    if (!liste.Active() || liste.IsEmpty()) return;
    // The contents are collected before the first dialog opens, so neither the query nor the list
    // is needed while the user chooses.
    QList<std::pair<QString, QByteArray>> ekler;
    if (outlook()) {
        if (!m_posta) return;
        const YerelPosta::Tur tur = turOf(dugum(seciliId(), QStringLiteral("entryid")).toString());
        const MailCozum c = mailHamCoz(m_posta->ham(tur, liste.FieldByName(QStringLiteral("MAILMSGID")).asString()));
        for (const MailParca& p : c.parcalar)
            if (p.ek && (ad.isEmpty() || p.dosyaAdi == ad)) ekler.append({p.dosyaAdi, p.icerik});
    } else {
        Query q(db(), QStringLiteral("SELECT FILENAME, FILECONTENT FROM MAILMSGPART WHERE MAILID = :M AND CATEGORY = 3 "
                                     "ORDER BY FILENAME"));
        q.bind(QStringLiteral("M"), liste.FieldByName(QStringLiteral("MAILID")).asFloat());
        q.exec();
        while (q.next())
            if (ad.isEmpty() || q.value(0).toString() == ad) ekler.append({q.value(0).toString(), q.value(1).toByteArray()});
    }
    for (const auto& [isim, icerik] : ekler) {
        QString oneri = guvenliDosyaAdi(isim);
        // A name with nothing usable left still needs a suggestion for the dialog.
        if (oneri.isEmpty()) oneri = QStringLiteral("Ek");
        const QString hedef = ekKaydetDiyalogSeam()(this, oneri);
        // Cancelling or refusing to overwrite skips this attachment only; the next one is still
        // offered.
        if (hedef.isEmpty()) continue;
        if (QFileInfo::exists(hedef) &&
            u4Mesaj(QStringLiteral("Dosya mevcut. Üzerine yazılsın mı?"), QStringLiteral("Uyarı"), 1) != mrYes)
            continue;
        if (!yaz(hedef, icerik)) u4Uyari(QStringLiteral("Dosya kaydedilemedi: ") + hedef);
    }
}

void TfMailCenter::email2kod(const QString& adres, QString& kod)
{
    kod = epostaHesapKodu(db(), adres, false);
}

void TfMailCenter::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        guarded([this] { close(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Handles Delete and the start of a drag in the list, and dropping on the tree. True ends an event
// here, while the other events go on to the widget they were meant for.
bool TfMailCenter::eventFilter(QObject* o, QEvent* e)
{
    if (o == gridHeaders->view() && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // Takes Shift from the key event itself; otherwise the same as SecilenleriSil.
        guarded([this, e] {
            u4MailTasi(QString(), QString(), MailKlasor::Silinen,
                       static_cast<QKeyEvent*>(e)->modifiers() & Qt::ShiftModifier);
        })();
        return true;
    }
    if (o == gridHeaders->view()->viewport()) {
        // Only remembers where the button went down; the press goes on, so the view can still
        // select the row.
        if (e->type() == QEvent::MouseButtonPress) m_suruklemeBasi = static_cast<QMouseEvent*>(e)->pos();
        // A drag starts once the pointer is far enough from the press, counted across plus down:
        // with a distance of 10, moving 6 and 5 starts it. Smaller movements stay clicks.
        if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton) &&
            (static_cast<QMouseEvent*>(e)->pos() - m_suruklemeBasi).manhattanLength() >= QApplication::startDragDistance() &&
            tmpMail().Active() && !tmpMail().IsEmpty()) {
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            mime->setData(QLatin1String(kSurukle), QByteArray("1"));
            drag->setMimeData(mime);
            // Waits until the drag ends, so a drop on the tree is handled before this returns.
            drag->exec(Qt::MoveAction);
            return true;
        }
    }
    if (o == dbtree->viewport()) {
        const auto hedefId = [this](const QPoint& p) {
            QTreeWidgetItem* i = dbtree->itemAt(p);
            return i ? i->data(0, Qt::UserRole).toInt() : -1;
        };
        // Colours the node with this id and clears the others. -1 matches no node and so clears
        // them all.
        const auto boya = [this](int id) {
            for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
                it.value()->setBackground(0, it.key() == id ? QBrush(QColor(0xA6, 0xCA, 0xF0)) : QBrush());
        };
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* d = static_cast<QDragMoveEvent*>(e);
            // Drags from elsewhere are left to the tree's own handling.
            if (!d->mimeData()->hasFormat(QLatin1String(kSurukle))) return false;
            const int id = hedefId(d->position().toPoint());
            boya(id);
            if (birakilabilir(id)) d->acceptProposedAction();
            else d->ignore();
            return true;
        }
        case QEvent::DragLeave:
            boya(-1);
            return false;
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            // No DragLeave follows a drop, so the colour has to be cleared here too.
            boya(-1);
            const int id = hedefId(d->position().toPoint());
            // dugumeBirak tests the target again and does nothing when it isn't allowed.
            guarded([this, id] { dugumeBirak(id); })();
            d->acceptProposedAction();
            return true;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfMailCenter::closeEvent(QCloseEvent* e)
{
    // Deletion on close is deferred, so the timer could still fire in between and mark a message
    // read.
    tmrRead->stop();
    QWidget::closeEvent(e);
}

// Brings back the open window, or creates one and starts it with mastershow. May answer null when
// the new window is gone by then.
TfMailCenter* MailCenterAc()
{
    if (fMailCenter) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(fMailCenter->parentWidget())) sub->showNormal();
        return fMailCenter;
    }
    auto* f = new TfMailCenter;
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(f)) sub->resize(1080, 680);
    } else {
        f->show();
    }
    // mastershow can open other windows and run user events, during which this one may be closed
    // and deleted. The QPointer then turns null instead of leaving a dangling address to return.
    QPointer<TfMailCenter> guard(f);
    guarded([f] { f->mastershow(); })();
    return guard.data();
}

} // namespace vx
