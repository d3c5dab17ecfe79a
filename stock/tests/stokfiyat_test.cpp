/*
 * Tests the price inquiry form and stokFiyatBilgisiOku(), the function that reads the same price
 * data without a form. The fixture stores cards, exchange rates, movements and a picture before
 * each test. A search by code or barcode then has to turn them into a local price, a price with
 * tax, a balance and an image. The expected figures depend on the fixture's rates lying on both
 * sides of the working date and on two decimals for money and quantities.
 */
#include "stock/tests/stokfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "stock/stokfiyat.h"

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is a global type,
// so this must stay outside the unnamed namespace below; it makes failures print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Card TL1 priced in the local currency, USD1 and EUR1 in foreign ones, movements of TL1
// and a document folder with a picture of USD1.
class StokFiyatTest : public vx::testing::StokTest {
protected:
    StokFiyatTest()
    {
        // KUR is not among the tables the base fixture creates, and the rates below need it.
        firm.createTables({"KUR"});
        session().TutarOndalik = 2;
        session().MiktarOndalik = 2;
        // The currency codes are stored untidily on purpose: " tl" must still count as the local
        // currency and "usd" must still find the rate of "USD", while the form shows them as
        // stored.
        card("TL1", "M", {{"SATFIYAT", 100}, {"KDV", 18}, {"SATPCNS", " tl"}});
        card("USD1", "M", {{"SATFIYAT", 10}, {"KDV", 8}, {"SATPCNS", "usd"}});
        card("EUR1", "M", {{"SATFIYAT", 10}, {"KDV", 18}, {"SATPCNS", "EUR"}});
        insert("STOKBARKOD", {{"STBARKOD", "8690000000012"}, {"STOKKOD", "USD1"}, {"BIRIM", "ADET"}});
        // The working date is 2024-03-15: USD has a rate before it, EUR none at all.
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"SATIS", 32.456}});
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", vx::testing::day(2024, 3, 20)}, {"SATIS", 40}});
        int ref = 0;
        // Leaves TL1 with 10 + 2 * 12 - 3.5 = 30.5 in base units, the "30,50" expected on screen.
        for (const auto& [gc, miktar, carpan] : {std::tuple{"G", 10.0, 1.0}, {"G", 2.0, 12.0}, {"C", 3.5, 1.0}})
            insert("STOKHAR", {{"REFNO", ++ref}, {"STOKKOD", "TL1"}, {"GC", gc}, {"MIKTAR", miktar}, {"BCARPAN", carpan}});
        param("DOCPATH", docs.path());
        QDir(docs.path()).mkpath("stok");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(docs.filePath("stok/resim.jpg"), "JPG");
        // The text file has the lower DOCNO, so the search has to pass over it to reach the
        // picture.
        insert("BELGE", {{"DOCNO", 1}, {"STOKKOD", "USD1"}, {"DOCNAME", "notlar.txt"}, {"DOCPATH", docs.filePath("stok")}});
        insert("BELGE", {{"DOCNO", 2}, {"STOKKOD", "USD1"}, {"DOCNAME", "resim.jpg"}, {"DOCPATH", docs.filePath("stok")}});
    }
    TfStokFiyat* form()
    {
        TfStokFiyat* f = stokfiyatAc();
        opened << f;
        return f;
    }
    // The order here must match the shown lists in the cases, which are compared as a whole.
    static QStringList screen(const TfStokFiyat& f)
    {
        return {f.edtCinsi->text(), f.edtSatFiyat->text(), f.edtSatPcns->text(), f.edtKur->text(),
                f.edtYerelFiyat->text(), f.edtKdv->text(), f.edtKdvliFiyat->text(), f.edtBakiye->text()};
    }
    QTemporaryDir docs;
};

