/*
 * Tests user maintenance twice over: first the rules as plain functions against a database, then
 * the same rules through the real forms and their buttons. One fixture seeds three users, with
 * "99" as the administrator, and a second one builds on it with the tables, dictionary and layouts
 * the forms read. The form tests choose the logged-in user, bring a row into edit state, click,
 * and then compare three things: the messages shown, the state of the dataset and the rows in the
 * database. Answers to questions are handed to the dialog host before the click that asks, because
 * the click runs through to its end. The password rules run through both halves: a login password
 * is stored as a hash, a mail password as text that can be turned back.
 */
#include "admin/kullan.h"
#include "admin/kullanh.h"
#include "admin/kullanhk.h"
#include "admin/mailaccount.h"

#include "core/mailsifre.h"
#include "core/password.h"
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "core/installsettings.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/u4ekranyap.h"

#include "core/db/query.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

// googletest finds this through argument-dependent lookup, so it has to stay in the global
// namespace beside QString. With it a failed comparison prints quoted UTF-8 text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

// Seeds the data the tests count against. googletest constructs a new fixture for every TEST_F, so
// the constructor's inserts run again before each test and a test may delete or change rows
// freely.
class KullanRules : public vx::testing::BusinessTest {
protected:
    KullanRules()
        : BusinessTest({"KULLAN", "YETKI", "YETKIH", "YETKIHM", "YMENUSYS", "KULLANH", "KULLANHK", "MAILACCOUNT"})
    {
        // All three users get the same single row in each side table, so a delete or insert that
        // strays to another user shows up as a changed count.
        for (const char* k : {"99", "5", "8"}) {
            insert("KULLAN", {{"KNO", k}, {"ADI", k}, {"SIFRE", "eski"}, {"WEBKULL", "H"}});
            insert("YETKI", {{"KNO", k}, {"MODUL", "M_STOK"}, {"PRGADI", "Stok"}, {"YETKI", "E"}});
            insert("YETKIH", {{"KNO", k}, {"MODUL", "M_STOK"}, {"YETKIKODU", "INS"}, {"YETKI", "E"}});
            insert("KULLANH", {{"KNO", k}, {"YETKIKODU", "A"}});
            insert("KULLANHK", {{"KNO", k}, {"KASAKOD", "K1"}});
            // REFNO is the user code as a number, so account 5 belongs to user "5". Later tests
            // use this to address an account without looking it up.
            insert("MAILACCOUNT", {{"REFNO", QString::fromLatin1(k).toInt()}, {"KNO", k}});
        }
        // Two menu modules and one extra authority, DEL, are defined, while the seeded users hold
        // only M_STOK and INS. The gap is deliberate input for the tests that expect missing
        // rights to be filled in.
        insert("YMENUSYS", {{"ID", 1}, {"PARENT_ID", 0}, {"MENU_SIRA", "01"}, {"MENU_ADI", "Stok"}, {"MENU_DEFINE", "M_STOK"}});
        insert("YMENUSYS", {{"ID", 2}, {"PARENT_ID", 0}, {"MENU_SIRA", "02"}, {"MENU_ADI", "Cari"}, {"MENU_DEFINE", "M_CARI"}});
        insert("YETKIHM", {{"MODUL", "M_STOK"}, {"YETKIKODU", "DEL"}, {"ACIKLAMA", "Silme"}});
    }
    // Counts a user's rows in the five side tables as texts such as "YETKI:1". The table order is
    // part of the result: callers compare the whole list, or take first() for YETKI and last() for
    // MAILACCOUNT.
    QStringList perTable(const char* kno)
    {
        QStringList out;
        // A table name cannot be a bound parameter, so it is put into the SQL text from this fixed
        // list; the user code is bound.
        for (const char* t : {"YETKI", "YETKIH", "KULLANH", "KULLANHK", "MAILACCOUNT"})
            out << QStringLiteral("%1:%2").arg(QLatin1String(t)).arg(
                value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KNO=:K").arg(QLatin1String(t)), {{"K", kno}}).toInt());
        return out;
    }
};

// The administrator gets no restriction, any other user a condition on his own code. The quote in
// O'B must come out doubled, or the condition would end early and break the SQL it is joined to.
TEST_F(KullanRules, TheListOfAnOrdinaryUserHoldsHisOwnRow)
{
    EXPECT_EQ(kullanSabitFiltre(db(), "99"), "");
    EXPECT_EQ(kullanSabitFiltre(db(), "O'B"), "KNO='O''B'");
    EXPECT_EQ(rows("SELECT KNO FROM KULLAN WHERE " + kullanSabitFiltre(db(), "5")), QStringList{"5"});
    // The longest password allowed is half the given size, rounded down: 21 gives 10 and 255 gives
    // 127.
    EXPECT_EQ(kullanSifreBoyu(21), 10);
    EXPECT_EQ(kullanSifreBoyu(255), 127);
}

// kullanSifreYaz only fills the field of a dataset that is already in Edit or Insert; nothing
// reaches the table until Post. Each step therefore opens the row, calls it and posts, then reads
// the table.
TEST_F(KullanRules, ThePasswordBox)
{
    TableDataSet k(&db(), "KULLAN");
    k.Filter = "KNO='5'";
    k.Open();
    // An existing user: an empty box keeps his password.
    k.Edit();
    kullanSifreYaz(k, "");
    k.Post();
    EXPECT_EQ(value("SELECT SIFRE FROM KULLAN WHERE KNO='5'").toString(), "eski");
    // A typed one is stored as its hash, never in the clear.
    k.Edit();
    kullanSifreYaz(k, "gizli1");
    k.Post();
    const QString hash = value("SELECT SIFRE FROM KULLAN WHERE KNO='5'").toString();
    EXPECT_NE(hash, "gizli1");
    // The hash is checked through verifyPassword and not against a fixed text, so the test does
    // not depend on how the hash is built.
    EXPECT_TRUE(verifyPassword(hash, "gizli1"));
    EXPECT_FALSE(verifyPassword(hash, "gizli2"));
    // A new user must have one.
    k.Append();
    k.FieldByName("KNO").setValue("6");
    // The refusal shows its message first and then throws SilentAbort, which stops the save
    // without a second message.
    EXPECT_THROW(kullanSifreYaz(k, ""), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Eksik bilgi girdiniz"});
    k.Cancel();
}

// Unlike the login password, this one has to be read back, so the test goes both ways through the
// cipher, with a non-ASCII letter in the text.
TEST_F(KullanRules, TheMailPasswordIsRecoverable)
{
    const QString stored = mailSifreSifrele("pOp3şifre");
    EXPECT_NE(stored, "pOp3şifre");
    EXPECT_EQ(stored, InstallSettings::encipher("pOp3şifre")); // the login's cipher
    EXPECT_EQ(mailSifreCoz(stored), "pOp3şifre");
    EXPECT_EQ(mailSifreCoz(mailSifreSifrele(mailSifreCoz(stored))), "pOp3şifre"); // an unchanged save
    EXPECT_EQ(mailSifreSifrele(""), "");
}

// kullanSilmeOncesi removes only the rights; the caller deletes the KULLAN row itself, in the same
// transaction, so that both go or neither does.
TEST_F(KullanRules, DeletingAUserTakesExactlyHisRights)
{
    {
        Transaction tr(db());
        kullanSilmeOncesi(db(), "5");
        db().exec("DELETE FROM KULLAN WHERE KNO='5'");
        tr.commit();
    }
    EXPECT_EQ(perTable("5"), (QStringList{"YETKI:0", "YETKIH:0", "KULLANH:0", "KULLANHK:0", "MAILACCOUNT:1"}));
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // A failed delete takes nothing with it.
    {
        // The block ends without commit, so the transaction's destructor rolls back the rights
        // already deleted for "8".
        Transaction tr(db());
        kullanSilmeOncesi(db(), "8");
    }
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // The administrator is never deleted.
    EXPECT_THROW(kullanSilmeOncesi(db(), "99"), SilentAbort);
    EXPECT_EQ(perTable("99"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
}

// The rights come from the definitions, not from another user: two menu modules give two YETKI
// rows, and the one YETKIHM entry gives M_STOK:DEL. INS is held by the seeded users but not
// defined there, so the new user does not get it.
TEST_F(KullanRules, ANewUserGetsEveryRight)
{
    insert("KULLAN", {{"KNO", "6"}, {"ADI", "Yeni"}, {"WEBKULL", "H"}});
    kullanYeniSonrasi("6");
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKI FROM YETKI WHERE KNO='6' ORDER BY MODUL"),
              (QStringList{"M_CARI:E", "M_STOK:E"}));
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKIKODU || ':' || YETKI FROM YETKIH WHERE KNO='6' ORDER BY YETKIKODU"),
              (QStringList{"M_STOK:DEL:E"}));
    EXPECT_EQ(perTable("99").first(), "YETKI:1"); // "99" needs no rows
}

// Adds what the forms need before they can be built, and helpers to drive them. The side forms are
// top-level windows the test does not hold, so they are found through QApplication.
class KullanForm : public KullanRules {
protected:
    KullanForm()
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                           "YRAPHAR", "YRAPHARM", "OKOD", "KASAM"});
        // The dictionary and the delivered rows must be in place before a form is opened, since
        // its fields and grid columns are built from them.
        firm.copyDictionary({"KULLAN", "KULLANH", "KULLANHK", "MAILACCOUNT"});
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0979', '0982', '0983', '0110')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_KULLAN', 'L_KULLANH', 'L_KULLANHK', 'L_MAILACCOUNT')");
        // Includes codes nobody holds yet, such as B and K2, so the tests have something valid to
        // add beside the seeded A and K1.
        for (const char* k : {"A", "B", "C"}) insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", k}});
        for (const char* k : {"K1", "K2"}) insert("KASAM", {{"KASAKOD", k}, {"KASAADI", k}});
        // Every account gets a name made from its user, such as hesap5, and the same enciphered
        // password, which the forms are later expected to show as "eski".
        db().exec("UPDATE MAILACCOUNT SET POP3ACCOUNT = 'hesap' || KNO, POP3PASS = :P", {{"P", mailSifreSifrele("eski")}});
    }
    // Runs before the base class is torn down, so the forms are gone while the database they use
    // still exists.
    ~KullanForm() override
    {
        // The windows are collected as QPointers first, because deleting one may delete another.
        // Such a pointer turns null, and deleting null does nothing; the same holds for the card
        // itself.
        QList<QPointer<QWidget>> sides;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfKullaniciYan*>(w)) sides << w;
        for (const QPointer<QWidget>& w : sides) delete w.data();
        delete form.data();
    }
    // The user has to be set before the card is created: which rows and buttons it offers depends
    // on who is logged in.
    void open(const char* user)
    {
        scope.user(user);
        form = kullanAc();
    }
    // Brings the given user's row into Edit from wherever the card stands: back to the list, onto
    // the row, into the card, and into Edit if it opened in Browse. A failed ASSERT leaves only
    // this helper, not the calling test, which goes on with its next line.
    void openRow(const QString& kno)
    {
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        ASSERT_TRUE(form->qry->Locate("KNO", kno));
        form->DBGrid1DblClick();
        if (form->kullan.State() == DataSetState::Browse) form->btnedit->click();
        ASSERT_EQ(form->kullan.State(), DataSetState::Edit);
        ASSERT_EQ(form->kullan.FieldByName("KNO").asString(), kno);
    }
    // The side form the last action opened.
    template <class F>
    F* sideForm()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w); f && f->isVisible()) found = f;
        return found;
    }
    template <class F>
    int sideForms()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<F*>(w) && w->isVisible()) ++n;
        return n;
    }
    // Returns one field of all rows, sorted as text, so a test does not depend on the grid's
    // order. Text order puts "10" before "5", so expected lists of numbers must be sorted the same
    // way.
    static QStringList column(DataSet& d, const char* field)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName(field)).toString();
        out.sort();
        return out;
    }
    // Reads the table and not the form, so it shows what was really saved, still enciphered.
    QString storedPass(int refno)
    {
        return value("SELECT POP3PASS FROM MAILACCOUNT WHERE REFNO=:R", {{"R", refno}}).toString();
    }
    // A QPointer, so it turns null if the form is deleted before the fixture ends.
    QPointer<Tfkullan> form;
};

