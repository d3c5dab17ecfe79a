/*
 * Drives the account card form against a test database and checks what it shows, stores and opens.
 * A test seeds rows, opens the card on them, clicks its buttons or emits its grid signals, then
 * reads back the sub-lists, the tables, the recorded dialog texts or the printed output. Forms the
 * card would open are either real and closed again, or replaced by callbacks that note their
 * arguments in a string list, so those expected strings fix the contract between card and target.
 * Rows are seeded before the card opens, except where a test adds one later to prove a reload.
 * Widgets collected in the fixture are destroyed with it.
 */
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"

#include "admin/kartadres.h"
#include "admin/karttelefon.h"
#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/u4not.h"
#include "reporting/tests/pdftext.h"
#include "testing/formopening.h"
#include "testing/printers.h"
#include "core/tests/businessfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Compared as a whole with the last dialog text, so it has to match the message of the failed save
// character for character.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

class Carikart2ListsTest : public vx::testing::BusinessTest {
protected:
    // The base class receives the names of the tables the tests work on. A test that needs a
    // further table has to have it added here or create it in the body, as is done for the
    // revision table.
    Carikart2ListsTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "SEMT", "SEHIR",
                        "KOY", "KARTISK", "MHMASRAF", "CARIHAR", "TEKNIKT", "NUMARATORM", "NUMARATORH", "ARZ", "BTAKIPM", "BTAKIPMGH", "TEKLIF",
                        "FIRSAT", "SIPM", "SIKAYET", "GORUSMELER", "GORUSMEKISIT", "BELGE", "NOTYAZ", "KARTSEKTOR",
                        "KARTPAZURUN", "KARTSORU", "PAZPRJH", "KARTTELEFON", "KARTADRES", "SERVIS"})
    {
        // The revision table is built from KART's own schema, so its columns follow those of the
        // card. The rollback test counts KART_LOG, which is not in the list above.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0300', '0299', '0140', '1440')");
        // The condition 1=1 holds for every row, so the whole table is copied, unlike YITML above,
        // where four XOBJ values are picked.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "1=1");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
        // The account every test starts with. Its type K is the one card() passes on, and the name
        // Anadolu is what the rollback test expects to find unchanged.
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu"}});
    }
    // Deletes what the test left open. A widget closed and destroyed earlier, deleted along with
    // its parent, or entered twice leaves a null QPointer, so the check prevents a second delete.
    ~Carikart2ListsTest() override
    {
        resetSeams();
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
    }
    // The card of the code alone, its entry page shown.
    Tfcarikart2* card(const QString& kodu = "C1")
    {
        // The code becomes the one-record filter and the card type travels in the extra arguments.
        // Tests needing another type, or a new card, call carikart2Ac themselves and add the
        // result to the opened list.
        Tfcarikart2* f = carikart2Ac(oneRecord("KODU", kodu, {.ek = {{"kartTipi", "K"}}}));
        if (f) opened << f;
        return f;
    }
    // Finds the live widget of class F and hands it to the fixture for deletion. The loop keeps
    // the last match and Qt promises no order for allWidgets, so the call is meant for a moment
    // when just one such form exists; it returns null when there is none.
    template <class F> F* last()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = qobject_cast<F*>(w)) found = c;
        if (found) opened << found;
        return found;
    }
    // Collects one field of all rows by row index from first to last, so comparing the result
    // checks the sort order as well as the content. A list without a data set gives an empty
    // result, just like one without rows.
    static QStringList column(const SubList& l, const char* field)
    {
        QStringList out;
        if (!l.data) return out;
        for (int r = 0; r < l.data->RecordCount(); ++r) out << l.data->rowValue(r, l.data->FieldByName(field)).toString();
        return out;
    }
    // Adds a row the way typing it would. The values are set in the order given, which matters
    // because one field can fill another: setting SORUKOD to Q1 brings in the text of SORU. Post
    // is what ends the entry of the row.
    static void setRow(EditedList& l, const std::vector<std::pair<QString, QVariant>>& values)
    {
        l.data.Append();
        for (const auto& [f, v] : values) l.data.FieldByName(f).setValue(v);
        l.data.Post();
    }
    // Guarded pointers, because a form may be gone before the fixture is torn down.
    QList<QPointer<QWidget>> opened;
};

