// The data-aware controls: what they show of a field, what the user's change writes back,
// when it is written, and a refusal.
#include "fixture.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "framework/dbcontrols.h"
#include "framework/editdialogs.h"
#include "framework/unboundedits.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace vx;

namespace {

class DBControlsTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        d.addField("ADI", u'V', 10);
        d.addField("TUTAR", u'F');
        d.addField("TARIH", u'D');
        d.addField("SAAT", u'D');
        d.addField("AKTIF", u'C', 1);
        d.addField("TIP", u'V', 2);
        d.addField("NOTLAR", u'V', 10);
        d.addField("PUAN", u'I');
        d.addField("RESIM", u'R');
        d.Open();
        for (int i = 0; i < 2; ++i) {
            d.Append();
            d.FieldByName("ADI").setValue(i == 0 ? QStringLiteral("Ankara") : QStringLiteral("İzmir"));
            d.FieldByName("TUTAR").setValue(i == 0 ? 1234.5 : 0.0);
            d.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
            d.FieldByName("SAAT").setValue(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
            d.FieldByName("AKTIF").setValue(QStringLiteral("E"));
            d.FieldByName("TIP").setValue(QStringLiteral("2"));
            d.FieldByName("NOTLAR").setValue(QStringLiteral("not"));
            d.FieldByName("PUAN").setValue(3);
            d.Post();
        }
        d.First();
        source.setDataSet(&d);
        window.resize(400, 300);
    }
    void TearDown() override
    {
        source.setDataSet(nullptr);
        FrameworkTest::TearDown();
    }

    template <class C>
    C* make(const char* field, C* c)
    {
        c->setParent(&window);
        c->setGeometry(10, 10 + 25 * window.children().size(), 200, 21);
        c->setDataSource(&source);
        c->setDataField(QString::fromLatin1(field));
        return c;
    }
    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    DataSet d;
    DataSource source;
    QWidget window;
};