// Follows one user from a refused save to a stored row, then deletes another. The refusal leaves
// the card in Insert with its fields filled, so the second attempt needs only the password.
TEST_F(KullanForm, TheAdministratorAddsAndDeletesUsers)
{
    open("99");
    EXPECT_EQ(form->qry->RecordCount(), 3);
    EXPECT_FALSE(form->btnyeni->isHidden());
    EXPECT_EQ(form->PageGiris->tabText(0), "Bilgi");
    // A new user without a password is refused; with one he is saved with its hash and every right.
    form->btnyeni->click();
    EXPECT_EQ(form->kullan.FieldByName("AKTIF").asString(), "E");
    EXPECT_EQ(form->kullanh.RecordCount(), 0); // the side grids show nothing for the new code
    form->kullan.FieldByName("KNO").setValue("6");
    form->kullan.FieldByName("ADI").setValue("Yeni");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Eksik bilgi girdiniz"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='6'").toInt(), 0);
    EXPECT_EQ(form->kullan.State(), DataSetState::Insert);
    dialogs.clear();
    form->edtPassword->setText("abc123");
    form->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_TRUE(verifyPassword(value("SELECT SIFRE FROM KULLAN WHERE KNO='6'").toString(), "abc123"));
    EXPECT_EQ(value("SELECT AKTIF FROM KULLAN WHERE KNO='6'").toString(), "E");
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKI FROM YETKI WHERE KNO='6' ORDER BY MODUL"),
              (QStringList{"M_CARI:E", "M_STOK:E"}));
    // The typed password must not stay in the box, where a later save could take it for a new one.
    EXPECT_TRUE(form->edtPassword->text().isEmpty());
    // Deleting "5": his rights go, his mail account stays.
    openRow("5");
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='5'").toInt(), 0);
    EXPECT_EQ(perTable("5"), (QStringList{"YETKI:0", "YETKIH:0", "KULLANH:0", "KULLANHK:0", "MAILACCOUNT:1"}));
    // "8" keeps his, with the missing ones the new user's save added for every user.
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:2", "YETKIH:2", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // "99" stays, without a question.
    openRow("99");
    // Drops the question recorded for "5", so that an empty list afterwards proves that none was
    // asked for "99".
    dialogs.clear();
    form->btniptal->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='99'").toInt(), 1);
}

