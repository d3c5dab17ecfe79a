/*
 * Drives the bank movement slip Tfbnkh01 as a user would, through its buttons and the fields of
 * its bankah dataset, and checks what reaches the database. The usual path is open, then saveNew
 * or saveEdit, which fill fields, press post and return the messages shown, then mirrors, which
 * reads back the rows derived from the slip. An empty message list means the save went through;
 * after a refusal the form stays in its editing state and has to be cancelled or corrected before
 * the next step. Other tests cover opening by mode or class name, defaults of a new row, and the
 * cards reached from the pop-up.
 */
#include "finance/bnkh01.h"
#include "finance/tests/moneydocsfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"

#include <QAction>
#include <QLabel>

using namespace vx;
using vx::testing::day;

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

// Keeps track of the opened forms and deletes them at the end of a test. Its helpers work on
// whichever form they are given, so one test can hold several.
class Bnkh01Test : public vx::testing::MoneyDocsTest {
protected:
    // Runs before the base fixture is torn down, so the forms go while what the base holds still
    // exists. A form already destroyed elsewhere reads as null and is skipped.
    ~Bnkh01Test() override
    {
        for (const QPointer<Tfbnkh01>& f : opened)
            if (f) delete f.data();
    }
    // The mode goes in as KrediKartiModu: 0 lists the bank kinds, 1 the card kinds. A null result
    // is returned as it is and not tracked, hence the ASSERT_TRUE in the longest test.
    Tfbnkh01* open(int mode = 0, const QString& filtre = {})
    {
        Tfbnkh01* f = bnkh01Ac({.filtre = filtre, .ek = {{"KrediKartiModu", mode}}});
        if (f) opened << f;
        return f;
    }
    // Writes to the dataset field directly and not through an edit control. The dataset must
    // already be in insert or edit state.
    static void set(Tfbnkh01& f, const QString& field, const QVariant& v) { f.bankah.FieldByName(field).setValue(v); }
    // Clears the dialogs first, so the returned texts belong to this save alone. Values are set in
    // the order given, which matters where one field feeds another: the currency has to come
    // before the amount if the local amount is to use its rate.
    QStringList saveNew(Tfbnkh01& f, const Values& values)
    {
        dialogs.clear();
        f.btnyeni->click();
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // Calls Edit only from Browse, so it can also go on with a row that is already being edited.
    // Like saveNew, it returns the messages and leaves a refused row open.
    QStringList saveEdit(Tfbnkh01& f, const Values& values)
    {
        dialogs.clear();
        if (f.bankah.State() == DataSetState::Browse) f.bankah.Edit();
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    double brefno(Tfbnkh01& f) const { return f.bankah.FieldByName("BREFNO").asFloat(); }
    // Every mirrored row, in a fixed order: account rows, cash rows, bank rows other than the slip's own.
    QStringList mirrors(double own)
    {
        // CARIHAR and KASAH are read without a filter, so a test has to start with no foreign rows
        // in them. Only the bank query leaves out the slip's own number.
        QStringList out;
        for (const QString& r : rows("SELECT KODU, BA, TUTAR, ICINSI, KA, CACIKLAMA FROM CARIHAR ORDER BY CREFNO"))
            out << "CARIHAR " + r;
        // COALESCE makes a null code and an empty one read alike, so the expected texts need not
        // tell them apart.
        for (const QString& r : rows("SELECT KASAKOD, COALESCE(KODU,''), BA, TUTAR, COALESCE(MASKOD,''), CACIKLAMA FROM KASAH "
                                     "ORDER BY KREFNO"))
            out << "KASAH " + r;
        for (const QString& r : rows("SELECT BKODU, KHBKODU, ISLEMTUR, HESTUR, BA, TUTAR, DOVKOD, TUTARTL FROM BANKAH "
                                     "WHERE BREFNO<>:N ORDER BY BREFNO",
                                     {{"N", own}}))
            out << "BANKAH " + r;
        return out;
    }
    // QPointer turns null when its form is destroyed, which is what lets the destructor avoid a
    // double delete.
    QList<QPointer<Tfbnkh01>> opened;
};

TEST_F(Bnkh01Test, EachKindWantsItsColumnsAndWritesItsMirrors)
{
    // One slip and its outcome. A null ba marks a case that must be refused: then texts holds the
    // message, and hestur and mirrored are not looked at.
    struct Case {
        const char* name;
        Values values;
        QStringList texts;     // the messages; none when saved
        const char* ba;        // side and book stored when saved
        const char* hestur;
        QStringList mirrored;
    };
    const Values base{{"BKODU", "B1"}, {"TUTAR", 500}, {"ACIKLAMA", "Hareket"}};
    // Lays a case's values over the base. A field already in the base is replaced in its place, so
    // TUTAR 0 takes the place of 500; a new one such as ISLEMTUR is appended. BKODU and TUTAR are
    // therefore set before the kind.
    const auto with = [&base](Values v) {
        Values all = base;
        for (auto& p : v) {
            bool replaced = false;
            for (auto& q : all)
                if (q.first == p.first) q.second = p.second, replaced = true;
            if (!replaced) all.push_back(p);
        }
        return all;
    };
    // In the saved cases HESTUR follows the side: B gives BCHS and A gives ACHS, but kinds 44 to
    // 47 give BKRK and AKRK. The transfer to itself uses "B1 " with a trailing blank, which must
    // still count as the same account. Kind 37 accepts an account code without writing an account
    // row. BUSD is refused for kind 40 because the row keeps its default currency TL. The card
    // deposit has an empty description, and its cash row must receive a generated one.
    const Case cases[] = {
        {"deposit", with({{"ISLEMTUR", "31"}, {"KASAKOD", "K1"}}), {}, "B", "BCHS", {"KASAH K1|B1|B|500||Hareket"}},
        {"deposit without box", with({{"ISLEMTUR", "31"}}), {"Kasa kodu giriniz"}, nullptr, nullptr, {}},
        {"withdrawal", with({{"ISLEMTUR", "32"}, {"KASAKOD", "K1"}}), {}, "A", "ACHS", {"KASAH K1|B1|A|500||Hareket"}},
        {"withdrawal with counter bank", with({{"ISLEMTUR", "32"}, {"KASAKOD", "K1"}, {"KHBKODU", "B2"}}),
         {"Karşı banka hesap kodu girmeyiniz"}, nullptr, nullptr, {}},
        {"transfer out", with({{"ISLEMTUR", "33"}, {"KHBKODU", "B2"}}), {}, "A", "ACHS",
         {"BANKAH B2|B1|34|BCHS|B|500|TL|500"}},
        {"transfer in", with({{"ISLEMTUR", "34"}, {"KHBKODU", "B2"}}), {}, "B", "BCHS",
         {"BANKAH B2|B1|33|ACHS|A|500|TL|500"}},
        {"transfer without counter", with({{"ISLEMTUR", "33"}}), {"Karşı banka hesap kodu giriniz"}, nullptr, nullptr, {}},
        {"transfer to itself", with({{"ISLEMTUR", "33"}, {"KHBKODU", "B1 "}}), {"Banka kodları aynı olamaz"}, nullptr,
         nullptr, {}},
        {"incoming transfer", with({{"ISLEMTUR", "35"}, {"KODU", "C1"}}), {}, "B", "BCHS",
         {"CARIHAR C1|A|500|F|B|(B1)Hareket"}},
        {"incoming transfer without account", with({{"ISLEMTUR", "35"}}), {"Cari hesap kodu giriniz"}, nullptr, nullptr, {}},
        {"outgoing transfer with expense", with({{"ISLEMTUR", "36"}, {"KODU", "C1"}, {"MASKOD", "YAKIT"}}), {}, "A", "ACHS",
         {"CARIHAR C1|B|500|F|B|(B1)Hareket"}},
        {"opening with account", with({{"ISLEMTUR", "37"}, {"KODU", "C1"}}), {}, "B", "BCHS", {}},
        {"opening credit", with({{"ISLEMTUR", "38"}}), {}, "A", "ACHS", {}},
        {"charges with account", with({{"ISLEMTUR", "39"}, {"KODU", "C1"}}), {"Cari hesap kodu girmeyiniz"}, nullptr, nullptr,
         {}},
        {"charges with expense", with({{"ISLEMTUR", "39"}, {"MASKOD", "YAKIT"}}), {}, "A", "ACHS", {}},
        {"income with expense", with({{"ISLEMTUR", "40"}, {"MASKOD", "YAKIT"}}), {"Masraf kodu girmeyiniz"}, nullptr,
         nullptr, {}},
        {"income with cash box", with({{"ISLEMTUR", "40"}, {"KASAKOD", "K1"}}), {"Kasa kodu girmeyiniz"}, nullptr, nullptr,
         {}},
        {"income", with({{"ISLEMTUR", "40"}}), {}, "B", "BCHS", {}},
        {"automatic payment without expense", with({{"ISLEMTUR", "41"}, {"KASAKOD", "K1"}}), {"Masraf kodu giriniz"},
         nullptr, nullptr, {}},
        {"automatic payment on a parent expense", with({{"ISLEMTUR", "41"}, {"KASAKOD", "K1"}, {"MASKOD", "GENEL"}}),
         {"Alt seviye masraf kodu giriniz"}, nullptr, nullptr, {}},
        {"automatic payment", with({{"ISLEMTUR", "41"}, {"KASAKOD", "K1"}, {"MASKOD", "YAKIT"}}), {}, "A", "ACHS",
         {"KASAH K1|B1|A|500||Hareket", "KASAH K1||B|500|YAKIT|Hareket (Otm.Ödm YAKIT )"}},
        {"card sale", with({{"ISLEMTUR", "42"}}), {"Kredi kartı ile alım satım işlemleri buradan yapılamaz"}, nullptr, nullptr,
         {}},
        {"card purchase", with({{"ISLEMTUR", "43"}}), {"Kredi kartı ile alım satım işlemleri buradan yapılamaz"}, nullptr,
         nullptr, {}},
        {"cheque collection", with({{"ISLEMTUR", "57"}}), {"Bankadan tahsil girişi buradan yapılamaz"}, nullptr, nullptr, {}},
        {"customer collection", with({{"ISLEMTUR", "65"}}), {"Bankada Müşteri Tahsil girişi buradan yapılamaz"}, nullptr,
         nullptr, {}},
        {"account in another currency", with({{"ISLEMTUR", "40"}, {"BKODU", "BUSD"}}), {"Banka kartı para birimi farklı"},
         nullptr, nullptr, {}},
        {"no amount", with({{"ISLEMTUR", "40"}, {"TUTAR", 0}}), {"Eksik bilgi girdiniz"}, nullptr, nullptr, {}},
        {"card deposit", with({{"ISLEMTUR", "44"}, {"BKODU", "KK"}, {"KASAKOD", "K1"}, {"ACIKLAMA", ""}}), {}, "B", "BKRK",
         {"KASAH K1|KK|B|500||KK Bankaya yatırılan"}},
        {"card transfer from a bank account", with({{"ISLEMTUR", "45"}, {"KHBKODU", "B2"}}),
         {"B1 Kredi kartı hesabı kullanınız"}, nullptr, nullptr, {}},
        {"card transfer", with({{"ISLEMTUR", "45"}, {"BKODU", "KK"}, {"KHBKODU", "B2"}}), {}, "B", "BKRK",
         {"BANKAH B2|KK|45|ACHS|A|500|TL|500"}},
        {"card collection to a card", with({{"ISLEMTUR", "46"}, {"BKODU", "B2"}, {"KHBKODU", "KK"}}),
         {"KK Banka hesabı kullanınız"}, nullptr, nullptr, {}},
        {"card collection", with({{"ISLEMTUR", "46"}, {"BKODU", "KK"}, {"KHBKODU", "B2"}}), {}, "A", "AKRK",
         {"BANKAH B2|KK|46|BCHS|B|500|TL|500"}},
        {"card charges", with({{"ISLEMTUR", "47"}, {"BKODU", "KK"}, {"ACIKLAMA", ""}}), {}, "A", "AKRK", {}},
    };
    // One form serves the whole table, so each case has to leave it ready for the next btnyeni
    // click.
    Tfbnkh01* f = open();
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are emptied behind the form's back; the counts and mirrors below would
        // otherwise include rows of the previous case.
        db().exec("DELETE FROM BANKAH");
        db().exec("DELETE FROM CARIHAR");
        db().exec("DELETE FROM KASAH");
        // The side typed is the wrong one: the save sets it from the kind.
        Values v = c.values;
        // A case that expects B is given A, the others B. Appended last, so no later field change
        // can correct it before the post.
        v.push_back({"BA", c.ba && *c.ba == 'B' ? "A" : "B"});
        EXPECT_EQ(saveNew(*f, v), c.texts);
        if (!c.ba) {
            // A refused post must keep the typed row open. It is cancelled here, or the next case
            // would start on top of it.
            EXPECT_EQ(f->bankah.State(), DataSetState::Insert);
            f->btncancel->click();
            EXPECT_EQ(count("BANKAH"), 0);
            EXPECT_EQ(count("CARIHAR") + count("KASAH"), 0);
            continue;
        }
        const double own = brefno(*f);
        // AKTAR2 must be empty and KA must be B, the source mark that the test on rows of other
        // sources contrasts with E.
        EXPECT_EQ(rows("SELECT BA, HESTUR, KA, COALESCE(AKTAR2,'') FROM BANKAH WHERE BREFNO=:N", {{"N", own}}),
                  QStringList{QStringLiteral("%1|%2|B|").arg(c.ba, c.hestur)});
        EXPECT_EQ(mirrors(own), c.mirrored);
    }
}

TEST_F(Bnkh01Test, ATransferIntoAnotherCurrencyNeedsTheCounterAmount)
{
    Tfbnkh01* f = open();
    // KHTUTAR is left out: 3200 TL cannot be booked on the D account without an amount in that
    // currency.
    const Values v{{"BKODU", "B1"}, {"ISLEMTUR", "33"}, {"KHBKODU", "BUSD"}, {"TUTAR", 3200}};
    EXPECT_EQ(saveNew(*f, v), QStringList{"Lütfen virman döviz tutarını giriniz"});
    EXPECT_EQ(count("BANKAH"), 0);
    set(*f, "KHTUTAR", 100);
    // Posts the same pending row again with the amount filled in. saveNew would press btnyeni and
    // start another row.
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    const double own = brefno(*f);
    // The counter row takes the typed 100 D as its amount and keeps 3200 as its local value.
    EXPECT_EQ(mirrors(own), QStringList{"BANKAH BUSD|B1|34|BCHS|B|100|D|3200"});
    // KHDOVKOD was not typed; it must come out as the currency of the counter account.
    EXPECT_EQ(rows("SELECT KHTUTAR, KHDOVKOD FROM BANKAH WHERE BREFNO=:N", {{"N", own}}), QStringList{"100|D"});
    // Each row holds the other's number, the entered one the smaller.
    const double counter = value("SELECT BREFNO FROM BANKAH WHERE BREFNO<>:N", {{"N", own}}).toDouble();
    EXPECT_GT(counter, own);
    EXPECT_EQ(value("SELECT KHBREFNO FROM BANKAH WHERE BREFNO=:N", {{"N", own}}).toDouble(), counter);
    EXPECT_EQ(value("SELECT KHBREFNO FROM BANKAH WHERE BREFNO=:N", {{"N", counter}}).toDouble(), own);
    EXPECT_EQ(value("SELECT KHTUTAR FROM BANKAH WHERE BREFNO=:N", {{"N", counter}}).toDouble(), 3200);
    // Saved again, the counter row is written anew and stays one.
    EXPECT_EQ(saveEdit(*f, {{"KHTUTAR", 110}}), QStringList{});
    EXPECT_EQ(mirrors(own), QStringList{"BANKAH BUSD|B1|34|BCHS|B|110|D|3200"});
}

// Follows one slip through kinds 35, 31 and 33, with mirrors expected to hold one row after each
// save, in a different table each time. Three saves, the first included, leave three rows in
// BANKAH_LOG.
TEST_F(Bnkh01Test, ChangingTheKindReplacesTheMirrorsAndDeletingRemovesThem)
{
    Tfbnkh01* f = open();
    EXPECT_EQ(saveNew(*f, {{"BKODU", "B1"}, {"ISLEMTUR", "35"}, {"KODU", "C1"}, {"TUTAR", 75}}), QStringList{});
    const double own = brefno(*f);
    EXPECT_EQ(mirrors(own), QStringList{"CARIHAR C1|A|75|F|B|(B1)"});
    // The code used by the old kind is blanked together with the change of kind, since a kind may
    // refuse a code it does not take, as the table of cases shows.
    EXPECT_EQ(saveEdit(*f, {{"ISLEMTUR", "31"}, {"KODU", ""}, {"KASAKOD", "K1"}}), QStringList{});
    EXPECT_EQ(mirrors(own), QStringList{"KASAH K1|B1|B|75||"});
    EXPECT_EQ(saveEdit(*f, {{"ISLEMTUR", "33"}, {"KASAKOD", ""}, {"KHBKODU", "B2"}}), QStringList{});
    EXPECT_EQ(mirrors(own), QStringList{"BANKAH B2|B1|34|BCHS|B|75|TL|75"});
    // The revision copies of the two changes.
    EXPECT_EQ(value("SELECT COUNT(*) FROM BANKAH_LOG WHERE BREFNO=:N", {{"N", own}}).toInt(), 3);

    dialogs.clear();
    // The answer is queued before the click, because the confirmation is asked while the click is
    // being handled.
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("BANKAH") + count("CARIHAR") + count("KASAH"), 0);
    // The deletion log keeps the number as a condition on OLDBREFNO and a readable summary of the
    // row.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{QStringLiteral("BANKAH|D|OLDBREFNO=%1|Ban.Kod: B1,Tarih: 05.03.2024,Tutar: 75").arg(own)});
}

