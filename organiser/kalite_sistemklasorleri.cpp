/*
 * Edits the folder tree of the quality documents in memory and writes it to the database only on
 * save. Dizinler is the working list and m_yuklenen the state last read; saving hands over both.
 * Adding, deleting and moving change Dizinler and then call agaciCiz, which rebuilds the whole
 * tree widget from it. Kaydedildi tells closeEvent whether to ask before leaving. The popup menu's
 * actions also serve the keyboard, through the event filter on the tree.
 */
#include "organiser/kalite_sistemklasorleri.h"

#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/plainform.h"
#include "framework/reportform.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {
Database& db()
{
    return dbDeri().connection();
}
const QString kUyari = QStringLiteral("Uyarı");
} // namespace

Tfkalite_sistemklasorleri::Tfkalite_sistemklasorleri(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fkalite_sistemklasorleri"));
    setWindowTitle(QStringLiteral("Kalite Sistem Klasörleri"));
    resize(420, 520);
    setListColour(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    addBarButtons(bar, this,
                  {ReportButton::own("btnKaydet", QStringLiteral("    &Kaydet    "), QStyle::SP_FileIcon, [this] { KaydetClick(); })
                       .textOnly(QSize(90, 30))
                       .into(&btnKaydet),
                   ReportButton::own("btnCikis", QStringLiteral("&Çıkış"), QStyle::SP_FileIcon, [this] { closeForm(*this); })
                       .textOnly(QSize(70, 30))
                       .into(&btnCikis)});
    root->addWidget(bar);
    cxDBTreeList1 = new QTreeWidget(this);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    cxDBTreeList1->setHeaderHidden(true);
    cxDBTreeList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBTreeList1->setStyleSheet(QStringLiteral("QTreeWidget::item:selected { background: palette(highlight); color: white; }"));
    cxDBTreeList1->setContextMenuPolicy(Qt::CustomContextMenu);
    cxDBTreeList1->installEventFilter(this);
    root->addWidget(cxDBTreeList1, 1);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    auto add = [this](const char* name, const char* caption, const QKeySequence& key, std::function<void()> h) {
        QAction* a = pmMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        // With this context the shortcut does not fire while the tree has the focus. eventFilter
        // compares the pressed key with the action's shortcut and triggers the action itself.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, guarded(std::move(h)));
        return a;
    };
    KlasorEkle1 = add("KlasorEkle1", "Klasör Ekle", QKeySequence(), [this] { KlasorEkle(false); });
    AltKlasorEkle1 = add("AltKlasorEkle1", "Alt Klasör Ekle", QKeySequence(), [this] { KlasorEkle(true); });
    YukariTasi1 = add("YukariTasi1", "Yukarı Taşı", QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { Tasi(-1); });
    AsagiTasi1 = add("AsagiTasi1", "Aşağı Taşı", QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { Tasi(1); });
    Sil1 = add("Sil1", "Sil", QKeySequence(Qt::Key_Delete), [this] { SilClick(); });
    connect(cxDBTreeList1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // A click on empty space offers only a new top-level folder, a click on a folder offers
        // the actions that need one.
        menuHazirla(cxDBTreeList1->itemAt(p) != nullptr);
        // The position of a scroll area's context menu signal is relative to the viewport, so it
        // is mapped from there and not from the tree.
        pmMenu->popup(cxDBTreeList1->viewport()->mapToGlobal(p));
    });
    FormShow();
}

// Called at the end of the constructor, when the tree and the menu exist. Kaydedildi starts as
// false, so closing asks for confirmation until a save has gone through.
void Tfkalite_sistemklasorleri::FormShow()
{
    u4FormDiziEkle(&staticMetaObject);
    AgacYukle();
    Kaydedildi = false;
}

void Tfkalite_sistemklasorleri::menuHazirla(bool klasorUstunde)
{
    KlasorEkle1->setVisible(!klasorUstunde);
    for (QAction* a : {AltKlasorEkle1, YukariTasi1, AsagiTasi1, Sil1}) a->setVisible(klasorUstunde);
}

// Returns 0 when no folder is current. 0 is also the ParentId of a top-level folder, so it must
// never be used as a folder's own Id.
double Tfkalite_sistemklasorleri::currentId() const
{
    const QTreeWidgetItem* i = cxDBTreeList1->currentItem();
    return i ? i->data(0, Qt::UserRole).toDouble() : 0;
}

void Tfkalite_sistemklasorleri::AgacYukle()
{
    const double secili = currentId();
    // The copy in m_yuklenen must stay as it was read, because KaydetClick passes it together with
    // the edited list. Edits belong in Dizinler only.
    m_yuklenen = kysDizinleriOku(db(), QStringLiteral("SIRANO"));
    Dizinler = m_yuklenen;
    agaciCiz(secili);
}

