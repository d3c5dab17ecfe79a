/*
 * Keeps a process-wide map of declared forms by class name and another of routines by name.
 * Lookups by class name hit the map directly, while those by menu code or table scan it in
 * class-name order, so the first match wins when two forms claim the same one. Callers get
 * pointers to the stored entries and open a form through its stored function. A form must be
 * declared before a lookup can find it.
 */
#include "framework/formregistry.h"

#include <map>

namespace vx {

namespace {

// Built on first call, so a declaration made during static initialisation finds the map ready. Map
// nodes do not move, so a pointer to an entry survives other declarations but not the removal of
// its own.
std::map<QString, DeclaredForm>& registry()
{
    static std::map<QString, DeclaredForm> forms;
    return forms;
}

template <class Pred> const DeclaredForm* findForm(Pred pred)
{
    for (const auto& [name, form] : registry())
        if (pred(form.declaration)) return &form;
    return nullptr;
}

} // namespace

void declareForm(DeclaredForm form)
{
    // Code below the registry opens declared forms by name through it (a test's stand-in stays).
    if (!formOpenerSeam().installed()) formOpenerSeam() = openDeclaredForm;
    if (!formObjectSeam().installed()) formObjectSeam() = [](QWidget* w) -> QObject* { return w; };
    const QString name = form.declaration.formClass;
    registry()[name] = std::move(form);
}

void declareForm(FormDeclaration declaration, std::function<QWidget*()> create)
{
    // The lambda drops the options, so a new record opened through such a form gets neither the
    // mode nor the typed code.
    declareForm(DeclaredForm{std::move(declaration),
                             [create = std::move(create)](const FormOptions&) { return create(); }, {}});
}

void undeclareForm(const QString& formClass)
{
    registry().erase(formClass);
}

const DeclaredForm* declaredForm(const QString& formClass)
{
    const auto it = registry().find(formClass);
    return it == registry().end() ? nullptr : &it->second;
}

const MenuOpening* menuOpening(const DeclaredForm& form, const QString& code)
{
    for (const MenuOpening& m : form.declaration.menuOpenings)
        if (m.code == code) return &m;
    return nullptr;
}

const DeclaredForm* formOfMenuCode(const QString& code)
{
    for (const auto& [name, form] : registry())
        if (form.declaration.menuCodes.contains(code) || menuOpening(form, code)) return &form;
    return nullptr;
}

const DeclaredForm* formOfNewRecord(const QString& table)
{
    return findForm([&](const FormDeclaration& d) { return d.newRecordTables.contains(table); });
}

std::vector<const DeclaredForm*> declaredForms()
{
    std::vector<const DeclaredForm*> out;
    for (const auto& [name, form] : registry()) out.push_back(&form);
    return out;
}

MenuOpening opening(const QString& code, const QString& module, QVariantMap ek)
{
    return MenuOpening{code, module, FormOptions{.ek = std::move(ek)}};
}

void declareMenuForm(const QString& formClass, std::vector<MenuOpening> openings,
                     std::function<QWidget*(const FormOptions&)> open)
{
    declareForm(DeclaredForm{{.formClass = formClass, .menuOpenings = std::move(openings)}, std::move(open), {}});
}

MenuOpening kindThroughQuery(const QString& code, const QString& module, const QString& tur, const QString& ekran)
{
    return MenuOpening{code, module, FormOptions{.sorgu = true, .tur = tur, .ekran = ekran}};
}

ScopedFormOpener::ScopedFormOpener(const QString& formClass, std::function<QWidget*(const FormOptions&)> open)
    : m_class(formClass)
{
    DeclaredForm stub;
    if (const DeclaredForm* d = declaredForm(formClass)) {
        m_hadOne = true;
        m_saved = *d;
        stub = *d;
    } else {
        stub.declaration.formClass = formClass;
    }
    stub.open = std::move(open);
    declareForm(std::move(stub));
}

ScopedFormOpener::~ScopedFormOpener()
{
    if (m_hadOne) {
        // Puts back the copy taken at construction, so nested scopes for one class must end in
        // reverse order.
        declareForm(m_saved);
    } else {
        undeclareForm(m_class);
    }
}

QWidget* openDeclaredForm(const QString& formClass, const FormOptions& options)
{
    const DeclaredForm* f = declaredForm(formClass);
    return f && f->open ? f->open(options) : nullptr;
}

namespace {

std::map<QString, std::function<void()>>& routines()
{
    static std::map<QString, std::function<void()>> all;
    return all;
}

} // namespace

void declareRoutine(const QString& name, std::function<void()> run)
{
    routines()[name] = std::move(run);
}

std::function<void()> declaredRoutine(const QString& name)
{
    const auto it = routines().find(name);
    // Returns a copy, which stays callable if the name is declared again; test it before calling,
    // since calling an empty std::function throws.
    return it == routines().end() ? std::function<void()>() : it->second;
}

QWidget* openNewRecordForm(const DeclaredForm& form, const QString& Condition, const QString& Code,
                           const QString& Extra, QWidget* OwnerForm)
{
    if (form.newRecord) return form.newRecord(Condition, Code, Extra, OwnerForm);
    if (!form.open) return nullptr;
    FormOptions o;
    // With newRecordMode false and code "A1", the form opens with yeni false and kod "A1".
    // Condition, Extra and OwnerForm reach only a newRecord function.
    o.yeni = form.declaration.newRecordMode;
    o.kod = Code;
    return form.open(o);
}

} // namespace vx
