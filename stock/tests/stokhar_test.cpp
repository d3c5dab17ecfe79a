/*
 * Drives the stock movement form through its fields and buttons, then checks the rows it leaves in
 * STOKHAR, STOKHAR_SNO and LOGBILGI and the messages it shows. A refused save leaves the row open,
 * so a test either corrects it with saveEdit() or clicks btncancel before it starts another. A
 * movement with a counter depot in DEPOKODK is stored as two mirrored rows, the second pointing to
 * the first through REFNOK, and saving or deleting either one must treat them as a pair. The last
 * tests cover the form's commands and its opening from a report.
 */
#include "stock/stokhar.h"

#include "testing/formopening.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "stock/currencyconverter.h"
#include "stock/tests/stokharfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {


// Gives every test an item S1 that can be moved by the piece or in boxes of 12, and "01" as the
// default depot for new rows.
class StokharTest : public vx::testing::StokHareketTest {
protected:
    StokharTest()
    {
        param("STK_DEPO", "01");
        card("S1");
        unit("S1", "ADET", 1);
        unit("S1", "KOLI", 12);
    }
    Tfstokhar* open(const QString& filtre = {}, const QString& gizle = {}) { return keep(stokharAc(false, filtre, gizle)); }
    static void set(Tfstokhar& f, const QString& field, const QVariant& v) { f.stokhar.FieldByName(field).setValue(v); }
    static QString text(Tfstokhar& f, const QString& field) { return f.stokhar.FieldByName(field).asString(); }
    static double number(Tfstokhar& f, const QString& field) { return f.stokhar.FieldByName(field).asFloat(); }
    // Starts a new row, sets the fields in the order given and saves. The order can matter,
    // because setting a field may fill or recalculate others. The messages are cleared first, so
    // the result holds just those of this save; an empty list means it went through.
    QStringList saveNew(Tfstokhar& f, const Params& values)
    {
        dialogs.clear();
        f.btnyeni->click();
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    QStringList saveEdit(Tfstokhar& f, const Params& values)
    {
        dialogs.clear();
        // A row still open after a refused save is continued as it is; Edit() is called just for a
        // stored row that is being browsed.
        if (f.stokhar.State() == DataSetState::Browse) f.stokhar.Edit();
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // Goes back to the list if the entry page is open, since the row is picked there. Refresh()
    // has to come before Locate(), or rows stored since the list was read might not be found. A
    // failed ASSERT in here leaves this helper but not the test that called it.
    void show(Tfstokhar& f, double refno)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        ASSERT_TRUE(f.qry->Locate("REFNO", refno));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    // Both halves of a transfer appear as text, with a missing REFNOK read as 0 and a missing
    // DEPOKODK as empty, so "2|1|Alış|G|02|01|2|S" is row 2, the twin of row 1.
    QStringList movements()
    {
        return rows("SELECT REFNO, COALESCE(REFNOK,0), FISTURU, GC, DEPOKOD, COALESCE(DEPOKODK,''), MIKTAR, KAYNAK "
                    "FROM STOKHAR ORDER BY REFNO");
    }
    QStringList serials()
    {
        return rows("SELECT STHARREFNO, SERINO FROM STOKHAR_SNO ORDER BY STHARREFNO, SERINO");
    }
};

TEST_F(StokharTest, ANewRowIsASaleInTheDefaultDepotOfTheSessionDate)
{
    Tfstokhar* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Hareket");
    EXPECT_EQ(f->EkranKodu, "0420");
    EXPECT_EQ(f->ModulKodu, "M_STOK_HAREKET");
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 0}, {"FIYAT", 5}}),
              QStringList({"Miktar girilmemiş"}));
    EXPECT_EQ(count("STOKHAR"), 0);
    // Continues the refused row, so the item, unit and price entered above are still in it and
    // just the quantity changes.
    EXPECT_EQ(saveEdit(*f, {{"MIKTAR", 3}}), QStringList());
    EXPECT_EQ(dateOfValue(value("SELECT TARIH FROM STOKHAR")), day(2024, 3, 15));
    const QStringList stored = rows("SELECT REFNO, REFNO, FISTURU, GC, MD, DOVKOD, BCARPAN, DEPOKOD, KAYNAK, KDVDAH, "
                                    "HASARLI, GARANTI, FISNO, REFNOK, TUTAR FROM STOKHAR");
    ASSERT_EQ(stored.size(), 1);
    // The numeric cells are compared as numbers, so it makes no difference whether a value is
    // written as 1 or 1.0. TUTAR is 3 * 5 = 15.
    const QStringList cells = stored[0].split(u'|');
    EXPECT_EQ(cells[0].toDouble(), 1);
    EXPECT_EQ(cells.mid(2, 4), QStringList({"Satış", "C", "M", "TL"}));
    EXPECT_EQ(cells[6].toDouble(), 1);
    EXPECT_EQ(cells.mid(7, 5), QStringList({"01", "S", "H", "H", "H"}));
    EXPECT_EQ(cells[12].toDouble(), 0);
    EXPECT_EQ(cells[13].toDouble(), 0);
    EXPECT_EQ(cells[14].toDouble(), 15);
}

