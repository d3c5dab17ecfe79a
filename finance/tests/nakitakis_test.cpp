/*
 * Checks the cash flow list from its query function up to its screens: the rows each source
 * yields, the open part of invoices, running balances by day, week and month, and the weekly
 * detail report. Most tests fill the firm's tables through the fixture's insert helpers, then
 * either call nakitAkisi with a hand-built query and compare the rows as text, or open the list
 * and drive its button handlers. Expected counts depend on one difference between the two routes:
 * nakitAkisi returns rows with zero amounts, while the list's daily result leaves them out.
 */
#include "finance/nakitakis.h"
#include "finance/nakitakislst.h"
#include "finance/odemepln_haftalik.h"
#include "finance/tests/nakitakisfixture.h"

#include "core/db/dialect.h"
#include "core/params.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace beside QString; inside the unnamed namespace below it would not be picked up. With it
// a failed comparison shows the text itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// Amounts are compared as text with two fixed decimals, which hides binary rounding noise: 100 *
// 30.1234 compares as "3012.34".
QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// A flow row as text: date, source, outflow, inflow, currency, source amount, account, description, condition.
QString line(const NakitSatiri& r)
{
    // BAKIYE is left out on purpose: it depends on the rows before this one, so the running
    // balance test compares it separately.
    return QStringList{r.TARIH.toString("dd.MM.yyyy"), r.KAYNAK, money(r.BTUTAR), money(r.ATUTAR), r.DOVKOD,
                       money(r.TUTAR), r.KODU, r.ACIKLAMA, r.XWHERE}
        .join(u'|');
}

// A week or month as label, outflow, inflow and balance carried so far, for example "2024
// 12|250.00|100.00|-150.00".
QString total(const NakitToplam& t)
{
    return QStringList{t.etiket, money(t.BTUTAR), money(t.ATUTAR), money(t.BAKIYE)}.join(u'|');
}

