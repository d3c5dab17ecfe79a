/*
 * Exercises the voucher form from the type chooser to saving and deleting, mostly by setting
 * dataset fields and clicking the form's buttons, and in one test with real keys. A voucher is a
 * header in MHFISM with lines in MHFISH: start() chooses a type and opens both for insert, type()
 * and line() fill the lines, and save() writes them. Dialogs are answered from a queue, so answers
 * must be put in before the click and in the order of the questions. A save ends as Done, as
 * Refused by a check before writing, or as Failed inside the write. The last tests bring in a
 * second database connection to show what happens when two users save at once.
 */
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/u4numara.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/datasetmodel.h"
#include "framework/formregistry.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/tests/ledgerfixture.h"
#include "ledger/tests/voucherform.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <future>
#include <thread>

using namespace vx;
using vx::testing::VoucherForm;

namespace {

// Shown last after an unsuccessful save, behind the message that gives the reason if there is one,
// for refusals and failures alike.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

TEST_F(VoucherForm, ANewVoucherTakesItsTypeNumberAndDefaults)
{
    // Both numbers of the new voucher continue from this row: FISNO 7 leads to 8, and 000041 leads
    // to 000042 with its leading zeros kept at a width of six.
    insert("MHFISM", {{"FISNO", 7}, {"EVRAKNO", "000041"}, {"KAYNAK", "M"}});
    param("MHEVRCHRSAY", "6");
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), "Muhasebe Fişleri");
    EXPECT_EQ(form->EkranKodu, "1252");
    EXPECT_EQ(form->ModulKodu, "M_MUH_FIS");
    // Escape in the chooser: no voucher at all.
    dialogs.onModal("TfmhFisTuruSecimi", [] { return 0; });
    form->btnyeni->click();
    EXPECT_EQ(form->mhfism.State(), DataSetState::Browse);
    EXPECT_EQ(dialogs.texts(), QStringList{});

    start("52");
    ASSERT_EQ(form->mhfism.State(), DataSetState::Insert);
    const DataSet& h = form->mhfism;
    EXPECT_EQ(h.FieldByName("FISNO").asInteger(), 8);
    EXPECT_EQ(h.FieldByName("FISTURU").asString(), "52");
    EXPECT_EQ(h.FieldByName("EVRAKNO").asString(), "000042");
    EXPECT_EQ(h.FieldByName("KAYNAK").asString(), "M");
    EXPECT_EQ(h.FieldByName("KAPALI").asString(), "H");
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(h.FieldByName("DOVKUR").asFloat(), 1);
    EXPECT_EQ(h.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
    // The header's insert starts the first line as well. For type 52 that line already holds the
    // cash account, and it carries the header's number 8 before anything is saved.
    ASSERT_EQ(lines().State(), DataSetState::Insert);
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "100.01");
    EXPECT_EQ(lines().FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(lines().FieldByName("FISNO").asInteger(), 8);
    // The two menu entries belong to type 51 alone of the two types tried here, and their
    // visibility has to change with each new voucher, not just when the form opens.
    EXPECT_FALSE(form->Exceldenfiaktarm1->isVisible());
    EXPECT_FALSE(form->AlFiiOlutur1->isVisible());
    form->btncancel->click();
    start("51");
    EXPECT_TRUE(form->Exceldenfiaktarm1->isVisible());
    EXPECT_TRUE(form->AlFiiOlutur1->isVisible());
    EXPECT_EQ(form->mhfism.FieldByName("FISNO").asInteger(), 9); // the cancelled number stays a gap
}