TEST_F(StokharTest, TheKindSetsTheDirectionAndOtherTextsAreRefused)
{
    Tfstokhar* f = open();
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 2}, {"FISTURU", "Alış"}}), QStringList());
    // The test never sets GC. A new row starts as a sale with "C", so the "G" comes from choosing
    // "Alış".
    EXPECT_EQ(value("SELECT GC FROM STOKHAR").toString(), "G");
    const struct {
        const char* field;
        const char* value;
        const char* message;
    } refusals[] = {
        {"FISTURU", "Hediye", "Lütfen fiş türü alanına \"Alış\" veya \"Satış\" giriniz"},
        {"GARANTI", "X", "Lütfen garanti alanına \"E\" veya \"H\" giriniz"},
        {"DEPOKOD", "", "Depo kodu girilmemiş"},
    };
    // Each refused value is set after the valid ones, so it is the one thing wrong with the row;
    // the empty DEPOKOD replaces the default "01". The cancel drops the open row before the next
    // case starts a new one.
    for (const auto& r : refusals) {
        EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 2}, {r.field, r.value}}),
                  QStringList{QString::fromUtf8(r.message)})
            << r.field;
        f->btncancel->click();
    }
    // A unit the item does not have: the code check offers a new unit, which is declined.
    dialogs.answer(mrNo);
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "PALET"}, {"MIKTAR", 2}}),
              QStringList{"PALET\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    f->btncancel->click();
    // Outside the active period.
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 2}, {"TARIH", day(2023, 12, 31)}}),
              QStringList{"Dönem dışı, işlem yapamazsınız"});
    f->btncancel->click();
    // The one row is the "Alış" saved at the start; none of the refused rows reached the table.
    EXPECT_EQ(count("STOKHAR"), 1);
}

TEST_F(StokharTest, AmountsInAForeignCurrencyAndItsRate)
{
    rate("USD", day(2024, 3, 15), 30);
    Tfstokhar* f = open();
    f->btnyeni->click();
    set(*f, "DOVKOD", "USD");
    // Choosing the currency fetches its rate at once, before a quantity or price is entered.
    EXPECT_EQ(number(*f, "DOVKUR"), 30);
    set(*f, "MIKTAR", 4);
    set(*f, "FIYAT", 2.5);
    // 4 * 2.5 = 10 in the foreign currency and, at a rate of 30, 300 in the local one, which makes
    // the local net price 300 / 4 = 75. The fields ending in D stay in the foreign currency.
    const std::pair<const char*, double> expected[] = {{"TUTAR", 10},    {"TUTARTL", 300},  {"NETTUTAR", 300},
                                                       {"NETFIYAT", 75}, {"NETTUTARD", 10}, {"NETFIYATD", 2.5},
                                                       {"INDIRIMD", 0}};
    for (const auto& [field, v] : expected) EXPECT_DOUBLE_EQ(number(*f, field), v) << field;
    // A rate already entered stays.
    set(*f, "DOVKUR", 31);
    set(*f, "DOVKOD", "TL");
    EXPECT_EQ(number(*f, "DOVKUR"), 31);
    // In the local currency the foreign figures are the local ones.
    set(*f, "DOVKUR", 0);
    // With TL and a rate of 0 the amounts are not multiplied by zero: TUTARTL stays 10, the same
    // as TUTAR.
    const std::pair<const char*, double> local[] = {{"TUTAR", 10}, {"TUTARTL", 10}, {"NETFIYATD", 2.5}, {"NETTUTARD", 10}};
    for (const auto& [field, v] : local) EXPECT_DOUBLE_EQ(number(*f, field), v) << field;
    f->btncancel->click();

    // A date without a rate of its own takes the latest one before it.
    f->btnyeni->click();
    set(*f, "TARIH", day(2024, 3, 20));
    set(*f, "DOVKOD", "USD");
    // The date was set before the currency, so the lookup already sees 20 March and falls back to
    // the rate of 15 March.
    EXPECT_EQ(number(*f, "DOVKUR"), 30);
    f->btncancel->click();
}

