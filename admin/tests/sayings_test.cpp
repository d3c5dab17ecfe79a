/*
 * Covers the window that shows a saying, the card window that maintains the sayings, and the about
 * window. The first shows the row drawn by pickSaying and closes itself when there is no text; new
 * rows get their number from ozlusozNewRecord. Windows that may delete themselves are held in a
 * QPointer, and pending deferred deletions have to be delivered before such a pointer is checked.
 */
#include "admin/hakkinda.h"
#include "admin/ozlusoz.h"
#include "admin/sayings.h"
#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/u4ekranyap.h"
#include "core/db/database.h"
#include "core/version.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

class Sayings : public ::testing::Test {
protected:
    void SetUp() override { firm.createTables({"OZLUSOZ", "NOLAR"}); }
    void add(int refno, const char* text, const char* author)
    {
        firm.db().exec("INSERT INTO OZLUSOZ (REFNO, ACIKLAMA, SOZSAHIBI) VALUES (:R, :A, :S)",
                       {{"R", refno}, {"A", QString::fromUtf8(text)}, {"S", QString::fromUtf8(author)}});
    }
    // Shows the window as the main window's start-up does and lets posted events run.
    QPointer<Tfozlusoz> open()
    {
        // The window has no parent, so a test that gets a living one back has to delete it, and
        // does so while its session scope still stands.
        QPointer<Tfozlusoz> w = new Tfozlusoz;
        w->show();
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions waiting when no event loop is running, so they
        // are sent explicitly. Without this a window that has closed itself would still look alive
        // to the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w;
    }
    TempFirm firm;
};

TEST_F(Sayings, NoneOneAndSeveral)
{
    // An empty table is no error for pickSaying: it returns a saying with an empty text.
    EXPECT_TRUE(pickSaying(firm.db()).ACIKLAMA.isEmpty());
    {
        SessionScope scope(firm.db());
        QPointer<Tfozlusoz> w = open();
        EXPECT_FALSE(w) << "an empty table closes the window at once";
    }

    add(7, "Sabır acıdır, meyvesi tatlıdır.", "Rousseau");
    // With one row, every draw has to return it, whatever random number comes up.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pickSaying(firm.db()).ACIKLAMA, "Sabır acıdır, meyvesi tatlıdır.");
    {
        SessionScope scope(firm.db());
        QPointer<Tfozlusoz> w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Sizin için günün sözü;");
        EXPECT_EQ(w->Memo1->toPlainText(), "Sabır acıdır, meyvesi tatlıdır.");
        EXPECT_EQ(w->Memo2->toPlainText(), "Rousseau");
        delete w;
    }

    add(8, "Bilgi güçtür.", "Bacon");
    add(9, "Damlaya damlaya göl olur.", "Atasözü");
    QSet<QString> byIndex, drawn;
    // The function passed in receives the number of rows and returns an index counted from zero.
    // It answers with a usable index only when it is told 3, so the count is checked as well.
    // Results are gathered in a set because the order of the rows is not part of the test.
    for (int i = 0; i < 3; ++i) byIndex << pickSaying(firm.db(), [i](int n) { return n == 3 ? i : -1; }).SOZSAHIBI;
    EXPECT_EQ(byIndex, (QSet<QString>{"Rousseau", "Bacon", "Atasözü"}));
    // This uses the built-in draw. If it is even, the chance of missing a given saying in 300
    // draws is (2/3)^300, below 1 in 10^50, so the test does not fail by bad luck.
    for (int i = 0; i < 300; ++i) drawn << pickSaying(firm.db()).SOZSAHIBI;
    EXPECT_EQ(drawn, byIndex);
}

TEST_F(Sayings, ABlankTextClosesTheWindow)
{
    // A text made only of blanks counts as no text, and the author's name alone does not keep the
    // window open.
    add(1, "   ", "Kimse");
    SessionScope scope(firm.db());
    EXPECT_FALSE(open());
}

TEST_F(Sayings, ANewSayingTakesTheNextNumber)
{
    // With 41 as the highest number in the table, the first new record gets 42. The second must
    // get 43 although the test inserts no row 42, so looking up the table's highest number alone
    // would not be enough.
    add(41, "Bir", "A");
    SessionScope scope(firm.db());
    DataSet d;
    d.addField("REFNO", u'I');
    d.addField("ACIKLAMA", u'V', 500);
    d.Open();
    d.Append();
    ozlusozNewRecord(d);
    EXPECT_EQ(d.FieldByName("REFNO").value().toInt(), 42);
    d.Append();
    ozlusozNewRecord(d);
    EXPECT_EQ(d.FieldByName("REFNO").value().toInt(), 43);
}

