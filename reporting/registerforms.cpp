#include "reporting/registerforms.h"

#include "core/cubeseam.h"
#include "core/u4liste.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/u4menu.h"
#include "reporting/cubeanaliz.h"
#include "reporting/ekryaz.h"
#include "reporting/printsor.h"
#include "reporting/rapharm_lst.h"
#include "reporting/rapharm_maslis.h"
#include "reporting/reportengine.h"
#include "reporting/ultimdbreport.h"
#include "reporting/u4export.h"

namespace vx {

void registerReportingForms()
{
    // Both are modal dialogs above the main window, never MDI children.
    declareForm({.formClass = QStringLiteral("Tfprintsor"), .mdiChild = false}, [] { return new Tfprintsor; });
    declareForm({.formClass = QStringLiteral("Tfekryaz"), .mdiChild = false}, [] { return new Tfekryaz; });
    formSeams().Tfrapharm_lst.install(rapharm_lstAc);
    // The design list of the print, design and report-layout entries.
    rapharmMaslisSeam().install(rapharm_maslisGoster);
    // The report engine and the list printing of every grid.
    raporYazdirSeam().install(raporYazdir);
    formSeams().DBGridYazdir.install(DBGridYazdir);
    // The grid exports.
    formSeams().ExcelAktar = [](DataSet* d, DataGrid* g) { ExcelAktar(d, g); };
    formSeams().cxGridExcelAc = [](DataGrid* g) { cxGridExcelAc(g); };
    formSeams().cxGridTxtAc = [](DataGrid* g) { cxGridTxtAc(g); };
    // The cube viewer of forms outside the report engine.
    cubeAnalizAcSeam().install([](DataSet* d, const QString& c, const QStringList& f, const QStringList& cs,
                                  const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                  const QList<TFunctionTipleri>& fn, QWidget* o) { cubeAnalizAc(d, c, f, cs, r, g, fn, o); });
}

} // namespace vx
