// The account balances by currency: the rows and their decisions, the filters of the shared
// query panel, the totals per currency and the print.
#include "accounts/sorcbakiye.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "testing/scripteddialoghost.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

// Lets GoogleTest print a QString as quoted text in failure messages instead of element by
// element. It stands outside the unnamed namespace because the lookup goes through QString's own,
// global namespace, and it is inline because sorcbakiyelst_test.cpp defines the same function.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Five accounts over 2024: C1 a debit balance in TL and USD, C2 a credit balance in TL, EUR
// and a fifth currency, C3 a debit of 0.002 (0 at two decimals), C4 a debit in 2024 and a
// credit in 2025, C5 a debit with the movement special code X.
class CurrencyBalanceTest : public vx::testing::BusinessTest {
protected:
    // Each test starts from these same rows. The session date in June 2024 is what makes the form
    // open on the year 2024, and the two decimals decide that C3's 0.002 counts as zero.
    CurrencyBalanceTest() : BusinessTest({"KART", "CARIHAR", "YRAPHARM", "YRAPHAR", "OKOD", "YSAHA"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'R_CARIBAKIYE'");
        Session& s = session();
        const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
        for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
        s.TutarOndalik = 2;
        s.OturumTarihi = day(2024, 6, 1);
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}, {"TELEFON", "0212 1"}, {"OZELKOD1", "A"}, {"GRKOD", "G1"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Başkent"}, {"CEPTEL", "0532"}, {"OZELKOD1", "B"}, {"GRKOD", "G2"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Çukurova"}, {"GRKOD", "G3"}});
        insert("KART", {{"KODU", "C4"}, {"FIRMA", "Derya"}, {"OZELKOD3", "Xyz"}, {"GRKOD", "G3"}});
        insert("KART", {{"KODU", "C5"}, {"FIRMA", "Ege"}, {"GRKOD", "G4"}});
        move(1, "C1", day(2024, 3, 1), "B", "TL", 100);
        move(2, "C1", day(2024, 3, 2), "B", "USD", 10, 300);
        move(3, "C1", day(2024, 3, 3), "A", "TL", 50);
        move(4, "C2", day(2024, 3, 1), "A", "TL", 200);
        move(5, "C2", day(2024, 3, 4), "A", "EUR", 5, 180);
        move(6, "C2", day(2024, 3, 5), "B", "CHF", 7, 250);
        move(7, "C3", day(2024, 4, 1), "B", "TL", 80.002);
        move(8, "C3", day(2024, 4, 2), "A", "TL", 80);
        // 18:30 on the last day of the range: a comparison with midnight of 31 December would lose
        // this movement, and C4 with it.
        move(9, "C4", QDateTime(QDate(2024, 12, 31), QTime(18, 30)), "B", "TL", 20);
        move(10, "C4", day(2025, 1, 5), "A", "TL", 5);
        move(11, "C5", day(2024, 5, 1), "B", "TL", 40, -1, "X");
    }
    // Without tl the lira value is taken from tutar, which suits the TL movements. Any negative tl
    // means "not given", so a negative lira value cannot be passed through here.
    void move(int crefno, const char* kodu, const QDateTime& date, const char* ba, const char* dov, double tutar,
              double tl = -1, const char* ozel = "")
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", date}, {"BA", ba}, {"DOVKOD", dov}, {"TUTAR", tutar},
                           {"TUTARTL", tl < 0 ? tutar : tl}, {"OZELKOD", ozel}});
    }
    // The base that the cases change field by field. The other fields keep their defaults, under
    // which zero balances are left out.
    static BalanceQuery year2024()
    {
        BalanceQuery q;
        q.from = QDate(2024, 1, 1);
        q.to = QDate(2024, 12, 31);
        return q;
    }
    // "KODU:DOVKOD" of every row.
    static QStringList keys(const CurrencyBalances& b)
    {
        QStringList out;
        DataSet& r = b.rows();
        for (int i = 0; i < r.RecordCount(); ++i)
            out << r.rowValue(i, r.FieldByName("KODU")).toString() + ':' + r.rowValue(i, r.FieldByName("DOVKOD")).toString();
        return out;
    }
    // Collects the texts of the messages, so a test can compare them and no box waits for an
    // answer.
    vx::testing::ScriptedDialogHost host;
    QTemporaryDir tmp;
};

} // namespace

