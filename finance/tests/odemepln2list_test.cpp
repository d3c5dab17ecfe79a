/*
 * Checks the collection and payment follow-up list: its default filters, what each filter lets
 * through, the delay days and totals, assigning a collection group from the popup menu, and
 * opening the account card and the payment plan. The fixture's constructor stores three plans and
 * six instalments that all tests share, and the expected lists are ODMREFNO numbers from that set.
 * A test opens the form, sets filters on the query page and lists through listed(), which returns
 * to the query page first when needed.
 */
#include "finance/odemepln2list.h"
#include "finance/tests/nakitakisfixture.h"

#include "testing/formopening.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

// The cash flow test defines the same inline function; the bodies must stay identical, as the
// language allows repeated inline definitions only then.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

class TakipTest : public vx::testing::NakitAkisTest {
protected:
    // The base constructor has already created ODEMEPLNM and ODEMEPLNH, so rows can be inserted
    // right away.
    TakipTest()
    {
        insert("ODEMEPLNM", {{"ODMFISNO", 1}, {"KODU", "C1"}, {"FATNO", 21}, {"EVRAKNO", "F-1"}, {"KAPALI", "H"},
                             {"ACIKLAMA", "Fatura planı"}});
        // KAPALI is not set here, and the plan must still count as open. Its empty EVRAKNO is what
        // the "Boş" choice finds.
        insert("ODEMEPLNM", {{"ODMFISNO", 2}, {"KODU", "C2"}, {"SIPNO", 5}, {"EVRAKNO", ""}, {"ACIKLAMA", "Sipariş planı"}});
        // The closed plan: it hides instalment 105, although that instalment is open itself. It is
        // also the one quotation, so filtering by "Teklif" finds nothing.
        insert("ODEMEPLNM", {{"ODMFISNO", 3}, {"KODU", "C1"}, {"TEKLIFNO", 8}, {"KAPALI", "E"}});
        const auto taksit = [this](double ref, double plan, const QDateTime& vade, double tutar, const char* dov,
                                   const char* oturu, const QDateTime& tahsil, const char* tur, const QVariant& kapali,
                                   const QVariant& grup = QVariant()) {
            insert("ODEMEPLNH", {{"ODMREFNO", ref}, {"ODMFISNO", plan}, {"VADE", vade}, {"TUTAR", tutar}, {"DOVKOD", dov},
                                 {"OTURU", oturu}, {"TAHSILTARIH", tahsil}, {"FISTURU", tur}, {"KAPALI", kapali},
                                 {"TAHGRUBU", grup}});
        };
        // Of these six, 101, 102 and 104 are the open sales instalments of open plans. 103 is
        // closed itself, 105 belongs to the closed plan and 106 is a purchase. 102 and 104 have a
        // null KAPALI, which counts as open.
        taksit(101, 1, day(2024, 3, 20), 100, "TL", "N", day(2024, 3, 5), "Satış", "H");
        taksit(102, 1, day(2024, 4, 20), 200, "TL", "C", day(2024, 3, 20), "Satış", QVariant(), "G1");
        taksit(103, 1, day(2024, 3, 21), 300, "TL", "N", day(2024, 3, 6), "Satış", "E");
        // Collected late on the login day, so it shows that the upper date limit includes that
        // whole day.
        taksit(104, 2, day(2024, 3, 25), 50, "D", "N", QDateTime(QDate(2024, 3, 15), QTime(23, 0)), "Satış", QVariant());
        taksit(105, 3, day(2024, 3, 26), 400, "TL", "N", day(2024, 3, 7), "Satış", "H");
        taksit(106, 2, day(2024, 3, 22), 70, "TL", "N", day(2024, 3, 1), "Alış", "H");
        insert("OKOD", {{"FALAN", "TAHGRUBU"}, {"OKOD", "G1"}});
        insert("OKOD", {{"FALAN", "TAHGRUBU"}, {"OKOD", "G2"}});
    }
    ~TakipTest() override { delete list.data(); }
    Tfodemepln2List* open()
    {
        // The form starts its collection range on 1 January of the current calendar year, which
        // would shut out the data of 2024; the lower date is therefore moved back at once.
        list = odemepln2ListAc();
        list->edTah1->setDate(QDate(2024, 1, 1));
        return list;
    }
    // The query page's choices, then "Liste": the instalments listed.
    QList<int> listed(const std::function<void(Tfodemepln2List&)>& set = {})
    {
        // Filters are set on the query page, so a form still showing results is taken back first.
        // The filters of an earlier call stay in force unless set changes them.
        if (list->listeSayfasinda()) list->tbCikisClick();
        if (set) set(*list);
        list->tbListeClick();
        // Read in display order, so a comparison checks the sorting too.
        QList<int> out;
        for (int r = 0; r < list->sonuc.RecordCount(); ++r)
            out << list->sonuc.rowValue(r, list->sonuc.FieldByName("ODMREFNO")).toInt();
        return out;
    }
    // The text must match an item exactly: findText returns -1 otherwise, and setting that index
    // clears the choice without any error.
    static void choose(QComboBox* c, const char* item) { c->setCurrentIndex(c->findText(QString::fromUtf8(item))); }
    QPointer<Tfodemepln2List> list;
};

