// The query screen: the condition of each operator and field type on the engine, the
// dialog driven as a user would, its refusals, and the saved default.
#include "fixture.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "framework/filterfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

using namespace vx;

namespace {

// Gives each test a small KARGO table and runs the real dialog over it. Conditions are compared as
// text and also run through refnos, so a term that looks right but finds the wrong rows still
// fails.
class FilterFrmTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YSAHA", "KARGO"});
        dbDeri().setConnection(firm->connect());
        session().KullaniciKodu = "99";
        // Saved defaults are written below the test's own home folder, where the last two tests
        // look for the file.
        session().SistemKlasoru = home() + "/system";
        // Puts the framework's screen behind the seam before any test calls u4SorguEkrani through
        // query().
        queryScreenSeam() = filtreEkrani;
        // The rows sit on the edges the cases need. Row 2 is late on 31 March, row 3 is exactly
        // midnight on 1 April with its other columns NULL, and row 4 has no date and an amount of
        // 0.
        const char* rows[] = {
            "1, '2026-03-01 10:00:00', 'Gelen', 2.5, 'O''Brien paketi', 'C1'",
            "2, '2026-03-31 15:30:00', 'Giden', 100, 'kutu', 'C2'",
            "3, '2026-04-01 00:00:00', NULL, NULL, NULL, NULL",
            "4, NULL, 'Gelen', 0, 'zarf', 'C1'",
        };
        for (const char* r : rows)
            db().exec(QStringLiteral("INSERT INTO KARGO (REFNO, TARIH, FISTURU, TUTAR, ACIKLAMA, KODU) VALUES (%1)").arg(QLatin1String(r)));
    }
    void TearDown() override
    {
        dbDeri().setConnection(nullptr);
        FrameworkTest::TearDown();
        firm.reset();
    }
    Database& db() { return dbDeri().connection(); }
    // The condition follows "where" directly, so it must begin with a space, as the built terms
    // do. An empty condition would leave "where order by" and fail, so callers pass only a real
    // one.
    QList<int> refnos(const QString& where)
    {
        QList<int> out;
        Query q(db(), QStringLiteral("select REFNO from KARGO where") + where + QStringLiteral(" order by REFNO"));
        q.exec();
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    // Runs the query screen; `act` plays the user on the open dialog and answers its result.
    bool query(const std::function<int(TfmFilterFrm&)>& act, QString& where, QString& top)
    {
        // The handler is registered first because the call below does not return until the modal
        // dialog is answered. The handler finds the open dialog among the top-level windows and
        // hands it to act, whose result closes it.
        host->onModal("TfmFilterFrm", [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TfmFilterFrm*>(w)) return act(*f);
            // ASSERT macros return void and cannot be used in a function that answers an int, so
            // the failure is recorded and the dialog is cancelled.
            ADD_FAILURE() << "no query screen";
            return int(mrCancel);
        });
        return u4SorguEkrani("KARGO", "Kargo Takibi", where, top);
    }
    // Presses OK and reports what the dialog made of it. If the entries are refused, result() is
    // not Accepted and mrCancel is returned, which lets a test see the refusal.
    static int ok(TfmFilterFrm& f)
    {
        f.ToolButton3Click();
        return f.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    }
    // The field is ticked first, since its operator and value boxes exist only while it has a row.
    // The second value is written even when the operator hides its box.
    static void choose(TfmFilterFrm& f, const QString& field, const QString& op, const QString& v1, const QString& v2 = {})
    {
        f.alanSec(field, true);
        QComboBox* box = f.operatorKutusu(field);
        ASSERT_TRUE(box);
        box->setCurrentIndex(box->findText(op));
        // Setting the index in code does not emit activated() as a user's choice does, so the
        // handler is called directly.
        f.OprCBoxSelect(box);
        qobject_cast<QLineEdit*>(f.degerKutusu(field, 1))->setText(v1);
        qobject_cast<QLineEdit*>(f.degerKutusu(field, 2))->setText(v2);
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
};

