/*
 * Supplies the common parts of the designer windows: a toolbar of record buttons, their enabling,
 * a confirmed row deletion and a helper for fixed grid columns. A derived window hands its
 * handlers to addRecordBar, which builds the buttons through addButton and stores them in the
 * public pointers. headerStates works through those pointers, so it may run only after
 * addRecordBar has filled them.
 */
#include "reporting/layoutdesigner.h"

#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QBoxLayout>
#include <QToolButton>

namespace vx {

LayoutDesigner::LayoutDesigner(QWidget* parent) : QDialog(parent) {}

QToolButton* LayoutDesigner::addButton(QBoxLayout* into, const char* name, const char* caption,
                                       std::function<void()> onClick)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    into->addWidget(b);
    // An empty handler leaves the button unconnected; addRecordBar uses this for btnCikis, which
    // it connects to close itself.
    if (onClick) connect(b, &QToolButton::clicked, this, guarded(std::move(onClick)));
    return b;
}

void LayoutDesigner::addRecordBar(QBoxLayout* into, std::function<void()> yeni, std::function<void()> iptal,
                                  std::function<void()> duzelt, std::function<void()> kaydet,
                                  std::function<void()> vazgec, const std::function<void(QBoxLayout*)>& extra)
{
    btnyeni = addButton(into, "btnyeni", "Ye&ni Kayıt", std::move(yeni));
    btniptal = addButton(into, "btniptal", "İp&tal", std::move(iptal));
    btnedit = addButton(into, "btnedit", "Dü&zelt", std::move(duzelt));
    btnpost = addButton(into, "btnpost", "&Kaydet", std::move(kaydet));
    btncancel = addButton(into, "btncancel", "&Vazgeç", std::move(vazgec));
    if (extra) extra(into);
    into->addStretch(1);
    btnCikis = addButton(into, "btnCikis", "Çıkış", {});
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::close);
    for (QToolButton* b : {btnyeni, btniptal, btnedit, btnpost, btncancel, btnCikis}) b->setAutoRaise(true);
}

// Sets the buttons once from the present state. Nothing here watches the dataset, so a later
// change of state needs another call.
void LayoutDesigner::headerStates(const DataSet& header)
{
    const bool e = isEditing(header);
    btnpost->setEnabled(e);
    btncancel->setEnabled(e);
    btnedit->setEnabled(!e);
}

void LayoutDesigner::satirIptal(DataSet* rows)
{
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // Active is tested before IsEmpty, so a closed dataset is not asked about its rows; after a
    // yes with no current row nothing happens.
    if (rows && rows->Active() && !rows->IsEmpty()) rows->Delete();
}

bool isEditing(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

GridDef fixedColumns(std::initializer_list<std::tuple<const char*, const char*, int>> columns)
{
    GridDef shape;
    for (const auto& [f, c, w] : columns) {
        GridColumnDef col;
        col.fieldName = col.source = QLatin1String(f);
        col.caption = QString::fromUtf8(c);
        col.width = w;
        shape.columns << col;
    }
    return shape;
}

} // namespace vx