// The chooser as shown: seven buttons in the type order, centred, 2 apart, in the theme's
// form colour; Escape leaves without a choice.
TEST_F(VoucherForm, TheTypeChooserShowsItsButtonsInTheThemeColour)
{
    // The colour lives in the session that all tests share. A destructor puts it back even when a
    // failed ASSERT leaves the test early.
    struct Restore {
        unsigned was = session().TemaRenkleri.LISTEZEMIN;
        ~Restore() { session().TemaRenkleri.LISTEZEMIN = was; }
    } restore;
    session().TemaRenkleri.LISTEZEMIN = 0xC0FFC0; // a pale green, nowhere a default
    ASSERT_TRUE(open());
    QStringList codes;
    QColor colour;
    QList<QRect> places;
    int height = 0;
    // Runs in place of the modal loop. The chooser is created inside the call under test, so it
    // has to be found among the top-level windows, and it is shown so that its layout gives the
    // buttons their real places.
    dialogs.onModal("TfmhFisTuruSecimi", [&] {
        TfmhFisTuruSecimi* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TfmhFisTuruSecimi*>(w)) d = c;
        if (!d) return 0;
        d->show();
        colour = d->palette().color(QPalette::Window);
        height = d->height();
        for (QPushButton* b : d->Dugmeler) {
            codes << b->toolTip();
            places << b->geometry();
        }
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_EQ(mhFisTuruSecimiAc(form), QString());
    EXPECT_EQ(codes, (QStringList{"51", "52", "53", "54", "55", "56", "69"}));
    EXPECT_EQ(colour, colorOfRef(0xC0FFC0));
    // Must stop the test on a mismatch, because places.last() below needs a list that isn't empty.
    ASSERT_EQ(places.size(), 7);
    int top = 10;
    for (const QRect& r : places) {
        EXPECT_EQ(r.size(), QSize(150, 40));
        EXPECT_EQ(r.top(), top);
        // QRect::bottom() is the last row inside the rectangle, so 1 leads to the row below it and
        // 2 more is the gap. From 10 the tops run 10, 52, 94 and so on to 262; the last button
        // ends at 301, which makes the expected height 301 + 1 + 40 = 342.
        top = r.bottom() + 1 + 2;
    }
    EXPECT_EQ(height, places.last().bottom() + 1 + 40);
}

TEST_F(VoucherForm, LineRules)
{
    ASSERT_TRUE(open());
    // Typing one amount fills its partner through the rate. At rate 30 a BORC of 100 gives a
    // BORCTL of 3000 and the other way round, and an ALACAKTL of 600 gives an ALACAK of 600 / 30 =
    // 20. The cash line of types 52 and 53 refuses the amount of the wrong side and leaves it at
    // 0.
    const struct Case {
        const char* type;
        // The side rule holds for the cash line only, which is the first line of the voucher. The
        // same ALACAK of 50 is refused there and accepted on a second line with another account.
        bool secondLine;
        const char* currency;
        double rate;
        const char* field;
        QVariant value;
        const char* message; // nullptr: none
        double borc, alacak, borctl, alacaktl, kur;
    } cases[] = {
        {"54", false, "USD", 30, "BORC", 100, nullptr, 100, 0, 3000, 0, 30},
        {"54", false, "USD", 30, "BORCTL", 3000, nullptr, 100, 0, 3000, 0, 30},
        {"54", false, "USD", 30, "ALACAK", 10, nullptr, 0, 10, 0, 300, 30},
        {"54", false, "USD", 30, "ALACAKTL", 600, nullptr, 0, 20, 0, 600, 30},
        {"52", false, "TL", 1, "ALACAK", 50, "Lütfen değer girmeyiniz", 0, 0, 0, 0, 1},
        {"52", true, "TL", 1, "ALACAK", 50, nullptr, 0, 50, 0, 50, 1},
        {"53", false, "TL", 1, "BORC", 50, "Lütfen değer girmeyiniz", 0, 0, 0, 0, 1},
        {"53", false, "TL", 1, "BORCTL", 50, nullptr, 50, 0, 50, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.field + (c.secondLine ? " line 2" : ""));
        start(c.type);
        if (c.secondLine) {
            newLine();
            type("HESAPKODU", "600.01");
        }
        // The currency goes in before the rate, because choosing the local currency sets the rate
        // to 1 and would overwrite one typed earlier.
        type("DOVKOD", c.currency);
        type("DOVKUR", c.rate);
        // Drops anything shown while the line was set up, so that only messages about the amount
        // under test are compared.
        dialogs.clear();
        type(c.field, c.value);
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{c.message} : QStringList{});
        EXPECT_DOUBLE_EQ(num("BORC"), c.borc);
        EXPECT_DOUBLE_EQ(num("ALACAK"), c.alacak);
        EXPECT_DOUBLE_EQ(num("BORCTL"), c.borctl);
        EXPECT_DOUBLE_EQ(num("ALACAKTL"), c.alacaktl);
        EXPECT_DOUBLE_EQ(num("DOVKUR"), c.kur);
        form->btncancel->click();
    }
    // The rate changed afterwards recomputes the local amount; the local currency forces 1.
    start("54");
    type("DOVKOD", "USD");
    type("DOVKUR", 30);
    type("BORC", 100);
    // BORC stays at 100 and the local amount follows the new rate: 100 x 31 = 3100.
    type("DOVKUR", 31);
    EXPECT_DOUBLE_EQ(num("BORCTL"), 3100);
    type("DOVKOD", "TL");
    EXPECT_DOUBLE_EQ(num("DOVKUR"), 1);
    // The local amount is kept when the currency becomes TL. Recomputing it from the old BORC at
    // rate 1 would have given 100.
    EXPECT_DOUBLE_EQ(num("BORCTL"), 3100);
    form->btncancel->click();
}

TEST_F(VoucherForm, CashAccountsOfReceiptsAndPayments)
{
    ASSERT_TRUE(open());
    start("52");
    dialogs.clear();
    // The first line of a receipt is its cash line, so an account outside the cash accounts is
    // refused and the column is emptied. It does not fall back to the 100.01 it held before.
    type("HESAPKODU", "600.01");
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen kasa hesabı seçiniz"});
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "");
    newLine();
    dialogs.clear();
    type("HESAPKODU", "100.01");
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen kasa hesabı seçmeyiniz"});
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "");
    // The mode of the account list follows the current line: 0 on the cash line, 1 on the lines
    // after it. Moving back to the first line below switches it again.
    EXPECT_EQ(form->hesapListeModu(), "1");
    dialogs.clear();
    type("HESAPKODU", "600");
    EXPECT_EQ(dialogs.texts(), QStringList{"Alt seviye hesap kodu giriniz\r\n600"});
    EXPECT_EQ(lines().FieldByName("HESAPKODU").asString(), "");
    dialogs.clear();
    // A cost centre needs an account on the line first. The refused 600 has just left HESAPKODU
    // empty, so this one is refused and cleared as well.
    type("MASMERKOD", "M1");
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen alt hesap seçiniz"});
    EXPECT_EQ(lines().FieldByName("MASMERKOD").asString(), "");
    type("HESAPKODU", "600.01");
    // The name is filled in from the chart once a code is accepted; nothing types it here.
    EXPECT_EQ(lines().FieldByName("HESAPADI").asString(), "600.01 hesabı");
    lines().First();
    EXPECT_EQ(form->hesapListeModu(), "0");
    form->btncancel->click();
}

