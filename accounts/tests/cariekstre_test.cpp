/*
 * Tests the account statement from its figures to the printed page. One fixture holds a small firm
 * whose amounts can be added up by hand. Some tests call runStatement() or reconciliationLetters()
 * and compare numbers; others drive the dialog, catch its request at the report seam or the mail
 * form opener, and read the text back from a PDF. A second fixture adds what the account card
 * needs, for the path from the card to its statement.
 */
#include "accounts/cariekstre.h"
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"
#include "accounts/sorcekstre.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "admin/registerforms.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/reportengine.h"
#include "reporting/tests/pdftext.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <cmath>

using namespace vx;
using vx::testing::day;

namespace {

constexpr double kFatura = 7;

// Two years of an account in two currencies, an account with only an opening and one whose
// opening is zero; USD rates before and inside the year.
class StatementTest : public vx::testing::BusinessTest {
protected:
    // The argument lets a derived fixture add its own tables to the ones the statement needs.
    explicit StatementTest(const QStringList& more = {})
        : BusinessTest(QStringList{"KART", "CARIHAR", "KUR", "DOVIZ", "STKFIS", "STOKHAR", "STOK", "SERVIS", "YRAPHARM",
                                   "YRAPHAR", "OKOD", "NOLAR"} +
                       more)
    {
        // The printing tests read the two designs from the test database by these codes, so the
        // rows must be there before a report is built.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('R_CARIEKSTRE', 'R_KARTMUTABAKAT')");
        Session& s = session();
        const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
        // The session holds EUR before GBP, but the results list GBP at index 2 and EUR at 3. An
        // index into devir, borc or alacak is therefore not an index into this array.
        for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
        s.TutarOndalik = 2;
        s.MailTempKlasoru = tmp.filePath(QStringLiteral("mail"));
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}, {"FIRTEL", "0312 000 00 00"}, {"FIRFAX", "0312 000 00 01"},
                          {"FIREMAIL", "info@vorta.test"}});
        // CHF has a currency row but is neither among the session's four codes nor given a rate.
        // The test of a report currency outside the session depends on that.
        for (const char* c : {"TL", "USD", "EUR", "GBP", "CHF"}) insert("DOVIZ", {{"DOVKOD", c}, {"DOVADI", QString::fromLatin1(c) + " adı"}});
        const struct {
            QDateTime date;
            double rate;
        } usd[] = {{day(2023, 12, 1), 29}, {day(2024, 2, 1), 31}, {day(2024, 3, 15), 33}};
        // The gaps between the dates matter: a movement on a day without a rate takes the latest
        // earlier one. January 5 therefore uses 29 from December 1, and February 10 uses 31 from
        // February 1.
        for (const auto& r : usd) insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", r.date}, {"SATIS", r.rate}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}, {"EMAIL", "muhasebe@anadolu.test"}, {"FAX", "0212 1"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Başkent"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Çukurova"}});
        // A adds and B subtracts. C1 opens 2024 with 500 - 290 = 210 in local currency, then goes
        // to 110, 710 and -470. Many expected values below come from this chain, so changing one
        // amount changes several tests.
        move(1, "C1", day(2023, 12, 20), "A", "TL", 500, 500);
        move(2, "C1", day(2023, 12, 25), "B", "USD", 10, 290);
        move(3, "C1", day(2024, 1, 1), "B", "TL", 100, 100);
        move(4, "C1", day(2024, 1, 5), "A", "USD", 20, 600);
        move(5, "C1", day(2024, 2, 10), "B", "TL", 1180, 1180, "F", kFatura);
        move(6, "C2", day(2023, 11, 1), "A", "TL", 250, 250);
        // The two movements of C3 cancel out before 2024. The statement leaves the account out,
        // while the reconciliation letters still include it with a zero balance.
        move(7, "C3", day(2023, 6, 1), "A", "TL", 100, 100);
        move(8, "C3", day(2023, 7, 1), "B", "TL", 100, 100);
        // The slip number links these totals and the two stock lines below to movement 5, the only
        // one with the kind F.
        insert("STKFIS", {{"FISNO", kFatura}, {"FISTURU", "Satış"}, {"TOPTUTAR", 1180}, {"ISKTUTAR", 20}, {"KDVTOP", 180}});
        insert("STOK", {{"STOKKOD", "P1"}, {"CINSI", "Vida"}});
        insert("STOK", {{"STOKKOD", "P2"}, {"CINSI", "Somun"}});
        insert("STOKHAR", {{"REFNO", 1}, {"FISNO", kFatura}, {"STOKKOD", "P1"}, {"MIKTAR", 2}, {"FIYAT", 250},
                           {"TUTARTL", 500}, {"ACIKLAMA", "Galvaniz"}});
        insert("STOKHAR", {{"REFNO", 2}, {"FISNO", kFatura}, {"STOKKOD", "P2"}, {"MIKTAR", 1}, {"FIYAT", 500},
                           {"TUTARTL", 500}});
    }
    // tutar is in the movement's own currency and tl is the local amount, so movement 2 is 10 USD
    // and 290 TL. The document number is made from the key: 2 gives "E2".
    void move(double crefno, const char* kodu, const QDateTime& date, const char* ba, const char* dov, double tutar,
              double tl, const char* icinsi = "C", double fisno = 0)
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", date}, {"BA", ba}, {"DOVKOD", dov},
                           {"TUTAR", tutar}, {"TUTARTL", tl}, {"ICINSI", icinsi}, {"FISNO", fisno}, {"CEVRAK", "E" + QString::number(crefno)}});
    }
    // The end runs to the last second, so that a movement with a time on December 31 would still
    // count. The start is midnight, which puts the movement of January 1 inside the period and not
    // in the opening.
    StatementOptions year() const
    {
        StatementOptions o;
        o.from = day(2024, 1, 1);
        o.to = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
        return o;
    }
    // The pointer leads into the result, which must outlive it. An account that is not listed
    // gives nullptr, so a test that dereferences it at once relies on the account being there.
    static const StatementAccount* account(const StatementResult& r, const QString& kodu)
    {
        for (const StatementAccount& a : r.accounts)
            if (a.kodu == kodu) return &a;
        return nullptr;
    }
    // Keeps the order of the result, so comparisons with it check the sorting as well as the
    // selection.
    static QStringList codes(const StatementResult& r)
    {
        QStringList out;
        for (const StatementAccount& a : r.accounts) out << a.kodu;
        return out;
    }
    // Every test has its own directory, so a PDF found there was written by that test.
    QTemporaryDir tmp;
};

