/*
 * Tests the entry forms for two dotted code trees, the chart of accounts and the cost centres.
 * They cover the defaults of a new record, the parent rules at a save, refused renames and deletes
 * of codes in use, the log rows of a delete, and opening by menu code or from an unknown typed
 * code. A test usually picks a record from the list, changes fields of dSet, presses btnpost or
 * btniptal, and compares the messages and tables. A refused save leaves the record in edit, so the
 * tests press btncancel before they go on.
 */
#include "core/dmderi.h"
#include "core/dataset/datasource.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "ledger/ledgerseams.h"
#include "ledger/mhhesplan.h"
#include "ledger/mhmasrafmerkezi.h"
#include "ledger/tests/ledgerfixture.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Shown only once no reason against the delete is left. A refused delete shows its reason and
// never gets to this question.
const QString kDeleteQuestion = QStringLiteral("Kayıt silinecek?");

// Holds a cost centre form as well, because one test opens both kinds through the same code check.
// Both pointers turn null when their form is destroyed, so the destructor can delete them whether
// or not a form has already closed itself.
class ChartForm : public vx::testing::LedgerTest {
protected:
    ~ChartForm() override
    {
        delete form.data();
        delete centres.data();
    }
    TfMhHesPlan* open()
    {
        form = mhHesPlanAc();
        return form;
    }
    // The account on the entry page, read from the list.
    void pick(const QString& kod)
    {
        // The list is on TabSheet2, and btnCikis leads back to it from the entry page. The refresh
        // then brings in rows saved or inserted since the list was last read; without it Locate
        // could miss them.
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        form->qry->Refresh();
        // A failed ASSERT leaves this helper but not the calling test, which runs on with the
        // record it had before. The code in the message tells which pick failed.
        ASSERT_TRUE(form->qry->Locate("HESAPKODU", kod)) << kod.toStdString();
        form->DBGrid1DblClick();
    }
    // Messages are cleared after the fields are set, so texts() holds what the save itself showed.
    // When the save is refused the form stays in Insert, and the caller has to cancel.
    void newAccount(const QString& kod, const QString& ad)
    {
        form->btnyeni->click();
        form->dSet.FieldByName("HESAPKODU").setValue(kod);
        form->dSet.FieldByName("HESAPADI").setValue(ad);
        dialogs.clear();
        form->btnpost->click();
    }
    // One string per account: code, parent, main account. A main account is its own parent, as in
    // "120|120|120".
    QStringList chart() { return rows("SELECT HESAPKODU, USTHESAPKODU, ANAHESAPKODU FROM MHHESAPPLAN ORDER BY HESAPKODU"); }
    QPointer<TfMhHesPlan> form;
    QPointer<TfmhMasrafMerkezi> centres;
};

TEST_F(ChartForm, ANewAccountStartsWithItsDefaults)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), "Hesap Planı");
    EXPECT_EQ(form->DosyaAdi, "MHHESAPPLAN");
    EXPECT_EQ(form->EkranKodu, "1250");
    EXPECT_EQ(form->ModulKodu, "");
    form->btnyeni->click();
    // The same defaults come back as E, 2 and 99 in the stored row of the lookup edit test further
    // down.
    EXPECT_EQ(form->dSet.FieldByName("AKTIF").asString(), "E");
    EXPECT_EQ(form->dSet.FieldByName("HESAPTURU").asString(), "2");
    EXPECT_EQ(form->dSet.FieldByName("HESAPTIPI").asString(), "99");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    ASSERT_TRUE(form->Hesapzeti1);
    EXPECT_EQ(form->Hesapzeti1->text(), "Hesap Özeti");
    EXPECT_EQ(form->Hesapzeti1->shortcut(), QKeySequence(Qt::Key_F8));
}

