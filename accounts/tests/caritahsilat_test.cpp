// Open receivables and payables by due date: the open parts first in first out, the days and
// the weighted average due date, the filters and the printed list.
#include "accounts/caritahsilat.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"

#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

// GoogleTest finds PrintTo through the namespace of its argument. QString is global, so this must
// stay outside the unnamed namespace below; failed comparisons then show quoted UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// C1 owes 350 of debits 100, 200 and 300; C2 owes 50 of two debits of one day; C3 is even;
// C4 is owed 300; C5 owes half a kuruş. The session date is 15 March 2024.
class OpenItemsTest : public vx::testing::BusinessTest {
protected:
    OpenItemsTest() : BusinessTest({"KART", "CARIHAR", "YRAPHARM", "YRAPHAR", "OKOD", "PERS"})
    {
        // The dialog test prints with this design and expects its code in the print request.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'R_CARI_TAHSILAT'");
        session().TutarOndalik = 2;
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}, {"TELEFON", "0312 1"}, {"OZELKOD1", "K1"}, {"TEMSILCI", "P1"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Başkent"}, {"OZELKOD1", "K2"}});
        for (const char* k : {"C3", "C4", "C5"}) insert("KART", {{"KODU", k}, {"FIRMA", QString::fromLatin1(k) + " A.Ş."}});
        // C1 has debits of 600 and a credit of 250, so 350 is open. Counted back from the newest
        // debit, that is all of the 300 and 50 of the 200; the 100 is paid.
        move(1, "C1", day(2024, 1, 1), "B", 100, day(2024, 1, 31));
        move(2, "C1", day(2024, 2, 1), "B", 200, day(2024, 3, 1));
        move(3, "C1", day(2024, 3, 1), "B", 300, day(2024, 4, 15));
        move(4, "C1", day(2024, 3, 10), "A", 250, day(2024, 3, 10));
        // 200 − 150 leaves 50 open. Number 11 goes in before 10, so the order of insertion cannot
        // stand in for the order by number that the tests expect.
        move(11, "C2", day(2024, 3, 2), "B", 100, day(2024, 3, 20));
        move(10, "C2", day(2024, 3, 2), "B", 100, QDateTime());
        move(12, "C2", day(2024, 3, 3), "A", 150, day(2024, 3, 3));
        move(20, "C3", day(2024, 1, 5), "B", 80, day(2024, 1, 5));
        move(21, "C3", day(2024, 1, 6), "A", 80, day(2024, 1, 6));
        // 500 − 200 leaves 300 in credit, so C4 belongs to the payments list and not to the
        // collections.
        move(30, "C4", day(2024, 2, 1), "B", 200, day(2024, 2, 1));
        move(31, "C4", day(2024, 2, 5), "A", 500, day(2024, 3, 25));
        // Half a kuruş lies under the default minimum, so C5 shows up just in the case that lowers
        // the minimum to 0.001.
        move(40, "C5", day(2024, 2, 5), "B", 0.005, day(2024, 2, 5));
    }
    // Writes one movement in TL, hence the same amount in TUTAR and TUTARTL. An invalid vade is
    // stored as a typed null, meaning no due date. CEVRAK is made from the number, as E11 for 11,
    // so a test can tell which movement a row came from.
    void move(double crefno, const char* kodu, const QDateTime& date, const char* ba, double tl, const QDateTime& vade)
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", date}, {"BA", ba}, {"DOVKOD", "TL"}, {"TUTAR", tl},
                           {"TUTARTL", tl}, {"CVADE", vade.isValid() ? QVariant(vade) : QVariant(QMetaType(QMetaType::QDateTime))},
                           {"CEVRAK", "E" + QString::number(crefno)}});
    }
    // Options for one list: "T" gives the open debits, "O" the open credits. Everything else keeps
    // its default, including the minimum. It is static, so lambdas can call it without a capture.
    static OpenItemOptions kind(const char* k, QDate report = QDate(2024, 3, 15))
    {
        OpenItemOptions o;
        o.kind = QLatin1String(k);
        o.reportDate = report;
        return o;
    }
    // "account|movement date|open part|days|running total" a row.
    static QStringList lines(const OpenItems& items)
    {
        QStringList out;
        DataSet& r = items.rows();
        for (int i = 0; i < r.RecordCount(); ++i) {
            const auto v = [&](const char* f) { return r.rowValue(i, r.FieldByName(QLatin1String(f))); };
            // The year is left out because the fixture's movements are all in 2024. A double
            // passed to arg has no trailing zeros, so 350 reads "350".
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(v("KODU").toString(), v("HTARIH").toDateTime().date().toString("dd.MM"))
                       .arg(v("TUTARTL").toDouble())
                       .arg(v("GUN").isNull() ? QStringLiteral("-") : QString::number(v("GUN").toInt()))
                       .arg(v("XYURUYEN").toDouble());
        }
        return out;
    }
    QTemporaryDir tmp;
};

} // namespace

