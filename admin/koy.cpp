/*
 * Describes the KOY code form and opens it; its editing behaviour comes from TfKodTablosu. The
 * constructor hands the declaration to the base, and koyAc passes its options on unchanged.
 */
#include "admin/koy.h"

namespace vx {

const FormDeclaration& Tfkoy::declaration()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkoy"),
                                   .table = QStringLiteral("KOY"),
                                   .module = QStringLiteral("M_KOY"),
                                   .screen = QStringLiteral("1375"),
                                   .caption = QStringLiteral("Köy"),
                                   .returnField = QStringLiteral("KOY"),
                                   .menuCodes = {QStringLiteral("311314")},
                                   .newRecordTables = {QStringLiteral("KOY")},
                                   .newRecordRight = QStringLiteral("M_KOY")};
    return d;
}

Tfkoy::Tfkoy(QWidget* parent) : TfKodTablosu(parent, declaration()) {}

Tfkoy* koyAc(const FormOptions& options)
{
    return openForm<Tfkoy>(options);
}

} // namespace vx