// Converted amounts are divisions that do not come out even, so figures are compared within a
// tolerance.
void near(double got, double want) { EXPECT_NEAR(got, want, 1e-6) << got; }

// The same firm with what the account card needs to open.
class CardStatementTest : public StatementTest {
protected:
    // The base constructor has already filled the firm when this body runs; only the card's own
    // definitions and the form registrations are added.
    CardStatementTest()
        : StatementTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "LOGBILGI", "YKILIT", "YITML", "YITMLKD", "YETKI",
                         "YETKIH", "KULLAN", "KULLANH", "SEMT", "SEHIR", "KOY", "KARTISK", "MHMASRAF", "TEKNIKT", "ARZ",
                         "BTAKIPM", "TEKLIF", "GORUSMELER", "GORUSMEKISIT", "BELGE", "NOTYAZ", "KARTSEKTOR",
                         "KARTPAZURUN", "PAZPRJH", "KARTTELEFON"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0298', '0299', '0300', '0301', '0302', '0303', '0304', "
                                                      "'0305', '0309', '0310', '0320', '0322', '0324')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KART'");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
    }
    // The test leaves the card open. This destructor runs before those of the base classes, so the
    // window goes while the fixture's database still exists.
    ~CardStatementTest() override
    {
        vx::testing::deleteWindows<Tfcarikart2>();
    }
};

} // namespace