TEST_F(StokharTest, TheLastPriceFillsPriceCurrencyAndDescription)
{
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"TARIH", day(2024, 1, 1)}, {"FIYAT", 7.5}, {"DOVKOD", "USD"},
                     {"BIRIM", "ADET"}, {"ACIKLAMA", "Liste fiyatı"}});
    Tfstokhar* f = open();
    f->btnyeni->click();
    set(*f, "BIRIM", "ADET");
    set(*f, "STOKKOD", "S1");
    // The test sets just the unit and the item. Price, currency and description all come from the
    // STOKF row, which is older than the movement.
    EXPECT_EQ(number(*f, "FIYAT"), 7.5);
    EXPECT_EQ(text(*f, "DOVKOD"), "USD");
    EXPECT_EQ(text(*f, "ACIKLAMA"), "Liste fiyatı");
    f->btncancel->click();
}

TEST_F(StokharTest, ATransferKeepsOneTwinWithItsSerials)
{
    Tfstokhar* f = open();
    f->btnyeni->click();
    for (const auto& [k, v] : Params{{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 2}, {"DEPOKODK", "02"}}) set(*f, k, v);
    for (const char* s : {"A1", "A2"}) {
        f->tmpTopSerino.Append();
        // The new row already has its REFNO before it is saved, so the serials can be tied to it
        // in memory and stored along with it.
        f->tmpTopSerino.FieldByName("STHARREFNO").setValue(number(*f, "REFNO"));
        f->tmpTopSerino.FieldByName("SERINO").setValue(s);
        f->tmpTopSerino.Post();
    }
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The twin has the opposite kind and direction and the two depots swapped. It points to row 1
    // through REFNOK, while row 1 itself points to nothing. Each half gets its own copy of the
    // serials.
    EXPECT_EQ(movements(), QStringList({"1|0|Satış|C|01|02|2|S", "2|1|Alış|G|02|01|2|S"}));
    EXPECT_EQ(serials(), QStringList({"1|A1", "1|A2", "2|A1", "2|A2"}));

    // Saved again: still one twin, under a new number.
    EXPECT_EQ(saveEdit(*f, {{"ACIKLAMA", "Yeniden"}}), QStringList());
    // The old twin is deleted and written anew rather than updated, so 2 gives way to 3. The
    // serials move with it, and none may stay behind under 2.
    EXPECT_EQ(movements(), QStringList({"1|0|Satış|C|01|02|2|S", "3|1|Alış|G|02|01|2|S"}));
    EXPECT_EQ(serials(), QStringList({"1|A1", "1|A2", "3|A1", "3|A2"}));

    // Editing the twin rebuilds the pair around it.
    show(*f, 3);
    EXPECT_EQ(saveEdit(*f, {{"MIKTAR", 2}}), QStringList());
    // The edited row becomes the leading one: 3 loses its REFNOK, the former leader 1 is deleted,
    // and a new twin 4 points to 3. Row 3 keeps its own kind and depots, so the pair still moves
    // the same goods from 01 to 02.
    EXPECT_EQ(movements(), QStringList({"3|0|Alış|G|02|01|2|S", "4|3|Satış|C|01|02|2|S"}));
    EXPECT_EQ(serials(), QStringList({"3|A1", "3|A2", "4|A1", "4|A2"}));

    // Without a counter depot the twin and its serials go.
    EXPECT_EQ(saveEdit(*f, {{"DEPOKODK", ""}}), QStringList());
    // Row 3 stays as a plain purchase into depot 02 and keeps its serials; just twin 4 and its
    // copies are removed.
    EXPECT_EQ(movements(), QStringList({"3|0|Alış|G|02||2|S"}));
    EXPECT_EQ(serials(), QStringList({"3|A1", "3|A2"}));
}