// Every read-only list of the card with the rows its statement leaves out.
TEST_F(Carikart2ListsTest, EachSubListShowsTheAccountsRowsWithItsExclusions)
{
    // A second account whose contact, activity and other rows must not turn up in the lists of C1.
    insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "Başka"}});
    // Y2 goes in before Y1, so the expected order Y1, Y2 cannot come from the order of insertion.
    // Y3 hangs under C2 through USTKODU and has to be missing.
    insert("KART", {{"KODU", "Y2"}, {"CKP", "Y"}, {"USTKODU", "C1"}, {"FIRMA", "Zeynep"}});
    insert("KART", {{"KODU", "Y1"}, {"CKP", "Y"}, {"USTKODU", "C1"}, {"FIRMA", "Ahmet"}});
    insert("KART", {{"KODU", "Y3"}, {"CKP", "Y"}, {"USTKODU", "C2"}, {"FIRMA", "Başkasının"}});
    // Number 1 has AKTTUR S and is left out, number 2 has no AKTTUR and stays, number 3 has A and
    // stays, number 4 is C2's. With the newest first the list reads 3, 2. The row without a value
    // matters: a plain "not equal S" in SQL would drop it, as a comparison with NULL is not true.
    insert("GORUSMELER", {{"GORUSNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}, {"AKTTUR", "S"}});
    insert("GORUSMELER", {{"GORUSNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    insert("GORUSMELER", {{"GORUSNO", 3}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}, {"AKTTUR", "A"}});
    insert("GORUSMELER", {{"GORUSNO", 4}, {"KODU", "C2"}, {"TARIH", day(2024, 3, 5)}});
    // Stored as B, then A, and expected as A, B, so the list has to sort.
    insert("KARTADRES", {{"KODU", "C1"}, {"ADRESKOD", "B"}, {"ADRES", "İkinci"}});
    insert("KARTADRES", {{"KODU", "C1"}, {"ADRESKOD", "A"}, {"ADRES", "Birinci"}});
    insert("KARTTELEFON", {{"REFNO", 1}, {"KODU", "C1"}, {"TELEFON", "0312 111 11 11"}});
    insert("GORUSMEKISIT", {{"KODU", "C1"}, {"AKTIVITE", "TELEFON"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"MARKA", "Vorta"}});
    // SISTEM, MOD and SERINO are filled on S1 because the contract system list is expected to show
    // them beside S1 further down.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"MARKA", "Ekin"}, {"SISTEM", "KLIMA"}, {"MOD", "X1"}, {"SERINO", "SN1"}});
    // Offers 1 and 3 are of the kind Verilen and are listed newest first as 3, 1. Offer 2 is
    // Alınan and stays out.
    insert("TEKLIF", {{"FISNO", 1}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"TARIH", day(2024, 1, 1)}});
    insert("TEKLIF", {{"FISNO", 2}, {"KODU", "C1"}, {"FISTURU", "Alınan"}, {"TARIH", day(2024, 1, 2)}});
    insert("TEKLIF", {{"FISNO", 3}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"TARIH", day(2024, 2, 1)}});
    insert("FIRSAT", {{"FISNO", 7}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 1)}});
    // The three states of KAPALI: E is closed and left out, while no value and H both count as
    // open. That leaves 3, 2 by descending date.
    insert("SIPM", {{"SIPNO", 1}, {"KODU", "C1"}, {"KAPALI", "E"}, {"TARIH", day(2024, 1, 1)}});
    insert("SIPM", {{"SIPNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 2)}});
    insert("SIPM", {{"SIPNO", 3}, {"KODU", "C1"}, {"KAPALI", "H"}, {"TARIH", day(2024, 1, 3)}});
    insert("SIKAYET", {{"REFNO", 5}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 1)}});
    // Contract 1 is closed and holds system S2, contract 2 has no KAPALI value and holds S1. The
    // system rows below carry no mark of their own, so the exclusion has to come from their
    // contract.
    insert("BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "C1"}, {"KAPALI", "E"}, {"BITTAR", day(2024, 6, 1)}});
    insert("BTAKIPM", {{"BTAKIPMNO", 2}, {"KODU", "C1"}, {"BITTAR", day(2025, 6, 1)}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 1}, {"BTAKIPMNO", 1}, {"KODU", "C1"}, {"SISNO", "S2"}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 2}, {"BTAKIPMNO", 2}, {"KODU", "C1"}, {"SISNO", "S1"}});

    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    EXPECT_EQ(column(*f->gorusmeler, "GORUSNO"), (QStringList{"3", "2"}));
    EXPECT_EQ(column(*f->kisiler, "KODU"), (QStringList{"Y1", "Y2"}));
    EXPECT_EQ(column(*f->adresler, "ADRESKOD"), (QStringList{"A", "B"}));
    EXPECT_EQ(column(*f->digertelefon, "TELEFON"), QStringList{"0312 111 11 11"});
    EXPECT_EQ(column(*f->kisit, "AKTIVITE"), QStringList{"TELEFON"});
    EXPECT_EQ(column(*f->teknikt, "SISNO"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(column(*f->teklif, "FISNO"), (QStringList{"3", "1"}));
    EXPECT_EQ(column(*f->firsat, "FISNO"), QStringList{"7"});
    EXPECT_EQ(column(*f->siparis, "SIPNO"), (QStringList{"3", "2"}));
    EXPECT_EQ(column(*f->sikayet, "REFNO"), QStringList{"5"});
    // The closed contract's system is left out; the open one's system card supplies its columns.
    EXPECT_EQ(column(*f->sozsistem, "SISNO"), QStringList{"S1"});
    // The value KLIMA was stored in SISTEM of the system card and appears here as BILGTURU, so the
    // list renames the column.
    EXPECT_EQ(column(*f->sozsistem, "BILGTURU"), QStringList{"KLIMA"});
    EXPECT_EQ(column(*f->sozsistem, "MOD"), QStringList{"X1"});
    EXPECT_EQ(column(*f->sozsistem, "SERINO"), QStringList{"SN1"});
    // The lists of a layout take its columns.
    EXPECT_GE(f->teklif->grid->columnOf("TEKLIFKONU"), 0);
    EXPECT_GE(f->kisiler->grid->columnOf("GOREVI"), 0);
    // This list has a fixed set of two columns, while the lists checked just above are only
    // searched for a column they must contain.
    EXPECT_EQ(f->digertelefon->grid->gridDef().columns.size(), 2);
}

// A card being entered has no code yet, and its contact list must not pick up contacts that belong
// to no account.
TEST_F(Carikart2ListsTest, ACardWithoutACodeListsNoContactPerson)
{
    insert("KART", {{"KODU", "Y1"}, {"CKP", "Y"}, {"USTKODU", ""}, {"FIRMA", "Boşta"}});
    Tfcarikart2* f = carikart2Ac({.yeni = true, .ek = {{"kartTipi", "K"}}});
    opened << f;
    // The data set has to exist even for a new card: the list is opened and finds nothing, rather
    // than staying unopened.
    ASSERT_TRUE(f->kisiler->data);
    EXPECT_EQ(f->kisiler->data->RecordCount(), 0);
    // Without a code the query is bound to the fixed text xzxc as its first parameter, which does
    // not match the contact seeded above. Changing that text changes which rows a new card could
    // show.
    EXPECT_EQ(f->kisiler->data->Parameters.front().second.toString(), "xzxc");
}

// The three tables edited on the card are written with it: the stored rows go, the rows in
// memory come; a question row without a code is not stored, its date only when set.
TEST_F(Carikart2ListsTest, TheEditedTablesAreRewrittenWithTheCard)
{
    // A code typed into an edited table is checked against its family in OKOD, so OTOMOTIV has to
    // be there although no stored row uses it yet.
    for (const char* c : {"TEKSTIL", "GIDA", "OTOMOTIV"}) insert("OKOD", {{"FALAN", "SEKTORTIP"}, {"OKOD", c}});
    insert("OKOD", {{"FALAN", "PURUNKOD"}, {"OKOD", "POMPA"}});
    // ACIKLAMA is the wording of the question. It is copied into SORU as soon as Q1 is entered,
    // which is checked below before any save.
    insert("OKOD", {{"FALAN", "SORUKOD"}, {"OKOD", "Q1"}, {"ACIKLAMA", "Depo var mı?"}});
    insert("KARTSEKTOR", {{"KODU", "C1"}, {"SEKTORKOD", "TEKSTIL"}});
    insert("KARTSEKTOR", {{"KODU", "C1"}, {"SEKTORKOD", "GIDA"}});
    insert("KARTPAZURUN", {{"KODU", "C1"}, {"PURUNKOD", "POMPA"}});
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tmpKartSektor->data.RecordCount(), 2);
    EXPECT_EQ(f->tmpKartPazUrun->data.RecordCount(), 1);

    // One sector deleted ("Satır iptal", yes), one added; every product interest deleted.
    ASSERT_TRUE(f->tmpKartSektor->data.Locate("SEKTORKOD", "GIDA"));
    // The answer is queued first because the question is asked during the click. The delete works
    // on the current row, here GIDA as located above, so TEKSTIL survives.
    dialogs.answer(mrYes);
    f->sbSektorSil->click();
    EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    setRow(*f->tmpKartSektor, {{"SEKTORKOD", "OTOMOTIV"}});
    // Each question needs its own queued answer. The product table has the single row POMPA, so
    // one delete empties it.
    dialogs.answer(mrYes);
    f->sbPurunSil->click();
    setRow(*f->tmpKartSoru, {{"SORUKOD", "Q1"}, {"VARYOK", "E"}, {"TARIH", day(2024, 3, 1)}});
    EXPECT_EQ(f->tmpKartSoru->data.FieldByName("SORU").asString(), "Depo var mı?");
    // A row with text but no SORUKOD. The save has to pass over it without a message, leaving Q1
    // as the one row in KARTSORU.
    setRow(*f->tmpKartSoru, {{"ACIKLAMA", "kodsuz"}});
    // Nothing is stored before the card is saved.
    EXPECT_EQ(count("KARTSEKTOR"), 2);
    dialogs.clear();
    // No click on btnedit comes before this, so changes in the sub-tables alone are enough for the
    // save to write them.
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // From TEKSTIL and GIDA, less GIDA, plus OTOMOTIV: the stored set equals the rows in memory at
    // the time of the save.
    EXPECT_EQ(rows("SELECT SEKTORKOD FROM KARTSEKTOR WHERE KODU='C1' ORDER BY SEKTORKOD"),
              (QStringList{"OTOMOTIV", "TEKSTIL"}));
    EXPECT_EQ(count("KARTPAZURUN"), 0);
    // The date is reduced to 1 for NULL and 0 for a value, so the comparison does not depend on
    // how the database writes dates. The trailing 0 says that the date of Q1 was stored.
    EXPECT_EQ(rows("SELECT KODU, SORUKOD, SORU, VARYOK, CASE WHEN TARIH IS NULL THEN 1 ELSE 0 END FROM KARTSORU"),
              QStringList{"C1|Q1|Depo var mı?|E|0"});

    // A row without a date stores no date.
    f->btnedit->click();
    // First makes the Q1 row current, since Edit changes the current row.
    f->tmpKartSoru->data.First();
    f->tmpKartSoru->data.Edit();
    f->tmpKartSoru->data.FieldByName("TARIH").clear();
    f->tmpKartSoru->data.Post();
    f->btnpost->click();
    // The same row as before, now with 1 for a missing date. That there is again a single row
    // shows that the second save replaced the first one's rows and did not add to them.
    EXPECT_EQ(rows("SELECT SORUKOD, CASE WHEN TARIH IS NULL THEN 1 ELSE 0 END FROM KARTSORU"), QStringList{"Q1|1"});
}

// A row that cannot be inserted fails the card's save: nothing of it is kept, the stored
// rows and the card stay as they were, the edits stay on the screen.
TEST_F(Carikart2ListsTest, ARowThatFailsToInsertRollsBackTheWholeCard)
{
    insert("OKOD", {{"FALAN", "SEKTORTIP"}, {"OKOD", "GIDA"}});
    insert("KARTSEKTOR", {{"KODU", "C1"}, {"SEKTORKOD", "GIDA"}});
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    f->btnedit->click();
    // A change to the card's own record, so that the check on FIRMA below can tell whether KART is
    // rolled back together with the sub-table.
    f->dSet.FieldByName("FIRMA").setValue("Değişti");
    setRow(*f->tmpKartSektor, {{"SEKTORKOD", "GIDA"}}); // the same key twice
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.lastText(), kFailed);
    EXPECT_EQ(rows("SELECT FIRMA FROM KART WHERE KODU='C1'"), QStringList{"Anadolu"});
    EXPECT_EQ(rows("SELECT SEKTORKOD FROM KARTSEKTOR WHERE KODU='C1'"), QStringList{"GIDA"});
    // The revision row of a card save belongs to the same transaction, so a failed save must not
    // leave one behind.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KART_LOG").toInt(), 0);
    // The form remains in edit state and keeps both GIDA rows in memory, so the user can remove
    // the duplicate and save again.
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(f->tmpKartSektor->data.RecordCount(), 2);
}

// Goes through three checks in turn: an answer code missing from its family stops the save, VARYOK
// accepts only E or H, and an unknown question code is refused at the moment it is typed.
TEST_F(Carikart2ListsTest, TheCardQuestionsAnswersAreCheckedBeforeTheSave)
{
    insert("OKOD", {{"FALAN", "SORUKOD"}, {"OKOD", "Q1"}});
    insert("OKOD", {{"FALAN", "SORUKOD"}, {"OKOD", "Q2"}});
    // A stored answer whose code has gone from its family since.
    insert("KARTSORU", {{"KODU", "C1"}, {"SORUKOD", "Q2"}, {"SORUOKOD", "ESKI"}});
    Tfcarikart2* f = card();
    f->btnedit->click();
    dialogs.clear();
    // No declines the offer to create the missing code, and with that the save is given up.
    dialogs.answer(mrNo);
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"ESKI\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    // The stale answer is taken out so that the next save gets past the first check and reaches
    // the one on VARYOK.
    f->tmpKartSoru->data.First();
    f->tmpKartSoru->data.Edit();
    f->tmpKartSoru->data.FieldByName("SORUOKOD").setValue("");
    f->tmpKartSoru->data.Post();
    // X is neither E nor H, while the question code Q1 itself is valid, so only the VARYOK message
    // may appear.
    setRow(*f->tmpKartSoru, {{"SORUKOD", "Q1"}, {"VARYOK", "X"}});
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kontrol var/yok bilgilerinde 'E' veya 'H' kullanınız"});
    // Both attempts were stopped before anything was written: the old answer ESKI is still stored
    // and Q1 is not.
    EXPECT_EQ(rows("SELECT SORUKOD, SORUOKOD FROM KARTSORU"), QStringList{"Q2|ESKI"});

    // A typed code that is not in its family is refused and the cell keeps its value.
    dialogs.clear();
    dialogs.answer(mrNo);
    f->tmpKartSoru->data.Edit();
    // The refusal comes from the assignment itself and not from a later save, hence the guard
    // around this single call.
    runGuarded([&] { f->tmpKartSoru->data.FieldByName("SORUKOD").setValue("YOK"); });
    EXPECT_EQ(dialogs.texts(), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_NE(f->tmpKartSoru->data.FieldByName("SORUKOD").asString(), "YOK");
}

// Closing the forms a card opened reloads the card's list: an address card, a phone card, a
// contact card (which the list then stands on).
TEST_F(Carikart2ListsTest, ClosingAChildFormRefreshesTheOwningCardsList)
{
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->adresler->data->RecordCount(), 0);
    f->sbAdresYeni->click();
    auto* adres = last<Tfkartadres>();
    ASSERT_TRUE(adres);
    // The new address card starts with the account's code already filled in; the test never types
    // it.
    EXPECT_EQ(adres->kartadres.FieldByName("KODU").asString(), "C1");
    adres->kartadres.FieldByName("ADRESKOD").setValue("MERKEZ");
    adres->kartadres.FieldByName("ADRES").setValue("Ostim");
    adres->btnpost->click();
    EXPECT_EQ(f->adresler->data->RecordCount(), 0); // not before the form closes
    adres->close();
    EXPECT_EQ(column(*f->adresler, "ADRESKOD"), QStringList{"MERKEZ"});

    f->sbTelefonEkle->click();
    auto* tel = last<Tfkarttelefon>();
    ASSERT_TRUE(tel);
    // Only the number is typed. That the row appears in the list of C1 after closing shows that
    // the account code came from the opening card.
    tel->dSet.FieldByName("TELEFON").setValue("0312 222 22 22");
    tel->btnpost->click();
    tel->close();
    EXPECT_EQ(column(*f->digertelefon, "TELEFON"), QStringList{"0312 222 22 22"});
    // "Telefon Sil": at once, without a question.
    dialogs.clear();
    // Works on the current row of the phone list, which holds just the number added above.
    f->sbTelefonSil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(count("KARTTELEFON"), 0);
    EXPECT_EQ(f->digertelefon->data->RecordCount(), 0);

    // Stored while the card is open, so the card's list learns of this contact only through the
    // reload that follows the closing of the new one.
    insert("KART", {{"KODU", "Y1"}, {"CKP", "Y"}, {"USTKODU", "C1"}, {"FIRMA", "Ahmet"}});
    f->sbKisiYeni->click();
    // The account card and the contact card are both Tfcarikart2, so last() could return either.
    // The type Y tells the new contact apart.
    Tfcarikart2* kisi = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<Tfcarikart2*>(w); c && c->KartTipi == "Y") kisi = c;
    ASSERT_TRUE(kisi);
    opened << kisi;
    kisi->dSet.FieldByName("KODU").setValue("Y2");
    kisi->dSet.FieldByName("FIRMA").setValue("Zeynep");
    kisi->btnpost->click();
    kisi->close();
    EXPECT_EQ(column(*f->kisiler, "KODU"), (QStringList{"Y1", "Y2"}));
    // The list stands on the contact just entered, the second row, and not on the first row,
    // Ahmet.
    EXPECT_EQ(f->kisiler->data->FieldByName("FIRMA").asString(), "Zeynep");
}

