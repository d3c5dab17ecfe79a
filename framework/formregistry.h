#pragma once
#include "core/db/database.h"
#include "core/formoptions.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <vector>

namespace vx {

// A menu code that opens its form with options of its own (a document of one kind),
// under its own right.
struct MenuOpening {
    QString code{};
    QString module{};
    FormOptions options{};
};

// A form, declared once next to its class: what opens it and what it edits.
struct FormDeclaration {
    QString formClass{};         // the class (and the form's object name unless it names itself)
    QString table{};             // DosyaAdi
    QString module{};            // ModulKodu
    QString screen{};            // EkranKodu
    QString caption{};           // the query-filter screen's caption
    QString returnField{};       // DonusAlani: the key a typed code fills and a new
                                 // record hands back
    bool queryFirst = false;     // the menu opens it through the query-filter screen
    QStringList menuCodes{};     // menu codes that open it
    std::vector<MenuOpening> menuOpenings{}; // codes that open it with options
    QString menuModule{};        // the menu's right when it is not the form's module
    QStringList newRecordTables{}; // tables whose new record for a typed code opens it
    QString newRecordRight{};    // the module whose "INS" sub-right that new record needs
    bool newRecordMode = true;   // the new record opens in new-record mode (else
                                 // the list with the code)
    bool mdiChild = true;        // u4FormAc shows it as an MDI child (else a window of its own)

    QString rightOfMenu() const { return menuModule.isEmpty() ? module : menuModule; }
};

// Opens a form for a typed code: the table's condition, the code(s) and the
// extra text of the lookup that asked, and the form that asked.
using NewRecordOpener =
    std::function<QWidget*(const QString& Condition, const QString& Code, const QString& Extra, QWidget* OwnerForm)>;

struct DeclaredForm {
    FormDeclaration declaration{};
    std::function<QWidget*(const FormOptions&)> open{};
    NewRecordOpener newRecord{}; // empty: open in new-record mode with the code
};

// Joins the registry: the class opens by name (u4FormAc), through its menu
// codes and as the new-record form of its tables. A second declaration of a
// class replaces the first.
void declareForm(DeclaredForm form);
// A form that opens with no options: `create` makes it (and shows it, when it
// shows itself).
void declareForm(FormDeclaration declaration, std::function<QWidget*()> create);
// Leaves the registry: the class opens no more.
void undeclareForm(const QString& formClass);
const DeclaredForm* declaredForm(const QString& formClass);
const DeclaredForm* formOfMenuCode(const QString& code);
// The options of a code among the form's menu openings; nullptr for a plain menu code.
const MenuOpening* menuOpening(const DeclaredForm& form, const QString& code);
const DeclaredForm* formOfNewRecord(const QString& table);
std::vector<const DeclaredForm*> declaredForms();

// A menu code under its own right, with the values only its form reads.
MenuOpening opening(const QString& code, const QString& module, QVariantMap ek = {});
// A form of no declaration of its own that menu codes open through its open routine; by
// name it opens as with no options.
void declareMenuForm(const QString& formClass, std::vector<MenuOpening> openings,
                     std::function<QWidget*(const FormOptions&)> open);

// A document of one kind from its menu code, through the query-filter screen.
MenuOpening kindThroughQuery(const QString& code, const QString& module, const QString& tur,
                             const QString& ekran = {});

// A declared form by name with options; nothing when the class is not declared.
QWidget* openDeclaredForm(const QString& formClass, const FormOptions& options);

// A stand-in for a declared form's opener (a test's), undone at the end of the scope; a
// class not declared yet is declared by name for the scope only.
class ScopedFormOpener {
public:
    ScopedFormOpener(const QString& formClass, std::function<QWidget*(const FormOptions&)> open);
    ~ScopedFormOpener();
    ScopedFormOpener(const ScopedFormOpener&) = delete;
    ScopedFormOpener& operator=(const ScopedFormOpener&) = delete;

private:
    QString m_class;
    bool m_hadOne = false;
    DeclaredForm m_saved;
};

// A routine a menu code runs rather than a form it opens (a report run, an action of the
// main window), declared by name next to the code that owns it. A second declaration of a
// name replaces the first.
void declareRoutine(const QString& name, std::function<void()> run);
// The routine of that name; empty when none is declared.
std::function<void()> declaredRoutine(const QString& name);

// The new record for a typed code through the form of its table; nothing
// without one.
QWidget* openNewRecordForm(const DeclaredForm& form, const QString& Condition, const QString& Code,
                           const QString& Extra, QWidget* OwnerForm);

} // namespace vx
