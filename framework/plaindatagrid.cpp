/*
 * Sets up a table view that scrolls and selects by whole rows.
 */
#include "framework/plaindatagrid.h"

namespace vx {

PlainDataGrid::PlainDataGrid(QWidget* parent) : QTableView(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

PlainDataGrid* plainDataGridOf(QWidget* w)
{
    if (!w) return nullptr;
    if (auto* g = qobject_cast<PlainDataGrid*>(w)) return g;
    // The viewport check matters because the grid's headers are its children too.
    if (auto* g = qobject_cast<PlainDataGrid*>(w->parentWidget()); g && g->viewport() == w) return g;
    return nullptr;
}

} // namespace vx
