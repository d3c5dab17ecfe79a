/*
 * Sets up the code table window for SEMT from a fixed declaration, and fills in a new record's
 * first values from the code it is given, which may carry a district and its city together.
 */
#include "admin/semt.h"

namespace vx {

const FormDeclaration& Tfsemt::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsemt"),
                                   .table = QStringLiteral("SEMT"),
                                   .module = QStringLiteral("M_TNM_SEMT"),
                                   .screen = QStringLiteral("0910"),
                                   .caption = QStringLiteral("Semt"),
                                   .returnField = QStringLiteral("SEMT"),
                                   .menuCodes = {QStringLiteral("311312")},
                                   .newRecordTables = {QStringLiteral("SEMT")},
                                   .newRecordRight = QStringLiteral("M_TNM_SEMT")};
    return d;
}

Tfsemt::Tfsemt(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    sharedCodes = true;
}

// "A;B" writes A to SEMT and B to SEHIR. Plain "B" writes only SEHIR and leaves SEMT alone, so the
// test is on the separator and not on an empty half.
void Tfsemt::KodOnDegeri(const QString& kod)
{
    const auto [semt, sehir] = splitPair(kod);
    if (kod.contains(u';'))
        onDegerYaz(*this, {{QStringLiteral("SEMT"), semt}, {QStringLiteral("SEHIR"), sehir}});
    else
        onDegerYaz(*this, {{QStringLiteral("SEHIR"), kod}});
}

Tfsemt* semtAc(const FormOptions& options)
{
    return openForm<Tfsemt>(options);
}

} // namespace vx
