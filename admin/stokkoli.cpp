/*
 * Defines a form for the KOLI table purely through its declaration; the constructor passes that to
 * the base and the opener leaves creation and options to openForm.
 */
#include "admin/stokkoli.h"

namespace vx {

const FormDeclaration& TfStokKoli::declaration()
{
    // One shared instance, made on first use, so callers may keep the reference.
    static const FormDeclaration d{.formClass = QStringLiteral("TfStokKoli"),
                                   .table = QStringLiteral("KOLI"),
                                   .module = QStringLiteral("M_STOKKOLI"),
                                   .screen = QStringLiteral("0409"),
                                   .caption = QStringLiteral("Stok Koli Kodları"),
                                   .returnField = QStringLiteral("KOLIKODU"),
                                   .menuCodes = {QStringLiteral("311319")},
                                   // A typed code opens the ordinary form on a new record with the code.
                                   .newRecordTables = {QStringLiteral("KOLI")},
                                   .newRecordMode = false};
    return d;
}

// declaration() is static, which lets it supply the base's argument before this object exists.
TfStokKoli::TfStokKoli(QWidget* parent) : TfKodTablosu(parent, declaration()) {}

TfStokKoli* StokKoliAc(const FormOptions& options)
{
    return openForm<TfStokKoli>(options);
}

} // namespace vx