TEST_F(CurrencyBalanceTest, TheFiltersAndTheAccountDecisions)
{
    // Gives each case its own copy of the 2024 query with just the named fields changed, so no
    // case can affect the next.
    const auto with = [](auto set) {
        BalanceQuery q = year2024();
        set(q);
        return q;
    };
    // C3 is absent because 80.002 - 80 = 0.002 rounds to 0 at the session's two decimals.
    const QStringList all{"C1:TL", "C1:USD", "C2:CHF", "C2:EUR", "C2:TL", "C4:TL", "C5:TL"};
    // Side and minimum are decided on the account's whole lira balance, not row by row. C2 has 200
    // + 180 credit against 250 debit, so 130 credit: it fails a minimum of 200, just meets 130,
    // and its CHF row is listed among the credits although that row is a debit. A zero that is
    // kept still has its sign, so C3 comes with the debits and not with the credits. The code with
    // quotes is compared as plain text; it sorts after C4, which leaves C5.
    const struct {
        const char* what;
        BalanceQuery q;
        QStringList rows;
    } cases[] = {
        {"zero balances left out", year2024(), all},
        {"zero balances kept", with([](auto& q) { q.bakiyesiz = "E"; }),
         {"C1:TL", "C1:USD", "C2:CHF", "C2:EUR", "C2:TL", "C3:TL", "C4:TL", "C5:TL"}},
        {"debit balances", with([](auto& q) { q.side = "B"; }), {"C1:TL", "C1:USD", "C4:TL", "C5:TL"}},
        {"debit balances and a rounded zero", with([](auto& q) { q.side = "B"; q.bakiyesiz = "E"; }),
         {"C1:TL", "C1:USD", "C3:TL", "C4:TL", "C5:TL"}},
        {"credit balances", with([](auto& q) { q.side = "A"; q.bakiyesiz = "E"; }), {"C2:CHF", "C2:EUR", "C2:TL"}},
        {"at least 200", with([](auto& q) { q.minimum = 200; }), {"C1:TL", "C1:USD"}},
        {"a negative minimum is its size", with([](auto& q) { q.minimum = -130; }), {"C1:TL", "C1:USD", "C2:CHF", "C2:EUR", "C2:TL"}},
        {"one currency, its balance only", with([](auto& q) { q.dovkod = "USD"; }), {"C1:USD"}},
        {"a range after the first movements", with([](auto& q) { q.from = QDate(2024, 12, 31); q.to = QDate(2025, 1, 5); }),
         {"C4:TL"}},
        {"up to a day, its evening in", with([](auto& q) { q.from = QDate(2024, 12, 1); }), {"C4:TL"}},
        {"codes from C2 to C3", with([](auto& q) { q.koduFrom = "C2"; q.koduTo = "C3"; }), {"C2:CHF", "C2:EUR", "C2:TL"}},
        {"a code that tries to break out", with([](auto& q) { q.koduFrom = "C4' OR '1'='1"; }), {"C5:TL"}},
        {"special code 1", with([](auto& q) { q.okod1 = "B"; }), {"C2:CHF", "C2:EUR", "C2:TL"}},
        {"movement special code", with([](auto& q) { q.chOzelkod = "X"; }), {"C5:TL"}},
        {"groups up to G2", with([](auto& q) { q.grkodTo = "G2"; }), {"C1:TL", "C1:USD", "C2:CHF", "C2:EUR", "C2:TL"}},
        {"contains, whatever the case", with([](auto& q) { q.free[2] = {"OZELKOD3", "İÇİNDE", " xy "}; }), {"C4:TL"}},
        {"two free conditions", with([](auto& q) { q.free[0] = {"KODU", ">=", "C2"}; q.free[1] = {"KODU", "<", "C5"}; }),
         {"C2:CHF", "C2:EUR", "C2:TL", "C4:TL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The object is a temporary, but keys() copies the texts out before it is destroyed.
        EXPECT_EQ(keys(CurrencyBalances(db(), c.q)), c.rows);
    }
}

// The name in a free condition has to be one of KART's listed fields. Anything else is reported by
// name in a message, and then the load is given up with SilentAbort.
TEST_F(CurrencyBalanceTest, AFreeConditionOutsideTheListIsRefused)
{
    BalanceQuery q = year2024();
    q.free[0] = {"KODU) OR (1=1", "=", "x"};
    // The constructor itself checks the query, so no object with half-loaded rows is left behind.
    EXPECT_THROW(CurrencyBalances(db(), q), SilentAbort);
    EXPECT_EQ(host.texts(), QStringList{"\"KODU) OR (1=1\" alanı KART tablosunun alan listesinde yok"});
}

// The account's totals on its first row only; the phones joined even when one is missing;
// the totals of the four session currencies in their column order, a fifth in none.
TEST_F(CurrencyBalanceTest, FirstRowsAndTotalsPerCurrency)
{
    // Owns both data sets; r and t below are references into it.
    const CurrencyBalances b(db(), year2024());
    DataSet& r = b.rows();
    // Reads a cell by row number without moving the data set's current record.
    const auto at = [&r](int row, const char* f) { return r.rowValue(row, r.FieldByName(f)); };
    EXPECT_EQ(at(0, "XKODU").toString(), "C1");
    EXPECT_EQ(at(0, "XTEL").toString(), "0212 1/");
    // C1 in lira: 100 + 300 = 400 debit, 50 credit, so 350 remains. BORC below is the row's own
    // balance in its own currency, 100 - 50 = 50.
    EXPECT_EQ(at(0, "TLBAKIYE").toDouble(), 350);
    EXPECT_EQ(at(0, "TOPBORC").toDouble(), 400);
    EXPECT_EQ(at(0, "TOPALACAK").toDouble(), 50);
    EXPECT_EQ(at(0, "BORC").toDouble(), 50);
    // The second C1 row leaves the account's columns null, so the lira totals are not repeated for
    // each currency.
    for (const char* f : {"XKODU", "XFIRMA", "XTEL", "TLBAKIYE", "TOPBORC"}) EXPECT_TRUE(at(1, f).isNull()) << f;
    EXPECT_EQ(at(1, "BORC").toDouble(), 10);
    // In XTUTARTL a debit is negative: the 10 USD debit worth 300 TL gives -300.
    EXPECT_EQ(at(1, "XTUTARTL").toDouble(), -300);
    // Row 2 is C2:CHF, the first row of the next account, so the account's columns are filled
    // again.
    EXPECT_EQ(at(2, "XTEL").toString(), "/0532");
    EXPECT_EQ(at(3, "ALACAK").toDouble(), 5);
    EXPECT_EQ(at(3, "BORC").toDouble(), 0);

    DataSet& t = b.totals();
    // Column 3 holds GBP and column 4 EUR, unlike the order in which the constructor sets the
    // session's codes. The TL debit is 50 + 20 + 40 = 110 from C1, C4 and C5, and the balance is
    // credit less debit: 200 - 110 = 90.
    const struct {
        const char* kod;
        double borc, alacak, bakiye;
    } want[] = {{"TL", 110, 200, 90}, {"USD", 10, 0, -10}, {"GBP", 0, 0, 0}, {"EUR", 0, 5, 5}};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        SCOPED_TRACE(want[i].kod);
        EXPECT_EQ(t.FieldByName("XDOVKOD" + n).asString(), want[i].kod);
        EXPECT_EQ(t.FieldByName("XBORC" + n).asFloat(), want[i].borc);
        EXPECT_EQ(t.FieldByName("XALACAK" + n).asFloat(), want[i].alacak);
        EXPECT_EQ(t.FieldByName("XBAKIYE" + n).asFloat(), want[i].bakiye);
    }
    // -50 - 300 + 200 + 180 - 250 - 20 - 40
    EXPECT_EQ(t.FieldByName("XTUTARTL").asFloat(), -280);
}

// "&Liste" on the form previews the delivered design; the form starts on the session's year.
TEST_F(CurrencyBalanceTest, TheFormPrintsTheDeliveredDesign)
{
    const QString file = tmp.filePath("bakiye.pdf");
    QString design;
    // Diverts the print into the PDF file while this object lives, so it has to be in place before
    // the button is clicked. The callback notes which design was asked for.
    auto capture = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) { design = r.DizaynKodu; });
    auto* f = new Tfsorcbakiye;
    EXPECT_EQ(f->Panel->aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->Panel->aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f->Panel->Edit8->text(), "H");
    EXPECT_EQ(f->Panel->fldname3->currentData().toString(), "OZELKOD3");
    // The combos show the fields' captions, not their names.
    EXPECT_EQ(f->Panel->fldname3->currentText(), "Özel Kod 3");
    EXPECT_EQ(f->Panel->fldname->currentText(), "Cari Kodu");
    EXPECT_EQ(f->Panel->fldsign->currentText(), "İÇİNDE");
    // A small letter on purpose: it still selects the debit side, as the absence of Başkent from
    // the print shows.
    f->Panel->Edit6->setText("b");
    f->Panel->aCalcEdit1->setValue(-30);
    f->btnListe->click();
    // The click turns the negative minimum into its size and writes it back to the field, so the
    // user sees the 30 that was applied.
    EXPECT_EQ(f->Panel->aCalcEdit1->value(), 30);
    // The form can go before the checks, because the design name and the finished file do not
    // depend on it.
    delete f;
    EXPECT_EQ(design, "R_CARIBAKIYE");
    const QString text = vx::testing::pdfLines(file).join('\n');
    // With a minimum of 30, C1 (350) and C5 (40) remain, which makes three rows as C1 has two
    // currencies. The TL debit is 50 + 40 = 90, and the lira total is -50 - 300 - 40 = -390.
    for (const char* want : {"Cari Bakiye Listesi", "Kodu Firma Borç Bakiye P Alacak Bakiye TL Tutar TL Bakiye",
                             "Top.AlacakTutar", "Toplam BorçTutar Telefon / Cep.Tel.", "C1 Anadolu 50,00 TL 0,00 -50,00 350,00",
                             "50,00 400,00 0212 1/", "10,00 USD 0,00 -300,00", "C5 Ege 40,00 TL 0,00 -40,00 40,00 0,00 40,00", "Listelenen Kayıt : 3",
                             "TL 90,00 0,00 -90,00 TL Tutar : -390,00", "USD 10,00 0,00 -10,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Başkent"));
    // C4 is a debit too, but its 20 in 2024 is below the minimum of 30.
    EXPECT_FALSE(text.contains("Derya"));
}
