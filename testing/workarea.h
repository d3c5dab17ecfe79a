#pragma once
// A form as the main window shows it: a window of a work area, grown to what it holds.
#include "framework/formfit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QWidget>

namespace vx::testing {

// The main window's work area on a 1600x1000 screen.
inline const QSize kWorkArea(1600, 880);

// Puts `form` into `area` as its window, shows it and fits it as the main window does.
inline QMdiSubWindow* showInWorkArea(QMdiArea& area, QWidget* form, QSize room = kWorkArea)
{
    area.resize(room);
    area.show();
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->show();
    QApplication::processEvents();
    fitFormToContent(*sub);
    QApplication::processEvents();
    return sub;
}

} // namespace vx::testing