// What a double click or a page button opens, with the arguments each form is given.
TEST_F(Carikart2ListsTest, TheSubListsOpenTheirFormsThroughTheSeams)
{
    // Gives each list activated below a current row. FIRSAT is left empty on purpose, to cover
    // activation without a row.
    insert("GORUSMELER", {{"GORUSNO", 12}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    // An offer numbered 0: the list shows the row, but a double click must not open a form for it.
    insert("TEKLIF", {{"FISNO", 0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"TARIH", day(2024, 1, 1)}});
    insert("SIPM", {{"SIPNO", 9}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"TARIH", day(2024, 1, 2)}});
    insert("SIKAYET", {{"REFNO", 5}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 1)}});
    insert("GORUSMEKISIT", {{"KODU", "C1"}, {"AKTIVITE", "ZİYARET"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}});
    QStringList calls;
    // While this object lives, opening Tfgorusmeler runs the callback instead of creating the
    // form. It returns null after noting the arguments, so the card also has to cope with getting
    // no widget back. The openers below work the same way.
    ScopedFormOpener g(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool s = o.sorgu;
        const bool y = o.yeni;
        // Renders the filter with its bound values in brackets, such as "GORUSNO=:GORUSNO [12]",
        // so that one string covers both the condition and its value.
        const QString filtre = vx::testing::boundFilter(o);
        const QString tur = o.ek.value("AktTur").toString();
        QWidget* sahip = o.owner;
        const QString liste = o.liste;
        const QString kod = o.kod;
        // The flags print as 0 or 1 and an empty text leaves its blanks standing. "gorusmeler 0 1
        // C1   1" thus reads: no query, new, no filter, code C1, no list flag, no AktTur, owner
        // set.
        calls << QStringLiteral("gorusmeler %1 %2 %3 %4 %5 %6 %7").arg(s).arg(y).arg(filtre, kod, liste, tur).arg(sahip != nullptr);
        return nullptr;
    });
    ScopedFormOpener t("Tfteklif", [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("teklif %1 %2 %3 %4 %5").arg(o.yeni).arg(vx::testing::boundFilter(o), o.liste, o.kod, o.tur);
        return nullptr;
    });
    ScopedFormOpener s("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("siparis %1 %2 %3 %4").arg(o.yeni).arg(o.no).arg(o.kod, o.tur);
        return nullptr;
    });
    ScopedFormOpener k(QStringLiteral("Tfsikayet"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("sikayet %1 %2 %3").arg(o.yeni).arg(vx::testing::boundFilter(o), o.kod);
        return nullptr;
    });
    ScopedFormOpener r(QStringLiteral("Tfgorusmekisit"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("kisit %1 %2 %3 %4").arg(o.yeni).arg(vx::testing::boundFilter(o), o.kod, o.liste);
        return nullptr;
    });
    ScopedFormOpener n(QStringLiteral("Tfteknikt"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("teknikt %1 %2").arg(vx::testing::boundFilter(o), o.liste);
        return nullptr;
    });
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    // Emitting activated stands for the double click on a grid, so no mouse event has to be aimed
    // at a cell.
    emit f->gorusmeler->grid->activated();
    f->sbAktiviteYeni->click();
    emit f->teklif->grid->activated(); // FISNO 0 opens nothing
    f->sbTeklifYeni->click();
    emit f->siparis->grid->activated();
    f->sbSiparisYeni->click();
    emit f->sikayet->grid->activated();
    emit f->kisit->grid->activated();
    emit f->teknikt->grid->activated();
    emit f->firsat->grid->activated(); // an empty list opens nothing
    // Ten triggers give eight entries, as the offer numbered 0 and the empty list add none. An
    // existing record is passed by filter or by number, as in "siparis 0 9  Verilen" with the kind
    // taken from its row. A new one gets the account's code instead, as in "siparis 1 0 C1
    // Alınan".
    EXPECT_EQ(calls, (QStringList{"gorusmeler 0 0 GORUSNO=:GORUSNO [12] C1 1  1", "gorusmeler 0 1  C1   1", "teklif 1   C1 Verilen",
                                  "siparis 0 9  Verilen", "siparis 1 0 C1 Alınan", "sikayet 0 REFNO=:REFNO [5] C1",
                                  "kisit 0 AKTIVITE=:AKTIVITE [ZİYARET] C1 1", "teknikt KODU=:KODU AND SISNO=:SISNO [C1,S1] 1"}));
    // A new card opens none of them.
    calls.clear();
    // From here on the card is an unsaved new record with no code to hand over, so the same
    // buttons must stay without effect.
    f->btnyeni->click();
    f->sbAktiviteYeni->click();
    f->sbKisitYeni->click();
    EXPECT_EQ(calls, QStringList{});
}

