// The RTF writer against the reader, a text document and LibreOffice.
#include "core/rtfreader.h"
#include "crm/rtfwriter.h"
#include "crm/tests/rtfsamples.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString and not in the unnamed one below. Failed comparisons then show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

using vx::testing::run;
using vx::testing::Style;
using vx::testing::text;

// A run as "text|font|size|BIU|colour" for readable comparisons.
QStringList runsOf(const RtfText& t)
{
    QStringList out;
    for (const RtfRun& r : t.runs) {
        // Fixed places, so a bold underlined run gives "B-U".
        const QString flags = QString(r.bold ? u'B' : u'-') + (r.italic ? u'I' : u'-') + (r.underline ? u'U' : u'-');
        // All arguments are strings and go in by one call, so a "%2" inside a run's text is not
        // taken for a placeholder. Colours are hex without leading zeros: 0x00A000 gives "a000",
        // and black gives "0", which stays distinct from "auto".
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(r.text, r.font, QString::number(r.size), flags,
                        r.colour < 0 ? QStringLiteral("auto") : QString::number(r.colour, 16));
    }
    return out;
}

// The name goes to SCOPED_TRACE, which tells the failing sample in the loops below.
struct Sample {
    const char* name;
    RtfText text;
};

const Style kBold{.bold = true};
const Style kItalic{.italic = true};
const Style kUnder{.underline = true};
const Style kAll{.bold = true, .italic = true, .underline = true};

// Built on the first call and kept until the program ends, so LibreOfficeReadsTheSameText can hold
// pointers to the entries.
const std::vector<Sample>& samples()
{
    // Neighbouring runs of a sample differ in at least one attribute. Keep it so: the tests
    // compare run by run, and two alike runs in a row may come back joined. The last sample is
    // there because an RTF control word takes digits right after it as its parameter: \b followed
    // directly by the text 1 would read as \b1.
    static const std::vector<Sample> s = {
        {"Turkish letters", text({run("Çığ öğrencisi İŞÜ şüphe ĞÖç ıi Iİ")})},
        {"bold italic underline",
         text({run("düz "), run("kalın", kBold), run(" "), run("eğik", kItalic), run(" "), run("altı çizili", kUnder),
               run(" hepsi", kAll)})},
        {"sizes",
         text({run("küçük", {.size = 8}), run(" orta", {.size = 10.5}), run(" büyük", {.size = 14}),
               run(" dev", {.size = 20})})},
        {"colours",
         text({run("kırmızı", {.colour = 0xFF0000}), run(" mavi", {.colour = 0x0000FF}), run(" siyah", {.colour = 0}),
               run(" otomatik"), run(" yeşil", {.colour = 0x00A000})})},
        {"fonts", text({run("Arial", {.font = "Arial"}), run(" Times", {.font = "Times New Roman", .size = 12})})},
        {"empty paragraphs", text({run("bir\n\n\niki\n")})},
        {"leading empty paragraph", text({run("\n"), run("sonra", kBold)})},
        {"format change at a paragraph", text({run("kalın", kBold), run("\ndüz")})},
        {"only breaks", text({run("\n\n")})},
        {"a backslash", text({run("\\")})},
        {"an opening brace", text({run("{")})},
        {"braces and backslashes", text({run("a\\b{c}d\\\\e\\par}")})},
        {"tabs", text({run("Kod\tAdı\tTutar")})},
        {"beyond Windows-1254", text({run("€ — “tırnak” 日本 😀")})},
        {"digits after formatting", text({run("1", kBold), run("2"), run("3", {.size = 9})})},
    };
    return s;
}

TEST(RtfWriter, ReaderReadsBackWhatWasWritten)
{
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        // The ASCII check below is also what makes the toLatin1() further down lossless.
        const QString rtf = writeRtf(s.text);
        // Plain ASCII: every other letter is an escape.
        EXPECT_TRUE(std::all_of(rtf.cbegin(), rtf.cend(), [](QChar c) { return c.unicode() < 0x80; })) << rtf.toStdString();
        const RtfText back = readRtf(rtf);
        EXPECT_EQ(back.plain, s.text.plain);
        // Equal plain text says nothing about formatting, so font, size, flags and colour are
        // compared as well.
        EXPECT_EQ(runsOf(back), runsOf(s.text)) << rtf.toStdString();
        // The bytes as a field or a file holds them read the same.
        EXPECT_EQ(readRtf(rtf.toLatin1()).plain, s.text.plain);
    }
}

