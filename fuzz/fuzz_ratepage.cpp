// The central bank's rate page: any bytes under any charset label decode and read.
#include "core/u4http.h"
#include "core/u4kur.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const QByteArray charset = in.part();
    const QString page = vx::decodeHttpText(in.rest(), charset);
    for (const QString& kural : {QStringLiteral("Döviz"), QStringLiteral("Efektif")})
        for (const vx::PageRate& r : vx::ratesFromPage(page, kural))
            if (!(r.buying > 0) || !(r.selling > 0)) __builtin_trap();
    return 0;
}
