/*
 * Lists the stock movements of one system whose items carry one life code, in a grid of four fixed
 * columns. The opener sets the three keys and then calls MasterShow, which binds them to ostokSQL
 * and opens the dataset. The grid shows a dataset that is a member of the form, so it is detached
 * before the dataset is reopened, closed or destroyed.
 */
#include "service/teknikt_ostok.h"

#include "accounts/fixedcolumns.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "service/tekniktkural.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfteknikt_ostok::Tfteknikt_ostok(QWidget* parent)
    : ReportForm("Tfteknikt_ostok", QStringLiteral("Değiştirilen Parçalar"), Shape::Flush, parent),
      dstok(&dbDeri().connection())
{
    // Esc leaves the window open.
    escapeCikis = false;
    setToolBar({ReportButton::rapor("btnRapor").runs([this] { btnRaporClick(); }).into(&btnRapor),
                ReportButton::cikis("btnCikis").into(&btnCikis)});
    toolBar()->setMovable(false);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->groupPanel()->hide();
    body()->addWidget(DBGrid1, 1);
    DBGrid1->setGridDef(fixedColumns(
        {{"TARIH", "Tarih", 80}, {"STOKKOD", "Stok Kod", 140}, {"OMURADET", "Stok Ömür", 80}, {"NUM1", "Num.", 80}}));
    resize(460, 320);
}

// Members are destroyed before the QWidget base deletes its children, so dstok goes before the
// grid does. Detaching here keeps the grid from holding a pointer to a dead dataset.
Tfteknikt_ostok::~Tfteknikt_ostok()
{
    DBGrid1->setDataSet(nullptr);
}

void Tfteknikt_ostok::MasterShow()
{
    // The grid stays detached while the dataset is closed, refilled and formatted, and gets it
    // back in the last line. That also lets MasterShow run again on an open window.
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
    // The keys are trimmed so that padding does not reach the title: "C1 ", "2" and "D5" give "C1
    // 2 D5" before the fixed words.
    formSeams().DBGridYazdir(DBGrid1,
                             Kodu.trimmed() + u' ' + SisNo.trimmed() + u' ' + OmurKod.trimmed()
                                 + QStringLiteral("  Değiştirilen Parçalar"),
                             QString());
}

// After this the grid is empty; showing rows again takes another MasterShow.
void Tfteknikt_ostok::closeEvent(QCloseEvent* e)
{
    DBGrid1->setDataSet(nullptr);
    dstok.Close();
    ReportForm::closeEvent(e);
}

Tfteknikt_ostok* teknikt_ostokAc(const QString& Kodu, const QString& SisNo, const QString& OmurKod)
{
    auto* f = openMdiForm<Tfteknikt_ostok>(nullptr);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->OmurKod = OmurKod;
    // MasterShow copies the keys into the query parameters, so they must be set before it; a later
    // change has no effect until it runs again.
    f->MasterShow();
    ortala(*f);
    return f;
}

} // namespace vx
