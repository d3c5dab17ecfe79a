#include "framework/formregistry.h"

#include "framework/u4menu.h"

#include <map>

namespace vx {

namespace {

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
    const QString name = form.declaration.formClass;
    registry()[name] = std::move(form);
    // By name the form opens as the menu would, without the query-filter screen.
    registerFormClass(name, [name]() -> QWidget* {
        const DeclaredForm* f = declaredForm(name);
        if (!f || !f->open) return nullptr;
        QWidget* w = f->open(FormOptions{});
        return w;
    });
}

const DeclaredForm* declaredForm(const QString& formClass)
{
    const auto it = registry().find(formClass);
    return it == registry().end() ? nullptr : &it->second;
}

const DeclaredForm* formOfMenuCode(const QString& code)
{
    return findForm([&](const FormDeclaration& d) { return d.menuCodes.contains(code); });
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

QWidget* openNewRecordForm(const DeclaredForm& form, const QString& Condition, const QString& Code,
                           const QString& Extra, QWidget* OwnerForm)
{
    if (form.newRecord) return form.newRecord(Condition, Code, Extra, OwnerForm);
    if (!form.open) return nullptr;
    FormOptions o;
    o.yeni = form.declaration.newRecordMode;
    o.kod = Code;
    return form.open(o);
}

} // namespace vx
