/*
 * Checks the bank voucher (types 80 to 85) and the account voucher (types 71 to 76) from the
 * choice of a type to the saved, edited and deleted rows. Each form joins a header data set with a
 * line data set; a save writes both and, for some types, mirror rows into the cash or account
 * table, which the tests read back with SQL. start() opens a voucher with its first line, type()
 * fills lines and save() stores them, in that order. A refused save leaves the voucher open, so
 * the tests correct or cancel it before starting the next one.
 */
#include "finance/banka_haraketfisi.h"
#include "finance/cariharfisturusecimi.h"
#include "finance/caritopluhareket.h"
#include "finance/tests/moneydocsfixture.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <thread>
#include "testing/linekeys.h"

using namespace vx;
using vx::testing::day;

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

// Holds both voucher forms and the steps a user takes on them. start(), type() and save() work on
// the common base MoneyVoucherForm, so they serve either form; its fism is the header and fish the
// lines.
class VouchersTest : public vx::testing::MoneyDocsTest {
protected:
    // Guarded pointers: a form that was never opened is null and deleting it does nothing.
    ~VouchersTest() override
    {
        delete bank.data();
        delete account.data();
    }
    Tfbanka_haraketfisi* openBank()
    {
        bank = banka_haraketfisiAc(false, false, QString(), QString(), nullptr);
        return bank;
    }
    Tfcaritopluhareket* openAccount()
    {
        account = caritopluhareketAc(false, false, QString(), QString(), nullptr);
        return account;
    }
    // A new voucher of the type, chosen with the chooser's button.
    void start(MoneyVoucherForm& f, const QString& type)
    {
        // Has to be in place before the click on btnyeni, which opens the chooser and waits for
        // it. The buttons are told apart by their tooltip, the type number, because their captions
        // hold names.
        dialogs.onModal("TfcariharFisTuruSecimi", [type] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TfcariharFisTuruSecimi*>(w))
                    for (QPushButton* b : d->Dugmeler)
                        if (b->toolTip() == type) b->click();
            return 1;
        });
        f.btnyeni->click();
    }
    // Types the values into the current line (a new one when asked), as the grid does; the
    // messages shown.
    QStringList type(MoneyVoucherForm& f, const Values& values, bool newLine = false)
    {
        // Earlier messages are dropped, so the result holds just what these values caused.
        dialogs.clear();
        if (newLine) {
            // A line still being entered is posted before the next one is appended. Without
            // newLine a line in insert or edit state is simply continued, and only a line at rest
            // is put into edit state first.
            if (f.fish.State() != DataSetState::Browse) f.fish.Post();
            f.fish.Append();
        } else if (f.fish.State() == DataSetState::Browse) {
            f.fish.Edit();
        }
        // The order of the values counts, because setting a field can make the form fill others.
        // ISLEMTUR given after BORC, for example, replaces the kind that the amount brought along.
        for (const auto& [field, v] : values) f.fish.FieldByName(field).setValue(v);
        return dialogs.texts();
    }
    QStringList save(MoneyVoucherForm& f)
    {
        // Returns the messages of this save alone; an empty list means that it went through
        // without a word.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    QPointer<Tfbanka_haraketfisi> bank;
    QPointer<Tfcaritopluhareket> account;
};