// Holds the sample data, query builders and the open list shared by the tests. GoogleTest builds a
// new object for each test, so nothing set here carries over to the next one.
class NakitAkis : public vx::testing::NakitAkisTest {
protected:
    // One row per source, and rows each source must leave out.
    void everySource()
    {
        // Cash: up to the end of the login day, cash and cheque kinds only.
        const auto cash = [this](double k, const QDateTime& t, const char* ba, double tl, const char* icinsi) {
            insert("KASAH", {{"KREFNO", k}, {"KASAKOD", "K1"}, {"HTARIH", t}, {"BA", ba}, {"TUTARTL", tl}, {"TUTAR", tl},
                             {"DOVKOD", "TL"}, {"ICINSI", icinsi}});
        };
        cash(1, day(2024, 3, 10), "A", 500, "N");
        // Late on the login day still counts, because the limit is the end of that day and not its
        // midnight; this row is the whole expected outflow of 200.
        cash(2, QDateTime(QDate(2024, 3, 15), QTime(23, 30)), "B", 200, "C");
        cash(3, day(2024, 3, 16), "A", 1000, "N");
        // Kind K is what keeps this row out, since its date would fit; counted, it would raise the
        // inflow from 500 to 800.
        cash(4, day(2024, 3, 1), "A", 300, "K");
        // Bank: current accounts of bank accounts only.
        const auto bank = [this](double b, const char* bkodu, const char* ba, double tl, const char* hestur) {
            insert("BANKAH", {{"BREFNO", b}, {"BKODU", bkodu}, {"TARIH", day(2024, 3, 1)}, {"BA", ba}, {"TUTARTL", tl},
                              {"TUTAR", tl}, {"DOVKOD", "TL"}, {"HESTUR", hestur}});
        };
        // The sides are the reverse of cash: a B row of a bank account is money held and lands in
        // ATUTAR (1000), an A row lands in BTUTAR (400).
        bank(1, "B1", "B", 1000, "ACHS");
        bank(2, "B2", "A", 400, "BCHS");
        // Left out because of its account: KK is the one the card slips below are booked on. The
        // next row has an accepted account, B1, and is left out because of its HESTUR.
        bank(3, "KK", "B", 99, "ACHS");
        bank(4, "B1", "B", 77, "AKRK");
        estimated(1, day(2024, 3, 20), "A", 150, "C1", "Kira geliri");
        // One day before the report date of 15 March, so it must not appear.
        estimated(2, day(2024, 3, 14), "A", 999);
        estimated(3, QDateTime(QDate(2024, 4, 1), QTime(9, 0)), "B", 80, QString(), "Vergi");
        // The last status in the list decides, together with the FIRCEK side. Cheques 13 and 15
        // show it: both are E cheques that have been through CI, but 15 moved on to PO and drops
        // out. Cheque 14 is left out for its due date alone, as PO is accepted for an H cheque.
        cheque(11, "H", day(2024, 3, 25), 700, {"PO", "TK"});
        cheque(12, "H", day(2024, 3, 26), 710, {"PO", "TH"});
        cheque(13, "E", day(2024, 3, 27), 720, {"PO", "CI"});
        cheque(14, "H", day(2024, 3, 10), 730, {"PO"});
        cheque(15, "E", day(2024, 3, 28), 740, {"CI", "PO"});
        cheque(16, "H", day(2024, 3, 29), 750, {"CI", "MP"});
        // A sales invoice paid in part, a purchase invoice open in full, one due before the day.
        invoice(21, "Satış", "C1", day(2024, 4, 10), 1000);
        // The movement carries the invoice number and the payment below does not. The open part
        // comes from the account's balance, 1000 - 300 = 700, and not from a link between payment
        // and invoice.
        movement(1, "C1", day(2024, 3, 1), "B", 1000, 21);
        movement(2, "C1", day(2024, 3, 5), "A", 300);
        invoice(22, "Alış", "C2", day(2024, 4, 15), 500);
        movement(3, "C2", day(2024, 3, 2), "A", 500, 22);
        invoice(23, "Satış", "C2", day(2024, 3, 1), 50);
        // Card slips of both kinds; a deposit slip and an instalment before the day are left out.
        const auto slip = [this](double refno, const char* tur, const char* kodu) {
            insert("KKM", {{"REFNO", refno}, {"ISLEMTUR", tur}, {"KODU", kodu}, {"ACIKLAMA", QStringLiteral("Slip %1").arg(refno)},
                           {"TARIH", day(2024, 3, 1)}, {"BKODU", "KK"}});
        };
        const auto part = [this](double refno, double slip, const QDateTime& t, double tl) {
            insert("KKH", {{"REFNO", refno}, {"REFNOM", slip}, {"VTARIH", t}, {"TUTARTL", tl}, {"TUTAR", tl}, {"DOVKOD", "TL"}});
        };
        // The slip's ISLEMTUR picks the source and the direction: 43 gives outflow under KkAlis,
        // 42 gives inflow under KkSatis, 44 gives nothing. The dates come from the parts, so slip
        // 31 shows one part and hides the one due on 5 March.
        slip(31, "43", "C1");
        part(311, 31, day(2024, 4, 5), 120);
        part(312, 31, day(2024, 3, 5), 120);
        slip(32, "42", "C2");
        part(321, 32, day(2024, 4, 6), 90);
        slip(33, "44", "C2");
        part(331, 33, day(2024, 4, 7), 60);
        // Loan instalments: a dollar one at the report day's rate, a paid one, one never marked.
        insert("KRM", {{"KREDIKODU", "KR1"}, {"KREDIADI", "İşletme kredisi"}, {"BKODU", "B1"}, {"DOVKOD", "D"}});
        const auto taksit = [this](double refno, const QDateTime& vade, double tutar, const char* dov, const QVariant& odendi) {
            insert("KRH", {{"REFNO", refno}, {"KREDIKODU", "KR1"}, {"VADE", vade}, {"TAKSITTUTARI", tutar}, {"DOVKOD", dov},
                           {"ODENDI", odendi}, {"TAKSITNO", int(refno)}});
        };
        // Converted with SATIS of the KUR row below: 100 * 30.1234 = 3012.34. Using ALIS would
        // give 3000.00, so the two rates are kept apart on purpose. The rate dates from 1 March
        // and still serves a report of 15 March.
        taksit(41, day(2024, 3, 31), 100, "D", "H");
        taksit(42, day(2024, 4, 30), 100, "D", "E");
        // A null ODENDI has to count as unpaid; a plain comparison with "E" in SQL would yield
        // null and lose the row.
        taksit(43, day(2024, 5, 31), 250, "TL", QVariant());
        insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 1)}, {"SATIS", 30.1234}, {"ALIS", 30}});
    }
    // The login day stays fixed while the report date varies, so a test can tell which of the two
    // a source goes by.
    NakitAkisSorgusu query(const QDate& rapor = QDate(2024, 3, 15))
    {
        NakitAkisSorgusu s;
        s.raporTarihi = rapor;
        s.oturumTarihi = QDate(2024, 3, 15);
        s.yerelDoviz = "TL";
        s.ondalik = 2;
        return s;
    }
    // Takes the query by value, so the caller's copy keeps its boxes. A negative kutu stands for
    // the loans, which have their own flag outside the array; it must not be used as an index.
    static NakitAkisSorgusu only(NakitAkisSorgusu s, int kutu)
    {
        for (bool& b : s.secenek.kutu) b = false;
        s.secenek.kredi = kutu < 0;
        if (kutu >= 0) s.secenek.kutu[kutu] = true;
        return s;
    }
    // Keeps the order nakitAkisi returns, so the comparisons check sorting as well as content.
    QStringList lines(const NakitAkisSorgusu& s)
    {
        QStringList out;
        for (const NakitSatiri& r : nakitAkisi(db(), s)) out << line(r);
        return out;
    }
    // Tables, views and functions of the firm's schema.
    int objects()
    {
        // The two engines count different things, so the number means something only against an
        // earlier count from the same database.
        if (db().engine() == Engine::SQLite) return value("SELECT COUNT(*) FROM sqlite_master").toInt();
        return value("SELECT (SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace "
                     "WHERE n.nspname=current_schema()) + (SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n "
                     "ON n.oid=p.pronamespace WHERE n.nspname=current_schema())")
            .toInt();
    }
    // Keeps the window in the guarded pointer, so the destructor can clean up even when a test
    // stops halfway.
    TfNakitAkisLst* open()
    {
        list = NakitAkisLstAc();
        return list;
    }
    ~NakitAkis() override
    {
        // The weekly reports outlive the list, so they have to be searched for and deleted here.
        // They are collected first, because deleting widgets while walking over them is risky, and
        // as QPointers, so that one already gone reads as null and its delete does nothing.
        QList<QPointer<Tfodemepln_haftalik>> reports;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* r = qobject_cast<Tfodemepln_haftalik*>(w)) reports << r;
        for (const auto& r : reports) delete r.data();
        delete list.data();
    }
    // Turns null by itself when the window is destroyed; one test uses this to see that the list
    // really closed.
    QPointer<TfNakitAkisLst> list;
};

