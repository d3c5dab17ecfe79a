/*
 * Checks the workbook reader and the file chooser dialog on files made during the run. One table
 * of sheets is written as xlsx twice, with shared and with inline strings, and the shared copy is
 * then converted to xls; the same expectations are applied to each result. The chooser test opens
 * the modal dialog and drives it from a callback registered with a scripted dialog host.
 */
#include "reporting/exceldosyasec.h"
#include "reporting/workbookreader.h"
#include "reporting/tests/workbookfile.h"
#include "testing/scripteddialoghost.h"

#include <QApplication>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::BookSheet;

namespace {

// Row 3 is empty and row 4 has a null third cell, so a reader that closes up gaps would put later
// values at the wrong address.
const std::vector<BookSheet> kBook = {
    {"Fiyatlar", {{"Kod", "Alış"}, {"M1", 110.5, "metin"}, {}, {"İĞŞ", "1.234,56", QVariant(), 7}}},
    {"İkinci", {{"Başlık"}, {"M2", 3}}},
    {"Boş", {}},
};

void expectBook(const QList<WorkbookSheet>& sheets)
{
    // A failed ASSERT leaves only this helper and not the calling test; it keeps the indexes below
    // in range.
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0].name, "Fiyatlar");
    EXPECT_EQ(sheets[1].name, "İkinci");
    EXPECT_EQ(sheets[0].lastRow(), 4);
    EXPECT_EQ(sheets[0].text(1, 2), "Alış");
    ASSERT_TRUE(sheets[0].cell(2, 2));
    EXPECT_TRUE(sheets[0].cell(2, 2)->isNumber);
    EXPECT_DOUBLE_EQ(sheets[0].cell(2, 2)->number, 110.5);
    EXPECT_EQ(sheets[0].text(2, 3), "metin");
    EXPECT_FALSE(sheets[0].cell(2, 3)->isNumber);
    EXPECT_EQ(sheets[0].cell(3, 1), nullptr);
    EXPECT_EQ(sheets[0].text(4, 1), "İĞŞ");
    EXPECT_EQ(sheets[0].text(4, 2), "1.234,56");
    EXPECT_EQ(sheets[0].cell(4, 3), nullptr);
    EXPECT_DOUBLE_EQ(sheets[0].cell(4, 4)->number, 7);
    EXPECT_EQ(sheets[1].lastRow(), 2);
    EXPECT_EQ(sheets[1].text(2, 1), "M2");
    EXPECT_EQ(sheets[2].lastRow(), 0);
}

TEST(WorkbookReader, ReadsEveryWorksheetOfXlsxAndXls)
{
    QTemporaryDir tmp;
    for (bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const QString path = tmp.filePath(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        ASSERT_TRUE(vx::testing::writeBook(path, kBook, inlineStrings));
        expectBook(readWorkbook(path));
    }
    // Needs the shared.xlsx that the first pass of the loop left in the same directory.
    const QString xls = vx::testing::convertToXls(tmp.filePath("shared.xlsx"), tmp);
    ASSERT_FALSE(xls.isEmpty());
    expectBook(readWorkbook(xls));
}

TEST(WorkbookReader, RefusesWhatIsNoWorkbook)
{
    QTemporaryDir tmp;
    // Plain text under an .xls name: the extension alone must not get a file accepted.
    QFile f(tmp.filePath("metin.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Stok;Fiyat\n");
    f.close();
    EXPECT_THROW(readWorkbook(f.fileName()), WorkbookError);
    EXPECT_THROW(readWorkbook(tmp.filePath("yok.xlsx")), WorkbookError);
    EXPECT_EQ(workbookColumnName(1), "A");
    // Columns count from 1, so 28 is 26 + 2 and reads "AB".
    EXPECT_EQ(workbookColumnName(28), "AB");
}

TEST(WorkbookReader, FileChooserRefusesAnEmptyOrMissingPath)
{
    QTemporaryDir tmp;
    const QString book = tmp.filePath("fiyat.xlsx");
    ASSERT_TRUE(vx::testing::writeBook(book, kBook));
    vx::testing::ScriptedDialogHost dialogs;
    // Blanks alone count as no choice, while blanks around a real path are cut off: the last case
    // must give back exactly the book's path.
    struct Case {
        QString typed;
        QStringList said;
        bool chosen;
    } cases[] = {
        {"   ", {"Dosya seçilmemiş"}, false},
        {tmp.filePath("yok.xlsx"), {"Dosya bulunamadı"}, false},
        {"  " + book + " ", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        dialogs.onModal("Tfexceldosyasec", [&] {
            // exceldosyasecAc keeps its dialog to itself, so the callback looks for it among the
            // top-level widgets.
            Tfexceldosyasec* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* x = qobject_cast<Tfexceldosyasec*>(w)) d = x;
            if (!d) return int(mrCancel);
            EXPECT_EQ(d->windowTitle(), "Dosya Seç");
            EXPECT_EQ(d->Label1->text(), "Açıklama");
            d->Edit1->setText(c.typed);
            d->btnTamamClick();
            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        QString dosya;
        EXPECT_EQ(exceldosyasecAc("Açıklama", dosya), c.chosen);
        EXPECT_EQ(dialogs.texts(), c.said);
        if (c.chosen) { EXPECT_EQ(dosya, book); }
        if (!c.said.isEmpty()) { EXPECT_EQ(dialogs.lastCaption(), "Uyarı"); }
    }
}

} // namespace