TEST_F(VouchersTest, EachBankVoucherTypeTakesItsColumnAndGivesItsKind)
{
    struct Case {
        const char *type, *column;
        QString refusal;  // the warning of a refused column
        const char *kind, *ba, *hestur;
    };
    // Types 80 and 83 take both columns and draw the kind from the one used: on 80 a BORC gives 31
    // and an ALACAK 32. The other four take one column and have one kind. BORC goes with side B
    // and BCHS, ALACAK with side A and ACHS.
    const Case cases[] = {
        {"80", "BORC", {}, "31", "B", "BCHS"},
        {"80", "ALACAK", {}, "32", "A", "ACHS"},
        {"81", "BORC", {}, "35", "B", "BCHS"},
        {"81", "ALACAK", "Alacak Girmeyiniz.", "35", "B", "BCHS"},
        {"82", "BORC", "Borç Girmeyiniz.", "36", "A", "ACHS"},
        {"82", "ALACAK", {}, "36", "A", "ACHS"},
        {"83", "BORC", {}, "37", "B", "BCHS"},
        {"83", "ALACAK", {}, "38", "A", "ACHS"},
        {"84", "BORC", "Borç Girmeyiniz.", "39", "A", "ACHS"},
        {"84", "ALACAK", {}, "39", "A", "ACHS"},
        {"85", "BORC", {}, "40", "B", "BCHS"},
        {"85", "ALACAK", "Alacak Girmeyiniz.", "40", "B", "BCHS"},
    };
    ASSERT_TRUE(openBank());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.column);
        start(*bank, c.type);
        ASSERT_EQ(bank->bankaharm.State(), DataSetState::Insert);
        EXPECT_EQ(bank->bankaharm.FieldByName("FISADI").asString(),
                  value("SELECT FISKOD FROM STKFISTIP WHERE FISNO=:N", {{"N", c.type}}).toString());
        DataSet& l = bank->bankah;
        EXPECT_EQ(l.FieldByName("KA").asString(), "B");
        // Only the cash type, 80, proposes a cash box.
        EXPECT_EQ(l.FieldByName("KASAKOD").asString(), QString(c.type) == "80" ? "K1" : "");
        EXPECT_EQ(type(*bank, {{c.column, 250}}), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
        // A refused amount is set back to zero, and so are the amounts derived from it.
        EXPECT_EQ(l.FieldByName(c.column).asFloat(), c.refusal.isEmpty() ? 250 : 0);
        EXPECT_EQ(l.FieldByName("TUTAR").asFloat(), c.refusal.isEmpty() ? 250 : 0);
        EXPECT_EQ(l.FieldByName("TUTARTL").asFloat(), c.refusal.isEmpty() ? 250 : 0);
        // The three codes are compared as one string. Type 81 with a refused ALACAK still reads
        // 35BBCHS, as its kind does not depend on the amount.
        EXPECT_EQ(l.FieldByName("ISLEMTUR").asString() + l.FieldByName("BA").asString() + l.FieldByName("HESTUR").asString(),
                  c.refusal.isEmpty() || QString(c.type) != "80" ? QString(c.kind) + c.ba + c.hestur : QString());
        // Back to browsing, so that the next case can start a new voucher.
        bank->btncancel->click();
    }
}

TEST_F(VouchersTest, ABankVoucherWritesItsLinesAndTheirMirrorsAndDeletesThem)
{
    ASSERT_TRUE(openBank());
    start(*bank, "80");
    // The number is known from the start, before the first save; the saved lines must carry it as
    // BFISNO.
    const double no = bank->fisNo();
    EXPECT_EQ(type(*bank, {{"BKODU", "B1"}, {"BORC", 500}, {"ACIKLAMA", "Yatan"}}), QStringList{});
    EXPECT_EQ(type(*bank, {{"BKODU", "B2"}, {"ALACAK", 200}, {"KASAKOD", "K1"}, {"EVRAK", "E-2"}}, true), QStringList{});
    EXPECT_EQ(save(*bank), QStringList{});
    EXPECT_EQ(bank->bankaharm.State(), DataSetState::Browse);
    // The first line was typed without a cash box and still holds K1, the one type 80 proposes.
    // BHREFNO is 0 on both lines.
    EXPECT_EQ(rows("SELECT BKODU, ISLEMTUR, BA, HESTUR, TUTAR, KA, BFISNO, COALESCE(KASAKOD,''), BHREFNO FROM BANKAH "
                   "ORDER BY BREFNO"),
              (QStringList{QStringLiteral("B1|31|B|BCHS|500|B|%1|K1|0").arg(no),
                           QStringLiteral("B2|32|A|ACHS|200|B|%1|K1|0").arg(no)}));
    // One cash row for each line, with the bank code as KODU, the same side and amount, and the
    // line's text as description. The second line had no text, so its cell is empty.
    EXPECT_EQ(rows("SELECT KASAKOD, KODU, BA, TUTAR, CACIKLAMA FROM KASAH ORDER BY KREFNO"),
              (QStringList{"K1|B1|B|500|Yatan", "K1|B2|A|200|"}));
    // Kept to show below that saving again does not renumber a bank line. Account lines behave
    // differently and get new numbers with each save.
    const QStringList numbers = rows("SELECT BREFNO FROM BANKAH ORDER BY BREFNO");
    // The lines come back from the database, each keeping its number.
    EXPECT_EQ(bank->bankah.RecordCount(), 2);

    // The second line removed: its cash row goes with it, the first line keeps its number.
    bank->btnedit->click();
    // Last() moves to the B2 line, so that the first one is left to be compared with its old
    // number.
    bank->bankah.Last();
    bank->bankah.Delete();
    EXPECT_EQ(save(*bank), QStringList{});
    EXPECT_EQ(rows("SELECT BREFNO FROM BANKAH"), QStringList{numbers[0]});
    EXPECT_EQ(rows("SELECT KODU FROM KASAH"), QStringList{"B1"});

    // An incoming transfer writes the account row on the line's account.
    start(*bank, "81");
    EXPECT_EQ(type(*bank, {{"BKODU", "B1"}, {"KODU", "C1"}, {"BORC", 100}}), QStringList{});
    EXPECT_EQ(save(*bank), QStringList{});
    // The mirror has the opposite side: the bank line is B, the account row A. With no text typed,
    // the description is the bank code in brackets.
    EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, ICINSI, KA, CACIKLAMA FROM CARIHAR"), QStringList{"C1|A|100|F|B|(B1)"});

    dialogs.clear();
    // The answer is set before the click, because the delete asks for confirmation. Only the
    // transfer voucher goes; the first voucher stays with its one line.
    dialogs.answer(mrYes);
    bank->btniptal->click();
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("BANKAH"), 1);
    EXPECT_EQ(count("BANKAHARM"), 1);
    // Two bank lines have gone in this test, one removed in an edit and one with its voucher, and
    // a single 'D' entry is expected.
    EXPECT_EQ(value("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA='BANKAH' AND TIP='D'").toInt(), 1);
}