TEST_F(NakitAkis, EachSourceGivesItsRowsFromTheReportDate)
{
    everySource();
    using K = NakitAkisSecenek;
    // One box is ticked at a time, so a row that turns up under the wrong source fails the case it
    // strays into.
    const struct {
        int kutu; // -1: the loans
        QStringList rows;
    } cases[] = {
        {K::Kasa, {"15.03.2024|KAS|200.00|500.00||0.00||GENEL KASA|"}},
        {K::Banka, {"15.03.2024|BAN|400.00|1000.00||0.00||BANKALAR|"}},
        {K::Tahmini,
         {"20.03.2024|TGG|0.00|150.00|TL|150.00|C1|Kira geliri|REFNO=1", "01.04.2024|TGG|80.00|0.00|TL|80.00||Vergi|REFNO=3"}},
        {K::CekGelir, {"25.03.2024|CEK|0.00|700.00|TL|700.00|||EREFNO=11", "29.03.2024|CEK|0.00|750.00|TL|750.00|||EREFNO=16"}},
        {K::CekGider, {"27.03.2024|CEK|720.00|0.00|TL|720.00|||EREFNO=13"}},
        {K::SatisFatura, {"10.04.2024|FAT|0.00|700.00|TL|1000.00|C1|Fatura 21|FISNO=21"}},
        {K::AlisFatura, {"15.04.2024|FAT|500.00|0.00|TL|500.00|C2|Fatura 22|FISNO=22"}},
        {K::KkAlis, {"05.04.2024|KKA|120.00|0.00|TL|120.00|C1|Slip 31|REFNO=311"}},
        {K::KkSatis, {"06.04.2024|KKA|0.00|90.00|TL|90.00|C2|Slip 32|REFNO=321"}},
        {-1, {"31.03.2024|KRB|3012.34|0.00|D|100.00|B1|İşletme kredisi|", "31.05.2024|KRB|250.00|0.00|TL|250.00|B1|İşletme kredisi|"}},
        // The note boxes and the hidden account boxes select nothing of their own.
        {K::SenetGelir, {}},
        {K::SenetGider, {}},
        {K::CariAlacak, {}},
        {K::CariBorc, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kutu);
        EXPECT_EQ(lines(only(query(), c.kutu)), c.rows);
    }
    // The balance rows carry the login day whatever the report date.
    EXPECT_EQ(lines(only(query(QDate(2024, 1, 1)), K::Kasa)), QStringList{"15.03.2024|KAS|200.00|500.00||0.00||GENEL KASA|"});
}

