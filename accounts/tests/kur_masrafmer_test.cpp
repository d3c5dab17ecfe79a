/*
 * Drives two entry forms, the daily exchange rates and the tree of expense codes, through their
 * datasets and buttons. Each fixture fills the test firm's tables, sets the user and registers the
 * forms before a test opens one. A test then sets fields and clicks, compares the messages
 * collected in dialogs, and reads the tables back by SQL to see what was really stored. Answers to
 * questions have to be queued before the click that asks them. The form is held in a guarded
 * pointer that the fixture deletes at the end.
 */
#include "accounts/kur.h"
#include "accounts/masrafmer.h"
#include "accounts/registerforms.h"

#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "testing/printers.h"
#include "core/tests/businessfixture.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>


using namespace vx;
using vx::testing::day;

namespace {

// The same text is expected when a typed value repeats a stored pair and when the save itself
// meets one.
const QString kDuplicate = QStringLiteral("Aynı bilgi daha önce girilmiş");
const QString kClosed = QStringLiteral("Dönem dışı, işlem yapamazsınız");

class KurTest : public vx::testing::BusinessTest {
protected:
    KurTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "KUR", "DOVIZ", "YETKI", "YETKIH", "KULLAN", "NOLAR"})
    {
        scope.user("99");
        // The open period is the year 2026. The EUR rate of 30 December 2025 lies outside it and
        // is inserted directly, without going through the form.
        session().DonemBaslangic = day(2026, 1, 1);
        session().DonemBitis = day(2026, 12, 31);
        // Only these two currencies exist, which makes GBP an unknown code in the tests.
        for (const char* k : {"USD", "EUR"}) insert("DOVIZ", {{"DOVKOD", k}});
        rate("USD", day(2026, 12, 17), 34.1);
        rate("USD", day(2026, 12, 18), 34.2);
        rate("EUR", day(2025, 12, 30), 35.5);
        registerAccountsForms();
    }
    // Runs before the base fixture is torn down, so the form goes while the base is still there.
    // If the form was already destroyed, the pointer is null and the delete does nothing.
    ~KurTest() override { delete form.data(); }
    void rate(const QString& k, const QDateTime& t, double r)
    {
        insert("KUR", {{"DOVKOD", k}, {"TARIH", t}, {"ALIS", r}, {"SATIS", r + 0.1}});
    }
    // Keeps the form in the fixture's pointer so that the destructor deletes it.
    Tfkur* open()
    {
        form = kurAc();
        return form;
    }
    QStringList stored() { return rows("SELECT DOVKOD, TARIH, SATIS FROM KUR ORDER BY TARIH, DOVKOD"); }
    // Counts in the table, not in the form's dataset, so it sees only what was written. A count
    // also shows a doubled pair as 2.
    int pairs(const QString& k, const QDateTime& t)
    {
        return value("SELECT COUNT(*) FROM KUR WHERE DOVKOD=:K AND TARIH=:T", {{"K", k}, {"T", t}}).toInt();
    }
    QPointer<Tfkur> form;
};

TEST_F(KurTest, NewestDayFirstWithTheGridsColumns)
{
    Tfkur* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Günlük Kur Bilgi Girişi");
    QStringList days;
    for (f->KUR.First(); !f->KUR.Eof(); f->KUR.Next()) days << f->KUR.FieldByName("TARIH").asDateTime().date().toString(Qt::ISODate);
    // The rows were inserted in another order, 17 December first, so this order comes from the
    // form.
    EXPECT_EQ(days, (QStringList{"2026-12-18", "2026-12-17", "2025-12-30"}));
    QStringList captions;
    for (const GridColumnDef& c : f->DBGrid1->gridDef().columns) captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Döv.Kod", "Tarih", "Alış", "Satış"}));
    EXPECT_TRUE(f->DBGrid1->hasColumnButton(f->DBGrid1->columnOf("DOVKOD")));
}

TEST_F(KurTest, APostedRowIsInTheTableAtOnce)
{
    Tfkur* f = open();
    f->btnyeni->click();
    // A new row starts with today. The tests replace it with a fixed day so that the result does
    // not depend on when they run.
    EXPECT_EQ(f->KUR.FieldByName("TARIH").asDateTime().date(), QDate::currentDate());
    f->KUR.FieldByName("TARIH").setValue(day(2026, 12, 19));
    f->KUR.FieldByName("DOVKOD").setValue("EUR");
    f->KUR.FieldByName("SATIS").setValue(36.25);
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(pairs("EUR", day(2026, 12, 19)), 1);
    // Edited and deleted rows are written at once too.
    ASSERT_TRUE(f->KUR.Locate("DOVKOD;TARIH", {"USD", day(2026, 12, 18)}));
    f->btnedit->click();
    f->KUR.FieldByName("SATIS").setValue(40.0);
    f->btnpost->click();
    EXPECT_EQ(value("SELECT SATIS FROM KUR WHERE DOVKOD='USD' AND TARIH=:T", {{"T", day(2026, 12, 18)}}).toDouble(), 40.0);
    // Deleting asks for confirmation, so the answer has to be waiting before the click.
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(pairs("USD", day(2026, 12, 18)), 0);
}

