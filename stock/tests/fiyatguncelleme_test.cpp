/*
 * Checks the price-update screen from the filter dialog to the stock cards, with the dialogs
 * answered by the tests. A list is drawn from the material cards, gets its sale prices computed
 * line by line and is saved as "H" in FGUNCELLEM with its lines in FGUNCELLEH. Once applied it
 * turns to "E" and is closed to changes. The prices expected of the screen follow from the cards
 * that the fixture inserts. Two tests also call applyPriceList directly on other connections to
 * play a second user.
 */
#include "stock/tests/fiyatguncellemefixture.h"

#include <latch>
#include <thread>

using namespace vx;

namespace {

// The raw price is the base, times both factors when neither is 0, rounded to the given decimals.
// The sale price adds montaj and goes up to a multiple of 5. In the first row the new purchase
// price is 0, so 100 × 1.10 × 1.20 = 132, plus 7 is 139, which gives 140. In the second row masraf
// is 0 and the kar of 1.20 is left out as well: 100 plus 7 is 107, which gives 110.
TEST(SalePrice, NextMultipleOfFiveAfterTheFactors)
{
    struct Case {
        double yeniAlis, eskiAlis, masraf, kar, montaj;
        double hamsat, satfiyat;
    } cases[] = {
        {0, 100, 1.10, 1.20, 7, 132.00, 140}, // old purchase price as base
        {100, 50, 0, 1.20, 7, 100.00, 110},   // a factor of 0 counts as 1
        {100, 50, 1.10, 0, 0, 100.00, 100},
        {0, 0, 0, 0, 0, 0, 0},
        {12.30, 0, 1, 1, 0, 12.30, 15},
        {10.50, 0, 1, 1, 0, 10.50, 15},
        {15, 0, 1, 1, 0, 15, 15},
        {15.01, 0, 1, 1, 0, 15.01, 20}, // just above a multiple of 5
        {14.90, 0, 1, 1, 0.10, 14.90, 15}, // a sum that lands on a multiple exactly
        {0.10, 0, 1, 1, 0.20, 0.10, 5},
        {1.005, 0, 1, 1, 0, 1.01, 5}, // halves up to money decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.yeniAlis << " " << c.eskiAlis << " " << c.masraf << " " << c.kar << " "
                                        << c.montaj);
        const PriceLinePrices p = priceLinePrices(c.yeniAlis, c.eskiAlis, c.masraf, c.kar, c.montaj, 2);
        EXPECT_DOUBLE_EQ(p.hamsat, c.hamsat);
        EXPECT_DOUBLE_EQ(p.satfiyat, c.satfiyat);
    }
}

// TEST_F pastes the fixture name into an identifier and so cannot take a qualified one. This class
// gives the shared fixture a plain name, which also becomes the suite name.
class FiyatGuncellemeTest : public vx::testing::FiyatGuncellemeTest {};

// A card must meet all the filter fields that are filled in; an empty one does not restrict. H1
// also carries OK1 "A" but is no material card, so the second case yields only M1 and M2. The
// spaces around B1 must be ignored for M1 to be found.
TEST_F(FiyatGuncellemeTest, NewListTakesTheMaterialCardsOfItsFilter)
{
    struct Case {
        PriceListFilter filter;
        QStringList codes;
    } cases[] = {
        {{}, {"M1", "M2", "M3"}},
        {{"A", "", "", ""}, {"M1", "M2"}},
        {{"", "Y", "", ""}, {"M2"}},
        {{"", "", "G2", ""}, {"M3"}},
        {{"", "", "", " B1 "}, {"M1"}},
        {{"A", "X", "G1", "B1"}, {"M1"}},
        {{"Z", "", "", ""}, {}},
    };
    Tffiyatguncelleme* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Fiyat güncelleme");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        newList(*f, c.filter);
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(f->dSet.FieldByName("UYGULANDI").asString(), "H");
        EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime(), session().OturumTarihi);
        EXPECT_EQ(lineCodes(*f), c.codes);
        f->btncancel->click();
    }
    // Every list drew its own number; none was saved.
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='FGUNCELLEMREFNO'").toInt(), 7);
    EXPECT_EQ(count("FGUNCELLEM"), 0);
}