// Tries the rule on plain values without a database. The balance on the invoice's side is handed
// out from the latest movement of that side backwards, each taking at most its own amount. For
// "later invoices": 1000 + 600 - 700 = 900; invoice 22 takes 600 and invoice 21 gets the remaining
// 300. For "a purchase invoice" side A holds 600 - 200 = 400; the later movement takes 100, so 300
// stays open.
TEST(NakitAkisAcikKisim, TheBalanceGoesToTheLatestMovementsOfTheInvoicesSide)
{
    // The third value is the side and the last the invoice number; 0 marks a movement that belongs
    // to no invoice.
    const auto at = [](int d, double crefno, char ba, double tl, double fisno = 0) {
        return FaturaHareketi{QDateTime(QDate(2024, 3, d), QTime(0, 0)), crefno, QChar(ba), tl, fisno};
    };
    const struct {
        const char* name;
        std::vector<FaturaHareketi> movements;
        std::vector<double> invoices, open;
    } cases[] = {
        {"no later movement", {at(1, 1, 'B', 1000, 21)}, {21}, {1000}},
        {"a part payment", {at(1, 1, 'B', 1000, 21), at(5, 2, 'A', 300)}, {21}, {700}},
        {"later invoices", {at(1, 1, 'B', 1000, 21), at(3, 2, 'B', 600, 22), at(5, 3, 'A', 700)}, {21, 22}, {300, 600}},
        {"the same day, by number", {at(3, 9, 'B', 600, 22), at(3, 4, 'B', 1000, 21), at(5, 10, 'A', 700)}, {21, 22}, {300, 600}},
        {"an overpayment", {at(1, 1, 'B', 1000, 21), at(5, 2, 'A', 1200)}, {21}, {0}},
        {"a purchase invoice", {at(1, 1, 'A', 500, 22), at(4, 2, 'B', 200), at(6, 3, 'A', 100)}, {22}, {300}},
        {"no movement of the invoice", {at(1, 1, 'B', 1000, 21)}, {23}, {0}},
        {"no movement at all", {}, {21}, {0}},
    };
    // The result holds one amount per requested invoice, in the order asked for. An invoice
    // without a movement yields 0 and keeps its place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faturaAcikKisimlari(c.movements, c.invoices), c.open);
    }
}

// The open part as the list reads it: later payments lower it once, an account that owes
// nothing any more leaves its invoice out of the daily list.
TEST_F(NakitAkis, InvoicesShowTheirOpenPartAndFullyPaidOnesAreLeftOut)
{
    invoice(21, "Satış", "C1", day(2024, 4, 10), 1000);
    movement(1, "C1", day(2024, 3, 1), "B", 1000, 21);
    movement(2, "C1", day(2024, 3, 5), "A", 300);
    // C2 has paid 450 against 400, so its balance is on the other side and the open part is 0. The
    // default options are ticked, yet the one record left is invoice 21; the empty cash and bank
    // rows are dropped too.
    invoice(22, "Satış", "C2", day(2024, 4, 12), 400);
    movement(3, "C2", day(2024, 3, 2), "B", 400, 22);
    movement(4, "C2", day(2024, 3, 6), "A", 450);
    open();
    list->tbListeClick();
    ASSERT_EQ(list->gunluk.RecordCount(), 1);
    EXPECT_EQ(list->gunluk.FieldByName("XWHERE").asString(), "FISNO=21");
    EXPECT_DOUBLE_EQ(list->gunluk.FieldByName("ATUTAR").asFloat(), 700);
    EXPECT_EQ(list->gunluk.FieldByName("XFIRMA").asString(), "Anadolu");
}

