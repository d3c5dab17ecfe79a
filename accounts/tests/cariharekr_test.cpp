/*
 * Drives the account movement form the way a user would and checks the messages it shows and the
 * rows it leaves in the database. The fixture prepares two accounts and one cash box. A test opens
 * the form, writes values into the fields of its data set, clicks a button and then reads CARIHAR,
 * KASAH and the log tables back as text. Answers to questions are queued in the shared dialogs
 * object before the click that asks them, because the click does not return until the question is
 * answered. A derived fixture leaves out the revision table to make a save fail halfway.
 */
#include "accounts/cariharekr.h"
#include "accounts/registerforms.h"

#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "testing/printers.h"
#include "core/tests/businessfixture.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// The message the rollback test expects when a save breaks off with an error, as opposed to the
// refusals of the save rules, which have texts of their own.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

class CariharekrTest : public vx::testing::BusinessTest {
protected:
    // With revisions false the revision table of CARIHAR is not created. Saves then fail when they
    // write the revision copy, which the rollback test relies on.
    explicit CariharekrTest(bool revisions = true)
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "CARIHAR", "KASAH", "KASAM", "KASAMASRAF", "TEKPROJE", "MHFISM", "DOVIZ", "KUR"})
    {
        // The revision table is derived from the delivered definition of CARIHAR, so its columns
        // follow that table without a second list here.
        if (revisions) createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "CARIHAR")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0061'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_CARIHAR'");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
        // Two accounts, so that a transfer has a counter account: C1 and C2. K1 is the one cash
        // box, and new movements are expected to take it as their default.
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "Ege"}});
        insert("KASAM", {{"KASAKOD", "K1"}});
    }
    ~CariharekrTest() override
    {
        // This body runs before the base fixture is torn down, so the forms go while the database
        // still exists. A form already deleted by other means has a null QPointer and is skipped.
        for (const QPointer<Tfcariharekr>& f : opened)
            if (f) delete f.data();
    }
    // Forms opened here are remembered and deleted by the fixture. A test that calls cariharAc
    // itself must add the form to the list.
    Tfcariharekr* open(const QString& filtre = {})
    {
        Tfcariharekr* f = cariharAc({.filtre = filtre});
        if (f) opened << f;
        return f;
    }
    // Writes to the data set field and not to an edit control. The form still reacts, as the local
    // amount following TUTAR shows.
    static void set(Tfcariharekr& f, const QString& field, const QVariant& v) { f.carihar.FieldByName(field).setValue(v); }
    // A new movement with the values, then "Kaydet"; the messages shown.
    QStringList saveNew(Tfcariharekr& f, const std::vector<std::pair<QString, QVariant>>& values)
    {
        // Cleared before the new record is started, so the returned list also holds a message
        // shown by "btnyeni" itself.
        dialogs.clear();
        f.btnyeni->click();
        // The values are written in the order given, after the defaults of the new record. A later
        // value for the same field therefore replaces an earlier one or a default.
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    QStringList saveEdit(Tfcariharekr& f, const std::vector<std::pair<QString, QVariant>>& values)
    {
        dialogs.clear();
        // A refused save leaves the data set in its editing state. The next call then goes on with
        // the same change and the values already typed, so several calls can correct one record
        // step by step.
        if (f.carihar.State() == DataSetState::Browse) f.carihar.Edit();
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // The movement of the number on the entry page.
    void show(Tfcariharekr& f, double crefno)
    {
        // A row can be chosen on the list page alone, so the entry page is left first. The refresh
        // that follows brings in rows written since the list was read, such as the mirror of a
        // transfer.
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        // A failed ASSERT leaves this helper only, not the test that called it. The test then goes
        // on with whatever record the form stands on.
        ASSERT_TRUE(f.qry->Locate("CREFNO", crefno));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    QStringList movement(double crefno)
    {
        // Nulls are turned into an empty text or 0, so a row compares as one fixed text. For
        // example "C1|C2|B|100|2|Kira|0|" ends in an empty part because the movement has no
        // authority code.
        return rows("SELECT KODU, COALESCE(KHKODU,''), BA, TUTAR, COALESCE(KHREFNO,0), COALESCE(CACIKLAMA,''), "
                    "COALESCE(MHFISNO,0), COALESCE(YETKIKODU,'') FROM CARIHAR WHERE CREFNO=:N",
                    {{"N", crefno}});
    }
    // QPointer becomes null when its form is destroyed, which lets a test close a form without a
    // second delete in the destructor.
    QList<QPointer<Tfcariharekr>> opened;
};

TEST_F(CariharekrTest, ANewMovementTakesItsDefaultsAndItsCaption)
{
    // The expected code ANK comes from this row of user 99, the user set by the fixture, together
    // with the parameter below that asks for it.
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "ANK"}});
    param("YETKIKODUOTM", "E");
    Tfcariharekr* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Cari hareket bilgileri");
    f->btnyeni->click();
    EXPECT_TRUE(f->YeniKayit);
    EXPECT_EQ(f->carihar.FieldByName("CREFNO").asInteger(), 1);
    const std::pair<const char*, const char*> expected[] = {{"DOVKOD", "TL"}, {"KA", "C"},      {"ICINSI", "N"},
                                                            {"BA", "B"},      {"KASAKOD", "K1"}, {"YETKIKODU", "ANK"}};
    for (const auto& [field, v] : expected) EXPECT_EQ(f->carihar.FieldByName(field).asString(), v) << field;
    // Both dates start at 15 March 2024, the working day of the fixture. The exchange rate in the
    // next test carries the same date for that reason.
    EXPECT_EQ(f->carihar.FieldByName("HTARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(f->carihar.FieldByName("CVADE").asDateTime(), day(2024, 3, 15));
    // Null and zero are checked apart, since the amounts must hold a real 0 in a new movement.
    for (const char* amount : {"TUTAR", "TUTARTL"}) {
        EXPECT_FALSE(f->carihar.FieldByName(amount).isNull()) << amount;
        EXPECT_EQ(f->carihar.FieldByName(amount).asFloat(), 0) << amount;
    }
    bool caption = false;
    for (QLabel* l : f->GirisPaneli->findChildren<QLabel*>()) caption |= l->text() == "Tutar (TL)";
    EXPECT_TRUE(caption);
    for (const char* a : {"Yazdır", "Cari Kart", "Fiş Dizaynı"}) {
        bool found = false;
        // Compared through fromUtf8 because the entries contain Turkish letters and the expected
        // texts are plain char literals.
        for (QAction* x : f->ppMenu->actions()) found |= x->text() == QString::fromUtf8(a);
        EXPECT_TRUE(found) << a;
    }
    // Ends the unsaved movement before a second form starts its own.
    f->btncancel->click();

    // The opener's defaults.
    Tfcariharekr* g = cariharAc({.ek = {{"ICINSI", "F"}, {"BA", "A"}, {"OZELKOD", "OK1"}}});
    // Opened without the helper, because the defaults travel in the "ek" options, so it is handed
    // to the fixture here for deletion.
    opened << g;
    g->btnyeni->click();
    // The opener's values win over the form's own defaults: "F" instead of "N" here, and "A"
    // instead of "B" for BA.
    EXPECT_EQ(g->carihar.FieldByName("ICINSI").asString(), "F");
    EXPECT_EQ(g->carihar.FieldByName("BA").asString(), "A");
    EXPECT_EQ(g->carihar.FieldByName("OZELKOD").asString(), "OK1");
}

TEST_F(CariharekrTest, TheAmountInLocalCurrency)
{
    // Buying and selling rates differ on purpose, so the result shows which one is used.
    insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 15)}, {"ALIS", 30}, {"SATIS", 32}});
    Tfcariharekr* f = open();
    f->btnyeni->click();
    set(*f, "TUTAR", 100);
    EXPECT_EQ(f->carihar.FieldByName("TUTARTL").asFloat(), 100);
    set(*f, "DOVKOD", "USD");
    set(*f, "TUTAR", 10);
    // 10 at the selling rate of 32 gives 320; the buying rate would have given 300.
    EXPECT_EQ(f->carihar.FieldByName("TUTARTL").asFloat(), 320);
    set(*f, "KODU", "C1");
    // The account code set just before is needed for this save, which refuses a movement without
    // one. From here on the movement counts as stored.
    f->btnpost->click();
    // A stored foreign-currency movement keeps the local amount the user gave.
    f->carihar.Edit();
    set(*f, "TUTAR", 20);
    // Converted again, 20 would give 640. The 320 shows that the change of TUTAR left the local
    // amount alone.
    EXPECT_EQ(f->carihar.FieldByName("TUTARTL").asFloat(), 320);
    set(*f, "DOVKOD", "TL");
    // In local currency both amounts are the same, so the change of currency brings TUTARTL to 20
    // even on a stored movement.
    EXPECT_EQ(f->carihar.FieldByName("TUTARTL").asFloat(), 20);
}