TEST_F(VoucherForm, SaveRefusalsInOrderWriteNothing)
{
    // Gives the duplicate number something to collide with, and is the single voucher still
    // counted after each refusal.
    insert("MHFISM", {{"FISNO", 1}, {"EVRAKNO", "A-1"}, {"KAYNAK", "M"}});
    ASSERT_TRUE(open());
    const struct Case {
        const char* type;
        // Spoils a voucher in one way just before the save. Several cases leave a lone debit of 10
        // as well, yet only their own message appears, which shows that the document number, the
        // source and the period are checked before the balance.
        std::function<void(VoucherForm&)> fill;
        QStringList texts;
    } cases[] = {
        {"54", [](VoucherForm& t) { t.lines().Delete(); }, {"Hareket girilmemiş", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.line("120.01", 10, 0);
             t.form->mhfism.FieldByName("EVRAKNO").setValue("A-1");
         },
         {"Evrak no mevcut", kFailed}},
        {"54", [](VoucherForm& t) { t.type("HESAPKODU", "120.01"); }, {"Borç veya Alacak rakamı giriniz", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.type("BORC", 5);
             // The invalid state needs both sides filled at once, so the second value is written
             // with raw() and not typed like the first.
             t.raw("ALACAK", 5);
         },
         {"Borç veya Alacak rakamı giriniz", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.type("BORC", 5);
             // ALACAK stays empty here, so the line passes the check on the voucher currency and
             // is stopped by the separate check on the local amounts.
             t.raw("ALACAKTL", 5);
         },
         {"Dövizli Borç veya Alacak rakamı giriniz", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.type("BORC", 5);
             t.raw("DOVKUR", 0);
         },
         {"Döviz kurunu 0 veya daha küçük girmeyiniz", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.type("HESAPKODU", "120.01");
             t.type("BORC", 10.004);
             t.line("600.01", 0, 10); // equal only at the money decimals: still refused
             t.type("ALACAK", 9.99);
         },
         {"Borç Alacak toplamı eşit değil", kFailed}},
        {"56",
         [](VoucherForm& t) {
             t.type("HESAPKODU", "120.01");
             t.type("BORC", 10);
             // Type 56 may be saved unbalanced, so the user is asked where type 54 is refused
             // outright. Answering No must still end in a refusal.
             t.dialogs.answer(mrNo);
         },
         {"Borç Alacak toplamı eşit değil. Devam edecek misiniz?", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.line("120.01", 10, 0);
             t.form->mhfism.FieldByName("KAYNAK").setValue("C");
             // The foreign source brings up two dialogs in a row, a notice and then a question,
             // and the answers are queued in that order.
             t.dialogs.answer(mrOk);
             t.dialogs.answer(mrNo);
         },
         {"!!! Kaynak farklı !!!", "!!! Kaynak farklı !!!\r\n\r\nDevam edecek misiniz?", kFailed}},
        {"54",
         [](VoucherForm& t) {
             t.line("120.01", 10, 0);
             t.form->mhfism.FieldByName("TARIH").setValue(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
         },
         {"Dönem dışı, işlem yapamazsınız", kFailed}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        start(c.type);
        c.fill(*this);
        save();
        EXPECT_EQ(dialogs.texts(), c.texts);
        // Refused and not Failed: the check stopped the save before the write. The counts below
        // confirm that neither a header nor a line was left behind.
        EXPECT_EQ(form->lastSave(), RecordCycle::Result::Refused);
        EXPECT_EQ(count("MHFISM"), 1);
        EXPECT_EQ(count("MHFISH"), 0);
        form->btncancel->click();
    }
}

TEST_F(VoucherForm, SaveRewritesTheLinesAndStoresRoundedTotals)
{
    param("MUH_FISSIRA", "Hesap Kodu");
    ASSERT_TRUE(open());
    start("56");
    type("HESAPKODU", "600.01");
    // The third decimals here and on the next line tell stored line amounts from stored totals:
    // the lines keep what was typed, the header rounds it.
    type("ALACAK", 700.001);
    line("120.01", 500.004, 0);
    line("320.01", 0, 0);
    // Takes back a line that was never in the database, so the save must neither write it nor stop
    // at its zero amounts. The two lines counted after the save prove it.
    lines().Delete(); // a line taken back
    const double firstRef = value("SELECT MAX(REFNO) FROM MHFISH").toDouble();
    dialogs.answer(mrYes);
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{"Borç Alacak toplamı eşit değil. Devam edecek misiniz?"});
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // First save: every side reads 0, so account order alone.
    EXPECT_EQ(rows("SELECT SATIRNO, HESAPKODU, BA, FISTURU FROM MHFISH ORDER BY SATIRNO"),
              (QStringList{"1|120.01|0|56", "2|600.01|1|56"}));
    // The totals are rounded from 500.004 to 500 and from 700.001 to 700. The difference, 500 -
    // 700 = -200, goes into the credit balance and the debit balance stays 0.
    EXPECT_EQ(rows("SELECT TBORCTL, TALACAKTL, TBORCTLBAKIYE, TALACAKTLBAKIYE FROM MHFISM"),
              (QStringList{"500|700|0|-200"}));
    // The lines carry a copy of the header's date, so the two must agree after any save.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHFISH H JOIN MHFISM M ON M.FISNO=H.FISNO AND M.TARIH=H.TARIH").toInt(), 2);
    EXPECT_EQ(lines().RecordCount(), 2);
    // Saved again: the debit line first; every line numbered anew.
    const QStringList before = rows("SELECT REFNO FROM MHFISH");
    form->btnedit->click();
    // Only the header's date is changed; the query by date below shows that the save takes it over
    // into both lines.
    form->mhfism.FieldByName("TARIH").setValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    lines().First();
    type("HESAPKODU", "120.01"); // both lines on one account: the side decides
    lines().Next();
    type("HESAPKODU", "120.01");
    dialogs.answer(mrYes);
    save();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // The line still holds 500.004 after the second save, so the rounding never reaches the lines.
    EXPECT_EQ(rows("SELECT SATIRNO, BA, BORCTL FROM MHFISH ORDER BY SATIRNO"),
              (QStringList{"1|0|500.004", "2|1|0"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHFISH WHERE TARIH=:T", {{"T", QDateTime(QDate(2024, 4, 1), QTime(0, 0))}}).toInt(), 2);
    // A save deletes the stored lines and inserts them again under fresh numbers. Nothing may
    // therefore hold on to a line's REFNO across a save.
    for (const QString& r : rows("SELECT REFNO FROM MHFISH")) {
        EXPECT_FALSE(before.contains(r)) << r.toStdString();
        EXPECT_GT(r.toDouble(), firstRef);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHFISM_LOG").toInt() >= 1, true);
}

// A balanced voucher typed into the grid with the keys: the voucher's first line, started
// with the header, is typed into first.
TEST_F(VoucherForm, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    ASSERT_TRUE(open());
    // Key events need a real, visible cell to land in, so the form is given a size and shown
    // before typing.
    form->resize(1000, 600);
    form->show();
    start("56");
    DataGrid& g = *form->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"HESAPKODU", "120.01"}, {"BORC", "500"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"HESAPKODU", "600.01"}, {"ALACAK", "500"}}));
    // Two typed lines make two rows: the line started with the header was used for the first and
    // no empty row is left behind.
    EXPECT_EQ(g.model()->rowCount(), 2);
    save();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT HESAPKODU, BORCTL, ALACAKTL FROM MHFISH ORDER BY HESAPKODU"),
              (QStringList{"120.01|500|0", "600.01|0|500"}));
}