// Debit balances: the newest debits hold the balance; two debits of one day are ordered by
// their number, the greater one later; accounts even, in credit or under the minimum are out.
TEST_F(OpenItemsTest, CollectionsKeepTheBalanceInTheNewestDebits)
{
    const OpenItems items(db(), kind("T"));
    // Days are the due date minus the report date: 1 March is −14, 15 April is 31, 20 March is 5.
    // The running total goes 50, 350 within C1 and starts again at C2.
    EXPECT_EQ(lines(items), (QStringList{"C1|01.02|50|-14|50", "C1|01.03|300|31|350", "C2|02.03|50|5|50"}));
    DataSet& r = items.rows();
    // (31 × 300 − 14 × 50) / 350 = 24.57: 24 days after the report date.
    EXPECT_EQ(r.rowValue(1, r.FieldByName("XTOPLAM")).toDouble(), 350);
    // The average is cut, not rounded, otherwise 24.57 would give 25.
    EXPECT_EQ(r.rowValue(1, r.FieldByName("XORTGUN")).toInt(), 24);
    // 15 March plus the 24 whole days.
    EXPECT_EQ(r.rowValue(1, r.FieldByName("XORTTARIH")).toDateTime().date(), QDate(2024, 4, 8));
    // The row's own weight in the average: 31 days × 300.
    EXPECT_EQ(r.rowValue(1, r.FieldByName("TOPVADETUT")).toDouble(), 9300);
    EXPECT_EQ(r.rowValue(0, r.FieldByName("FIRMA")).toString(), "Anadolu");
    EXPECT_EQ(r.rowValue(0, r.FieldByName("TELEFON")).toString(), "0312 1");
}

TEST_F(OpenItemsTest, TwoDebitsOfOneDayTheGreaterNumberStaysOpenFirst)
{
    // Crefno 11 is the later one of 2 March: it is open for the 50 left; crefno 10 is paid.
    db().exec("UPDATE CARIHAR SET CVADE = NULL WHERE CREFNO = 11");
    OpenItemOptions o = kind("T");
    // Setting both ends of the range to one code leaves a single account.
    o.koduFrom = o.koduTo = "C2";
    const OpenItems items(db(), o);
    ASSERT_EQ(items.rows().RecordCount(), 1);
    DataSet& r = items.rows();
    // Both debits are 100 on the same day, so the document number is what proves which one stayed
    // open.
    EXPECT_EQ(r.rowValue(0, r.FieldByName("CEVRAK")).toString(), "E11");
    EXPECT_TRUE(r.rowValue(0, r.FieldByName("GUN")).isNull()) << "no due date, no days";
    EXPECT_EQ(r.rowValue(0, r.FieldByName("XORTGUN")).toInt(), 0);
    EXPECT_EQ(r.rowValue(0, r.FieldByName("XTOPLAM")).toDouble(), 50) << "its open part still counts";
}

TEST_F(OpenItemsTest, PaymentsKeepTheBalanceInTheNewestCredits)
{
    // The debit of 200 uses up part of the 500 credit; the 300 left is due on 25 March, 10 days
    // after the report date. Accounts that owe give no rows here.
    EXPECT_EQ(lines(OpenItems(db(), kind("O"))), QStringList{"C4|05.02|300|10|300"});
}