// The voucher's revision copies: "I" once a new voucher is saved, "U" before an edit is, "D"
// before the delete; the lines are read back after a cancel and a delete.
TEST_F(VouchersTest, TheVouchersCopiesFollowItsSavesAndItsDelete)
{
    ASSERT_TRUE(openBank());
    start(*bank, "80");
    EXPECT_EQ(type(*bank, {{"BKODU", "B1"}, {"BORC", 500}}), QStringList{});
    EXPECT_EQ(save(*bank), QStringList{});
    bank->btnedit->click();
    EXPECT_EQ(type(*bank, {{"BKODU", "B2"}, {"BORC", 100}}, true), QStringList{});
    // The added line is posted, yet the cancel still takes it back, because posted lines reach the
    // database only when the voucher is saved.
    bank->bankah.Post();
    EXPECT_EQ(bank->bankah.RecordCount(), 2);
    bank->btncancel->click();
    EXPECT_EQ(bank->bankah.RecordCount(), 1);
    bank->btnedit->click();
    EXPECT_EQ(type(*bank, {{"ACIKLAMA", "Düzeltildi"}}), QStringList{});
    EXPECT_EQ(save(*bank), QStringList{});
    dialogs.clear();
    dialogs.answer(mrYes);
    bank->btniptal->click();
    // Edit was pressed twice but there is one "U": the cancelled edit leaves no copy.
    EXPECT_EQ(rows("SELECT LOGTIP FROM BANKAHARM_LOG ORDER BY LOGREFNO"), (QStringList{"I", "U", "D"}));
    EXPECT_EQ(bank->bankah.RecordCount(), 0);
}

// The outputs stand on the current line: the design list gets the lines, the voucher, every
// account card, the line's bank (the account voucher: its account) and its project; "Cari
// Kart" opens the line's account.
TEST_F(VouchersTest, TheOutputsStandOnTheCurrentLine)
{
    ASSERT_TRUE(openBank());
    start(*bank, "81");
    EXPECT_EQ(type(*bank, {{"BKODU", "B2"}, {"KODU", "C2"}, {"BORC", 100}}), QStringList{});
    EXPECT_EQ(save(*bank), QStringList{});
    std::vector<RaporListesiArgs> asked;
    // Requests for the design list land in asked instead of opening it. The redirection lasts as
    // long as list lives, so it also catches the account voucher's request further down.
    auto list = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) { asked.push_back(a); });
    bank->FisDizayni1->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].RKodu, "F_BANKAHARTOPLU");
    EXPECT_EQ(asked[0].SecDiz, "F");
    // Addresses are compared: the outputs get the form's own data sets, and with them the line the
    // user stands on, not a copy of the rows.
    EXPECT_EQ(asked[0].DetayData, &bank->bankah);
    EXPECT_EQ(asked[0].MasterData, &bank->bankaharm);
    EXPECT_EQ(asked[0].CariData->RecordCount(), 2);
    EXPECT_EQ(asked[0].KeyField, "KODU");
    EXPECT_EQ(asked[0].CariKod, "B2");
    EXPECT_EQ(asked[0].DigerNo, 0);
    QStringList opened;
    // Stands in for the account card while card lives. It notes the first parameter and the card
    // type, and returns null so that no window opens.
    ScopedFormOpener card("Tfcarikart2", [&](const FormOptions& o) -> QWidget* {
        opened << o.parametreler.front().second.toString() + "|" + o.ek.value("kartTipi").toString();
        return nullptr;
    });
    bank->CariKart1->trigger();
    EXPECT_EQ(opened, QStringList{"C2|K"});

    ASSERT_TRUE(openAccount());
    start(*account, "73");
    EXPECT_EQ(type(*account, {{"KODU", "C1"}, {"BORC", 50}}), QStringList{});
    // This voucher has not been saved; the design list is asked for all the same, with the account
    // of the line being typed.
    account->FisDizayni1->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].RKodu, "F_CARIHARTOPLU");
    EXPECT_EQ(asked[1].DetayData, &account->carihar);
    EXPECT_EQ(asked[1].CariKod, "C1");
    EXPECT_EQ(account->FisBasimi1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(account->FisDizayni1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
}

// A bank voucher whose lines are typed into the grid with the keys; the voucher's first
// line, started with the header, is the one typed into first.
TEST_F(VouchersTest, BankLinesTypedIntoTheGridWithTheKeysAreSaved)
{
    ASSERT_TRUE(openBank());
    // The window needs a size and has to be visible, because the keys go to the cells of a real
    // grid.
    bank->resize(1000, 600);
    bank->show();
    start(*bank, "80");
    const double no = bank->fisNo();
    DataGrid& g = *bank->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"BKODU", "B1"}, {"BORC", "500"}, {"ACIKLAMA", "Yatan"}}));
    // Still one row: the typed values went into the line that came with the header. The second
    // call has to add a row of its own.
    EXPECT_EQ(g.model()->rowCount(), 1);
    ASSERT_TRUE(vx::testing::typeLine(g, {{"BKODU", "B2"}, {"ALACAK", "200"}}));
    EXPECT_EQ(g.model()->rowCount(), 2);
    vx::testing::shotWhenAsked(*bank, "typed-bank-voucher");
    EXPECT_EQ(save(*bank), QStringList{});
    EXPECT_EQ(rows("SELECT BKODU, ISLEMTUR, BA, TUTAR, BFISNO, COALESCE(ACIKLAMA,'') FROM BANKAH ORDER BY BREFNO"),
              (QStringList{QStringLiteral("B1|31|B|500|%1|Yatan").arg(no), QStringLiteral("B2|32|A|200|%1|").arg(no)}));
}