// Follows C1 through both currencies. Its opening is 500 TL and -10 USD, together 500 - 290 = 210
// in local currency, and each row then adds its credit or takes off its debit.
TEST_F(StatementTest, OpeningsRunningBalancesAndTotalsInSeveralCurrencies)
{
    const StatementResult r = runStatement(db(), year());
    // C2 has only an opening and is listed; C3's opening is zero and it has no movement.
    EXPECT_EQ(codes(r), QStringList({"C1", "C2"}));
    const StatementAccount& a = *account(r, "C1");
    EXPECT_EQ(a.firma, "Anadolu");
    // DEVL, DEVD, DEVM, DEVE are TL, USD, GBP, EUR; the movement on the start date is no opening.
    near(a.devir[0], 500);
    near(a.devir[1], -10);
    near(a.devir[2], 0);
    near(a.devir[3], 0);
    near(a.devTL, 210);
    // An assertion and not an expectation, because the loop below reads three rows by index.
    ASSERT_EQ(a.movements.size(), 3u);
    EXPECT_EQ(a.movements[0].tarih, day(2024, 1, 1));
    const double borc[] = {100, 0, 1180}, alacak[] = {0, 20, 0}, bakiye[] = {110, 710, -470};
    const char* const currency[] = {"TL", "USD", "TL"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        near(a.movements[size_t(i)].borc, borc[i]);
        near(a.movements[size_t(i)].alacak, alacak[i]);
        // Several currencies: the local running balance on every row.
        near(a.movements[size_t(i)].bakiye, bakiye[i]);
        EXPECT_EQ(a.movements[size_t(i)].rowCurrency, currency[i]);
    }
    // A positive opening starts the credits, a negative one the debits.
    near(a.alacak[0], 500);
    // The debits in TL are 100 + 1180. The opening of 500 is positive, so it counts with the
    // credits above.
    near(a.borc[0], 1280);
    near(a.alacak[1], 20);
    // The USD opening of -10 becomes a debit of 10. Against the credit of 20 it leaves 10, which
    // is printed below as a credit balance.
    near(a.borc[1], 10);
    near(a.bakiyeTL, -470);
    // The sign turns into a letter: the amount is printed without a minus, and (B) marks the
    // debit.
    EXPECT_EQ(balanceText(a.bakiyeTL, 2), "470,00 (B)");
    EXPECT_EQ(balanceText(a.balance(1), 2), "10,00 (A)");

    const StatementAccount& b = *account(r, "C2");
    near(b.devir[0], 250);
    near(b.bakiyeTL, 250);
    // Without movements the closing balance is the opening, 250.
    EXPECT_TRUE(b.movements.empty());
}