// The sayings card: add, change and delete a saying; new ones take the counter's numbers.
class SayingsCard : public vx::testing::BusinessTest {
protected:
    SayingsCard()
        : BusinessTest({"OZLUSOZ", "NOLAR", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"})
    {
        // The entry page and the list are described by these rows, so they have to be in the
        // scratch firm before the window is opened.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '1360'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_OZLUSOZ'");
        insert("OZLUSOZ", {{"REFNO", 41}, {"ACIKLAMA", "Bilgi güçtür."}, {"SOZSAHIBI", "Bacon"}});
    }
    // If the window has already gone, the QPointer gives null and the delete does nothing. The
    // derived destructor runs before the base one, so the window goes while the fixture's base is
    // still intact.
    ~SayingsCard() override { delete form.data(); }
    // Works through the buttons as a user would. A failed ASSERT leaves only this helper, not the
    // test that called it; the same holds for openRow.
    void add(const QString& text, const QString& author)
    {
        form->btnyeni->click();
        ASSERT_EQ(form->OZLUSOZ.State(), DataSetState::Insert);
        form->OZLUSOZ.FieldByName("ACIKLAMA").setValue(text);
        form->OZLUSOZ.FieldByName("SOZSAHIBI").setValue(author);
        form->btnpost->click();
    }
    void openRow(int refno)
    {
        // The row is picked in the list, so the window goes back to TabSheet2 first if an earlier
        // step left another page in front. The double click then opens the row on which Locate has
        // put the cursor.
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        ASSERT_TRUE(form->qry->Locate("REFNO", refno));
        form->DBGrid1DblClick();
        ASSERT_EQ(form->OZLUSOZ.State(), DataSetState::Edit);
    }
    QPointer<Tfozlusozler> form;
};

TEST_F(SayingsCard, AddChangeAndDelete)
{
    // Kept in the fixture's member and not in a local variable, so the destructor removes the
    // window even when an assertion ends the test early.
    form = ozlusozlerAc();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Özlü Sözler");
    EXPECT_EQ(form->qry->RecordCount(), 1);
    // The entry page is the screen design's: the number shown read-only, the saying required.
    for (const char* f : {"REFNO", "ACIKLAMA", "SOZSAHIBI"}) EXPECT_NE(u4EkranKontrolBul(form->GirisPaneli, f), nullptr) << f;

    add("Damlaya damlaya göl olur.", "Atasözü");
    add("Sabır acıdır, meyvesi tatlıdır.", "Rousseau");
    // Saving a complete record shows no message; if one did appear, its text is printed with the
    // failure.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT REFNO, SOZSAHIBI FROM OZLUSOZ ORDER BY REFNO"),
              (QStringList{"41|Bacon", "42|Atasözü", "43|Rousseau"}));

    // A saying without its text is refused and nothing is written.
    form->btnyeni->click();
    form->OZLUSOZ.FieldByName("SOZSAHIBI").setValue("Kimse");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Eksik bilgi girdiniz (Söz)");
    EXPECT_EQ(count("OZLUSOZ"), 3);
    // The refused record is still waiting to be saved, so it is dropped before another row is
    // opened.
    form->btncancel->click();

    // The refusal is still in the recorded texts; without clearing it, value(0) at the end would
    // be that message and not the delete question.
    dialogs.clear();
    openRow(42);
    form->OZLUSOZ.FieldByName("SOZSAHIBI").setValue("Türk atasözü");
    form->btnpost->click();
    EXPECT_EQ(value("SELECT SOZSAHIBI FROM OZLUSOZ WHERE REFNO = 42").toString(), "Türk atasözü");

    openRow(41);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(rows("SELECT REFNO FROM OZLUSOZ ORDER BY REFNO"), (QStringList{"42", "43"}));
    EXPECT_EQ(dialogs.texts().value(0), "Kayıt silinecek?");
}

TEST(AboutWindow, NameVersionAndEscape)
{
    QPointer<TFhakkinda> f = new TFhakkinda;
    f->show();
    EXPECT_EQ(f->windowTitle(), "Hakkında");
    EXPECT_EQ(f->size(), QSize(447, 369));
    EXPECT_EQ(f->lblPrgAdi->text(), "Zavid Eduvera Zivadoravo");
    EXPECT_EQ(f->lblSurum->text(), QStringLiteral("Sürüm: ") + QString::fromLatin1(kProgramVersion));
    // The version is written out on purpose beside the comparison with the constant, so a change
    // of kProgramVersion has to be made here too.
    EXPECT_EQ(QString::fromLatin1(kProgramVersion), "5.1240.02");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &esc);
    // Escape closes the window and its deletion is only posted, so it has to be delivered before
    // the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

} // namespace