// Rebuilds the widget from Dizinler and puts the open folders and the selection back by Id.
// Dizinler itself is sorted in place, so pointers, iterators and positions into it no longer mean
// the same folder after this call.
void Tfkalite_sistemklasorleri::agaciCiz(double seciliId)
{
    std::stable_sort(Dizinler.begin(), Dizinler.end(), [](const KysDizin& a, const KysDizin& b) { return a.SiraNo < b.SiraNo; });
    QList<double> acik;
    // The open folders must be collected before clear(), which deletes the items that hold this
    // state.
    std::function<void(QTreeWidgetItem*)> topla = [&](QTreeWidgetItem* i) {
        if (i->isExpanded()) acik << i->data(0, Qt::UserRole).toDouble();
        for (int c = 0; c < i->childCount(); ++c) topla(i->child(c));
    };
    for (int t = 0; t < cxDBTreeList1->topLevelItemCount(); ++t) topla(cxDBTreeList1->topLevelItem(t));
    cxDBTreeList1->clear();
    QHash<double, QTreeWidgetItem*> dugum;
    // All nodes are created before any is linked, since the order follows SiraNo and not depth. A
    // child with SiraNo 3 comes before its parent with SiraNo 7, and a single pass would not find
    // that parent.
    for (const KysDizin& d : std::as_const(Dizinler)) {
        auto* i = new QTreeWidgetItem(QStringList{d.DizinAdi});
        i->setData(0, Qt::UserRole, d.Id);
        dugum.insert(d.Id, i);
    }
    for (const KysDizin& d : std::as_const(Dizinler)) {
        QTreeWidgetItem* i = dugum.value(d.Id);
        // A folder whose parent is 0, not in the list, or itself is placed at the top level, so it
        // stays visible.
        if (QTreeWidgetItem* ust = d.ParentId != 0 ? dugum.value(d.ParentId) : nullptr; ust && ust != i) ust->addChild(i);
        else cxDBTreeList1->addTopLevelItem(i);
    }
    for (double id : std::as_const(acik))
        if (QTreeWidgetItem* i = dugum.value(id)) i->setExpanded(true);
    if (QTreeWidgetItem* i = dugum.value(seciliId)) {
        // Opens every ancestor, so that a folder just added below a closed one can be seen.
        for (QTreeWidgetItem* u = i->parent(); u; u = u->parent()) u->setExpanded(true);
        cxDBTreeList1->setCurrentItem(i);
    }
}

// Adds a folder below the current one when alt is true, otherwise at the top level. A blank or
// cancelled name adds nothing.
void Tfkalite_sistemklasorleri::KlasorEkle(bool alt)
{
    QString ad, sonuc;
    u4InputBox(QStringLiteral("Klasör"), QStringLiteral("Klasör adı giriniz"), ad, false, false, sonuc);
    if (sonuc.trimmed().isEmpty()) return;
    KysDizin d;
    d.RefNo = u4NumaraAl(QStringLiteral("KYSDIZIN_REFNO"), QStringLiteral("KYSDIZIN"), QStringLiteral("REFNO"));
    // The drawn number serves as record number, Id and order number alike: number 57 gives 57 in
    // all three. The folder thus sorts after siblings whose SiraNo is lower than 57.
    d.Id = d.RefNo;
    d.SiraNo = static_cast<int>(d.RefNo);
    d.ParentId = alt ? currentId() : 0;
    d.DizinAdi = sonuc;
    Dizinler << d;
    Kaydedildi = false;
    agaciCiz(d.Id);
}

// Removes the current folder and everything below it from the memory list. The database still
// holds them until KaydetClick, but a folder reported to have documents is refused here already.
void Tfkalite_sistemklasorleri::SilClick()
{
    const double id = currentId();
    if (id == 0) return;
    if (kysDizindeBelgeVar(db(), Dizinler, id)) {
        u4Uyari(QStringLiteral("Bu klasör altında belgeler var"));
        return;
    }
    if (u4Mesaj(QStringLiteral("Bu dizini ve varsa alt dizinleri silmek istediğinize emin misiniz?"), kUyari, 1) != mrYes)
        return;
    double ust = 0;
    QList<double> silinecek{id};
    // The list grows while it is walked, which is why it is indexed and its size is read on each
    // pass. With 2 below 1 and 3 below 2, it goes from {1} to {1, 2} to {1, 2, 3}. The contains
    // test adds each Id once, so the walk ends even if parents form a ring.
    for (qsizetype i = 0; i < silinecek.size(); ++i)
        for (const KysDizin& d : std::as_const(Dizinler)) {
            if (d.Id == id) ust = d.ParentId;
            if (d.ParentId == silinecek[i] && !silinecek.contains(d.Id)) silinecek << d.Id;
        }
    Dizinler.erase(std::remove_if(Dizinler.begin(), Dizinler.end(), [&](const KysDizin& d) { return silinecek.contains(d.Id); }),
                   Dizinler.end());
    Kaydedildi = false;
    // The selection moves to the deleted folder's parent, or for a top-level folder to the first
    // remaining top-level one. If none is left it stays 0 and nothing is selected.
    double sonraki = ust;
    if (sonraki == 0)
        for (const KysDizin& d : std::as_const(Dizinler))
            if (d.ParentId == 0) {
                sonraki = d.Id;
                break;
            }
    agaciCiz(sonraki);
}

