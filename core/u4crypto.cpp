/*
 * Enciphers text into hexadecimal digits and back, working on code page 1254 bytes with a running
 * 16-bit key. Both directions advance the key with the cipher byte, not the plain one, so they
 * pass through the same keys as long as multiplier, addend and start key agree. The running key is
 * a local variable, so calls do not affect one another.
 */
#include "core/u4crypto.h"

#include <QHash>

namespace vx {

namespace {

// Bytes 0x80..0x9F; the other bytes are those of Latin-1 except the six Turkish letters.
// Undefined positions hold the C1 control of the same value.
constexpr char16_t kUst80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t cp1254Char(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) return kUst80[b - 0x80];
    switch (b) {
    case 0xD0: return u'Ğ';
    case 0xDD: return u'İ';
    case 0xDE: return u'Ş';
    case 0xF0: return u'ğ';
    case 0xFD: return u'ı';
    case 0xFE: return u'ş';
    default: return b;
    }
}

// Built once by running cp1254Char over all 256 bytes, so the two directions cannot drift apart.
// The 256 characters are distinct, so no entry replaces another.
const QHash<char16_t, unsigned char>& cp1254Bytes()
{
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int b = 0; b < 256; ++b) t.insert(cp1254Char(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

// Returns -1 for a character that is no hexadecimal digit. Lower case is accepted although Sifrele
// writes upper case.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

} // namespace

QByteArray toCp1254(const QString& s)
{
    const auto& bytes = cp1254Bytes();
    QByteArray r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A character beyond the basic plane is one "?", not two.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ++i;
        // After a skipped pair, i stands on the low surrogate, which the table lacks, so the
        // default "?" is written. A lone surrogate ends the same way.
        r.append(static_cast<char>(bytes.value(s.at(i).unicode(), '?')));
    }
    return r;
}

QString fromCp1254(const QByteArray& b)
{
    QString r;
    r.reserve(b.size());
    for (char c : b) r.append(QChar(cp1254Char(static_cast<unsigned char>(c))));
    return r;
}

TSecurity::TSecurity(std::uint16_t Multiplier, std::uint16_t Addend) : Multiplier(Multiplier), Addend(Addend) {}

// The key arithmetic is done in 32 bits and cut to 16: a product of two 16-bit words
// overflows a signed int.
QString TSecurity::Sifrele(const QString& S, std::uint16_t StartKey) const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::uint32_t key = StartKey;
    QString r;
    const QByteArray bytes = toCp1254(S);
    r.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // With key 0x1234, "A" (0x41) is combined with the high byte 0x12 to 0x53 and written as
        // "53". With multiplier 3 and addend 5 the next key is (0x1234 + 0x53) * 3 + 5 = 0x379A.
        const std::uint32_t c = (static_cast<unsigned char>(ch) ^ (key >> 8)) & 0xFF;
        r.append(QLatin1Char(kHex[c >> 4]));
        r.append(QLatin1Char(kHex[c & 0xF]));
        key = ((key + c) * Multiplier + Addend) & 0xFFFF;
    }
    return r;
}

QString TSecurity::SifreCoz(const QString& HexText, std::uint16_t StartKey) const
{
    std::uint32_t key = StartKey;
    const qsizetype n = HexText.size() / 2;
    QByteArray bytes;
    bytes.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = hexDigit(HexText.at(2 * i)), lo = hexDigit(HexText.at(2 * i + 1));
        // b is the cipher byte and also feeds the key step, so a pair counted as 00 alters the key
        // for the pairs after it too.
        const std::uint32_t b = hi < 0 || lo < 0 ? 0 : std::uint32_t(hi * 16 + lo);
        bytes.append(static_cast<char>((b ^ (key >> 8)) & 0xFF));
        key = ((key + b) * Multiplier + Addend) & 0xFFFF;
    }
    return fromCp1254(bytes);
}

} // namespace vx