// Runs the same account with the rate of each movement's date and with the newest rate, 33. In the
// first case the opening is 17.24 - 10 = 7.24, and the rows lead to 3.79, 23.79 and -14.27. USD
// amounts are not converted in either case.
TEST_F(StatementTest, SingleCurrencyConvertsAtTheMovementDateOrToday)
{
    const struct {
        const char* name;
        bool today;
        double opening, rows[3];
    } cases[] = {
        // 500 TL at the December rate 29, less 10 USD; the rows at 29, their own 20 and 31.
        {"İşlem Tarihi", false, 500.0 / 29 - 10, {100.0 / 29, 20, 1180.0 / 31}},
        {"Bugün", true, 500.0 / 33 - 10, {100.0 / 33, 20, 1180.0 / 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatementOptions o = year();
        o.kodFrom = o.kodTo = QStringLiteral("C1");
        o.singleCurrency = true;
        // Written in lower case on purpose: the name and the rows must still come out as USD.
        o.reportCurrency = QStringLiteral("usd");
        o.rateToday = c.today;
        const StatementResult r = runStatement(db(), o);
        EXPECT_EQ(r.reportCurrencyName, "USD adı");
        ASSERT_EQ(r.accounts.size(), 1u);
        const StatementAccount& a = r.accounts[0];
        near(a.devir[1], c.opening);
        near(a.devir[0], 0); // the other currencies' columns stay empty
        near(a.devTL, 210);
        double running = c.opening;
        // Debit, credit, debit: the directions of the three movements of C1 in the year.
        const double sign[] = {-1, 1, -1};
        for (int i = 0; i < 3; ++i) {
            near(a.movements[size_t(i)].tutar, c.rows[i]);
            EXPECT_EQ(a.movements[size_t(i)].rowCurrency, "USD");
            running += sign[i] * c.rows[i];
            // The report currency's own balance, from its opening.
            near(a.movements[size_t(i)].bakiye, running);
        }
        near(a.balance(1), running);
        // Choosing a report currency does not change the local balance, which is the same as in
        // the first test.
        near(a.bakiyeTL, -470);
    }
}

// The amounts are still worked out, but the result has columns for the four session currencies
// only. With CHF there is no column to carry a balance, so the row balances and all four totals
// are zero.
TEST_F(StatementTest, AReportCurrencyOutsideTheSessionHasNoRowBalance)
{
    StatementOptions o = year();
    o.kodFrom = o.kodTo = QStringLiteral("C1");
    o.singleCurrency = true;
    o.reportCurrency = QStringLiteral("CHF");
    const StatementResult r = runStatement(db(), o);
    const StatementAccount& a = r.accounts.at(0);
    // The USD movement of January 5 becomes 580, its local value at the rate of 29; nothing
    // divides it further.
    near(a.movements[1].tutar, 20 * 29.0); // USD at its rate of the day, into a currency without rates
    for (const StatementMovement& m : a.movements) near(m.bakiye, 0);
    for (int i = 0; i < 4; ++i) near(a.balance(i), 0);
}

// A filter must act on the opening as well as on the rows. With USD only, movement 2 gives the
// opening of -290 and movement 4 the single row; C2 and C3 have no USD and disappear.
TEST_F(StatementTest, FiltersNarrowMovementsAndOpenings)
{
    StatementOptions o = year();
    o.currency = QStringLiteral("usd");
    StatementResult r = runStatement(db(), o);
    ASSERT_EQ(codes(r), QStringList({"C1"}));
    ASSERT_EQ(r.accounts[0].movements.size(), 1u);
    near(r.accounts[0].devTL, -290);

    o = year();
    // Only the lower end is set. C3 lies in the open range too, but its zero opening and lack of
    // movements keep it out.
    o.kodFrom = QStringLiteral("C2");
    EXPECT_EQ(codes(runStatement(db(), o)), QStringList({"C2"}));
    o.kodFrom = QString();
    o.kodTo = QStringLiteral("C1");
    EXPECT_EQ(codes(runStatement(db(), o)), QStringList({"C1"}));

    // A code that tries to break out of its value finds nothing.
    o = year();
    o.kodFrom = QStringLiteral("' OR 1=1 --");
    o.kodTo = o.kodFrom;
    EXPECT_TRUE(runStatement(db(), o).accounts.empty());
}

// Stock lines are found by the index of their movement: stockLines[2] belongs to movements[2]. The
// first movement is not an invoice, so its entry stays empty.
TEST_F(StatementTest, InvoiceDetailListsTheLinesOfInvoiceMovements)
{
    StatementOptions o = year();
    o.kodFrom = o.kodTo = QStringLiteral("C1");
    o.invoiceDetail = true;
    const StatementResult r = runStatement(db(), o);
    const StatementAccount& a = r.accounts.at(0);
    EXPECT_FALSE(a.movements[0].invoice);
    ASSERT_TRUE(a.movements[2].invoice);
    near(a.movements[2].topTutar, 1180);
    near(a.movements[2].iskTop, 20);
    near(a.movements[2].kdvTop, 180);
    ASSERT_EQ(a.stockLines[2].size(), 2u);
    EXPECT_EQ(a.stockLines[2][0].stokKod, "P1");
    EXPECT_EQ(a.stockLines[2][0].cinsi, "Vida");
    near(a.stockLines[2][1].tutarTL, 500);
    EXPECT_TRUE(a.stockLines[0].empty());

    // The same options with the detail switched off must give no lines for the same invoice.
    o.invoiceDetail = false;
    EXPECT_TRUE(runStatement(db(), o).accounts.at(0).stockLines[2].empty());
}

TEST_F(StatementTest, TheDialogChecksTheReportCurrencyBeforeShowingAnything)
{
    int previews = 0;
    // Replaces the print function until undo goes out of scope. The variable has to stay, or the
    // real one would be back at once.
    auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++previews; });
    Tfsorcekstre f;
    f.Kodu = QStringLiteral("C1");
    // The form is never shown, so its opening step is called by hand, after Kodu is set, since
    // that decides what it fills in.
    f.FormShow();
    EXPECT_EQ(f.Edit1->text(), "C1");
    EXPECT_EQ(f.Edit3->text(), "TL");
    // The currency edit opens only with the check box; until then the statement is in all
    // currencies and the text shows TL.
    EXPECT_FALSE(f.Edit3->isEnabled());
    EXPECT_EQ(f.aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f.lblBakiye->text(), "470,00 TL (B)");
    ASSERT_EQ(f.qryBak()->RecordCount(), 2);

    f.CheckBox1->setChecked(true);
    f.CheckBox1Click();
    EXPECT_TRUE(f.Edit3->isEnabled());
    const struct {
        const char* code;
        const char* message;
    } cases[] = {{"", "Rapor para cinsi belirtilmemiş"}, {"XYZ", "Belirtilen döviz kodu bulunamadı"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f.Edit3->setText(QLatin1String(c.code));
        // Emptied for each case, so that the two dialogs counted below are one from each button.
        dialogs.clear();
        EXPECT_THROW(f.btnRaporClick(), SilentAbort);
        EXPECT_THROW(f.btnMailClick(), SilentAbort);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[0].text, c.message);
    }
    // Checked after both cases: neither button got as far as a preview or a file. The file name is
    // the one the mail test expects after a successful run.
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(QFile::exists(QDir(session().MailTempKlasoru).filePath("ce-1.pdf")));
}

