#pragma once
#include "framework/dbcontrols.h"
#include "framework/listcolour.h"

#include <QLineEdit>
#include <QString>
#include <QToolBar>

#include <functional>

class QGridLayout;
class QKeyEvent;
class QLabel;

class QToolButton;

namespace vx {

// Parts of the small plain windows of this subsystem until the framework's base forms,
// date edits and lookup edits take their place.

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

// A tool bar painted with the theme's entry gradient (BILGIGIRIS1 to BILGIGIRIS2), its
// buttons of one size with their captions shown.
class GradientToolBar : public QToolBar {
    Q_OBJECT
public:
    GradientToolBar(QWidget* parent, QSize buttonSize);
    QToolButton* addButton(const QString& caption, const char* name);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QSize m_buttonSize;
};

// A code edit that will open its lookup on F6 (TaComboEdit); F6 does nothing yet. It keeps
// the lookup's table, order, key and filter for that.
class LookupLineEdit : public QLineEdit {
    Q_OBJECT
public:
    LookupLineEdit(QWidget* parent, const char* name, const QString& table, const QString& key,
                   const QString& filter = QString(), const QString& order = QString());
    QString lookupTable, lookupKey, lookupFilter, lookupOrder;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