TEST_F(VouchersTest, TheBankVoucherRefusesWhatItsLinesMayNotHold)
{
    ASSERT_TRUE(openBank());
    struct Case {
        const char* type;
        Values values;
        QStringList texts;
    };
    // Type 85 takes no account, expense code or cash box, so one extra field is enough for a
    // refusal. 81 needs an account and 80 a cash box; the empty KASAKOD clears the K1 that 80
    // proposes. ISLEMTUR stands after BORC, so that it is not overwritten by the kind that the
    // amount sets.
    const Case cases[] = {
        {"85", {{"BKODU", "BUSD"}, {"BORC", 10}}, {"Banka kartı para birimi farklı"}},
        {"85", {{"BORC", 10}}, {"Banka Kodu boş geçilemez."}},
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"KODU", "C1"}}, {"Cari hesap kodu girmeyiniz"}},
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"MASKOD", "YAKIT"}}, {"Masraf kodu girmeyiniz"}},
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"KASAKOD", "K1"}}, {"Kasa kodu girmeyiniz"}},
        {"81", {{"BKODU", "B1"}, {"BORC", 10}}, {"Cari hesap kodu giriniz"}},
        {"80", {{"BKODU", "B1"}, {"BORC", 10}, {"KASAKOD", ""}}, {"Kasa kodu giriniz"}},
        {"84", {{"BKODU", "B1"}, {"ALACAK", 10}, {"MASKOD", "GENEL"}}, {"Alt seviye masraf kodu giriniz"}},
        // The line's check wants a cash box on "41" and "44", the voucher's check refuses one.
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"ISLEMTUR", "44"}}, {"Kasa kodu giriniz"}},
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"ISLEMTUR", "44"}, {"KASAKOD", "K1"}}, {"Kasa kodu girmeyiniz"}},
        {"85", {{"BKODU", "B1"}, {"BORC", 10}, {"ISLEMTUR", "42"}}, {"Kredi kartı ile alım satım işlemleri buradan yapılamaz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(" ").toStdString());
        start(*bank, c.type);
        // Messages shown while typing are not looked at here; save() clears them and returns its
        // own.
        type(*bank, c.values);
        EXPECT_EQ(save(*bank), c.texts);
        // A refused voucher stays open with its values, so that the user can correct it.
        EXPECT_NE(bank->bankaharm.State(), DataSetState::Browse);
        bank->btncancel->click();
    }
    EXPECT_EQ(count("BANKAHARM") + count("BANKAH"), 0);
    // No lines at all.
    start(*bank, "85");
    // Drops the line that start() opened; the voucher then has a header only.
    bank->bankah.Cancel();
    EXPECT_EQ(save(*bank), QStringList{"Hareket giriniz."});
    bank->btncancel->click();
}