// Leaves Kodu empty, as a call from the menu does. The statement then covers every account with an
// opening or a movement, which here means C1 and C2.
TEST_F(StatementTest, TheMenuStatementHidesTheBalancePanelAndPreviewsEveryAccount)
{
    QStringList printed;
    auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& q) {
        printed << q.DizaynKodu;
        // Builds the report from the request alone, with the design read by its code, so the PDF
        // shows what the dialog really passed on.
        ReportEngine e(raporDizayniOku(db(), q.DizaynKodu), q.Veriler, q.Parametreler);
        e.build();
        e.writePdf(tmp.filePath("onizleme.pdf"));
    });
    Tfsorcekstre f;
    f.FormShow();
    // isHidden() looks at the panel's own state. isVisible() would be false in any case, because
    // the form was never shown.
    EXPECT_TRUE(f.pnlBakiye->isHidden());
    f.ChkFatDetay->setChecked(true);
    f.btnRaporClick();
    ASSERT_EQ(printed, QStringList({"R_CARIEKSTRE"}));
    const QString text = vx::testing::pdfText(tmp.filePath("onizleme.pdf"), false);
    // The stock names and the slip totals appear only through the invoice detail set above. The
    // counts 3 and 0 are the rows of C1 and C2, and -470,00 is the last running balance of C1.
    for (const char* want : {"Vorta Ltd.", "Cari Hesap Ekstresi", "Müşteri : Anadolu (C1)", "Müşteri : Başkent (C2)",
                             "Devir", "Vida", "Galvaniz", "Toplam Tutar :", "Toplam KDV :", "Bakiye : 470,00 (B)",
                             "Bakiye : 250,00 (A)", "Listelenen Kayıt : 3", "Listelenen Kayıt : 0", "-470,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The account with the zero opening must stay off the paper as well.
    EXPECT_FALSE(text.contains("Çukurova"));
}

TEST_F(StatementTest, MailWritesThePdfAndOpensTheComposer)
{
    QStringList kodlar, adlar, adresler;
    QString konu, kartTipi, ek;
    // Starts as true, so the false expected at the end proves that the opener received a value.
    // The null owner below serves the same purpose.
    bool hemen = true;
    QWidget* sahip = nullptr;
    // Stands in for the mail form. The options are copied to variables of the test because they
    // are read after the call, and the null result means that no window is opened.
    ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList m = o.ek.value("Adresler").toStringList();
            const QString gonderen = o.ek.value("Gonderen").toString();
            const QString s = o.ek.value("Konu").toString();
            const QString kt = o.ek.value("KartTipi").toString();
            const QString govde = o.ek.value("Govde").toString();
            const QString aktivite = o.ek.value("AktiviteKodu").toString();
            const Field* alan = nullptr;
            const double teklif = o.ek.value("TeklifNo").toDouble();
            const double prj = o.ek.value("PazPrjNo").toDouble();
            const double sip = o.ek.value("SipNo").toDouble();
            QWidget* owner = o.owner;
            const QString html = o.ek.value("HtmlDosya").toString();
            const QString dosya = o.ek.value("EkDosya").toString();
            const bool h = o.ek.value("Hemen").toBool();
            kodlar = k, adlar = a, adresler = m, konu = s, kartTipi = kt, ek = dosya, hemen = h, sahip = owner;
            EXPECT_TRUE(gonderen.isEmpty() && govde.isEmpty() && aktivite.isEmpty() && html.isEmpty());
            EXPECT_EQ(alan, nullptr);
            EXPECT_EQ(teklif + prj + sip, 0);
            return nullptr;
    });
    Tfsorcekstre f;
    f.Kodu = QStringLiteral("C1");
    f.FormShow();
    f.btnMailClick();
    const QString pdf = QDir(session().MailTempKlasoru).filePath("ce-1.pdf");
    EXPECT_EQ(kodlar, QStringList({"C1"}));
    // The name passed on is the account code again, not the firm's title.
    EXPECT_EQ(adlar, QStringList({"C1"}));
    EXPECT_EQ(adresler, QStringList({"muhasebe@anadolu.test"}));
    EXPECT_EQ(konu, "Vorta Ltd. Cari Hesap Ekstresi");
    EXPECT_EQ(kartTipi, "K");
    EXPECT_EQ(ek, pdf);
    EXPECT_FALSE(hemen);
    EXPECT_EQ(sahip, &f);
    // The attachment is limited to the account of the dialog, so C2 must not appear in it.
    const QString text = vx::testing::pdfText(pdf, false);
    EXPECT_TRUE(text.contains("Müşteri : Anadolu (C1)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bakiye : 470,00 (B)"));
    EXPECT_FALSE(text.contains("Başkent"));
    const QString meta = vx::testing::pdfTool("pdfinfo", {"-meta", pdf});
    // The title inside the PDF has no space after the firm's name, while the mail subject above
    // has one. Both are compared exactly as they are built.
    EXPECT_TRUE(meta.contains("Vorta Ltd.Cari Hesap Ekstresi")) << meta.toStdString();
}