// The parent is the code up to its last dot and the main account is the part before the first:
// 120.01.005 gives 120.01 and 120. The parent must exist and must not carry voucher lines itself.
TEST_F(ChartForm, ParentRulesOnNewCodes)
{
    accounts({"120", "120.01", "320"});
    // Gives 320 a voucher line, which is why 320.01 is refused below although its parent exists.
    line(1, "HESAPKODU", "320");
    ASSERT_TRUE(open());
    // The order matters: "600." is accepted because 600 was saved one case earlier. ".5" has
    // nothing before its dot, so no parent is found. 120.02.001 fails because 120.02 was never
    // created, even though 120 is there.
    const struct {
        const char* code;
        const char* refusal; // nullptr: saved
    } cases[] = {
        {"120.01.005", nullptr},
        {"120.02.001", "Önce üst hesabı oluşturunuz."},
        {"320.01", "Üst hesap kodu olarak hareketi var"},
        {"600", nullptr}, // a main account needs no parent
        {"600.", nullptr},
        {".5", "Önce üst hesabı oluşturunuz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        newAccount(c.code, "Yeni");
        const int stored = value("SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU=:K", {{"K", c.code}}).toInt();
        if (c.refusal) {
            // A refusal shows two messages, first the reason and then the general one that the
            // save was not completed.
            EXPECT_EQ(dialogs.texts(), (QStringList{c.refusal, "Kayıt işlemi tamamlanamadı"}));
            EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
            EXPECT_EQ(stored, 0);
            // Ends the pending insert so that the next case can start a new record.
            form->btncancel->click();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
            EXPECT_EQ(stored, 1);
        }
    }
    EXPECT_EQ(chart(), (QStringList{"120|120|120", "120.01|120|120", "120.01.005|120.01|120", "320|320|320",
                                    "600|600|600", "600.|600|600"}));
    // By now both accounts have a sub-account, 120.01.005 and "600.", and ALT is expected empty
    // for them. The cost centre test below expects X for centres that have none.
    EXPECT_EQ(rows("SELECT ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU IN ('120.01', '600') ORDER BY HESAPKODU"),
              (QStringList{"", ""}));
}

// The parent rules hold for existing accounts too. The three steps are a move to a missing parent,
// a move to a valid one, and a plain name change after the parent has received a voucher line.
TEST_F(ChartForm, ParentRulesOnRenamingAndOnANameChange)
{
    accounts({"120", "120.01", "120.01.005", "320", "320.01"});
    ASSERT_TRUE(open());
    // Moved under a parent that does not exist.
    pick("120.01.005");
    form->btnedit->click();
    // The parent would be 121.01, which is not in the chart.
    form->dSet.FieldByName("HESAPKODU").setValue("121.01.005");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Önce üst hesabı oluşturunuz.", "Kayıt işlemi tamamlanamadı"}));
    form->btncancel->click();
    // Moved under another parent: its parent and main code follow.
    pick("120.01.005");
    form->btnedit->click();
    form->dSet.FieldByName("HESAPKODU").setValue("320.01.005");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // USTHESAPKODU and ANAHESAPKODU are worked out again from the new code: 320.01.005 now has
    // parent 320.01 and main account 320.
    EXPECT_EQ(chart(), (QStringList{"120|120|120", "120.01|120|120", "320|320|320", "320.01|320|320",
                                    "320.01.005|320.01|320"}));
    // Once the parent carries lines, even a new name is refused.
    line(1, "HESAPKODU", "320.01");
    pick("320.01.005");
    form->btnedit->click();
    form->dSet.FieldByName("HESAPADI").setValue("Başka ad");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Üst hesap kodu olarak hareketi var", "Kayıt işlemi tamamlanamadı"}));
    form->btncancel->click();
    // The name still carries the old code: the earlier move changed HESAPKODU and left HESAPADI as
    // it was, and the refused save did not store the new name.
    EXPECT_EQ(value("SELECT HESAPADI FROM MHHESAPPLAN WHERE HESAPKODU='320.01.005'").toString(), "120.01.005 hesabı");
}

// A code that carries voucher lines or has sub-accounts keeps its code: a change would leave
// them pointing at no account. A name change of such an account still saves.
TEST_F(ChartForm, RenamingAnAccountWithLinesOrSubAccountsIsRefused)
{
    // Each case has one cause: 120.02 carries a line but has no sub-account, 120 has sub-accounts
    // but no line, and 120.01 has neither, so it alone may be renamed.
    accounts({"120", "120.01", "120.02", "320"});
    line(1, "HESAPKODU", "120.02");
    ASSERT_TRUE(open());
    const struct {
        const char *from, *to, *refusal;
    } cases[] = {
        {"120.02", "120.03", "Hareket görmüş hesapların kodu değiştirilemez!"},
        {"120", "121", "Alt Hesabı olan hesapların kodu değiştirilemez!"},
        {"120.01", "120.09", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        pick(c.from);
        form->btnedit->click();
        form->dSet.FieldByName("HESAPKODU").setValue(c.to);
        dialogs.clear();
        form->btnpost->click();
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), (QStringList{c.refusal, "Kayıt işlemi tamamlanamadı"}));
            form->btncancel->click();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
        }
    }
    // Only 120.01 has moved, to 120.09. The two refused codes are unchanged, and so are the
    // parents.
    EXPECT_EQ(chart(), (QStringList{"120|120|120", "120.02|120|120", "120.09|120|120", "320|320|320"}));
    // This account carries a line itself, but its parent 120 does not, so neither the rename rule
    // nor the parent rule stops a change of name.
    pick("120.02");
    form->btnedit->click();
    form->dSet.FieldByName("HESAPADI").setValue("Yeni ad");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(value("SELECT HESAPADI FROM MHHESAPPLAN WHERE HESAPKODU='120.02'").toString(), "Yeni ad");
}

