/*
 * Tests the print-target dialog and the screen preview by scripting their modal windows. A test
 * registers a handler under a window's name and then calls printsorSor or ekryazGoster; the
 * handler runs during that call, drives the form through its global pointer and returns the modal
 * result. The pointers fprintsor and fekryaz are set inside the handler and null again after the
 * call, so results that must outlive it go into locals or fixture members. The save tests nest a
 * second handler for the file dialog and compare the written bytes.
 */
#include "framework/folders.h"
#include "reporting/ekryaz.h"
#include "reporting/formyazici.h"
#include "reporting/printsor.h"

#include "core/tests/businessfixture.h"
#include "framework/gradientbar.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

// GoogleTest finds this overload by argument-dependent lookup. QString is a global type, so the
// function has to stay outside vx and the unnamed namespace; failed comparisons then show the text
// in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

QString statusText(const Tfekryaz& f)
{
    // findChild returns the first QLabel below the status bar, so the bar must hold one when this
    // is called.
    return f.StatusBar1->findChild<QLabel*>()->text();
}

// A 66-line page with a text on its first and last lines.
QStringList page66()
{
    TFormYazici p;
    p.SayfaBoyu = 66;
    p.Yaz(1, 1, QStringLiteral("İLK SATIR"));
    // Column 100 plus three letters ends at 102, inside the 132 columns the preview test expects
    // of a line.
    p.Yaz(66, 100, QStringLiteral("SON"));
    QStringList lines;
    p.SatirlariAl(lines, false);
    return lines;
}

} // namespace

TEST(PrintDialogs, DokumAnswersTheChosenModeOrBlankOnEscape)
{
    struct Case {
        const char* button;
        const char* mode;
    } cases[] = {{"btnEkran", "E"}, {"btnYazici", "Y"}, {"btnMail", "M"}, {nullptr, ""}};
    for (const Case& c : cases) {
        vx::testing::ScriptedDialogHost dialogs;
        dialogs.onModal("Tfprintsor", [&] {
            EXPECT_EQ(fprintsor->windowTitle(), QStringLiteral("Döküm"));
            EXPECT_EQ(fprintsor->Label1->text(), QStringLiteral("Döküm nereye gönderilecek?"));
            EXPECT_EQ(QStringList({fprintsor->btnEkran->text(), fprintsor->btnYazici->text(), fprintsor->btnMail->text()}),
                      QStringList({"Ekran", "Yazıcı", "Mail Gönder"}));
            // A leftover choice is planted before show(): if it survived, the Escape case would
            // answer "E" instead of blank.
            fprintsor->Secim = QStringLiteral("E");
            fprintsor->show(); // showing clears an earlier choice
            EXPECT_EQ(fprintsor->Secim, QString());
            // The null button stands for Escape, whose expected answer is the empty mode.
            if (c.button) fprintsor->findChild<QPushButton*>(QLatin1String(c.button))->click();
            else QTest::keyClick(fprintsor, Qt::Key_Escape);
            EXPECT_FALSE(fprintsor->isVisible());
            return int(fprintsor->result());
        });
        EXPECT_EQ(printsorSor(), QString::fromLatin1(c.mode));
        EXPECT_EQ(fprintsor, nullptr);
    }
}

TEST(PrintDialogs, PreviewShowsTheWholePageWithTheCaretAtItsStart)
{
    vx::testing::ScriptedDialogHost dialogs;
    bool shown = false;
    dialogs.onModal("Tfekryaz", [&] {
        shown = true;
        Tfekryaz& f = *fekryaz;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ekran Önizleme"));
        EXPECT_EQ(f.btnKaydet->text(), QStringLiteral("    &Kaydet     "));
        EXPECT_EQ(f.btnCikis->text(), QStringLiteral("Çıkış"));
        EXPECT_TRUE(f.Memo1->font().fixedPitch());
        EXPECT_EQ(f.Memo1->font().pixelSize(), 13);
        EXPECT_NE(qobject_cast<BilgiGirisBar*>(f.ToolBar1), nullptr);
        // The split gives 66 parts just when the text has no closing line break; one at the end
        // would add an empty 67th.
        const QStringList lines = f.Memo1->toPlainText().split(u'\n');
        EXPECT_EQ(lines.size(), 66);
        for (const QString& l : lines) EXPECT_EQ(l.size(), 132);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("İLK SATIR")));
        f.show();
        EXPECT_EQ(statusText(f), QStringLiteral("Satır 1 : Sütun 1"));
        // From the start, two lines down and four characters right is index 2 and 4; the status
        // bar counts from one and shows 3 and 5.
        QTextCursor cur = f.Memo1->textCursor();
        cur.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 2);
        cur.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
        f.Memo1->setTextCursor(cur);
        EXPECT_EQ(statusText(f), QStringLiteral("Satır 3 : Sütun 5"));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        return int(f.result());
    });
    ekryazGoster(page66());
    EXPECT_TRUE(shown);
    EXPECT_EQ(fekryaz, nullptr);
}