TEST_F(Bnkh01Test, AMirrorThatCannotBeWrittenLeavesNothingOfTheSave)
{
    Tfbnkh01* f = open();
    EXPECT_EQ(saveNew(*f, {{"BKODU", "B1"}, {"ISLEMTUR", "35"}, {"KODU", "C1"}, {"TUTAR", 75}}), QStringList{});
    const double own = brefno(*f);
    // The cash table gone, the cash row of the changed kind cannot be written.
    db().exec("ALTER TABLE KASAH RENAME TO KASAH_X");
    const QStringList texts = saveEdit(*f, {{"ISLEMTUR", "31"}, {"KODU", ""}, {"KASAKOD", "K1"}});
    // An assertion that stops the test, because last() may not be called on an empty list.
    ASSERT_FALSE(texts.isEmpty());
    // Only the closing message is compared; other messages may come before it.
    EXPECT_EQ(texts.last(), "Kayıt işlemi tamamlanamadı");
    // The name has to be restored before mirrors is called, which reads KASAH.
    db().exec("ALTER TABLE KASAH_X RENAME TO KASAH");
    EXPECT_EQ(rows("SELECT ISLEMTUR, KODU FROM BANKAH"), QStringList{"35|C1"});
    EXPECT_EQ(mirrors(own), QStringList{"CARIHAR C1|A|75|F|B|(B1)"});
    // The one log row is that of the first save; the failed edit adds none.
    EXPECT_EQ(value("SELECT COUNT(*) FROM BANKAH_LOG WHERE BREFNO=:N", {{"N", own}}).toInt(), 1);
    // The form must not fall back to Browse after the failure, so the typed changes are still
    // there to be saved again or cancelled.
    EXPECT_NE(f->bankah.State(), DataSetState::Browse);
    f->btncancel->click();
}

