/*
 * Checks a condensed line-printer page from the placing of text until it leaves by one of three
 * routes: bytes to a port, a file handed to a print command, or drawing through a QPrinter. The
 * page built by goldenPage() serves several tests, and its bytes are compared with a stored file,
 * so a change in layout, control codes or letter conversion shows in more than one place. Scripted
 * answers replace the user at the busy question, and a recording port replaces the device. The
 * route tests rely on settings and session data that outlive a test, so their fixture points both
 * at a temporary folder and resets them.
 */
#include "reporting/formyazici.h"
#include "reporting/tests/pdftext.h"

#include "core/installsettings.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives; a failed comparison then shows readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

const char* const kRowError = "Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.";

// The page of the golden file: 66 condensed lines with Turkish letters and a cut text.
TFormYazici goldenPage()
{
    TFormYazici p;
    p.SayfaBoyu = 66;
    p.YaziBoyutu = QStringLiteral("D");
    p.Yaz(1, 20, QStringLiteral("FATURA"));
    p.Yaz(3, 1, QStringLiteral("Müşteri: ŞEKER ÇİĞ ÖĞÜN ığüşöç"));
    p.Yaz(10, 120, QStringLiteral("1.234,50"));
    // Ten letters from column 125 would end in column 134; the page keeps columns 125 to 130,
    // which leaves "ABCDEF".
    p.Yaz(12, 125, QStringLiteral("ABCDEFGHIJ"));
    p.Yaz(66, 1, QStringLiteral("SON"));
    return p;
}

QByteArray golden()
{
    // The macro is a string literal joined to the file name. EXPECT is used because ASSERT macros
    // do not compile in a function that returns a value; without the file the result is empty.
    QFile f(QStringLiteral(VX_REPORTING_TEST_DATA "/page66.prn"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A port that is busy for its first answers and records what it is sent.
class RecordingPort : public PrinterPort {
public:
    explicit RecordingPort(int busyAnswers = 0) : m_busy(busyAnswers) {}
    // The counter drops with each call: with 2 the first call sees 2, the second sees 1, and both
    // answer busy; the third sees 0 and answers ready, as do the calls after it.
    bool ready() override { return m_busy-- <= 0; }
    void send(char byte) override { bytes += byte; }
    QByteArray bytes;

private:
    int m_busy;
};

} // namespace

TEST(LinePrinter, WritesOnlyWithinThePage)
{
    // Row and column count from 1. Columns 131 and 132 are accepted but take no text, while 133,
    // like 0 or a row outside 1 to 66, raises.
    struct Case {
        int row, column;
        const char* text;
        bool raises;
        int writtenFrom;    // first column written (1-based), 0 when none
        const char* written; // what lands there
    } cases[] = {
        {1, 1, "ABC", false, 1, "ABC"},
        {5, 125, "0123456789", false, 125, "012345"}, // columns 131 and 132 stay blank
        {5, 130, "XY", false, 130, "X"},
        {5, 131, "XY", false, 0, ""},
        {5, 132, "XY", false, 0, ""},
        {5, 133, "XY", true, 0, ""},
        {5, 0, "XY", true, 0, ""},
        {0, 1, "XY", true, 0, ""},
        {67, 1, "XY", true, 0, ""},
        {66, 1, "XY", false, 1, "XY"},
    };
    for (const Case& c : cases) {
        TFormYazici p;
        p.SayfaBoyu = 66;
        const QString text = QString::fromUtf8(c.text);
        const QString where = QStringLiteral("%1,%2").arg(c.row).arg(c.column);
        if (c.raises) {
            try {
                p.Yaz(c.row, c.column, text);
                ADD_FAILURE() << where.toStdString();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), kRowError);
            }
            // A refused call must leave no trace in SonYazi. The continue is also needed because
            // row 0 would index Satirlar at -1 below.
            EXPECT_TRUE(p.SonYazi.isEmpty()) << where.toStdString();
            continue;
        }
        p.Yaz(c.row, c.column, text);
        EXPECT_EQ(p.SonYazi, text) << where.toStdString();
        const QString row = p.Satirlar[c.row - 1];
        ASSERT_EQ(row.size(), TFormYazici::kColumns);
        QString expected(TFormYazici::kColumns, u' ');
        // The written part replaces as many blanks as it has characters, so the row stays 132
        // wide: "012345" at column 125 fills indexes 124 to 129.
        if (c.writtenFrom) expected.replace(c.writtenFrom - 1, qstrlen(c.written), QString::fromUtf8(c.written));
        EXPECT_EQ(row, expected) << where.toStdString();
    }
}