TEST_F(StokharTest, DeletingTheTwinDeletesThePairWithItsSerialsAndLeavesAnAuditRow)
{
    Tfstokhar* f = open();
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 5}, {"DEPOKODK", "02"}, {"FIYAT", 2}}),
              QStringList());
    // The serials are inserted directly, one for each half, so the delete has to clean up under
    // both numbers.
    insert("STOKHAR_SNO", {{"STHARREFNO", 1}, {"SERINO", "X1"}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 2}, {"SERINO", "X1"}});
    // An unrelated movement of the same item, which must survive the deletion of the pair.
    insert("STOKHAR", {{"REFNO", 9}, {"STOKKOD", "S1"}, {"TARIH", day(2024, 3, 1)}, {"GC", "G"}, {"MIKTAR", 1},
                       {"DEPOKOD", "01"}, {"KAYNAK", "S"}, {"FISTURU", "Alış"}});
    // Opens the twin and not the leading row, so the delete has to follow REFNOK back from 2 to 1.
    show(*f, 2);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(movements(), QStringList({"9|0|Alış|G|01||1|S"}));
    EXPECT_EQ(count("STOKHAR_SNO"), 0);
    // The pair leaves a single audit row, under the number of the half the user deleted. The
    // amount is 5 * 2 = 10.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"STOKHAR|D|OLDREFNO=2|Stok Kod: S1,Tarih: 15.03.2024,Miktar: 5,Tutar: 10"});
}

TEST_F(StokharTest, RowsOfOtherSourcesAreNeitherSavedNorDeleted)
{
    // KAYNAK is "F" here, while rows entered in this form get "S"; that difference is what makes
    // the form refuse.
    insert("STOKHAR", {{"REFNO", 7}, {"STOKKOD", "S1"}, {"TARIH", day(2024, 3, 1)}, {"GC", "G"}, {"MIKTAR", 4},
                       {"BIRIM", "ADET"}, {"DEPOKOD", "01"}, {"KAYNAK", "F"}, {"FISTURU", "Alış"}, {"GARANTI", "H"}});
    Tfstokhar* f = open("REFNO=7", "1");
    ASSERT_TRUE(f);
    EXPECT_EQ(saveEdit(*f, {{"MIKTAR", 9}}), QStringList{"Kaynak farklı kaydedemezsiniz"});
    f->btncancel->click();
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    // The list of messages may also hold the question answered with yes, so the test looks for the
    // refusal among them and does not compare the whole list.
    EXPECT_TRUE(dialogs.texts().contains("Kaynak farklı iptal edemezsiniz"));
    EXPECT_EQ(movements(), QStringList({"7|0|Alış|G|01||4|F"}));
}

TEST_F(StokharTest, TheBalanceIsCheckedWithTheChosenUnitsFactor)
{
    param("STK_BAKIYE_KONT", "E");
    // Puts ten pieces into stock, so one box of 12 would bring the balance to -2.
    hareket(1, "S1", day(2024, 3, 1), "G", 10, 1);
    Tfstokhar* f = open();
    // One box of 12 out of 10 pieces: refused, though the new row's factor was still 1.
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "KOLI"}, {"MIKTAR", 1}}),
              QStringList{"Stok Kod: S1\r\nEksi bakiye veriyor.\r\nİşlem tamamlanamadı."});
    f->btncancel->click();
    // Taking out all ten leaves exactly zero, which is allowed; only a balance below zero is
    // refused.
    EXPECT_EQ(saveNew(*f, {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"MIKTAR", 10}}), QStringList());
    EXPECT_EQ(rows("SELECT BIRIM, BCARPAN FROM STOKHAR WHERE KAYNAK = 'S'"), QStringList{"ADET|1"});
}