TEST_F(Bnkh01Test, RowsOfOtherSourcesAreNeitherSavedNorDeleted)
{
    // Kind 31 and KA B would suit this slip; it is the voucher number BFISNO 4 that marks the row
    // as foreign and gives the longer message.
    insert("BANKAH", {{"BREFNO", 900}, {"BKODU", "B1"}, {"TARIH", day(2024, 3, 1)}, {"KA", "B"}, {"BFISNO", 4},
                      {"ISLEMTUR", "31"}, {"TUTAR", 10}, {"TUTARTL", 10}, {"DOVKOD", "TL"}});
    // Here there is no BFISNO and the source mark KA is E, which gives the shorter message.
    insert("BANKAH", {{"BREFNO", 901}, {"BKODU", "B1"}, {"TARIH", day(2024, 3, 1)}, {"KA", "E"}, {"ISLEMTUR", "57"},
                      {"TUTAR", 10}, {"TUTARTL", 10}, {"DOVKOD", "TL"}});
    Tfbnkh01* f = open();
    for (const auto& [no, text] : {std::pair{900.0, "Kaynak farklı (Banka Hareket Fişi)"}, std::pair{901.0, "Kaynak farklı"}}) {
        SCOPED_TRACE(no);
        showRow(*f, "BREFNO", no);
        EXPECT_EQ(saveEdit(*f, {{"TUTAR", 11}}), QStringList{text});
        f->btncancel->click();
        dialogs.clear();
        dialogs.answer(mrYes);
        f->btniptal->click();
        // The question comes first and the refusal after it, so answering yes does not delete the
        // row.
        EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", text}));
    }
    EXPECT_EQ(rows("SELECT BREFNO, TUTAR FROM BANKAH ORDER BY BREFNO"), (QStringList{"900|10", "901|10"}));
}

