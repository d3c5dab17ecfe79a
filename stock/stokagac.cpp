/*
 * Shows the product tree in a window and lets the user add, move, rename and delete nodes in a
 * working copy, Temp, before saving it. A change checks its input, takes the table lock with
 * kilitle, alters Temp and then has rebuild fill the Qt model again and place the cursor. The
 * model is only a picture of Temp, and nodes are found through the reference number stored in
 * kRefRole, not by their position. The menu and the keys run the same actions, and the lock is
 * kept across changes until a save or the end of the window.
 */
#include "stock/stokagac.h"

#include "framework/reportform.h"
#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "framework/u4menu.h"
#include "stock/stok.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <unordered_map>

namespace vx {

namespace {
const QString kTable = QStringLiteral("STOKAGAC");
// Set on the items of column 0 only; currentRefNo and setCurrentRefNo both depend on that.
constexpr int kRefRole = Qt::UserRole + 1;
} // namespace

Tfstokagac::Tfstokagac(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fstokagac"));
    setWindowTitle(QStringLiteral("Ürün Ağacı"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(840, 620);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("Button_OK", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton,
                                     [this] { Button_OKClick(); })
                       .into(&Button_OK),
                   ReportButton::own("Button_Cancel", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { Button_CancelClick(); })
                       .into(&Button_Cancel)});

    cxStokAgac = new QTreeView(this);
    cxStokAgac->setObjectName(QStringLiteral("cxStokAgac"));
    cxStokAgac->setHeaderHidden(true);
    // Captions change through Temp alone. Text typed straight into a cell would reach the model
    // but not the save, and the next rebuild would lose it.
    cxStokAgac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxStokAgac->setContextMenuPolicy(Qt::CustomContextMenu);
    cxStokAgac->setStyleSheet(QStringLiteral("QTreeView::item:selected { background: palette(highlight); color: white; }"));
    model = new QStandardItemModel(this);
    model->setColumnCount(3);
    cxStokAgac->setModel(model);
    cxStokAgac->setColumnHidden(2, true);
    // The filter gets a key press before the tree does, which lets cxStokAgacKeyDown replace the
    // tree's own handling of the arrows.
    cxStokAgac->installEventFilter(this);
    stackBarOverPanel(*this, bar, cxStokAgac);

    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    const auto item = [this](const char* name, const char* caption, const QKeySequence& key, void (Tfstokagac::*slot)()) {
        QAction* a = ppMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut); // the tree's own keys run them
        connect(a, &QAction::triggered, this, guarded(this, slot));
        return a;
    };
    AnaGrupEkle1 = item("AnaGrupEkle1", "Ana Grup Ekle", {}, &Tfstokagac::AnaGrupEkle1Click);
    AltGrupEkle1 = item("AltGrupEkle1", "Alt Grup Ekle", {}, &Tfstokagac::AltGrupEkle1Click);
    AltStokEkle1 = item("AltStokEkle1", "Alt Cihaz Ekle", {}, &Tfstokagac::AltStokEkle1Click);
    Kopyalanan1 = item("Kopyalanan1", "Kopyalanan Cihazları Ekle", {}, &Tfstokagac::Kopyalanan1Click);
    ppMenu->addSeparator();
    YukariTasi1 = item("YukariTasi1", "Yukarı Taşı", QKeySequence(Qt::CTRL | Qt::Key_Up), &Tfstokagac::YukariTasi1Click);
    AsagiTasi1 = item("AsagiTasi1", "Aşağı Taşı", QKeySequence(Qt::CTRL | Qt::Key_Down), &Tfstokagac::AsagiTasi1Click);
    ppMenu->addSeparator();
    BaslikDegistir1 = item("BaslikDegistir1", "Başlık Değiştir", {}, &Tfstokagac::BaslikDegistir1Click);
    Sil1 = item("Sil1", "Sil", QKeySequence(Qt::Key_Delete), &Tfstokagac::Sil1Click);

    connect(cxStokAgac, &QTreeView::doubleClicked, this, guarded([this] { cxStokAgacDblClick(); }));
    connect(cxStokAgac, &QTreeView::customContextMenuRequested, this, guarded([this](const QPoint& p) {
                ppMenuPopup(cxStokAgac->indexAt(p).isValid());
                ppMenu->popup(cxStokAgac->viewport()->mapToGlobal(p));
            }));
}

Tfstokagac::~Tfstokagac()
{
    // Covers a window destroyed without a close event; after a normal close m_locked is already
    // false and nothing happens. An exception leaving a destructor would end the program, so it is
    // swallowed.
    try {
        kilitBirak();
    } catch (...) {
    }
}