TEST(LinePrinter, WritingKeepsTheRestOfTheRowAndClearingBlanksIt)
{
    TFormYazici p;
    p.SayfaBoyu = 3;
    p.Yaz(2, 1, QStringLiteral("ABCDEFGH"));
    p.Yaz(2, 3, QStringLiteral("xy"));
    EXPECT_EQ(p.Satirlar[1].left(10), QStringLiteral("ABxyEFGH  "));
    p.SayfaTemizle();
    EXPECT_EQ(p.Satirlar[1], QString(132, u' '));
    // Clearing reaches row 255 although SayfaBoyu is 3: the rows exist apart from the page length
    // in use.
    EXPECT_EQ(p.Satirlar[254], QString(132, u' '));
}

TEST(LinePrinter, LinesComeWholeOrTrimmed)
{
    TFormYazici p = goldenPage();
    // The entry already in the list must disappear: the result has 66 lines, not 67.
    QStringList lines{QStringLiteral("eski")};
    p.SatirlariAl(lines, false);
    ASSERT_EQ(lines.size(), 66);
    for (const QString& l : lines) EXPECT_EQ(l.size(), 132);
    p.SatirlariAl(lines, true);
    ASSERT_EQ(lines.size(), 66);
    EXPECT_EQ(lines[0], QStringLiteral("                   FATURA"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[11], QString(124, u' ') + QStringLiteral("ABCDEF"));
    EXPECT_EQ(lines[65], QStringLiteral("SON"));
}

TEST(LinePrinter, PageBytesEqualTheGoldenFile)
{
    EXPECT_EQ(goldenPage().karakterAkisi(), golden());
}

TEST(LinePrinter, ControlCodesSelectPrintWidthAndPageLength)
{
    struct Case {
        const char* width;
        int length;
        char first;
    } cases[] = {{"D", 66, 15}, {"N", 66, 18}, {"", 33, 18}, {"D", 32, 15}, {"D", 199, 15}, {"N", 255, 18}};
    for (const Case& c : cases) {
        TFormYazici p;
        p.YaziBoyutu = QString::fromLatin1(c.width);
        p.SayfaBoyu = c.length;
        const QByteArray b = p.karakterAkisi();
        // Empty rows still leave CR LF each; row 1 carries its seven control bytes.
        EXPECT_EQ(b.size(), 7 + 2 * c.length) << c.length;
        EXPECT_EQ(b[0], c.first);
        // The literal is split after \x1b because C is a hex digit and would otherwise be read as
        // part of the escape. The length follows as one raw byte, so 199 goes out as 0xC7.
        EXPECT_EQ(b.mid(4, 3), QByteArray("\x1b" "C") + char(static_cast<unsigned char>(c.length))) << c.length;
        EXPECT_EQ(b.count("\r\n"), c.length);
    }
}

TEST(LinePrinter, TurkishLettersLeaveInCodePage857)
{
    EXPECT_EQ(yaziciBaytlari(QStringLiteral("ŞEKER")), QByteArray("\x9e" "EKER"));
    EXPECT_EQ(yaziciBaytlari(QStringLiteral("ÇĞÖÜİŞçğöüış")),
              QByteArray("\x80\xa6\x99\x9a\x98\x9e\x87\xa7\x94\x81\x8d\x9f"));
    // Every other byte as it is.
    EXPECT_EQ(yaziciBaytlari(QStringLiteral("aZ09 €")), QByteArray("aZ09 \x80"));
}

TEST(LinePrinter, PortGetsTheLettersConverted)
{
    vx::testing::ScriptedDialogHost host;
    RecordingPort port;
    TFormYazici p;
    p.PortaGonder(port, QStringLiteral("ŞEKER"));
    const QByteArray expected("\x9e\x45\x4b\x45\x52");
    EXPECT_EQ(port.bytes, expected);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST(LinePrinter, BusyPortAsksAgainUntilTheUserGivesUp)
{
    vx::testing::ScriptedDialogHost host;
    {
        // Two busy answers, "yes" to both questions: the whole page goes out.
        RecordingPort port(2);
        host.answer(mrYes);
        host.answer(mrYes);
        TFormYazici p = goldenPage();
        p.PortaYazdir(port);
        EXPECT_EQ(port.bytes, golden());
        ASSERT_EQ(host.shown().size(), 2);
        EXPECT_EQ(host.shown()[0].text, QStringLiteral("Yazıcı hatası\r\nTekrar?"));
        EXPECT_EQ(host.shown()[0].caption, QStringLiteral("Yazıcı hatası"));
    }
    // Both blocks share the host, so the questions of the first must go before texts() is compared
    // in the second.
    host.clear();
    {
        // "No" ends the print without a further word.
        RecordingPort port(1);
        host.answer(mrNo);
        TFormYazici p = goldenPage();
        EXPECT_THROW(p.PortaYazdir(port), SilentAbort);
        // Readiness is asked before the first byte leaves, so giving up at the first question
        // sends nothing.
        EXPECT_TRUE(port.bytes.isEmpty());
        EXPECT_EQ(host.texts(), QStringList{QStringLiteral("Yazıcı hatası\r\nTekrar?")});
    }
}

namespace {

// The installation settings and the shared folder in a folder of their own.
class LinePrinterRoutes : public ::testing::Test {
protected:
    // S_GENEL is named here but not created; the file route test makes the folder itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InstallSettings::setPath(dir.filePath(QStringLiteral("vx5.conf")));
        session().GenelKlasor = dir.filePath(QStringLiteral("S_GENEL"));
    }
    // Runs before dir is destroyed with the fixture, so the settings and the session stop naming
    // the folder before it is deleted.
    void TearDown() override
    {
        InstallSettings::setPath(QString());
        session().GenelKlasor.clear();
    }
    // A stand-in for the print command: records its arguments and the file it was given,
    // then ends with the exit code.
    QString recorder(int exitCode)
    {
        // The script takes its last argument as the page file. QString::arg fills both uses of %1
        // with the folder and then %2 with the exit code; the %s of printf has no digit and stays
        // as it is.
        const QString script = dir.filePath(QStringLiteral("yazdir.sh"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1/args.txt\"\n"
                               "for a in \"$@\"; do last=\"$a\"; done\n"
                               "cat \"$last\" > \"%1/copy.bin\"\n"
                               "exit %2\n")
                    .arg(dir.path())
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    QByteArray read(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(LinePrinterRoutes, FileRouteHandsThePageFileToThePrintCommand)
{
    vx::testing::ScriptedDialogHost host;
    // The words after the program name become arguments of their own, whereas the queue name with
    // its blank must stay one argument behind -d.
    InstallSettings::setPrinting(recorder(0) + QStringLiteral(" -o raw"), QStringLiteral("Depo Yazıcısı"), QString());
    QFile::remove(prnDosyasi());
    QDir().mkpath(session().GenelKlasor);
    QFile old(prnDosyasi());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the page, so a file overwritten without being truncated would keep a tail of x
    // and differ from the golden file.
    old.write(QByteArray(5000, 'x'));
    old.close();

    goldenPage().DosyaIleYazdir();
    EXPECT_EQ(read(QStringLiteral("S_GENEL/prn.txt")), golden());
    // The copy is read straight after the call, so DosyaIleYazdir must not return before the
    // command has ended.
    EXPECT_EQ(read(QStringLiteral("copy.bin")), golden());
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("args.txt"))),
              QStringLiteral("-o\nraw\n-d\nDepo Yazıcısı\n%1\n").arg(prnDosyasi()));
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(LinePrinterRoutes, FailingPrintCommandRaisesTheError)
{
    vx::testing::ScriptedDialogHost host;
    InstallSettings::setPrinting(recorder(3), QString(), QString());
    try {
        goldenPage().DosyaIleYazdir();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Döküm yazıcıya gönderilemedi")));
    }
    // A command that is not there fails the same way.
    InstallSettings::setPrinting(dir.filePath(QStringLiteral("yok")), QString(), QString());
    EXPECT_THROW(goldenPage().DosyaIleYazdir(), std::runtime_error);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(LinePrinterRoutes, DefaultsAreTheSystemsLineQueueAndFirstPort)
{
    // SetUp names a settings file that nothing has written yet, so the getters fall back on their
    // defaults.
    EXPECT_EQ(InstallSettings::printCommand(), QStringLiteral("lp -o raw"));
    EXPECT_EQ(InstallSettings::printQueue(), QString());
    EXPECT_EQ(InstallSettings::printerPort(), QStringLiteral("/dev/lp0"));
}

TEST_F(LinePrinterRoutes, PortRouteWritesTheDeviceOfTheSettings)
{
    vx::testing::ScriptedDialogHost host;
    // A device without the lp driver's status (here a plain file) takes the bytes at once.
    const QString device = dir.filePath(QStringLiteral("lp-kayit"));
    QFile(device).open(QIODevice::WriteOnly);
    InstallSettings::setPrinting(QStringLiteral("lp -o raw"), QString(), device);
    goldenPage().PortaYazdir();
    EXPECT_EQ(read(QStringLiteral("lp-kayit")), golden());

    InstallSettings::setPrinting(QStringLiteral("lp -o raw"), QString(), dir.filePath(QStringLiteral("yok/lp0")));
    EXPECT_THROW(goldenPage().PortaYazdir(), std::runtime_error);
    EXPECT_TRUE(host.shown().isEmpty());
}

using vx::testing::pdfPageSize;
using vx::testing::pdfText;

TEST_F(LinePrinterRoutes, WindowsRoutePrintsThePageText)
{
    struct Case {
        const char* paper;
        const char* size;
    } cases[] = {{"66", "612 x 792 pts (letter)"}, {"33", "612 x 792 pts (letter)"}, {"A4", "595 x 842 pts (A4)"}};
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("sayfa%1.pdf").arg(QString::fromLatin1(c.paper)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        TFormYazici p = goldenPage();
        p.FontAdi = QStringLiteral("DejaVu Sans Mono");
        p.FontBoyutu = 6; // 132 columns fit the width
        // The test sets no paper size on the printer itself, so the size found in the PDF comes
        // from this field: 66 and 33 both give letter.
        p.KagitBoyutu = QString::fromLatin1(c.paper);
        p.KagitKaynagi = QStringLiteral("S");
        p.WindowsYazdir(printer);
        EXPECT_EQ(pdfPageSize(file), QString::fromLatin1(c.size)) << c.paper;
        const QString text = pdfText(file);
        // No letter conversion on this route: the letters are the page's own.
        EXPECT_TRUE(text.contains(QStringLiteral("FATURA"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Müşteri: ŞEKER ÇİĞ ÖĞÜN ığüşöç"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1.234,50")));
        EXPECT_TRUE(text.contains(QStringLiteral("ABCDEF")));
        // The cut made when the text was placed holds on this route too.
        EXPECT_FALSE(text.contains(QStringLiteral("ABCDEFG")));
        // The rows keep their order, the last one at the bottom.
        const QString plain = pdfText(file, false);
        EXPECT_LT(plain.indexOf(QStringLiteral("FATURA")), plain.indexOf(QStringLiteral("Müşteri")));
        EXPECT_LT(plain.indexOf(QStringLiteral("ABCDEF")), plain.indexOf(QStringLiteral("SON")));
    }
}
