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

namespace vx::testing {

// The windows a test opens, told apart from those open before it: a look for the form a step
// opened passes by what an earlier test left, and a test closes only its own.
class OpenedWindows {
public:
    OpenedWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) m_before << w;
    }
    // The windows of class F opened since, in the order Qt lists them; `except` left out.
    template <class F>
    QList<F*> opened(const QWidget* except = nullptr) const
    {
        QList<F*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w); f && w != except && !wasOpen(w)) out << f;
        return out;
    }
    // The last of them; nullptr when there is none.
    template <class F>
    F* last(const QWidget* except = nullptr) const
    {
        const QList<F*> l = opened<F>(except);
        return l.isEmpty() ? nullptr : l.last();
    }
    // Deletes them; guarded, as one window may take others with it.
    template <class F>
    void close(const QWidget* except = nullptr) const
    {
        QList<QPointer<QWidget>> windows;
        for (F* f : opened<F>(except)) windows << f;
        for (const QPointer<QWidget>& w : windows) delete w.data();
    }

private:
    bool wasOpen(const QWidget* w) const
    {
        for (const QPointer<QWidget>& p : m_before)
            if (p.data() == w) return true;
        return false;
    }
    QList<QPointer<QWidget>> m_before; // a window deleted since turns null and matches none
};

} // namespace vx::testing
