// Typed numbers and dates: whatever is read is finite and within its column, and what the
// program shows of a reading reads back to the same value.
#include "core/typedvalue.h"
#include "fuzz/fuzzinput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto v = vx::readTypedNumber(text)) {
        if (!std::isfinite(*v)) __builtin_trap();
        QString shown = QString::number(*v, 'g', 17);
        shown.replace(u'.', u',');
        const auto again = vx::readTypedNumber(shown);
        if (!again || *again != *v) __builtin_trap();
    }
    if (const auto n = vx::readTypedInteger(text))
        if (*n < vx::kIntegerColumnMin || *n > vx::kIntegerColumnMax) __builtin_trap();
    const QDate d = vx::readTypedDate(text);
    if (d.isValid() && d.year() >= 1000 && vx::readTypedDate(d.toString(QStringLiteral("dd.MM.yyyy"))) != d) __builtin_trap();
    const QDateTime dt = vx::readTypedDateTime(text);
    if (dt.isValid() && dt.date().year() >= 1000
        && vx::readTypedDateTime(dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) != dt)
        __builtin_trap();
    return 0;
}
