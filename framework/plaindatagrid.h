#pragma once
#include <QTableView>

namespace vx {

// The plain data grid: rows of a dataset, one row per scroll step. The main window turns
// a wheel notch over it into one line of scrolling that leaves the current record alone.
class PlainDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit PlainDataGrid(QWidget* parent = nullptr);
};

// The plain data grid a widget belongs to (the grid itself or its viewport), or null.
PlainDataGrid* plainDataGridOf(QWidget* w);

} // namespace vx