TEST_F(Bnkh01Test, ANewRowItsAmountsAndItsDisplayColumns)
{
    // This parameter, the user's own code and its entry in OKOD are set up together; the new row
    // is expected to start with ANK.
    param("YETKIKODUOTM", "E");
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "ANK"}});
    insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "ANK"}});
    // Buying and selling rates differ on purpose: 10 dollars give 320 at the selling rate and
    // would give 310 at the other.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 5)}, {"SATIS", 32}, {"ALIS", 31}});
    insert("TEKPROJE", {{"PRJNO", 3}, {"PRJKOD", "Depo inşaatı"}});
    Tfbnkh01* f = open();
    f->btnyeni->click();
    DataSet& d = f->bankah;
    EXPECT_EQ(d.FieldByName("ISLEMTUR").asString(), "31");
    EXPECT_EQ(d.FieldByName("KA").asString(), "B");
    EXPECT_EQ(d.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(d.FieldByName("KHDOVKOD").asString(), "TL");
    EXPECT_EQ(d.FieldByName("YETKIKODU").asString(), "ANK");
    EXPECT_EQ(d.FieldByName("TARIH").asDateTime(), day(2024, 3, 5));
    EXPECT_GT(d.FieldByName("BREFNO").asFloat(), 0);
    // Null is tested apart from the value, because an amount that is merely empty might also read
    // as 0.
    for (const char* amount : {"TUTAR", "TUTARTL", "KHTUTAR"}) {
        EXPECT_FALSE(d.FieldByName(amount).isNull()) << amount;
        EXPECT_EQ(d.FieldByName(amount).asFloat(), 0) << amount;
    }
    d.FieldByName("TUTAR").setValue(40);
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 40);
    // A new row in dollars takes the day's selling rate.
    d.FieldByName("DOVKOD").setValue("D");
    // Set after the currency, so the local amount is worked out at the new rate: 10 x 32 = 320.
    d.FieldByName("TUTAR").setValue(10);
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 320);
    f->btncancel->click();

    // DOVKOD stands before TUTAR for the same reason; in the opposite order the amount would be
    // entered while the row is still in TL.
    EXPECT_EQ(saveNew(*f, {{"BKODU", "BUSD"}, {"DOVKOD", "D"}, {"TUTAR", 10}, {"ISLEMTUR", "35"}, {"KODU", "C2"},
                           {"PRJNO", 3}}),
              QStringList{});
    // FIRMA, PRJKOD and XDOVKUR were not typed. They are found from account C2, project 3 and the
    // rate.
    EXPECT_EQ(d.FieldByName("FIRMA").asString(), "Ege");
    EXPECT_EQ(d.FieldByName("PRJKOD").asString(), "Depo inşaatı");
    EXPECT_EQ(d.FieldByName("XDOVKUR").asFloat(), 32);
    // A stored row keeps the local amount its user gave it.
    d.Edit();
    d.FieldByName("TUTARTL").setValue(330);
    // At rate 32 the new amount would give 352, but the 330 typed by hand has to stay.
    d.FieldByName("TUTAR").setValue(11);
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 330);
    f->btncancel->click();
    QStringList captions;
    for (QLabel* l : f->GirisPaneli->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains("Tutar (TL)"));
}

