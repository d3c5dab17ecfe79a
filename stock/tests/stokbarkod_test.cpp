/*
 * Exercises the barcode and fault-code windows of a stock item, and the item card's buttons that
 * open or fill them. A test inserts its rows, opens a window through its opening function or the
 * card, and works it with button clicks or direct handler calls. The dialog host answers the
 * questions and collects the message texts, so a test can compare what the user was told with what
 * the tables hold afterwards. The windows stay open in the fixture's list, and within a test later
 * steps often build on records left by earlier ones.
 */
#include "stock/tests/stokfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Last message of a refused save; it follows the message that names the cause.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");

// Items K1 (unit ADET) and K2, the fault-code family and a service slip table.
class StokBarkodTest : public vx::testing::StokTest {
protected:
    StokBarkodTest()
    {
        firm.createTables({"ARZ"});
        // These delivered rows cover the two screen codes the tests expect back in EkranKodu, 0408
        // for barcodes and 0416 for fault codes.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0408','0416')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_STOKARZKOD')");
        card("K1", "M");
        card("K2", "M");
        unit("K1", "ADET", 1);
        unit("K2", "ADET", 1);
        // The code texts live once, under the family STARZKOD, while an item's rows carry a
        // numbered FALAN such as STARZKOD2. The windows therefore have to look a code up under a
        // different FALAN from the one they store.
        for (const char* kod : {"A1", "A2", "A3"})
            insert("OKOD", {{"FALAN", "STARZKOD"}, {"OKOD", kod}, {"ACIKLAMA", QString("Arıza ") + kod}});
    }
    // Adds the window to the opened list; a null pointer passes through unlisted, so the caller
    // must assert on the result before using it.
    template <class F>
    F* keep(F* f)
    {
        if (f) opened << f;
        return f;
    }
    // The row of the form's list with the key value on the entry page, then "İptal".
    template <class F>
    QStringList remove(F& f, const char* field, const QString& value)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        EXPECT_TRUE(f.qry->Locate(field, value));
        // The handlers are called directly and not by a click, so the helper wraps them in
        // runGuarded itself.
        runGuarded([&] { f.DBGrid1DblClick(); });
        // Cleared after the row is opened, so the returned texts belong to the deletion alone,
        // with the confirmation question first.
        dialogs.clear();
        dialogs.answer(mrYes);
        runGuarded([&] { f.btniptalClick(); });
        return dialogs.texts();
    }
};

TEST_F(StokBarkodTest, ABarcodeStandsForAUnitOfItsItemAndIsUniqueOverAllItems)
{
    // A barcode of the other item serves twice: it must be missing from K1's list, and it must
    // still block the same barcode for K1 in the last case.
    insert("STOKBARKOD", {{"STBARKOD", "X-K2"}, {"STOKKOD", "K2"}, {"BIRIM", "ADET"}});
    Tfstokbarkod* f = keep(stokbarkodAc(false, false, QString(), "K1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Barkod");
    EXPECT_EQ(f->EkranKodu, "0408");
    EXPECT_EQ(f->qry->RecordCount(), 0); // only K1's barcodes
    struct Case {
        const char* barkod;
        const char* birim;
        QStringList messages;
    } cases[] = {
        {"8690000000012", "KOLI", {"Belirtilen birim stok kartında tanımlı değil", kFailed}},
        {"8690000000012", "ADET", {}},
        {"X-K2", "ADET", {"Kod Mevcut"}},
    };
    // The cases run in order on one window. The first barcode is refused with KOLI and then
    // accepted with ADET, which also shows that the refusal stored nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.barkod) + " " + c.birim);
        dialogs.clear();
        f->btnyeni->click();
        EXPECT_EQ(f->dSet.FieldByName("STOKKOD").asString(), "K1");
        f->dSet.FieldByName("STBARKOD").setValue(c.barkod);
        f->dSet.FieldByName("BIRIM").setValue(c.birim);
        f->btnpost->click();
        EXPECT_EQ(dialogs.texts(), c.messages);
        // A refused record is still being entered, so it is cancelled before the next case presses
        // the new button.
        if (!c.messages.isEmpty()) f->btncancel->click();
    }
    EXPECT_EQ(rows("SELECT STBARKOD, STOKKOD, BIRIM FROM STOKBARKOD ORDER BY STBARKOD"),
              (QStringList{"8690000000012|K1|ADET", "X-K2|K2|ADET"}));
}

