// The screen designer's lookup filter check: any text ends in bounded time and stack, and a
// filter it lets through cannot reach past itself when joined into a statement.
#include "core/db/sqltext.h"
#include "framework/dizaynkayit.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const QStringList columns = in.text().split(u',');
    const QString filter = QString::fromUtf8(in.rest());
    if (vx::sorguFiltreGecerli(filter, columns) && !vx::detail::isSelfContainedCondition(filter)) __builtin_trap();
    return 0;
}
