/*
 * Drives the firm details form against the SERVIS table and compares what the widgets show with
 * what the row holds. With no row the form starts inserting. With one it browses until btnDuzelt
 * is pressed, then btnKaydet stores and btnVazgec drops the edit. Each test puts its row in place
 * before open(), since the form picks its starting state when it comes up. Message boxes are
 * scripted: answers are queued before the action that asks, and the texts shown are checked
 * afterwards.
 */
#include "admin/firma.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/dbcontrols.h"
#include "core/tests/businessfixture.h"

#include <ostream>

// gtest finds this overload through QString's own namespace, the global one, so it must stay
// outside the anonymous namespace. Without it a failed comparison prints the string's elements
// instead of readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class FirmaTest : public vx::testing::BusinessTest {
protected:
    FirmaTest() : BusinessTest({"SERVIS"}) { scope.user("99"); }
    // A test may already have deleted its form. The QPointer is then null, close() is skipped and
    // deleting null does nothing.
    ~FirmaTest() override
    {
        if (form) form->close();
        delete form.data();
    }
    // Overwrites the pointer without freeing an earlier form, so a test that opens repeatedly has
    // to delete the previous one first.
    void open()
    {
        form = new Tffirma;
        form->show();
    }
    Field& field(const char* name) { return form->table().FieldByName(QString::fromLatin1(name)); }
    // Reads the database, not the form's dataset, so an unsaved edit does not show here. There is
    // no WHERE: the result is meaningful while SERVIS holds a single row.
    QString stored(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM SERVIS").arg(QLatin1String(column))).toString();
    }
    // Kaydet, Vazgeç, Düzelt.
    QList<bool> buttons() const
    {
        // {true, true, false} therefore means a record is being edited, {false, false, true} that
        // it is only being viewed.
        return {form->btnKaydet->isEnabled(), form->btnVazgec->isEnabled(), form->btnDuzelt->isEnabled()};
    }
    // The 8x6 size and the red fill are what the clipboard test recognises later, so change them
    // together with its checks.
    QImage logo()
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        return img;
    }

    QPointer<Tffirma> form;
};

TEST_F(FirmaTest, AnEmptyTableStartsWithANewRecord)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Firma Bilgileri");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->table().State(), DataSetState::Insert);
    EXPECT_EQ(buttons(), (QList<bool>{true, true, false}));
    field("FIRMAADI").setValue("Vorta Ltd.");
    form->btnKaydet->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(stored("FIRMAADI"), "Vorta Ltd.");
    EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
}

TEST_F(FirmaTest, EditingStartsOnlyWithDuzelt)
{
    // Without this row open() would go into Insert, as in the test above.
    db().exec("INSERT INTO SERVIS (FIRMAADI, SEHIR) VALUES ('Vorta', 'Ankara')");
    open();
    EXPECT_EQ(form->table().State(), DataSetState::Browse);
    EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
    auto* sehir = form->findChild<DBEdit*>("SEHIR");
    ASSERT_NE(sehir, nullptr);
    EXPECT_EQ(sehir->text(), "Ankara");
    // Typing does not start editing by itself.
    EXPECT_FALSE(form->dsServis.Edit());
    form->btnDuzelt->click();
    EXPECT_EQ(buttons(), (QList<bool>{true, true, false}));
    // Changes the record directly. Vazgeç must then bring the control back to the stored "Ankara",
    // not just leave the edit state.
    field("SEHIR").setValue("İzmir");
    form->btnVazgec->click();
    EXPECT_EQ(sehir->text(), "Ankara");
    form->btnDuzelt->click();
    field("SEHIR").setValue("Bursa");
    form->btnKaydet->click();
    EXPECT_EQ(stored("SEHIR"), "Bursa");
    // Closing while editing with nothing changed asks nothing.
    form->btnDuzelt->click();
    form->close();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(stored("SEHIR"), "Bursa");
    EXPECT_FALSE(dbDeri().servis().Active());
}

