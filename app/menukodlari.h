#pragma once
#include <QString>

#include <functional>
#include <vector>

namespace vx {

// One code of the dispatcher: the module whose right the user needs (the MENU_DEFINE of the
// code's YMENUSYS row; empty for a code with no menu row) and what the code does. An entry
// whose module is not built yet has no action; `waitsFor` names the open routine it will
// call, or the report code it will hand to the report engine.
struct MenuCode {
    QString code{};
    QString module{};
    std::function<void()> action;
    QString waitsFor{};
    // The form class the action opens through u4FormAc, when it does: the code opens
    // something only once a module has declared that class.
    QString formClass{};
    // The declared routine the code runs (framework/formregistry.h), when it runs one: the
    // code does something only once that routine is declared.
    QString routine{};
};

// Every code the dispatcher knows, in menu-code order.
const std::vector<MenuCode>& menuCodes();
const MenuCode* findMenuCode(const QString& Code);
// Yes when the code opens something: it has an action, and the form class it opens, if
// any, is registered (an SMS window needs the messaging module).
bool menuCodeBuilt(const QString& Code);

// Runs a menu code: an unknown code, or one whose module is not built yet, ends in a silent
// abort; a code whose module right the user lacks is refused with the rights message.
// After an action the full-size MDI windows are fitted again.
void u4fprg(const QString& Code);

// The application's own seam: the dispatcher above (framework/registerforms.h); the
// program calls it, after the other subsystems' registrations, before the main window shows.
void registerAppForms();

} // namespace vx
