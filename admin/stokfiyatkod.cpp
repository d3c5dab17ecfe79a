/*
 * Defines a form for the STOKFIYATKOD table by handing one fixed declaration to the shared base
 * form, which leaves only the window title to set here.
 */
#include "admin/stokfiyatkod.h"

namespace vx {

const FormDeclaration& Tfstokfiyatkod::declaration()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokfiyatkod"),
                                   .table = QStringLiteral("STOKFIYATKOD"),
                                   .module = QStringLiteral("M_TNM_STOKFIYATKOD"),
                                   .screen = QStringLiteral("0413"),
                                   .caption = QStringLiteral("Stok Fiyat Kodları"),
                                   .returnField = QStringLiteral("FIYATKOD"),
                                   .menuCodes = {QStringLiteral("311318")},
                                   .newRecordTables = {QStringLiteral("STOKFIYATKOD")}};
    return d;
}

Tfstokfiyatkod::Tfstokfiyatkod(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    // Runs after the base constructor, so this text replaces a title set there; it differs from
    // the declared caption.
    setWindowTitle(QStringLiteral("İskonto Oranları"));
}

Tfstokfiyatkod* stokfiyatkodAc(const FormOptions& options)
{
    return openForm<Tfstokfiyatkod>(options);
}

} // namespace vx