TEST_F(FilterFrmTest, EveryOperatorAndFieldTypeMakesAValidCondition)
{
    struct Case {
        const char* field;
        QChar type;
        const char* op;
        const char* v1;
        const char* v2;
        QString term;
        QList<int> rows;
    };
    // The text for a missing date comes from the same function the product uses, so the cases do
    // not spell out what day 0 looks like.
    const QString day0 = u4SqlTarih(QDate());
    // Numbers are read the Turkish way: "2,5" becomes 2.5 and "1.000" becomes 1000. Comparisons
    // count NULL as 0 or as empty text, so "<>" Gelen finds row 3. A between does not, so row 3 is
    // missing from 0 to 100. The date range stops before the next midnight, which keeps row 3 out
    // of March.
    const QList<Case> cases = {
        {"ACIKLAMA", u'V', "İÇİNDE", "O'Brien", "", " ACIKLAMA like '%O''Brien%' ESCAPE '\\'", {1}},
        // % and _ typed match themselves, not every text.
        {"ACIKLAMA", u'V', "İÇİNDE", "%", "", " ACIKLAMA like '%\\%%' ESCAPE '\\'", {}},
        {"ACIKLAMA", u'V', "İÇİNDE", "k_t", "", " ACIKLAMA like '%k\\_t%' ESCAPE '\\'", {}},
        {"ACIKLAMA", u'V', "İÇİNDE", "n paket", "", " ACIKLAMA like '%n paket%' ESCAPE '\\'", {1}},
        {"FISTURU", u'V', "=", "Gelen", "", " coalesce(FISTURU,'')='Gelen'", {1, 4}},
        {"FISTURU", u'V', "<>", "Gelen", "", " coalesce(FISTURU,'')<>'Gelen'", {2, 3}},
        {"FISTURU", u'V', "ARASINDA", "A", "H", " FISTURU between 'A' and 'H'", {1, 2, 4}},
        {"TUTAR", u'F', ">=", "2,5", "", " coalesce(TUTAR,0)>=2.5", {1, 2}},
        {"TUTAR", u'F', "ARASINDA", "", "100", " TUTAR between 0 and 100", {1, 2, 4}},
        {"TUTAR", u'F', "<", "1.000", "", " coalesce(TUTAR,0)<1000", {1, 2, 3, 4}},
        // The whole last day: the parcel of 31 March at 15:30 is in.
        {"TARIH", u'D', "ARASINDA", "01.03.2026", "31.03.2026",
         " (TARIH>='2026-03-01 00:00:00' and TARIH<'2026-04-01 00:00:00')", {1, 2}},
        // Up to the last day there is: every dated row, on both engines.
        {"TARIH", u'D', "ARASINDA", "01.01.0001", "31.12.9999",
         " (TARIH>='0001-01-01 00:00:00' and TARIH<'9999-12-31 23:59:59.999')", {1, 2, 3}},
        // A missing date counts as day 0, as the empty value did.
        {"TARIH", u'D', "<", "01.04.2026", "", " coalesce(TARIH," + day0 + ")<'2026-04-01 00:00:00'", {1, 2, 4}},
        {"TARIH", u'D', ">=", "01.04.2026", "", " coalesce(TARIH," + day0 + ")>='2026-04-01 00:00:00'", {3}},
        {"TUTAR", u'F', "=", "", "", "", {}},
    };
    for (const Case& c : cases) {
        const QString term = filtreTerimi(db().dialect(), c.field, c.type, c.op, c.v1, c.v2);
        EXPECT_EQ(term, c.term) << c.field << " " << c.op;
        // A term is empty when no value was typed, as in the last case. There is then no condition
        // to run.
        if (!term.isEmpty()) { EXPECT_EQ(refnos(term), c.rows) << term.toStdString(); }
    }
    // Names and operators that are not offered never reach the statement.
    EXPECT_ANY_THROW(filtreTerimi(db().dialect(), "TUTAR;drop", u'F', "=", "1", ""));
    EXPECT_ANY_THROW(filtreTerimi(db().dialect(), "TUTAR", u'F', "= 1 or 1", "1", ""));
    // İÇİNDE is a valid operator for text, but the field here is a number, so it is refused for
    // its type.
    EXPECT_ANY_THROW(filtreTerimi(db().dialect(), "TUTAR", u'F', "İÇİNDE", "1", ""));
}