TEST_F(TakipTest, TheQueryPageStartsWithItsDefaults)
{
    // Opened directly and not through open(), which would overwrite the lower collection date
    // checked below.
    list = odemepln2ListAc();
    EXPECT_EQ(list->windowTitle(), "Tahsilat/Ödeme Takibi");
    // The lower date follows the computer's clock, while the upper one follows the session's login
    // day.
    EXPECT_EQ(list->edTah1->date(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(list->edTah2->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(list->edVade1->date().isValid());
    EXPECT_EQ(list->cbEvrakNo->currentText(), "Tamamı");
    EXPECT_EQ(list->cbFisTuru->currentText(), "Satış");
    EXPECT_EQ(list->cbEvrak->currentIndex(), -1);
    EXPECT_EQ(list->cbTahGrubu->count(), 2);
    EXPECT_EQ(list->cbTahGrubu->currentIndex(), -1);
    EXPECT_FALSE(list->tbRapor1->isEnabled());
    EXPECT_FALSE(list->tbExcel->isVisibleTo(list));
}

TEST_F(TakipTest, EachFilterNarrowsTheOpenInstalmentsOfOpenPlans)
{
    open();
    // Without the upper date instalment 102, collected on 20 March, joins the rows, so the other
    // filters have three to choose from.
    const auto noTah2 = [](Tfodemepln2List& f) { f.edTah2->setDate(QDate()); };
    const struct {
        const char* name;
        std::function<void(Tfodemepln2List&)> set;
        QList<int> rows;
    } cases[] = {
        // The closed instalment 103 and the instalment 105 of the closed plan never show.
        {"the defaults, up to the end of the login day", {}, {101, 104}},
        {"no upper collection date", noTah2, {101, 104, 102}},
        {"an account", [&](Tfodemepln2List& f) { noTah2(f); f.edKodu->setText("C2"); }, {104}},
        {"due dates", [&](Tfodemepln2List& f) { noTah2(f); f.edVade1->setDate({2024, 3, 21}); f.edVade2->setDate({2024, 3, 25}); }, {104}},
        {"a collection group", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbTahGrubu, "G1"); }, {102}},
        {"invoices", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrak, "Fatura"); }, {101, 102}},
        {"orders", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrak, "Sipariş"); }, {104}},
        {"quotations", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrak, "Teklif"); }, {}},
        {"all documents", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrak, "Tamamı"); }, {101, 104, 102}},
        {"no document number", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrakNo, "Boş"); }, {104}},
        {"a document number", [&](Tfodemepln2List& f) { noTah2(f); choose(f.cbEvrakNo, "Dolu"); }, {101, 102}},
        {"purchases", [&](Tfodemepln2List& f) { choose(f.cbFisTuru, "Alış"); }, {106}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, as the filters set by one case would otherwise narrow the
        // next.
        delete list.data();
        open();
        EXPECT_EQ(listed(c.set), c.rows);
    }
}

