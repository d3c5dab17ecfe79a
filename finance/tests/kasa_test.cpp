/*
 * Drives the cash movement and cash box forms as a user would, by clicking their buttons and
 * setting fields on their data sets, then compares the dialogs shown and the rows stored with what
 * is expected. The fixture seeds two cash boxes and a small expense tree. A test opens a form
 * first, because the helpers work on the open form: saveNew reads the movements pointer, while
 * show and listed take the form as an argument. An answer to a question has to be queued before
 * the click that raises it, and a refused save leaves the record open until the test cancels it.
 */
#include "finance/kasah01.h"
#include "finance/kasam.h"
#include "finance/tests/financefixture.h"

#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "testing/linekeys.h"

#include <QApplication>
#include <QTest>

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

using namespace vx;
using vx::testing::day;

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

class KasaTest : public vx::testing::FinanceTest {
protected:
    KasaTest()
    {
        // User 99 plays the administrator here; tests about box and authority limits switch to
        // user 7 before they open the form.
        scope.user("99");
        insert("KASAM", {{"KASAKOD", "KASA"}, {"KASAADI", "KASA HESABI"}});
        // K2 is inserted second but precedes KASA by code, and it is the box user 99's new
        // movements are expected to start with.
        insert("KASAM", {{"KASAKOD", "K2"}, {"KASAADI", "Şube kasası"}});
        insert("KASAMASRAF", {{"MASKOD", "GENEL"}});
        // YAKIT hangs under GENEL, which makes GENEL a code with sub-codes and YAKIT the one a
        // movement may carry.
        insert("KASAMASRAF", {{"MASKOD", "YAKIT"}, {"USTMASKOD", "GENEL"}});
    }
    // Runs before the base fixture is torn down, so the forms go while its members still exist. A
    // form that was never opened or is already gone leaves a null pointer, and deleting that does
    // nothing.
    ~KasaTest() override
    {
        delete movements.data();
        delete boxes.data();
    }
    Tfkasah01* openMovements()
    {
        movements = kasah01Ac(false, QString());
        return movements;
    }
    // A new movement with the values, then "Kaydet"; the messages shown.
    QStringList saveNew(const Values& values)
    {
        // Emptied first so that the returned texts belong to this save alone.
        dialogs.clear();
        movements->btnyeni->click();
        // Values are set in the order given, and the order matters: DOVKOD set to D before TUTAR
        // keeps the amount from being copied to TUTARTL.
        for (const auto& [field, v] : values) movements->dSet.FieldByName(field).setValue(v);
        movements->btnpost->click();
        return dialogs.texts();
    }
    // Opens the record with this key on the entry page, from whichever page the form is on. The
    // assertion inside ends this helper only; the calling test carries on after a failed Locate.
    void show(TfBaseFormDBM& f, const char* key, const QVariant& value)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        // The list may be older than the table, for instance after a deletion, so it is read again
        // before the search.
        f.qry->Refresh();
        ASSERT_TRUE(f.qry->Locate(QLatin1String(key), value));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    QStringList listed(TfBaseFormDBM& f)
    {
        QStringList out;
        for (f.qry->First(); !f.qry->Eof(); f.qry->Next()) out << f.qry->FieldByName("KREFNO").asString();
        // Sorted as text, so the comparison does not depend on the list's own order; with text
        // order, 10 would come before 2.
        out.sort();
        return out;
    }
    QPointer<Tfkasah01> movements;
    QPointer<TfKasam> boxes;
};

