#include "framework/registerforms.h"

#include "core/u4genel.h"
#include "framework/filterfrm.h"
#include "framework/baseformdbmd.h"
#include "framework/belge.h"
#include "framework/form1.h"
#include "framework/formdizayn.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/mastdet2.h"
#include "framework/mastgrid.h"
#include "framework/partema.h"
#include "framework/kisayolmenu.h"
#include "framework/listdizmas.h"
#include "framework/logview.h"
#include "framework/menutimers.h"
#include "framework/ppyeni.h"
#include "framework/seams.h"
#include "framework/treemenu.h"
#include "framework/u4menu.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"

namespace vx {

void registerFrameworkForms()
{
    Seams& s = seams();
    s.u4menuyap = u4menuyap;
    s.u4FormAc = u4FormAc;
    queryScreenSeam() = filtreEkrani;
    DataGrid::setDefaultLookupOpener(listColumnLookup);
    installLogView();
    formSeams().formdizaynAc = formdizaynAc;
    s.ppYeniDoldur = [] { ppYeniDoldur(); };
    s.KisayolKaydet = [] { KisayolKaydet(); };
    s.kisayolmenuAc = [] { kisayolmenuAc(); };
    s.treemenuAc = [] { treemenuAc(); };
    s.Timer1Timer = Timer1Timer;
    s.Timer_UyariTimer = Timer_UyariTimer;
    s.timerUniConnTimer = timerUniConnTimer;
    s.timerTicketTimer = timerTicketTimer;
    s.timerTicketFlashTimer = timerTicketFlashTimer;
    s.TimerSaatTimer = TimerSaatTimer;
    s.tbTicketClick = tbTicketClick;
    declareForm({.formClass = QStringLiteral("Tfbelge")}, [] { return new Tfbelge; });
    declareForm({.formClass = QStringLiteral("Tflistdizmas")}, [] { return new Tflistdizmas; });
    declareForm({.formClass = QStringLiteral("TForm1")}, [] { return new TForm1; });
    declareForm({.formClass = QStringLiteral("TfBaseFormDBMD")}, [] { return new TfBaseFormDBMD; });
    declareForm({.formClass = QStringLiteral("Tfmastdet2")}, [] { return new Tfmastdet2; });
    declareForm({.formClass = QStringLiteral("Tfmastdet2i")}, [] { return new Tfmastdet2i; });
    declareForm({.formClass = QStringLiteral("TFmastgrid")}, [] { return new TFmastgrid; });
    declareForm({.formClass = QStringLiteral("Tfpartema")}, [] { return new Tfpartema; });
}

} // namespace vx