// Each case breaks one rule: a code of spaces only, a space inside a code, and a code already in
// the table.
TEST_F(KullanForm, TheUserCodeIsChecked)
{
    open("99");
    const struct {
        const char* kno;
        const char* text;
    } cases[] = {{"   ", "Eksik bilgi girdiniz"}, {"A B", "Boşluk kullanmayınız"}, {"5", "Kod Mevcut"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kno);
        form->btnyeni->click();
        form->kullan.FieldByName("KNO").setValue(c.kno);
        form->kullan.FieldByName("ADI").setValue("Yeni");
        // A password is given in every case. Without it the first case could pass for the wrong
        // reason, since a missing password shows the same message as a blank code.
        form->edtPassword->setText("abc");
        dialogs.clear();
        form->btnpost->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.text});
        EXPECT_EQ(dialogs.shown().value(0).caption, "Uyarı");
        EXPECT_EQ(form->kullan.State(), DataSetState::Insert);
        // The refused record is still in Insert, so it is given up before the next case starts a
        // new one.
        form->btncancel->click();
    }
    EXPECT_EQ(count("KULLAN"), 3);
    // Still one row per seeded user: a refused save hands out no rights either.
    EXPECT_EQ(count("YETKI"), 3);
}

TEST_F(KullanForm, AnOrdinaryUserSeesHisOwnRow)
{
    open("8");
    EXPECT_EQ(form->qry->RecordCount(), 1);
    EXPECT_TRUE(form->btnyeni->isHidden());
    EXPECT_TRUE(form->btniptal->isHidden());
    EXPECT_TRUE(form->sbYetkiYeni->isHidden());
    EXPECT_TRUE(form->sbKasaYeni->isHidden());
    EXPECT_FALSE(form->sbYeni->isHidden());
    openRow("8");
    for (const char* f : {"GRUPKOD", "AKTIF"}) {
        // These controls are built from the dictionary at run time, so they are found by field
        // name and not through a member of the form.
        QWidget* w = u4EkranKontrolBul(form->GirisPaneli, f);
        ASSERT_NE(w, nullptr) << f;
        EXPECT_FALSE(w->isEnabled()) << f;
    }
    EXPECT_TRUE(form->edtPassword->text().isEmpty()); // never filled from the row
    EXPECT_EQ(form->edtPassword->maxLength(), 127);
    EXPECT_FALSE(form->edtPassword->isReadOnly());
    // His own side rows only.
    EXPECT_EQ(column(form->kullanh, "KNO"), QStringList{"8"});
    EXPECT_EQ(column(form->kullanhk, "KNO"), QStringList{"8"});
    EXPECT_EQ(column(form->qMailAccount, "KNO"), QStringList{"8"});
    // An empty box keeps his password.
    form->kullan.FieldByName("ADI").setValue("Mehmet");
    form->btnpost->click();
    EXPECT_EQ(value("SELECT SIFRE FROM KULLAN WHERE KNO='8'").toString(), "eski");
    EXPECT_EQ(value("SELECT ADI FROM KULLAN WHERE KNO='8'").toString(), "Mehmet");
    // The box can be written in only while the card is being edited; after the save it is locked
    // again.
    EXPECT_TRUE(form->edtPassword->isReadOnly());
}