// Saves one new movement per case on the same form. Kinds 01, 04, 06 and 08 are stored on side A,
// and 02, 03, 05 and 07 on side B. An expense code is required for 02 and refused for 01 and 05,
// while kind 56 cannot be entered here at all.
TEST_F(KasaTest, EachKindSetsItsSideAndItsExpenseRule)
{
    struct Case {
        const char* kind;
        const char* maskod;
        QStringList texts;
        const char* ba; // stored side; none when refused
    };
    const Case cases[] = {
        {"01", "", {}, "A"},
        {"01", "YAKIT", {"Masraf kodu girmeyiniz"}, nullptr},
        {"02", "", {"Masraf kodunu giriniz"}, nullptr},
        {"02", "YAKIT", {}, "B"},
        // A code with sub-codes passes the required check and is refused by the tree's.
        {"02", "GENEL", {"Alt seviye masraf kodu giriniz"}, nullptr},
        {"03", "", {}, "B"},
        {"04", "", {}, "A"},
        {"05", "", {}, "B"},
        {"05", "YAKIT", {"Masraf kodu girmeyiniz"}, nullptr},
        {"06", "", {}, "A"},
        {"07", "", {}, "B"},
        {"08", "", {}, "A"},
        {"56", "", {"Pörtföyden tahsil girişi buradan yapılamaz"}, nullptr},
    };
    openMovements();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.maskod);
        // The side typed is the opposite of the kind's: the save sets it.
        const Values v{{"ISLEMTUR", c.kind}, {"MASKOD", c.maskod}, {"TUTAR", 25}, {"BA", c.ba && *c.ba == 'A' ? "B" : "A"}};
        // Accepted cases add up as the loop runs, so a refusal is measured against the count just
        // before it and not against zero.
        const int before = count("KASAH");
        EXPECT_EQ(saveNew(v), c.texts);
        if (c.ba) {
            // The saved record is still current, so its KREFNO finds the stored row. Kind 02 with
            // YAKIT, typed with side A, must read K2|K|B|25|25|02|N|TL: the box, the source K, the
            // local amount, N and TL were filled in by the form.
            EXPECT_EQ(rows("SELECT KASAKOD, KA, BA, TUTAR, TUTARTL, ISLEMTUR, ICINSI, DOVKOD FROM KASAH WHERE KREFNO=:N",
                           {{"N", movements->dSet.FieldByName("KREFNO").asFloat()}}),
                      QStringList{QStringLiteral("K2|K|%1|25|25|%2|N|TL").arg(c.ba, c.kind)});
        } else {
            // The refused record is still being inserted; it is cancelled so that the next case
            // can start a new one.
            EXPECT_EQ(movements->dSet.State(), DataSetState::Insert);
            movements->btncancel->click();
            EXPECT_EQ(count("KASAH"), before);
        }
    }
}