TEST_F(Carikart2ListsTest, TheNotesMarkAndTheSubListPageOfTheParameter)
{
    insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "Notlu"}});
    // A note belongs to an account through YAZIKODU; here only C2 has one.
    insert("NOTYAZ", {{"NOTNO", 1}, {"YAZIKODU", "C2"}, {"YAZI", "Ara"}});
    Tfcarikart2* f = card("C1");
    // isHidden tells whether the mark itself was hidden. isVisible would also be false when merely
    // a parent is not on screen, and could not tell the two cards apart.
    EXPECT_TRUE(f->imgNot->isHidden());
    Tfcarikart2* g = card("C2");
    EXPECT_FALSE(g->imgNot->isHidden());

    struct Case {
        const char* param;
        const char* page;
    };
    // The first three values name a page and select it. Başka names none, and the page Aktivite is
    // expected in its place.
    for (const Case& c : {Case{"Kişiler", "Kişiler"}, Case{"Sistem Kartları", "Sistem Kartları"},
                          Case{"Aktivite", "Aktivite"}, Case{"Başka", "Aktivite"}}) {
        param("CARDETAY", QString::fromUtf8(c.param));
        dialogs.clear();
        // Called directly, so that one card can read the changed parameter again for each case
        // without being reopened.
        runGuarded([&] { f->TabSheet1Show(); });
        EXPECT_EQ(dialogs.texts(), QStringList{});
        EXPECT_EQ(f->PageControl2->currentWidget(), f->altListe(QString::fromUtf8(c.page))) << c.param;
    }
}


