/*
 * Opens the form declared for a new record of a table, after checking the user's insert right, and
 * passes it the waiting callback.
 */
#include "framework/yenikodkaydi.h"

#include "core/dmderi.h"
#include "core/u4yetki.h"
#include "framework/formregistry.h"
#include "framework/kodtablosu.h"


namespace vx {

void YeniKodKaydiAcKayit(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                         QWidget* OwnerForm)
{
    // Taken and cleared before any return, so a refused opening cannot leave it for the next form.
    auto back = std::move(newCodeReturn());
    newCodeReturn() = nullptr;
    const DeclaredForm* form = formOfNewRecord(Table);
    if (!form) return;
    const QString& right = form->declaration.newRecordRight;
    if (!right.isEmpty() && !u4AltYetkiKontrol(right, QStringLiteral("INS"), true)) return;
    QWidget* w = openNewRecordForm(*form, Condition, Codes, Extra, OwnerForm);
    if (auto* f = dynamic_cast<KodDonusu*>(w); f && back) f->KodDondur = std::move(back);
}

} // namespace vx