TEST_F(KullanForm, AnOrdinaryUserCannotReachAnotherUsersSideRows)
{
    open("8");
    openRow("8");
    // Authority codes and cash boxes are the administrator's: nothing opens.
    form->sbYetkiAcClick();
    form->DBGrid4DblClick();
    EXPECT_EQ(sideForms<Tfkullanh>() + sideForms<Tfkullanhk>(), 0);
    // He is refused even for his own code, "8": these forms depend on being the administrator, not
    // on whose rows are asked for.
    EXPECT_EQ(kullanhAc({.yeni = true, .liste = "1", .kod = "8", .owner = form}), nullptr);
    EXPECT_EQ(kullanhkAc(oneRecord("KNO", "5", {.kod = "5", .owner = form})), nullptr);
    // Another user's mail account is not there for him, whatever condition is given.
    auto* m = mailaccountAc(false, "5", "REFNO=5", "");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->qry->RecordCount(), 0);
    m->close();
    m = mailaccountAc(false, "8", "", "");
    EXPECT_EQ(column(*m->qry, "REFNO"), QStringList{"8"}); // his one account
    m->close();
    // A new account is always his own.
    m = mailaccountAc(true, "5", QString(), QString());
    EXPECT_EQ(m->dSet.FieldByName("KNO").asString(), "8");
    m->dSet.FieldByName("POP3ACCOUNT").setValue("yeni@ornek.com");
    m->btnpost->click();
    EXPECT_EQ(rows("SELECT KNO FROM MAILACCOUNT WHERE POP3ACCOUNT='yeni@ornek.com'"), QStringList{"8"});
    EXPECT_EQ(perTable("5").last(), "MAILACCOUNT:1");
    // His own accounts he edits from his card, and the grid shows the new one.
    EXPECT_EQ(form->qMailAccount.RecordCount(), 2);
    m->close();
}