// The card's menu: its entries in order with their shortcuts and separators.
TEST_F(Carikart2ListsTest, TheActionsMenuInItsOrder)
{
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    QStringList entries;
    // A separator becomes "-" and a shortcut is appended after a blank, as in "Notlar Alt+F1", so
    // one list checks order, texts, shortcuts and grouping together. The separator at the very end
    // is part of the expectation.
    for (QAction* a : f->ppCari->actions())
        entries << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + (a->shortcut().isEmpty() ? QString() : u' ' + a->shortcut().toString()));
    EXPECT_EQ(entries, (QStringList{"Notlar Alt+F1", "Ekstre F5", "Cari Hareketler", "Servis Rapor F8", "İrsaliye Listesi",
                                    "Yet.Servis Personeli", "-", "Word Dökümü", "Txt Dökümü", "-", "Aday-Cari Geçiş",
                                    "Bayi-Cari Geçiş", "Servis-Cari Geçiş", "-", "Txt Form Dizaynı", "-"}));
}

// Each action hands its target the card's code and the arguments the target takes; the
// recipients of SMS and mail are the account (its code with its first usable number) and
// the numbers of its contact persons' own cards; a fax goes to the account alone, also
// without a number.
TEST_F(Carikart2ListsTest, EachActionOpensItsTargetWithItsArguments)
{
    // Only the second mobile number is filled, so the first slot of the account reaches the SMS
    // form empty.
    db().exec("UPDATE KART SET CEPTEL2='05322222222', EMAIL='anadolu@ornek.com' WHERE KODU='C1'");
    // Y1 has two mobile numbers but just one mail address, in EMAIL2. It should therefore appear
    // twice among the SMS recipients and once among those of the mail.
    insert("KART", {{"KODU", "Y1"}, {"CKP", "Y"}, {"USTKODU", "C1"}, {"FIRMA", "Ahmet"}, {"CEPTEL", "05333333333"},
                    {"CEPTEL2", "05344444444"}, {"EMAIL2", "ahmet@ornek.com"}});
    // Y2 has neither number nor address and must not be a recipient of anything.
    insert("KART", {{"KODU", "Y2"}, {"CKP", "Y"}, {"USTKODU", "C1"}, {"FIRMA", "Ayşe"}});
    QStringList calls;
    // An empty element shows as nothing between two commas, so "C1,C1,," stands for four entries
    // of which the last two are empty.
    const auto list = [](const QStringList& l) { return l.join(u','); };
    // The card is opened before the callbacks below are installed. That works because the target
    // is looked up when an action runs, not when the card is built.
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    ScopedFormOpener servis(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        calls << "servis " + o.kod + '|' + o.ek.value("SisNo").toString() + '|' + o.ek.value("ModulKodu").toString();
        return nullptr;
    });
    ScopedFormOpener irsaliye("TfIrsAnaliz", [&](const FormOptions& o) -> QWidget* {
        calls << "irsaliye " + o.kod;
        return nullptr;
    });
    ScopedFormOpener pers(QStringLiteral("Tfpers"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("pers %1|%2|%3|%4|%5|%6")
                     .arg(o.ek.value("KartTipi").toString())
                     .arg(o.sorgu)
                     .arg(o.yeni)
                     .arg(vx::testing::boundFilter(o), o.kod, o.liste);
        return nullptr;
    });
    auto word = WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* c, const QString& key, const QString& kod,
                                             const QString& ad, const QVariant& no, double prj, QWidget* sahip,
                                             const NamedDataSetList* ek, const QString& pkodu, bool malzeme,
                                             const QString& mail) {
        // The word output gets one data set in all three roles, and it must not be the card's own
        // dSet: it runs on a separate record of the account, which the FIRMA at the end of the
        // entry identifies.
        const bool same = m && m == d && m == c && m != &f->dSet;
        calls << QStringLiteral("word %1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(same ? "kayıt" : "?", key, kod, ad, no.toString())
                     .arg(prj)
                     .arg(sahip == f ? "kart" : "?", ek && ek->size() == 1 && ek->first().second == m ? ek->first().first : "?",
                          pkodu + (malzeme ? "M" : "") + '|' + mail + '|' + m->FieldByName("FIRMA").asString());
    });
    auto design = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        // In contrast to the word output, the designer is given the card's own dSet as master
        // data, along with the card as owner.
        calls << QStringLiteral("dizayn %1|%2|%3|%4|%5")
                     .arg(a.RKodu, a.SecDiz, a.DosyaAdi)
                     .arg(a.CiktiTipi)
                     .arg(a.Owner == f && a.MasterData == &f->dSet ? "kart" : "?");
    });
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& opt) -> QWidget* {
        const QStringList k = opt.ek.value("Kodlar").toStringList();
        const QStringList a = opt.ek.value("Adlar").toStringList();
        const QStringList n = opt.ek.value("Numaralar").toStringList();
        const QString tip = opt.ek.value("KartTip").toString();
        const QString akt = opt.ek.value("Aktivite").toString();
        const QString mesaj = opt.ek.value("Mesaj").toString();
        const double t = opt.ek.value("TeklifNo").toDouble();
        const double p = opt.ek.value("PazPrjNo").toDouble();
        const double s = opt.ek.value("SipNo").toDouble();
        QWidget* o = opt.owner;
        const bool hemen = opt.ek.value("Hemen").toBool();
        // Values expected to be absent share a slot: the two texts are joined and the three
        // numbers summed, so an empty text and a 0 show that none was passed. The last part reads
        // sonra when Hemen is not set.
        calls << QStringLiteral("sms %1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(list(k), list(a), list(n), tip, akt + mesaj)
                     .arg(t + p + s)
                     .arg(o == f ? "kart" : "?", hemen ? "hemen" : "sonra");
        return nullptr;
    });
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& opt) -> QWidget* {
        const QStringList k = opt.ek.value("Kodlar").toStringList();
        const QStringList a = opt.ek.value("Adlar").toStringList();
        const QStringList n = opt.ek.value("Adresler").toStringList();
        const QString konu = opt.ek.value("Konu").toString();
        // The mail form takes the card type under KartTipi, the SMS and fax forms under KartTip. A
        // key that is not there yields an empty text instead of an error, so a mixed-up name shows
        // only in the expected string.
        const QString tip = opt.ek.value("KartTipi").toString();
        const QString govde = opt.ek.value("Govde").toString();
        const double t = opt.ek.value("TeklifNo").toDouble();
        const double p = opt.ek.value("PazPrjNo").toDouble();
        const double s = opt.ek.value("SipNo").toDouble();
        QWidget* o = opt.owner;
        const QString ek = opt.ek.value("EkDosya").toString();
        const bool hemen = opt.ek.value("Hemen").toBool();
        calls << QStringLiteral("mail %1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(list(k), list(a), list(n), tip, konu + govde + ek)
                     .arg(t + p + s)
                     .arg(o == f ? "kart" : "?", hemen ? "hemen" : "sonra");
        return nullptr;
    });
    ScopedFormOpener fax(QStringLiteral("Tfsendfax"), [&](const FormOptions& opt) -> QWidget* {
        const QStringList k = opt.ek.value("Kodlar").toStringList();
        const QStringList a = opt.ek.value("Adlar").toStringList();
        const QStringList n = opt.ek.value("Numaralar").toStringList();
        const QString tip = opt.ek.value("KartTip").toString();
        const QString belge = opt.ek.value("Belge").toString();
        const QString akt = opt.ek.value("Aktivite").toString();
        const double t = opt.ek.value("TeklifNo").toDouble();
        const double p = opt.ek.value("PazPrjNo").toDouble();
        const double s = opt.ek.value("SipNo").toDouble();
        QWidget* o = opt.owner;
        calls << QStringLiteral("fax %1|%2|%3|%4|%5|%6|%7")
                     .arg(list(k), list(a), list(n), tip, belge + akt)
                     .arg(t + p + s)
                     .arg(o == f ? "kart" : "?");
        return nullptr;
    });
    QStringList notes;
    // Runs in place of the user while the notes window is open. It records what the window was
    // given, stores a note for C1 and accepts, so the card can find the new note once the window
    // has closed.
    dialogs.onModal("Tfu4not", [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* n = qobject_cast<Tfu4not*>(w)) notes << n->Baslik + '|' + n->Soru + '|' + n->NotKodu + '|' + n->SisNo;
        insert("NOTYAZ", {{"NOTNO", "000"}, {"YAZIKODU", "C1"}, {"YAZI", "Yeni not"}});
        return int(QDialog::Accepted);
    });

    // The mark has to start hidden, or finding it shown after the notes window would prove
    // nothing.
    ASSERT_TRUE(f->imgNot->isHidden());
    f->Notlar1->trigger();
    EXPECT_EQ(notes, QStringList{"Cari Kart|C1|C1|"});
    EXPECT_FALSE(f->imgNot->isHidden()) << "the notes mark follows the notes";
    // The order of the triggers here and of the clicks below is the order of the expected entries,
    // so the two must be changed together.
    for (QAction* a : {f->ServisRapor1, f->IrsaliyeListesi1, f->YetServisPersoneli1, f->WordDkm1, f->xtFormDizayn1})
        a->trigger();
    for (QToolButton* b : {f->sbSMS, f->sbEMail, f->sbFaks}) b->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // In the SMS entry the nth code, name and number belong together: C1 with an empty number, C1
    // with 05322222222, then Ahmet twice with his two numbers and no code. The mail has one pair
    // each for Anadolu and Ahmet. The fax has the account alone, with its number empty.
    EXPECT_EQ(calls, (QStringList{
                         "servis C1||M_CARI_KART",
                         "irsaliye C1",
                         "pers S|0|0|YSKODU=:YSKODU [C1]||0",
                         "word kayıt|KODU|C1|C1|C1|0|kart|KART||anadolu@ornek.com|Anadolu",
                         "dizayn F_KARTTXT|F|C1.txt|3|kart",
                         "sms C1,C1,,|Anadolu,Anadolu,Ahmet,Ahmet|,05322222222,05333333333,05344444444|K||0|kart|sonra",
                         "mail C1,|Anadolu,Ahmet|anadolu@ornek.com,ahmet@ornek.com|K||0|kart|sonra",
                         "fax C1|Anadolu||K||0|kart",
                     }));

    // A card being entered: the notes and the outputs wait for its save.
    calls.clear();
    notes.clear();
    dialogs.clear();
    f->btnyeni->click();
    f->Notlar1->trigger();
    f->WordDkm1->trigger();
    EXPECT_EQ(notes, QStringList{});
    EXPECT_EQ(calls, QStringList{});
    // Two actions are triggered but a single message is expected, so only one of them speaks up;
    // neither reaches its target.
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
}

