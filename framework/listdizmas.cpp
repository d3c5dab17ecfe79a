/*
 * Shows the list layouts in a read-only grid and hands the chosen one to the design list. The
 * constructor builds the bar and the grid and then runs the query itself, so the widget is filled
 * before it is first shown. The button and the activation of a grid row end in the same handler,
 * which reads the current record of the query the grid is bound to.
 */
#include "framework/listdizmas.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tflistdizmas::Tflistdizmas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("flistdizmas"));
    setWindowTitle(QStringLiteral("Liste Dizaynı"));
    resize(447, 475);
    setListColour(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    btnDuzelt = bar->addBarButton("btnDuzelt", QStringLiteral("Düzelt"), QStyle::SP_FileDialogDetailedView);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    root->addWidget(bar);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    cxGrid1->setFooterVisible(true);
    root->addWidget(cxGrid1, 1);
    GridDef shape;
    for (const auto& [field, caption, width] : {std::tuple{"SADI", "Liste Adı", 250}, std::tuple{"RKODU", "Liste Kodu", 130}}) {
        GridColumnDef c;
        c.fieldName = QString::fromLatin1(field);
        // Source and field name are the same, so each column reads the query column of that name:
        // SADI and RKODU.
        c.source = c.fieldName;
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        shape.columns.append(c);
    }
    cxGrid1->setGridDef(shape);
    connect(btnDuzelt, &QToolButton::clicked, this, guarded([this] { btnDuzeltClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, [this] { close(); });
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { btnDuzeltClick(); }));
    // Comes last because it binds the query's result to the grid made above.
    FormShow();
}

Tflistdizmas::~Tflistdizmas() = default;

void Tflistdizmas::FormShow()
{
    qry = std::make_unique<QueryDataSet>(&dbDeri().connection(),
                                         QStringLiteral("select RKODU,SADI from YRAPHARM WHERE SECTIP=:SECTIPAL and "
                                                        "SECDIZ=:SECDIZAL AND RAPNO=:RAPNO order by SADI"));
    // The names must match the markers in the statement; the values are bound as text, so "01"
    // keeps its leading zero.
    qry->Parameters = {{QStringLiteral("SECTIPAL"), QStringLiteral("M")},
                       {QStringLiteral("SECDIZAL"), QStringLiteral("L")},
                       {QStringLiteral("RAPNO"), QStringLiteral("01")}};
    qry->Open();
    cxGrid1->setDataSet(qry.get());
}

void Tflistdizmas::btnDuzeltClick()
{
    // With no record to read, the code and title go out blank, but section "L" and the owner are
    // still set.
    RaporListesiArgs a;
    if (qry && qry->Active() && !qry->IsEmpty()) {
        a.RKodu = qry->FieldByName(QStringLiteral("RKODU")).asString();
        a.Baslik = qry->FieldByName(QStringLiteral("SADI")).asString();
    }
    a.SecDiz = QStringLiteral("L");
    a.Owner = this;
    rapharmMaslisSeam()(a);
}

void Tflistdizmas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Inside an MDI area the parent is the frame, and that is what gets closed; standing
        // alone, the widget closes itself.
        if (auto* w = qobject_cast<QMdiSubWindow*>(parentWidget())) w->close();
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vx