TEST_F(VouchersTest, ADocumentNumberBelongsToOneVoucher)
{
    ASSERT_TRUE(openBank());
    // The second pass repeats D-7 and is refused; the third shows that the refusal does not stand
    // in the way of another number.
    for (const auto& [evrak, texts] : {std::pair{"D-7", QStringList{}}, std::pair{"D-7", QStringList{"Aynı evrak no mevcut"}},
                                       std::pair{"D-8", QStringList{}}}) {
        start(*bank, "85");
        bank->bankaharm.FieldByName("EVRAKNO").setValue(evrak);
        type(*bank, {{"BKODU", "B1"}, {"BORC", 10}});
        EXPECT_EQ(save(*bank), texts);
        if (!texts.isEmpty()) bank->btncancel->click();
    }
    // The last one saved again with its own number.
    bank->btnedit->click();
    type(*bank, {{"BORC", 12}});
    EXPECT_EQ(save(*bank), QStringList{});
    EXPECT_EQ(rows("SELECT EVRAKNO FROM BANKAHARM ORDER BY BFISNO"), (QStringList{"D-7", "D-8"}));
}

// A code is looked up once per save: a line repeating a code that passed is not asked
// again, another line's code still is, and the next save looks every code up afresh.
TEST_F(VouchersTest, EachSaveChecksEveryCodeOfItsLines)
{
    insert("KASAM", {{"KASAKOD", "K2"}, {"KASAADI", "Şube kasası"}});
    ASSERT_TRUE(openBank());
    start(*bank, "80");
    // The first two lines share B1 and the proposed K1; the third has B2 and K2, so a check that
    // ended with the first cash box would miss it.
    type(*bank, {{"BKODU", "B1"}, {"BORC", 10}});
    type(*bank, {{"BKODU", "B1"}, {"BORC", 20}}, true);
    type(*bank, {{"BKODU", "B2"}, {"BORC", 30}, {"KASAKOD", "K2"}}, true);
    bank->bankah.Post();
    // The box is deleted after the lines were typed, so only the check made by the save can notice
    // it.
    db().exec("DELETE FROM KASAM WHERE KASAKOD='K2'");
    EXPECT_EQ(save(*bank), (QStringList{"Kasa kodu bulunamadı", "Kayıt İşlemi başarısız."}));
    EXPECT_EQ(count("BANKAHARM") + count("BANKAH") + count("KASAH"), 0);
    // The form still stands on the third line, the one with K2; changing that line alone makes the
    // voucher valid.
    type(*bank, {{"KASAKOD", "K1"}});
    EXPECT_EQ(save(*bank), QStringList{});
    EXPECT_EQ(rows("SELECT TUTAR FROM KASAH ORDER BY KREFNO"), (QStringList{"10", "20", "30"}));

    // K1 passed in the save before. If that result were kept, this unchanged voucher would be
    // saved with a box that no longer exists.
    db().exec("DELETE FROM KASAM WHERE KASAKOD='K1'");
    bank->btnedit->click();
    EXPECT_EQ(save(*bank), (QStringList{"Kasa kodu bulunamadı", "Kayıt İşlemi başarısız."}));
    // The failed save leaves the cash rows of the earlier one as they were.
    EXPECT_EQ(rows("SELECT TUTAR FROM KASAH ORDER BY KREFNO"), (QStringList{"10", "20", "30"}));
    bank->btncancel->click();
}

TEST_F(VouchersTest, AMirrorThatCannotBeWrittenLeavesNothingOfEitherVoucher)
{
    ASSERT_TRUE(openBank());
    start(*bank, "80");
    type(*bank, {{"BKODU", "B1"}, {"BORC", 500}});
    // Without its table the cash mirror cannot be written, so the save fails partway. Header and
    // lines must then be gone too, which shows that they share a transaction with the mirror.
    db().exec("ALTER TABLE KASAH RENAME TO KASAH_X");
    QStringList texts = save(*bank);
    // Stops here when there is no message, because last() on an empty list is not allowed. Only
    // the last text is compared, as others may come before it.
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(count("BANKAHARM") + count("BANKAH"), 0);
    bank->btncancel->click();

    ASSERT_TRUE(openAccount());
    start(*account, "71");
    type(*account, {{"KODU", "C1"}, {"ALACAK", 40}});
    texts = save(*account);
    // The name is restored before the counts, since they read KASAH as well.
    db().exec("ALTER TABLE KASAH_X RENAME TO KASAH");
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(count("CARIHARM") + count("CARIHAR") + count("KASAH"), 0);
    account->btncancel->click();
}

