#pragma once
#include <QString>
#include <QWidget>


namespace vx {

// What the new-code seam runs: a table without an opener opens nothing.
void YeniKodKaydiAcKayit(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                         QWidget* OwnerForm);

// The code tables of this module.
void registerCodeTableForms();

} // namespace vx