// The same rule as the list reads it from the database: each invoice's latest movement, the
// account's balance on its side and the later movements of that side, account by account.
TEST_F(NakitAkis, OpenPartsFromTheDatabaseFollowTheLatestMovementsOfTheInvoicesSide)
{
    struct Hareket {
        const char* kodu;
        int gun;
        double crefno;
        const char* ba;
        double tl, fisno;
    };
    struct Fatura {
        double fisno;
        const char* tur;
        const char* kodu;
        double tutar;
    };
    // Two cases go beyond the plain rule. With two movements for invoice 21, the later one of 400
    // caps the open part at 400 although the account owes 1400. With invoice 21 booked on C2 but
    // issued to C1, matching by number alone would give it C2's remaining 1000; matching by
    // account too gives 0.
    const struct {
        const char* name;
        std::vector<Fatura> faturalar;
        std::vector<Hareket> hareketler;
        QStringList open;
    } cases[] = {
        {"a part payment", {{21, "Satış", "C1", 1000}}, {{"C1", 1, 1, "B", 1000, 21}, {"C1", 5, 2, "A", 300, 0}},
         {"FISNO=21|0.00|700.00"}},
        {"later invoices",
         {{21, "Satış", "C1", 1000}, {22, "Satış", "C1", 600}},
         {{"C1", 1, 1, "B", 1000, 21}, {"C1", 3, 2, "B", 600, 22}, {"C1", 5, 3, "A", 700, 0}},
         {"FISNO=21|0.00|300.00", "FISNO=22|0.00|600.00"}},
        {"the same day, by number",
         {{21, "Satış", "C1", 1000}, {22, "Satış", "C1", 600}},
         {{"C1", 3, 9, "B", 600, 22}, {"C1", 3, 4, "B", 1000, 21}, {"C1", 5, 10, "A", 700, 0}},
         {"FISNO=21|0.00|300.00", "FISNO=22|0.00|600.00"}},
        {"an overpayment", {{21, "Satış", "C1", 1000}}, {{"C1", 1, 1, "B", 1000, 21}, {"C1", 5, 2, "A", 1200, 0}},
         {"FISNO=21|0.00|0.00"}},
        {"a purchase invoice",
         {{22, "Alış", "C1", 500}},
         {{"C1", 1, 1, "A", 500, 22}, {"C1", 4, 2, "B", 200, 0}, {"C1", 6, 3, "A", 100, 0}},
         {"FISNO=22|300.00|0.00"}},
        {"the invoice's latest movement counts", {{21, "Satış", "C1", 1000}},
         {{"C1", 1, 1, "B", 1000, 21}, {"C1", 2, 2, "B", 400, 21}}, {"FISNO=21|0.00|400.00"}},
        {"another account's movement of the number",
         {{21, "Satış", "C1", 1000}, {22, "Satış", "C2", 300}},
         {{"C2", 1, 1, "B", 1000, 21}, {"C2", 2, 2, "B", 300, 22}, {"C1", 2, 3, "B", 50, 0}},
         {"FISNO=21|0.00|0.00", "FISNO=22|0.00|300.00"}},
        {"two accounts apart",
         {{21, "Satış", "C1", 1000}, {22, "Alış", "C2", 800}},
         {{"C1", 1, 1, "B", 1000, 21}, {"C2", 1, 2, "A", 800, 22}, {"C1", 3, 3, "A", 250, 0}, {"C2", 4, 4, "B", 100, 0}},
         {"FISNO=21|0.00|750.00", "FISNO=22|700.00|0.00"}},
    };
    // Both invoice boxes are on, so a sales and a purchase invoice can meet in one case; the
    // column filled then shows the side.
    NakitAkisSorgusu s = only(query(), NakitAkisSecenek::SatisFatura);
    s.secenek.kutu[NakitAkisSecenek::AlisFatura] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse the same numbers, so both tables have to be
        // emptied before each case.
        db().exec("DELETE FROM CARIHAR");
        db().exec("DELETE FROM STKFIS");
        for (const Fatura& f : c.faturalar) invoice(f.fisno, f.tur, f.kodu, day(2024, 4, 10), f.tutar);
        for (const Hareket& h : c.hareketler) movement(h.crefno, h.kodu, day(2024, 3, h.gun), h.ba, h.tl, h.fisno);
        QStringList open;
        // An overpaid invoice still appears here with two zero amounts; leaving it out happens
        // later, in the list.
        for (const NakitSatiri& r : nakitAkisi(db(), s)) open << QStringList{r.XWHERE, money(r.BTUTAR), money(r.ATUTAR)}.join(u'|');
        EXPECT_EQ(open, c.open);
    }
}

// Invoices of many accounts: each account still meets only its own movements.
TEST_F(NakitAkis, InvoicesOfManyAccountsMeetOnlyTheirOwnMovements)
{
    const QString n = QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<501) ");
    db().exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, FVADE, TARIH, GENTOPC, DOVKOD) " + n
                  + "SELECT I, 'Satış', 'C' || CAST(I AS VARCHAR(10)), :V, :V, 100, 'TL' FROM N",
              {{"V", day(2024, 4, 10)}});
    // Each invoice's movement; every second account paid 30; an account without invoices
    // carries a movement of the first invoice's number.
    db().exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTARTL, TUTAR, DOVKOD, FISNO) " + n
                  + "SELECT I, 'C' || CAST(I AS VARCHAR(10)), :T, 'B', 100, 100, 'TL', I FROM N",
              {{"T", day(2024, 3, 1)}});
    // Adding 1000 keeps these movement numbers clear of 1 to 501 used above. FISNO 0 leaves the
    // payments unattached, so they lower the account's balance and not a given invoice.
    db().exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTARTL, TUTAR, DOVKOD, FISNO) " + n
                  + "SELECT 1000 + I, 'C' || CAST(I AS VARCHAR(10)), :T, 'A', 30, 30, 'TL', 0 FROM N WHERE I % 2 = 0",
              {{"T", day(2024, 3, 5)}});
    // Later and larger than the invoice's own movement, so it would win if movements were matched
    // by invoice number alone.
    movement(5000, "X1", day(2024, 3, 9), "B", 999, 1);
    const std::vector<NakitSatiri> rows = nakitAkisi(db(), only(query(), NakitAkisSecenek::SatisFatura));
    ASSERT_EQ(rows.size(), 501u);
    double toplam = 0;
    for (const NakitSatiri& r : rows) toplam += r.ATUTAR;
    // Between 1 and 501 there are 251 odd accounts owing 100 and 250 even ones owing 70, together
    // 42600.
    EXPECT_DOUBLE_EQ(toplam, 251 * 100 + 250 * 70);
    // The total could hide two errors that cancel out, so the invoice that shares its number with
    // account X1 is checked by itself.
    const auto ilk = std::find_if(rows.begin(), rows.end(), [](const NakitSatiri& r) { return r.XWHERE == "FISNO=1"; });
    ASSERT_NE(ilk, rows.end());
    EXPECT_DOUBLE_EQ(ilk->ATUTAR, 100);
}