// A typed phone number is never dropped without the question, by any way out of the form.
TEST_F(FirmaTest, ClosingAfterAChangeAsksWhetherToSave)
{
    enum Route { Cikis, Escape, Close };
    // Yes stores the typed number and closes, No keeps the old number and closes, Cancel keeps the
    // old number and leaves the form open. The outcome must be the same by all three routes.
    struct Case {
        Route route;
        int answer;
        const char* stored;
        bool open;
    };
    const Case cases[] = {
        {Cikis, mrYes, "0312 555 11 22", false}, {Cikis, mrNo, "0312 000 00 00", false},
        {Cikis, mrCancel, "0312 000 00 00", true}, {Escape, mrYes, "0312 555 11 22", false},
        {Escape, mrNo, "0312 000 00 00", false},   {Escape, mrCancel, "0312 000 00 00", true},
        {Close, mrYes, "0312 555 11 22", false},  {Close, mrNo, "0312 000 00 00", false},
        {Close, mrCancel, "0312 000 00 00", true},
    };
    db().exec("INSERT INTO SERVIS (FIRMAADI, FIRTEL) VALUES ('Vorta', '0312 000 00 00')");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "route " << c.route << " answer " << c.answer);
        dialogs.clear();
        // An earlier Yes case has stored the typed number. Without this reset a following No or
        // Cancel case would find it and fail.
        db().exec("UPDATE SERVIS SET FIRTEL='0312 000 00 00'");
        open();
        form->btnDuzelt->click();
        auto* tel = form->findChild<DBEdit*>("FIRTEL");
        ASSERT_NE(tel, nullptr);
        tel->setFocus();
        // With the old number selected, typing replaces it instead of adding to it.
        tel->selectAll();
        QTest::keyClicks(tel, "0312 555 11 22"); // typed, not yet written into the record
        dialogs.answer(c.answer);
        switch (c.route) {
        case Cikis: form->btnCikis->click(); break;
        case Escape: {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Delivered synchronously to the form itself, and ownership stays here, so an event on
            // the stack is fine.
            QApplication::sendEvent(form, &esc);
            break;
        }
        case Close: form->close(); break;
        }
        EXPECT_EQ(dialogs.texts(), QStringList{"Değişiklikleri kaydetmek istiyor musunuz?"});
        EXPECT_EQ(stored("FIRTEL"), c.stored);
        // The form pointer is tested first because it may have become null on closing.
        EXPECT_EQ(form && form->isVisible(), c.open);
        if (c.open) {
            EXPECT_EQ(tel->text(), "0312 555 11 22") << "the typed text was lost";
            // After Cancel the change is still pending, so this second close asks again and needs
            // its own answer.
            dialogs.answer(mrNo);
            form->close();
        }
        delete form.data();
    }
}

TEST_F(FirmaTest, TheLogoThroughTheClipboard)
{
    db().exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta')");
    open();
    QApplication::clipboard()->setImage(logo());
    // Browsing: paste and clear change nothing.
    form->mYapistir->trigger();
    form->mTemizle->trigger();
    EXPECT_TRUE(form->FIRLOGO->picture().isNull());
    form->btnDuzelt->click();
    form->mYapistir->trigger();
    form->btnKaydet->click();
    const QByteArray png = db().scalar("SELECT FIRLOGO FROM SERVIS").toByteArray();
    // The hex escape ends at P, which is no hex digit, so this is the byte 0x89 followed by "PNG",
    // the start of a PNG file.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).pixelColor(0, 0), QColor(Qt::red));
    // Copy leaves the picture; cut takes it away.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so an image found now can only come from this action.
    // Copying works while browsing, unlike paste and clear.
    form->mKopyala->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 6));
    form->btnDuzelt->click();
    QApplication::clipboard()->clear();
    form->mKes->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 6));
    form->btnKaydet->click();
    // A removed logo is stored as NULL, not as an empty value.
    EXPECT_TRUE(db().scalar("SELECT FIRLOGO FROM SERVIS").isNull());
}

} // namespace
