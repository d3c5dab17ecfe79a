/*
 * Reads numbers stored as parameter text, either through u4ParamOku or from PARL on the caller's
 * connection. Apart from the board settings, the text goes through sayiOlarak(), which returns the
 * fallback for blank text and ends the work with a message when the text is no number.
 */
#include "fieldteams/numericparameter.h"

#include "core/db/database.h"
#include "core/params.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <cmath>

namespace vx {

namespace {
// Abort() does not come back, which is why sayiOlarak() can end on this call without a return
// value.
[[noreturn]] void sayiDegil(const QString& code, const QString& value)
{
    u4Uyari(QStringLiteral("\"%1\" parametresinin değeri sayı değil: \"%2\"").arg(code, value.trimmed()));
    Abort();
}

double sayiOlarak(const QString& code, const QString& value, double fallback)
{
    if (value.trimmed().isEmpty()) return fallback;
    if (const auto v = readTypedNumber(value)) return *v;
    sayiDegil(code, value);
}
} // namespace

double numericParameter(const QString& code, double fallback)
{
    return sayiOlarak(code, u4ParamOku(code), fallback);
}

QString parameterOn(Database& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"),
                     {{QStringLiteral("PARKOD"), code}})
        .toString();
}

double numericParameter(Database& db, const QString& code, double fallback)
{
    return sayiOlarak(code, parameterOn(db, code), fallback);
}

int wholeNumberParameter(Database& db, const QString& code, int fallback)
{
    const QString value = parameterOn(db, code);
    const double v = sayiOlarak(code, value, fallback);
    // Checked before the cast, as int(v) is undefined outside the int range: "2,5" and 3000000000
    // are both refused.
    if (v != std::trunc(v) || std::abs(v) > 2147483647.0) {
        u4Uyari(QStringLiteral("\"%1\" parametresinin değeri tam sayı değil: \"%2\"").arg(code, value.trimmed()));
        Abort();
    }
    return int(v);
}

double requiredNumericParameter(const QString& code)
{
    const QString value = u4ParamOku(code);
    // sayiOlarak() would accept blank text and return its fallback, so blank is refused first and
    // the 0 below is never returned.
    if (value.trimmed().isEmpty()) sayiDegil(code, value);
    return sayiOlarak(code, value, 0);
}

double boardParameter(const QString& code, double fallback)
{
    return readTypedNumber(u4ParamOku(code)).value_or(fallback);
}

} // namespace vx