TEST_F(VouchersTest, EachAccountVoucherTypeTakesItsColumnSilently)
{
    struct Case {
        const char *type, *column;
        bool accepted;
        const char *ba, *icinsi;
    };
    // 71 and 74 take ALACAK, 72 and 73 BORC, while 75 and 76 take both and set the side from the
    // column used. The cash types 71 and 72 have ICINSI N, the others F.
    const Case cases[] = {
        {"71", "BORC", false, "A", "N"},  {"71", "ALACAK", true, "A", "N"}, {"72", "BORC", true, "B", "N"},
        {"72", "ALACAK", false, "B", "N"}, {"73", "BORC", true, "B", "F"},  {"73", "ALACAK", false, "B", "F"},
        {"74", "BORC", false, "A", "F"},  {"74", "ALACAK", true, "A", "F"}, {"75", "BORC", true, "B", "F"},
        {"75", "ALACAK", true, "A", "F"}, {"76", "BORC", true, "B", "F"},  {"76", "ALACAK", true, "A", "F"},
    };
    ASSERT_TRUE(openAccount());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.column);
        start(*account, c.type);
        ASSERT_EQ(account->cariharm.State(), DataSetState::Insert);
        DataSet& l = account->carihar;
        EXPECT_EQ(l.FieldByName("KA").asString(), "C");
        EXPECT_EQ(l.FieldByName("KASAKOD").asString(), QString(c.icinsi) == "N" ? "K1" : "");
        // No message in either case: unlike on the bank voucher, a refused amount just goes back
        // to zero.
        EXPECT_EQ(type(*account, {{c.column, 80}}), QStringList{});
        EXPECT_EQ(l.FieldByName(c.column).asFloat(), c.accepted ? 80 : 0);
        EXPECT_EQ(l.FieldByName("TUTAR").asFloat(), c.accepted ? 80 : 0);
        EXPECT_EQ(l.FieldByName("ICINSI").asString(), c.icinsi);
        if (c.accepted || QString(c.type) < "75") {
            EXPECT_EQ(l.FieldByName("BA").asString(), c.ba);
        }
        account->btncancel->click();
    }
}

TEST_F(VouchersTest, ATransferVoucherBalancesToTheMoneyDecimals)
{
    ASSERT_TRUE(openAccount());
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, double>> lines;
        QStringList texts;
    };
    // The first voucher is 0.01 apart and is refused. In the second, the binary sum 0.1 + 0.2 is
    // 0.30000000000000004, so a plain comparison with 0.3 would refuse it too. Type 73 has debit
    // lines only and needs no balance.
    const Case cases[] = {
        {"75", {{"BORC", 100}, {"ALACAK", 99.99}}, {"Borç ve Alacak Toplamı Eşit Olmalıdır."}},
        // 0.1 + 0.2 is not 0.3 in binary; to the cent it is.
        {"75", {{"BORC", 0.1}, {"BORC", 0.2}, {"ALACAK", 0.3}}, {}},
        {"73", {{"BORC", 100}, {"BORC", 99.99}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join("").toStdString());
        start(*account, c.type);
        bool first = true;
        for (const auto& [column, v] : c.lines) {
            // The first pair goes into the line that start() opened, each later one into a new
            // line.
            type(*account, {{"KODU", "C1"}, {column, v}}, !first);
            first = false;
        }
        EXPECT_EQ(save(*account), c.texts);
        if (!c.texts.isEmpty()) account->btncancel->click();
    }
    // Two of the three vouchers were saved; the unbalanced one left nothing.
    EXPECT_EQ(count("CARIHARM"), 2);
}

TEST_F(VouchersTest, CashLinesKeepOneCashRowEachAcrossSaves)
{
    ASSERT_TRUE(openAccount());
    start(*account, "71");
    type(*account, {{"KODU", "C1"}, {"ALACAK", 40}, {"CACIKLAMA", "Tahsilat"}});
    type(*account, {{"KODU", "C2"}, {"ALACAK", 60}}, true);
    EXPECT_EQ(save(*account), QStringList{});
    const QStringList first = rows("SELECT CREFNO FROM CARIHAR ORDER BY CREFNO");
    EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, ICINSI, KA, KASAKOD, CFISNO FROM CARIHAR ORDER BY CREFNO"),
              (QStringList{QStringLiteral("C1|A|40|N|C|K1|%1").arg(account->fisNo()),
                           QStringLiteral("C2|A|60|N|C|K1|%1").arg(account->fisNo())}));
    EXPECT_EQ(rows("SELECT KASAKOD, KODU, BA, TUTAR, KA, CACIKLAMA FROM KASAH ORDER BY KREFNO"),
              (QStringList{"K1|C1|A|40|C|Tahsilat", "K1|C2|A|60|C|"}));
    // Saved again without a change. The account lines are written anew and get new numbers, so the
    // cash rows have to follow.
    account->btnedit->click();
    EXPECT_EQ(save(*account), QStringList{});
    const QStringList second = rows("SELECT CREFNO FROM CARIHAR ORDER BY CREFNO");
    EXPECT_EQ(second.size(), 2);
    for (const QString& n : second) EXPECT_FALSE(first.contains(n));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), QStringList{"2"});
    // Two rows in all and two that match a current CREFNO: no cash row is left pointing at an old
    // line, and none is doubled.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH WHERE CREFNO IN (SELECT CREFNO FROM CARIHAR)"), QStringList{"2"});

    dialogs.clear();
    dialogs.answer(mrYes);
    account->btniptal->click();
    EXPECT_EQ(count("CARIHARM") + count("CARIHAR") + count("KASAH"), 0);
    // Two entries, as many as the deleted voucher has lines.
    EXPECT_EQ(value("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA='CARIHAR' AND TIP='D'").toInt(), 2);
}

