#pragma once
#include <QString>
#include <QWidget>

#include <functional>

namespace vx {

// Opens the definition form of a table in new-record mode for a typed code; the form it
// returns (or none) gets the caller's code-return.
using YeniKodAcici =
    std::function<QWidget*(const QString& Condition, const QString& Code, const QString& Extra, QWidget* OwnerForm)>;

// Joins the registry: Table (exact case) → its opener, needing the "INS" sub-right of
// Modul when one is given. A later registration of the same table replaces it.
void yeniKodFormuKaydet(const QString& Table, const QString& Modul, YeniKodAcici opener);
// The registered tables, for the menu check.
bool yeniKodFormuVar(const QString& Table);
// What the new-code seam runs: a table without an opener opens nothing.
void YeniKodKaydiAcKayit(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                         QWidget* OwnerForm);

// The module whose form adds records to a table (upper-case name), for checks outside
// that form; blank when no form of this program is known for it. A new-code registration
// with a module joins it too.
void tabloModuluKaydet(const QString& Table, const QString& Modul);
QString tabloModulu(const QString& Table);

// The code tables of this module.
void registerCodeTableForms();

} // namespace vx
