#pragma once
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx {

// A seam: a routine one unit calls and another unit (or a test) provides. Every seam of
// the program is a Seam<Signature> with a name and a default; each subsystem installs its
// routines in its register…Forms() function, called from app/ and from the test mains
// that need them. resetSeams() puts every seam back to its default.
//
//     Seam<void(const QString&)>& s = seams().u4fprg;
//     s.install(myDispatcher);          // or: s = myDispatcher;
//     s(QStringLiteral("3501"));         // the installed routine, else the default
//     { auto undo = s.scoped(stub); … }  // a test's stand-in, undone at the end of the scope
class SeamBase {
public:
    SeamBase(const SeamBase&) = delete;
    SeamBase& operator=(const SeamBase&) = delete;
    const char* name() const { return m_name; }
    // Back to the default.
    virtual void reset() = 0;
    // Yes when something other than the default is installed.
    virtual bool installed() const = 0;

protected:
    explicit SeamBase(const char* name);
    virtual ~SeamBase();

private:
    const char* m_name;
};

// Every seam made so far, in the order they were first used.
const std::vector<SeamBase*>& seamRegistry();
SeamBase* findSeam(const char* name);
void resetSeams();

template <class Sig>
class Seam;

template <class R, class... A>
class Seam<R(A...)> final : public SeamBase {
public:
    using Function = std::function<R(A...)>;

    explicit Seam(const char* name, Function fallback = {}) : SeamBase(name), m_default(std::move(fallback)) {}

    // Without a routine and without a default, a call does nothing and answers R's empty value.
    R operator()(A... a) const
    {
        const Function& f = m_current ? m_current : m_default;
        if (f) return f(std::forward<A>(a)...);
        if constexpr (std::is_void_v<R>) return;
        else if constexpr (std::is_default_constructible_v<R>) return R{};
        else throw std::logic_error(std::string("seam without a routine: ") + name());
    }

    // An empty function restores the default.
    void install(Function f) { m_current = std::move(f); }
    template <class F>
        requires std::is_constructible_v<Function, F>
    Seam& operator=(F&& f)
    {
        install(Function(std::forward<F>(f)));
        return *this;
    }
    void reset() override { m_current = nullptr; }
    // Yes when a call runs a routine (the installed one or the default).
    explicit operator bool() const { return m_current || m_default; }
    bool installed() const override { return bool(m_current); }
    // What a call runs now (the installed routine, else the default).
    const Function& function() const { return m_current ? m_current : m_default; }

    // Installs `f` until the returned object goes, then puts back what was there.
    class Scoped {
    public:
        Scoped(Seam& seam, Function f) : m_seam(&seam), m_previous(std::move(seam.m_current))
        {
            seam.m_current = std::move(f);
        }
        Scoped(Scoped&& o) noexcept : m_seam(std::exchange(o.m_seam, nullptr)), m_previous(std::move(o.m_previous)) {}
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        Scoped& operator=(Scoped&&) = delete;
        ~Scoped()
        {
            if (m_seam) m_seam->m_current = std::move(m_previous);
        }

    private:
        Seam* m_seam;
        Function m_previous;
    };
    [[nodiscard]] Scoped scoped(Function f) { return Scoped(*this, std::move(f)); }

private:
    Function m_default;
    Function m_current;
};

} // namespace vx
