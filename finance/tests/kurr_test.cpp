/*
 * Checks the daily rate window: which day's rates it shows, how it works out the cross rates and
 * when it downloads. The fixture points the settings at a temporary file and the rate address at a
 * local page server, so tests can count the requests made. Rates are either put into KUR by the
 * test before the window opens or fetched by the window from the served page. A KUR row for the
 * dollar on the session's day is what keeps the window from downloading.
 */
#include "finance/kurr.h"
#include "finance/tests/financefixture.h"

#include "core/installsettings.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "testing/pageserver.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// Dollar 32.12 / 32.18 and euro 34.90 / 34.96, in the bank page's fixed columns.
const QByteArray kPage = "<html><body><pre>\n"
                         "                      DOVIZ ALIS   DOVIZ SATIS   EFEKTIF ALIS EFEKTIF SATIS\n"
                         "1 ABD DOLARI          32.1200      32.1800       32.1000      32.2500\n"
                         "1 EURO                34.9000      34.9600       34.8700      35.0200\n"
                         "</pre></body></html>\n";

class KurrTest : public vx::testing::FinanceTest {
protected:
    KurrTest()
    {
        scope.user("99");
        session().OturumTarihi = QDateTime(today, QTime(0, 0));
        // The path has to be set before the settings object is made from it, and sync writes the
        // address out so that other readers of the file find it.
        InstallSettings::setPath(dir.filePath("vx5.conf"));
        QSettings s(InstallSettings::path(), QSettings::IniFormat);
        s.setValue("ExchangeRates/Url", server.url());
        s.sync();
        server.serve(kPage);
        param("KURAL", "Döviz");
    }
    ~KurrTest() override
    {
        // The form goes first, while the temporary settings path is still in force.
        delete form.data();
        InstallSettings::setPath(QString());
    }
    // The rate is stored at midnight of its day. The default date calls currentDate because a
    // default argument cannot use the member holding today.
    void rate(const char* code, double alis, double satis, const QDate& on = QDate::currentDate())
    {
        insert("KUR", {{"DOVKOD", code}, {"TARIH", QDateTime(on, QTime(0, 0))}, {"ALIS", alis}, {"SATIS", satis}});
    }
    TFKURR* open()
    {
        // Overwrites the pointer, so a test that opens the window twice deletes the first one
        // itself.
        form = new TFKURR;
        form->show();
        return form;
    }
    QStringList cross() const
    {
        // Dollar over euro for buying and selling, then euro over dollar for the same two.
        return {form->DEAlis->text(), form->DESatis->text(), form->EDAlis->text(), form->EDSatis->text()};
    }
    const QDate today = QDate::currentDate();
    QTemporaryDir dir;
    vx::testing::PageServer server;
    QPointer<TFKURR> form;
};

TEST_F(KurrTest, TheFourRatesAndTheCrossRates)
{
    rate("D", 30, 31);
    rate("E", 33, 34);
    rate("S", 40.125, 40.5);
    rate("Y", 0.2133, 0.2147);
    // Yesterday's row would show as 1 if the window did not keep to its day.
    rate("D", 1, 1, QDate::currentDate().addDays(-1));
    open();
    EXPECT_EQ(form->windowTitle(), "Günlük Kur Bilgileri");
    EXPECT_EQ(form->size(), QSize(630, 359));
    EXPECT_EQ(form->Tarih->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(QStringList({form->DAlis->text(), form->DSatis->text(), form->EAlis->text(), form->ESatis->text(),
                           form->SAlis->text(), form->SSatis->text(), form->YAlis->text(), form->YSatis->text()}),
              QStringList({"30", "31", "33", "34", "40,125", "40,5", "0,2133", "0,2147"}));
    // Worked from the rows above: 30 / 33 = 0.90909, 31 / 34 = 0.91176, 33 / 30 = 1.1 and 34 / 31
    // = 1.09677.
    const QStringList c = cross();
    EXPECT_TRUE(c[0].startsWith("0,90909")) << c[0].toStdString();
    EXPECT_TRUE(c[1].startsWith("0,91176")) << c[1].toStdString();
    EXPECT_EQ(c[2], "1,1");
    EXPECT_TRUE(c[3].startsWith("1,09677")) << c[3].toStdString();
    EXPECT_EQ(server.requests(), 0); // the dollar row is there: nothing downloaded
    EXPECT_TRUE(form->DAlis->isReadOnly());
}

TEST_F(KurrTest, WithoutAEuroRowTheCrossRatesStayEmpty)
{
    rate("D", 30, 31);
    open();
    EXPECT_EQ(cross(), QStringList({"", "", "", ""}));
    EXPECT_EQ(form->EAlis->text(), "");
    EXPECT_EQ(form->DAlis->text(), "30");
}

TEST_F(KurrTest, ADivisorNotAboveZeroShowsZero)
{
    rate("D", 30, 31);
    rate("E", 0, 34);
    open();
    const QStringList c = cross();
    // A euro buying rate of 0 makes both buying cross rates 0, once as the divisor and once as the
    // dividend. The selling pair does not depend on it and is still worked out. Unlike a missing
    // row, this shows "0" and not a blank.
    EXPECT_EQ(c[0], "0");
    EXPECT_TRUE(c[1].startsWith("0,91176")) << c[1].toStdString();
    EXPECT_EQ(c[2], "0");
    EXPECT_TRUE(c[3].startsWith("1,09677")) << c[3].toStdString();
    EXPECT_EQ(crossRate(5, -1), 0);
}

TEST_F(KurrTest, TheDayIsDownloadedOnlyWhenItHasNoDollarRow)
{
    open();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(QStringList({form->DAlis->text(), form->DSatis->text(), form->EAlis->text(), form->ESatis->text()}),
              QStringList({"32,12", "32,18", "34,9", "34,96"}));
    // 32.12 / 34.90 = 0.92034, so the buying rates come from the page's first two number columns.
    EXPECT_TRUE(cross()[0].startsWith("0,92034")) << cross()[0].toStdString();
    delete form.data();
    open();
    // The second window finds the rows the first download stored and makes no request.
    EXPECT_EQ(server.requests(), 1);
}

// Logged in on another working day, the view shows that day's rates: the day the download
// writes, so a day downloaded once is shown and not downloaded again.
TEST_F(KurrTest, TheViewShowsTheSessionsDay)
{
    const QDate day = today.addDays(-40);
    session().OturumTarihi = QDateTime(day, QTime(0, 0));
    rate("D", 30, 31, day);
    // Today's row is a decoy; the window must show 30 from the session's day.
    rate("D", 1, 1, today);
    open();
    EXPECT_EQ(form->Tarih->text(), day.toString("dd.MM.yyyy"));
    EXPECT_EQ(form->DAlis->text(), "30");
    EXPECT_EQ(server.requests(), 0);
    delete form.data();
    // The following day has no dollar row, so opening downloads once, and opening again does not.
    session().OturumTarihi = QDateTime(day.addDays(1), QTime(0, 0));
    open();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(form->DAlis->text(), "32,12");
    delete form.data();
    open();
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(KurrTest, EscapeClosesTheWindowAndTheMenuOpensIt)
{
    rate("D", 30, 31);
    open();
    QTest::keyClick(form, Qt::Key_Escape);
    // Delivers the pending deferred deletion at once; the pointer only turns null when the form is
    // really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_NE(declaredForm("TFKURR"), nullptr);
}

} // namespace
