#include "service/teknikt_ostok.h"

#include "accounts/fixedcolumns.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "framework/toolwindow.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "service/tekniktkural.h"

#include <QCloseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfteknikt_ostok::Tfteknikt_ostok(QWidget* parent) : QWidget(parent), dstok(&dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfteknikt_ostok"));
    setWindowTitle(QStringLiteral("Değiştirilen Parçalar"));
    QToolBar* bar = makeEntryToolBar(this);
    btnRapor = addToolButton(bar, "btnRapor", QStringLiteral("Rapor"), 1);
    btnCikis = addToolButton(bar, "btnCikis", QStringLiteral("Çıkış"), 5);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->groupPanel()->hide();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(bar);
    l->addWidget(DBGrid1, 1);
    DBGrid1->setGridDef(fixedColumns(
        {{"TARIH", "Tarih", 80}, {"STOKKOD", "Stok Kod", 140}, {"OMURADET", "Stok Ömür", 80}, {"NUM1", "Num.", 80}}));
    connect(btnRapor, &QToolButton::clicked, this, guarded([this] { btnRaporClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { closeForm(*this); }));
    resize(460, 320);
}

Tfteknikt_ostok::~Tfteknikt_ostok()
{
    DBGrid1->setDataSet(nullptr);
}

void Tfteknikt_ostok::MasterShow()
{
    DBGrid1->setDataSet(nullptr);
    dstok.Close();
    dstok.SQL = ostokSQL();
    // The movement's own columns with their types (dates, quantities).
    if (dstok.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("STOKHAR"), dstok, *dstok.Connection);
    dstok.Parameters = {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}, {QStringLiteral("OMURKOD"), OmurKod}};
    dstok.Open();
    u4AlanFormatla(dstok);
    if (Field* t = dstok.FindField(QStringLiteral("TARIH"))) t->DisplayFormat = QStringLiteral("dd.MM.yyyy");
    for (const char* f : {"OMURADET", "NUM1"})
        if (Field* x = dstok.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    DBGrid1->setDataSet(&dstok);
}

void Tfteknikt_ostok::btnRaporClick()
{
    formSeams().DBGridYazdir(DBGrid1,
                             Kodu.trimmed() + u' ' + SisNo.trimmed() + u' ' + OmurKod.trimmed()
                                 + QStringLiteral("  Değiştirilen Parçalar"),
                             QString());
}

void Tfteknikt_ostok::closeEvent(QCloseEvent* e)
{
    DBGrid1->setDataSet(nullptr);
    dstok.Close();
    QWidget::closeEvent(e);
}

Tfteknikt_ostok* teknikt_ostokAc(const QString& Kodu, const QString& SisNo, const QString& OmurKod)
{
    auto* f = openMdiForm<Tfteknikt_ostok>(nullptr);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->OmurKod = OmurKod;
    f->MasterShow();
    ortala(*f);
    return f;
}

} // namespace vx
