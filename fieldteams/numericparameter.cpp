#include "fieldteams/numericparameter.h"

#include "core/params.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

double numericParameter(const QString& code, double fallback)
{
    const QString value = u4ParamOku(code);
    if (value.trimmed().isEmpty()) return fallback;
    if (const auto v = readTypedNumber(value)) return *v;
    u4Uyari(QStringLiteral("\"%1\" parametresinin değeri sayı değil: \"%2\"").arg(code, value.trimmed()));
    Abort();
}

double boardParameter(const QString& code, double fallback)
{
    return readTypedNumber(u4ParamOku(code)).value_or(fallback);
}

} // namespace vx