TEST_F(Bnkh01Test, TheTwoModesListTheirKindsAndOpenFromTheirMenuCodes)
{
    // The kinds are mixed over the numbers, so neither mode can pass by listing a run of
    // neighbouring rows.
    for (const auto& [no, kind] : {std::pair{1, "31"}, std::pair{2, "44"}, std::pair{3, "43"}, std::pair{4, "35"}})
        insert("BANKAH", {{"BREFNO", no}, {"BKODU", "B1"}, {"TARIH", day(2024, 3, 1)}, {"KA", "B"}, {"ISLEMTUR", kind},
                          {"TUTAR", 10}, {"TUTARTL", 10}, {"DOVKOD", "TL"}});
    // Walks the form's own query. The numbers are sorted, so the test does not depend on the order
    // of the list.
    const auto listed = [](Tfbnkh01& f) {
        QStringList out;
        for (f.qry->First(); !f.qry->Eof(); f.qry->Next()) out << f.qry->FieldByName("BREFNO").asString();
        out.sort();
        return out;
    };
    Tfbnkh01* bank = open(0);
    EXPECT_EQ(listed(*bank), (QStringList{"1", "4"}));
    EXPECT_EQ(bank->ModulKodu, "M_BANKA_HAREKET");
    EXPECT_EQ(bank->EkranKodu, "0075");
    Tfbnkh01* card = open(1);
    EXPECT_EQ(listed(*card), (QStringList{"2", "3"}));
    EXPECT_EQ(card->ModulKodu, "M_BANKA_KKHAREKET");
    EXPECT_EQ(card->EkranKodu, "0076");
    // A caller's condition narrows the list to its row.
    Tfbnkh01* one = open(0, "BREFNO=4");
    EXPECT_EQ(listed(*one), QStringList{"4"});
    // By its class name, as the account movement list opens it.
    registerFinanceForms();
    // The condition has a named parameter here, so the seam must pass its value on as well as the
    // text.
    openDeclaredForm("Tfbnkh01", {.filtre = "BREFNO=:BREFNO", .parametreler = {{"BREFNO", 2}}, .ek = {{"KrediKartiModu", 1}}});
    Tfbnkh01* seamed = nullptr;
    // The call's result is not used, so the new form is searched for among the application's
    // widgets; it is the one not yet in opened.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tfbnkh01*>(w); f && !opened.contains(f)) seamed = f;
    ASSERT_TRUE(seamed);
    // Added by hand, since it did not come through open and would otherwise not be deleted.
    opened << seamed;
    EXPECT_EQ(listed(*seamed), QStringList{"2"});
}