// The number row must not even exist afterwards: the dialog has to be accepted before a number is
// drawn, so cancelling uses none up.
TEST_F(FiyatGuncellemeTest, CancelledFilterDialogStartsNoList)
{
    Tffiyatguncelleme* f = open();
    dialogs.onModal("Tffguncelle_masraf_kar_gir", [] { return int(mrCancel); });
    f->btnyeni->click();
    EXPECT_NE(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NOLAR WHERE FLAG='FGUNCELLEMREFNO'").toInt(), 0);
}

TEST_F(FiyatGuncellemeTest, SavedListKeepsItsLinesAndComputesSalePrices)
{
    Tffiyatguncelleme* f = open();
    newList(*f, {});
    // Computed before anything is edited: from the old purchase price and MFIYAT.
    EXPECT_EQ(line(*f, "M1", "HAMSAT"), 100.0);
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 110.0); // 100 + 7
    EXPECT_EQ(line(*f, "M2", "SATFIYAT"), 15.0);  // 12.30
    editLine(*f, "M1", {{"MASRAF", 1.10}, {"KAR", 1.20}});
    EXPECT_EQ(line(*f, "M1", "HAMSAT"), 132.0);
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 140.0);
    save(*f);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // M2 takes a montaj of 0 from its card, while M3's card has no MFIYAT and its line keeps NULL.
    // Factors that were never typed are stored as NULL too. M3's 30 is already a multiple of 5 and
    // stays 30.
    EXPECT_EQ(rows("SELECT STOKKOD, CINSI, ESKIALIS, ESKISATIS, MASRAF, KAR, HAMSAT, MONTAJ, SATFIYAT, SAPKODU, OK1, OK2 "
                   "FROM FGUNCELLEH ORDER BY STOKKOD"),
              (QStringList{"M1|Ürün M1|100|120|1.1|1.2|132|7|140|SAP1|A|X",
                           "M2|Ürün M2|12.3|20|NULL|NULL|12.3|0|15|SAP2|A|Y",
                           "M3|Ürün M3|30|40|NULL|NULL|30|NULL|30|SAP3|C|X"}));
    EXPECT_EQ(rows("SELECT REFNO, UYGULANDI FROM FGUNCELLEM"), QStringList{"1|H"});

    // Shown again: the lines come back with their factors, the grid only editable while editing.
    showList(*f, 1);
    EXPECT_EQ(lineCodes(*f), (QStringList{"M1", "M2", "M3"}));
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 140.0);
    EXPECT_TRUE(f->cxGrid1->model()->flags(f->cxGrid1->model()->index(0, f->cxGrid1->columnOf("KAR")))
                & Qt::ItemIsEditable);
    EXPECT_FALSE(f->cxGrid1->model()->flags(f->cxGrid1->model()->index(0, f->cxGrid1->columnOf("SATFIYAT")))
                 & Qt::ItemIsEditable);
    // "Vazgeç" brings back the stored lines.
    editLine(*f, "M2", {{"MONTAJ", 5.0}});
    EXPECT_EQ(line(*f, "M2", "SATFIYAT"), 20.0);
    f->btncancel->click();
    EXPECT_EQ(line(*f, "M2", "SATFIYAT"), 15.0);
}

TEST_F(FiyatGuncellemeTest, FinishedSalePricesHideTheFactorsAndComputeNothing)
{
    param("SATISFIYATI", "E");
    Tffiyatguncelleme* f = open();
    for (const char* c : {"MONTAJ", "MASRAF", "KAR", "HAMSAT"})
        EXPECT_TRUE(f->cxGrid1->view()->isColumnHidden(f->cxGrid1->columnOf(c))) << c;
    EXPECT_FALSE(f->cxGrid1->view()->isColumnHidden(f->cxGrid1->columnOf("SATFIYAT")));
    newList(*f, {});
    EXPECT_TRUE(f->lines.Locate("STOKKOD", "M1"));
    EXPECT_TRUE(f->lines.FieldByName("SATFIYAT").isNull());
    EXPECT_TRUE(f->lines.FieldByName("HAMSAT").isNull());
    EXPECT_TRUE(f->lines.FieldByName("MONTAJ").ReadOnly);
    save(*f);
    // A sale price of 0 keeps the card's old one when applied.
    apply(*f);
    // No new purchase price was entered, so GIRFIYAT keeps the old one. M3's missing MFIYAT is
    // written as 0.
    EXPECT_EQ(rows("SELECT STOKKOD, GIRFIYAT, SATFIYAT, MFIYAT FROM STOK WHERE STOKTIPI='M' ORDER BY STOKKOD"),
              (QStringList{"M1|100|120|7", "M2|12.3|20|0", "M3|30|40|0"}));
}