namespace {

// Fixture whose two handlers nest: the file dialog opens from inside the preview's handler, so
// both are registered before ekryazGoster runs.
class PreviewSave : public vx::testing::BusinessTest {
protected:
    PreviewSave() : BusinessTest({}) {}
    QByteArray read(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so a missing file fails the comparison with
        // the expected bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the preview of `lines`, edits its first line and saves it into `file`.
    void saveAs(const QString& file, const QString& firstLine)
    {
        dialogs.onModal("SaveDialog1", [&] {
            // The start folder is read before selectFile, because an absolute file name can move
            // the dialog to that file's folder.
            saveFolder = fekryaz->SaveDialog1->directory().absolutePath();
            fekryaz->SaveDialog1->selectFile(file);
            return int(QDialog::Accepted);
        });
        dialogs.onModal("Tfekryaz", [&] {
            QTextCursor c(fekryaz->Memo1->document()->firstBlock());
            // Selects the first line without its line break, so the new text replaces "ilk" and
            // the second line stays a line of its own.
            c.select(QTextCursor::LineUnderCursor);
            c.insertText(firstLine);
            fekryaz->btnKaydetClick();
            // Reached when btnKaydetClick returns normally, also after a refused overwrite.
            stillOpen = true;
            return int(QDialog::Accepted);
        });
        ekryazGoster({QStringLiteral("ilk"), QStringLiteral("ikinci   ")});
    }
    QTemporaryDir dir;
    QString saveFolder;
    bool stillOpen = false;
};

} // namespace

TEST_F(PreviewSave, SavesTheEditedTextAndAsksBeforeOverwriting)
{
    param("DOCPATH", dir.path());
    const QString file = dir.filePath(QStringLiteral("onizleme.txt"));
    saveAs(file, QStringLiteral("düzeltilmiş"));
    EXPECT_EQ(QDir(saveFolder), QDir(dir.path()));
    // Both lines end in CR LF, the last one too, and the three trailing blanks of the second line
    // are kept.
    EXPECT_EQ(read(file), QStringLiteral("düzeltilmiş\r\nikinci   \r\n").toUtf8());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // An existing file: "no" leaves it as it is and the preview open.
    dialogs.answer(mrNo);
    // The first save has already set the flag, so it must be reset to say something about this
    // one.
    stillOpen = false;
    saveAs(file, QStringLiteral("yeniden"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialogs.texts(), QStringList{file + QStringLiteral("\r\n\r\ndosyası mevcuttur. Üzerine yazılsın mı")});
    EXPECT_EQ(dialogs.lastCaption(), QStringLiteral("Kaydet"));
    EXPECT_EQ(read(file), QStringLiteral("düzeltilmiş\r\nikinci   \r\n").toUtf8());

    dialogs.clear();
    dialogs.answer(mrYes);
    saveAs(file, QStringLiteral("yeniden"));
    EXPECT_EQ(read(file), QStringLiteral("yeniden\r\nikinci   \r\n").toUtf8());

    // A name without an extension gets ".txt".
    saveAs(dir.filePath(QStringLiteral("uzantisiz")), QStringLiteral("x"));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("uzantisiz.txt"))), QByteArray("x\r\nikinci   \r\n"));
}

// Without a documents parameter the dialog starts in the user's documents folder, not in
// the folder the program runs from.
TEST_F(PreviewSave, WithoutADocumentFolderTheDialogStartsInTheUsersDocuments)
{
    const QString file = dir.filePath(QStringLiteral("onizleme.txt"));
    saveAs(file, QStringLiteral("x"));
    EXPECT_EQ(QDir(saveFolder), QDir(documentsFolder()));
    EXPECT_NE(QDir(saveFolder), QDir::current());
    EXPECT_EQ(read(file), QByteArray("x\r\nikinci   \r\n"));
}