void Tfstokagac::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once, and loading again would overwrite unsaved changes in
    // Temp.
    if (m_loaded) return;
    m_loaded = true;
    setListColour(*this);
    setListRowsColour(*cxStokAgac);
    runGuarded([this] { AgacYukle(); });
}

void Tfstokagac::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitColumns();
}

void Tfstokagac::fitColumns()
{
    cxStokAgac->setColumnWidth(0, 300);
    // At a width of 840 the second column gets 510. Below 330 the result would be negative, so it
    // stops at 0.
    cxStokAgac->setColumnWidth(1, std::max(0, cxStokAgac->width() - 300 - 30));
}

void Tfstokagac::closeEvent(QCloseEvent* e)
{
    // Unsaved changes go without a question; the table is free again.
    runGuarded([this] { kilitBirak(); });
    QWidget::closeEvent(e);
}

qint64 Tfstokagac::currentRefNo() const
{
    const QModelIndex i = cxStokAgac->currentIndex();
    // The cursor may be in the card name column, so the step to column 0 is needed to reach the
    // number.
    return i.isValid() ? i.siblingAtColumn(0).data(kRefRole).toLongLong() : 0;
}

void Tfstokagac::setCurrentRefNo(qint64 urefno)
{
    // Searches every level and stops at the first hit, which is enough because rebuild shows a
    // number once. Without a hit the cursor stays where it is.
    const QModelIndexList found =
        model->match(model->index(0, 0), kRefRole, urefno, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return;
    cxStokAgac->setCurrentIndex(found.first());
    cxStokAgac->scrollTo(found.first());
}

void Tfstokagac::rebuild(qint64 current)
{
    // Keeps the half-filled tree from being painted. Removing the rows also forgets which branches
    // were open; scrollTo in setCurrentRefNo opens the way to the current node again.
    cxStokAgac->setUpdatesEnabled(false);
    model->removeRows(0, model->rowCount());
    // Filled in the order of Temp.nodes, so siblings appear in that order. With nodes 1 (parent
    // 0), 2 (parent 1) and 3 (parent 0), the first round adds 1 and 3, the second puts 2 under 1,
    // and the third finds no children and ends.
    std::unordered_map<qint64, std::vector<int>> byParent;
    for (size_t i = 0; i < Temp.nodes.size(); ++i) byParent[Temp.nodes[i].usturefno].push_back(int(i));
    std::unordered_map<qint64, QStandardItem*> items;
    // Parents first: breadth by breadth from the top.
    std::vector<qint64> level{0};
    while (!level.empty()) {
        std::vector<qint64> next;
        for (qint64 parent : level) {
            const auto c = byParent.find(parent);
            if (c == byParent.end()) continue;
            // items already holds the parent, because a number enters the next level only after
            // its item is stored.
            QStandardItem* under = parent == 0 ? model->invisibleRootItem() : items[parent];
            for (int i : c->second) {
                const ProductTreeNode& n = Temp.nodes[size_t(i)];
                // As each number is queued once at most, the loop is sure to end.
                if (items.count(n.urefno)) continue; // a node that is its own ancestor
                auto* text = new QStandardItem(n.aciklama);
                text->setData(n.urefno, kRefRole);
                under->appendRow({text, new QStandardItem(n.cinsi), new QStandardItem(QString::number(n.urefno))});
                items[n.urefno] = text;
                next.push_back(n.urefno);
            }
        }
        level = std::move(next);
    }
    cxStokAgac->setColumnHidden(2, true);
    fitColumns();
    cxStokAgac->setUpdatesEnabled(true);
    if (current) setCurrentRefNo(current);
}

void Tfstokagac::AgacYukle()
{
    // Read before the rebuild, which empties the model and with it the cursor.
    const qint64 current = currentRefNo();
    Temp.load(dbDeri().connection());
    rebuild(current);
}

void Tfstokagac::kilitle()
{
    if (m_locked) return;
    // Callers lock before they touch Temp, so a refused lock leaves the working copy unchanged.
    // Once held, the lock serves all later changes without being asked for again.
    if (!lockWholeTable(kTable)) Abort();
    m_locked = true;
}

void Tfstokagac::kilitBirak()
{
    if (!m_locked) return;
    // The flag is cleared after the release, so if the release throws, the destructor tries once
    // more.
    releaseWholeTable(kTable);
    m_locked = false;
}

void Tfstokagac::DugumKaydiEkle(qint64 UrefNo, qint64 UstRefNo, const QString& StokKod, const QString& Aciklama)
{
    ProductTreeNode n;
    n.urefno = UrefNo;
    // The new node takes its own reference number as its SIRANO. Its cinsi stays empty here, as
    // load is what fetches the card's name.
    n.sirano = UrefNo;
    n.usturefno = UstRefNo;
    n.stokkod = StokKod;
    n.aciklama = Aciklama;
    Temp.append(n);
}

void Tfstokagac::DugumEkle(const QString& Tur, qint64 UstRefNo)
{
    if (currentRefNo() == 0) UstRefNo = 0;
    QString stokKod, text;
    if (Tur == QLatin1String("CIHAZ")) {
        u4listAc(QStringLiteral("STOK"), QString(), QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD"), QString(),
                 QString(), nullptr, QString(), QString(), QString(), stokKod);
        // A device shows its stock code as caption; a heading has a caption and an empty stokKod,
        // which is how cxStokAgacDblClick tells them apart.
        text = stokKod;
    } else {
        QString value;
        u4InputBox(QStringLiteral("Başlık Ekleme"), QStringLiteral("Başlık giriniz"), value, false, false, text);
    }
    // Checked before kilitle, so giving up the input does not lock the table for others.
    if (text.trimmed().isEmpty()) return;
    kilitle();
    const qint64 no = qint64(u4NumaraAl(QStringLiteral("STOKAGAC_UREFNO"), kTable, QStringLiteral("UREFNO")));
    // 0 stands for the top level and for no node at all, so it cannot be a node's number.
    if (no <= 0) return;
    DugumKaydiEkle(no, UstRefNo, stokKod, text);
    rebuild(no);
}

void Tfstokagac::AnaGrupEkle1Click()
{
    DugumEkle(QStringLiteral("BASLIK"), 0);
}

void Tfstokagac::AltGrupEkle1Click()
{
    DugumEkle(QStringLiteral("BASLIK"), currentRefNo());
}

void Tfstokagac::AltStokEkle1Click()
{
    DugumEkle(QStringLiteral("CIHAZ"), currentRefNo());
}

void Tfstokagac::Kopyalanan1Click()
{
    // The clipboard text is only offered in the box. What gets split into nodes is the text the
    // user confirms.
    QString value = QGuiApplication::clipboard()->text();
    QString result;
    u4InputBox(QStringLiteral("Alt Cihazlar"), QStringLiteral("Eklenecek Alt Cihazlar"), value, true, true, result);
    if (result.trimmed().isEmpty()) return;
    kilitle();
    const qint64 parent = currentRefNo();
    qint64 last = 0;
    // The pair \r\n is tried first, so a Windows line end counts as one break. "A1\r\n\r\nB2"
    // gives A1, an empty line that is skipped, and B2: two nodes.
    for (const QString& line : result.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (line.trimmed().isEmpty()) continue;
        const qint64 no = qint64(u4NumaraAl(QStringLiteral("STOKAGAC_UREFNO"), kTable, QStringLiteral("UREFNO")));
        if (no <= 0) continue;
        DugumKaydiEkle(no, parent, line, line);
        last = no;
    }
    // The tree is rebuilt once for all lines, with the cursor on the last node added, or on the
    // parent if none was.
    rebuild(last ? last : parent);
}

void Tfstokagac::SiraDegistir(const QString& Yon)
{
    const qint64 own = currentRefNo();
    if (Temp.nodes.empty() || !own) return;
    if (Temp.indexOf(own) < 0) return;
    // Nothing to swap with at either end.
    const int at = Temp.indexOf(own);
    // The list holds indexes into Temp.nodes and includes the node itself, so it is not empty and
    // its ends can be compared with at. This happens before kilitle, so a move that cannot be made
    // takes no lock.
    const std::vector<int> siblings = Temp.children(Temp.nodes[size_t(at)].usturefno);
    const bool up = Yon == QLatin1String("Y");
    if ((up && siblings.front() == at) || (!up && siblings.back() == at)) return;
    kilitle();
    if (Temp.move(own, up)) rebuild(own);
}

void Tfstokagac::YukariTasi1Click()
{
    SiraDegistir(QStringLiteral("Y"));
}

void Tfstokagac::AsagiTasi1Click()
{
    SiraDegistir(QStringLiteral("A"));
}

void Tfstokagac::BaslikDegistir1Click()
{
    const int at = Temp.indexOf(currentRefNo());
    if (at < 0) return;
    QString value = Temp.nodes[size_t(at)].aciklama, result;
    u4InputBox(QStringLiteral("Başlık Değiştirme"), QStringLiteral("Başlık giriniz"), value, false, false, result);
    if (result.trimmed().isEmpty()) return;
    kilitle();
    Temp.nodes[size_t(at)].aciklama = result;
    // The argument is read while the model still has its cursor, before rebuild clears it.
    rebuild(currentRefNo());
}

void Tfstokagac::Sil1Click()
{
    const qint64 own = currentRefNo();
    if (!own) return;
    if (u4Mesaj(QStringLiteral("Bu adımı ve varsa alt adımlarını silmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"),
                1)
        != mrYes)
        return;
    kilitle();
    // Must be asked before removeBranch, since afterwards the node can no longer be found in Temp.
    const qint64 above = Temp.shownAbove(own);
    Temp.removeBranch(own);
    rebuild(above);
    // 0 means the node was the first at the top level, so the cursor goes to the first row that
    // remains.
    if (!above && model->rowCount() > 0) cxStokAgac->setCurrentIndex(model->index(0, 0));
}

void Tfstokagac::Button_OKClick()
{
    if (u4Mesaj(QStringLiteral("Kaydetmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    // Saving replaces the whole table: only with the lock, never over another user's work.
    kilitle();
    // If the save throws, the lock and the working copy are both kept and the user can try again.
    // After a good save the reload also brings the card names of newly added devices.
    Temp.save(dbDeri().connection());
    kilitBirak();
    AgacYukle();
    u4Uyari(QStringLiteral("Kayıt işlemi başarılı"));
}

void Tfstokagac::Button_CancelClick()
{
    closeForm(*this);
}

void Tfstokagac::ppMenuPopup(bool onNode)
{
    // Beside the nodes there is nothing to act on, so only a main heading or copied devices can be
    // added there.
    AnaGrupEkle1->setVisible(!onNode);
    for (QAction* a : {AltGrupEkle1, AltStokEkle1, YukariTasi1, AsagiTasi1, BaslikDegistir1, Sil1}) a->setVisible(onNode);
    Kopyalanan1->setVisible(true);
}

bool Tfstokagac::cxStokAgacKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier flags, such as the keypad's, are masked out because they would keep the key
    // from matching a shortcut.
    const QKeySequence pressed(int(modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) | key);
    // Visibility is set as for a right click, so that Delete or Ctrl+Up does nothing when the
    // cursor is on no node.
    ppMenuPopup(currentRefNo() != 0);
    for (QAction* a : ppMenu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->shortcut().isEmpty()) continue;
        if (a->shortcut() == pressed) {
            a->trigger();
            return true;
        }
    }
    const QModelIndex i = cxStokAgac->currentIndex().siblingAtColumn(0);
    if (!i.isValid() || modifiers != Qt::NoModifier) return false;
    if (key == Qt::Key_Right) {
        // Right opens a closed node and, pressed again, steps to its first child; Left closes an
        // open node, then steps to its parent. A leaf takes the Right key without effect.
        if (!model->hasChildren(i)) return true;
        if (!cxStokAgac->isExpanded(i)) cxStokAgac->expand(i);
        else cxStokAgac->setCurrentIndex(model->index(0, 0, i));
        return true;
    }
    if (key == Qt::Key_Left) {
        if (cxStokAgac->isExpanded(i)) cxStokAgac->collapse(i);
        else if (i.parent().isValid()) cxStokAgac->setCurrentIndex(i.parent());
        return true;
    }
    return false;
}

void Tfstokagac::cxStokAgacDblClick()
{
    const int at = Temp.indexOf(currentRefNo());
    if (at < 0) return;
    const QString kod = Temp.nodes[size_t(at)].stokkod;
    if (kod.trimmed().isEmpty()) return;
    stokAc(false, false, QStringLiteral("STOKKOD=:STOKKOD"), QStringLiteral("1"), QString(), QString(),
           {{QStringLiteral("STOKKOD"), kod}});
}

void Tfstokagac::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { Button_CancelClick(); })) QWidget::keyPressEvent(e);
}

bool Tfstokagac::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxStokAgac && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool used = false;
        runGuarded([&] { used = cxStokAgacKeyDown(k->key(), k->modifiers()); });
        // Returning true keeps the key from the tree, which would otherwise act on it a second
        // time.
        if (used) return true;
    }
    return QWidget::eventFilter(o, e);
}

void declareStokagac()
{
    declareForm({.formClass = QStringLiteral("Tfstokagac")}, [] { return new Tfstokagac; });
}

} // namespace vx
