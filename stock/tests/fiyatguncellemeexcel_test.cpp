/*
 * Checks the import of prices from a workbook into a saved price list. An import test saves a list
 * of all material cards, writes a workbook to a temporary folder, hands its path to the file
 * dialog through import and then reads the lines. Imported values first change only the lines on
 * screen; saving stores them and applying carries them to the cards. Two parameters decide whether
 * column A holds stock codes or SAP codes, and whether the columns after B hold montaj and factors
 * or one finished sale price.
 */
#include "stock/tests/fiyatguncellemefixture.h"

#include "reporting/exceldosyasec.h"
#include "reporting/tests/workbookfile.h"
#include "stock/fiyatguncellemeyardim.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::BookSheet;

namespace {

const QVariant kEmpty;

class FiyatAktarimTest : public vx::testing::FiyatGuncellemeTest {
protected:
    // "Excel'den Fiyat Aktar" with the file chosen in "Dosya Seç"; the explanation it showed.
    QString import(Tffiyatguncelleme& f, const QString& path)
    {
        QString explanation;
        // The handler runs while Excelmport1Click waits in the file dialog, so it has to be set up
        // first. It looks for the dialog among the children of the screen and cancels if there is
        // none; the explanation then stays empty.
        dialogs.onModal("Tfexceldosyasec", [&] {
            auto* d = f.findChild<Tfexceldosyasec*>();
            if (!d) return int(mrCancel);
            explanation = d->Label1->text();
            d->Edit1->setText(path);
            d->btnTamamClick();
            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        runGuarded([&] { f.Excelmport1Click(); });
        return explanation;
    }
    QString book(const std::vector<BookSheet>& sheets)
    {
        const QString path = tmp.filePath(QStringLiteral("fiyat%1.xlsx").arg(++books));
        // book returns a value, so an ASSERT cannot be used here; a failed write is recorded and
        // the test goes on.
        EXPECT_TRUE(vx::testing::writeBook(path, sheets));
        return path;
    }
    // A saved list of every material card, shown on the entry page.
    Tffiyatguncelleme* savedList()
    {
        Tffiyatguncelleme* f = open();
        newList(*f, {});
        save(*f);
        return f;
    }
    QTemporaryDir tmp;
    int books = 0;
};

// Columns A to E hold code, purchase price, montaj, kar and masraf. For M1, 110 × 1.1 × 1.2 =
// 145.20, plus 5 is 150.20, which goes up to 155.
TEST_F(FiyatAktarimTest, FactorsByStockCodeFromEverySheet)
{
    Tffiyatguncelleme* f = savedList();
    const QString path = book({
        {"Sayfa1",
         {{"Kod", "Alış", "Montaj", "Kar", "Masraf"},
          {"M1", 110.0, 5.0, 1.2, 1.1},
          {"", 1.0, 2.0, 3.0, 4.0},      // no code: skipped
          {"XX", 1.0, 2.0, 3.0, 4.0},    // no such card
          {"H1", 1.0, 2.0, 3.0, 4.0},    // a card that is not in the list
          {"SAP2", 1.0, 2.0, 3.0, 4.0}}}, // a SAP code while stock codes are matched
        {"Sayfa2", {{"Kod"}, {"M2", "12,5", "x", kEmpty, "1,5"}}},
        {"Sayfa3", {{"Yalnız başlık"}}},
    });
    const QString explanation = import(*f, path);
    EXPECT_EQ(explanation, "Seçilen excel belgesinde bulunan A sutunundaki Stok kodunu stok kartı ile eşleştirir. B sutununda "
                           "alış fiyatı, C sutununda Montaj,D sutununda Kar, E sutununda Masraf olmalıdır. İlk satır "
                           "başlıktır. Aktarım 2. satırdan başlar.");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(line(*f, "M1", "YENIALIS"), 110.0);
    EXPECT_EQ(line(*f, "M1", "MONTAJ"), 5.0);
    EXPECT_EQ(line(*f, "M1", "HAMSAT"), 145.2); // 110 × 1.1 × 1.2
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 155.0);
    EXPECT_EQ(line(*f, "M2", "YENIALIS"), 12.5);
    EXPECT_EQ(line(*f, "M2", "MONTAJ"), 0.0); // not a number
    EXPECT_EQ(line(*f, "M2", "MASRAF"), 1.5);
    // KAR is empty, so the MASRAF of 1.5 is left out too: 12.50 goes up to 15, where 12.50 × 1.5 =
    // 18.75 would have given 20.
    EXPECT_EQ(line(*f, "M2", "SATFIYAT"), 15.0); // a factor of 0 counts as 1
    EXPECT_EQ(line(*f, "M3", "YENIALIS"), 0.0);
    EXPECT_EQ(f->lines.RecNo(), 1);
    // Nothing is stored before "Kaydet".
    EXPECT_EQ(value("SELECT YENIALIS FROM FGUNCELLEH WHERE STOKKOD='M1'").toDouble(), 0.0);
    save(*f);
    EXPECT_EQ(value("SELECT SATFIYAT FROM FGUNCELLEH WHERE STOKKOD='M1'").toDouble(), 155.0);
}

TEST_F(FiyatAktarimTest, FinishedSalePricesBySapCodeChangeTheFirstLineOfACode)
{
    param("SATISFIYATI", "E");
    param("FIYATESLEME", "SAP Koduna Göre");
    // Changed before the list is made, because the lines take their SAP code from the cards. M1
    // comes first in the list, so it gets the price of 90, and M3 with the same code stays at 0.
    db().exec("UPDATE STOK SET SAPKODU='SAP1' WHERE STOKKOD='M3'"); // two cards, one SAP code
    Tffiyatguncelleme* f = savedList();
    const QString path = book({{"Fiyat",
                                {{"SAP", "Alış", "Satış"},
                                 {"SAP1", 90.0, 200.0},
                                 {"SAP2", "1.234,56", "yok"},
                                 {"M1", 1.0, 1.0}}}}); // a stock code while SAP codes are matched
    const QString explanation = import(*f, path);
    EXPECT_EQ(explanation, "Seçilen excel belgesinde bulunan A sutunundaki SAP kodunu stok kartı ile eşleştirir. B "
                           "sutunundaki alış ve C sutunundaki satış fiyatını fiyat güncelleme listesine aktarır. A, B ve C "
                           "sutunun ilk satırı başlıktır. Aktarım 2. satırdan başlar.");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(line(*f, "M1", "YENIALIS"), 90.0);
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 200.0);
    EXPECT_EQ(line(*f, "M3", "YENIALIS"), 0.0);
    EXPECT_EQ(line(*f, "M2", "YENIALIS"), 1234.56);
    EXPECT_EQ(line(*f, "M2", "SATFIYAT"), 0.0); // not a number: the card keeps its price when applied
    save(*f);
    apply(*f);
    // M3 was not matched and keeps 30 and 40. M2 takes the new purchase price, but its imported
    // sale price of 0 leaves the card's 20.
    EXPECT_EQ(rows("SELECT STOKKOD, GIRFIYAT, SATFIYAT FROM STOK WHERE STOKTIPI='M' ORDER BY STOKKOD"),
              (QStringList{"M1|90|200", "M2|1234.56|20", "M3|30|40"}));
}

// The purchase price is strict, whereas a montaj or sale price that is no number becomes 0 in the
// tests above. Sheets are read in order and the import ends at B3 of the second one, so M1 keeps
// 50 and does not get the 70 of the third.
TEST_F(FiyatAktarimTest, PurchasePriceThatIsNoNumberStopsTheImportAtItsCell)
{
    Tffiyatguncelleme* f = savedList();
    const QString path = book({{"Birinci", {{"Kod"}, {"M1", 50.0}}},
                               {"İkinci", {{"Kod"}, {"M2", 20.0}, {"M3", "otuz"}}},
                               {"Üçüncü", {{"Kod"}, {"M1", 70.0}}}});
    import(*f, path);
    EXPECT_EQ(dialogs.texts(), QStringList{"\"İkinci\" sayfası, 3. satır, B3 hücresi: \"otuz\" geçerli bir sayı değil"});
    EXPECT_EQ(line(*f, "M1", "YENIALIS"), 50.0); // before the bad cell: changed
    EXPECT_EQ(line(*f, "M2", "YENIALIS"), 20.0);
    EXPECT_EQ(line(*f, "M3", "YENIALIS"), 0.0);
    // The line being filled is not left in edit, but the list is, so the changes made so far can
    // still be saved or cancelled.
    EXPECT_EQ(f->lines.State(), DataSetState::Browse);
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
}

TEST_F(FiyatAktarimTest, OldExcelWorkbookReadsAsTheNewOne)
{
    Tffiyatguncelleme* f = savedList();
    const QString xlsx = book({{"Sayfa1", {{"Kod"}, {"M1", 110.0, 5.0, 1.2, 1.1}}}, {"Sayfa2", {{"Kod"}, {"M2", "12,5"}}}});
    const QString xls = vx::testing::convertToXls(xlsx, tmp);
    ASSERT_FALSE(xls.isEmpty());
    import(*f, xls);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(line(*f, "M1", "SATFIYAT"), 155.0);
    EXPECT_EQ(line(*f, "M2", "YENIALIS"), 12.5);
}

TEST_F(FiyatAktarimTest, NoFileOrAnAppliedListImportsNothing)
{
    Tffiyatguncelleme* f = savedList();
    dialogs.clear();
    dialogs.onModal("Tfexceldosyasec", [] { return int(mrCancel); });
    runGuarded([&] { f->Excelmport1Click(); });
    EXPECT_EQ(f->dSet.State(), DataSetState::Browse);
    EXPECT_EQ(line(*f, "M1", "YENIALIS"), 0.0);

    // A file that is no workbook.
    const QString text = tmp.filePath("fiyat.xls");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("M1;100\n");
    file.close();
    import(*f, text);
    EXPECT_EQ(dialogs.texts(), QStringList{"Excel dosyası açılamadı: " + text});

    // Applying is refused while a list is being edited, so any edit is ended first.
    f->btncancel->click();
    apply(*f);
    dialogs.clear();
    runGuarded([&] { f->Excelmport1Click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Düzeltme işlemi yapılamaz."});
}

TEST_F(FiyatAktarimTest, HelpWindowShowsHowTheWorkbookIsLaidOut)
{
    Tffiyatguncelleme* f = open();
    QString title, text;
    dialogs.onModal("Tffiyatguncellemeyardim", [&] {
        auto* d = f->findChild<Tffiyatguncellemeyardim*>();
        if (!d) return int(mrCancel);
        // Copied out while the window is open. Both strings stay empty if the window is not found,
        // and the checks below then fail.
        title = d->windowTitle();
        text = d->Memo1->toPlainText();
        return int(mrCancel);
    });
    runGuarded([&] { f->Yardm1Click(); });
    EXPECT_EQ(title, "Fiyat Güncelleme Yardımı");
    const QStringList lines = text.split('\n');
    // An assertion, because lines[5] below would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), "1. Aktarım iki şekilde yapılır.");
    EXPECT_EQ(lines[5], "  'Satış fiyatı excelden mi alınacak?'  E olarak işaretlenmelidir.");
    EXPECT_EQ(lines.last(), "4. Aktarım 2. satırdan başlar.");
}

} // namespace
