#pragma once
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// The commands the plain list windows of the money side share.

// The tool bar's last group: "Rapor", "Excel", "Liste Dizaynı", a separator and "Çıkış".
void addOutputButtons(BilgiGirisBar* bar, QToolButton*& rapor, QToolButton*& excel, QToolButton*& listDiz,
                      QToolButton*& cikis);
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