// Goes through adding, refusing, editing and deleting for authority codes, then for cash boxes,
// checking after each save or delete that the card's grid has followed.
TEST_F(KullanForm, AuthorityCodesAndCashBoxes)
{
    open("99");
    openRow("99");
    // Nothing is added for the administrator himself.
    form->sbYetkiYeniClick();
    form->sbKasaYeniClick();
    EXPECT_EQ(sideForms<Tfkullanh>() + sideForms<Tfkullanhk>(), 0);

    openRow("5");
    EXPECT_EQ(form->PageControl2->currentWidget(), form->tsYetki);
    EXPECT_EQ(column(form->kullanh, "YETKIKODU"), QStringList{"A"});
    form->sbYetkiYeni->click();
    auto* h = sideForm<Tfkullanh>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->windowTitle(), "Kullanıcı Yetki Kodları");
    EXPECT_EQ(h->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(h->dSet.FieldByName("KNO").asString(), "5");
    EXPECT_FALSE(h->PageControl1->isTabVisible(h->PageControl1->indexOf(h->TabSheet2)));
    // A blank code and one he already holds are refused.
    dialogs.clear();
    h->btnpost->click();
    EXPECT_TRUE(dialogs.texts().value(0).startsWith("Eksik bilgi girdiniz")) << dialogs.texts().join(" / ").toStdString();
    // Both refusals leave the form in Insert, so the same record is tried again with another code
    // until B is accepted.
    h->dSet.FieldByName("YETKIKODU").setValue("A");
    dialogs.clear();
    h->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kod Mevcut"});
    h->dSet.FieldByName("YETKIKODU").setValue("B");
    dialogs.clear();
    h->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT YETKIKODU FROM KULLANH WHERE KNO='5' ORDER BY YETKIKODU"), (QStringList{"A", "B"}));
    EXPECT_EQ(column(form->kullanh, "YETKIKODU"), (QStringList{"A", "B"})); // refreshed after the save
    h->close();

    // Opening a code for editing: that row, which the delete then takes.
    ASSERT_TRUE(form->kullanh.Locate("YETKIKODU", "A"));
    form->sbYetkiAc->click();
    h = sideForm<Tfkullanh>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->dSet.FieldByName("YETKIKODU").asString(), "A");
    EXPECT_EQ(h->qry->RecordCount(), 1);
    dialogs.answer(mrYes);
    h->btniptal->click();
    // Ordered by user code as text: "5" has B left, while "8" and "99" still have A. The delete
    // matched the user as well as the code.
    EXPECT_EQ(rows("SELECT YETKIKODU FROM KULLANH ORDER BY KNO, YETKIKODU"), (QStringList{"B", "A", "A"}));
    EXPECT_EQ(column(form->kullanh, "YETKIKODU"), QStringList{"B"});
    EXPECT_EQ(sideForms<Tfkullanh>(), 0); // the list was hidden: the form closed

    // Cash boxes the same way.
    form->sbKasaYeni->click();
    auto* k = sideForm<Tfkullanhk>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->windowTitle(), "Kullanıcı Yetki Kodları");
    EXPECT_EQ(k->dSet.FieldByName("KNO").asString(), "5");
    k->dSet.FieldByName("KASAKOD").setValue("K2");
    k->btnpost->click();
    k->close();
    EXPECT_EQ(column(form->kullanhk, "KASAKOD"), (QStringList{"K1", "K2"}));
    ASSERT_TRUE(form->kullanhk.Locate("KASAKOD", "K1"));
    form->DBGrid4DblClick();
    k = sideForm<Tfkullanhk>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->dSet.FieldByName("KASAKOD").asString(), "K1");
    dialogs.answer(mrYes);
    k->btniptal->click();
    EXPECT_EQ(rows("SELECT KNO || ':' || KASAKOD FROM KULLANHK ORDER BY KNO, KASAKOD"),
              (QStringList{"5:K2", "8:K1", "99:K1"}));
    EXPECT_EQ(column(form->kullanhk, "KASAKOD"), QStringList{"K2"});

    // Nothing is added to a user not saved yet.
    form->btnyeni->click();
    // The card is in Insert here, so there is no stored user the side rows could belong to.
    form->sbYetkiYeniClick();
    form->sbKasaYeniClick();
    EXPECT_EQ(sideForms<Tfkullanh>() + sideForms<Tfkullanhk>(), 0);
    form->btncancel->click();
}