// A cash movement posts its cash row; another kind removes it and empties the cash box.
TEST_F(CariharekrTest, ACashMovementAndTheKindChangesThatRemoveIt)
{
    Tfcariharekr* f = open();
    // Kind and cash box are not given: the defaults "N" and "K1" make this a cash movement.
    ASSERT_EQ(saveNew(*f, {{"KODU", "C1"}, {"TUTAR", 150}, {"CACIKLAMA", "Tahsilat"}, {"BA", "A"}}), QStringList{});
    // The cash row carries the number of its movement, which is how the two are matched below.
    const double crefno = f->carihar.FieldByName("CREFNO").asFloat();
    EXPECT_EQ(rows("SELECT KASAKOD, KA, KODU, BA, TUTAR, CACIKLAMA FROM KASAH WHERE CREFNO=:N", {{"N", crefno}}),
              QStringList{"K1|C|C1|A|150|Tahsilat"});
    EXPECT_EQ(rows("SELECT LOGTIP FROM CARIHAR_LOG"), QStringList{"I"});
    EXPECT_EQ(rows("SELECT COALESCE(AKTAR2,'') FROM CARIHAR"), QStringList{""});

    // A second save replaces the cash row.
    EXPECT_EQ(saveEdit(*f, {{"TUTAR", 175}}), QStringList{});
    // One line in the result also proves that the first cash row of 150 is gone and not merely
    // joined by a second.
    EXPECT_EQ(rows("SELECT TUTAR FROM KASAH"), QStringList{"175"});
    EXPECT_EQ(rows("SELECT LOGTIP FROM CARIHAR_LOG ORDER BY LOGREFNO"), (QStringList{"I", "U"}));

    // The test changes the kind and nothing else. Removing the cash row and emptying KASAKOD is
    // the work of the save.
    EXPECT_EQ(saveEdit(*f, {{"ICINSI", "F"}}), QStringList{});
    EXPECT_EQ(count("KASAH"), 0);
    EXPECT_EQ(rows("SELECT COALESCE(KASAKOD,'') FROM CARIHAR"), QStringList{""});
}