// Puts one account to use in many places at once, then clears the uses one by one. Each round must
// show only the first reason that still holds, so the table below also fixes the order of the
// checks.
TEST_F(ChartForm, EveryDeleteReasonInOrderAndOnlyTheFirst)
{
    accounts({"100", "100.01", "100.01.001"});
    const QString k = "100.01";
    line(1, "HESAPKODU", k);
    // Eight BANKA columns point at the account. Six are checked before the other tables, but
    // MUHKODU92 and MUHKODU93 come after STOK, so their rows stand at the end of the list.
    insert("BANKA", {{"BKODU", "B1"}, {"MUHKODU", k}, {"MUHKODU52", k}, {"MUHKODU53", k}, {"MUHKODU55", k},
                     {"MUHKODU56", k}, {"MUHKODU41", k}, {"MUHKODU92", k}, {"MUHKODU93", k}});
    insert("KART", {{"KODU", "C1"}, {"MUHKODU", k}});
    insert("KASAM", {{"KASAKOD", "K1"}, {"MUHKODU", k}});
    insert("MHENTEGRE", {{"REFNO", 1}, {"MODULKODU", "01"}, {"HESAPKODU", k}});
    insert("MHMALIH", {{"REFNO", 1}, {"FISNO", 1}, {"HESAPKODU1", k}, {"HESAPKODU2", k}});
    insert("STOK", {{"STOKKOD", "S1"}, {"MUHKODUA", k}, {"MUHKODUS", k}, {"MUHKODUIA", k}, {"MUHKODUIV", k}});
    const QString used = QStringLiteral("Hesap kodu kullanılmaktadır.\r\n");
    // Each reason, then the statement that takes it away.
    const struct {
        QString message;
        const char* remove;
    } reasons[] = {
        {"Hareket görmüş hesaplar silinemez!", "DELETE FROM MHFISH"},
        {"Alt Hesabı olan hesaplar silinemez!", "DELETE FROM MHHESAPPLAN WHERE HESAPKODU='100.01.001'"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU52=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU53=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU55=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU56=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU41=NULL"},
        {used + "CARI KART", "UPDATE KART SET MUHKODU=NULL"},
        {used + "KASA", "UPDATE KASAM SET MUHKODU=NULL"},
        {used + "ENTEGRASYON BİLGİLERİ", "UPDATE MHENTEGRE SET HESAPKODU=NULL"},
        {used + "MALİ TABLOLAR", "UPDATE MHMALIH SET HESAPKODU1=NULL"},
        {used + "MALİ TABLOLAR", "UPDATE MHMALIH SET HESAPKODU2=NULL"},
        {used + "STOK", "UPDATE STOK SET MUHKODUA=NULL"},
        {used + "STOK", "UPDATE STOK SET MUHKODUS=NULL"},
        {used + "STOK", "UPDATE STOK SET MUHKODUIA=NULL"},
        {used + "STOK", "UPDATE STOK SET MUHKODUIV=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU92=NULL"},
        {used + "BANKA", "UPDATE BANKA SET MUHKODU93=NULL"},
    };
    ASSERT_TRUE(open());
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.remove);
        pick(k);
        dialogs.clear();
        form->btniptal->click(); // no answer queued: a question would fail the test
        EXPECT_EQ(dialogs.texts(), QStringList{r.message});
        EXPECT_EQ(value("SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU=:K", {{"K", k}}).toInt(), 1);
        // A refused delete must leave no log row either.
        EXPECT_EQ(count("LOGBILGI"), 0);
        // Must come after the checks: it removes the reason just tested and so brings up the next
        // one.
        db().exec(r.remove);
    }
    // With the reasons gone, the form asks its question for the first time, and the delete goes
    // through on Yes.
    pick(k);
    dialogs.clear();
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    // Only 100 is left, because 100.01.001 was already removed by SQL in the second round.
    EXPECT_EQ(chart(), QStringList{"100|100|100"});
    // The log row names the table, the type D, the condition that found the record, and its code
    // and name. A row marked D must also be in MHHESAPPLAN_LOG.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"MHHESAPPLAN|D|HESAPKODU='100.01'|Hesap Kod: 100.01,Hesap Adı: 100.01 hesabı"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHHESAPPLAN_LOG WHERE HESAPKODU='100.01' AND LOGTIP='D'").toInt(), 1);
}

