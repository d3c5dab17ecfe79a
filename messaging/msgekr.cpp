/*
 * Lists a user's internal messages in a tree of boxes beside a grid, and opens, deletes or starts
 * messages from there. FormShow builds the tree; after that a change of the current node runs
 * dbtreeChange, which hides the grid for the root or calls msg_refresh for a real box. msg_refresh
 * binds qryMsg to the selected box, reopens it and rewrites the captions with the unread counts.
 * The tree selection is the only record of the current box: selectedBox reads it back, and
 * reloading, opening and deleting depend on it. Opening and deleting work on the current row of
 * qryMsg.
 */
#include "messaging/msgekr.h"

#include "framework/reportform.h"
#include "framework/plainform.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "messaging/msgoku.h"
#include "messaging/msgyaz.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace vx {

namespace {

// Each tree node keeps its MessageBox as an int under this role. Lookups go by this number and not
// by the text, so the captions are free to carry counts.
constexpr int kKutu = Qt::UserRole;

} // namespace

Tfmsgekr::Tfmsgekr(QWidget* parent) : QWidget(parent), qryMsg(&dbDeri().connection())
{
    setObjectName(QStringLiteral("fmsgekr"));
    setWindowTitle(QStringLiteral("Mesaj "));
    // Closing deletes the window. Whoever keeps a pointer to it needs a QPointer, as the reader
    // does with Sahip.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton4", QStringLiteral("  &Yeni Mesaj  "), QStyle::SP_FileIcon,
                                     [this] { ToolButton4Click(); })
                       .into(&ToolButton4),
                   ReportButton::own("ToolButton5", QStringLiteral("Mesaj Sil"), QStyle::SP_TrashIcon,
                                     [this] { ToolButton5Click(); })
                       .into(&ToolButton5),
                   ReportButton::own("ToolButton6", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton6Click(); })
                       .afterSeparator()
                       .into(&ToolButton6)});

    dbtree = new QTreeWidget(this);
    dbtree->setObjectName(QStringLiteral("dbtree"));
    dbtree->setHeaderHidden(true);
    dbtree->setIconSize(QSize(24, 24));

    // The dates as dates on every engine.
    qryMsg.addField(QStringLiteral("TARIH"), u'D');
    qryMsg.addField(QStringLiteral("OKUNDUTAR"), u'D');
    // The unread mark in front of each row.
    qryMsg.addCalcField(QStringLiteral("OKUNDUIMG"), u'V', 2);
    // The mark depends on OKUNDU alone: "E" gives the tick, and any other value, an empty one
    // included, gives the envelope.
    qryMsg.OnCalcFields = [](DataSet& d) {
        d.FieldByName(QStringLiteral("OKUNDUIMG"))
            .setValue(d.FieldByName(QStringLiteral("OKUNDU")).asString() == QLatin1String("E") ? QStringLiteral("✓")
                                                                                               : QStringLiteral("✉"));
    };
    gridMsg = new DataGrid(this);
    gridMsg->setObjectName(QStringLiteral("gridMsg"));
    gridMsg->setGridDef(fixedColumns({{"OKUNDUIMG", "", 28},
                                      {"TARIH", "Tarih", 140},
                                      {"KIMDENADI", "Kimden", 140},
                                      {"KIMEADI", "Kime", 140},
                                      {"MSGTXT", "Mesaj", 320},
                                      {"OKUNDUTAR", "Okunma Tarihi", 140}}));

    auto* split = new QSplitter(this);
    split->addWidget(dbtree);
    split->addWidget(gridMsg);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    resize(1150, 520);

    connect(dbtree, &QTreeWidget::currentItemChanged, this, guarded([this] { dbtreeChange(); }));
    connect(gridMsg, &DataGrid::activated, this, guarded([this] { gridMsgDBTableView1DblClick(); }));
}

// qryMsg is a member and is destroyed before the QWidget base deletes its child gridMsg. Detaching
// here keeps the grid from pointing at a dataset that is already gone.
Tfmsgekr::~Tfmsgekr()
{
    gridMsg->setDataSet(nullptr);
}

void Tfmsgekr::FormShow()
{
    setListColour(*this);
    // With the signals blocked, clear and setCurrentItem cannot start dbtreeChange on a half-built
    // tree. The list is then loaded once, by the explicit call after unblock.
    QSignalBlocker b(dbtree);
    dbtree->clear();
    const QStyle* st = style();
    // A null parent makes a top-level node. The box number is stored here, so a node made in
    // another way would not be found by boxItem.
    auto node = [&](QTreeWidgetItem* parent, MessageBox box, const QString& name, QStyle::StandardPixmap icon) {
        auto* i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dbtree);
        i->setText(0, name);
        i->setData(0, kKutu, int(box));
        i->setIcon(0, st->standardIcon(icon));
        return i;
    };
    QTreeWidgetItem* root = node(nullptr, MessageBox::Root, QStringLiteral("Mesaj Takibi"), QStyle::SP_DirHomeIcon);
    QTreeWidgetItem* inbox = node(root, MessageBox::Inbox, QStringLiteral("Gelen Kutusu"), QStyle::SP_ArrowDown);
    node(root, MessageBox::Sent, QStringLiteral("Giden Kutusu"), QStyle::SP_ArrowUp);
    node(inbox, MessageBox::Read, QStringLiteral("Okunan mesajlar"), QStyle::SP_DialogApplyButton);
    dbtree->expandAll();
    dbtree->setCurrentItem(inbox);
    b.unblock();
    dbtreeChange();
}