TEST_F(VoucherForm, DocumentNumbersAcrossTypes)
{
    // The stored vouchers are of type 52 and the new ones of type 54, so the clash on K-5 shows
    // that the number is looked up across types. An empty number and XXXXXXXXXX1 are stored too,
    // yet both may be used again.
    insert("MHFISM", {{"FISNO", 1}, {"FISTURU", "52"}, {"EVRAKNO", "K-5"}, {"KAYNAK", "M"}});
    insert("MHFISM", {{"FISNO", 2}, {"FISTURU", "52"}, {"EVRAKNO", ""}, {"KAYNAK", "M"}});
    insert("MHFISM", {{"FISNO", 3}, {"FISTURU", "52"}, {"EVRAKNO", "XXXXXXXXXX1"}, {"KAYNAK", "M"}});
    ASSERT_TRUE(open());
    const struct {
        const char* number;
        bool taken;
    } cases[] = {{"K-5", true}, {"", false}, {"XXXXXXXXXX1", false}, {"K-6", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        start("54");
        form->mhfism.FieldByName("EVRAKNO").setValue(c.number);
        type("HESAPKODU", "120.01");
        type("BORC", 10);
        line("600.01", 0, 10);
        save();
        EXPECT_EQ(dialogs.texts(), c.taken ? (QStringList{"Evrak no mevcut", kFailed}) : QStringList{});
        // A refused voucher stays open for editing and has to be cancelled before the next start.
        // A saved one needs no such step.
        if (c.taken) form->btncancel->click();
    }
    // Three vouchers were seeded and three of the four cases were saved.
    EXPECT_EQ(count("MHFISM"), 6);
}

TEST_F(VoucherForm, DeleteResetsOnlyItsOriginsRows)
{
    // Source B ties this voucher to BANKAH. The other rows are near misses: a bank row of voucher
    // 6, and an account row that has number 5 but belongs to another source.
    insert("MHFISM", {{"FISNO", 5}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KAYNAK", "B"}});
    insert("MHFISH", {{"REFNO", 1}, {"FISNO", 5}, {"HESAPKODU", "120.01"}, {"BORC", 1}});
    insert("BANKAH", {{"BREFNO", 1}, {"MHFISNO", 5}});
    insert("BANKAH", {{"BREFNO", 2}, {"MHFISNO", 6}});
    insert("CARIHAR", {{"CREFNO", 1}, {"MHFISNO", 5}});
    ASSERT_TRUE(open());
    // The list is a query of its own, so it is read again to be sure that it holds the inserted
    // row before Locate searches it.
    form->qry->Refresh();
    ASSERT_TRUE(form->qry->Locate("FISNO", 5));
    form->DBGrid1DblClick();
    EXPECT_EQ(lines().RecordCount(), 1);
    dialogs.clear();
    dialogs.answer(mrYes); // the delete's question
    dialogs.answer(mrOk);  // "!!! Kaynak farklı !!!"
    dialogs.answer(mrYes); // continue?
    form->btniptal->click();
    EXPECT_EQ(count("MHFISM"), 0);
    EXPECT_EQ(count("MHFISH"), 0);
    // The bank row of voucher 5 is free to be posted again. The row of voucher 6 and, in the next
    // check, the account row keep their numbers.
    EXPECT_EQ(rows("SELECT BREFNO, MHFISNO FROM BANKAH ORDER BY BREFNO"), (QStringList{"1|0", "2|6"}));
    EXPECT_EQ(rows("SELECT MHFISNO FROM CARIHAR"), QStringList{"5"});
}

// The delete's revision copy takes the voucher's lines with it: they go after the copy.
TEST_F(VoucherForm, TheDeletesRevisionCopyHoldsTheLines)
{
    insert("MHFISM", {{"FISNO", 7}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KAYNAK", "M"}});
    insert("MHFISH", {{"REFNO", 71}, {"FISNO", 7}, {"SATIRNO", 1}, {"HESAPKODU", "120.01"}, {"BORC", 5}});
    insert("MHFISH", {{"REFNO", 72}, {"FISNO", 7}, {"SATIRNO", 2}, {"HESAPKODU", "600.01"}, {"ALACAK", 5}});
    ASSERT_TRUE(open());
    form->qry->Refresh();
    ASSERT_TRUE(form->qry->Locate("FISNO", 7));
    form->DBGrid1DblClick();
    EXPECT_EQ(lines().RecordCount(), 2);
    dialogs.clear();
    dialogs.answer(mrYes); // the delete's question
    form->btniptal->click();
    EXPECT_EQ(count("MHFISM"), 0);
    EXPECT_EQ(count("MHFISH"), 0);
    EXPECT_EQ(rows("SELECT LOGTIP, FISNO FROM MHFISM_LOG"), QStringList{"D|7"});
    // The join goes through the copy's own keys, LOGREFNOUST to LOGREFNO, so it proves that the
    // copied lines hang on this header's copy. Had the lines been deleted before the copy was
    // made, it would return nothing.
    EXPECT_EQ(rows("SELECT H.LOGTIP, H.REFNO, H.HESAPKODU FROM MHFISH_LOG H JOIN MHFISM_LOG M ON M.LOGREFNO = H.LOGREFNOUST "
                   "ORDER BY H.REFNO"),
              (QStringList{"D|71|120.01", "D|72|600.01"}));
    // The form must let go of the deleted voucher's lines as well, not just the database.
    EXPECT_EQ(lines().RecordCount(), 0);
}

// Each origin letter resets its own table only; a hand-made voucher or an unknown letter none.
TEST_F(VoucherForm, EachOriginResetsItsOwnTable)
{
    firm.createTables({"KASAH", "CEKB", "KKM", "STKFIS"});
    // Cheque ("E") and note ("S") vouchers both post slips of CEKB.
    const struct Table {
        // A set of letters, searched with contains(): ES matches both E and S. X and M occur in
        // none of the sets, so no table is reset for them.
        const char* letters;
        const char* table;
        const char* key;
    } tables[] = {{"C", "CARIHAR", "CREFNO"}, {"K", "KASAH", "KREFNO"}, {"B", "BANKAH", "BREFNO"},
                  {"ES", "CEKB", "BOREFNO"},  {"R", "KKM", "REFNO"},     {"F", "STKFIS", "FISNO"}};
    int fisNo = 10;
    for (const char* kaynak : {"C", "K", "B", "E", "S", "R", "F", "X", "M"}) {
        SCOPED_TRACE(kaynak);
        ++fisNo;
        // One row of every table on this voucher, one on another.
        for (const Table& t : tables) {
            // Clears what the round before left, so that each table holds exactly two rows
            // whatever was reset then.
            db().exec(QStringLiteral("DELETE FROM %1").arg(t.table));
            for (const int k : {1, 2}) {
                // Row 1 belongs to the voucher about to be deleted and row 2 to voucher 999, which
                // must keep its number in all rounds.
                Params row{{t.key, k}, {"MHFISNO", k == 1 ? fisNo : 999}};
                if (QLatin1String(t.table) == QLatin1String("STKFIS")) row.push_back({"FISTURU", "1"});
                insert(t.table, row);
            }
        }
        insert("MHFISM", {{"FISNO", fisNo}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KAYNAK", kaynak}});
        if (!form) { ASSERT_TRUE(open()); }
        form->qry->Refresh();
        ASSERT_TRUE(form->qry->Locate("FISNO", fisNo));
        form->DBGrid1DblClick();
        dialogs.clear();
        dialogs.answer(mrYes); // the delete's question
        // A voucher entered by hand asks just the delete question; the others add the notice and
        // the question about their source. The queue has to match what is really asked.
        if (QLatin1String(kaynak) != QLatin1String("M")) {
            dialogs.answer(mrOk);  // "!!! Kaynak farklı !!!"
            dialogs.answer(mrYes); // continue?
        }
        form->btniptal->click();
        ASSERT_EQ(value("SELECT COUNT(*) FROM MHFISM WHERE FISNO=:F", {{"F", fisNo}}).toInt(), 0);
        for (const Table& t : tables) {
            const bool own = QString::fromLatin1(t.letters).contains(QLatin1String(kaynak));
            // For letter B, voucher 13, BANKAH must read 0 and 999 and the other five tables 13
            // and 999.
            EXPECT_EQ(rows(QStringLiteral("SELECT MHFISNO FROM %1 ORDER BY %2").arg(t.table, t.key)),
                      (QStringList{own ? "0" : QString::number(fisNo), "999"}))
                << t.table;
        }
    }
}

// The rewrite under each line order: the side first, then the order's columns; none keeps
// the lines as they stand.
TEST_F(VoucherForm, EachLineOrderRewritesTheLines)
{
    // The three debits share one account and differ in amount and note, so the order shows which
    // column decides. By amount they run 3, 4, 5; by note A, B, C, which is 4, 5, 3; by account
    // alone they keep their stored order 5, 3, 4. The credit line comes last in all three.
    const struct Case {
        const char* order;
        QStringList lines; // HESAPKODU|BORCTL|ACIKLAMA by SATIRNO
    } cases[] = {
        {"", {"600.01|0|K", "120.01|5|B", "120.01|3|C", "120.01|4|A"}},
        {"Sırasız", {"600.01|0|K", "120.01|5|B", "120.01|3|C", "120.01|4|A"}},
        {"Hesap Kodu", {"120.01|5|B", "120.01|3|C", "120.01|4|A", "600.01|0|K"}},
        {"Hesap+Tutar+Açıklama", {"120.01|3|C", "120.01|4|A", "120.01|5|B", "600.01|0|K"}},
        {"Hesap+Açıklama+Tutar", {"120.01|4|A", "120.01|5|B", "120.01|3|C", "600.01|0|K"}},
    };
    int fisNo = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        param("MUH_FISSIRA", c.order);
        ++fisNo;
        insert("MHFISM", {{"FISNO", fisNo}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KAYNAK", "M"}});
        const struct {
            const char* account;
            double debit, credit;
            const char* note;
        } stored[] = {{"600.01", 0, 12, "K"}, {"120.01", 5, 0, "B"}, {"120.01", 3, 0, "C"}, {"120.01", 4, 0, "A"}};
        // Makes the line numbers unique across the rounds, as the vouchers stay in the table:
        // voucher 21 gets 2101 to 2104. The debits 5 + 3 + 4 equal the credit of 12, so the save
        // raises no question about the balance.
        int n = 0;
        for (const auto& l : stored) {
            ++n;
            insert("MHFISH", {{"REFNO", fisNo * 100 + n}, {"FISNO", fisNo}, {"SATIRNO", n}, {"HESAPKODU", l.account},
                              {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"BORC", l.debit}, {"BORCTL", l.debit},
                              {"ALACAK", l.credit}, {"ALACAKTL", l.credit}, {"BA", l.credit ? 1 : 0}, {"ACIKLAMA", l.note}});
        }
        if (!form) { ASSERT_TRUE(open()); }
        form->PageControl1->setCurrentWidget(form->TabSheet2); // back to the list, as the user does
        form->qry->Refresh();
        ASSERT_TRUE(form->qry->Locate("FISNO", fisNo));
        form->DBGrid1DblClick();
        form->btnedit->click();
        // Touches the header alone. The lines are not edited, so a changed order can only come
        // from the rewrite during the save.
        form->mhfism.FieldByName("EVRAKNO").setValue(QStringLiteral("S-%1").arg(fisNo));
        save();
        ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(rows("SELECT HESAPKODU, BORCTL, ACIKLAMA FROM MHFISH WHERE FISNO=:F ORDER BY SATIRNO", {{"F", fisNo}}),
                  c.lines);
        // Whatever the order, the line numbers start at 1 and have no gaps.
        EXPECT_EQ(rows("SELECT SATIRNO FROM MHFISH WHERE FISNO=:F ORDER BY SATIRNO", {{"F", fisNo}}),
                  (QStringList{"1", "2", "3", "4"}));
    }
}

// A line the database refuses: the rewrite of a stored voucher rolls back whole.
TEST_F(VoucherForm, AFailingLineInsertLeavesTheStoredVoucherUnchanged)
{
    // The failure has to come from the database itself, so a trigger rejects lines with the note
    // HATA. The two engines need different SQL for it: SQLite takes the body inside the trigger,
    // while PostgreSQL needs a function first and then a trigger that calls it.
    if (db().dialect().engine() == Engine::SQLite) {
        // A trigger body holds its own ";": past the one-statement check.
        Query q(db());
        ASSERT_TRUE(q.raw().exec("CREATE TRIGGER MHFISH_HATA BEFORE INSERT ON MHFISH WHEN NEW.ACIKLAMA='HATA' "
                                 "BEGIN SELECT RAISE(ABORT, 'satir reddedildi'); END"));
    } else {
        db().exec("CREATE FUNCTION MHFISH_HATA() RETURNS trigger AS $$ BEGIN IF NEW.ACIKLAMA='HATA' THEN "
                  "RAISE EXCEPTION 'satir reddedildi'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db().exec("CREATE TRIGGER MHFISH_HATA BEFORE INSERT ON MHFISH FOR EACH ROW EXECUTE FUNCTION MHFISH_HATA()");
    }
    insert("MHFISM", {{"FISNO", 5}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KAYNAK", "M"},
                      {"TBORCTL", 10}, {"TALACAKTL", 10}});
    insert("MHFISH", {{"REFNO", 1}, {"FISNO", 5}, {"SATIRNO", 1}, {"HESAPKODU", "120.01"}, {"DOVKOD", "TL"},
                      {"DOVKUR", 1}, {"BORC", 10}, {"BORCTL", 10}});
    insert("MHFISH", {{"REFNO", 2}, {"FISNO", 5}, {"SATIRNO", 2}, {"HESAPKODU", "600.01"}, {"DOVKOD", "TL"},
                      {"DOVKUR", 1}, {"ALACAK", 10}, {"ALACAKTL", 10}, {"BA", 1}});
    const QString all = "SELECT REFNO, SATIRNO, HESAPKODU, BORCTL, ALACAKTL FROM MHFISH ORDER BY REFNO";
    const QStringList before = rows(all);
    ASSERT_TRUE(open());
    form->qry->Refresh();
    ASSERT_TRUE(form->qry->Locate("FISNO", 5));
    form->DBGrid1DblClick();
    form->btnedit->click();
    lines().Last();
    // Both sides are raised to 20, so the voucher passes the balance check and the trigger is the
    // only thing left to stop it.
    type("ALACAK", 20);
    lines().First();
    type("BORC", 20);
    type("ACIKLAMA", "HATA");
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{kFailed});
    // Failed and not Refused: the error came while the rows were being written, so the work
    // already done has to be rolled back.
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Failed);
    // Numbers, accounts and amounts are all as before, so even the deletion of the old lines was
    // undone. The header's totals, checked next, are still 10.
    EXPECT_EQ(rows(all), before);
    EXPECT_EQ(rows("SELECT TBORCTL, TALACAKTL FROM MHFISM"), QStringList{"10|10"});
    // The lines stay as typed; without the refused text the save goes through.
    ASSERT_EQ(lines().RecordCount(), 2);
    lines().First();
    type("ACIKLAMA", "Düzeltildi");
    save();
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // The retry works from the lines kept in the form, with both amounts at 20 and no need to type
    // them again.
    EXPECT_EQ(rows("SELECT SATIRNO, BORCTL, ALACAKTL FROM MHFISH ORDER BY SATIRNO"), (QStringList{"1|20|0", "2|0|20"}));
}

// Runs a step of another user when a given text is shown.
class RacingHost : public vx::testing::ScriptedDialogHost {
public:
    QString when;
    std::function<void()> step;
    int message(const QString& text, const QString& caption, int kind) override
    {
        // The exchange empties step before running it, so it happens once even when the same
        // question is shown again, as it is in the second save below.
        if (text == when && step) std::exchange(step, nullptr)();
        return ScriptedDialogHost::message(text, caption, kind);
    }
};

// Another user saves a voucher with the same document number while this one answers the
// unbalanced-total question: the number is checked again inside the save.
TEST_F(VoucherForm, TwoUsersNeverStoreOneDocumentNumberTwice)
{
    std::unique_ptr<Database> other = firm.connect();
    ASSERT_TRUE(open());
    // Type 56 with a single debit is unbalanced and may still be saved, which gives the save a
    // question to wait on.
    start("56");
    const QString number = form->mhfism.FieldByName("EVRAKNO").asString();
    type("HESAPKODU", "120.01");
    type("BORC", 10);
    RacingHost host;
    host.when = "Borç Alacak toplamı eşit değil. Devam edecek misiniz?";
    host.step = [&] {
        // Works on the second connection and commits before the question is answered, so this
        // user's save meets a finished voucher and not a lock.
        Transaction t(*other);
        const double fisNo = u4NumaraAlBag("MHFISMFISNO", "MHFISM", "FISNO", *other);
        const double refNo = u4NumaraAlBag("MHFISHREFNO", "MHFISH", "REFNO", *other);
        other->exec("INSERT INTO MHFISM (FISNO, FISTURU, EVRAKNO, KAYNAK) VALUES (:F, '54', :E, 'M')",
                    {{"F", fisNo}, {"E", number}});
        other->exec("INSERT INTO MHFISH (REFNO, FISNO) VALUES (:R, :F)", {{"R", refNo}, {"F", fisNo}});
        t.commit();
    };
    host.answer(mrYes);
    form->btnpost->click();
    // The first check ran before the question and found the number free. The message after the
    // question can therefore only come from the second check.
    EXPECT_EQ(host.texts(), (QStringList{host.when, "Evrak no mevcut", kFailed}));
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Failed);
    // The form had taken number 1 when the voucher was started, so the other user received 2.
    // Nothing of this user's voucher is stored yet.
    EXPECT_EQ(rows("SELECT FISNO, EVRAKNO FROM MHFISM"), QStringList{"2|" + number});
    // With another number the voucher saves under its own numbers.
    form->mhfism.FieldByName("EVRAKNO").setValue(number + "9");
    // The retry is a complete save, so the question about the balance comes again and needs its
    // own answer.
    host.answer(mrYes);
    form->btnpost->click();
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(rows("SELECT FISNO FROM MHFISM ORDER BY FISNO"), (QStringList{"1", "2"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM MHFISH").toInt(), count("MHFISH"));
}

// Another user, on a connection of its own in another thread, is in the middle of saving a
// voucher with the same document number when this user saves: this save waits for the other
// to commit and is then refused; the voucher and line numbers of the two never meet.
TEST_F(VoucherForm, ASaveWaitsForAnotherUsersVoucherWriteAndSeesItsNumber)
{
    ASSERT_TRUE(open());
    start("54");
    const QString number = form->mhfism.FieldByName("EVRAKNO").asString();
    const double ours = form->mhfism.FieldByName("FISNO").asFloat();
    type("HESAPKODU", "120.01");
    type("BORC", 10);
    line("600.01", 0, 10);
    // Two signals from the other thread: holding says that its rows are written but not committed,
    // and theirs later hands over its voucher number or the exception that ended it.
    std::promise<void> holding;
    std::promise<double> theirs;
    std::thread other([&] {
        try {
            // The connection is opened inside the thread that uses it, so the two users share no
            // database object.
            std::unique_ptr<Database> c = firm.connect();
            Transaction t(*c);
            // As the form's save: the counter's row first, then the number check, then the rows.
            c->exec("UPDATE NOLAR SET FLAGNO=FLAGNO WHERE FLAG='MHFISMFISNO'");
            const double fisNo = u4NumaraAlBag("MHFISMFISNO", "MHFISM", "FISNO", *c);
            const double refNo = u4NumaraAlBag("MHFISHREFNO", "MHFISH", "REFNO", *c);
            c->exec("INSERT INTO MHFISM (FISNO, FISTURU, EVRAKNO, KAYNAK) VALUES (:F, '54', :E, 'M')",
                    {{"F", fisNo}, {"E", number}});
            c->exec("INSERT INTO MHFISH (REFNO, FISNO) VALUES (:R, :F)", {{"R", refNo}, {"F", fisNo}});
            holding.set_value();
            // Keeps the transaction open while the main thread starts its save, so that save has
            // to wait on the counter's row already updated here.
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other user is still writing
            t.commit();
            theirs.set_value(fisNo);
        } catch (...) {
            theirs.set_exception(std::current_exception());
        }
    });
    // Without this wait the save could run first and find the number free, and the test would no
    // longer show the waiting.
    holding.get_future().wait();
    save();
    other.join();
    // get() throws again whatever ended the other thread, so a failure over there shows up in this
    // test.
    const double their = theirs.get_future().get();
    // The voucher is balanced and raises no question. The duplicate is found inside the write,
    // after the wait, which is why the result below is Failed.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Evrak no mevcut", kFailed}));
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Failed);
    EXPECT_NE(their, ours);
    EXPECT_EQ(rows("SELECT EVRAKNO FROM MHFISM"), QStringList{number});
    // Saved again under another document number: both vouchers, every line numbered once.
    form->mhfism.FieldByName("EVRAKNO").setValue(number + "9");
    save();
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(count("MHFISM"), 2);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM MHFISH").toInt(), count("MHFISH"));
    // One line from the other user and two from this one; the failed first attempt left none
    // behind.
    EXPECT_EQ(count("MHFISH"), 3);
}

TEST_F(VoucherForm, TheMenuOpensTheVoucherForm)
{
    // The form is looked up by its menu code in the registry and compared by class name, so a
    // change of either one shows up here.
    const DeclaredForm* d = formOfMenuCode("2201");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "TfmhFisGririsi");
    EXPECT_TRUE(d->declaration.queryFirst);
}

} // namespace