TEST_F(ChartForm, TheBankCaseAndAMainAccountThatIsItsOwnParent)
{
    accounts({"102", "102.01", "600"});
    // Just MUHKODU53 is filled, so this one column has to be enough to stop the delete.
    insert("BANKA", {{"BKODU", "B1"}, {"MUHKODU53", "102.01"}});
    ASSERT_TRUE(open());
    pick("102.01");
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Hesap kodu kullanılmaktadır.\r\nBANKA"});
    // A main account without sub-accounts is not its own child.
    pick("600");
    dialogs.clear();
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU='600'").toInt(), 0);
    // A main account with a sub-account is.
    pick("102");
    dialogs.clear();
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Alt Hesabı olan hesaplar silinemez!"});
}

// Covers the path from an unknown code to its entry form: the code check asks, and on Yes opens
// the form in Insert with the code filled in. The list tab is hidden, so cancelling has no list to
// go back to and the form closes.
TEST_F(ChartForm, ATypedCodeOpensTheEntryPageAloneAndCancellingClosesIt)
{
    accounts({"120"});
    // Looks the form up by menu code first, to check its class and the right it is tied to.
    const DeclaredForm* d = formOfMenuCode("2202");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "TfMhHesPlan");
    EXPECT_EQ(d->declaration.rightOfMenu(), "M_MUH_HESPLAN");
    // Queued before the call, because the question appears while u4KodKontrol is running.
    dialogs.answer(mrYes);
    QString sonuc;
    u4KodKontrol("MHHESAPPLAN", "HESAPKODU", QString(), QString(), QString(), "0", "120.05", sonuc);
    EXPECT_EQ(dialogs.texts(), QStringList{"120.05\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    form = shown<TfMhHesPlan>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(form->dSet.FieldByName("HESAPKODU").asString(), "120.05");
    EXPECT_EQ(form->dSet.FieldByName("HESAPTIPI").asString(), "99");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet2)));
    form->btncancel->click();
    // Carries out any pending deleteLater, which would otherwise wait for the event loop. The next
    // check accepts a destroyed form or a hidden one, and tests for null first so that a destroyed
    // form is not touched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(count("MHHESAPPLAN"), 1);

    // The same for a cost centre; saved, it is stored with its levels.
    costCentres({"GENEL"});
    // Starts a fresh list of messages and queues a second Yes; the answer given above was used up
    // by the account's question.
    dialogs.clear();
    dialogs.answer(mrYes);
    u4KodKontrol("MHMASRAF", "MASMERKOD", QString(), QString(), QString(), "0", "GENEL.01", sonuc);
    centres = shown<TfmhMasrafMerkezi>();
    ASSERT_TRUE(centres);
    EXPECT_EQ(centres->windowTitle(), "Masraf Merkezi");
    EXPECT_EQ(centres->dSet.FieldByName("MASMERKOD").asString(), "GENEL.01");
    EXPECT_EQ(centres->dSet.FieldByName("AKTIF").asString(), "E");
    centres->dSet.FieldByName("MASMERADI").setValue("Genel alt");
    centres->btnpost->click();
    // The parent and the main centre are both GENEL, since GENEL.01 has a single dot.
    EXPECT_EQ(rows("SELECT MASMERKOD, USTMASKODU, ANAMASKODU, AKTIF FROM MHMASRAF WHERE MASMERKOD='GENEL.01'"),
              QStringList{"GENEL.01|GENEL|GENEL|E"});
}

