#pragma once
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace vx {

// The boundary between Qt's frames and our handlers. Qt's GUI libraries carry no
// exception tables, so nothing may unwind through a signal, an event or a timer:
// every slot, event override and timer of a form enters through here. A silent abort
// ends at the boundary; any other exception is shown in the application's error box.

namespace detail {
// Shows what a handler let escape (nothing for a silent abort); never throws.
void handlerFailed(std::exception_ptr e) noexcept;
} // namespace detail

// Runs a handler now, for event overrides: yes when it finished without an exception.
template <class F, class... A>
bool runGuarded(F&& f, A&&... a) noexcept
{
    try {
        std::invoke(std::forward<F>(f), std::forward<A>(a)...);
        return true;
    } catch (...) {
        detail::handlerFailed(std::current_exception());
        return false;
    }
}

// Wraps a handler for connect() and QTimer: it takes the signal's arguments that the
// handler accepts (Qt drops the rest) and runs under the boundary.
//     connect(btnpost, &QPushButton::clicked, this, vx::guarded([this] { btnpostClick(); }));
template <class F>
auto guarded(F f)
{
    return [f = std::move(f)]<class... A>
        requires std::invocable<const F&, A...>
    (A&&... a) -> void { runGuarded(f, std::forward<A>(a)...); };
}

// A member function of the receiver: vx::guarded(this, &Tfmenu::tBwwwClick).
template <class C, class R, class... P>
auto guarded(C* object, R (C::*method)(P...))
{
    return guarded([object, method](P... a) { (object->*method)(std::forward<P>(a)...); });
}

} // namespace vx