TEST(RtfWriter, EdgeTexts)
{
    // No text gives an empty string, not an empty RTF shell, and a single run without letters
    // counts as no text.
    EXPECT_EQ(writeRtf(RtfText{}), "");
    EXPECT_EQ(writeRtf(text({run("")})), "");
    // A run without a font takes the default font; plain text without runs is one run.
    RtfRun bare = run("x");
    // Cleared by hand because run() fills in the font of Style, Tahoma, which would hide the
    // default passed to writeRtf.
    bare.font.clear();
    // value(0) gives a default run if the list is empty, so a failure is reported instead of
    // crashing the test.
    EXPECT_EQ(readRtf(writeRtf(text({bare}), "Verdana")).runs.value(0).font, "Verdana");
    RtfText plain;
    plain.plain = QStringLiteral("yalnız metin");
    EXPECT_EQ(rtfPlainText(writeRtf(plain)), "yalnız metin");
    // Turkish letters go as Windows-1254 bytes under a Turkish font charset.
    const QString rtf = writeRtf(text({run("ış")}));
    // In Windows-1254 ı is byte FD and ş is FE; the two escapes must follow each other with
    // nothing between.
    EXPECT_TRUE(rtf.contains("\\'fd\\'fe")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\fcharset162")) << rtf.toStdString();
}

TEST(RtfWriter, ATextDocumentKeepsTheRuns)
{
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        QTextDocument doc;
        fillDocument(doc, s.text);
        // toPlainText() turns the document's paragraph separators into \n, so it compares directly
        // with the sample, trailing empty paragraphs included.
        EXPECT_EQ(doc.toPlainText(), s.text.plain);
        const RtfText back = documentRuns(doc);
        EXPECT_EQ(runsOf(back), runsOf(s.text));
        // Writes the runs taken from the document, not the sample, to cover the whole way from
        // document to RTF and back.
        EXPECT_EQ(runsOf(readRtf(writeRtf(back))), runsOf(s.text));
    }
}

// Another reader: LibreOffice turns every written sample into the same text.
TEST(RtfWriter, LibreOfficeReadsTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "soffice is not installed";
    // Holds the input files, the soffice profile and the output, and is removed with them when the
    // test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    // Runs parallel to files: the same index leads to the sample and to its converted text.
    QList<const Sample*> written;
    for (const Sample& s : samples()) {
        // Numbered by position, because the output is looked up by it: s0.rtf comes back as
        // out/s0.txt.
        const QString path = dir.filePath(QStringLiteral("s%1.rtf").arg(files.size()));
        // Closed at the end of each pass, so the bytes are on disk before soffice starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(writeRtf(s.text).toLatin1());
        files << path;
        written << &s;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps the run apart from a LibreOffice the user has open. All files go
    // into one call, so the program starts just once.
    p.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath("profile"),
                                 "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                 dir.filePath("out")} + files);
    // Three minutes for all samples together; without a finished run there is nothing to compare.
    ASSERT_TRUE(p.waitForFinished(180000)) << "soffice did not finish";
    const QString log = QString::fromUtf8(p.readAll());
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(written[i]->name);
        QFile out(dir.filePath(QStringLiteral("out/s%1.txt").arg(i)));
        // A sample that was not converted shows up here as a missing file, with the output of
        // soffice as the message.
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << log.toStdString();
        QString got = QString::fromUtf8(out.readAll());
        // A byte order mark and CRLF line ends are evened out, so that only the text counts.
        if (got.startsWith(QChar(0xFEFF))) got.remove(0, 1);
        got.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Every paragraph ends with a line break there, the last one too.
        EXPECT_EQ(got, written[i]->text.plain + u'\n');
    }
}

} // namespace
