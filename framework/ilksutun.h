#pragma once

namespace vx {

class DataGrid;
class DataSet;

// The grid's first shown column becomes the current one, on the current row of `satirlar`:
// where a new line starts (called before the line is inserted).
void ilkSutunaGit(DataGrid& grid, const DataSet& satirlar);

} // namespace vx
