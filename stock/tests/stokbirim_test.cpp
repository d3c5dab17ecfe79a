/*
 * Drives the stock unit form and the price form as a user would, setting record fields and
 * clicking buttons, then compares the dialogs shown with the rows left in the database. Each test
 * starts with item K1 and its base unit ADET. Two tests start from the item card instead, because
 * they check that the card's own page catches up when the second form closes.
 */
#include "stock/tests/stokfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "stock/stokbirim.h"
#include "stock/stokfiyatg.h"

#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Ends the dialog list after a refused post, so a refusal is expected as two texts: the reason,
// then this one.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

class StokBirimTest : public vx::testing::StokTest {
protected:
    StokBirimTest()
    {
        card("K1", "M");
        unit("K1", "ADET", 1);
    }
    template <class F>
    F* keep(F* f)
    {
        opened << f;
        return f;
    }
};

// The cases share one form and one database, so their order matters: KOLI must be stored before
// KUTU can name an existing unit that is no base. LITRE also has a factor of 1 and names an
// undefined base, yet only the same-unit message is expected, so that check has to win.
TEST_F(StokBirimTest, UnitChecksInOrder)
{
    struct Case {
        const char* birim;
        double carpan;
        const char* mbirim;
        const char* refusal;
    } cases[] = {
        {"KOLI", 12, "ADET", nullptr},
        {"PALET", 1, "ADET", "Çarpan \"1\"den büyük olmalı"},
        {"YARIM", 0.5, "ADET", "Çarpan \"1\"den büyük olmalı"},
        {"KASA", 12, "KUTU", "Belirtilen ana birim tanımlı değil"},
        {"KUTU", 12, "KOLI", "Belirtilen ana birim tanımlı değil"}, // KOLI is no base unit
        {"ADET2", 1, "", "Bir ana birim zaten var"},
        {"DUZINE", 2, "", "Bir ana birim tanıtıyorsunuz çarpan \"1\" olmalı"},
        {"LITRE", 1, "LITRE", "Birim ve ana birim aynı olamaz"},
    };
    Tfstokbirim* f = keep(stokbirimAc("K1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Birimleri");
    EXPECT_EQ(f->EkranKodu, "0410");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birim);
        dialogs.clear();
        f->btnyeni->click();
        EXPECT_EQ(f->stokbirim.FieldByName("STOKKOD").asString(), "K1");
        f->stokbirim.FieldByName("BIRIM").setValue(c.birim);
        f->stokbirim.FieldByName("BCARPAN").setValue(c.carpan);
        f->stokbirim.FieldByName("MBIRIM").setValue(c.mbirim);
        f->btnpost->click();
        const int stored = value("SELECT COUNT(*) FROM STOKBIRIM WHERE BIRIM=:B", {{"B", c.birim}}).toInt();
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), (QStringList{c.refusal, kFailed}));
            EXPECT_EQ(stored, 0);
            // Drops the refused record, so that the next case starts from a new one.
            f->btncancel->click();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
            EXPECT_EQ(stored, 1);
        }
    }
    EXPECT_EQ(units("K1"), (QStringList{"ADET|1|", "KOLI|12|ADET"}));
}

TEST_F(StokBirimTest, ABaseUnitInUseIsNotDeleted)
{
    unit("K1", "KOLI", 12, "ADET");
    Tfstokbirim* f = keep(stokbirimAc("K1"));
    // Deletes one unit through the form and returns the dialogs raised. The yes is queued before
    // the delete handler runs, since the handler asks its question while it is running.
    auto remove = [&](const char* birim) {
        if (f->PageControl1->currentWidget() != f->TabSheet2) f->btnCikis->click();
        f->qry->Refresh();
        EXPECT_TRUE(f->qry->Locate("BIRIM", birim));
        runGuarded([&] { f->DBGrid1DblClick(); });
        dialogs.clear();
        dialogs.answer(mrYes);
        runGuarded([&] { f->btniptalClick(); });
        return dialogs.texts();
    };
    // ADET goes first, while KOLI still counts in it; with KOLI gone no unit would use it and the
    // refusal would not show.
    EXPECT_EQ(remove("ADET"), (QStringList{"Kayıt silinecek?", "Bu ana birim kullanılmış silemezsiniz",
                                           "İptal işlemi tamamlanamadı"}));
    EXPECT_EQ(remove("KOLI"), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(units("K1"), QStringList{"ADET|1|"});
}

TEST_F(StokBirimTest, ANewPriceRowTakesTheKindCodeDateAndLocalCurrency)
{
    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->PageGiris->setCurrentWidget(card->tsSatisFiyat);
    card->mSatisFiyatClick();
    Tfstokfiyatg* f = newWindow<Tfstokfiyatg>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Fiyat");
    f->btnyeni->click();
    const auto v = [&](const char* field) { return f->stokf.FieldByName(field).asString(); };
    EXPECT_EQ(v("FCINS"), "S");
    EXPECT_EQ(v("STOKKOD"), "K1");
    EXPECT_EQ(f->stokf.FieldByName("TARIH").asDateTime(), session().OturumTarihi);
    EXPECT_EQ(v("DOVKOD"), "TL");
    // The number is read before the post, so it has to be given when the row is started.
    const double no = f->stokf.FieldByName("STOKFNO").asFloat();
    EXPECT_GT(no, 0);
    f->stokf.FieldByName("FIYAT").setValue(7.5);
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT FCINS, STOKKOD, FIYAT, DOVKOD FROM STOKF"), QStringList{"S|K1|7.5|TL"});
    // The card's price page shows the row once the price form has closed.
    EXPECT_FALSE(card->satisFiyatlari->hasRow());
    f->close();
    ASSERT_TRUE(card->satisFiyatlari->hasRow());
    EXPECT_EQ(card->satisFiyatlari->text("FIYAT"), "7.5");
}

TEST_F(StokBirimTest, ClosingTheUnitFormReloadsTheCardsUnitPage)
{
    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->PageGiris->setCurrentWidget(card->tsBirim);
    EXPECT_EQ(card->birimler->data->RecordCount(), 1);
    card->btnBirimlerClick();
    Tfstokbirim* f = newWindow<Tfstokbirim>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->qry->RecordCount(), 1); // only this item's units
    // Written straight to the database, past the open form, so the card can reach 2 only by
    // reading again on close.
    unit("K1", "KOLI", 12, "ADET");
    f->close();
    EXPECT_EQ(card->birimler->data->RecordCount(), 2);
}

} // namespace