TEST_F(KurTest, ARepeatedPairIsRefusedAsSoonAsItRepeatsAStoredRow)
{
    Tfkur* f = open();
    // As the grid's editor does: a refused change is shown and the old value stays.
    auto type = [f](const char* field, const QVariant& v) { runGuarded([&] { f->KUR.FieldByName(field).setValue(v); }); };
    // The code makes the pair a duplicate.
    f->btnyeni->click();
    // With the date alone there is no pair yet; the message comes when USD completes the stored
    // pair of 18 December.
    type("TARIH", day(2026, 12, 18));
    type("DOVKOD", "USD");
    EXPECT_EQ(dialogs.texts(), QStringList{kDuplicate});
    // The refused code is not kept: the field is still empty, as in the new row.
    EXPECT_EQ(f->KUR.FieldByName("DOVKOD").asString(), "");
    // Then the date does.
    type("TARIH", day(2026, 12, 20));
    // USD has no rate on 20 December, so this is accepted and the row holds a free pair for the
    // date check.
    type("DOVKOD", "USD");
    // Messages pile up, so they are cleared to let the next check see just the new ones.
    dialogs.clear();
    type("TARIH", day(2026, 12, 17));
    EXPECT_EQ(dialogs.texts(), QStringList{kDuplicate});
    EXPECT_EQ(f->KUR.FieldByName("TARIH").asDateTime(), day(2026, 12, 20));
    // An unknown currency is refused.
    dialogs.clear();
    // The pair USD and 20 December stands at this point, so USD is what must survive the refusal.
    type("DOVKOD", "GBP");
    EXPECT_EQ(dialogs.texts(), QStringList{"GBP\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(f->KUR.FieldByName("DOVKOD").asString(), "USD");
}

TEST_F(KurTest, AConcurrentSaveOfThePairRefusesTheSecond)
{
    Tfkur* f = open();
    f->btnyeni->click();
    f->KUR.FieldByName("TARIH").setValue(day(2026, 12, 19));
    f->KUR.FieldByName("DOVKOD").setValue("EUR");
    // Another user saves the same pair meanwhile.
    auto other = firm.connect();
    // The pair was free when it was typed, so the check on typing passed. This second connection
    // takes it before the save, which leaves only the save to notice.
    other->exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('EUR', :T, 1)", {{"T", day(2026, 12, 19)}});
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kDuplicate});
    // The row stays in insert state, so the user's entries are not lost and can be corrected.
    EXPECT_EQ(f->KUR.State(), DataSetState::Insert);
    // The one row is the other user's.
    EXPECT_EQ(pairs("EUR", day(2026, 12, 19)), 1);
}

TEST_F(KurTest, ClosedPeriodsAndMissingFieldsAreRefused)
{
    Tfkur* f = open();
    f->btnyeni->click();
    // One day before the period starts. The date is accepted in the field and refused on saving,
    // unlike a repeated pair, which is refused on typing.
    f->KUR.FieldByName("TARIH").setValue(day(2025, 12, 31));
    f->KUR.FieldByName("DOVKOD").setValue("EUR");
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kClosed});
    EXPECT_EQ(f->KUR.State(), DataSetState::Insert);
    EXPECT_EQ(f->KUR.FieldByName("TARIH").asDateTime(), day(2025, 12, 31));
    // The date is still the closed one, yet only the missing field is reported: that check comes
    // before the one for the period.
    f->KUR.FieldByName("DOVKOD").setValue(QString());
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Eksik bilgi girdiniz"});
    f->btncancel->click();
    // Cancelling drops the new row, leaving the three rates of the fixture.
    EXPECT_EQ(count("KUR"), 3);
    // A stored rate of a closed period stays.
    ASSERT_TRUE(f->KUR.Locate("DOVKOD", "EUR"));
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    // The confirmation comes first; the period is checked after the yes, and the row stays.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?", kClosed}));
    EXPECT_EQ(pairs("EUR", day(2025, 12, 30)), 1);
}

TEST_F(KurTest, TheMenuCodeOpensIt)
{
    const DeclaredForm* d = formOfMenuCode("3201");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.module, "M_GENEL_KUR_TAKIBI");
    // The registry opens forms of different classes, so the cast gives null if the menu code leads
    // to another one.
    form = qobject_cast<Tfkur*>(d->open(FormOptions{}));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->KUR.RecordCount(), 3);
}

