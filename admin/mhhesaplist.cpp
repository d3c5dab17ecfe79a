/*
 * Lets the user choose one account code from the chart of accounts, in a tree by code or a flat
 * list by name, and hands it back through listele. indfields picks the view, which is reloaded
 * from the database at each switch, and the typed text moves the selection within it. The page
 * currently shown by PageControl1 is the shared state: search, keys and the final choice all act
 * on it. Button_OKClick closes the dialog only when hesapSecimHatasi has no objection to the code
 * under the given Mode.
 */
#include "admin/mhhesaplist.h"

#include "core/db/database.h"
#include "core/db/turkish.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/baseformdbm.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "core/session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx {

// Returns the message for a refused choice, or an empty string for an acceptable one. Modes "0",
// "1" and "2" demand a sub-account; "0" also demands a cash account and "1" forbids one, while
// other modes take any code that is not blank. With KasaKodu "100.01" the prefix is "100", so
// sub-account "100.02" passes in mode "0" and is refused in mode "1"; "120.01" fares the other way
// round.
QString hesapSecimHatasi(const QString& Mode, const QString& HesapKodu, bool Alt, const QString& KasaKodu)
{
    if (HesapKodu.trimmed().isEmpty()) return QStringLiteral("Lütfen bir hesap seçiniz");
    const bool zorunluAlt = Mode == QLatin1String("0") || Mode == QLatin1String("1") || Mode == QLatin1String("2");
    if (zorunluAlt && !Alt) return QStringLiteral("Lütfen alt hesap seçiniz");
    const QString kasa = KasaKodu.left(3);
    // With no cash code set, no account counts as a cash account: mode "0" then refuses
    // everything, and mode "1" forbids nothing beyond main accounts.
    const bool kasaHesabi = !kasa.isEmpty() && HesapKodu.left(3) == kasa;
    if (Mode == QLatin1String("0") && !kasaHesabi) return QStringLiteral("Lütfen kasa hesabı seçiniz");
    if (Mode == QLatin1String("1") && kasaHesabi) return QStringLiteral("Lütfen kasa hesabı seçmeyiniz");
    return QString();
}

