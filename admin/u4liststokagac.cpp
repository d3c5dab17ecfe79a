/*
 * Shows the rows of STOKAGAC as a tree and hands back the STOKKOD of the chosen one. The
 * constructor loads and links the whole tree, so the dialog needs no further query. The search box
 * moves the current item, and button, Enter and double click all end in BitBtn3Click, which puts
 * the code in Sonuc. listele runs the dialog modally and copies Sonuc out after an accept.
 */
#include "admin/u4liststokagac.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx {

namespace {
constexpr int kStokKod = Qt::UserRole;
}

Tfu4liststokagac::Tfu4liststokagac(Database& db, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfu4liststokagac"));
    setWindowTitle(QStringLiteral("Ürün Ağacı"));
    resize(700, 465);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BitBtn3 = new QToolButton(this);
    BitBtn3->setText(QStringLiteral("Tamam"));
    BitBtn4 = new QToolButton(this);
    BitBtn4->setText(QStringLiteral("Çıkış"));
    bar->addWidget(BitBtn3);
    bar->addWidget(BitBtn4);
    bar->addStretch();
    lay->addLayout(bar);
    cxStokAgac = new QTreeWidget(this);
    cxStokAgac->setHeaderHidden(true);
    cxStokAgac->setColumnCount(2);
    cxStokAgac->setColumnWidth(0, 300);
    lay->addWidget(cxStokAgac);
    aramatext = new QLineEdit(this);
    lay->addWidget(aramatext);

    // SIRANO fixes the order of siblings as well, since the items are attached in the order they
    // are read.
    Query q(db, QStringLiteral("select A.*,(select CINSI from STOK S where S.STOKKOD=A.STOKKOD) as CINSI from STOKAGAC A "
                               "order by SIRANO"));
    q.exec();
    // Linking waits until all rows are read, because SIRANO order may bring a child before its
    // parent.
    QHash<qlonglong, QTreeWidgetItem*> byRef;
    QList<std::pair<qlonglong, QTreeWidgetItem*>> rows;
    while (q.next()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, q.value(QStringLiteral("ACIKLAMA")).toString());
        item->setText(1, q.value(QStringLiteral("CINSI")).toString());
        item->setData(0, kStokKod, q.value(QStringLiteral("STOKKOD")).toString());
        byRef.insert(q.value(QStringLiteral("UREFNO")).toLongLong(), item);
        rows << std::pair{q.value(QStringLiteral("USTUREFNO")).toLongLong(), item};
    }
    // A row with parent 0, or with a parent that was not read, goes to the top level. With UREFNO
    // 5 under 0 and UREFNO 7 under 5, item 7 hangs below item 5; a row under a missing 9 stands at
    // the top.
    for (const auto& [ust, item] : rows) {
        if (QTreeWidgetItem* p = ust != 0 ? byRef.value(ust) : nullptr) p->addChild(item);
        else cxStokAgac->addTopLevelItem(item);
    }
    cxStokAgac->expandAll();
    if (cxStokAgac->topLevelItemCount() > 0) cxStokAgac->setCurrentItem(cxStokAgac->topLevelItem(0));

    connect(BitBtn3, &QToolButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QToolButton::clicked, this, &QDialog::reject);
    connect(aramatext, &QLineEdit::textChanged, this, guarded([this] { aramatextChange(); }));
    connect(aramatext, &QLineEdit::returnPressed, this, guarded([this] { BitBtn3Click(); }));
    // A double click on a group node keeps the dialog open without a message.
    connect(cxStokAgac, &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem* i) {
        if (i && !i->data(0, kStokKod).toString().trimmed().isEmpty()) BitBtn3Click();
    }));
}

bool Tfu4liststokagac::BitBtn3Click()
{
    QTreeWidgetItem* i = cxStokAgac->currentItem();
    const QString kod = i ? i->data(0, kStokKod).toString().trimmed() : QString();
    if (kod.isEmpty()) {
        u4Uyari(QStringLiteral("Lütfen bir ürün seçiniz"));
        return false;
    }
    // Set before accept(), because listele reads it once exec has returned.
    Sonuc = kod;
    accept();
    return true;
}

void Tfu4liststokagac::aramatextChange()
{
    const QString t = aramatext->text();
    // Walks the tree depth first and stops at the first code that begins with the text, ignoring
    // case. Without a match the current item stays.
    for (QTreeWidgetItemIterator it(cxStokAgac); *it; ++it)
        if ((*it)->data(0, kStokKod).toString().startsWith(t, Qt::CaseInsensitive)) {
            cxStokAgac->setCurrentItem(*it);
            return;
        }
}

// Returns true only with a code in Result; on a cancel Result keeps what the caller had in it.
bool Tfu4liststokagac::listele(Database& db, QString& Result)
{
    Tfu4liststokagac f(db);
    const int r = dialogHost().modal(QStringLiteral("Tfu4liststokagac"), [&f] {
        return f.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
    if (r != mrOk || f.Sonuc.isEmpty()) return false;
    Result = f.Sonuc;
    return true;
}

} // namespace vx