TEST_F(OpenItemsTest, MinimumAndAccountFilters)
{
    // Reduces the list to its accounts. C1 has two open rows, so repeated codes are removed.
    const auto codes = [&](const OpenItemOptions& o) {
        QStringList out;
        const OpenItems items(db(), o);
        DataSet& r = items.rows();
        for (int i = 0; i < r.RecordCount(); ++i) out << r.rowValue(i, r.FieldByName("KODU")).toString();
        out.removeDuplicates();
        return out;
    };
    // Each case starts from fresh default options and changes only what it names, so settings
    // cannot carry over to the next case.
    const auto with = [](auto set) {
        OpenItemOptions o = kind("T");
        set(o);
        return o;
    };
    // The balances decide the results: C1 owes 350, C2 50 and C5 0.005. A minimum of 100 leaves
    // C1, and −400 counts as 400, more than anyone owes. From C2 upwards only C2 remains, as C3 is
    // even, C4 is in credit and C5 is under the default minimum.
    const struct {
        const char* what;
        OpenItemOptions o;
        QStringList codes;
    } cases[] = {
        {"zero minimum is 0.01: half a kuruş is out", with([](auto& o) { o.minimum = 0; }), {"C1", "C2"}},
        {"minimum 100", with([](auto& o) { o.minimum = 100; }), {"C1"}},
        {"a negative minimum counts as its size", with([](auto& o) { o.minimum = -400; }), {}},
        {"a small minimum keeps half a kuruş", with([](auto& o) { o.minimum = 0.001; }), {"C1", "C2", "C5"}},
        {"codes from C2", with([](auto& o) { o.koduFrom = "C2"; }), {"C2"}},
        {"special code", with([](auto& o) { o.ozelkod1 = "K1"; }), {"C1"}},
        {"representative", with([](auto& o) { o.temsilci = "P1"; }), {"C1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codes(c.o), c.codes);
    }
}

// Another report date moves the days and the average due date, never the open parts.
TEST_F(OpenItemsTest, TheReportDateChangesOnlyTheDays)
{
    const OpenItems items(db(), kind("T", QDate(2024, 4, 15)));
    // Counted from 15 April, 1 March is −45, 15 April is 0 and 20 March is −26. Open parts and
    // running totals equal those of the March report.
    EXPECT_EQ(lines(items), (QStringList{"C1|01.02|50|-45|50", "C1|01.03|300|0|350", "C2|02.03|50|-26|50"}));
    DataSet& r = items.rows();
    EXPECT_EQ(r.rowValue(1, r.FieldByName("XORTGUN")).toInt(), -6); // −2250 / 350
    // Cutting goes towards zero, so −6.43 becomes −6 and the date is 9 April, while the March
    // report cuts 24.57 to 24 and gets 8 April from the same parts.
    EXPECT_EQ(r.rowValue(1, r.FieldByName("XORTTARIH")).toDateTime().date(), QDate(2024, 4, 9));
}

// The dialog of the menu's kind with the opener's code; "&Liste" prints the delivered design.
TEST_F(OpenItemsTest, TheDialogPrintsTheListOfItsKind)
{
    const QString file = tmp.filePath("tahsilat.pdf");
    QStringList seen;
    // Must be in place before the dialog opens, because printing happens while the dialog is still
    // up. The callback adds the design and report name after the dialog's own values in seen.
    auto capture = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) { seen << r.DizaynKodu << r.RaporAdi; });
    // The handler is set before the call that opens the dialog and runs while it is modal. It
    // reads the fields, prints, then ends the dialog with mrCancel.
    dialogs.onModal("Tfcari_tah_sor", [&] {
        seen << fcari_tah_sor->windowTitle() << fcari_tah_sor->Edit1->text() << fcari_tah_sor->Edit2->text()
             << fcari_tah_sor->edtRaporTar->text();
        fcari_tah_sor->btnListe->click();
        return int(mrCancel);
    });
    cari_tah_sorAc("T", "C1");
    // The opener's single code fills both ends of the range, and the report date starts as the
    // session date.
    EXPECT_EQ(seen, (QStringList{"Ayrıntılı Tahsilat Listesi", "C1", "C1", "15.03.2024", "R_CARI_TAHSILAT",
                                 "Ayrıntılı Tahsilat Listesi"}));
    // Lines are joined by line breaks, so each wanted text has to stand within one printed line.
    const QString text = vx::testing::pdfLines(file).join('\n');
    for (const char* want : {"Ayrıntılı Tahsilat Listesi", "Rapor Tarihi: 15.03.2024", "C.H.Kodu : C1 Anadolu 0312 1",
                             "Vade Tarihi Tutar İşlem Tarihi Gün Evrak No Açıklama B/A Bakiye", "Toplam : 350,00",
                             "Ort. Gün : 24", "Tarih : 08.04.2024", "15.04.2024 300,00 01.03.2024 31 E3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Başkent is the firm of C2, which also has an open debit: its absence shows that the code
    // range reached the printed list.
    EXPECT_FALSE(text.contains("Başkent"));
}