TEST_F(VouchersTest, AnExpenseCodeStaysOnlyOnDebitLinesAndADashIsNoNumber)
{
    ASSERT_TRUE(openAccount());
    start(*account, "72");
    type(*account, {{"KODU", "C1"}, {"BORC", 30}, {"MASKOD", "YAKIT"}});
    account->cariharm.FieldByName("EVRAKNO").setValue("-");
    // The dash is emptied as soon as it is set, before the save.
    EXPECT_EQ(account->cariharm.FieldByName("EVRAKNO").asString(), "");
    EXPECT_EQ(save(*account), QStringList{});
    EXPECT_EQ(rows("SELECT MASKOD FROM CARIHAR"), QStringList{"YAKIT"});
    EXPECT_EQ(rows("SELECT COALESCE(EVRAKNO,'') FROM CARIHARM"), QStringList{""});
    start(*account, "75");
    type(*account, {{"KODU", "C1"}, {"ALACAK", 30}, {"MASKOD", "YAKIT"}});
    // A type 75 voucher has to balance, so a debit of 30 is needed for the save to pass. The
    // credit line loses its expense code on the way to the table.
    type(*account, {{"KODU", "C2"}, {"BORC", 30}}, true);
    EXPECT_EQ(save(*account), QStringList{});
    EXPECT_EQ(rows("SELECT KODU, BA, COALESCE(MASKOD,'') FROM CARIHAR WHERE CFISNO=:N ORDER BY KODU",
                   {{"N", account->fisNo()}}),
              (QStringList{"C1|A|", "C2|B|"}));
}

TEST_F(VouchersTest, AForeignLineKeepsTheLocalAmountOfTheDayItWasTyped)
{
    // The voucher is dated 27 February, when the rate was 30, but the line takes the later 32: 10
    // * 32 = 320, not 300.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 2, 27)}, {"SATIS", 30}});
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 5)}, {"SATIS", 32}});
    ASSERT_TRUE(openAccount());
    start(*account, "73");
    account->cariharm.FieldByName("TARIH").setValue(day(2024, 2, 27));
    type(*account, {{"KODU", "C1"}, {"DOVKOD", "D"}, {"BORC", 10}});
    EXPECT_EQ(account->carihar.FieldByName("TUTARTL").asFloat(), 320);
    EXPECT_EQ(save(*account), QStringList{});
    EXPECT_EQ(rows("SELECT HTARIH, TUTAR, TUTARTL, DOVKOD FROM CARIHAR"),
              QStringList{value("SELECT HTARIH FROM CARIHAR").toString() + "|10|320|D"});
    EXPECT_EQ(value("SELECT HTARIH FROM CARIHAR").toDateTime(), day(2024, 2, 27));
}

TEST_F(VouchersTest, TheLineChecksOfTheAccountVoucher)
{
    ASSERT_TRUE(openAccount());
    start(*account, "71");
    // No KODU is given, while the cash box proposed by type 71 is present, so the account code is
    // what the first save complains about.
    type(*account, {{"ALACAK", 10}});
    EXPECT_EQ(save(*account), QStringList{"Cari Kod boş geçilemez."});
    // Continues the same line, which the refused save left open: the code is now there and the
    // cash box is cleared, so the next check speaks up.
    type(*account, {{"KODU", "C1"}, {"KASAKOD", ""}});
    EXPECT_EQ(save(*account), QStringList{"Kasa kodu giriniz"});
    account->btncancel->click();
    start(*account, "73");
    // An account without an amount in either column.
    type(*account, {{"KODU", "C1"}});
    EXPECT_EQ(save(*account), QStringList{"Borç ya da Alacak sıfırdan büyük olmalıdır."});
    account->btncancel->click();
    start(*account, "73");
    account->carihar.Cancel();
    EXPECT_EQ(save(*account), QStringList{"Hareket girilmemiş"});
    account->btncancel->click();
    EXPECT_EQ(count("CARIHARM"), 0);
}

