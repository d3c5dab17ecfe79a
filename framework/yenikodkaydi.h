#pragma once
#include <QString>
#include <QWidget>


namespace vx {

// What the new-code seam runs: a table without an opener opens nothing. The forms it opens
// are the ones their modules declared for a new record (formregistry.h).
void YeniKodKaydiAcKayit(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                         QWidget* OwnerForm);

} // namespace vx