class MasrafmerTest : public vx::testing::BusinessTest {
protected:
    MasrafmerTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KASAMASRAF"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0065'");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
        // Builds a chain of three levels: GENEL at the top with an empty parent, OFIS under it,
        // KIRTASIYE under OFIS.
        for (const auto& [kod, ust] : {std::pair{"GENEL", ""}, std::pair{"OFIS", "GENEL"}, std::pair{"KIRTASIYE", "OFIS"}})
            insert("KASAMASRAF", {{"MASKOD", kod}, {"MASADI", QString(kod) + " gideri"}, {"USTMASKOD", ust}});
    }
    ~MasrafmerTest() override { delete form.data(); }
    // Brings the form to editing one code from whichever page it shows. Callers end a refused edit
    // with cancel first. ASSERT_TRUE needs a void function, and its failure leaves this helper
    // only, not the calling test.
    void edit(const QString& kod)
    {
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        // The list is a dataset apart from dSet, so it is refreshed before searching to pick up
        // earlier changes.
        form->qry->Refresh();
        ASSERT_TRUE(form->qry->Locate("MASKOD", kod));
        form->DBGrid1DblClick();
        form->btnedit->click();
    }
    QString parentOf(const QString& kod)
    {
        return value("SELECT USTMASKOD FROM KASAMASRAF WHERE MASKOD=:K", {{"K", kod}}).toString();
    }
    QPointer<Tfmasrafmer> form;
};

TEST_F(MasrafmerTest, TheCodeItselfAndItsDescendantsCannotBeItsParent)
{
    form = masrafmerAc();
    ASSERT_TRUE(form);
    struct Case {
        // A null message means that the parent must be accepted.
        const char *kod, *ust, *message;
    };
    // The third case names a grandchild, so looking at direct children alone would not refuse it.
    // The accepted move comes last because it changes the tree: with KIRTASIYE directly under
    // GENEL, the third case would no longer test a deeper level.
    const Case cases[] = {{"GENEL", "GENEL", "Masraf kodu ve üst masraf kodu aynı olamaz"},
                          {"GENEL", "OFIS", "Üst masraf kodu, bu masraf kodunun alt kodlarından biri olamaz"},
                          {"GENEL", "KIRTASIYE", "Üst masraf kodu, bu masraf kodunun alt kodlarından biri olamaz"},
                          {"KIRTASIYE", "GENEL", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kod) + " < " + c.ust);
        const QString before = parentOf(c.kod);
        edit(c.kod);
        form->dSet.FieldByName("USTMASKOD").setValue(c.ust);
        dialogs.clear();
        form->btnpost->click();
        if (c.message) {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
            EXPECT_EQ(parentOf(c.kod), before);
            // Ends the refused edit, so the next case can return to the list and choose another
            // code.
            form->btncancel->click();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
            EXPECT_EQ(parentOf(c.kod), c.ust);
        }
    }
}

TEST_F(MasrafmerTest, TheTransferMarkIsEmptiedAndAUsedParentMayBeDeleted)
{
    db().exec("UPDATE KASAMASRAF SET AKTAR2='E' WHERE MASKOD='OFIS'");
    form = masrafmerAc();
    edit("OFIS");
    form->dSet.FieldByName("MASADI").setValue("Ofis giderleri");
    form->btnpost->click();
    // AKTAR2 was 'E' before the save. COALESCE lets both null and empty text count as emptied.
    EXPECT_EQ(rows("SELECT MASADI, COALESCE(AKTAR2, '') FROM KASAMASRAF WHERE MASKOD='OFIS'"), QStringList{"Ofis giderleri|"});
    dialogs.answer(mrYes);
    // KIRTASIYE still names OFIS as its parent here, and the deletion goes through all the same.
    form->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KASAMASRAF WHERE MASKOD='OFIS'").toInt(), 0);
    // A single log row is expected, that of the deletion, so saving the edit adds none. It carries
    // the name as changed just before.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"KASAMASRAF|D|MASKOD='OFIS'|Masraf Kod: OFIS,Masraf Adı: Ofis giderleri"});
}

TEST_F(MasrafmerTest, TheMenuCodeAndANewCodeForATypedCode)
{
    const DeclaredForm* d = formOfMenuCode("161503");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfmasrafmer");
    YeniKodKaydiAc("KASAMASRAF", QString(), "YAKIT", QString(), nullptr);
    // The call hands back no form here, so it is searched for among the open widgets and put in
    // form, which the destructor deletes.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<Tfmasrafmer*>(w)) form = m;
    ASSERT_TRUE(form);
    // The form opens on a new record that already holds the typed code, on the entry page instead
    // of the list.
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(form->dSet.FieldByName("MASKOD").asString(), "YAKIT");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
}

} // namespace