// Rows are inserted out of order to show the sorting: by date first, and on 2 January the
// estimated rows 5 and 9 before the cheque. The balance runs on through the sources and the year's
// end: 100, -150, -130, -100, -95, -85.
TEST_F(NakitAkis, RunningBalancesByDayWeekAndMonthAcrossTheYearsEnd)
{
    estimated(9, day(2025, 1, 2), "A", 30);
    estimated(5, day(2025, 1, 2), "A", 20);
    estimated(1, day(2024, 12, 28), "A", 100);
    estimated(2, day(2024, 12, 30), "B", 250);
    estimated(3, day(2025, 1, 6), "A", 10);
    cheque(40, "H", day(2025, 1, 2), 5, {"PO"});
    // Cash and banks stay off, so no opening balance row shifts the figures and the first balance
    // equals the first row's amount.
    NakitAkisSorgusu s = only(query(QDate(2024, 12, 1)), NakitAkisSecenek::Tahmini);
    s.secenek.kutu[NakitAkisSecenek::CekGelir] = true;
    const std::vector<NakitSatiri> rows = nakitAkisi(db(), s);
    QStringList daily;
    for (const NakitSatiri& r : rows) daily << r.TARIH.toString("dd.MM.yyyy") + u'|' + r.XWHERE + u'|' + money(r.BAKIYE);
    EXPECT_EQ(daily, (QStringList{"28.12.2024|REFNO=1|100.00", "30.12.2024|REFNO=2|-150.00", "02.01.2025|REFNO=5|-130.00",
                                  "02.01.2025|REFNO=9|-100.00", "02.01.2025|EREFNO=40|-95.00", "06.01.2025|REFNO=3|-85.00"}));
    // Both summaries are built from the same daily rows and carry the balance onward, so they end
    // on the same -85. They split 30 December differently: its 250 belongs to week 2025 01 but to
    // month 2024 12.
    QStringList weekly, monthly;
    for (const NakitToplam& t : haftalikAkis(rows)) weekly << total(t);
    for (const NakitToplam& t : aylikAkis(rows)) monthly << total(t);
    // 30 December 2024 opens the first week of 2025.
    EXPECT_EQ(weekly, (QStringList{"2024 52|0.00|100.00|100.00", "2025 01|250.00|55.00|-95.00", "2025 02|0.00|10.00|-85.00"}));
    EXPECT_EQ(monthly, (QStringList{"2024 12|250.00|100.00|-150.00", "2025 01|0.00|65.00|-85.00"}));
}