TEST_F(FiyatGuncellemeTest, ApplyingWritesTheCardsAndRepricesEveryPackage)
{
    Tffiyatguncelleme* f = open();
    newList(*f, {"A", "", "", ""}); // M1 and M2; M3 is only in the packages
    editLine(*f, "M1", {{"MASRAF", 1.10}, {"KAR", 1.20}});
    f->lines.Locate("STOKKOD", "M2");
    // The events of the lines are suspended here, so the price comes from the direct call to
    // satfiyathesapla. It has to run after YENIALIS is set and before Post, while the line can
    // still be changed.
    runGuarded([&] {
        const auto quiet = f->lines.suspendEvents();
        f->lines.Edit();
        f->lines.FieldByName("YENIALIS").setValue(10.0);
        f->satfiyathesapla();
        f->lines.Post();
    });
    // Applying while the list is being edited.
    dialogs.clear();
    runGuarded([&] { f->StoklaraUygula1Click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    save(*f);

    // "Hayır" changes nothing.
    dialogs.clear();
    dialogs.answer(mrNo);
    runGuarded([&] { f->StoklaraUygula1Click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{vx::testing::kQuestion});
    EXPECT_EQ(dialogs.shown().first().caption, "Uyarı");
    EXPECT_EQ(value("SELECT UYGULANDI FROM FGUNCELLEM").toString(), "H");
    EXPECT_EQ(value("SELECT GIRFIYAT FROM STOK WHERE STOKKOD='M2'").toDouble(), 12.3);

    session().OturumTarihi = vx::testing::day(2024, 4, 2);
    apply(*f);
    EXPECT_EQ(dialogs.texts(), (QStringList{vx::testing::kQuestion, "Yeni fiyatlar stok kartına aktarılmıştır."}));
    // A package price is the sum of quantity times element price. P1 holds 1 M1 and 5 M2: purchase
    // 100 + 5 × 10 = 150, sale 140 + 5 × 10 = 190. P2 holds 2 M3, so 2 × 30 = 60 and 2 × 40 = 80.
    // H1 is neither in the list nor a package and stays as it was.
    EXPECT_EQ(rows("SELECT STOKKOD, GIRFIYAT, SATFIYAT, MFIYAT FROM STOK ORDER BY STOKKOD"),
              (QStringList{"H1|5|6|NULL", "M1|100|140|7", "M2|10|10|0", "M3|30|40|NULL", "P1|150|190|7", "P2|60|80|0"}));
    // Shares over the package's own rows; P2 holds none of the list's cards and is repriced too.
    EXPECT_EQ(rows("SELECT STOKKOD, ALTSTOKKOD, FIYAT, ALISFIYAT FROM STOKPAKET ORDER BY STOKKOD, ALTSTOKKOD"),
              (QStringList{"P1|M1|140|100", "P1|M2|10|10", "P2|M3|40|30"}));
    // ORAN is an element's part of the package's sale price and ALISORAN its part of the purchase
    // price, both with the quantity counted in: M2 makes up 5 × 10 = 50 of P1's 190 and of its
    // 150. The shares of one package add up to 1.
    const struct {
        const char* paket;
        const char* eleman;
        double oran, alisOran;
    } shares[] = {{"P1", "M1", 140.0 / 190, 100.0 / 150}, {"P1", "M2", 50.0 / 190, 50.0 / 150}, {"P2", "M3", 1, 1}};
    for (const auto& s : shares) {
        const Params key{{"P", s.paket}, {"A", s.eleman}};
        EXPECT_NEAR(value("SELECT ORAN FROM STOKPAKET WHERE STOKKOD=:P AND ALTSTOKKOD=:A", key).toDouble(), s.oran, 1e-9);
        EXPECT_NEAR(value("SELECT ALISORAN FROM STOKPAKET WHERE STOKKOD=:P AND ALTSTOKKOD=:A", key).toDouble(), s.alisOran,
                    1e-9);
    }
    EXPECT_EQ(value("SELECT UYGULANDI FROM FGUNCELLEM").toString(), "E");
    EXPECT_EQ(value("SELECT TARIH FROM FGUNCELLEM").toDateTime(), vx::testing::day(2024, 4, 2));
    EXPECT_EQ(f->dSet.FieldByName("UYGULANDI").asString(), "E");

    // An applied list: no edit, no second application, no delete.
    dialogs.clear();
    runGuarded([&] { f->StoklaraUygula1Click(); });
    f->btnedit->click();
    EXPECT_NE(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Düzeltme işlemi yapılamaz.", "Düzeltme işlemi yapılamaz."}));
    dialogs.clear();
    dialogs.answer(mrYes); // "Kayıt silinecek?"
    f->btniptal->click();
    EXPECT_TRUE(dialogs.texts().contains("Silme işlemi yapılamaz.")) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(count("FGUNCELLEM"), 1);
    EXPECT_EQ(count("FGUNCELLEH"), 2);
}

// List 2 lies between the other two by date but is still "H", so the label for list 1 skips it and
// shows the date of list 3. No applied list follows list 3, so its label shows dashes.
TEST_F(FiyatGuncellemeTest, AppliedLaterLabelShowsTheNextAppliedList)
{
    insert("FGUNCELLEM", {{"REFNO", 1}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"UYGULANDI", "E"}});
    insert("FGUNCELLEM", {{"REFNO", 2}, {"TARIH", vx::testing::day(2024, 3, 5)}, {"UYGULANDI", "H"}});
    insert("FGUNCELLEM", {{"REFNO", 3}, {"TARIH", vx::testing::day(2024, 3, 9)}, {"UYGULANDI", "E"}});
    Tffiyatguncelleme* f = open();
    ASSERT_TRUE(f->lblSonraki);
    showList(*f, 1);
    EXPECT_EQ(f->lblSonraki->text(), "09.03.2024 00:00:00");
    f->btncancel->click();
    showList(*f, 3);
    EXPECT_EQ(f->lblSonraki->text(), "---");
}

TEST_F(FiyatGuncellemeTest, FailureWhileApplyingLeavesCardsPackagesAndListAsTheyWere)
{
    Tffiyatguncelleme* f = open();
    newList(*f, {});
    editLine(*f, "M1", {{"MASRAF", 2.0}, {"KAR", 1.0}});
    save(*f);
    const QStringList cards = rows("SELECT STOKKOD, GIRFIYAT, SATFIYAT, MFIYAT FROM STOK ORDER BY STOKKOD");
    const QStringList packages = rows("SELECT STOKKOD, ALTSTOKKOD, FIYAT, ORAN FROM STOKPAKET ORDER BY 1, 2");
    // The package step fails after the cards were written.
    db().exec("ALTER TABLE STOKPAKET RENAME TO STOKPAKET_X");
    dialogs.clear();
    dialogs.answer(mrYes);
    runGuarded([&] { f->StoklaraUygula1Click(); });
    db().exec("ALTER TABLE STOKPAKET_X RENAME TO STOKPAKET");
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_NE(dialogs.texts().last(), "Yeni fiyatlar stok kartına aktarılmıştır.");
    EXPECT_EQ(rows("SELECT STOKKOD, GIRFIYAT, SATFIYAT, MFIYAT FROM STOK ORDER BY STOKKOD"), cards);
    EXPECT_EQ(rows("SELECT STOKKOD, ALTSTOKKOD, FIYAT, ORAN FROM STOKPAKET ORDER BY 1, 2"), packages);
    EXPECT_EQ(value("SELECT UYGULANDI FROM FGUNCELLEM").toString(), "H");
    // The list stays open and applies once the fault is gone.
    apply(*f);
    // 100 × 2 × 1 = 200, plus 7 is 207, which goes up to 210.
    EXPECT_EQ(value("SELECT SATFIYAT FROM STOK WHERE STOKKOD='M1'").toDouble(), 210.0);
}

// The screen still holds the list as "H" when the other connection applies it, so the question is
// asked before the refusal. M2 shows that the second attempt wrote nothing: the other user's lines
// hold only M1, and this list would have set M2 to 15 instead of leaving it at 20.
TEST_F(FiyatGuncellemeTest, SecondUserApplyingTheSameListIsRefused)
{
    Tffiyatguncelleme* f = open();
    newList(*f, {});
    save(*f);
    // Another user applies it first, from another workstation.
    {
        auto other = firm.connect();
        DataSet lines;
        for (const char* n : {"STOKKOD", "YENIALIS", "ESKIALIS", "SATFIYAT", "ESKISATIS", "MONTAJ"})
            lines.addField(QLatin1String(n), n[0] == 'S' && n[1] == 'T' ? u'V' : u'F', 30);
        lines.Open();
        lines.appendRow({"M1", 0.0, 100.0, 555.0, 120.0, 7.0});
        ASSERT_TRUE(applyPriceList(*other, 1, lines, vx::testing::day(2024, 3, 20)));
    }
    dialogs.clear();
    dialogs.answer(mrYes);
    runGuarded([&] { f->StoklaraUygula1Click(); });
    EXPECT_EQ(dialogs.texts(), (QStringList{vx::testing::kQuestion, "Düzeltme işlemi yapılamaz."}));
    EXPECT_EQ(value("SELECT SATFIYAT FROM STOK WHERE STOKKOD='M1'").toDouble(), 555.0);
    EXPECT_EQ(value("SELECT SATFIYAT FROM STOK WHERE STOKKOD='M2'").toDouble(), 20.0);
    EXPECT_EQ(f->dSet.FieldByName("UYGULANDI").asString(), "E");
}

// Exactly one of the two calls may report success. Each thread offers a different sale price, 300
// or 301, so the card itself tells whose lines were written.
TEST_F(FiyatGuncellemeTest, TwoUsersApplyingAtOnceApplyTheListOnce)
{
    insert("FGUNCELLEM", {{"REFNO", 1}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"UYGULANDI", "H"}});
    bool applied[2] = {false, false};
    std::string errors[2];
    std::latch ready(2);
    std::vector<std::thread> threads;
    for (int s = 0; s < 2; ++s) {
        // s is captured by value because the loop goes on changing it. Each thread writes only to
        // its own slot of applied and errors, so the two need no lock.
        threads.emplace_back([&, s]() {
            try {
                auto conn = firm.connect();
                DataSet lines;
                for (const char* n : {"STOKKOD", "YENIALIS", "ESKIALIS", "SATFIYAT", "ESKISATIS", "MONTAJ"})
                    lines.addField(QLatin1String(n), n[0] == 'S' && n[1] == 'T' ? u'V' : u'F', 30);
                lines.Open();
                lines.appendRow({"M1", 0.0, 100.0, 300.0 + s, 120.0, 7.0});
                // Both threads connect and fill their lines first and meet here, so that the two
                // calls start close together.
                ready.arrive_and_wait();
                applied[s] = applyPriceList(*conn, 1, lines, vx::testing::day(2024, 3, 20));
            } catch (const DbError& e) {
                // An exception that left the thread function would end the whole process, so a
                // database error is kept as text and checked after the join.
                errors[s] = e.message().toStdString();
            }
        });
    }
    // Joined before the first assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable terminates the program.
    for (auto& t : threads) t.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    ASSERT_NE(applied[0], applied[1]);
    const int winner = applied[0] ? 0 : 1;
    EXPECT_EQ(value("SELECT SATFIYAT FROM STOK WHERE STOKKOD='M1'").toDouble(), 300.0 + winner);
    EXPECT_EQ(value("SELECT UYGULANDI FROM FGUNCELLEM").toString(), "E");
}

TEST_F(FiyatGuncellemeTest, OpenListIsDeletedWithItsLines)
{
    Tffiyatguncelleme* f = open();
    newList(*f, {});
    save(*f);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("FGUNCELLEM"), 0);
    EXPECT_EQ(count("FGUNCELLEH"), 0);
}

} // namespace
