#pragma once
// The parts the service card windows are made of: frame, tool bar, read-only header, titled lists.
#include <QHash>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vx {

class BilgiGirisBar;
class DataSet;

// A service window's frame: freed on close, its layout with the tool bar "ToolBar1" on top.
BilgiGirisBar* serviceWindowBar(QWidget* window, const char* name, QSize size, QVBoxLayout*& layout);
// A form shown as an MDI child moved to the middle of its MDI area (nothing without one).
void centreMdiChild(QWidget* form);
// The grid of a read-only header.
QGridLayout* headerGrid(QWidget* parent);
// The header of a window that shows one record read-only: a caption and the edits of its fields
// (width 0 stretches) in row `row`, caption column `column` * 2 of the grid; the edits are
// kept by field name and named after `prefix` + the field.
void readOnlyFieldRow(QGridLayout* grid, int row, int column, const QString& caption, const QString& prefix,
                      std::initializer_list<std::pair<const char*, int>> fields, QHash<QString, QLineEdit*>& edits);
// A list's page: its caption in bold above what is added to its layout, and a button at the
// caption's right when asked.
QWidget* titledPage(QWidget* parent, const char* name, const QString& caption, QToolButton** button = nullptr,
                    const char* buttonName = nullptr, const QString& buttonCaption = QString());
// Key and count columns of a list shown without decimals, after its number formats.
void wholeNumbers(DataSet* d, std::initializer_list<const char*> fields);
// The current record's values in the edits (dates as dd.MM.yyyy); empty without a record.
void showFields(const DataSet& d, const QHash<QString, QLineEdit*>& edits);

} // namespace vx
