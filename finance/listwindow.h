#pragma once
#include "framework/reportform.h"

#include <QList>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// The commands the plain list windows of the money side share.

// The tool bar's last group, after a separator: "Rapor", "Excel", "Liste Dizaynı", a
// separator and "Çıkış" (the window closes), into the form's buttons of those names.
template <class F>
QList<ReportButton> outputButtons(F* form)
{
    return {ReportButton::own("btnRapor", QStringLiteral("Rapor"), QStyle::SP_FileDialogDetailedView,
                              [form] { form->RaporClick(); })
                .afterSeparator()
                .into(&form->btnRapor),
            ReportButton::own("btnExcel", QStringLiteral("Excel"), QStyle::SP_DriveHDIcon, [form] { form->ExcelClick(); })
                .into(&form->btnExcel),
            ReportButton::own("btnListDiz", QStringLiteral("Liste Dizaynı"), QStyle::SP_FileDialogListView,
                              [form] { form->ListeDizayniClick(); })
                .into(&form->btnListDiz),
            ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton, [form] { form->close(); })
                .afterSeparator()
                .into(&form->btnCikis)};
}
// "Excel": the grid exported when the user has sub-right "YTK_EXCEL" of "M_YTK" (its
// message when not).
void exportGridWithRight(DataGrid* grid);
// "Liste Dizaynı": the list-layout designer of the layout, group "01", kind "L", when the
// user has module right "M_TNM_LISTDIZ" (its message when not).
void designListWithRight(QWidget* owner, const QString& caption, const QString& layout);
// Shows a window that frees itself on close as an MDI child of the main window (a
// top-level window without one), centred.
void showListWindow(QWidget* form, QSize size);

} // namespace vx