TfmhHesapList::TfmhHesapList(const QString& mode, Database& db, QWidget* parent) : QDialog(parent), Mode(mode), m_db(db)
{
    setObjectName(QStringLiteral("TfmhHesapList"));
    setWindowTitle(QStringLiteral("Hesap Planı Listesi"));
    resize(615, 580);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    Button_OK = bar->addBarButton("Button_OK", QStringLiteral("    Tamam    "), QStyle::SP_DialogApplyButton);
    Button_Cancel = bar->addBarButton("Button_Cancel", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(bar);
    PageControl1 = new QStackedWidget(this);
    cxHesapList = new QTreeWidget(PageControl1);
    cxHesapList->setHeaderHidden(true);
    cxHesapList->setColumnCount(2);
    cxHesapList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBBandedTableView1 = new QTableWidget(PageControl1);
    cxGrid1DBBandedTableView1->setColumnCount(2);
    cxGrid1DBBandedTableView1->setHorizontalHeaderLabels({QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Kodu")});
    cxGrid1DBBandedTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBBandedTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBBandedTableView1->horizontalHeader()->setStretchLastSection(true);
    PageControl1->addWidget(cxHesapList);
    PageControl1->addWidget(cxGrid1DBBandedTableView1);
    lay->addWidget(PageControl1, 1);
    // The lists in the theme's list colour, the chosen row in the active-caption colour.
    const QColor zemin = listColour();
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(cxHesapList),
                                 static_cast<QAbstractItemView*>(cxGrid1DBBandedTableView1)}) {
        QPalette p = v->palette();
        p.setColor(QPalette::Base, zemin);
        // Called without a colour group, setColor sets all groups, so the chosen row keeps its
        // active colour while the focus is in the search box.
        p.setColor(QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::HighlightedText, Qt::white);
        v->setPalette(p);
        v->setFrameShape(QFrame::NoFrame);
    }
    auto* panel = new QHBoxLayout;
    panel->setContentsMargins(8, 6, 8, 6);
    indfields = new QComboBox(this);
    indfields->addItems({QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı")});
    aramatext = new QLineEdit(this);
    panel->addWidget(indfields);
    panel->addWidget(aramatext, 1);
    lay->addLayout(panel);

    connect(Button_OK, &QToolButton::clicked, this, guarded([this] { Button_OKClick(); }));
    connect(Button_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(cxHesapList, &QTreeWidget::itemDoubleClicked, this, guarded([this] { Button_OKClick(); }));
    connect(cxGrid1DBBandedTableView1, &QTableWidget::cellDoubleClicked, this, guarded([this] { Button_OKClick(); }));
    connect(indfields, &QComboBox::activated, this, guarded([this] { indfieldsSelect(); }));
    connect(aramatext, &QLineEdit::textChanged, this, guarded([this] { aramatextChange(); }));
    connect(aramatext, &QLineEdit::returnPressed, this, guarded([this] { Button_OKClick(); }));
    aramatext->installEventFilter(this);
    indfields->setCurrentIndex(0);
    // The activated signal fires for a user's choice only, not for setCurrentIndex, so the first
    // load has to be called by hand.
    indfieldsSelect();
    aramatext->setFocus();
}

void TfmhHesapList::agacDoldur()
{
    cxHesapList->clear();
    // Sorting by code is what makes one pass enough: "120" comes before "120.01", so a parent is
    // already in byCode when its child arrives.
    Query q(m_db, QStringLiteral("select * from MHHESAPPLANVIEW where AKTIF='E' order by HESAPKODU"));
    q.exec();
    QHash<QString, QTreeWidgetItem*> byCode;
    while (q.next()) {
        const QString kod = q.value(QStringLiteral("HESAPKODU")).toString();
        // The parent is the code up to its last ".".
        const int dot = kod.lastIndexOf(u'.');
        // "120.01.005" looks up "120.01". A code without a dot, or one whose parent was not read,
        // for example because it is not active, becomes a top-level item.
        QTreeWidgetItem* parent = dot > 0 ? byCode.value(kod.left(dot)) : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(cxHesapList);
        item->setText(0, kod);
        item->setText(1, q.value(QStringLiteral("HESAPADI")).toString());
        byCode.insert(kod, item);
    }
    cxHesapList->expandAll();
    cxHesapList->resizeColumnToContents(0);
    if (cxHesapList->topLevelItemCount() > 0) cxHesapList->setCurrentItem(cxHesapList->topLevelItem(0));
}

void TfmhHesapList::listeDoldur()
{
    cxGrid1DBBandedTableView1->setRowCount(0);
    // Unlike the tree, this query has no AKTIF condition, and it sorts by name to suit the search
    // on the first column.
    Query q(m_db, QStringLiteral("select * from MHHESAPPLANVIEW\nwhere 1=1\norder by HESAPADI"));
    q.exec();
    while (q.next()) {
        const int r = cxGrid1DBBandedTableView1->rowCount();
        cxGrid1DBBandedTableView1->insertRow(r);
        cxGrid1DBBandedTableView1->setItem(r, 0, new QTableWidgetItem(q.value(QStringLiteral("HESAPADI")).toString()));
        cxGrid1DBBandedTableView1->setItem(r, 1, new QTableWidgetItem(q.value(QStringLiteral("HESAPKODU")).toString()));
    }
    if (cxGrid1DBBandedTableView1->rowCount() > 0) cxGrid1DBBandedTableView1->selectRow(0);
}

void TfmhHesapList::indfieldsSelect()
{
    // The view is filled before it is brought to the front, so if the query throws, the previous
    // page stays on show.
    if (indfields->currentIndex() == 0) {
        agacDoldur();
        PageControl1->setCurrentWidget(cxHesapList);
    } else {
        listeDoldur();
        PageControl1->setCurrentWidget(cxGrid1DBBandedTableView1);
    }
}

// Selects the first row whose first column starts with the text: the code in the tree, the name in
// the list. Typing "12" stops at "120" if that is the first such code. Without a match the
// selection stays where it was, and an empty text matches the first row.
void TfmhHesapList::aramatextChange()
{
    // Letter case by Turkish rules: "i" finds "İ", "ı" finds "I".
    const QString t = turkishUpper(aramatext->text());
    if (PageControl1->currentWidget() == cxHesapList) {
        for (QTreeWidgetItemIterator it(cxHesapList); *it; ++it)
            if (turkishUpper((*it)->text(0)).startsWith(t)) {
                cxHesapList->setCurrentItem(*it);
                return;
            }
    } else {
        for (int r = 0; r < cxGrid1DBBandedTableView1->rowCount(); ++r)
            if (turkishUpper(cxGrid1DBBandedTableView1->item(r, 0)->text()).startsWith(t)) {
                cxGrid1DBBandedTableView1->selectRow(r);
                return;
            }
    }
}

bool TfmhHesapList::eventFilter(QObject* o, QEvent* e)
{
    // Up, Down and the page keys move the tree or the list shown.
    bool consumed = false;
    if (o == aramatext && e->type() == QEvent::KeyPress)
        runGuarded([&] {
            consumed = searchKeyToList(PageControl1->currentWidget(), aramatext, *static_cast<QKeyEvent*>(e));
        });
    return consumed || QDialog::eventFilter(o, e);
}

bool TfmhHesapList::Button_OKClick()
{
    QString kod;
    bool alt = false;
    if (PageControl1->currentWidget() == cxHesapList) {
        if (QTreeWidgetItem* i = cxHesapList->currentItem()) {
            kod = i->text(0);
            // In the tree, an item without children counts as a sub-account.
            alt = i->childCount() == 0;
        }
    } else {
        const int r = cxGrid1DBBandedTableView1->currentRow();
        if (r >= 0) kod = cxGrid1DBBandedTableView1->item(r, 1)->text();
        QVariant v;
        // The flat list knows nothing of children, so the ALT column is read for the chosen code,
        // where "X" marks a sub-account. Without a row the code stays empty, the lookup is skipped
        // and hesapSecimHatasi asks for a choice.
        if (!kod.isEmpty())
            u4DegerOkuBag(QStringLiteral("MHHESAPPLANVIEW"), QStringLiteral("ALT"),
                          QStringLiteral("HESAPKODU=:HESAPKODU"), v, m_db, {{QStringLiteral("HESAPKODU"), kod}});
        alt = v.toString() == QLatin1String("X");
    }
    const QString hata = hesapSecimHatasi(Mode, kod, alt, u4ParamOku(QStringLiteral("MUH_KASAKODU")));
    if (!hata.isEmpty()) {
        u4Uyari(hata);
        return false;
    }
    // Set before accept, because listele reads Sonuc once the dialog has ended.
    Sonuc = kod;
    accept();
    return true;
}

// Runs the dialog through dialogHost and returns true only for a confirmed, non-empty code. Result
// is written in that case alone, so after a cancel the caller's value is unchanged.
bool TfmhHesapList::listele(const QString& Mode, Database& db, QString& Result)
{
    TfmhHesapList f(Mode, db);
    const int r = dialogHost().modal(QStringLiteral("TfmhHesapList"), [&f] {
        return f.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
    if (r != mrOk || f.Sonuc.isEmpty()) return false;
    Result = f.Sonuc;
    return true;
}

} // namespace vx