TEST_F(NakitAkis, TheListShowsItsThreeResultsAndDrawsNegativeBalancesRed)
{
    estimated(1, day(2024, 3, 20), "A", 100, "C1");
    estimated(2, day(2024, 3, 21), "B", 300);
    estimated(3, day(2024, 4, 2), "A", 500);
    open();
    // Page 0 holds the options and page 1 the results; one of them is visible at a time, and the
    // report buttons work on the result page.
    EXPECT_FALSE(list->PageControl1->isTabVisible(1));
    EXPECT_FALSE(list->tbRapor1->isEnabled());
    list->tbListeClick();
    EXPECT_EQ(list->tbCikis->text(), "Geri");
    EXPECT_FALSE(list->PageControl1->isTabVisible(0));
    EXPECT_EQ(list->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(list->tbRapor2->isEnabled());
    ASSERT_EQ(list->gunluk.RecordCount(), 3);
    // Daily balances run 100, -200, 300. The weekly grid has three rows as well, weeks 11, 12 and
    // 14 with 0, -200 and 300. The monthly grid has March with -200 and April with 300. A balance
    // of zero stays uncoloured.
    const struct {
        DataGrid* grid;
        std::vector<bool> red;
    } grids[] = {{list->cxGrid_N, {false, true, false}}, {list->cxGrid_H, {false, true, false}}, {list->cxGrid_A, {true, false}}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        // Checked with ASSERT before the loop, since the loop reads one row for each expected
        // colour.
        ASSERT_EQ(g.grid->dataSet()->RecordCount(), int(g.red.size()));
        for (int r = 0; r < int(g.red.size()); ++r) {
            const std::optional<RowColors> c = g.grid->rowColors(r);
            EXPECT_EQ(c.has_value(), g.red[r]) << r;
            if (c) { EXPECT_EQ(c->background, QColor(Qt::red)); }
        }
    }
    // The week of the login day holds the (empty) cash and bank balance rows.
    EXPECT_EQ(list->cxGrid_H->dataSet()->rowValue(1, list->haftalik.FieldByName("XHAFTA")).toString(), "2024 12");
    // "Geri" back to the options, "Çıkış" there closes.
    list->tbCikisClick();
    EXPECT_TRUE(list->PageControl1->isTabVisible(0));
    EXPECT_EQ(list->tbCikis->text(), "Çıkış");
    EXPECT_FALSE(list->tbRapor1->isEnabled());
    // The same handler does both jobs, depending on the page shown. The event loop has to run
    // before the guarded pointer is checked.
    list->tbCikisClick();
    QApplication::processEvents();
    EXPECT_TRUE(list.isNull());
}

TEST_F(NakitAkis, WithoutAReportDateTheListAsksForOne)
{
    open();
    // An invalid QDate is how the edit expresses "no date". The list must ask and stay on the
    // options page, with nothing switched over.
    list->RaporTarihi->setDate(QDate());
    list->tbListeClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Rapor tarihi giriniz"});
    EXPECT_TRUE(list->PageControl1->isTabVisible(0));
    EXPECT_EQ(list->tbCikis->text(), "Çıkış");
}

TEST_F(NakitAkis, StoredOptionsComeBackBoxByBoxAndTheLoanBoxTicked)
{
    open();
    using K = NakitAkisSecenek;
    // Four stored boxes and the loan box are cleared. The saved text holds one letter per box, E
    // for ticked and H for cleared, and has four H's: none for the loan box.
    for (int k : {K::Banka, K::SenetGider, K::KkAlis, K::CekGider}) list->kutular[k]->setChecked(false);
    list->cbKredi->setChecked(false);
    list->BitBtn1Click();
    EXPECT_EQ(value("SELECT PARDATA FROM PARL2 WHERE PARGRP='NAKITAKISI' AND PARKOD='CHKLIST'").toString(), "EHEEHEEEEHEEH");
    // The window is destroyed and opened anew, so the boxes checked below can only have come from
    // the stored row.
    delete list.data();
    open();
    for (int k = 0; k < K::SakliKutuSayisi; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list->kutular[k]->isChecked(), k != K::Banka && k != K::SenetGider && k != K::KkAlis && k != K::CekGider);
    }
    EXPECT_TRUE(list->cbKredi->isChecked());
    // Asked relative to the list, because plain isVisible would also be false whenever the window
    // itself is not shown.
    EXPECT_FALSE(list->kutular[K::CariAlacak]->isVisibleTo(list));
}

