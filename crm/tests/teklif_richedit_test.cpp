// The rich-text description editor on a caller's dataset, headless.
#include "core/db/dberror.h"
#include "framework/formregistry.h"
#include "core/rtfreader.h"
#include "core/seam.h"
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "core/ui/dialoghost.h"
#include "framework/dbrichedit.h"
#include "crm/registerforms.h"
#include "framework/rtfwriter.h"
#include "crm/teklif_richedit.h"
#include "crm/tests/rtfsamples.h"
#include "framework/dokyonet.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

// Drives a rich-text editor form through its tool buttons and key events, without a user. A test
// builds a one-row dataset in memory, opens the form on its text field in memo (plain) or rich
// (RTF) mode, types or clicks, then checks the editor, the dataset's state and the stored field.
// Dialog messages land in a recorder, and the file dialog is replaced by a function that returns a
// path. The form and the test share the dataset, so the order in which the two are destroyed
// matters. Closing the form only schedules its deletion, so pending deletions are flushed before a
// test checks that it is gone.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

using vx::testing::run;

QString rtfOf(std::initializer_list<RtfRun> runs)
{
    return writeRtf(vx::testing::text(runs));
}

class RichEditor : public vx::testing::BusinessTest {
public:
    // openDeclaredForm finds the editor by its class name, so the forms are registered before a
    // test body runs.
    RichEditor() : BusinessTest({}) { registerCrmForms(); }
    ~RichEditor() override
    {
        resetSeams();
        // Some tests end with the editor still open, as does one that a failed ASSERT leaves
        // early. The test's local dataset is already destroyed by then, so the editor must survive
        // being deleted after it.
        vx::testing::deleteWindows<Tfteklif_RichEdit>();
    }
    // A line of the caller: its description field, one row, in browse.
    std::unique_ptr<DataSet> lines(const QString& text)
    {
        // Owned by the test, so that it can destroy the dataset while an editor is still open on
        // it. The closing Post leaves the row in browse, the state from which opening the editor
        // starts an edit.
        auto d = std::make_unique<DataSet>();
        d->addField("REFNO", 'F');
        d->addField("STOKACIK", 'T');
        d->Open();
        d->Append();
        d->FieldByName("REFNO").setValue(1);
        d->FieldByName("STOKACIK").setValue(text);
        d->Post();
        return d;
    }
    // Returns null when no editor is visible. The QPointer turns null once the form is deleted,
    // which is how the tests see that it closed.
    QPointer<Tfteklif_RichEdit> open(DataSet& d, bool memo)
    {
        openDeclaredForm("Tfteklif_RichEdit", {.ek = {{"Veri", datasetOption(d)}, {"AlanAdi", "STOKACIK"}, {"MemoModu", memo}}});
        Tfteklif_RichEdit* found = nullptr;
        // A closed editor can still be among the top-level widgets until its deletion is
        // processed; the visibility check skips it. With two visible editors the last one in the
        // list would win.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<Tfteklif_RichEdit*>(w); e && e->isVisible()) found = e;
        return found;
    }
    // No event loop runs between the steps of a test, so a scheduled deletion would otherwise stay
    // pending and the QPointer would not turn null.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Types at the end of the text, as the user would.
    static void typeAtEnd(Tfteklif_RichEdit* e, const char* text)
    {
        e->DBRichEdit1->moveCursor(QTextCursor::End);
        for (const QChar c : QString::fromUtf8(text)) {
            // The key code is 0 and the character travels as the event's text, so letters such as
            // İ or Ğ need no key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e->DBRichEdit1, &press);
        }
    }
    QString file(const char* name, const QByteArray& content)
    {
        // The QFile is closed when it goes out of scope on return, so the content is on disk
        // before the editor reads the path.
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
};

// Browse is put into edit; edit and insert are left as they are.
TEST_F(RichEditor, OpeningPutsTheCallersRecordIntoEditOnlyFromBrowse)
{
    const struct {
        const char* name;
        std::function<void(DataSet&)> prepare;
        DataSetState expected;
    } cases[] = {
        {"browse", [](DataSet&) {}, DataSetState::Edit},
        {"edit", [](DataSet& d) { d.Edit(); }, DataSetState::Edit},
        {"insert", [](DataSet& d) { d.Append(); }, DataSetState::Insert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = lines("açıklama");
        // For "insert" this appends a second, unposted row; the editor must keep that state and
        // not turn it into an edit.
        c.prepare(*d);
        QPointer<Tfteklif_RichEdit> e = open(*d, false);
        ASSERT_TRUE(e);
        EXPECT_EQ(d->State(), c.expected);
        EXPECT_EQ(e->tbBelgeAc->toolTip(), "Belge aç");
        EXPECT_EQ(e->tbSil->toolTip(), "Sil");
        EXPECT_EQ(e->tbKaydet->toolTip(), "Kaydet");
        EXPECT_EQ(e->tbVazgec->toolTip(), "Vazgeç");
        // Removed before the dataset dies at the end of the pass, and so that the next open()
        // cannot pick up this editor.
        delete e.data();
    }
}

// The stored RTF shows with its formatting; "Kaydet" writes it back as RTF and posts.
TEST_F(RichEditor, KaydetWritesTheTextBackAsRtfAndPostsTheCallersRecord)
{
    auto d = lines(rtfOf({run("Kalın", {.bold = true}), run(" düz\n"), run("kırmızı", {.italic = true, .colour = 0xFF0000})}));
    QPointer<Tfteklif_RichEdit> e = open(*d, false);
    ASSERT_TRUE(e);
    QTextDocument* doc = e->DBRichEdit1->document();
    EXPECT_EQ(doc->toPlainText(), "Kalın düz\nkırmızı");
    const QTextCharFormat first = doc->begin().begin().fragment().charFormat();
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    // Typed text takes the format at the cursor, so it joins the red italic run; the checks on the
    // last run below rely on this.
    typeAtEnd(e, " ve İĞÜ");
    e->tbKaydet->click();
    flushDeletes();
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(d->State(), DataSetState::Browse);
    const QString stored = d->FieldByName("STOKACIK").asString();
    EXPECT_TRUE(stored.startsWith("{\\rtf1"));
    const RtfText back = readRtf(stored);
    EXPECT_EQ(back.plain, "Kalın düz\nkırmızı ve İĞÜ");
    ASSERT_GE(back.runs.size(), 3);
    EXPECT_TRUE(back.runs[0].bold);
    EXPECT_EQ(back.runs[0].text, "Kalın");
    EXPECT_EQ(back.runs.last().colour, 0xFF0000);
    EXPECT_TRUE(back.runs.last().italic);
}

// A post the caller refuses is shown, and the editor stays open with the text.
TEST_F(RichEditor, AFailingPostKeepsTheEditorOpen)
{
    auto d = lines("eski");
    // The exception is thrown inside the button's click, so the editor has to catch it and show
    // its text.
    d->BeforePost = [](DataSet&) { throw DbError("Satır kaydedilemedi"); };
    QPointer<Tfteklif_RichEdit> e = open(*d, true);
    ASSERT_TRUE(e);
    typeAtEnd(e, " yeni");
    e->tbKaydet->click();
    flushDeletes();
    // Checked after the flush, since a wrongly scheduled deletion would still look like an open
    // editor before it.
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(dialogs.lastText().contains("Satır kaydedilemedi")) << dialogs.lastText().toStdString();
    EXPECT_EQ(d->State(), DataSetState::Edit);
    EXPECT_EQ(e->DBRichEdit1->toPlainText(), "eski yeni");
}

// "Vazgeç" posts nothing: the caller's record stays in edit with the text as typed.
TEST_F(RichEditor, VazgecLeavesTheFieldAsTypedAndTheRecordInEdit)
{
    for (bool memo : {true, false}) {
        SCOPED_TRACE(memo ? "memo" : "rich");
        auto d = lines("ilk satır");
        QPointer<Tfteklif_RichEdit> e = open(*d, memo);
        ASSERT_TRUE(e);
        typeAtEnd(e, " ek");
        e->tbVazgec->click();
        flushDeletes();
        EXPECT_TRUE(e.isNull());
        EXPECT_EQ(d->State(), DataSetState::Edit);
        const QString stored = d->FieldByName("STOKACIK").asString();
        EXPECT_EQ(memo ? stored : rtfPlainText(stored), "ilk satır ek");
        // Memo mode stores the bare text, rich mode stores RTF even for a line that began as plain
        // text.
        EXPECT_EQ(memo, !stored.startsWith("{\\rtf"));
        // Cancel brings the old text back, which shows that the typed text was never posted.
        d->Cancel();
        EXPECT_EQ(d->FieldByName("STOKACIK").asString(), "ilk satır");
    }
}

// A file replaces the text: in memo mode an RTF file is its raw text; in rich mode RTF and
// HTML keep their formatting. The name is kept.
TEST_F(RichEditor, BelgeAcLoadsAFileByTheMode)
{
    const QString rtf = rtfOf({run("Başlık", {.bold = true}), run(" gövde")});
    // Latin-1 has no ş or ı, so this loses nothing only because the RTF writer escapes them;
    // "Başlık" is expected back whole below.
    const QString rtfPath = file("not.rtf", rtf.toLatin1());
    const QString htmlPath = file("not.html", QByteArray("<html><body><b>kalın</b> ve <i>eğik</i></body></html>"));
    QString asked;
    auto dlg = openFileDialogSeam().scoped([&](QWidget*, const QString& filter) {
        asked = filter;
        return rtfPath;
    });

    auto memoLine = lines("");
    QPointer<Tfteklif_RichEdit> e = open(*memoLine, true);
    ASSERT_TRUE(e);
    e->tbBelgeAc->click();
    EXPECT_EQ(asked, "Tüm Dosyalar (*)");
    // The editor's lines end in a line feed.
    const QString raw = QString(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(e->DBRichEdit1->toPlainText(), raw);
    // Read from a free function and not from the form, so the path outlives the editor that loaded
    // it.
    EXPECT_EQ(teklif_RichEditSonDosya(), rtfPath);
    e->tbKaydet->click();
    EXPECT_EQ(memoLine->FieldByName("STOKACIK").asString(), raw);

    auto richLine = lines("");
    e = open(*richLine, false);
    ASSERT_TRUE(e);
    e->tbBelgeAc->click();
    EXPECT_EQ(e->DBRichEdit1->toPlainText(), "Başlık gövde");
    e->tbKaydet->click();
    RtfText back = readRtf(richLine->FieldByName("STOKACIK").asString());
    ASSERT_EQ(back.runs.size(), 2);
    EXPECT_TRUE(back.runs[0].bold);
    EXPECT_FALSE(back.runs[1].bold);

    // The earlier replacement is still in scope; the newest one answers.
    auto html = openFileDialogSeam().scoped([&](QWidget*, const QString&) { return htmlPath; });
    auto htmlLine = lines("");
    e = open(*htmlLine, false);
    ASSERT_TRUE(e);
    e->tbBelgeAc->click();
    e->tbKaydet->click();
    back = readRtf(htmlLine->FieldByName("STOKACIK").asString());
    EXPECT_EQ(back.plain, "kalın ve eğik");
    // Three runs: bold "kalın", plain " ve " and italic "eğik", so the italic one has index 2.
    ASSERT_EQ(back.runs.size(), 3);
    EXPECT_TRUE(back.runs[0].bold);
    EXPECT_TRUE(back.runs[2].italic);
    EXPECT_EQ(teklif_RichEditSonDosya(), htmlPath);

    // A file that cannot be read is said, and the text stays.
    auto missing = openFileDialogSeam().scoped([&](QWidget*, const QString&) { return dir.filePath("yok.rtf"); });
    auto line = lines("kalsın");
    e = open(*line, true);
    ASSERT_TRUE(e);
    e->tbBelgeAc->click();
    EXPECT_TRUE(dialogs.lastText().contains("yok.rtf")) << dialogs.lastText().toStdString();
    EXPECT_EQ(e->DBRichEdit1->toPlainText(), "kalsın");
    // A failed load does not replace the remembered path.
    EXPECT_EQ(teklif_RichEditSonDosya(), htmlPath);
    delete e.data();
}

TEST_F(RichEditor, SilClearsTheText)
{
    auto d = lines(rtfOf({run("silinecek", {.bold = true})}));
    QPointer<Tfteklif_RichEdit> e = open(*d, false);
    ASSERT_TRUE(e);
    e->tbSil->click();
    e->tbKaydet->click();
    EXPECT_EQ(d->State(), DataSetState::Browse);
    // An emptied rich text is stored as an empty string, not as an RTF header without text.
    EXPECT_EQ(d->FieldByName("STOKACIK").asString(), "");
}

// The caller closes first: the editor lets the dataset go instead of writing into it.
TEST_F(RichEditor, TheEditorOutlivingTheCallersDatasetWritesNothing)
{
    auto d = lines("satır");
    QPointer<Tfteklif_RichEdit> e = open(*d, true);
    ASSERT_TRUE(e);
    typeAtEnd(e, " ek");
    // The dataset goes while the typed text is still unposted, so Kaydet has nothing to write to
    // and must just close the form without a message.
    d.reset();
    e->tbKaydet->click();
    flushDeletes();
    EXPECT_TRUE(e.isNull());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

} // namespace