// A transfer keeps one mirror on the counter account; saving either side updates the other
// side's row in place, keeping its number and the columns this form does not write.
TEST_F(CariharekrTest, ATransferSavedFromEitherSideKeepsBothRows)
{
    // Makes MRK a known authority code, the one the mirror is given further down.
    insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "MRK"}});
    Tfcariharekr* f = open();
    ASSERT_EQ(saveNew(*f, {{"KODU", "C1"}, {"ICINSI", "D"}, {"KHKODU", "C2"}, {"TUTAR", 100}, {"CEVRAK", "V-1"},
                           {"CACIKLAMA", "Kira"}}),
              QStringList{});
    // The two rows point at each other: KHREFNO of the first is the number of the mirror, and the
    // other way round. The mirror gets the higher number.
    const double a = f->carihar.FieldByName("CREFNO").asFloat();
    const double b = f->carihar.FieldByName("KHREFNO").asFloat();
    ASSERT_GT(b, a);
    EXPECT_EQ(movement(a), QStringList{QStringLiteral("C1|C2|B|100|%1|Kira|0|").arg(b)});
    // The mirror swaps the accounts, turns debit into credit and puts the code of the first
    // account before the text: "Kira" becomes "C1 Kira".
    EXPECT_EQ(movement(b), QStringList{QStringLiteral("C2|C1|A|100|%1|C1 Kira|0|").arg(a)});
    EXPECT_EQ(count("KASAH"), 0);
    // The mirror is integrated into the ledger and given an authority code elsewhere.
    db().exec("UPDATE CARIHAR SET MHFISNO=77, YETKIKODU='MRK' WHERE CREFNO=:N", {{"N", b}});

    EXPECT_EQ(saveEdit(*f, {{"TUTAR", 200}}), QStringList{});
    // The new amount arrives while 77 and MRK stay. Deleting the mirror and inserting it afresh
    // would lose both and change its number.
    EXPECT_EQ(movement(b), QStringList{QStringLiteral("C2|C1|A|200|%1|C1 Kira|77|MRK").arg(a)});

    // The other side saved: the first row is updated in place, the codes put in front once.
    show(*f, b);
    f->carihar.Edit();
    EXPECT_EQ(saveEdit(*f, {{"TUTAR", 250}}), QStringList{});
    // The text of this side is "C1 Kira". The code in front is exchanged for that of the saving
    // side, so the other row gets "C2 Kira" and not "C2 C1 Kira".
    EXPECT_EQ(movement(a), QStringList{QStringLiteral("C1|C2|B|250|%1|C2 Kira|0|").arg(b)});
    EXPECT_EQ(saveEdit(*f, {{"CEVRAK", "V-1"}}), QStringList{});
    EXPECT_EQ(movement(a), QStringList{QStringLiteral("C1|C2|B|250|%1|C2 Kira|0|").arg(b)});
    show(*f, a);
    f->carihar.Edit();
    // The same rule from the first side: its text "C2 Kira" must reach the mirror as "C1 Kira".
    EXPECT_EQ(saveEdit(*f, {{"CACIKLAMA", "C2 Kira"}}), QStringList{});
    EXPECT_EQ(movement(b), QStringList{QStringLiteral("C2|C1|A|250|%1|C1 Kira|77|MRK").arg(a)});
    EXPECT_EQ(count("CARIHAR"), 2);

    // The two sides share the document number; a third movement may not.
    EXPECT_EQ(saveNew(*f, {{"KODU", "C1"}, {"ICINSI", "F"}, {"TUTAR", 5}, {"CEVRAK", "V-1"}}),
              (QStringList{"Aynı evrak no mevcut"}));
    f->btncancel->click();

    // A transfer turned into a cash movement: first the counter account must go.
    show(*f, a);
    f->carihar.Edit();
    // The account C2 is still filled in, which a cash movement may not have. The form stays in its
    // edit state, and the next two calls correct this same change.
    EXPECT_EQ(saveEdit(*f, {{"ICINSI", "N"}}), (QStringList{"Karşı hesap kodunu siliniz"}));
    EXPECT_EQ(count("CARIHAR"), 2);
    // With the counter account gone the next rule speaks: the transfer had no cash box, and
    // changing the kind does not fill one in.
    EXPECT_EQ(saveEdit(*f, {{"KHKODU", QString()}}), QStringList{"Kasa kodu giriniz"});
    EXPECT_EQ(saveEdit(*f, {{"KASAKOD", "K1"}}), QStringList{});
    // The mirror is deleted and the link back to it cleared, while the first movement keeps its
    // number.
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(KHREFNO,0) FROM CARIHAR"), QStringList{QStringLiteral("%1|0").arg(a)});
    EXPECT_EQ(count("KASAH"), 1);
}