TEST_F(VouchersTest, TheChooserShowsTheTypesOfItsVoucherAndEscapeStartsNone)
{
    ASSERT_TRUE(openAccount());
    ASSERT_TRUE(openBank());
    for (MoneyVoucherForm* f : {static_cast<MoneyVoucherForm*>(account.data()), static_cast<MoneyVoucherForm*>(bank.data())}) {
        QStringList codes, captions;
        QList<QRect> places;
        int height = 0;
        // Notes the chooser's buttons and then leaves it with Escape. It is shown first, so that
        // sizes and positions are those on screen and the key reaches a visible window. The result
        // that Escape sets is handed back as the answer.
        dialogs.onModal("TfcariharFisTuruSecimi", [&] {
            TfcariharFisTuruSecimi* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<TfcariharFisTuruSecimi*>(w)) d = c;
            if (!d) return 0;
            d->show();
            height = d->height();
            for (QPushButton* b : d->Dugmeler) {
                codes << b->toolTip();
                captions << b->text();
                places << b->geometry();
            }
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        dialogs.clear();
        f->btnyeni->click();
        // No type was chosen, so no header may have been started.
        EXPECT_EQ(f->fism.State(), DataSetState::Browse);
        EXPECT_EQ(dialogs.texts(), QStringList{});
        if (f == account)
            EXPECT_EQ(captions, (QStringList{"&Nakit Tahsilat", "N&akit Ödeme", "&Borç Dekont", "A&lacak Dekont",
                                             "&Virman Fişi", "Cari &Açılış Fişi"}));
        else
            EXPECT_EQ(codes, (QStringList{"80", "81", "82", "83", "84", "85"}));
        // The positions below use last(), which needs at least one button.
        ASSERT_EQ(places.size(), 6);
        int top = 10;
        for (const QRect& r : places) {
            EXPECT_EQ(r.size(), QSize(150, 40));
            EXPECT_EQ(r.top(), top);
            // QRect's bottom() is the last row inside the rectangle, so + 1 gives the first one
            // below it, and 2 more is the gap. From 10 with buttons 40 high the tops are 10, 52,
            // 94, 136, 178 and 220; the last ends at 260, and 40 below that gives a height of 300.
            top = r.bottom() + 1 + 2;
        }
        EXPECT_EQ(height, places.last().bottom() + 1 + 40);
    }
    EXPECT_EQ(count("CARIHARM") + count("BANKAHARM"), 0);
}

// Two workstations each on a connection of their own draw voucher numbers at the same time.
TEST_F(VouchersTest, TwoUsersSavingAtOnceGetDistinctNumbers)
{
    QStringList mine, theirs;
    // Draws a number and inserts the header that uses it within one transaction, 20 times over.
    // Number and row are committed together, so the other connection meets either both or neither.
    const auto saveMany = [](Database& conn, QStringList& numbers) {
        for (int i = 0; i < 20; ++i) {
            Transaction t(conn);
            const double no = u4NumaraAlBag("CARIHARCFISNO", "CARIHARM", "CFISNO", conn);
            conn.exec("INSERT INTO CARIHARM (CFISNO, FISTURU) VALUES (:N, '73')", {{"N", no}});
            t.commit();
            numbers << QString::number(no);
        }
    };
    // A connection belongs to the thread that opens it.
    std::thread a([&] {
        auto other = firm.connect();
        saveMany(*other, theirs);
    });
    // Runs on the test's own connection while the thread is at work, so that the two compete for
    // the same counter.
    saveMany(db(), mine);
    // theirs is filled by the thread and may be read only after it has ended.
    a.join();
    QStringList all = mine + theirs;
    all.removeDuplicates();
    // A number drawn twice would vanish with the duplicates and leave fewer than 40.
    EXPECT_EQ(all.size(), 40);
    EXPECT_EQ(count("CARIHARM"), 40);
}

TEST_F(VouchersTest, TheMenuCodesOpenTheVouchers)
{
    // Asserted first, because the lines after it use the result as a pointer.
    ASSERT_TRUE(formOfMenuCode("161101"));
    EXPECT_EQ(formOfMenuCode("161101")->declaration.formClass, "Tfbanka_haraketfisi");
    EXPECT_TRUE(formOfMenuCode("161101")->declaration.queryFirst);
    ASSERT_TRUE(formOfMenuCode("1602"));
    EXPECT_EQ(formOfMenuCode("1602")->declaration.module, "M_CARI_HARFIS");
    ASSERT_TRUE(openAccount());
    EXPECT_EQ(account->windowTitle(), "Cari Hareket Fişi");
    ASSERT_TRUE(openBank());
    EXPECT_EQ(bank->windowTitle(), "Banka Haraket Fişi");
}

} // namespace
