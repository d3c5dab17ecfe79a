// Amounts in words: any double either gives words or is refused, never undefined behaviour.
#include "core/u4yazi.h"
#include "fuzz/fuzzinput.h"

#include <cmath>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const double amount = in.take<double>();
    const bool withName = in.take<std::uint8_t>() & 1;
    const QString currency = in.text();
    try {
        const QString words = vx::u4TutarYaziyla(amount, withName, currency);
        if (words.contains(QStringLiteral("YÜZ KURUŞ")) || !(std::fabs(amount) < 1e18)) __builtin_trap();
    } catch (const std::domain_error&) {
        if (std::fabs(amount) < 1e18) __builtin_trap(); // refused an amount that has words
    }
    vx::u4SayiYaziyla(in.text());
    vx::u4Yuvarla(in.take<std::uint8_t>(), amount);
    vx::u4TamYuvarla(amount);
    return 0;
}