TEST_F(Bnkh01Test, TheCardsOfTheRowOpenFromThePopUp)
{
    // Collects one line for each card asked for. The two openers stand in for the real forms, note
    // the options they receive and return no widget.
    QStringList calls;
    ScopedFormOpener cari(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        calls << "cari " + o.ek.value("kartTipi").toString() + " " + vx::testing::boundFilter(o)
                     + (o.liste == "1" ? " gizli" : "");
        return nullptr;
    });
    ScopedFormOpener banka("Tfbanka", [&](const FormOptions& o) -> QWidget* {
        calls << "banka " + o.tur + " " + o.filtre + " " + vx::testing::boundValues(o) + " " + o.liste
                     + (o.sorgu ? " sorgu" : "");
        return nullptr;
    });
    Tfbnkh01* f = open();
    EXPECT_EQ(saveNew(*f, {{"BKODU", "KK"}, {"ISLEMTUR", "47"}, {"TUTAR", 5}}), QStringList{});
    f->CariKart1->trigger(); // no account on the row: nothing opens
    f->BankaKart1->trigger();
    EXPECT_EQ(saveNew(*f, {{"BKODU", "B1"}, {"ISLEMTUR", "35"}, {"KODU", "C1"}, {"TUTAR", 5}}), QStringList{});
    f->CariKart1->trigger();
    f->BankaKart1->trigger();
    // Three calls for four triggers: the first row has no account code. The bank card is opened as
    // K for KK and as B for B1, the BK of the account.
    EXPECT_EQ(calls, (QStringList{"banka K BKODU=:BKODU BKODU=KK 1 sorgu", "cari K KODU=:KODU [C1] gizli",
                                  "banka B BKODU=:BKODU BKODU=B1 1 sorgu"}));
    // The actions were triggered directly above, so their keys are checked apart.
    EXPECT_EQ(f->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(f->BankaKart1->shortcut(), QKeySequence(Qt::Key_F9));
}

} // namespace
