/*
 * Drives the period form through its buttons and fields against a database holding one active
 * period, 2023, then checks the DONEM rows, the messages shown and the session's period bounds.
 * The fixture seeds that row, open() creates the form, openRow() brings a stored period into edit
 * state, and saveNew() types and posts a new one and returns its messages. Messages pile up in
 * dialogs until cleared, so a test clears them before the step whose texts it compares. open() has
 * to come before any helper that touches form.
 */
#include "admin/donem.h"

#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/tests/businessfixture.h"
#include "framework/u4ekranyap.h"
#include "testing/linekeys.h"

#include <ostream>

// GoogleTest finds this by argument type and uses it to print a readable text when a comparison
// fails. It stays in the global namespace, where QString lives, and static keeps it apart from the
// same function in other test files.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// These texts are compared whole with what the form shows, so a change of wording there has to be
// made here as well.
const QString kBitis = QStringLiteral("Dönem bitiş tarihi, başlangıç tarihinden büyük olmalı");
const QString kAktifVar = QStringLiteral("Aktif çalışma dönemi var");
const QString kCakisma = QStringLiteral("Çalışma dönemleri çakışıyor");
const QString kAktifYok = QStringLiteral("Aktif dönem belirtilmemiş");
const QString kKayitYok = QStringLiteral("Kayıt işlemi tamamlanamadı"); // the base form's own, after a refusal

using vx::testing::day;


// With 2023 stored as active ("E"), a second active period or one that touches 2023 meets a
// conflict from the first save on.
class DonemTest : public vx::testing::BusinessTest {
protected:
    DonemTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DONEM", "YITML",
                        "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0920'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_DONEM'");
        scope.user("99");
        period("2023", day(2023, 1, 1), day(2023, 12, 31), "E");
    }
    // This body runs before the base fixture is destroyed, so the form goes while the database is
    // still there. The QPointer turns null if the form has already gone, and deleting null does
    // nothing.
    ~DonemTest() override { delete form.data(); }
    // Writes the row by SQL, past the form and its checks, so a test can start from a state of its
    // choosing.
    void period(const QString& kod, const QDateTime& bas, const QDateTime& bit, const QString& aktif)
    {
        db().exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES (:K, :B, :E, :A)",
                  {{"K", kod}, {"B", bas}, {"E", bit}, {"A", aktif}});
    }
    // The condition is joined to the statement as it is, so the caller supplies valid SQL with its
    // own quotes; "1=1" counts the whole table.
    int countWhere(const QString& where)
    {
        return db().scalar("SELECT COUNT(*) FROM DONEM WHERE " + where).toInt();
    }
    // The ASSERT macros return from the function they stand in, so this helper and openRow() must
    // return void.
    void open()
    {
        form = donem1Ac();
        ASSERT_TRUE(form);
    }
    // The list, then the period on the entry page.
    void openRow(const QString& kod)
    {
        // After an earlier save the form may still be on the entry page; the list has to be in
        // front before another row is chosen.
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        ASSERT_TRUE(form->qry->Locate("DONEMKOD", kod));
        form->DBGrid1DblClick();
        // The double click may leave the row only browsed; then the edit button starts the
        // editing, and the next line checks that either way ended in Edit.
        if (form->dSet.State() == DataSetState::Browse) form->btnedit->click();
        ASSERT_EQ(form->dSet.State(), DataSetState::Edit);
    }
    // A new period typed and saved; the messages shown.
    QStringList saveNew(const QString& kod, const QDateTime& bas, const QDateTime& bit, const QString& aktif = "H")
    {
        dialogs.clear();
        form->btnyeni->click();
        form->dSet.FieldByName("DONEMKOD").setValue(kod);
        form->dSet.FieldByName("DBASTAR").setValue(bas);
        form->dSet.FieldByName("DBITTAR").setValue(bit);
        form->dSet.FieldByName("AKTIF").setValue(aktif);
        form->btnpost->click();
        // The texts are taken before the cancel below, so they belong to the save alone.
        const QStringList texts = dialogs.texts();
        // A refused save leaves the record open. Cancelling brings the dataset back to Browse, so
        // the next call can start a new record.
        if (form->dSet.State() != DataSetState::Browse) form->btncancel->click();
        return texts;
    }

    QPointer<Tfdonem> form;
};

// The values are read right after the insert, with nothing typed or saved, so they can only be
// defaults.
TEST_F(DonemTest, ANewPeriodStartsInactiveOnTheWorkingDate)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Dönem Tanımları");
    form->btnyeni->click();
    EXPECT_EQ(form->dSet.FieldByName("AKTIF").asString(), "H");
    EXPECT_EQ(form->dSet.FieldByName("DBASTAR").asDateTime().date(), QDate(2024, 3, 15));
}