// Moves the current folder one place among the folders with the same parent by swapping order
// numbers with its neighbour. With siblings numbered 3, 5 and 9, moving the last one up gives it 5
// and its neighbour 9.
void Tfkalite_sistemklasorleri::Tasi(int yon)
{
    if (Dizinler.isEmpty()) return;
    const double id = currentId();
    // The non-const begin() also detaches Dizinler from m_yuklenen, which may share its data after
    // loading. The swap below then leaves the loaded state alone, and the pointers in kardesler
    // refer to the same buffer as it.
    auto it = std::find_if(Dizinler.begin(), Dizinler.end(), [id](const KysDizin& d) { return d.Id == id; });
    if (it == Dizinler.end()) return;
    QList<KysDizin*> kardesler;
    for (KysDizin& d : Dizinler)
        if (d.ParentId == it->ParentId) kardesler << &d;
    std::stable_sort(kardesler.begin(), kardesler.end(), [](const KysDizin* a, const KysDizin* b) { return a->SiraNo < b->SiraNo; });
    const qsizetype yer = kardesler.indexOf(&*it) + yon;
    // The first folder cannot go further up nor the last further down; the call then changes
    // nothing.
    if (yer < 0 || yer >= kardesler.size()) return;
    KysDizin* kardes = kardesler[yer];
    if (kardes->SiraNo != it->SiraNo) {
        std::swap(kardes->SiraNo, it->SiraNo);
        Kaydedildi = false;
    }
    // Uses the Id copied at the start, because the sort in agaciCiz makes it and kardes point at
    // other folders.
    agaciCiz(id);
}

void Tfkalite_sistemklasorleri::KaydetClick()
{
    if (u4Mesaj(QStringLiteral("Kaydetmek istediğinize emin misiniz?"), kUyari, 1) != mrYes) return;
    kysDizinleriKaydet(db(), m_yuklenen, Dizinler);
    // Reading again makes the stored state the new basis for the next save. If the write throws,
    // neither this nor the flag below is reached, and closing still asks.
    AgacYukle();
    Kaydedildi = true;
    u4Mesaj(QStringLiteral("Kayıt işlemi başarılı"), QStringLiteral("Bilgi"), 2);
}

void Tfkalite_sistemklasorleri::closeEvent(QCloseEvent* e)
{
    // The question is asked only while Kaydedildi is false; any answer but yes keeps the form
    // open.
    if (!Kaydedildi && u4Mesaj(QStringLiteral("Kaydetmeden çıkmak istediğinize emin misiniz?"), kUyari, 1) != mrYes) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void Tfkalite_sistemklasorleri::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnCikis->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Handles the tree's keys before the tree does: first the menu shortcuts, then Left and Right.
// Returning true keeps the key from the tree.
bool Tfkalite_sistemklasorleri::eventFilter(QObject* o, QEvent* e)
{
    if (o != cxDBTreeList1 || e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const QKeySequence tus(k->modifiers() | k->key());
    // The visibility left by the last popup may not fit the current folder. It is set again here,
    // because only visible actions are triggered: without a current folder, Delete and the move
    // keys find no action.
    menuHazirla(cxDBTreeList1->currentItem() != nullptr);
    for (QAction* a : pmMenu->actions())
        if (a->isVisible() && a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == tus) {
            runGuarded([a] { a->trigger(); });
            return true;
        }
    QTreeWidgetItem* i = cxDBTreeList1->currentItem();
    if (i && k->modifiers() == Qt::NoModifier) {
        // Right opens a closed folder, and on an open one steps to its first child. A folder
        // without children is left to the tree's own handling.
        if (k->key() == Qt::Key_Right && i->childCount() > 0) {
            if (!i->isExpanded()) i->setExpanded(true);
            else cxDBTreeList1->setCurrentItem(i->child(0));
            return true;
        }
        // Left closes an open folder, otherwise it steps to the parent. On a top-level folder that
        // is already closed the key is consumed without effect.
        if (k->key() == Qt::Key_Left) {
            if (i->childCount() > 0 && i->isExpanded()) i->setExpanded(false);
            else if (i->parent()) cxDBTreeList1->setCurrentItem(i->parent());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vx