// Checks the letters first as data, then as printed pages. A negative balance gives the word for
// debt; a positive one and zero give the word for credit, as C3 shows with 0,00.
TEST_F(StatementTest, LettersSayDebtOrCreditWithTheBalance)
{
    StatementOptions o = year();
    o.kodFrom = QStringLiteral("C1");
    o.kodTo = QStringLiteral("C3");
    const std::vector<ReconciliationLetter> l = reconciliationLetters(db(), o);
    ASSERT_EQ(l.size(), 3u);
    const struct {
        const char* kodu;
        const char* bakiye;
        const char* borcAlacak;
    } want[] = {{"C1", "470,00 TL", "borcunuz"}, {"C2", "250,00 TL", "alacağınız"}, {"C3", "0,00 TL", "alacağınız"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].kodu);
        EXPECT_EQ(l[i].kodu, want[i].kodu);
        EXPECT_EQ(l[i].xbakiye, want[i].bakiye);
        EXPECT_EQ(l[i].borcAlacak, QString::fromUtf8(want[i].borcAlacak));
        EXPECT_EQ(l[i].gonderen, "Vorta Ltd.");
        EXPECT_EQ(l[i].btarih2, o.to);
    }
    EXPECT_EQ(l[0].faxno, "0212 1");
    // Up to an earlier end date only.
    o.to = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59));
    // Up to the end of January the invoice of 1180 is not yet in: 210 - 100 + 600 = 710, so the
    // letter changes from debt to credit.
    EXPECT_EQ(reconciliationLetters(db(), o)[0].xbakiye, "710,00 TL");
    EXPECT_EQ(reconciliationLetters(db(), o)[0].borcAlacak, "alacağınız");

    QString printed;
    // The callback only notes the design; the helper writes the PDF that is read below.
    auto capture = vx::testing::printIntoPdf(tmp.filePath("mutabakat.pdf"),
                                             [&](const RaporYazdirIstegi& q) { printed = q.DizaynKodu; });
    Tfsorcekstre f;
    f.FormShow();
    f.Edit1->setText("C1");
    f.Edit2->setText("C2");
    f.btnMutabakatClick();
    EXPECT_EQ(printed, "R_KARTMUTABAKAT");
    // Line breaks and column gaps become single spaces, so a sentence that wraps on the page can
    // still be found as a whole.
    const QString text = vx::testing::pdfText(tmp.filePath("mutabakat.pdf"), false).simplified();
    // One page per letter for the two accounts of the range.
    EXPECT_EQ(vx::testing::pdfInfo(tmp.filePath("mutabakat.pdf"), "Pages"), "2");
    EXPECT_TRUE(text.contains("31.12.2024 tarihinde 470,00 TL borcunuz bulunmaktadır.")) << text.toStdString();
    EXPECT_TRUE(text.contains("250,00 TL alacağınız bulunmaktadır."));
    EXPECT_TRUE(text.contains("Kaşe / İmza"));
}