// The defaults are the dictionary's (DONEM: AKTIF "H", DBASTAR the working date): a period
// opened with Alt+N, its code typed and saved with Alt+K lands with them.
TEST_F(DonemTest, APeriodTypedWithTheKeysIsSavedWithTheDictionaryDefaults)
{
    open();
    form->show();
    form->activateWindow();
    // A widget gets the keyboard focus only once its window is active, and the key presses below
    // go to the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(QApplication::focusWidget());
    vx::testing::pressAlt(QApplication::focusWidget(), Qt::Key_N);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->dSet.State() == DataSetState::Insert; })); // an animated click
    auto* kod = qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, "DONEMKOD"));
    ASSERT_TRUE(kod);
    kod->setFocus();
    vx::testing::typeText(kod, "2024");
    QWidget* bitis = u4EkranKontrolBul(form->GirisPaneli, "DBITTAR");
    ASSERT_TRUE(bitis);
    bitis->setFocus();
    // The keys go to whatever holds the focus after setFocus(), which also covers a control that
    // hands the focus to an inner editor.
    vx::testing::typeText(QApplication::focusWidget(), "31.12.2024");
    // Tab leaves the date edit, so its typed text is finished before the save key is pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    dialogs.clear();
    vx::testing::pressAlt(QApplication::focusWidget(), Qt::Key_K);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->dSet.State() == DataSetState::Browse; }));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT AKTIF FROM DONEM WHERE DONEMKOD='2024'").toString(), "H");
    EXPECT_EQ(typedValue(db().scalar("SELECT DBASTAR FROM DONEM WHERE DONEMKOD='2024'"), u'D').toDateTime().date(),
              QDate(2024, 3, 15));
    EXPECT_EQ(typedValue(db().scalar("SELECT DBITTAR FROM DONEM WHERE DONEMKOD='2024'"), u'D').toDateTime().date(),
              QDate(2024, 12, 31));
}

TEST_F(DonemTest, TheChecksInTheirOrder)
{
    open();
    // The cases run in sequence on one form and one database. Several break two rules at once, and
    // the single reason shown tells which check came first: "A" ends before it starts and is also
    // a second active period, yet only kBitis appears.
    struct Case {
        const char* kod;
        QDateTime bas, bit;
        const char* aktif;
        QStringList shown; // empty: saved
    } cases[] = {
        // The end before the start is refused before the active check.
        {"A", day(2024, 2, 1), day(2024, 1, 1), "E", {kBitis, kKayitYok}},
        // A second active one is refused before the overlap check.
        {"B", day(2023, 6, 1), day(2023, 6, 30), "E", {kAktifVar, kKayitYok}},
        // Starting on the day another ends overlaps it.
        {"C", day(2023, 12, 31), day(2024, 1, 31), "H", {kCakisma, kKayitYok}},
        // Lying wholly inside another.
        {"D", day(2023, 3, 1), day(2023, 3, 31), "H", {kCakisma, kKayitYok}},
        // Wholly around another.
        {"F", day(2022, 1, 1), day(2024, 12, 31), "H", {kCakisma, kKayitYok}},
        // The next year; then a one-day period after it.
        {"2024", day(2024, 1, 1), day(2024, 12, 31), "H", {}},
        {"G", day(2025, 1, 1), day(2025, 1, 1), "H", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        EXPECT_EQ(saveNew(c.kod, c.bas, c.bit, c.aktif), c.shown);
        // The table is checked apart from the messages: a refused period must leave no row, or it
        // would overlap the later cases. "2024" starts the day after 2023 ends and is accepted,
        // and "G" shows that equal start and end dates pass.
        EXPECT_EQ(countWhere(QStringLiteral("DONEMKOD = '%1'").arg(QLatin1String(c.kod))), c.shown.isEmpty() ? 1 : 0);
    }
    // The seeded 2023 plus the two accepted cases, "2024" and "G".
    EXPECT_EQ(countWhere("1=1"), 3);
}

TEST_F(DonemTest, TheWarningIsCaptionedUyari)
{
    open();
    saveNew("A", day(2024, 2, 1), day(2024, 1, 1));
    // Fatal on a mismatch, since first() on the next line needs a list that is not empty.
    ASSERT_EQ(dialogs.texts(), (QStringList{kBitis, kKayitYok}));
    EXPECT_EQ(dialogs.shown().first().caption, "Uyarı");
}

// The order matters here: the old period has to give up "E" before the new one can take it, so in
// between no period is active.
TEST_F(DonemTest, MovingTheActivePeriodReloadsTheBounds)
{
    open();
    ASSERT_TRUE(saveNew("2024", day(2024, 1, 1), day(2024, 12, 31)).isEmpty());
    // The new one cannot be active while the old one is.
    openRow("2024");
    form->dSet.FieldByName("AKTIF").setValue("E");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{kAktifVar, kKayitYok}));
    // The refused edit is still open; it is cancelled so that openRow() can move to another row.
    form->btncancel->click();
    // The old one set to "H" first: no period active, and the bounds go.
    dialogs.clear();
    openRow("2023");
    form->dSet.FieldByName("AKTIF").setValue("H");
    form->btnpost->click();
    // Only the warning appears, without kKayitYok, so the save itself went through.
    EXPECT_EQ(dialogs.texts(), QStringList{kAktifYok});
    EXPECT_FALSE(session().DonemBaslangic.isValid());
    dialogs.clear();
    openRow("2024");
    form->dSet.FieldByName("AKTIF").setValue("E");
    form->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(countWhere("AKTIF = 'E'"), 1);
    // The bounds now follow the period just activated, without a new login or an explicit reload
    // by the test.
    EXPECT_EQ(session().DonemBaslangic.date(), QDate(2024, 1, 1));
    EXPECT_EQ(session().DonemBitis.date(), QDate(2024, 12, 31));
}

TEST_F(DonemTest, DeletingTheActivePeriodLeavesNoBounds)
{
    // The bounds are set first, so finding them invalid at the end proves that the deletion
    // cleared them.
    scope.period(QDate(2023, 1, 1), QDate(2023, 12, 31));
    open();
    openRow("2023");
    // The answer is queued before the click, because the question is asked and answered inside it.
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(countWhere("1=1"), 0);
    EXPECT_EQ(dialogs.lastText(), kAktifYok);
    EXPECT_FALSE(session().DonemBaslangic.isValid());
    EXPECT_FALSE(session().DonemBitis.isValid());
}

} // namespace