TEST_F(NakitAkis, AllBoxesClearedGiveEmptyListsAndLeaveNoDatabaseObject)
{
    everySource();
    // Taken after the sample data is in and before the list opens, so a difference later can come
    // from the list's own work alone.
    const int before = objects();
    open();
    for (QCheckBox* c : list->kutular) c->setChecked(false);
    list->cbKredi->setChecked(false);
    list->tbListeClick();
    EXPECT_EQ(list->gunluk.RecordCount(), 0);
    EXPECT_EQ(list->haftalik.RecordCount(), 0);
    EXPECT_EQ(list->aylik.RecordCount(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // A full run, twice, then the close.
    list->tbCikisClick();
    for (QCheckBox* c : list->kutular) c->setChecked(true);
    list->cbKredi->setChecked(true);
    list->tbListeClick();
    // The sources yield thirteen rows in the first test's table, so a handful missing would be
    // noticed here without repeating them all.
    EXPECT_GT(list->gunluk.RecordCount(), 10);
    list->tbCikisClick();
    // The second run shows that the first left nothing behind that would collide; the count is
    // compared while the results are open and again after the close.
    list->tbListeClick();
    EXPECT_EQ(objects(), before);
    list->close();
    QApplication::processEvents();
    EXPECT_EQ(objects(), before);
}

// One week laid out by weekday from a daily result.
TEST_F(NakitAkis, TheWeeklyDetailPlacesDaysByWeekdayAndPrints)
{
    DataSet gunluk;
    gunluk.addField("TARIH", u'D');
    gunluk.addField("KODU", u'V', 30);
    gunluk.addField("ACIKLAMA", u'V', 100);
    gunluk.addField("ATUTAR", u'F');
    gunluk.addField("BTUTAR", u'F');
    gunluk.Open();
    // The inflow comes before the outflow here, following the order of addField above and not that
    // of line().
    const auto row = [&](const QDate& d, const QString& kodu, const QString& aciklama, double a, double b) {
        gunluk.appendRow({QDateTime(d, QTime(0, 0)), kodu, aciklama, a, b});
    };
    row(QDate(2024, 3, 10), "C9", "Önceki hafta", 5, 0);
    row(QDate(2024, 3, 11), "C1", "Pazartesi tahsilatı", 100, 0);
    row(QDate(2024, 3, 13), QString(), "Çarşamba ödemesi", 0, 40);
    row(QDate(2024, 3, 16), "C2", "Cumartesi", 60, 0);
    row(QDate(2024, 3, 17), QString(), "Pazar", 70, 0);
    // Twenty rows on one day overflow the nineteen lines of the page. They are appended after the
    // weekend's rows, so the placing cannot lean on the input being sorted by date.
    for (int i = 1; i <= 20; ++i) row(QDate(2024, 3, 12), QString(), QStringLiteral("Salı %1").arg(i), i, 0);
    row(QDate(2024, 3, 18), "C3", "Sonraki hafta", 9, 0);

    HaftalikDetay h;
    // Any day of the week will do: Thursday the 14th selects Monday the 11th to Sunday the 17th,
    // and the rows of the 10th and the 18th fall outside.
    h.doldur(gunluk, QDate(2024, 3, 14));
    EXPECT_EQ(h.ilk, QDate(2024, 3, 11));
    EXPECT_EQ(h.son, QDate(2024, 3, 17));
    ASSERT_EQ(h.tahsilat.RecordCount(), 19);
    ASSERT_EQ(h.odeme.RecordCount(), 19);
    // The field suffix counts weekdays from 1 for Monday; Saturday and Sunday share 6, in the
    // order they come.
    const auto cell = [](DataSet& d, int r, int g) {
        return d.rowValue(r, d.FieldByName(QStringLiteral("KODU%1").arg(g))).toString() + u'='
               + money(d.rowValue(r, d.FieldByName(QStringLiteral("TUTAR%1").arg(g))).toDouble());
    };
    EXPECT_EQ(cell(h.tahsilat, 0, 1), "C1 Pazartesi tahsilatı=100.00");
    EXPECT_EQ(cell(h.tahsilat, 0, 6), "C2 Cumartesi=60.00");
    EXPECT_EQ(cell(h.tahsilat, 1, 6), "Pazar=70.00");
    EXPECT_EQ(cell(h.odeme, 0, 3), "Çarşamba ödemesi=40.00");
    EXPECT_EQ(cell(h.tahsilat, 18, 2), "Salı 19=19.00");
    EXPECT_EQ(h.disaridaKalan, 1);
    // The totals count from 0, so index 1 is Tuesday, whose cells are KODU2 and TUTAR2. Only the
    // rows placed are summed: 1 + 2 + ... + 19 = 190; with the twentieth it would be 210.
    EXPECT_DOUBLE_EQ(h.tahsilatToplam[1], 190);
    // Days with fewer entries are padded, and a padded cell reads as empty text and zero.
    EXPECT_EQ(cell(h.tahsilat, 1, 1), "=0.00");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("hafta.pdf");
    QString design;
    // The design code is noted on the way, so the test can tell which layout was asked for besides
    // what was printed.
    auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { design = r.DizaynKodu; });
    raporYazdirSeam()(h.istek(nullptr));
    EXPECT_EQ(design, "R_ODEMEPLN_HAFTALIK");
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    // The printed amounts use a decimal comma, unlike money(). The 130,00 is the shared weekend
    // column, 60 + 70.
    for (const char* s : {"11.03.2024 - 17.03.2024", "HAFTALIK DETAY NAKİT AKIŞ RAPORU", "TAHSİLAT", "ÖDEME", "Pazartesi",
                          "Cumartesi/Pazar", "Pazartesi tahsilatı", "Salı 19", "190,00", "130,00", "40,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Salı 20"));
    EXPECT_FALSE(text.contains("Sonraki hafta"));
}

// "Haftalık Rapor" hands the list's daily rows over; the report keeps them after the list goes.
TEST_F(NakitAkis, TheWeeklyReportOpensFromTheListOnItsDailyRows)
{
    estimated(1, day(2024, 3, 16), "A", 100, "C1", "Kira");
    open();
    list->tbListeClick();
    list->tbRapor2Click();
    Tfodemepln_haftalik* w = nullptr;
    for (QWidget* x : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tfodemepln_haftalik*>(x)) w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tarih->date(), QDate(2024, 3, 15));
    // The list goes before the report is printed, so the report must hold its own copy of the
    // rows; a reference into the list's data set would dangle here.
    delete list.data();
    QStringList printed;
    // Stands in for the real printing and notes the report's name, so no output is produced.
    auto seen = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { printed << r.RaporAdi; });
    w->ToolButton3Click();
    EXPECT_EQ(printed, QStringList{"odemepln_haftalik"});
    // 16 March 2024 is a Saturday, hence the sixth column, in the week of the report's date, the
    // 15th.
    EXPECT_EQ(w->detay.tahsilat.rowValue(0, w->detay.tahsilat.FieldByName("KODU6")).toString(), "C1 Kira");
}

} // namespace
