#include "core/installsettings.h"
#include "core/u4crypto.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vx;

namespace {

const std::uint16_t kM = InstallSettings::kDefaultMultiplier, kA = InstallSettings::kDefaultAddend,
                    kK = InstallSettings::kDefaultStartKey;

} // namespace

// Worked by hand with multiplier 2, addend 3, start key 0x4100 ("Aş1ı" is 41 FE 31 FD in cp1254):
//   41 ^ 41 = 00   key (4100 + 00) * 2 + 3 = 8203
//   FE ^ 82 = 7C   key (8203 + 7C) * 2 + 3 = 10501 -> 0501 (wraps at 16 bits)
//   31 ^ 05 = 34   key (0501 + 34) * 2 + 3 = 0A6D
//   FD ^ 0A = F7
TEST(Cipher, KnownTextGivesTheHexOfTheAlgorithm)
{
    const TSecurity s(2, 3);
    EXPECT_EQ(s.Sifrele("Aş1ı", 0x4100), "007C34F7");
    EXPECT_EQ(s.SifreCoz("007C34F7", 0x4100), "Aş1ı");
}

// With the installation's default triple: "Ş" (DE) ^ 30 = EE, key (3039 + EE) * CE6D + 58BF = A85A
// (mod 10000h), then "i" (69) ^ A8 = C1, and so on.
TEST(Cipher, DefaultTripleVectors)
{
    const TSecurity s(kM, kA);
    const struct { const char *clear, *hex; } cases[] = {
        {"Şifre1", "EEC175B74358"},
        {"ĞÜŞİÖÇ ğüşıöç", "E0820AF1AB6EA94B62A110ADC9"},
        {"Parola!", "60464CB69A7FF9"},
        {"a", "51"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.Sifrele(QString::fromUtf8(c.clear), kK), c.hex) << c.clear;
        EXPECT_EQ(s.SifreCoz(c.hex, kK), QString::fromUtf8(c.clear)) << c.clear;
    }
}

TEST(Cipher, EmptyStaysEmpty)
{
    const TSecurity s(kM, kA);
    EXPECT_EQ(s.Sifrele("", kK), "");
    EXPECT_EQ(s.SifreCoz("", kK), "");
    EXPECT_EQ(s.SifreCoz("7", kK), "");
}

TEST(Cipher, DecipherGivesBackAnyTextWithTheSameKeys)
{
    const QString texts[] = {
        "x", "Gizli Şifre 2024!", "ığüşöçİĞÜŞÖÇ", "IiİıGgĞğ", "çok uzun bir parola: ~`!@#$%^&*()_+-={}[]|\\:\";'<>?,./",
        QString(200, u'ş'), "€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ", "\t\r\n ",
    };
    const struct { std::uint16_t m, a, k; } triples[] = {{kM, kA, kK}, {0, 0, 0}, {65535, 65535, 65535}, {1, 0, 0x8000}, {12674, 35891, 981}};
    const QRegularExpression upperHex("^([0-9A-F]{2})*$");
    for (const auto& t : triples) {
        const TSecurity s(t.m, t.a);
        for (const QString& text : texts) {
            const QString hex = s.Sifrele(text, t.k);
            EXPECT_EQ(hex.size(), 2 * text.size());
            EXPECT_TRUE(upperHex.match(hex).hasMatch()) << hex.toStdString();
            EXPECT_EQ(s.SifreCoz(hex, t.k), text) << t.m << "/" << t.a << "/" << t.k;
        }
    }
}

TEST(Cipher, AnotherStartKeyGivesAnotherTextAndNoClearText)
{
    const TSecurity s(kM, kA);
    const QString hex = s.Sifrele("Şifre1", kK);
    EXPECT_NE(s.Sifrele("Şifre1", kK + 1), hex);
    EXPECT_NE(s.SifreCoz(hex, kK + 1), "Şifre1");
    EXPECT_NE(TSecurity(kM, kA + 1).SifreCoz(hex, kK), "Şifre1");
}

TEST(Cipher, DecipherAbsorbsOddLengthsAndBadDigits)
{
    const TSecurity s(kM, kA);
    EXPECT_EQ(s.SifreCoz("EEC175B743581", kK), "Şifre1");
    EXPECT_EQ(s.SifreCoz("eec175b74358", kK), "Şifre1");

    // "ZZ" counts as "00": the same character comes out and the key advances by 0.
    const TSecurity h(2, 3);
    EXPECT_EQ(h.SifreCoz("ZZ7C34F7", 0x4100), "Aş1ı");
    EXPECT_EQ(s.SifreCoz("ZZC175B74358", kK), s.SifreCoz("00C175B74358", kK));
    EXPECT_EQ(s.SifreCoz("0G", kK), s.SifreCoz("00", kK));
    // A wrong byte disturbs every character after it.
    const QString wrong = s.SifreCoz("EFC175B74358", kK);
    EXPECT_EQ(wrong.size(), 6);
    EXPECT_NE(wrong.mid(1), QStringLiteral("ifre1"));
}

TEST(Cipher, TurkishLettersAreCodePage1254Bytes)
{
    EXPECT_EQ(toCp1254("ĞğİıŞşÇçÖöÜü€"), QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\xD6\xF6\xDC\xFC\x80"));
    EXPECT_EQ(fromCp1254("\xD0\xF0\xDD\xFD\xDE\xFE"), "ĞğİıŞş");
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(toCp1254(fromCp1254(all)), all);
    // what the code page cannot hold is enciphered as "?", as the Windows program did
    EXPECT_EQ(toCp1254("жÆ😀"), QByteArray("?\xC6?"));
    const TSecurity s(kM, kA);
    EXPECT_EQ(s.SifreCoz(s.Sifrele("şж", kK), kK), "ş?");
}
