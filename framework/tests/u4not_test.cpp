/*
 * Tests the note editor against a temporary database: memo text goes through Button_OKClick into
 * numbered rows of NOTYAZ or NOTYAZT and comes back through the FormShow of a second form. The
 * fixture builds its firm database and session scope anew for each test, and its helper reads the
 * rows with plain SQL, so a save can be checked without the module's own reader. Splitting and
 * numbering of lines are tested without a database. Printing is tested by counting the pages in
 * the PDF that was written.
 */
#include "framework/u4not.h"

#include "core/db/query.h"
#include "fixture.h"
#include "testing/sessionscope.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace vx;

namespace {

class NoteTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({QStringLiteral("NOTYAZ"), QStringLiteral("NOTYAZT")});
        // The scope is built on the firm's database, so the firm and its two tables have to exist
        // first.
        scope = std::make_unique<vx::testing::SessionScope>(firm->db());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the scope goes before the database it was built on, and both go
        // before the base fixture is torn down.
        scope.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }
    // NOTNO|YAZI of the stored lines, by NOTNO.
    QStringList stored(const QString& table, const QString& code)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; the code is
        // bound as K.
        Query q(firm->db(), QStringLiteral("SELECT NOTNO, YAZI, AKTAR, AKTAR2 FROM ") + table +
                                QStringLiteral(" WHERE YAZIKODU=:K ORDER BY NOTNO"));
        q.bind(QStringLiteral("K"), code);
        q.exec();
        QStringList rows;
        while (q.next()) {
            // A NULL and an empty text both pass here, since each reads as an empty QString.
            // EXPECT is used because ASSERT cannot return from a function that has a result.
            EXPECT_EQ(q.value(2).toString(), QString());
            EXPECT_EQ(q.value(3).toString(), QString());
            rows << q.value(0).toString() + u'|' + q.value(1).toString();
        }
        return rows;
    }
    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

// Twelve lines take the numbers past 009 to 010 and 011, where text order would go wrong without
// the leading zeros. The Turkish letters show whether the encoding survives the way to the
// database and back.
QStringList twelveLines()
{
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("satır %1 ığüşöç").arg(i);
    return lines;
}