TEST_F(TakipTest, TheListShowsDelayDaysAccountsAndTotals)
{
    open();
    // Clearing the upper date brings in 102, the one instalment still ahead of the login day,
    // which is needed for a negative delay.
    listed([](Tfodemepln2List& f) { f.edTah2->setDate(QDate()); });
    EXPECT_EQ(list->tbCikis->text(), "Geri");
    EXPECT_TRUE(list->tbRapor1->isEnabled());
    QStringList shown;
    const DataSet& d = list->sonuc;
    for (int r = 0; r < d.RecordCount(); ++r) {
        const auto v = [&](const char* f) { return d.rowValue(r, d.FieldByName(f)).toString(); };
        shown << QStringList{v("ODMREFNO"), v("KODU"), v("FIRMA"), v("GECIKME"), v("ACIKLAMA"), v("TAHGRUBU")}.join(u'|');
    }
    // Ten days late, collected at the end of the login day, five days ahead.
    EXPECT_EQ(shown, (QStringList{"101|C1|Anadolu|10|Fatura planı|", "104|C2|Ege|0|Sipariş planı|",
                                  "102|C1|Anadolu|-5|Fatura planı|G1"}));
    // One total per currency and OTURU. Instalments 101 and 102 are both in TL but differ in
    // OTURU, so 100 and 200 stay apart instead of adding up to 300.
    QStringList totals;
    for (int r = 0; r < list->toplamlar.RecordCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < 3; ++i) cells << list->toplamlar.rowValue(r, i).toString();
        totals << cells.join(u'|');
    }
    EXPECT_EQ(totals, (QStringList{"200|TL|C", "50|D|N", "100|TL|N"}));
    EXPECT_EQ(list->cxGrid1->columnOf("GECIKME") >= 0, true);
    EXPECT_EQ(list->sonuc.FieldByName("TUTAR").DisplayFormat, ",0.00");
}

TEST_F(TakipTest, ACollectionGroupIsWrittenToTheInstalmentAtOnce)
{
    open();
    listed([](Tfodemepln2List& f) { f.edTah2->setDate(QDate()); });
    // The menu acts on the current row, so 104 has to be selected before the action is triggered.
    ASSERT_TRUE(list->sonuc.Locate("ODMREFNO", 104));
    QStringList items;
    for (QAction* a : list->PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Cari Kart", "Tahsilat/Ödeme Planı", "-", "G1", "G2", "-"}));
    // Separators count as actions too, so index 4 is G2: two commands, a separator, then G1 and
    // G2.
    list->PopupMenu1->actions().at(4)->trigger();
    EXPECT_EQ(list->sonuc.FieldByName("TAHGRUBU").asString(), "G2");
    // The write must not move the cursor: the current row is still 104, now showing its new group.
    EXPECT_EQ(list->sonuc.FieldByName("ODMREFNO").asFloat(), 104);
    // Read from the table itself, which shows that the group was stored without a save step and
    // that no other instalment was touched.
    EXPECT_EQ(rows("SELECT ODMREFNO, TAHGRUBU FROM ODEMEPLNH WHERE TAHGRUBU IS NOT NULL ORDER BY ODMREFNO"),
              (QStringList{"102|G1", "104|G2"}));
    // Listed again, the group comes from the database.
    EXPECT_EQ(listed([](Tfodemepln2List& f) { f.edTah2->setDate(QDate()); choose(f.cbTahGrubu, "G2"); }), QList<int>{104});
}

TEST_F(TakipTest, TheRowOpensItsAccountCardAndItsPaymentPlan)
{
    open();
    listed([](Tfodemepln2List& f) { f.edTah2->setDate(QDate()); });
    ASSERT_TRUE(list->sonuc.Locate("ODMREFNO", 104));
    QStringList cards, plans;
    // Catches the opening of the card and notes its options as text. Returning nullptr means that
    // no window is created, so nothing needs closing afterwards.
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        cards << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(o.ek.value("kartTipi").toString())
                     .arg(int(o.sorgu))
                     .arg(int(o.yeni))
                     .arg(vx::testing::boundFilter(o))
                     .arg(int(o.liste == "1"))
                     .arg(int(o.owner == list));
        return nullptr;
    });
    ScopedFormOpener plan(QStringLiteral("Tfodemepln2"), [&](const FormOptions& o) -> QWidget* {
        // The last two values go into one arg call, which fills %5 and %6 together; text in the
        // first can then not be taken for a placeholder of the second.
        plans << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(int(o.yeni))
                     .arg(int(o.sorgu))
                     .arg(o.ek.value("BagAlan").toString())
                     .arg(o.ek.value("BagNo").toDouble())
                     .arg(o.kod, o.ek.value("Tarih").toDateTime().toString("dd.MM.yyyy"));
        return nullptr;
    });
    list->CariKart1->trigger();
    list->ahsilatdemePlan1->trigger();
    // The card opens for existing data (neither query nor new), filtered to account C2 through a
    // bound parameter, with the list as its owner.
    EXPECT_EQ(cards, QStringList{"K|0|0|KODU=:KODU [C2]|1|1"});
    // The plan is found by its ODMFISNO, 2, and not by the instalment's number 104. The date
    // passed on is the instalment's due date, 25 March, and not its collection date of 15 March.
    EXPECT_EQ(plans, QStringList{"0|0|ODMFISNO|2|C2|25.03.2024"});
}

} // namespace