TEST_F(StokBarkodTest, ABarcodeOnAMovementIsNotDeleted)
{
    insert("STOKBARKOD", {{"STBARKOD", "B1"}, {"STOKKOD", "K1"}, {"BIRIM", "ADET"}});
    insert("STOKBARKOD", {{"STBARKOD", "B2"}, {"STOKKOD", "K1"}, {"BIRIM", "ADET"}});
    // The movement uses B1 and leaves B2 free, so the two deletions below differ in nothing but
    // that use.
    insert("STOKHAR", {{"REFNO", 1}, {"STOKKOD", "K1"}, {"STBARKOD", "B1"}});
    Tfstokbarkod* f = keep(stokbarkodAc(false, false, QString(), "K1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(remove(*f, "STBARKOD", "B1"),
              (QStringList{"Kayıt silinecek?", "Barkod kullanılmış silemezsiniz", kDeleteFailed}));
    EXPECT_EQ(remove(*f, "STBARKOD", "B2"), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(rows("SELECT STBARKOD FROM STOKBARKOD"), QStringList{"B1"});
}

TEST_F(StokBarkodTest, AFaultCodeMustBeOfTheFamilyAndShowsItsText)
{
    // Opened for the second fault field: new rows must take STARZKOD2 as FALAN although the code
    // itself is checked against the family STARZKOD.
    Tfstokarzkod* f =
        keep(stokarzkodAc("K1", "STARZKOD2"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Arıza Kodları");
    EXPECT_EQ(f->EkranKodu, "0416");
    struct Case {
        const char* kod;
        QStringList messages;
    } cases[] = {{"YOK", {"Arıza kodu tanımlı değil", kFailed}}, {"A2", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        dialogs.clear();
        f->btnyeni->click();
        EXPECT_EQ(f->dSet.FieldByName("STOKKOD").asString(), "K1");
        EXPECT_EQ(f->dSet.FieldByName("FALAN").asString(), "STARZKOD2");
        f->dSet.FieldByName("STARZKOD").setValue(c.kod);
        f->btnpost->click();
        EXPECT_EQ(dialogs.texts(), c.messages);
        if (!c.messages.isEmpty()) f->btncancel->click();
    }
    // The accepted case comes last, so its record is still the current one and XACIKLAMA can be
    // compared with the text stored for A2.
    EXPECT_EQ(f->dSet.FieldByName("XACIKLAMA").asString(), "Arıza A2");
    EXPECT_EQ(rows("SELECT STOKKOD, FALAN, STARZKOD FROM STOKARZKOD"), QStringList{"K1|STARZKOD2|A2"});
}

TEST_F(StokBarkodTest, AFaultCodeOnAnyServiceSlipStaysInTheList)
{
    // The codes are stored under the first fault field, but the slip below names A1 in its third
    // field and for K2. The refusal thus proves that neither the item nor the field number has to
    // match.
    insert("STOKARZKOD", {{"STOKKOD", "K1"}, {"FALAN", "STARZKOD1"}, {"STARZKOD", "A1"}});
    insert("STOKARZKOD", {{"STOKKOD", "K1"}, {"FALAN", "STARZKOD1"}, {"STARZKOD", "A3"}});
    // Another item's slip, in its third fault field.
    insert("ARZ", {{"AFIS", 1}, {"STOKKOD", "K2"}, {"STARZKOD3", "A1"}});
    Tfstokarzkod* f = keep(stokarzkodAc("K1", "STARZKOD1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(remove(*f, "STARZKOD", "A1"),
              (QStringList{"Kayıt silinecek?", "Arıza kodu kullanılmış silemezsiniz", kDeleteFailed}));
    EXPECT_EQ(remove(*f, "STARZKOD", "A3"), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(rows("SELECT STARZKOD FROM STOKARZKOD"), QStringList{"A1"});
}

TEST_F(StokBarkodTest, PastedCodesAddTheNewOnesAndCreateMissingCodes)
{
    insert("STOKARZKOD", {{"STOKKOD", "K1"}, {"FALAN", "STARZKOD2"}, {"STARZKOD", "A1"}});
    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->PageGiris->setCurrentWidget(card->tsArz2);
    EXPECT_EQ(card->arz2->data->RecordCount(), 1);
    // The clipboard lacks A2 while the answer below has it; A2 among the stored rows shows that
    // the box's returned text is what gets processed.
    QGuiApplication::clipboard()->setText("YENI1\r\n\r\nA1\r\n");
    dialogs.clear();
    // Four lines, two new rows: YENI1 is unknown and must be created, the line of spaces is
    // skipped, A1 is already in the list and must not double, and A2 is known but new to this
    // item.
    dialogs.answerInput("YENI1\r\n   \r\nA1\r\nA2\r\n");
    card->btnArzKodCokluEkle2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT FALAN, STARZKOD FROM STOKARZKOD WHERE STOKKOD='K1' ORDER BY STARZKOD"),
              (QStringList{"STARZKOD2|A1", "STARZKOD2|A2", "STARZKOD2|YENI1"}));
    // The new code goes into the family without a text; the known ones keep theirs.
    EXPECT_EQ(rows("SELECT OKOD, COALESCE(ACIKLAMA,'') FROM OKOD WHERE FALAN='STARZKOD' ORDER BY OKOD"),
              (QStringList{"A1|Arıza A1", "A2|Arıza A2", "A3|Arıza A3", "YENI1|"}));
    // The open card must show the added rows without being reopened: 1 old and 2 new. The first
    // list stays empty because its FALAN differs.
    EXPECT_EQ(card->arz2->data->RecordCount(), 3);
    EXPECT_EQ(card->arz1->data->RecordCount(), 0);

    // A cancelled box adds nothing.
    dialogs.cancelInput();
    card->btnArzKodCokluEkle1->click();
    EXPECT_EQ(count("STOKARZKOD"), 3);
}

TEST_F(StokBarkodTest, TheCardsButtonsOpenTheItemsBarcodesAndFaultCodes)
{
    // One barcode per item and one fault code per field, so a count of 1 in an opened window
    // proves that its list is filtered.
    insert("STOKBARKOD", {{"STBARKOD", "B1"}, {"STOKKOD", "K1"}, {"BIRIM", "ADET"}});
    insert("STOKBARKOD", {{"STBARKOD", "B2"}, {"STOKKOD", "K2"}, {"BIRIM", "ADET"}});
    insert("STOKARZKOD", {{"STOKKOD", "K1"}, {"FALAN", "STARZKOD3"}, {"STARZKOD", "A3"}});
    insert("STOKARZKOD", {{"STOKKOD", "K1"}, {"FALAN", "STARZKOD1"}, {"STARZKOD", "A1"}});
    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->PageGiris->setCurrentWidget(card->tsBarkod);
    card->btnBarkod->click();
    auto* barkod = newWindow<Tfstokbarkod>();
    ASSERT_TRUE(barkod);
    EXPECT_EQ(barkod->StokKod, "K1");
    EXPECT_EQ(barkod->qry->RecordCount(), 1);
    card->PageGiris->setCurrentWidget(card->tsArz3);
    EXPECT_EQ(card->arz3->text("XACIKLAMA"), "Arıza A3");
    card->btnArzKodEkle3->click();
    auto* arz = newWindow<Tfstokarzkod>();
    ASSERT_TRUE(arz);
    EXPECT_EQ(arz->Falan, "STARZKOD3");
    EXPECT_EQ(arz->qry->RecordCount(), 1);
    EXPECT_EQ(arz->qry->FieldByName("STARZKOD").asString(), "A3");
}

// Answers the input box with its prefilled text and keeps it.
class PrefillHost : public DialogHost {
public:
    QString shown;
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString& value, bool) override
    {
        // Returning true with the value untouched accepts the prefilled text as if the user had
        // pressed OK at once.
        shown = value;
        return true;
    }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

TEST_F(StokBarkodTest, TheManyCodesBoxStartsWithTheClipboard)
{
    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->PageGiris->setCurrentWidget(card->tsArz1);
    QGuiApplication::clipboard()->setText("A3\nYENI2");
    // Declared before the scoped replacement, which hands out a reference to it; destruction runs
    // in reverse, so the host outlives its use.
    PrefillHost host;
    auto scoped = dialogHostSeam().scoped([&]() -> DialogHost& { return host; });
    card->btnArzKodCokluEkle1->click();
    EXPECT_EQ(host.shown, "A3\nYENI2");
    EXPECT_EQ(rows("SELECT STARZKOD FROM STOKARZKOD WHERE FALAN='STARZKOD1' ORDER BY STARZKOD"),
              (QStringList{"A3", "YENI2"}));
}

} // namespace