// The project's name beside its number is the dictionary's display lookup of KASAH.PRJNO,
// captioned as the project table has it: a movement opened from the list with a double
// click shows its project's name.
TEST_F(KasaTest, AMovementShowsItsProjectsName)
{
    insert("TEKPROJE", {{"PRJNO", 3}, {"PRJKOD", "Depo inşaatı"}});
    insert("TEKPROJE", {{"PRJNO", 4}, {"PRJKOD", "Showroom"}});
    // Movement 1 belongs to project 4 and movement 2 to project 3, so a name looked up by row
    // position or movement number would come out wrong.
    for (const auto& [no, project] : {std::pair{1, 4}, std::pair{2, 3}})
        insert("KASAH", {{"KREFNO", no}, {"KASAKOD", "KASA"}, {"KA", "K"}, {"BA", "A"}, {"ISLEMTUR", "01"}, {"ICINSI", "N"},
                         {"TUTAR", 10}, {"TUTARTL", 10}, {"DOVKOD", "TL"}, {"HTARIH", day(2024, 3, 1)}, {"PRJNO", project}});
    openMovements();
    ASSERT_TRUE(movements);
    EXPECT_EQ(movements->dSet.FieldByName("PRJKOD").DisplayLabel, "Proje Adı");
    movements->resize(1000, 600);
    movements->show();
    // The clicks below aim at screen positions, which are dependable only once the window has its
    // size and is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(movements));
    auto* ad = qobject_cast<QLabel*>(u4EkranKontrolBul(movements->GirisPaneli, "PRJKOD"));
    ASSERT_TRUE(ad);
    for (const auto& [no, shown] : {std::pair{1, "Showroom"}, std::pair{2, "Depo inşaatı"}}) {
        // After the first pass the entry page is in front, so the second pass has to return to the
        // list before it can click a row.
        if (movements->PageControl1->currentWidget() != movements->TabSheet2) movements->btnCikis->click();
        ASSERT_TRUE(movements->qry->Locate("KREFNO", no));
        GridView* v = movements->DBGrid1->view();
        // RecNo counts from 1 and model rows from 0, so record 1 is row 0. The rectangle is in
        // viewport coordinates, which is why the mouse events go to the viewport and not to the
        // view.
        const QRect r = v->visualRect(movements->DBGrid1->model()->index(movements->qry->RecNo() - 1, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(movements->PageControl1->currentWidget(), movements->TabSheet1) << no;
        EXPECT_EQ(ad->text(), shown) << no;
    }
}

TEST_F(KasaTest, MissingValuesAndAnUnknownExpenseCode)
{
    openMovements();
    // The amount is left at its starting zero, which counts as missing.
    EXPECT_EQ(saveNew({{"ISLEMTUR", "01"}}), QStringList{"Eksik bilgi girdiniz"});
    movements->btncancel->click();
    // Another currency leaves the local amount to the user.
    EXPECT_EQ(saveNew({{"ISLEMTUR", "01"}, {"DOVKOD", "D"}, {"TUTAR", 10}}), QStringList{"Eksik bilgi girdiniz"});
    movements->btncancel->click();
    dialogs.answer(mrNo);
    // No kind is given: a new movement starts as 02, which requires an expense code, so the
    // unknown code YOK gets as far as the lookup. The queued No declines the offer to create it.
    EXPECT_EQ(saveNew({{"MASKOD", "YOK"}, {"TUTAR", 10}}), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    movements->btncancel->click();
    // None of the three refusals stored anything.
    EXPECT_EQ(count("KASAH"), 0);
}

TEST_F(KasaTest, TheLocalAmountFollowsTheAmountOnlyInTheLocalCurrency)
{
    openMovements();
    movements->btnyeni->click();
    DataSet& d = movements->dSet;
    // A new movement starts at zero in the local currency.
    EXPECT_EQ(d.FieldByName("DOVKOD").asString(), "TL");
    for (const char* amount : {"TUTAR", "TUTARTL"}) {
        // Checked apart from the value, since an empty field read as a number could pass for zero.
        EXPECT_FALSE(d.FieldByName(amount).isNull()) << amount;
        EXPECT_EQ(d.FieldByName(amount).asFloat(), 0) << amount;
    }
    d.FieldByName("TUTAR").setValue(40);
    // Setting TUTAR while the currency is TL copies it at once, before any save.
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 40);
    d.FieldByName("DOVKOD").setValue("D");
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 40); // not recomputed
    d.FieldByName("TUTAR").setValue(2);
    // In currency D the new amount 2 is not copied, so the 40 from the TL entry stays.
    EXPECT_EQ(d.FieldByName("TUTARTL").asFloat(), 40);
    // The entry page's local-amount caption names the local currency.
    QStringList captions;
    for (QLabel* l : movements->GirisPaneli->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains("Tutar (TL)"));
    EXPECT_FALSE(captions.contains("TutarTL"));
    movements->btncancel->click();
}

TEST_F(KasaTest, RowsOfOtherSourcesAreNeitherSavedNorDeleted)
{
    // Source B stands for a row this form did not create; its own rows carry K.
    cashRow(500, "KASA", "B");
    openMovements();
    show(*movements, "KREFNO", 500);
    dialogs.clear();
    // Editing is allowed and the refusal comes only at the save, so the record must be cancelled
    // before the deletion is tried.
    movements->btnedit->click();
    movements->dSet.FieldByName("TUTAR").setValue(1);
    movements->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kaynak farklı"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    movements->btncancel->click();
    dialogs.clear();
    dialogs.answer(mrYes);
    movements->btniptal->click();
    // The source is checked after the user has confirmed, hence two messages in this order.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Kaynak farklı"}));
    // Both the row and its old amount of 100 are intact, so the typed 1 never reached the table.
    EXPECT_EQ(rows("SELECT KA, TUTAR FROM KASAH"), QStringList{"B|100"});
}

TEST_F(KasaTest, ADeletedMovementLeavesItsAuditRow)
{
    cashRow(501, "K2", "K", QString(), 75.5);
    // Inserted directly because cashRow fixes the date at 1 March 2024, and this row has to fall
    // before the 2024 period.
    insert("KASAH", {{"KREFNO", 502}, {"KASAKOD", "K2"}, {"KA", "K"}, {"HTARIH", day(2023, 12, 30)}, {"TUTAR", 1}});
    openMovements();
    show(*movements, "KREFNO", 501);
    dialogs.answer(mrYes);
    movements->btniptal->click();
    EXPECT_EQ(count("KASAH"), 1);
    // The audit row names the table, D for the deletion, the old key and a readable summary.
    // COALESCE lets a null XSET and an empty one compare alike.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, COALESCE(XSET,''), BILGI FROM LOGBILGI"),
              QStringList{"KASAH|D|OLDKREFNO=501||Kasa Kod: K2,Müş.Kod: ,Tarih: 01.03.2024,Tutar: 75.5"});
    // Outside the period it stays.
    show(*movements, "KREFNO", 502);
    dialogs.clear();
    dialogs.answer(mrYes);
    movements->btniptal->click();
    // As with a foreign source, the period is checked only after the confirmation.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Dönem dışı, işlem yapamazsınız"}));
    EXPECT_EQ(count("KASAH"), 1);
}