TEST_F(ChartForm, ALookupEditsNewCodeIsEnteredAndHandedBack)
{
    accounts({"120", "120.01"});
    // A voucher line's account, typed into its lookup edit.
    MemDataSet line;
    line.addField("HESAPKODU", u'V', 20);
    line.Open();
    line.Append();
    DataSource src(&line);
    QWidget owner;
    // Declared after its owner, source and dataset, so it is destroyed before them. That takes it
    // off the owner's list of children, and the owner does not try to delete an object that lives
    // on the stack.
    TQDXDBComEdit5 e(&owner);
    e.setDataSource(&src);
    e.setDataField("HESAPKODU");
    e.XlTable = "MHHESAPPLAN";
    e.XlKey = "HESAPKODU";
    // Called once the source, field, table and key are set.
    e.wireLookup();
    e.setText("120.01.009");
    // Passes the typed text on to the field. The code check that follows is what leaving the edit
    // would set off, and it opens the account form.
    e.updateField();
    dialogs.answer(mrYes);
    e.KodKontrolExit();
    EXPECT_EQ(dialogs.texts(), QStringList{"120.01.009\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    form = shown<TfMhHesPlan>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(form->dSet.FieldByName("HESAPKODU").asString(), "120.01.009");
    form->dSet.FieldByName("HESAPADI").setValue("Yeni müşteri");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT HESAPKODU, USTHESAPKODU, AKTIF, HESAPTURU, HESAPTIPI FROM MHHESAPPLAN WHERE HESAPADI='Yeni müşteri'"),
              QStringList{"120.01.009|120.01|E|2|99"});
    // After the account is saved, the line that asked for it holds the new code.
    EXPECT_EQ(line.FieldByName("HESAPKODU").asString(), "120.01.009");
}

// The seam records the codes the summary is asked for and opens nothing. One entry is expected
// from two triggers, since the first comes on a new record without a code.
TEST_F(ChartForm, TheSummaryOpensForTheAccountOnScreen)
{
    accounts({"120"});
    QStringList asked;
    auto undo = mhHesapOzetiAcSeam().scoped([&](const QString& k, QWidget*) { asked << k; });
    ASSERT_TRUE(open());
    form->btnyeni->click();
    form->Hesapzeti1->trigger(); // blank code: nothing
    form->btncancel->click();
    pick("120");
    form->Hesapzeti1->trigger();
    EXPECT_EQ(asked, QStringList{"120"});
}

// The centres give one parent with a child and one that stands alone. OKOD receives one valid
// special code, OK1, and one valid authority code, Y1, told apart by FALAN; other values such as
// YOK must be refused.
class CostCentreForm : public vx::testing::LedgerTest {
protected:
    CostCentreForm()
    {
        costCentres({"GENEL", "GENEL.01", "URETIM"});
        insert("OKOD", {{"FALAN", "MHMASRAFOK"}, {"OKOD", "OK1"}});
        insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "Y1"}});
    }
    ~CostCentreForm() override { delete form.data(); }
    // Works as in the chart fixture: back to the list, reload, find the code, open it.
    void pick(const QString& kod)
    {
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        form->qry->Refresh();
        ASSERT_TRUE(form->qry->Locate("MASMERKOD", kod)) << kod.toStdString();
        form->DBGrid1DblClick();
    }
    QPointer<TfmhMasrafMerkezi> form;
};