// "Txt Dökümü" writes the card through its delivered text layout.
TEST_F(Carikart2ListsTest, TheTextOutputWritesTheStoredCard)
{
    QTemporaryDir tmp;
    // Sends the output into the temporary directory, which is removed when the test ends. The file
    // name is the account's code with .txt added.
    param("TEKTXTPATH", tmp.path());
    db().exec("UPDATE KART SET TELEFON='03121111111' WHERE KODU='C1'");
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    f->xtDkm1->trigger();
    QFile file(QDir(tmp.path()).filePath("C1.txt"));
    // On failure the dialog texts are printed, since a message from the output is the likeliest
    // hint at why there is no file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << dialogs.texts().join('\n').toStdString();
    // Latin-1 turns every byte into one character and cannot fail. The three values looked for are
    // plain ASCII, so they read the same whatever the encoding of the other letters.
    const QString line = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(line.startsWith("C1")) << line.toStdString();
    EXPECT_TRUE(line.contains("Anadolu"));
    EXPECT_TRUE(line.contains("03121111111"));
}

// The activity report: the account, its notes and its activities of every kind, newest
// first, the rich description as text; printed through the report engine and read back.
TEST_F(Carikart2ListsTest, TheActivityReportListsTheAccountItsNotesAndActivities)
{
    db().exec("UPDATE KART SET YETKILI='Mehmet', ADRES='Atatürk Cad. 5', SEMT='Kızılay', SEHIR='ANKARA', "
              "TELEFON='03121111111', FAX='03122222222' WHERE KODU='C1'");
    insert("NOTYAZ", {{"NOTNO", "000"}, {"YAZIKODU", "C1"}, {"YAZI", "Ödeme her ayın beşinde"}});
    // AKTTUR S, the kind that the card's own activity list leaves out. The report has to include
    // it.
    insert("GORUSMELER", {{"GORUSNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}, {"AKTTUR", "S"},
                          {"AKTIVITE", "SERVİS"}, {"ACIKLAMA", "Servis ziyareti"}});
    // The description comes in two parts, plain ACIKLAMA and rich text GORUSDETAY, which the
    // report prints one after the other without markup: the bold marks vanish and \'fd becomes ı,
    // giving "Kazan fiyatı istendi".
    insert("GORUSMELER", {{"GORUSNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}, {"AKTIVITE", "TELEFON"},
                          {"GORUSEN", "P1"}, {"PAZDURUM", "SICAK"}, {"ACIKLAMA", "Fiyat soruldu"},
                          {"GORUSDETAY", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Kazan\\b0  fiyat\\'fd istendi}"}});
    insert("GORUSMELER", {{"GORUSNO", 3}, {"KODU", "C2"}, {"TARIH", day(2024, 3, 6)}, {"ACIKLAMA", "Başkasının"}});
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("aktivite.pdf");
    QStringList seen;
    // Prints into the PDF file instead of to a printer, and the callback notes the design, the
    // report name and the row count of each data set. The capture must stay alive until the button
    // has been clicked.
    auto capture = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        seen << r.DizaynKodu + '|' + r.RaporAdi;
        for (const RaporVeri& v : r.Veriler) seen << v.Ad + ' ' + QString::number(v.Veri->RecordCount());
    });
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    f->sbAktiviteRaporu->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The two rows in frxDB2 are C1's activities, the S one included; with C2's activity there
    // would be three.
    EXPECT_EQ(seen, (QStringList{"R_KARTAKTIVITE|kart_aktivite1", "frxDB1 1", "frxDB2 2", "frxDB3 1"}));
    // The PDF's text writes "fi" as its ligature.
    const QString text = vx::testing::pdfLines(pdf).join('\n').replace(QChar(0xFB01), QStringLiteral("fi"));
    // Each text has to be found behind the one before it, which checks the layout order and puts
    // 05.03.2024 ahead of 01.03.2024. A missing text gives -1, which is never greater than this
    // value, so it fails as well.
    qsizetype previous = -1;
    for (const char* want : {"AKTİVİTE RAPORU", "Ünvanı : Anadolu", "Yetkili : Mehmet", "Adres : Atatürk Cad. 5 Kızılay ANKARA",
                             "Telefon 1 : 03121111111", "Fax : 03122222222", "Notlar", "Ödeme her ayın beşinde",
                             "Aktiviteler", "Tarih Görüşen Görüşülen İrtibat Aktivite Paz.Durumu", "05.03.2024 P1 TELEFON SICAK",
                             "Fiyat soruldu Kazan fiyatı istendi", "01.03.2024 SERVİS", "Servis ziyareti"}) {
        const qsizetype at = text.indexOf(QString::fromUtf8(want));
        EXPECT_GT(at, previous) << want << "\n" << text.toStdString();
        // Keeps the furthest position reached, so that after one missing text the following ones
        // are still measured against the last text found.
        previous = std::max(previous, at);
    }
    EXPECT_FALSE(text.contains("Başkasının"));
    EXPECT_TRUE(text.contains("Sayfa 1 / 1"));
}

// The buttons beside the activity list are not offered on contact persons and competitors.
TEST_F(Carikart2ListsTest, TheActivityButtonsAreHiddenForContactsAndCompetitors)
{
    insert("KART", {{"KODU", "R1"}, {"CKP", "R"}, {"FIRMA", "Rakip"}});
    Tfcarikart2* k = card();
    // Opened without card(), which would pass the type K. The type R has to be in the arguments
    // for the form to treat the account as a competitor.
    Tfcarikart2* r = carikart2Ac(oneRecord("KODU", "R1", {.ek = {{"kartTipi", "R"}}}));
    ASSERT_TRUE(k && r);
    opened << r;
    // The same five buttons are shown on the ordinary account, so their absence on the other card
    // comes from its type.
    for (QToolButton* b : {k->sbAktiviteYeni, k->sbAktiviteRaporu, k->sbSMS, k->sbFaks, k->sbEMail})
        EXPECT_FALSE(b->isHidden()) << b->text().toStdString();
    for (QToolButton* b : {r->sbAktiviteYeni, r->sbAktiviteRaporu, r->sbSMS, r->sbFaks, r->sbEMail})
        EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
}

} // namespace

namespace {

// A complaint form closing hands back its number: the card's complaints are read again with
// the closed one current.
TEST_F(Carikart2ListsTest, AClosedComplaintIsCurrentInTheReloadedList)
{
    // The day of the month equals the number, so ordering by date and ordering by number agree.
    for (int no : {5, 6, 7}) insert("SIKAYET", {{"REFNO", no}, {"KODU", "C1"}, {"TARIH", day(2024, 1, no)}});
    Tfcarikart2* f = card();
    ASSERT_TRUE(f);
    // Stored after the card has loaded its three complaints. Only a fresh read can bring the count
    // to 4.
    insert("SIKAYET", {{"REFNO", 8}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 8)}});
    // Number 6 lies in the middle of the list and number 8 was unknown to the card before the
    // reload, so neither a fixed first or last row nor the old position would satisfy both.
    for (double no : {6.0, 8.0}) {
        AccountCardLists& lists = *f;
        lists.sikayetGoster(no);
        EXPECT_EQ(f->sikayet->data->RecordCount(), 4);
        EXPECT_EQ(f->sikayet->data->FieldByName("REFNO").asFloat(), no);
    }
}

} // namespace