TEST_F(KasaTest, AUserSeesHisCashBoxesAndAuthorityCodesAndStartsWithHisFirstBox)
{
    scope.user("7");
    param("YETKIKODUOTM", "E");
    // This row grants user 7 the box K2, and the next one the authority code Y1.
    insert("KULLANHK", {{"KNO", "7"}, {"KASAKOD", "K2"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    cashRow(1, "KASA", "K");
    cashRow(2, "K2", "K");
    cashRow(3, "K2", "K", "Y1");
    cashRow(4, "K2", "K", "Y2");
    cashRow(5, "", "K", "Y2");
    cashRow(6, "", "K");
    openMovements();
    // Row 1 drops out for its box KASA, rows 4 and 5 for the code Y2. An empty box or an empty
    // code does not hide a row, which keeps 2 and 6; row 3 matches on both.
    EXPECT_EQ(listed(*movements), (QStringList{"2", "3", "6"}));
    movements->btnyeni->click();
    EXPECT_EQ(movements->dSet.FieldByName("KASAKOD").asString(), "K2");
    EXPECT_EQ(movements->dSet.FieldByName("YETKIKODU").asString(), "Y1");
    EXPECT_EQ(movements->dSet.FieldByName("ISLEMTUR").asString(), "02");
    EXPECT_EQ(movements->dSet.FieldByName("HTARIH").asDateTime(), day(2024, 3, 15));
    // A cash box he does not hold is refused.
    movements->dSet.FieldByName("KASAKOD").setValue("KASA");
    // Kind 01 needs no expense code, unlike the starting 02, so the box is the only thing left to
    // refuse.
    movements->dSet.FieldByName("ISLEMTUR").setValue("01");
    movements->dSet.FieldByName("TUTAR").setValue(5);
    dialogs.clear();
    movements->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu kasa kodu için yetkiniz yoktur"});
    movements->btncancel->click();
}

TEST_F(KasaTest, AUserWithoutCashBoxesGetsNoneAndCannotSave)
{
    scope.user("7");
    openMovements();
    // Kind and amount are valid, so the message can only concern the box, which stays empty
    // because the user has none assigned.
    EXPECT_EQ(saveNew({{"ISLEMTUR", "01"}, {"TUTAR", 5}}), QStringList{"Eksik bilgi girdiniz (Kasa Kodu)"});
    EXPECT_EQ(movements->dSet.FieldByName("KASAKOD").asString(), "");
    movements->btncancel->click();
    // The administrator starts with the first cash box of all.
    scope.user("99");
    // The form stays open across the change of user: the starting box is worked out for each new
    // record, not once when the form opens.
    movements->btnyeni->click();
    EXPECT_EQ(movements->dSet.FieldByName("KASAKOD").asString(), "K2");
    movements->btncancel->click();
}

TEST_F(KasaTest, ACashBoxWithMovementsIsNotDeleted)
{
    // The movement comes from source B, not from the cash form, and still protects the box.
    cashRow(1, "K2", "B");
    boxes = kasamAc();
    ASSERT_TRUE(boxes);
    show(*boxes, "KASAKOD", "K2");
    dialogs.clear();
    boxes->btniptal->click();
    // No answer was queued and no question appears: the movements are checked before the user is
    // asked to confirm.
    EXPECT_EQ(dialogs.texts(), QStringList{"Kasa kartı hareket kayıtları var!"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(count("KASAM"), 2);
    show(*boxes, "KASAKOD", "KASA");
    dialogs.clear();
    // KASA has no movements, so this time the confirmation is asked and needs its answer.
    dialogs.answer(mrYes);
    boxes->btniptal->click();
    EXPECT_EQ(rows("SELECT KASAKOD FROM KASAM"), QStringList{"K2"});
}

TEST_F(KasaTest, ACashBoxNeedsAPostingAccountAndAKnownCostCentre)
{
    accounts({"100", "100.01"});
    costCentres({"MM1"});
    boxes = kasamAc();
    struct Case {
        const char *muhkodu, *masmerkod;
        QList<int> answers;
        QStringList texts;
    };
    // The account is checked before the cost centre, so the third case needs a valid account to
    // reach the unknown centre. Account 100 is refused because 100.01 lies below it. The accepted
    // case comes last, as every case uses the key K3.
    const Case cases[] = {
        {"999", "", {mrNo}, {"999\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"100", "", {}, {"Alt seviye hesap kodu giriniz\r\n100"}},
        {"100.01", "YOK", {mrNo}, {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"100.01", "MM1", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.muhkodu) + " " + c.masmerkod);
        dialogs.clear();
        boxes->btnyeni->click();
        boxes->dSet.FieldByName("KASAKOD").setValue("K3");
        boxes->dSet.FieldByName("MUHKODU").setValue(c.muhkodu);
        boxes->dSet.FieldByName("MASMERKOD").setValue(c.masmerkod);
        for (int a : c.answers) dialogs.answer(a);
        boxes->btnpost->click();
        EXPECT_EQ(dialogs.texts(), c.texts);
        if (!c.texts.isEmpty()) boxes->btncancel->click();
    }
    EXPECT_EQ(rows("SELECT MUHKODU, MASMERKOD FROM KASAM WHERE KASAKOD='K3'"), QStringList{"100.01|MM1"});
}

TEST_F(KasaTest, ANewCashBoxForATypedCodeAndTheMenuCodes)
{
    param("YETKIKODUOTM", "E");
    // With the parameter above set to E, user 99's new records are expected to start with the code
    // Y9.
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y9"}});
    const DeclaredForm* d = formOfNewRecord("KASAM");
    ASSERT_TRUE(d);
    // The cast gives null when the declared form is of another class, and the assertion after it
    // then stops the test.
    boxes = qobject_cast<TfKasam*>(openNewRecordForm(*d, QString(), "K7", QString(), nullptr));
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->PageControl1->currentWidget(), boxes->TabSheet1);
    EXPECT_EQ(boxes->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(boxes->dSet.FieldByName("KASAKOD").asString(), "K7");
    EXPECT_EQ(boxes->dSet.FieldByName("YETKIKODU").asString(), "Y9");
    boxes->btncancel->click();
    // The lookup returns a pointer, so it is asserted before the next line reads through it.
    ASSERT_TRUE(formOfMenuCode("161502"));
    EXPECT_EQ(formOfMenuCode("161502")->declaration.formClass, "TfKasam");
    ASSERT_TRUE(formOfMenuCode("161501"));
    EXPECT_EQ(formOfMenuCode("161501")->declaration.module, "M_KASA_HAREKET");
    EXPECT_TRUE(formOfMenuCode("161501")->declaration.queryFirst);
}

} // namespace

namespace {

TEST_F(KasaTest, TheMovementPrintsWithItsOwnLayout)
{
    cashRow(7, "KASA", "K");
    openMovements();
    EXPECT_EQ(movements->Yazdr1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(movements->FiDizayn1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    show(*movements, "KREFNO", 7);
    std::vector<RaporListesiArgs> asked;
    // Stands in for the real report list and records what it was asked for. The vector is declared
    // before it and so outlives the lambda that writes to it.
    auto list = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) { asked.push_back(a); });
    movements->FiDizayn1->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].RKodu, "F_KASAH1");
    EXPECT_EQ(asked[0].SecDiz, "F");
    // A movement is a single record without detail rows, so master and detail are both the form's
    // own data set.
    EXPECT_EQ(asked[0].MasterData, &movements->dSet);
    EXPECT_EQ(asked[0].DetayData, &movements->dSet);
    // The delivered layout is the firm's now.
    EXPECT_GT(value("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU='F_KASAH1'").toInt(), 0);
    // A record being edited is not printed.
    movements->btnedit->click();
    dialogs.clear();
    movements->Yazdr1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    movements->btncancel->click();
}

} // namespace