TEST_F(StokFiyatTest, PricesInLocalAndForeignCurrencyByCodeAndByBarcode)
{
    TfStokFiyat* f = form();
    EXPECT_EQ(f->windowTitle(), "Stok Fiyat Bilgisi");
    EXPECT_EQ(f->lblYerelFiyat->text(), "TL Fiyatı");
    // One form runs through all cases, so each search must also clear what the last one left: EUR1
    // has to remove the picture of USD1, and an unknown code has to empty the fields. For USD1,
    // 32.456 becomes 32.46, 10 * 32.46 = 324.60, and 8 percent tax gives 350.568, shown as 350,57.
    // EUR1 has no rate and is priced at 1.
    struct Case {
        const char* kind;
        const char* text;
        QStringList shown;
        bool picture;
    } cases[] = {
        {"S", "TL1", {"Ürün TL1", "100,00", " tl", "1,00", "100,00", "18", "118,00", "30,50"}, false},
        // The rate is rounded to the money decimals before the prices are worked out.
        {"S", "USD1", {"Ürün USD1", "10,00", "usd", "32,46", "324,60", "8", "350,57", "0,00"}, true},
        {"B", "8690000000012", {"Ürün USD1", "10,00", "usd", "32,46", "324,60", "8", "350,57", "0,00"}, true},
        {"S", "EUR1", {"Ürün EUR1", "10,00", "EUR", "1,00", "10,00", "18", "11,80", "0,00"}, false},
        {"S", "YOK", {"", "0,00", "", "1,00", "0,00", "0", "0,00", "0,00"}, false},
        {"B", "YOK", {"", "0,00", "", "1,00", "0,00", "0", "0,00", "0,00"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        dialogs.clear();
        if (QLatin1String(c.kind) == QLatin1String("S")) {
            f->Edit1->setText(c.text);
            f->Button1->click();
        } else {
            f->Edit1->setText("TL1");
            f->Edit10->setText(c.text);
            f->Button3->click();
            EXPECT_EQ(f->Edit1->text(), "TL1"); // a barcode search leaves the code field alone
        }
        EXPECT_EQ(dialogs.texts(), QStringList{});
        EXPECT_EQ(screen(*f), c.shown);
        // isVisibleTo() tells whether the image would show along with the form, so the check does
        // not depend on the form being on screen.
        EXPECT_EQ(f->Image1->isVisibleTo(f), c.picture);
        EXPECT_EQ(!f->Image1->pixmap().isNull(), c.picture);
        EXPECT_EQ(f->Bilgi.ResimDosya, c.picture ? docs.filePath("stok/resim.jpg") : QString());
    }
}

TEST_F(StokFiyatTest, ARateAfterTheWorkingDateServesWhenNoneIsBefore)
{
    // Removes the rate of 1 March and leaves the 40 of 20 March: 10 * 40 = 400, and with 8 percent
    // tax 432.
    db().exec("DELETE FROM KUR WHERE TARIH < :T", {{"T", vx::testing::day(2024, 3, 15)}});
    const StokFiyatBilgisi b = stokFiyatBilgisiOku(db(), "S", "USD1");
    EXPECT_DOUBLE_EQ(b.Kur, 40);
    EXPECT_DOUBLE_EQ(b.YerelFiyat, 400);
    EXPECT_DOUBLE_EQ(b.KdvliFiyat, 432);
}

TEST_F(StokFiyatTest, EnterSearchesAndF8OpensTheCardOfTheCodeField)
{
    TfStokFiyat* f = form();
    f->Edit1->setText("TL1");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->edtCinsi->text(), "Ürün TL1");
    f->Edit10->setText("8690000000012");
    QTest::keyClick(f->Edit10, Qt::Key_Return);
    EXPECT_EQ(f->edtCinsi->text(), "Ürün USD1");
    // The barcode search has just shown USD1, but Edit1 still holds TL1, and the button goes by
    // that field.
    f->Button2->click();
    Tfstok* card = newWindow<Tfstok>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->stokKod(), "TL1");
}

TEST_F(StokFiyatTest, APictureThatCannotBeReadEndsTheSearchWithTheFieldsFilled)
{
    // The BELGE row stays and its file still exists, so the picture is found and fails only when
    // it is loaded.
    QFile bad(docs.filePath("stok/resim.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("no picture");
    bad.close();
    TfStokFiyat* f = form();
    f->Edit1->setText("USD1");
    // StokAra() is called directly so that the exception reaches the test. The fields must be
    // filled before the picture is loaded, or the next check would find no name.
    EXPECT_THROW(f->StokAra("S", "USD1"), std::runtime_error);
    EXPECT_EQ(f->edtCinsi->text(), "Ürün USD1");
    EXPECT_FALSE(f->Image1->isVisibleTo(f));
}

} // namespace