// Covers the code lookups and the parent rules of a save. When both codes are wrong only the
// special code is reported, so it is checked first.
TEST_F(CostCentreForm, TheSaveChecks)
{
    line(1, "MASMERKOD", "URETIM");
    form = mhMasrafMerkeziAc();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->EkranKodu, "1251");
    // GENEL.02 is refused three times before it is saved, so a refused attempt must leave nothing
    // behind that would block a later one. URETIM.01 fails on the voucher line of its parent,
    // IDARI.01 because IDARI does not exist.
    const struct {
        const char *code, *ozel, *yetki, *refusal;
    } cases[] = {
        {"GENEL.02", "YOK", "", "Özel Kod Bulunamadı"},
        {"GENEL.02", "", "YOK", "Yetki Kodu Bulunamadı"},
        {"GENEL.02", "YOK", "YOK", "Özel Kod Bulunamadı"},
        {"URETIM.01", "", "", "Üst Masraf kodu olarak hareketi var"},
        {"IDARI.01", "", "", "Önce üst masrafı oluşturunuz."},
        {"GENEL.02", "OK1", "Y1", nullptr},
        {"GENEL.03", "", "", nullptr}, // empty codes are accepted
    };
    for (const auto& c : cases) {
        // The first part must be a std::string, because two plain character pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.code) + " " + c.ozel + " " + c.yetki);
        form->btnyeni->click();
        EXPECT_EQ(form->dSet.FieldByName("AKTIF").asString(), "E");
        form->dSet.FieldByName("MASMERKOD").setValue(c.code);
        form->dSet.FieldByName("MASMERADI").setValue("Yeni");
        form->dSet.FieldByName("MASMEROK1").setValue(c.ozel);
        form->dSet.FieldByName("YETKIKODU").setValue(c.yetki);
        dialogs.clear();
        form->btnpost->click();
        const int stored = value("SELECT COUNT(*) FROM MHMASRAF WHERE MASMERKOD=:K", {{"K", c.code}}).toInt();
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), (QStringList{c.refusal, "Kayıt işlemi tamamlanamadı"}));
            EXPECT_EQ(stored, 0);
            form->btncancel->click();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
            EXPECT_EQ(stored, 1);
        }
    }
    // The three centres found have no sub-centres, and ALT is X for each of them.
    EXPECT_EQ(rows("SELECT MASMERKOD, USTMASKODU, ALT FROM MHMASRAFVIEW WHERE MASMERKOD LIKE 'GENEL.0%' ORDER BY MASMERKOD"),
              (QStringList{"GENEL.01|GENEL|X", "GENEL.02|GENEL|X", "GENEL.03|GENEL|X"}));
}

