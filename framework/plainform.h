#pragma once
#include "framework/listcolour.h"

#include <QString>

#include <functional>

class QGridLayout;
class QKeyEvent;
class QLabel;

namespace vx {

// Parts of the small plain windows of this subsystem.

// Closes the form's MDI window when it has one, else the form.
void closeForm(QWidget& form);
// The form's keys: Enter and Esc run their handler (either may be empty) under the handler
// boundary; true when the key was one of them.
bool formKey(QKeyEvent* e, const std::function<void()>& onEnter, const std::function<void()>& onEscape);
// A caption and its control as the next row of a two-column grid.
void addCaptionRow(QGridLayout* grid, int& row, const QString& caption, QWidget* control);
// The form's tool bar on top and its panel filling the rest, edge to edge.
void stackBarOverPanel(QWidget& form, QWidget* bar, QWidget* panel);
// A bold label, as the headings and captions of these windows are.
QLabel* boldLabel(const QString& text, QWidget* parent);

} // namespace vx
