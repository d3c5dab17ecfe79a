#pragma once
// What a test of the forms leaves on screen goes with it.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vx::testing {

// Deletes the windows of class F still there; guarded, as one window may take others with it.
template <class F>
void deleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<F*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

} // namespace vx::testing
