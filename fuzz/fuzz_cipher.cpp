// The stored-secret cipher and the cp1254 table: any hex text deciphers, and bytes survive
// the code page both ways.
#include "core/u4crypto.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const auto multiplier = in.take<std::uint16_t>();
    const auto addend = in.take<std::uint16_t>();
    const auto key = in.take<std::uint16_t>();
    const QByteArray bytes = in.part();
    const vx::TSecurity cipher(multiplier, addend);
    cipher.SifreCoz(QString::fromLatin1(bytes), key);
    const QString plain = vx::fromCp1254(bytes);
    if (vx::toCp1254(plain) != bytes) __builtin_trap();
    if (cipher.SifreCoz(cipher.Sifrele(plain, key), key) != plain) __builtin_trap();
    vx::toCp1254(QString::fromUtf8(in.rest()));
    return 0;
}
