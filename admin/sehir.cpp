/*
 * Sets up the code table window for SEHIR. The declaration supplies the table, right, menu code
 * and return field; the base class receives it in the constructor, and the opener goes through
 * openForm.
 */
#include "admin/sehir.h"

namespace vx {

const FormDeclaration& TfSehir::declaration()
{
    // Static, because a reference is handed out: it stays valid for every window built from it.
    static const FormDeclaration d{.formClass = QStringLiteral("TfSehir"),
                                   .table = QStringLiteral("SEHIR"),
                                   .module = QStringLiteral("M_TNM_SEHIR"),
                                   .screen = QStringLiteral("0909"),
                                   .caption = QStringLiteral("Şehir"),
                                   .returnField = QStringLiteral("SEHIR"),
                                   .menuCodes = {QStringLiteral("311313")},
                                   .newRecordTables = {QStringLiteral("SEHIR")},
                                   .newRecordRight = QStringLiteral("M_TNM_SEHIR")};
    return d;
}

TfSehir::TfSehir(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    setWindowTitle(QStringLiteral("Şehir Kodları"));
    sharedCodes = true;
}

TfSehir* sehirAc(const FormOptions& options)
{
    return openForm<TfSehir>(options);
}

} // namespace vx
