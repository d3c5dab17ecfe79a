#pragma once
#include <QString>

class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace vx {

// The pieces the small administration windows share.
// A tool bar painted with the theme's entry-form gradient.
QToolBar* makeEntryToolBar(QWidget* parent);
// A text-beside-image button appended to the tool bar (image -1: none).
QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& text, int image);
// A read-only list: whole rows, one at a time, no row header.
QTableWidget* makeListGrid(QWidget* parent, const char* name);

} // namespace vx
