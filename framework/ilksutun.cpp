/*
 * Moves the current cell to the leftmost visible column in on-screen order; without a model or
 * rows it does nothing.
 */
#include "framework/ilksutun.h"

#include "core/dataset/dataset.h"
#include "framework/datagrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include <algorithm>

namespace vx {

void ilkSutunaGit(DataGrid& grid, const DataSet& satirlar)
{
    QAbstractItemModel* m = grid.view()->model();
    if (!m || m->rowCount() == 0) return;
    const QHeaderView* h = grid.view()->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c)) continue;
        // RecNo() counts from 1, view rows from 0; the clamp keeps 0 on row 0.
        const int row = std::clamp(satirlar.RecNo() - 1, 0, m->rowCount() - 1);
        if (grid.view()->currentIndex().column() != c) grid.view()->setCurrentIndex(m->index(row, c));
        return;
    }
}

} // namespace vx