TEST_F(StokharTest, CommandsOpenTheAccountTheStatusAndTheSerials)
{
    // The account code contains an apostrophe, which would break a filter built by joining text.
    // The expected result shows it arriving as a bound value.
    insert("STOKHAR", {{"REFNO", 7}, {"STOKKOD", "S1"}, {"TARIH", day(2024, 3, 1)}, {"GC", "G"}, {"MIKTAR", 1},
                       {"DEPOKOD", "01"}, {"KAYNAK", "S"}, {"FISTURU", "Alış"}, {"KODU", "C'1"}});
    QStringList seen;
    // This opener and the next one take the place of the real forms. They record the options they
    // are given and return no window, so the test sees what each command passes on.
    ScopedFormOpener a(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        seen << o.ek.value("kartTipi").toString() + u'|' + vx::testing::boundFilter(o) + u'|'
                    + (o.liste == "1" ? "1" : "0");
        return nullptr;
    });
    ScopedFormOpener b("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod, gizle = o.ek.value("KartGizle").toString();
        seen << kod + u'|' + gizle;
        return nullptr;
    });
    Tfstokhar* f = open("REFNO=7", "1");
    const QStringList names{"Cari Kart", "Stok Bilgi", "Seri No Listesi"};
    for (const QString& n : names) {
        QAction* x = nullptr;
        for (QAction* y : f->ppMenu->actions())
            if (y->text() == n) x = y;
        ASSERT_TRUE(x) << n.toStdString();
        // The serial list command is checked for its presence and shortcut but not run, which is
        // why seen ends up with two entries.
        if (n != "Seri No Listesi") x->trigger();
    }
    EXPECT_EQ(f->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(f->StokBilgi1->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(f->SeriNoListesi1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // The account card gets type K, the bound filter and a hidden list; the stock information gets
    // the item code and no KartGizle value. The entries come in the order in which the commands
    // were run.
    EXPECT_EQ(seen, QStringList({"K|KODU=:KODU [C'1]|1", "S1|"}));
}

TEST_F(StokharTest, TheReportDrillDownOpensTheOneMovementWithTheListHidden)
{
    insert("STOKHAR", {{"REFNO", 7}, {"STOKKOD", "S1"}, {"TARIH", day(2024, 3, 1)}, {"GC", "G"}, {"MIKTAR", 1},
                       {"DEPOKOD", "01"}, {"KAYNAK", "S"}, {"FISTURU", "Alış"}});
    ASSERT_TRUE(declaredForm("Tfstokhar"));
    // The form is opened through the registry and not through open(), so the test finds it by
    // comparing the windows before and after. keep() then takes it over like the other forms.
    QList<Tfstokhar*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfstokhar*>(w)) before << t;
    openDeclaredForm("Tfstokhar", {.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 7}}, .liste = "1"});
    Tfstokhar* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfstokhar*>(w); t && !before.contains(t)) f = keep(t);
    ASSERT_TRUE(f);
    // The filter keeps its placeholder and the value 7 travels separately as a parameter. The form
    // must already stand on that movement, since the test picks nothing from a list.
    EXPECT_EQ(f->SabitFiltre, "REFNO=:REFNO");
    EXPECT_EQ(f->ListeGizle, "1");
    EXPECT_EQ(number(*f, "REFNO"), 7);
    const DeclaredForm* d = declaredForm("Tfstokhar");
    ASSERT_TRUE(d);
    // The registered module code must be the same one an opened form reports in ModulKodu, as
    // checked in the first test.
    EXPECT_EQ(d->declaration.module, "M_STOK_HAREKET");
    EXPECT_TRUE(d->declaration.queryFirst);
}

} // namespace