// Every refusal of the save with its text; nothing is written and the values stay.
TEST_F(CariharekrTest, TheSaveRefusalsInTheirOrder)
{
    // M1 has M11 below it, so M1 is not a lowest-level expense code and may not be used on the
    // debit movement below.
    insert("KASAMASRAF", {{"MASKOD", "M1"}});
    insert("KASAMASRAF", {{"MASKOD", "M11"}, {"USTMASKOD", "M1"}});
    // Holds the document number E-9 for the duplicate case. It is also the one row that the count
    // after each refusal expects to find.
    insert("CARIHAR", {{"CREFNO", 900}, {"KODU", "C2"}, {"KA", "C"}, {"CEVRAK", "E-9"}, {"TUTAR", 1}, {"TUTARTL", 1}});
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> values;
        QList<int> answers;
        QStringList texts;
    };
    // The least a movement needs to be saved. Most cases add one offending value to it, so that a
    // single rule is met.
    const std::vector<std::pair<QString, QVariant>> ok{{"KODU", "C1"}, {"TUTAR", 10}};
    auto with = [&ok](std::vector<std::pair<QString, QVariant>> more) {
        std::vector<std::pair<QString, QVariant>> v = ok;
        // Added at the end so that they are set last and override the earlier values and the
        // form's defaults, as the empty KASAKOD does with K1.
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    const Case cases[] = {
        {"outside the period", with({{"HTARIH", day(2023, 12, 31)}}), {}, {"Dönem dışı, işlem yapamazsınız"}},
        {"unknown kind", with({{"ICINSI", "X"}}), {}, {"İşlem cinsine \"N\", \"F\" veya \"D\" giriniz"}},
        {"another source", with({{"KA", "F"}}), {}, {"Kaynak farklı"}},
        {"an account voucher", with({{"CFISNO", 4}}), {}, {"Kaynak farklı (Cari Hareket Fişi)"}},
        {"document number in use", with({{"CEVRAK", "E-9"}}), {}, {"Aynı evrak no mevcut"}},
        {"no amount", {{"KODU", "C1"}}, {}, {"Eksik bilgi girdiniz"}},
        {"no account", {{"TUTAR", 10}}, {}, {"Eksik bilgi girdiniz"}},
        {"debit or credit", with({{"BA", "X"}}), {}, {"Borç/Alacak hanesine \"B\" veya \"A\" giriniz"}},
        {"unknown account", {{"KODU", "YOK"}, {"TUTAR", 10}}, {mrNo}, {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"transfer without counter account", with({{"ICINSI", "D"}}), {}, {"Karşı hesap kodu giriniz"}},
        {"transfer to itself", with({{"ICINSI", "D"}, {"KHKODU", "C1"}}), {}, {"Karşı hesap kodunu farklı giriniz"}},
        {"counter account on a cash entry", with({{"KHKODU", "C2"}}), {}, {"Karşı hesap kodunu siliniz"}},
        {"expense code with sub-codes", with({{"MASKOD", "M1"}}), {}, {"Alt seviye masraf kodu giriniz"}},
        {"unknown project", with({{"PRJNO", 5}}), {}, {"Proje no bulunamadı"}},
        {"cash entry without a cash box", with({{"KASAKOD", ""}}), {}, {"Kasa kodu giriniz"}},
    };
    Tfcariharekr* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the save, which is where the question comes up. The check at the end of
        // the loop proves that it was really asked.
        for (int a : c.answers) dialogs.answer(a);
        EXPECT_EQ(saveNew(*f, c.values), c.texts);
        EXPECT_EQ(f->carihar.State(), DataSetState::Insert);
        // All cases share one form, so the refused record is dropped before the next one begins.
        f->btncancel->click();
        EXPECT_EQ(count("CARIHAR"), 1);
        EXPECT_EQ(count("KASAH"), 0);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
    // The same expense code on a credit movement is emptied without a word.
    EXPECT_EQ(saveNew(*f, with({{"MASKOD", "M1"}, {"BA", "A"}})), QStringList{});
    // Movement 900 is left out, so the one line is the credit movement just saved. On a debit
    // movement the same code was refused above.
    EXPECT_EQ(rows("SELECT COALESCE(MASKOD,'') FROM CARIHAR WHERE CREFNO<>900"), QStringList{""});
    // A document number of ten X is never checked.
    db().exec("UPDATE CARIHAR SET CEVRAK='XXXXXXXXXX1'");
    EXPECT_EQ(saveNew(*f, with({{"CEVRAK", "XXXXXXXXXX1"}})), QStringList{});
}

// Movements of another source can be seen but neither saved nor deleted here.
TEST_F(CariharekrTest, DeletesOfOtherSourcesAreRefusedAndAMovementGoesWithItsRows)
{
    // KA is "F" here, while movements entered on this form get "C". That difference is what the
    // delete checks.
    insert("CARIHAR", {{"CREFNO", 500}, {"KODU", "C1"}, {"KA", "F"}, {"TUTAR", 1}, {"TUTARTL", 1}, {"HTARIH", day(2024, 3, 1)}});
    Tfcariharekr* f = open();
    show(*f, 500);
    dialogs.answer(mrYes);
    f->btniptal->click();
    // The question comes first and the source is checked after the "yes", hence two messages.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Kaynak farklı!"}));
    EXPECT_EQ(count("CARIHAR"), 1);
    f->btncancel->click();

    ASSERT_EQ(saveNew(*f, {{"KODU", "C1"}, {"ICINSI", "D"}, {"KHKODU", "C2"}, {"TUTAR", 40}}), QStringList{});
    ASSERT_EQ(saveNew(*f, {{"KODU", "C2"}, {"TUTAR", 60}}), QStringList{});
    const double cash = f->carihar.FieldByName("CREFNO").asFloat();
    // One foreign movement, two rows of the transfer and one cash movement.
    EXPECT_EQ(count("CARIHAR"), 4);
    dialogs.clear();
    dialogs.answer(mrYes);
    // The form still stands on the cash movement saved last, so no row has to be looked up first.
    f->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("KASAH"), 0);
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{QStringLiteral("CARIHAR|D|OLDCREFNO=%1|Kodu: C2,Tarih: 15.03.2024,Tutar: 60").arg(cash)});
    // The transfer goes with its mirror.
    show(*f, value("SELECT MIN(CREFNO) FROM CARIHAR WHERE ICINSI='D'").toDouble());
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(rows("SELECT CREFNO FROM CARIHAR"), QStringList{"500"});
    // Two deletes took three rows of CARIHAR, and two "D" copies are expected, so the copies do
    // not follow the number of rows.
    EXPECT_EQ(rows("SELECT LOGTIP FROM CARIHAR_LOG WHERE LOGTIP='D'"), (QStringList{"D", "D"}));
}

