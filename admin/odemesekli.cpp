/*
 * Binds the generic code-table form to the ODEMESEKLI table and logs each deletion of a code
 * there. The declaration goes to the base constructor, and opening the form is left to openForm.
 */
#include "admin/odemesekli.h"

#include "core/db/database.h"
#include "core/u4log.h"

namespace vx {

const FormDeclaration& Tfodemesekli::declaration()
{
    // The form checks no rights of its own; the menu asks for its module's.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfodemesekli"),
                                   .table = QStringLiteral("ODEMESEKLI"),
                                   .screen = QStringLiteral("0067"),
                                   .returnField = QStringLiteral("ODEMESEKLI"),
                                   .menuCodes = {QStringLiteral("311317")},
                                   .menuModule = QStringLiteral("M_TNM_ODEMESEKLI"),
                                   .newRecordTables = {QStringLiteral("ODEMESEKLI")}};
    return d;
}

Tfodemesekli::Tfodemesekli(QWidget* parent) : TfKodTablosu(parent, declaration()) {}

void Tfodemesekli::dSetBeforeDelete()
{
    // The code is read and logged while dSet still stands on the record to be deleted; afterwards
    // the key would be gone.
    TfKodTablosu::dSetBeforeDelete();
    const QString kod = dSet.FieldByName("ODEMESEKLI").asString();
    // The dialect quotes the code, so one containing a quote mark still gives a well-formed
    // condition.
    u4LogBilgiEkle(QStringLiteral("ODEMESEKLI"), QStringLiteral("D"),
                   QStringLiteral("ODEMESEKLI=") + codeDb().dialect().quoteLiteral(kod), QString(), QString());
}

Tfodemesekli* odemesekliAc(const FormOptions& options)
{
    return openForm<Tfodemesekli>(options);
}

} // namespace vx