TEST_F(FilterFrmTest, TheDialogBuildsRowsInDictionaryOrderAndHandsBackTheCondition)
{
    QString where, top;
    ASSERT_TRUE(query(
        [](TfmFilterFrm& f) {
            EXPECT_EQ(f.windowTitle(), "Kargo Takibi Sorgu Ekranı");
            EXPECT_EQ(f.CheckListBox2->item(1)->text(), "Tarih"); // captions from the dictionary
            EXPECT_TRUE(f.Panel1->isHidden());
            // The dialog opens without Panel1 and is 153 pixels shorter, 311 instead of 464.
            // BitBtn3Click brings it to its full height.
            EXPECT_EQ(f.height(), 464 - 153);
            f.BitBtn3Click();
            EXPECT_EQ(f.height(), 464);
            EXPECT_EQ(f.SpinEdit1->value(), 1000);

            // The fields are ticked in the order TUTAR, ACIKLAMA, TARIH, which is not the
            // dictionary's, so the row order checked below cannot come from the clicks.
            choose(f, "TUTAR", ">=", "2,5");
            choose(f, "ACIKLAMA", "İÇİNDE", "O'Brien");
            f.alanSec("TARIH", true);
            // Rows in the order of the dictionary; each kept its choices; defaults by type.
            EXPECT_EQ(f.satirAlanlari(), (QStringList{"TARIH", "TUTAR", "ACIKLAMA"}));
            EXPECT_EQ(f.operatorKutusu("TARIH")->currentText(), "ARASINDA");
            EXPECT_TRUE(qobject_cast<TaDateEdit*>(f.degerKutusu("TARIH", 1)));
            EXPECT_FALSE(f.degerKutusu("TARIH", 2)->isHidden());
            EXPECT_EQ(f.operatorKutusu("TUTAR")->currentText(), ">=");
            EXPECT_TRUE(f.degerKutusu("TUTAR", 2)->isHidden());
            EXPECT_EQ(f.operatorKutusu("ACIKLAMA")->findText("İÇİNDE"), 1);
            EXPECT_EQ(f.operatorKutusu("TUTAR")->findText("İÇİNDE"), -1);
            EXPECT_TRUE(qobject_cast<TaComboEdit*>(f.degerKutusu("KODU", 1)) == nullptr);
            f.alanSec("KODU", true);
            auto* kodu = qobject_cast<TaComboEdit*>(f.degerKutusu("KODU", 1));
            EXPECT_TRUE(kodu && kodu->XlTable == "KART" && kodu->XlKey == "KODU");
            f.alanSec("KODU", false);
            // Taking the tick away removes the row together with its value boxes.
            EXPECT_EQ(f.degerKutusu("KODU", 1), nullptr);
            f.SpinEdit1->setValue(1500);
            return ok(f);
        },
        where, top));
    // TARIH has a row but no values, so it adds nothing and is not refused either. The two
    // remaining terms are joined with "and", each keeping its leading space.
    EXPECT_EQ(where, " coalesce(TUTAR,0)>=2.5 and ACIKLAMA like '%O''Brien%' ESCAPE '\\'");
    EXPECT_EQ(top, "1500");
    EXPECT_EQ(refnos(where), (QList<int>{1}));

    // Cancelled: nothing chosen.
    EXPECT_FALSE(query([](TfmFilterFrm& f) { f.ToolButton4Click(); return int(mrCancel); }, where, top));
    // The string still held the condition of the first run, so the cancelled screen must have
    // emptied it.
    EXPECT_TRUE(where.isEmpty());
}

TEST_F(FilterFrmTest, RefusesATenthFieldAndABetweenWithoutItsSecondValue)
{
    QString where, top;
    ASSERT_TRUE(query(
        [this](TfmFilterFrm& f) {
            // The ticks are set on the list items themselves, as a click would do, and not through
            // alanSec. Nine are accepted without a message.
            for (int k = 0; k < 9; ++k) f.CheckListBox2->item(k)->setCheckState(Qt::Checked);
            EXPECT_TRUE(host->texts().isEmpty());
            f.CheckListBox2->item(9)->setCheckState(Qt::Checked);
            EXPECT_EQ(host->lastText(), "9 adetten fazla alan seçemezsiniz.");
            // The refused tick is taken back, so the list and the rows continue to agree at nine.
            EXPECT_EQ(f.CheckListBox2->item(9)->checkState(), Qt::Unchecked);
            EXPECT_EQ(f.satirAlanlari().size(), 9);
            for (int k = 0; k < 9; ++k) f.CheckListBox2->item(k)->setCheckState(Qt::Unchecked);
            EXPECT_TRUE(f.satirAlanlari().isEmpty());

            choose(f, "TARIH", "ARASINDA", "01.03.2026");
            // Earlier messages are dropped so that the text checked next can only come from this
            // OK.
            host->clear();
            EXPECT_EQ(ok(f), int(mrCancel)); // stays open
            EXPECT_EQ(host->lastText(), "\"Tarih\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş");
            qobject_cast<QLineEdit*>(f.degerKutusu("TARIH", 2))->setText("01.03.2026");
            // Enter in a value edit is OK.
            QTest::keyClick(f.degerKutusu("TARIH", 2), Qt::Key_Return);
            // ok() is not used here, because it would press the button itself and hide a key press
            // that does nothing.
            return f.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        },
        where, top));
    // The same day at both ends still covers that whole day, so row 1 at 10:00 is found.
    EXPECT_EQ(refnos(where), (QList<int>{1}));
}