TEST_F(CariharekrTest, TheMenuCodeAndTheAccountCardEntry)
{
    const DeclaredForm* d = formOfMenuCode("1603");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfcariharekr");
    QStringList asked;
    // Replaces the query dialog for as long as "screen" lives. Returning false stands for a
    // cancelled dialog, after which no form may open.
    auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& c, QString&, QString&) {
        asked << table + u'|' + c;
        return false;
    });
    EXPECT_EQ(d->open(FormOptions{.sorgu = true}), nullptr);
    EXPECT_EQ(asked, QStringList{"CARIHAR|Cari Hareket Sorgu Ekranı"});

    QStringList cards;
    // Takes the place of the account card: it notes the options it was called with and opens
    // nothing. The test can so check the call without building the other form.
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        cards << QStringLiteral("%1 %2 %3")
                         .arg(o.ek.value("kartTipi").toString(), vx::testing::boundFilter(o))
                         .arg(o.liste == "1")
                     + (o.owner ? " owner" : "");
        return nullptr;
    });
    Tfcariharekr* f = open();
    ASSERT_EQ(saveNew(*f, {{"KODU", "C1"}, {"TUTAR", 10}}), QStringList{});
    f->CariKart1->trigger();
    // The card is asked for by kind K, with the code passed as a bound value and not written into
    // the condition, with "liste" at 1 and with an owner.
    EXPECT_EQ(cards, QStringList{"K KODU=:KODU [C1] 1 owner"});
}

// A save that fails after the cash movement and the mirror were written leaves neither.
class CariharekrRollbackTest : public CariharekrTest {
protected:
    // Leaves out the revision table and keeps the rest of the fixture.
    CariharekrRollbackTest() : CariharekrTest(false) {}
};

TEST_F(CariharekrRollbackTest, AFailedSaveLeavesNeitherCashMovementNorMirror)
{
    Tfcariharekr* f = open();
    // The revision copy of a new movement has no table to go to: the save fails after
    // the movement, its cash row and its mirror were written.
    EXPECT_EQ(saveNew(*f, {{"KODU", "C1"}, {"TUTAR", 10}}).value(0), kFailed);
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("KASAH"), 0);
    // The failed movement is still in the form with its account and amount. Changing the kind
    // makes the second attempt write a mirror instead of a cash row.
    f->carihar.FieldByName("ICINSI").setValue("D");
    f->carihar.FieldByName("KHKODU").setValue("C2");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.lastText(), kFailed);
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("KASAH"), 0);
    // After both failures the record is still a new one, so the user could correct it and save
    // again.
    EXPECT_EQ(f->carihar.State(), DataSetState::Insert);
}

} // namespace