// URETIM carries a line and has no sub-centre; GENEL has a sub-centre and no line of its own. Each
// case therefore meets one of the two rules.
TEST_F(CostCentreForm, RenamingACentreWithLinesOrSubCentresIsRefused)
{
    line(1, "MASMERKOD", "URETIM");
    form = mhMasrafMerkeziAc();
    ASSERT_TRUE(form);
    const struct {
        const char *from, *to, *refusal;
    } cases[] = {
        {"URETIM", "IMALAT", "Hareket görmüş masrafların kodu değiştirilemez!"},
        {"GENEL", "IDARI", "Alt masrafı olan masrafların kodu değiştirilemez!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        pick(c.from);
        form->btnedit->click();
        form->dSet.FieldByName("MASMERKOD").setValue(c.to);
        dialogs.clear();
        form->btnpost->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{c.refusal, "Kayıt işlemi tamamlanamadı"}));
        form->btncancel->click();
        // The old code must still be there after the refusal.
        EXPECT_EQ(value("SELECT COUNT(*) FROM MHMASRAF WHERE MASMERKOD=:K", {{"K", c.from}}).toInt(), 1);
    }
}

TEST_F(CostCentreForm, TheDeleteChecks)
{
    line(1, "MASMERKOD", "GENEL.01");
    form = mhMasrafMerkeziAc();
    ASSERT_TRUE(form);
    // The first case removes its cause with SQL. The second has nothing to run, because the
    // sub-centre is deleted through the form in the loop further down.
    const struct {
        const char *code, *refusal, *remove;
    } cases[] = {
        {"GENEL.01", "Hareket görmüş masraflar silinemez!", "DELETE FROM MHFISH"},
        {"GENEL", "Alt masrafı olan masrafler silinemez!", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        pick(c.code);
        dialogs.clear();
        form->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.refusal});
        EXPECT_EQ(count("MHMASRAF"), 3);
        if (c.remove) db().exec(c.remove);
    }
    EXPECT_EQ(count("LOGBILGI"), 0);
    // GENEL comes last: it can be deleted only after GENEL.01 is gone. URETIM is independent of
    // both.
    for (const char* k : {"URETIM", "GENEL.01", "GENEL"}) {
        SCOPED_TRACE(k);
        pick(k);
        dialogs.clear();
        dialogs.answer(mrYes);
        form->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    }
    EXPECT_EQ(count("MHMASRAF"), 0);
    // One row per delete, read in LOGID order, so the rows must follow the order of the loop
    // above. The refused attempts added none.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI ORDER BY LOGID"),
              (QStringList{"MHMASRAF|D|MASMERKOD='URETIM'|Hesap Kod: URETIM,Hesap Adı: URETIM masrafı",
                           "MHMASRAF|D|MASMERKOD='GENEL.01'|Hesap Kod: GENEL.01,Hesap Adı: GENEL.01 masrafı",
                           "MHMASRAF|D|MASMERKOD='GENEL'|Hesap Kod: GENEL,Hesap Adı: GENEL masrafı"}));
}

TEST_F(CostCentreForm, TheMenuItemsOpenTheStatementAndTheSummary)
{
    // Both seams write to the same list with a word of their own in front, so the result shows
    // which item opened which window, and in what order.
    QStringList asked;
    auto ekstre = masrafEkstresiSeam().scoped([&](const QString& k, QWidget*) { asked << "Ekstre " + k; });
    auto ozet = mhMasrafHesapOzetiAcSeam().scoped([&](const QString& k, QWidget*) { asked << "Özet " + k; });
    const DeclaredForm* d = formOfMenuCode("2203");
    ASSERT_TRUE(d);
    // The menu declaration returns a general form pointer. The cast gives null if the code opened
    // a form of another class, and the next check stops the test there.
    form = qobject_cast<TfmhMasrafMerkezi*>(d->open(FormOptions{}));
    ASSERT_TRUE(form);
    pick("URETIM");
    ASSERT_TRUE(form->MasrafMerkezi1 && form->Hesapzeti1);
    EXPECT_EQ(form->MasrafMerkezi1->text(), "Ekstre");
    EXPECT_EQ(form->Hesapzeti1->text(), "Hesap Özeti");
    form->MasrafMerkezi1->trigger();
    form->Hesapzeti1->trigger();
    EXPECT_EQ(asked, (QStringList{"Ekstre URETIM", "Özet URETIM"}));
}

} // namespace
