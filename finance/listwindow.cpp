/*
 * Holds the export, list design and display steps that list windows share: the first two stop when
 * the user's right is missing, and showListWindow puts the form into fmenu or shows it on its own.
 */
#include "finance/listwindow.h"

#include "framework/ortala.h"
#include "core/u4yetki.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/menu.h"
#include "reporting/u4export.h"

#include <QMdiSubWindow>

namespace vx {

void exportGridWithRight(DataGrid* grid)
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    cxGridExcelAc(grid);
}

void designListWithRight(QWidget* owner, const QString& caption, const QString& layout)
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(owner, caption, layout, QStringLiteral("01"), QStringLiteral("L"));
}

void showListWindow(QWidget* form, QSize size)
{
    if (fmenu) {
        // Here the size goes to what addMdiChild returns, not to the form itself.
        fmenu->addMdiChild(form)->resize(size);
    } else {
        form->resize(size);
        form->show();
    }
    ortala(*form);
}

} // namespace vx
