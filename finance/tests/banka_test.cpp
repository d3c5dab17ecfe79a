/*
 * Drives the bank card form through its own buttons, keys and menu actions, and checks the outcome
 * in the message texts, the data set's state and the stored rows. The fixture supplies one card of
 * kind "B" and one of kind "K"; the tests add accounts, movements or cheques as they need them,
 * open the form with bankaAc or by its declaration, and usually reach a card through show. Dialog
 * answers are queued before the click that raises the prompt. The summary is tested twice, as bare
 * figures and as the printed report.
 */
#include "finance/banka.h"
#include "finance/bankaozet.h"
#include "finance/tests/financefixture.h"

#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "reporting/tests/pdftext.h"

#include "framework/u4ekranyap.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::day;

namespace {

// Holds the form in a QPointer, so a test may delete it early: the pointer turns null and the
// destructor then deletes nothing. The test framework builds a new fixture for each test, so
// movement numbers start again from 1.
class BankaTest : public vx::testing::FinanceTest {
protected:
    BankaTest()
    {
        scope.user("99");
        // Only B1 has an account number, which the audit row and the printed summary are later
        // compared with. K1 is the card that must stay out of B1's lists, deletes and sums.
        insert("BANKA", {{"BKODU", "B1"}, {"BADI", "Anadolu Bankası"}, {"BK", "B"}, {"DOVKOD", "TL"}, {"HESAPNO", "TR-1"}});
        insert("BANKA", {{"BKODU", "K1"}, {"BADI", "Kart"}, {"BK", "K"}, {"DOVKOD", "TL"}});
    }
    ~BankaTest() override { delete form.data(); }
    void show(const QString& kod)
    {
        // The card can only be picked from the list page, so an open entry page is left first.
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        // Tests write to BANKA directly as well, so the list is read again before the card is
        // looked up.
        form->qry->Refresh();
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_TRUE(form->qry->Locate("BKODU", kod));
        runGuarded([&] { form->DBGrid1DblClick(); });
    }
    void movement(double brefno, const char* bkodu, const char* hestur, double tutar, const char* dovkod = "TL")
    {
        insert("BANKAH", {{"BREFNO", brefno}, {"BKODU", bkodu}, {"HESTUR", hestur}, {"TUTAR", tutar}, {"DOVKOD", dovkod}});
    }
    // A cheque with its movements (states in order) on the slips given.
    void cheque(double erefno, double tutar, const char* bkodu, const char* fircek,
                std::initializer_list<std::pair<const char*, double>> moves, const char* dovkod = "TL")
    {
        // The movements get rising EHREFNO values in the order given, so the last pair is the
        // cheque's latest state. bkodu is the account on the cheque itself; the account it was
        // sent to comes from the slip.
        insert("CEKM", {{"EREFNO", erefno}, {"TUTAR", tutar}, {"BKODU", bkodu}, {"FIRCEK", fircek}, {"DOVKOD", dovkod}});
        for (const auto& [durum, slip] : moves)
            insert("CEKH", {{"EHREFNO", ++m_move}, {"EREFNO", erefno}, {"BOREFNO", slip}, {"DURUM", durum}});
    }
    QPointer<Tfbanka> form;
    double m_move = 0;
};

// Each case sets bad codes on B1, tries to save, and expects one message with the record still in
// edit. The valid codes at the end show that the same path does save.
TEST_F(BankaTest, LedgerCodesMustExistBeAtPostingLevelAndCostCentresMustExist)
{
    accounts({"102", "102.01", "780", "780.01"});
    costCentres({"MM1"});
    form = bankaAc("B", false, false, QString(), QString(), QString());
    ASSERT_TRUE(form);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> values;
        QList<int> answers;
        QStringList texts;
    };
    // A missing code raises a question, so those cases queue mrNo; a main account raises a plain
    // message and queues nothing. In the third case 102 is a main account too, yet only 997 is
    // reported.
    const Case cases[] = {
        {"a missing account", {{"MUHKODU", "999"}}, {mrNo}, {"999\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"a missing suffixed account", {{"MUHKODU93", "998"}}, {mrNo}, {"998\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        // Every account is looked up before any level is checked.
        {"a main account, then a missing one", {{"MUHKODU", "102"}, {"MUHKODU41", "997"}}, {mrNo},
         {"997\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"a main account", {{"MUHKODU52", "780"}}, {}, {"Alt seviye hesap kodu giriniz\r\n780"}},
        {"a missing cost centre", {{"MUHKODU", "102.01"}, {"MASMERKOD56", "YOK"}}, {mrNo},
         {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show("B1");
        form->btnedit->click();
        for (const auto& [f, v] : c.values) form->banka.FieldByName(f).setValue(v);
        for (int a : c.answers) dialogs.answer(a);
        dialogs.clear();
        form->btnpost->click();
        // The whole list is compared, so a second message after the first would fail the case too.
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(form->banka.State(), DataSetState::Edit);
        // An answer left over would mean that the expected question was never asked.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        // Drops the bad values, so the next case starts from the stored card.
        form->btncancel->click();
    }
    // None of the rejected saves may have reached the table; COALESCE turns nulls into empty text,
    // so two empty codes read as "|".
    EXPECT_EQ(rows("SELECT COALESCE(MUHKODU,''), COALESCE(MUHKODU93,'') FROM BANKA WHERE BKODU='B1'"), QStringList{"|"});
    // Posting accounts and a known cost centre save; the change mark is cleared.
    db().exec("UPDATE BANKA SET AKTAR2='E' WHERE BKODU='B1'");
    show("B1");
    form->btnedit->click();
    form->banka.FieldByName("MUHKODU").setValue("102.01");
    form->banka.FieldByName("MUHKODU41").setValue("780.01");
    form->banka.FieldByName("MASMERKOD").setValue("MM1");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The last column is empty although AKTAR2 was set to 'E' just before: the save itself cleared
    // it.
    EXPECT_EQ(rows("SELECT MUHKODU, MUHKODU41, MASMERKOD, BK, COALESCE(AKTAR2,'') FROM BANKA WHERE BKODU='B1'"),
              QStringList{"102.01|780.01|MM1|B|"});
}

// The accounts' existence is the dictionary's check of BANKA, in its order (52 before 41),
// before the save: typed into the "Diğer" page's edits and saved with Alt+K.
TEST_F(BankaTest, TypedAccountsAreLookedUpInTheDictionarysOrderBeforeTheSave)
{
    // Only 102.01 exists, so both 995 and 996 are missing and the message shows which one is
    // looked up first.
    accounts({"102.01"});
    form = bankaAc("B", false, false, QString(), QString(), QString());
    ASSERT_TRUE(form);
    form->show();
    form->activateWindow();
    // Keys go to the focused widget, so the window has to be active before anything is typed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    show("B1");
    vx::testing::pressAlt(QApplication::focusWidget(), Qt::Key_Z);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->banka.State() == DataSetState::Edit; })); // an animated click
    QTabBar* tabs = form->PageGiris->tabBar();
    const int diger = form->PageGiris->indexOf(form->TabGiris2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(diger).center());
    ASSERT_EQ(form->PageGiris->currentIndex(), diger);
    // Typed with 41 before 52, the reverse of the expected lookup order, so the result cannot come
    // from the order of typing.
    for (const auto& [field, code] : {std::pair{"MUHKODU41", "996"}, std::pair{"MUHKODU52", "995"}, std::pair{"MUHKODU", "102.01"}}) {
        // A field's edit may sit on the common panel or on the "Diğer" page, so both are searched.
        QWidget* e = u4EkranKontrolBul(form->GirisPaneli, field);
        if (!e) e = u4EkranKontrolBul(form->TabGiris2, field);
        ASSERT_TRUE(e) << field;
        e->setFocus();
        vx::testing::typeText(QApplication::focusWidget(), code);
        // Leaving the edit hands the typed text to the field, which the check after the loop
        // confirms for 995.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(form->banka.FieldByName("MUHKODU52").asString(), "995");
    dialogs.clear();
    dialogs.answer(mrNo);
    vx::testing::pressAlt(QApplication::focusWidget(), Qt::Key_K);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.texts().isEmpty(); }));
    // Only 995 is named: declining the first missing account ends the save, and 996 is not asked
    // about.
    EXPECT_EQ(dialogs.texts(), QStringList{"995\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(form->banka.State(), DataSetState::Edit);
    form->btncancel->click();
    EXPECT_EQ(rows("SELECT COALESCE(MUHKODU,''), COALESCE(MUHKODU52,'') FROM BANKA WHERE BKODU='B1'"), QStringList{"|"});
}

// The same delete button is pressed twice, once with a movement on the card and once without.
TEST_F(BankaTest, ACardWithMovementsIsNotDeletedAndADeleteLeavesItsAuditRow)
{
    movement(1, "B1", "BCHS", 10);
    form = bankaAc("B", false, false, QString(), QString(), QString());
    show("B1");
    dialogs.clear();
    form->btniptal->click();
    // No answer is queued here, because the refusal comes as a plain message with no confirmation
    // before it.
    EXPECT_EQ(dialogs.texts(), QStringList{"Banka kartı hareket kayıtları var!"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(count("BANKA"), 2);
    db().exec("DELETE FROM BANKAH");
    show("B1");
    dialogs.clear();
    // Without movements the delete asks first, and mrYes confirms it.
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(rows("SELECT BKODU FROM BANKA"), QStringList{"K1"});
    // The audit row names the table, the kind of change, the key condition and the card's main
    // fields as they were before the delete.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"BANKA|D|BKODU='B1'|Banka Kod: B1,Banka Adı: Anadolu Bankası,Hesap No: TR-1"});
}

// The kinds overlap on purpose: "B" and "K" share a title, "B" and "R" share a screen code, and
// only the module differs for all three.
TEST_F(BankaTest, EachKindListsItsOwnCardsUnderItsRightsAndScreen)
{
    insert("BANKA", {{"BKODU", "R1"}, {"BK", "R"}});
    struct Case {
        const char *kind, *module, *screen, *title, *codes;
    } const cases[] = {{"B", "M_BANKA_KARTLARI", "0074", "Banka Hesap Kartları", "B1"},
                       {"K", "M_KREDI_KART", "0072", "Banka Hesap Kartları", "K1"},
                       {"R", "M_BNKREDI_KART", "0074", "Kredi Hesap Bilgileri", "R1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        form = bankaAc(c.kind, false, false, QString(), QString(), QString());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->ModulKodu, c.module);
        EXPECT_EQ(form->EkranKodu, c.screen);
        EXPECT_EQ(form->windowTitle(), c.title);
        QStringList codes;
        for (form->qry->First(); !form->qry->Eof(); form->qry->Next()) codes << form->qry->FieldByName("BKODU").asString();
        // The base now holds one card of each kind, so a list without the kind condition would
        // show three codes.
        EXPECT_EQ(codes.join(','), c.codes);
        EXPECT_EQ(form->PageGiris->tabText(0), "Bilgi");
        EXPECT_EQ(form->PageGiris->tabText(1), "Diğer");
        // A new card takes the kind and the local currency.
        form->btnyeni->click();
        EXPECT_EQ(form->banka.FieldByName("BK").asString(), c.kind);
        EXPECT_EQ(form->banka.FieldByName("DOVKOD").asString(), "TL");
        form->btncancel->click();
        // The next round opens a form of its own; deleting this one also clears the QPointer.
        delete form.data();
    }
}

TEST_F(BankaTest, ATypedCodeOpensANewBankAccountOnTheEntryPage)
{
    const DeclaredForm* d = formOfNewRecord("BANKA");
    ASSERT_TRUE(d);
    // Opens the form as the "Yeni Kayıt" path does, with only the table and the typed code known.
    // No kind is passed, and the record is still expected to be of kind "B".
    form = qobject_cast<Tfbanka*>(openNewRecordForm(*d, QString(), "B9", QString(), nullptr));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->banka.State(), DataSetState::Insert);
    EXPECT_EQ(form->banka.FieldByName("BKODU").asString(), "B9");
    EXPECT_EQ(form->banka.FieldByName("BK").asString(), "B");
    form->banka.FieldByName("BADI").setValue("Yeni banka");
    form->btnpost->click();
    EXPECT_EQ(rows("SELECT BK, BADI FROM BANKA WHERE BKODU='B9'"), QStringList{"B|Yeni banka"});
}

// Each line adds either an amount that belongs to one figure or one that must be left out, so a
// wrong total points to the rule that failed.
TEST_F(BankaTest, TheSummaryFigures)
{
    movement(1, "B1", "BCHS", 1000);
    movement(2, "B1", "BCHS", 250.5);
    movement(3, "B1", "ACHS", 400);
    movement(4, "B1", "BKRK", 70);
    movement(5, "B1", "AKRK", -30); // taken as its absolute value
    movement(6, "B1", "BCHS", 999, "D"); // another currency
    movement(7, "K1", "BCHS", 999);
    // Slip 10 belongs to B1 and slip 11 to K1; slip 12 names no account and serves for movements
    // that must not count as sent to B1.
    insert("CEKB", {{"BOREFNO", 10}, {"BKODU", "B1"}});
    insert("CEKB", {{"BOREFNO", 11}, {"BKODU", "K1"}});
    insert("CEKB", {{"BOREFNO", 12}});
    cheque(1, 300, "", "H", {{"PO", 12}, {"TK", 10}});          // sent to B1 for clearing
    cheque(2, 200, "", "H", {{"TK", 10}, {"TT", 12}});          // cleared and moved on: not any more
    cheque(3, 150, "", "H", {{"BK", 10}});                      // D2
    cheque(4, 500, "", "H", {{"TK", 11}});                      // another account's slip
    cheque(5, 80, "", "H", {{"TK", 10}}, "D");                  // another currency
    cheque(6, 600, "B1", "E", {{"VC", 12}});                    // own cheque on B1: C3
    cheque(7, 120, "B1", "E", {{"VC", 12}, {"FT", 12}});        // paid: C3 and D3
    cheque(8, 40, "B1", "E", {{"FI", 12}});                     // paid: C3 and D3
    cheque(9, 900, "B1", "H", {{"FT", 12}});                    // not the firm's own
    const BankaOzeti o = bankaOzetiHesapla(db(), "B1", "TL");
    // D1 is 1000 + 250.5 and C1 is 400. D2 is 300 + 150, the cheques whose latest movement is on
    // B1's slip. C3 is 600 + 120 + 40, the firm's own cheques, and D3 is 120 + 40, those of them
    // already paid. D4 is 70, and C4 is 30 from the stored -30.
    EXPECT_EQ(QStringList({QString::number(o.D1), QString::number(o.C1), QString::number(o.D2), QString::number(o.C3),
                           QString::number(o.D3), QString::number(o.D4), QString::number(o.C4)}),
              QStringList({"1250.5", "400", "450", "760", "160", "70", "30"}));
}

TEST_F(BankaTest, TheSummaryPrintedAndReadBack)
{
    movement(1, "B1", "BCHS", 1250.5);
    movement(2, "B1", "ACHS", 400);
    insert("CEKB", {{"BOREFNO", 10}, {"BKODU", "B1"}});
    cheque(1, 300, "", "H", {{"TK", 10}});
    QTemporaryDir dir;
    const QString file = dir.filePath("bozet.pdf");
    QList<RaporParametre> handed;
    // The callback sees the print request before the PDF is read, so the report's name and design
    // code are checked along with its text.
    auto printing = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.RaporAdi, "bozet");
        EXPECT_EQ(r.DizaynKodu, "R_BOZET");
        handed = r.Parametreler;
    });
    form = bankaAc("B", false, false, QString(), QString(), QString());
    show("B1");
    ASSERT_TRUE(form->mHesapOzeti);
    // The shortcut is only compared; the action is triggered directly, so the test needs no window
    // focus.
    EXPECT_EQ(form->mHesapOzeti->shortcut(), QKeySequence(Qt::Key_F8));
    form->mHesapOzeti->trigger();
    ASSERT_FALSE(handed.isEmpty());
    const QStringList lines = vx::testing::pdfLines(file);
    const QString text = lines.join('\n');
    EXPECT_TRUE(lines.contains("Banka Kodu : B1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Hesap No : TR-1")) << text.toStdString();
    // Debit, credit and their difference: 1250.50 - 400 = 850.50. The total line adds the 300 of
    // the cheque in clearing: 1550.50 - 400 = 1150.50.
    EXPECT_TRUE(lines.contains("Cari Hesap 1.250,50 400,00 850,50")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Takas Çekleri 300,00 0,00 300,00")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Kesilen Çekler 0,00 0,00 0,00")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Toplam 1.550,50 400,00 1.150,50")) << text.toStdString();
}

TEST_F(BankaTest, ACardWithoutMovementsShowsZeros)
{
    QList<RaporParametre> handed;
    // Catches the request in place of the report, since only its parameters matter here.
    auto printing = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { handed = r.Parametreler; });
    form = bankaAc("K", false, false, QString(), QString(), QString());
    show("K1");
    form->rbozet_al();
    QStringList figures;
    // The three memos left out carry texts and not amounts; the first parameter handed over is the
    // card's code.
    for (const RaporParametre& p : handed)
        if (p.Ad != "memo12" && p.Ad != "memo13" && p.Ad != "memo14") figures << p.Deger.toString();
    EXPECT_EQ(figures.size(), 21);
    EXPECT_EQ(figures.filter("0,00").size(), 21) << figures.join(' ').toStdString();
    EXPECT_EQ(handed.value(0).Deger.toString(), "K1");
}

// The caller's condition and the form's own kind condition must both hold, each with its value
// bound as a parameter.
TEST_F(BankaTest, ByItsNameTheCardOfAKindOpensWithTheListHiddenAndItsCodeBound)
{
    openDeclaredForm("Tfbanka", {.filtre = "BKODU=:BKODU", .parametreler = {{"BKODU", "K1"}}, .liste = "1", .tur = "K"});
    form = shown<Tfbanka>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Tur, "K");
    // The caller's condition stays in front and the kind is joined after it; the parameters follow
    // the same order.
    EXPECT_EQ(form->SabitFiltre, "BKODU=:BKODU AND BK=:BK");
    EXPECT_EQ(form->SabitParametreler, (Params{{"BKODU", "K1"}, {"BK", "K"}}));
    EXPECT_EQ(form->qry->RecordCount(), 1);
}

} // namespace