// The letters of a range printed from the dialog with the special-code filter: each balance
// counts only the account's movements of that code, and every account of the range gets one.
TEST_F(StatementTest, LettersOfARangeWithTheSpecialCodeCountOnlyItsMovements)
{
    // Marks movements 1 and 3 of C1 and 6 of C2. C1 then counts 500 - 100 = 400 in credit, C2
    // keeps its 250, and C3 has no marked movement and gets a letter with zero.
    for (double crefno : {1, 3, 6}) db().exec("UPDATE CARIHAR SET OZELKOD = 'X' WHERE CREFNO = :R", {{"R", crefno}});
    QString printed;
    auto capture = vx::testing::printIntoPdf(tmp.filePath("mutabakat.pdf"),
                                             [&](const RaporYazdirIstegi& q) { printed = q.DizaynKodu; });
    Tfsorcekstre f;
    f.FormShow();
    f.Edit1->setText("C1");
    f.Edit2->setText("C3");
    f.Edit4->setText("X");
    f.Edit6->setText("X");
    f.btnMutabakatClick();
    ASSERT_EQ(printed, "R_KARTMUTABAKAT");
    const QString file = tmp.filePath("mutabakat.pdf");
    EXPECT_EQ(vx::testing::pdfInfo(file, "Pages"), "3");
    // The pages are separated by form feeds; empty parts are dropped so that one at the end does
    // not count as a page.
    const QStringList pages = vx::testing::pdfText(file, false).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    const struct {
        const char* firma;
        const char* line;
    } want[] = {{"Anadolu", "31.12.2024 tarihinde 400,00 TL alacağınız bulunmaktadır."},
                {"Başkent", "31.12.2024 tarihinde 250,00 TL alacağınız bulunmaktadır."},
                {"Çukurova", "31.12.2024 tarihinde 0,00 TL alacağınız bulunmaktadır."}};
    // The pages are compared by position, so the letters must come in the order of the account
    // codes.
    for (int i = 0; i < 3; ++i) {
        const QString page = pages[i].simplified();
        EXPECT_TRUE(page.contains(QString::fromUtf8(want[i].firma))) << page.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf8(want[i].line))) << page.toStdString();
    }
    // 470,00 is the balance of C1 without the filter.
    EXPECT_FALSE(pages.join(' ').contains("470,00")) << "the movements of other codes are left out";
}

