#pragma once
// A lookup column of a grid: what its "..." button lists, and who opens the list. The grid
// knows only this; the forms that give a grid lookup columns install the opener
// (listColumnLookup in framework/u4listac.h, the lookup list).
#include <QString>

#include <functional>

namespace vx {

class DataSet;

struct ColumnLookup {
    QString table;    // the table listed
    QString keyField; // the field written into the line
    QString filter;   // condition without "where"; :NAME parameters come from the lines
};

// Lists `lookup.table` started from `text` with `lines` as the caller's dataset, and gives
// back the chosen key; `text` itself when the user cancels.
using ColumnLookupOpener = std::function<QString(const ColumnLookup& lookup, DataSet& lines, const QString& text)>;

} // namespace vx
