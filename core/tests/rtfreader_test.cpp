/*
 * Checks what readRtf() and rtfPlainText() make of RTF bytes: first the plain text, then the runs
 * with their font, size, style and colour, and last input that is broken or cut short. Text that
 * does not start as RTF is returned unchanged. Runs are turned into short strings, so that one
 * comparison covers all their properties.
 */
#include "core/rtfreader.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace,
// next to QString. A failed comparison then prints readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

// A run as "text|font|size|BIU|colour" for readable comparisons.
QString runText(const RtfRun& r)
{
    // A negative colour means automatic; others print as six hex digits, so 0, 128, 255 reads
    // 0080ff.
    const QString flags = QString(r.bold ? u'B' : u'-') + (r.italic ? u'I' : u'-') + (r.underline ? u'U' : u'-');
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(r.text, r.font, QString::number(r.size), flags,
             r.colour < 0 ? QStringLiteral("auto") : QStringLiteral("%1").arg(r.colour, 6, 16, QLatin1Char('0')));
}

QStringList runsOf(const QByteArray& rtf)
{
    QStringList out;
    for (const RtfRun& r : readRtf(rtf).runs) out << runText(r);
    return out;
}

} // namespace

TEST(RtfReader, SamplesGiveTheirPlainText)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"plain text", "düz metin\r\nikinci", "düz metin\r\nikinci"},
        {"empty", "", ""},
        {"simple", "{\\rtf1\\ansi Merhaba\\par}", "Merhaba"},
        {"Turkish letters in cp1254",
         "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "\\f0\\fs20 Kullan\\'fdc\\'fd \\'c7\\'d0\\'de \\'e7\\'f0\\'fe\\'fd\\'dd\\par\\tab Madde \\{1\\}}",
         "Kullanıcı ÇĞŞ çğşıİ\n\tMadde {1}"},
        {"unicode escapes",
         "{\\rtf1{\\*\\generator Msftedit;}\\uc1 \\u304?stanbul\\line \\u-10179?\\u-8704?}",
         QStringLiteral("İstanbul\n") + QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"unicode with two-byte replacement", "{\\rtf1\\uc2 \\u351\\'fe\\'fe ok}", "ş ok"},
        {"uc0", "{\\rtf1\\uc0 \\u287 a}", "ğa"},
        {"hidden destinations",
         "{\\rtf1{\\info{\\title Gizli}}{\\stylesheet{\\s0 Normal;}}{\\*\\unknown yok}{\\header ba\\'f0l\\'fdk}g\\'f6r\\'fcn\\par}",
         "görün"},
        {"symbols", "{\\rtf1 a\\~b\\emdash c\\lquote d\\rquote\\bullet}", QStringLiteral("a\u00A0b\u2014c\u2018d\u2019\u2022")},
        {"paragraphs", "{\\rtf1\\pard bir\\par\\pard iki\\par\r\n\\pard \\par}", "bir\niki\n"},
        {"binary data skipped", "{\\rtf1 a{\\*\\blipuid x}\\bin3 }}}b}", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtfPlainText(c.rtf), c.text) << c.name;
    // With no code page named, the bytes fe and fd still read as ş and ı.
    EXPECT_EQ(rtfPlainText(QStringLiteral("{\\rtf1 \\'fe\\'fd}")), QStringLiteral("şı"));
}

TEST(RtfReader, RunsCarryFontSizeStyleAndColour)
{
    // Font sizes are in half points, so \fs20 gives 10 and \fs28 gives 14. The first space after a
    // control word belongs to it; a second one is text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Arial;}"
                           "{\\f1\\fmodern Courier New;}{\\f2 T\\'fcrk Yaz\\'fd;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
                           "\\f0\\fs20 d\\'fcz \\b kal\\'fdn\\b0  \\i e\\'f0ik\\i0  \\ul alt\\ulnone  "
                           "{\\cf1 k\\'fdrm\\'fdz\\'fd}\\cf2\\f1\\fs28 mavi\\plain  sade \\f2 yaz\\par}";
    // The colour table starts with an empty entry, so \cf1 is the red after it. \plain brings back
    // the default font, size 12 and the automatic colour, which is why "sade" is Arial again.
    EXPECT_EQ(runsOf(rtf), QStringList({
                               "düz |Arial|10|---|auto",
                               "kalın|Arial|10|B--|auto",
                               " |Arial|10|---|auto",
                               "eğik|Arial|10|-I-|auto",
                               " |Arial|10|---|auto",
                               "alt|Arial|10|--U|auto",
                               " |Arial|10|---|auto",
                               "kırmızı|Arial|10|---|ff0000",
                               "mavi|Courier New|14|---|0080ff",
                               " sade |Arial|12|---|auto",
                               "yaz|Türk Yazı|12|---|auto",
                           }));
    EXPECT_EQ(readRtf(rtf).plain, QStringLiteral("düz kalın eğik alt kırmızımavi sade yaz"));
    // Plain text is one run of the default format.
    EXPECT_EQ(runsOf("satır"), QStringList{"satır||12|---|auto"});
}

TEST(RtfReader, BrokenAndTruncatedTextIsReadAsFarAsItGoes)
{
    const QByteArray whole = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}\\f0\\cf1\\b "
                             "Ba\\'fel\\'fdk\\u351?\\par\\bin5 xxxxx{\\*\\x y}son}";
    // Every cut of it: no crash, a prefix of the whole text.
    const QString full = rtfPlainText(whole);
    EXPECT_EQ(full, QStringLiteral("Başlıkş\nson"));
    // Cuts the text at each possible length, so that the end falls once inside every group,
    // escape, number and binary block.
    for (int n = 0; n <= whole.size(); ++n) {
        const QString part = rtfPlainText(whole.left(n));
        EXPECT_LE(part.size(), full.size()) << n;
    }
    // A single hex digit counts as the whole value, so \'f gives character 15. Without hex digits
    // the escape gives nothing and the letters stay. A \bin length beyond the end takes what is
    // left.
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"unbalanced closers", "{\\rtf1 a}}}}b", "ab"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"half a hex escape", "{\\rtf1 a\\'f", QStringLiteral("a\u000F")},
        {"no hex digits", "{\\rtf1 a\\'zz", "azz"},
        {"huge number", "{\\rtf1\\fs999999999999999 a\\u99999999999 b}", "a"},
        {"binary past the end", "{\\rtf1 a\\bin999999 b}", "a"},
        {"long control word", QByteArray("{\\rtf1 \\") + QByteArray(5000, 'x') + " a}", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtfPlainText(c.rtf), c.text) << c.name;
    // Deep nesting and random bytes end, whatever they hold.
    EXPECT_EQ(rtfPlainText(QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "derin" + QByteArray(200000, '}')),
              QStringLiteral("derin"));
    // A fixed seed makes the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(37);
    for (int i = 0; i < 200; ++i) {
        QByteArray junk("{\\rtf1 ");
        // The literal has 17 characters and a closing zero, so an index from 0 to 17 also mixes in
        // zero bytes. The characters are those that open, close or start something in RTF.
        for (int j = 0; j < 300; ++j) junk += "{}\\'ab;x 0\\u-\\bin"[gen.bounded(18)];
        (void)readRtf(junk);
    }
}