// "Ekstre" on the account card opens the statement of the card shown; its preview lists that
// account alone.
TEST_F(CardStatementTest, EkstreOnTheAccountCardOpensTheStatementOfTheCard)
{
    const QString file = tmp.filePath("kart-ekstre.pdf");
    auto capture = vx::testing::printIntoPdf(file, [](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.DizaynKodu, "R_CARIEKSTRE");
        EXPECT_EQ(r.Cikti, RaporCikti::Onizleme);
    });
    // Opens the card on one record by its key. The card must show C1, as the statement takes its
    // account from there.
    Tfcarikart2* card = carikart2Ac(oneRecord("KODU", "C1", {.ek = {{"kartTipi", "K"}}}));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->dSet.FieldByName("KODU").asString(), "C1");
    ASSERT_TRUE(card->Ekstre1->isVisible());
    QStringList seen;
    // Must be set before the action is triggered, because a modal dialog does not return until it
    // is closed. The handler runs while the dialog is open, copies its texts and prints; the
    // result it returns ends the dialog.
    dialogs.onModal("Tfsorcekstre", [&] {
        seen << fsorcekstre->Edit1->text() << fsorcekstre->Edit2->text() << fsorcekstre->lblBakiye->text();
        EXPECT_FALSE(fsorcekstre->pnlBakiye->isHidden());
        fsorcekstre->btnRaporClick();
        return int(mrCancel);
    });
    card->Ekstre1->trigger();
    // Both ends of the code range hold the same account, which limits the statement to this card.
    EXPECT_EQ(seen, (QStringList{"C1", "C1", "470,00 TL (B)"}));
    const QString text = vx::testing::pdfText(file, false);
    EXPECT_TRUE(text.contains("Müşteri : Anadolu (C1)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bakiye : 470,00 (B)"));
    EXPECT_FALSE(text.contains("Başkent"));
}

// Drops the function and expects the statement to stop with an explanation. If the drop does not
// succeed there is nothing to test, and the case is skipped.
TEST_F(StatementTest, AFirmWithoutTheFunctionIsToldSoAndNothingIsCreated)
{
    // The statement creates nothing: a firm that lost the function is told to be upgraded.
    if (!db().tryExec("DROP FUNCTION devirtutar")) GTEST_SKIP() << "the connection carries the functions";
    // Caught by hand and not with a throw macro, because the message is checked too. Reaching the
    // line after the call counts as a failure.
    try {
        runStatement(db(), year());
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("devirtutar işlevi veritabanında bulunamadı")) << e.message().toStdString();
    }
    // The call must still fail afterwards, which shows that the statement did not put the function
    // back.
    EXPECT_FALSE(db().tryExec("SELECT devirtutar('C1', 'TL', NULL, 'TL', '', '', 'H', NULL)"));
}

namespace {

// The printed statement as read back: the opening row stands apart from the column titles,
// its currencies and amounts side by side; the account footer lists debits before credits,
// in the order of the lines.
TEST_F(StatementTest, ThePrintedOpeningAndFooterFollowTheColumns)
{
    auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& q) {
        ReportEngine e(raporDizayniOku(db(), q.DizaynKodu), q.Veriler, q.Parametreler);
        e.build();
        e.writePdf(tmp.filePath("ekstre.pdf"));
    });
    Tfsorcekstre f;
    f.FormShow();
    // A real click, so the connection from the button to its handler is tested too; the other
    // tests call the handler directly.
    QTest::mouseClick(f.btnRapor, Qt::LeftButton);
    const QStringList lines = vx::testing::pdfLines(tmp.filePath("ekstre.pdf"));
    const QString text = lines.join(u'\n');
    // Gives the first line with this beginning. C1 is printed first, so "Devir" and "TL " find its
    // block and not that of C2. No match gives an empty string, which fails the comparisons.
    const auto line = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.startsWith(start)) return l;
        return QString();
    };
    EXPECT_EQ(line("Tarih"), QString::fromUtf8("Tarih Vade Evrak İşl. Açıklama Borç Alacak Bakiye P. L Tutar")) << text.toStdString();
    // Four currencies with their openings, then the local total: 500 - 290 = 210.
    EXPECT_EQ(line("Devir"), QString::fromUtf8("Devir TL 500,00 USD -10,00 GBP 0,00 EUR 0,00 210,00")) << text.toStdString();
    EXPECT_TRUE(line("Borç").startsWith(QString::fromUtf8("Borç Alacak Bakiye"))) << text.toStdString();
    // Debits of 1280 come before credits of 500, as the column titles checked above require.
    EXPECT_TRUE(line("TL ").startsWith(QString::fromUtf8("TL 1.280,00 500,00"))) << text.toStdString();
    // The opening comes before the titles, the titles before the first movement.
    EXPECT_LT(lines.indexOf(line("Devir")), lines.indexOf(line("Tarih")));
}

} // namespace