TEST(NoteLines, NumbersAndMemoLines)
{
    // Three digits are a minimum width, not a limit: 11 is padded to 011, while 1000 keeps its
    // four digits.
    EXPECT_EQ(notSatirNo(0), "000");
    EXPECT_EQ(notSatirNo(11), "011");
    EXPECT_EQ(notSatirNo(999), "999");
    EXPECT_EQ(notSatirNo(1000), "1000");
    EXPECT_EQ(notSatirlari(QString()), QStringList());
    // A final line break ends the last line and does not begin another, so "a\r\nb\n" gives two
    // lines. A break in the middle keeps its empty line, and a lone "\n" is one empty line, unlike
    // the empty text, which has none.
    EXPECT_EQ(notSatirlari(QStringLiteral("a\r\nb\n")), (QStringList{"a", "b"}));
    EXPECT_EQ(notSatirlari(QStringLiteral("a\n\nb")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(notSatirlari(QStringLiteral("\n")), QStringList{QString()});
}

// Saved through the editor, shown again, then emptied: with and without a system number,
// the two being separate notes of the same code.
TEST_F(NoteTest, SavedReloadedAndEmptiedWithAndWithoutSystem)
{
    // An empty sisno sends the note to NOTYAZ, a filled one to NOTYAZT; `other` is the table that
    // must stay without rows.
    struct Case {
        const char* sisno;
        const char* table;
        const char* other;
    } cases[] = {{"", "NOTYAZ", "NOTYAZT"}, {"SIS-7", "NOTYAZT", "NOTYAZ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Tfu4not form;
        form.NotKodu = QStringLiteral("SK~12");
        form.SisNo = QString::fromLatin1(c.sisno);
        form.FormShow();
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
        form.Memo1->setPlainText(twelveLines().join(u'\n'));
        form.Button_OKClick();
        const QStringList rows = stored(QString::fromLatin1(c.table), form.NotKodu);
        // ASSERT, because first() and last() below need a list that is not empty.
        ASSERT_EQ(rows.size(), 12);
        EXPECT_EQ(rows.first(), "000|satır 0 ığüşöç");
        EXPECT_EQ(rows.last(), "011|satır 11 ığüşöç");
        EXPECT_TRUE(stored(QString::fromLatin1(c.other), form.NotKodu).isEmpty());

        // A new form, so the text can only come from the database and not from the memo that was
        // just saved.
        Tfu4not again;
        again.NotKodu = form.NotKodu;
        again.SisNo = form.SisNo;
        again.FormShow();
        EXPECT_EQ(again.Memo1->toPlainText(), twelveLines().join(u'\n'));
        EXPECT_EQ(again.DurumMetni(), "Satır 1 : Sütun 1");
        again.Memo1->clear();
        again.Button_OKClick();
        EXPECT_TRUE(stored(QString::fromLatin1(c.table), form.NotKodu).isEmpty());
    }
    // Only the note of the code and the system is touched.
    notKaydet(firm->db(), QStringLiteral("K1"), QStringLiteral("A"), {"a"});
    // A and B share the code K1 and the table NOTYAZT, so a delete that looked at the code alone
    // would take B's two lines as well.
    notKaydet(firm->db(), QStringLiteral("K1"), QStringLiteral("B"), {"b1", "b2"});
    notKaydet(firm->db(), QStringLiteral("K1"), QStringLiteral("A"), {});
    EXPECT_EQ(notOku(firm->db(), QStringLiteral("K1"), QStringLiteral("B")), (QStringList{"b1", "b2"}));
    EXPECT_TRUE(notOku(firm->db(), QStringLiteral("K1"), QStringLiteral("A")).isEmpty());
}

// A line the database refuses leaves the old note whole.
TEST_F(NoteTest, AFailedSaveKeepsTheOldNote)
{
    notKaydet(firm->db(), QStringLiteral("C1"), QString(), {"eski 1", "eski 2"});
    QStringList lines = twelveLines();
    // The NUL character sits in the sixth line, so five good lines come before the refused one and
    // a save without rollback could leave them behind.
    lines[5] = QStringLiteral("bozuk ") + QChar(0);
    EXPECT_ANY_THROW(notKaydet(firm->db(), QStringLiteral("C1"), QString(), lines));
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(firm->db().inTransaction());
    EXPECT_EQ(stored(QStringLiteral("NOTYAZ"), QStringLiteral("C1")), (QStringList{"000|eski 1", "001|eski 2"}));
}

TEST_F(NoteTest, TheCaretStatusFollowsTheCursor)
{
    Tfu4not form;
    form.NotKodu = QStringLiteral("C2");
    form.FormShow();
    form.Memo1->setPlainText(QStringLiteral("birinci\nikinci satır"));
    // Blocks count from 0, so block 1 is the second line. Four steps right from its start give
    // offset 4, shown as column 5 because the display counts from 1.
    QTextCursor c(form.Memo1->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    form.Memo1->setTextCursor(c);
    EXPECT_EQ(form.DurumMetni(), "Satır 2 : Sütun 5");
    // The label is read as well, since a correct DurumMetni alone does not prove that the status
    // bar was refreshed.
    EXPECT_TRUE(form.StatusBar1->findChild<QLabel*>()->text() == "Satır 2 : Sütun 5");
}

TEST_F(NoteTest, OpensOnlyForACode)
{
    u4notAc(QStringLiteral("Notlar"), QStringLiteral("Not"), QString(), QString());
    EXPECT_TRUE(host->shown().isEmpty());
    // The handler stands in for the user and closes the modal form with mrCancel. The first call
    // showed nothing, so the one entry expected below belongs to the second.
    host->onModal(QStringLiteral("Tfu4not"), [] { return int(mrCancel); });
    u4notAc(QStringLiteral("Notlar"), QStringLiteral("Not"), QStringLiteral("C3"), QString());
    ASSERT_EQ(host->shown().size(), 1);
    EXPECT_EQ(host->shown().first().text, "Tfu4not");
}

TEST_F(NoteTest, PrintingAsksFirst)
{
    Tfu4not form;
    form.NotKodu = QStringLiteral("C4");
    // The answer must be waiting before the click, because the question is asked inside
    // Button_PrintClick.
    host->answer(mrNo);
    form.Button_PrintClick();
    EXPECT_EQ(host->lastText(), "Yazıcı hazır mı?");
    EXPECT_EQ(host->lastCaption(), QString());
}

// Counts the page objects in the raw bytes of a PDF. The lookahead leaves out /Type /Pages, the
// node that only groups pages. An unreadable file gives -1, which no page count can equal.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A long note goes on as many pages as it needs; a short one fits on one.
TEST(NotePrint, ALongNoteRunsOverPages)
{
    QTemporaryDir dir;
    struct Case {
        int lines;
        bool several;
    } cases[] = {{5, false}, {400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString path = dir.filePath(QStringLiteral("not%1.pdf").arg(c.lines));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i) lines << QStringLiteral("Satır %1   ").arg(i);
        // The file is read while the printer still exists, so notYazdir must have finished the
        // document when it returns. For the long note only "more than one" is fixed, as the exact
        // number depends on the font found for Sans.
        const int pages = notYazdir(printer, QStringLiteral("Sans"), lines);
        EXPECT_EQ(pdfPages(path), pages);
        if (c.several) EXPECT_GT(pages, 1);
        else EXPECT_EQ(pages, 1);
    }
}

} // namespace
