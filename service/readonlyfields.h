#pragma once
#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QLineEdit;

namespace vx {

class DataSet;

// The header of a window that shows one record read-only: a caption and the edits of its fields
// (width 0 stretches) in row `row`, caption column `column` * 2 of the grid; the edits are
// kept by field name and named after `prefix` + the field.
void readOnlyFieldRow(QGridLayout* grid, int row, int column, const QString& caption, const QString& prefix,
                      std::initializer_list<std::pair<const char*, int>> fields, QHash<QString, QLineEdit*>& edits);
// The current record's values in the edits (dates as dd.MM.yyyy); empty without a record.
void showFields(const DataSet& d, const QHash<QString, QLineEdit*>& edits);

} // namespace vx