// Walks the whole tree, nested nodes included, and returns null when no node carries the box, as
// is the case before FormShow has filled the tree.
QTreeWidgetItem* Tfmsgekr::boxItem(MessageBox box) const
{
    for (QTreeWidgetItemIterator it(dbtree); *it; ++it)
        if ((*it)->data(0, kKutu).toInt() == int(box)) return *it;
    return nullptr;
}

// No current item counts as Root, the one box without a list, so callers need no separate check
// for an empty tree.
MessageBox Tfmsgekr::selectedBox() const
{
    const QTreeWidgetItem* i = dbtree->currentItem();
    return i ? MessageBox(i->data(0, kKutu).toInt()) : MessageBox::Root;
}

// Loads the list only indirectly, through currentItemChanged. Selecting the box that is already
// current raises no signal and so reloads nothing; call msg_refresh for that.
void Tfmsgekr::selectBox(MessageBox box)
{
    if (QTreeWidgetItem* i = boxItem(box)) dbtree->setCurrentItem(i);
}

void Tfmsgekr::dbtreeChange()
{
    const bool liste = selectedBox() != MessageBox::Root;
    gridMsg->setVisible(liste);
    if (liste) msg_refresh();
}

void Tfmsgekr::msg_refresh()
{
    const MessageBox box = selectedBox();
    Database& db = dbDeri().connection();
    const MessageUser user = sessionMessageUser();
    if (box != MessageBox::Root) {
        // The MSGID of the current row is read before Close, because it is the only way back to
        // that row once the query has been reopened.
        const bool acikti = qryMsg.Active();
        const QVariant onceki = acikti && !qryMsg.IsEmpty() ? qryMsg.FieldByName(QStringLiteral("MSGID")).value() : QVariant();
        // The grid is detached while the query is closed, bound to another box and reopened, and
        // gets it back only when the rows are there.
        gridMsg->setDataSet(nullptr);
        qryMsg.Close();
        bindMessageList(qryMsg, box, user);
        qryMsg.Open();
        gridMsg->setDataSet(&qryMsg);
        // If message 42 was current and is in the new list, it stays current. If it was deleted or
        // belongs to another box, Locate fails and the first row is taken.
        if (!onceki.isValid() || !qryMsg.Locate(QStringLiteral("MSGID"), onceki)) qryMsg.First();
    }
    // The counts are renewed for Root too, since the composer calls this method whatever box is
    // selected. Blocking keeps the caption changes from raising tree signals.
    QSignalBlocker b(dbtree);
    if (QTreeWidgetItem* i = boxItem(MessageBox::Inbox))
        i->setText(0, boxCaption(MessageBox::Inbox, inboxUnreadCount(db, user)));
    if (QTreeWidgetItem* i = boxItem(MessageBox::Sent))
        i->setText(0, boxCaption(MessageBox::Sent, sentUnreadCount(db, user)));
}

void Tfmsgekr::gridMsgDBTableView1DblClick()
{
    if (!qryMsg.Active() || qryMsg.IsEmpty()) return;
    const MessageBox box = selectedBox();
    auto s = [this](const char* f) { return qryMsg.FieldByName(QLatin1String(f)).asString(); };
    // The id is read before the reader opens, so the later read mark does not depend on where the
    // query stands by then.
    const double id = qryMsg.FieldByName(QStringLiteral("MSGID")).asFloat();
    // The first argument is true for received messages, Inbox and Read, which makes the reader
    // offer a reply. For Sent it is false and the reader offers forwarding.
    msgokuAc(box == MessageBox::Inbox || box == MessageBox::Read, s("KIMDENKNO"), s("KIMDENADI"), s("KIMEKNO"),
             s("KIMEADI"), s("MSGTXT"), qryMsg.FieldByName(QStringLiteral("TARIH")).value().toDateTime(), this,
             qryMsg.FieldByName(QStringLiteral("BELGENO")).asFloat());
    // Every opening by the recipient renews the read time.
    if (markMessageRead(dbDeri().connection(), id, sessionMessageUser())) msg_refresh();
}

void Tfmsgekr::ToolButton4Click()
{
    // The single empty code matches no user, because tickUser ignores empty codes, so the composer
    // opens with nobody ticked.
    msgyazAc({QString()}, QString(), this);
}

void Tfmsgekr::ToolButton5Click()
{
    if (!qryMsg.Active() || qryMsg.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kayıt silinecek mi?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    // Only a DbError becomes a warning, and the list is reloaded after it as well. Any other
    // exception leaves the method before the reload.
    try {
        removeMessage(dbDeri().connection(), qryMsg.FieldByName(QStringLiteral("MSGID")).asFloat(), selectedBox(),
                      sessionMessageUser());
    } catch (const DbError&) {
        u4Uyari(QStringLiteral("İptal işlemi tamamlanamadı"));
    }
    msg_refresh();
}

void Tfmsgekr::ToolButton6Click()
{
    closeForm(*this);
}

void Tfmsgekr::keyPressEvent(QKeyEvent* e)
{
    // A key that formKey handles stops here; the rest go on to QWidget.
    if (formKey(e, {}, [this] { ToolButton6Click(); })) return;
    QWidget::keyPressEvent(e);
}

} // namespace vx