TEST_F(FilterFrmTest, ASavedDefaultComesBackForTheSameUserOnly)
{
    QString where, top;
    ASSERT_TRUE(query(
        [this](TfmFilterFrm& f) {
            choose(f, "TUTAR", "ARASINDA", "1", "100");
            choose(f, "ACIKLAMA", "=", "a;b");
            // These values contain the characters that separate fields and lines in the saved
            // file, so they come back whole only if saving escapes them and loading undoes it.
            choose(f, "FISTURU", "ARASINDA", "a|b;c", "x\\;\ny");
            f.SpinEdit1->setValue(2500);
            f.BitBtn4Click();
            EXPECT_EQ(host->lastText(), "Kayıt Tamam");
            return ok(f);
        },
        where, top));
    // The file name is the user code followed by the table name, which keeps the defaults of users
    // and tables apart.
    const QString file = home() + "/system/99KARGO.flt";
    ASSERT_TRUE(QFile::exists(file));

    ASSERT_TRUE(query(
        [](TfmFilterFrm& f) {
            EXPECT_EQ(f.SpinEdit1->value(), 2500);
            EXPECT_EQ(f.satirAlanlari(), (QStringList{"FISTURU", "TUTAR", "ACIKLAMA"}));
            // Values come back as typed: a bar, a semicolon, a backslash, a line break.
            EXPECT_EQ(qobject_cast<QLineEdit*>(f.degerKutusu("FISTURU", 1))->text(), "a|b;c");
            EXPECT_EQ(qobject_cast<QLineEdit*>(f.degerKutusu("FISTURU", 2))->text(), "x\\;\ny");
            // FISTURU has served its purpose and is removed, so the condition below consists of
            // the other two fields only.
            f.alanSec("FISTURU", false);
            EXPECT_EQ(f.operatorKutusu("TUTAR")->currentText(), "ARASINDA");
            EXPECT_EQ(qobject_cast<QLineEdit*>(f.degerKutusu("TUTAR", 2))->text(), "100");
            EXPECT_EQ(qobject_cast<QLineEdit*>(f.degerKutusu("ACIKLAMA", 1))->text(), "a;b");
            // CheckListBox1 holds the field names and CheckListBox2 the captions, row for row. The
            // row of the name in the first list therefore finds the tick in the second.
            EXPECT_EQ(f.CheckListBox2->item(f.CheckListBox1->row(f.CheckListBox1->findItems("TUTAR", Qt::MatchExactly)[0]))->checkState(),
                      Qt::Checked);
            return ok(f);
        },
        where, top));
    EXPECT_EQ(where, " TUTAR between 1 and 100 and coalesce(ACIKLAMA,'')='a;b'");
    EXPECT_EQ(top, "2500");

    session().KullaniciKodu = "98";
    ASSERT_TRUE(query(
        [](TfmFilterFrm& f) {
            EXPECT_TRUE(f.satirAlanlari().isEmpty());
            EXPECT_EQ(f.SpinEdit1->value(), 1000);
            return ok(f);
        },
        where, top));
    // OK with no field chosen is accepted and gives an empty condition, not a refusal.
    EXPECT_EQ(where, "");
}

TEST_F(FilterFrmTest, ADamagedOrUnreadableFileLeavesTheDefaults)
{
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(home() + "/system");
    const QString file = home() + "/system/99KARGO.flt";
    const auto write = [&](const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    QString where, top;
    // Expects an untouched screen and then accepts it, so query() answers true only if the dialog
    // still works after the bad file.
    const auto defaults = [](TfmFilterFrm& f) {
        EXPECT_EQ(f.SpinEdit1->value(), 1000);
        EXPECT_TRUE(f.satirAlanlari().isEmpty());
        return ok(f);
    };

    // The second line would be a usable TUTAR condition, but the first has no row count, and
    // nothing of the file is taken over.
    write("abc\nTUTAR;=;5;\n");
    EXPECT_TRUE(query(defaults, where, top));
    // The length is given because the bytes contain a zero: 3 bytes and the 7 letters make 10.
    // Without it the array would end at the zero.
    write(QByteArray("\xff\xfe\x00garbage", 10));
    EXPECT_TRUE(query(defaults, where, top));

    // Fields the dictionary lacks and operators not offered are left out before any SQL.
    write("x;2000\nYOK;=;1;\nTUTAR;=1 or 1=1;5;\nTUTAR;İÇİNDE;5;\nFISTURU;>;G;\nFISTURU;=;H;\nkisa\n");
    // The count of 2000 is accepted while the faulty lines are skipped one by one, so a bad line
    // does not spoil the good ones. They are an unknown field, an invented operator, a text
    // operator on a number and a line that is too short.
    ASSERT_TRUE(query(
        [](TfmFilterFrm& f) {
            EXPECT_EQ(f.SpinEdit1->value(), 2000);
            EXPECT_EQ(f.satirAlanlari(), (QStringList{"FISTURU"}));
            return ok(f);
        },
        where, top));
    // FISTURU appears twice in the file. The first line, with ">" and G, wins and the second is
    // ignored.
    EXPECT_EQ(where, " coalesce(FISTURU,'')>'G'");

    // A file that cannot be read at all.
    QFile::remove(file);
    // A folder under the file's own name exists but cannot be opened as a file. The real file has
    // to be removed first, or the folder could not take its name.
    QDir().mkpath(file);
    EXPECT_TRUE(query(defaults, where, top));
}

} // namespace