TEST_F(DBControlsTest, EveryKindShowsTheFieldAndWritesTheUsersChange)
{
    auto* edit = make("ADI", new DBEdit);
    auto* number = make("TUTAR", new DBNumberEdit);
    auto* date = make("TARIH", new DBDateEdit);
    auto* time = make("SAAT", new DBTimeEdit);
    auto* check = make("AKTIF", new DBCheckBox);
    auto* combo = make("TIP", new DBComboBox);
    combo->setItems({"Bir", "İki"}, {"1", "2"});
    auto* memo = make("NOTLAR", new DBMemo);
    auto* track = make("PUAN", new DBTrackBar);
    auto* text = make("ADI", new DBText);
    auto* mail = make("ADI", new DBHyperLinkEdit("EEE"));
    auto* web = make("NOTLAR", new DBHyperLinkEdit("WWW"));
    auto* image = make("RESIM", new DBImage);
    showWindow();

    // What the first record shows.
    EXPECT_EQ(edit->text(), "Ankara");
    EXPECT_EQ(number->text(), "1.234,50");
    EXPECT_EQ(date->text(), "05.03.2026");
    EXPECT_EQ(time->time(), QTime(14, 30));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(combo->currentText(), "İki");
    EXPECT_EQ(memo->toPlainText(), "not");
    EXPECT_EQ(track->value(), 3);
    EXPECT_EQ(text->text(), "Ankara");
    EXPECT_EQ(mail->url(), QUrl("mailto:Ankara"));
    EXPECT_EQ(web->url(), QUrl("http://not"));
    EXPECT_TRUE(image->picture().isNull());

    // The second record: zero shown as a number, the controls follow the cursor.
    d.Next();
    EXPECT_EQ(edit->text(), "İzmir");
    EXPECT_EQ(number->text(), "0,00");
    d.First();

    // The user changes every control; the save writes them all.
    type(edit, "Bursa");
    type(number, "2,5");
    type(date, "07.04.2026");
    time->setFocus();
    time->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(time, Qt::Key_Up);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    type(memo, "abcdefghijklmno"); // longer than the field
    track->setFocus();
    QTest::keyClick(track, Qt::Key_Right);
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    image->setPicture(red);
    ASSERT_EQ(d.State(), DataSetState::Edit);
    d.Post();

    EXPECT_EQ(d.FieldByName("ADI").asString(), "Bursa");
    EXPECT_DOUBLE_EQ(d.FieldByName("TUTAR").asFloat(), 2.5);
    EXPECT_EQ(number->text(), "2,50");
    EXPECT_EQ(d.FieldByName("TARIH").asDateTime(), QDateTime(QDate(2026, 4, 7), QTime(0, 0)));
    EXPECT_EQ(d.FieldByName("SAAT").asDateTime(), QDateTime(QDate(2026, 3, 5), QTime(15, 30)));
    EXPECT_EQ(d.FieldByName("AKTIF").asString(), "H");
    EXPECT_EQ(d.FieldByName("TIP").asString(), "1");
    EXPECT_EQ(d.FieldByName("NOTLAR").asString(), "abcdefghij");
    EXPECT_EQ(d.FieldByName("PUAN").asInteger(), 4);
    EXPECT_EQ(text->text(), "Bursa");
    const QImage stored = QImage::fromData(d.FieldByName("RESIM").value().toByteArray());
    EXPECT_EQ(stored.size(), QSize(4, 3));
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(DBControlsTest, AValueTypedAndNotLeftIsWrittenBySaveAndByMovingOn)
{
    auto* edit = make("ADI", new DBEdit);
    auto* number = make("TUTAR", new DBNumberEdit);
    showWindow();

    // Typed, still focused, then "Kaydet" (a tool button takes no focus): the save writes it.
    type(edit, "Konya");
    ASSERT_TRUE(edit->hasFocus());
    d.Post();
    EXPECT_EQ(d.FieldByName("ADI").asString(), "Konya");

    // Typed and the record left by moving on: the typed value is posted, not dropped.
    type(number, "1.000,25");
    ASSERT_TRUE(number->hasFocus());
    d.Next();
    EXPECT_DOUBLE_EQ(d.rowValue(0, d.FieldByName("TUTAR")).toDouble(), 1000.25);
    EXPECT_EQ(number->text(), "0,00");
}

TEST_F(DBControlsTest, ARefusedValueRestoresTheTextAndKeepsTheFocus)
{
    d.FieldByName("ADI").OnValidate = [](Field& f) {
        if (f.asString() == QLatin1String("YASAK")) throw std::runtime_error("Bu ad kullanılamaz");
    };
    auto* edit = make("ADI", new DBEdit);
    auto* date = make("TARIH", new DBDateEdit);
    auto* other = make("NOTLAR", new DBEdit);
    showWindow();

    // Leaving the edit: the handler's refusal is shown, the old text is back, the focus stays.
    type(edit, "YASAK");
    other->setFocus();
    EXPECT_EQ(host->lastText(), "Bu ad kullanılamaz");
    EXPECT_EQ(edit->text(), "Ankara");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(d.FieldByName("ADI").asString(), "Ankara");

    // A date that does not exist is refused with the field's message.
    host->clear();
    type(date, "31.02.2026");
    other->setFocus();
    ASSERT_EQ(host->texts().size(), 1);
    EXPECT_TRUE(host->lastText().contains("geçerli bir tarih değil")) << host->lastText().toStdString();
    EXPECT_EQ(date->text(), "05.03.2026");
    EXPECT_TRUE(date->hasFocus());

    // Refused during the save: the save fails with the text and the record stays in Edit.
    type(edit, "YASAK");
    EXPECT_THROW(d.Post(), std::runtime_error);
    EXPECT_EQ(d.State(), DataSetState::Edit);
    EXPECT_EQ(edit->text(), "Ankara");
}

TEST_F(DBControlsTest, WithoutAutoEditOrReadOnlyNothingCanBeTyped)
{
    auto* edit = make("ADI", new DBEdit);
    auto* check = make("AKTIF", new DBCheckBox);
    auto* ro = make("NOTLAR", new DBMemo);
    ro->setReadOnly(true);
    ro->link().ReadOnly = true;
    showWindow();

    source.AutoEdit = false;
    type(edit, "Bursa");
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(edit->text(), "Ankara");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(d.State(), DataSetState::Browse);

    source.AutoEdit = true;
    type(ro, "x");
    EXPECT_EQ(ro->toPlainText(), "not");
    EXPECT_EQ(d.State(), DataSetState::Browse);

    // Esc takes back what was typed; a cancel shows the record as it was.
    type(edit, "Bursa");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Ankara");
    type(edit, "Bursa");
    d.Cancel();
    EXPECT_EQ(edit->text(), "Ankara");
    EXPECT_EQ(d.FieldByName("ADI").asString(), "Ankara");
}

TEST_F(DBControlsTest, CalendarAndCalculatorOnF6)
{
    auto* date = make("TARIH", new DBDateEdit);
    auto* number = make("TUTAR", new DBNumberEdit);
    showWindow();

    host->onModal("GunSec", [date] {
        auto* dlg = date->findChild<CalendarDialog*>();
        EXPECT_EQ(dlg->windowTitle(), "Gün seçiniz");
        EXPECT_EQ(dlg->date(), QDate(2026, 3, 5)); // opens on the field's date
        QStringList hints;
        for (const char* b : {"btnOncekiYil", "btnOncekiAy", "btnSonrakiAy", "btnSonrakiYil"})
            hints << dlg->findChild<QWidget*>(b)->toolTip();
        EXPECT_EQ(hints, (QStringList{"Önceki Yıl", "Önceki Ay", "Sonraki Ay", "Sonraki Yıl"}));
        EXPECT_EQ(dlg->calendar()->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
        dlg->setDate(QDate(2026, 12, 31));
        return int(mrOk);
    });
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F6);
    EXPECT_EQ(d.FieldByName("TARIH").asDateTime().date(), QDate(2026, 12, 31));

    host->onModal("HesapMakinesi", [number] {
        auto* dlg = number->findChild<CalculatorDialog*>();
        EXPECT_EQ(dlg->display()->text(), "1234,5");
        dlg->display()->setText("(10+2,5)*2");
        return int(mrOk);
    });
    number->setFocus();
    QTest::keyClick(number, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(d.FieldByName("TUTAR").asFloat(), 25.0);
    EXPECT_EQ(number->text(), "25,00");

    // Read-only: the calendar's button is gone and F6 opens nothing.
    date->setReadOnly(true);
    EXPECT_TRUE(date->button()->isHidden());
}

TEST(DBControlFormats, NumbersDatesAndSums)
{
    struct NumberCase {
        const char* text;
        bool ok;
        double value;
    };
    for (const NumberCase& c : {NumberCase{"1.234,56", true, 1234.56}, {"-2,5", true, -2.5}, {"12", true, 12},
                                {"", false, 0}, {"12x", false, 0}}) {
        const std::optional<double> v = readTypedNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    EXPECT_EQ(readTypedDate("05.03.2026"), QDate(2026, 3, 5));
    EXPECT_EQ(readTypedDate("5.3.26"), QDate(2026, 3, 5));
    EXPECT_EQ(readTypedDate("05032026"), QDate(2026, 3, 5));
    EXPECT_FALSE(readTypedDate("31.02.2026").isValid());
    EXPECT_EQ(numberPattern(0), ",0");
    EXPECT_EQ(numberPattern(3), ",0.000");

    double v = 0;
    EXPECT_TRUE(evaluateSum("2+3*4", v));
    EXPECT_DOUBLE_EQ(v, 14);
    EXPECT_TRUE(evaluateSum("-(1,5+0,5)/4", v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    EXPECT_FALSE(evaluateSum("1/0", v));
    EXPECT_FALSE(evaluateSum("2+", v));
    // A sum reads its numbers as a number edit does, and only finite results.
    EXPECT_TRUE(evaluateSum("1.234+36.75", v));
    EXPECT_DOUBLE_EQ(v, 1270.75);
    EXPECT_FALSE(evaluateSum("12.34.5+1", v));
    const QString big = "1" + QString(200, u'0');
    EXPECT_FALSE(evaluateSum(big + "*" + big, v));
    // Nesting is bounded: the depths that overflowed the stack are refused.
    EXPECT_TRUE(evaluateSum(QString(50, u'(') + "2" + QString(50, u')'), v));
    EXPECT_DOUBLE_EQ(v, 2);
    EXPECT_FALSE(evaluateSum(QString(100000, u'(') + "2" + QString(100000, u')'), v));
    EXPECT_FALSE(evaluateSum(QString(100000, u'-') + "2", v));
    // Only a blank or a tab separates; a vertical tab is no part of a sum.
    EXPECT_FALSE(evaluateSum("2\v+3", v));

    // The calculator edit's decimals follow the field it is bound to.
    session().MiktarOndalik = 3;
    session().DovizTutarOndalik = 4;
    session().TutarOndalik = 2;
    session().FiyatOndalik = 5;
    EXPECT_EQ(fieldDecimals("MIKTAR"), 3);
    EXPECT_EQ(fieldDecimals("EURODOVKUR"), 4);
    EXPECT_EQ(fieldDecimals("FIYAT"), 2); // a price takes the amount decimals
    session() = Session{};
}

} // namespace

namespace {

// A focused control that only shows the next record has changed nothing: moving on neither
// edits the record it left nor the one it reaches.
TEST_F(DBControlsTest, AFocusedControlFollowingTheCursorChangesNothing)
{
    d.Last();
    d.Edit();
    d.FieldByName("SAAT").setValue(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    d.FieldByName("PUAN").setValue(7);
    d.Post();
    d.First();
    auto* time = make("SAAT", new DBTimeEdit);
    auto* track = make("PUAN", new DBTrackBar);
    auto* edit = make("ADI", new DBEdit);
    showWindow();

    time->setFocus();
    d.Next();
    EXPECT_EQ(time->time(), QTime(9, 0));
    track->setFocus();
    d.First();
    EXPECT_EQ(track->value(), 3);
    edit->setFocus();
    EXPECT_EQ(d.State(), DataSetState::Browse);
    EXPECT_EQ(d.FieldByName("PUAN").asInteger(), 3);
}

} // namespace

namespace {

// A form's data source goes before the controls its widget base frees.
TEST_F(DBControlsTest, AControlOutlivingItsDataSourceIsLeftUnbound)
{
    auto own = std::make_unique<DataSource>(&d);
    auto* edit = make("ADI", new DBEdit);
    edit->setDataSource(own.get());
    EXPECT_EQ(edit->text(), "Ankara");
    own.reset();
    EXPECT_EQ(edit->dataSource(), nullptr);
    EXPECT_EQ(edit->field(), nullptr);
    d.Next(); // heard by nobody
    EXPECT_EQ(edit->text(), "Ankara");
    delete edit;
}

} // namespace

namespace {

class TaDateEditTest : public vxtest::FrameworkTest {};

} // namespace

TEST_F(TaDateEditTest, AnEmptyDateEditKeepsADateTypedInAnyForm)
{
    QWidget window;
    window.resize(300, 100);
    auto* date = new TaDateEdit(&window, "edtTarih");
    auto* other = new QLineEdit(&window);
    date->setGeometry(10, 10, 150, 21);
    other->setGeometry(10, 40, 150, 21);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QList<QDate> announced;
    QObject::connect(date, &TaDateEdit::dateChanged, [&](const QDate& d) { announced << d; });

    struct Case {
        const char* typed;
        QDate date;
    };
    const Case cases[] = {
        {"01.11.2026", QDate(2026, 11, 1)}, {"1.11.2026", QDate(2026, 11, 1)}, {"01112026", QDate(2026, 11, 1)},
        {"011126", QDate(2026, 11, 1)},     {"1.11.26", QDate(2026, 11, 1)},   {"01/11/2026", QDate(2026, 11, 1)},
        {"01.01.75", QDate(1975, 1, 1)},    {"01.01.49", QDate(2049, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        date->setDate(QDate());
        announced.clear();
        date->setFocus();
        QTest::keyClicks(date, QString::fromLatin1(c.typed));
        EXPECT_EQ(date->text(), QString::fromLatin1(c.typed)); // kept as typed while typing
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_FALSE(date->hasFocus()); // Tab leaves
        EXPECT_EQ(date->date(), c.date);
        EXPECT_EQ(date->text(), c.date.toString("dd.MM.yyyy"));
        EXPECT_EQ(announced, QList<QDate>{c.date});
    }

    // Enter takes the typed date too.
    date->setDate(QDate());
    date->setFocus();
    QTest::keyClicks(date, "050326");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), "05.03.2026");

    // A text that is no date is refused with a message and keeps the focus; nothing is announced.
    date->setDate(QDate());
    announced.clear();
    host->clear();
    date->setFocus();
    QTest::keyClicks(date, "31.02.2026");
    other->setFocus();
    EXPECT_EQ(host->texts(), QStringList{"\"31.02.2026\" geçerli bir tarih değil"});
    EXPECT_TRUE(date->hasFocus());
    EXPECT_TRUE(announced.isEmpty());

    // The calendar of an empty edit opens at today; a read-only edit has no calendar.
    date->setDate(QDate());
    QDate shown;
    host->onModal("GunSec", [&] {
        shown = date->findChild<CalendarDialog*>()->date();
        return int(mrCancel);
    });
    QTest::keyClick(date, Qt::Key_F6);
    EXPECT_EQ(shown, QDate::currentDate());
    date->setReadOnly(true);
    EXPECT_TRUE(date->button()->isHidden());
}