TEST_F(KullanForm, MailAccountsKeepTheirPasswordEnciphered)
{
    open("99");
    openRow("5");
    EXPECT_EQ(column(form->qMailAccount, "REFNO"), QStringList{"5"});
    // The password must not appear as a column; finding the account column next shows that the
    // grid does have columns and the -1 is no accident.
    EXPECT_EQ(form->DBGrid2->columnOf("POP3PASS"), -1);
    EXPECT_GE(form->DBGrid2->columnOf("POP3ACCOUNT"), 0);

    // A new account: its defaults, and the typed password stored enciphered.
    form->sbYeni->click();
    auto* m = sideForm<Tfmailaccount>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "");
    const int refno = m->dSet.FieldByName("REFNO").value().toInt();
    EXPECT_GT(refno, 0);
    // The number is taken when the form opens, before any row exists: the table still holds the
    // three seeded accounts and none with this number.
    EXPECT_EQ(count("MAILACCOUNT"), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MAILACCOUNT WHERE REFNO=:R", {{"R", refno}}).toInt(), 0);
    EXPECT_EQ(m->dSet.FieldByName("KNO").asString(), "5");
    EXPECT_EQ(m->dSet.FieldByName("POP3PORT").value().toInt(), 110);
    EXPECT_EQ(m->dSet.FieldByName("SMTPPORT").value().toInt(), 25);
    EXPECT_EQ(m->dSet.FieldByName("SMTPLOGIN").asString(), "H");
    EXPECT_EQ(m->dSet.FieldByName("MAILCOPY").asString(), "H");
    EXPECT_EQ(m->dSet.FieldByName("SMTPSECURITY").asString(), "STARTTLS");
    EXPECT_EQ(m->dSet.FieldByName("POP3SECURITY").asString(), "STARTTLS");
    EXPECT_EQ(m->dSet.FieldByName("CERTCHECK").asString(), "E");
    EXPECT_EQ(m->edtPop3Pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(m->edtPop3Pass->maxLength(), 50);
    m->dSet.FieldByName("POP3ACCOUNT").setValue("ayse@ornek.com");
    m->edtPop3Pass->setText("pOp3şifre");
    m->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(storedPass(refno), InstallSettings::encipher("pOp3şifre"));
    EXPECT_EQ(value("SELECT SMTPSECURITY || POP3SECURITY || CERTCHECK FROM MAILACCOUNT WHERE REFNO=:R", {{"R", refno}})
                  .toString(),
              "STARTTLSSTARTTLSE");
    // The new number may sort before or after "5" as text, so the expected list is sorted as
    // column() sorts its own.
    QStringList both{QString::number(refno), "5"};
    both.sort();
    EXPECT_EQ(column(form->qMailAccount, "REFNO"), both);
    m->close();

    // Opened for editing: the password in the box; an unchanged save leaves the stored text
    // as it was, byte for byte, even one another program wrote in small letters.
    const QString foreign = InstallSettings::encipher("dış").toLower();
    db().exec("UPDATE MAILACCOUNT SET POP3PASS=:P WHERE REFNO=5", {{"P", foreign}});
    ASSERT_TRUE(form->qMailAccount.Locate("REFNO", 5));
    form->sbAc->click();
    m = sideForm<Tfmailaccount>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(m->edtPop3Pass->text(), "dış");
    m->dSet.FieldByName("POP3SERVER").setValue("pop.ornek.com");
    m->btnpost->click();
    EXPECT_EQ(storedPass(5), foreign);
    EXPECT_EQ(value("SELECT POP3SERVER FROM MAILACCOUNT WHERE REFNO=5").toString(), "pop.ornek.com");
    // A changed one is enciphered anew; the box shows it after the save.
    m->btnedit->click();
    m->edtPop3Pass->setText("yeni");
    // QLineEdit::setText clears the modified flag, which typing would set. The test sets it by
    // hand, because an existing account's password is enciphered anew only when the box was
    // changed.
    m->edtPop3Pass->setModified(true);
    m->btnpost->click();
    EXPECT_EQ(storedPass(5), InstallSettings::encipher("yeni"));
    EXPECT_EQ(m->edtPop3Pass->text(), "yeni");
    // Given up: the box goes back to what is stored.
    m->btnedit->click();
    m->edtPop3Pass->setText("vazgeç");
    m->btncancel->click();
    EXPECT_EQ(m->edtPop3Pass->text(), "yeni");
    EXPECT_EQ(storedPass(5), InstallSettings::encipher("yeni"));
    m->close();
    EXPECT_EQ(sideForms<Tfmailaccount>(), 0);
}

// Moves the card from one user to another and then to a new one; the side grids must never keep
// the rows of the user shown before.
TEST_F(KullanForm, TheSideGridsFollowTheUserShown)
{
    // A second code for "8" makes his list differ from that of "5", so rows left over from the
    // other user could not pass unnoticed.
    db().exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('8', 'B')");
    open("99");
    openRow("5");
    EXPECT_EQ(column(form->kullanh, "KNO"), QStringList{"5"});
    EXPECT_EQ(column(form->kullanhk, "KNO"), QStringList{"5"});
    EXPECT_EQ(column(form->qMailAccount, "KNO"), QStringList{"5"});
    form->btncancel->click();
    openRow("8");
    EXPECT_EQ(column(form->kullanh, "YETKIKODU"), (QStringList{"A", "B"}));
    EXPECT_EQ(column(form->qMailAccount, "KNO"), QStringList{"8"});
    // Their columns come from the layouts "L_<table>".
    EXPECT_GE(form->DBGrid3->columnOf("YETKIKODU"), 0);
    EXPECT_GE(form->DBGrid4->columnOf("KASAKOD"), 0);
    form->btncancel->click();
    form->btnyeni->click();
    for (DataSet* d : std::initializer_list<DataSet*>{&form->kullanh, &form->kullanhk, &form->qMailAccount})
        EXPECT_EQ(d->RecordCount(), 0);
    form->btncancel->click();
}

TEST_F(KullanForm, TheMailPasswordIsNoColumnEvenWithoutALayout)
{
    // Removed before the card is opened, so the grid has to find its columns without a layout. The
    // password must stay out in that case too.
    db().exec("DELETE FROM YRAPHARM WHERE RKODU = 'L_MAILACCOUNT'");
    open("99");
    openRow("5");
    ASSERT_EQ(column(form->qMailAccount, "REFNO"), QStringList{"5"});
    EXPECT_EQ(form->DBGrid2->columnOf("POP3PASS"), -1);
    EXPECT_GE(form->DBGrid2->columnOf("POP3ACCOUNT"), 0);
}

// The password box is not a plain field of the record, so a change made only there must still
// count as unsaved when the form closes.
TEST_F(KullanForm, ATypedMailPasswordIsAChangeToSave)
{
    open("99");
    openRow("8");
    form->sbAc->click();
    auto* m = sideForm<Tfmailaccount>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->edtPop3Pass->text(), "eski");
    m->edtPop3Pass->setText("yeni8");
    m->edtPop3Pass->setModified(true);
    // Closing asks; "Evet" saves it enciphered.
    dialogs.answer(mrYes);
    EXPECT_TRUE(m->close());
    EXPECT_EQ(dialogs.texts(), QStringList{"Değişiklikleri kaydetmek istiyor musunuz?"});
    EXPECT_EQ(storedPass(8), InstallSettings::encipher("yeni8"));
}

} // namespace
