#pragma once
#include <QEventLoop>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace vx::testing {

// Shows a window for a screenshot, lets it lay itself out and paint, and saves it as a
// picture. An empty size keeps the window's own.
inline void shoot(QWidget* w, const QString& path, QSize size = QSize())
{
    if (size.isValid()) w->resize(size);
    w->move(20, 20);
    w->show();
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    w->grab().save(path);
}

} // namespace vx::testing
