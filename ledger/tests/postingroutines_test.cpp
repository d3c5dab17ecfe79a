/*
 * Checks the routines that turn a card, stock item, bank, VAT rate or set code into an account and
 * a cost centre, then the builder of line descriptions and the writer of voucher lines. Each test
 * inserts its own rows and compares exact results. The run cache is never passed to a routine: a
 * PostingRunCache works simply by being alive, so tests switch it on by filling an optional and
 * off by leaving the scope. The lookup table depends on the rows of seedLookups(), and a voucher
 * line with a number needs an open Transaction.
 */
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "ledger/postingroutines.h"
#include "ledger/tests/ledgerfixture.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

using namespace vx;

namespace {

// Seeds nothing by itself: a test that needs the rules calls seedLookups(), and the others insert
// just the rows they use, so a change to the seed touches the lookup tests alone.
class PostingRoutines : public vx::testing::LedgerTest {
protected:
    // The selectors are the columns that decide when a rule applies, such as a code range, a group
    // or a VAT rate. One left out does not appear in the insert at all, which is a different case
    // from one given as an empty string; the seed uses both.
    void rule(double refno, const char* set, const Params& selectors, const char* account, const char* centre,
              const char* aktif = "E")
    {
        Params p{{"REFNO", refno}, {"MODULKODU", set}, {"AKTIF", aktif}, {"HESAPKODU", account}, {"MASMERKOD", centre}};
        p.insert(p.end(), selectors.begin(), selectors.end());
        insert("MHENTEGRE", p);
    }
    void seedLookups()
    {
        // C001 also lies in the range of rule 3, so getting 120.01.001 for it shows that the
        // card's own account comes before the rules.
        insert("KART", {{"KODU", "C001"}, {"MUHKODU", "120.01.001"}, {"MASMERKOD", "M1"}, {"GRKOD", "A"}});
        // No account of its own, but a cost centre that must not survive the fallback.
        insert("KART", {{"KODU", "C050"}, {"MUHKODU", ""}, {"MASMERKOD", "MX"}, {"GRKOD", "A"}});
        // C500 is inserted without an account column and C600 with one of two blanks, so a missing
        // account and a blank one are both covered.
        insert("KART", {{"KODU", "C500"}, {"GRKOD", "A"}});
        insert("KART", {{"KODU", "C600"}, {"MUHKODU", "  "}, {"GRKOD", ""}});
        // Two ranges over C050: the lower REFNO applies. Neither has a group.
        rule(7, "30", {{"KODU", "C040"}, {"KODU2", "C060"}, {"GRKOD", ""}}, "120.07", "M7");
        // Inserted after rule 7 on purpose of order: C050 lies in C040..C060 and in C001..C099,
        // and the expected 120.03 can come only from comparing REFNO, not from the order of
        // insertion.
        rule(3, "30", {{"KODU", "C001"}, {"KODU2", "C099"}, {"GRKOD", ""}}, "120.03", "M3");
        // Has the lowest REFNO and the widest range, so if AKTIF were ignored it would win for
        // C050, and C500 would get 120.99 instead of its group's account.
        rule(1, "30", {{"KODU", "C000"}, {"KODU2", "C999"}}, "120.99", "M99", "H"); // not active
        // Group rules, read only through the group: both range codes empty.
        rule(9, "30", {{"KODU", ""}, {"KODU2", ""}, {"GRKOD", "A"}}, "120.0A", "MA");
        // No seeded card is in group 0. With a REFNO below that of rule 9 it would be taken for
        // C500 if the group were not compared, and C600, whose group is empty, must not land here
        // either.
        rule(2, "30", {{"KODU", ""}, {"KODU2", ""}, {"GRKOD", "0"}}, "120.00", "M0");
        rule(8, "30", {{"GRKOD", "A"}}, "120.0A-OLD", "", "H");

        // Sets read alone.
        rule(11, "64", {}, "320.64.01", "K1");
        // The expected answer for set 64 is this rule: here the highest active REFNO wins, the
        // reverse of the ranges above. Rule 13 is higher but not active, so it is passed over.
        rule(12, "64", {}, "320.64.02", "K2");
        rule(13, "64", {}, "320.64.99", "K9", "H");
        rule(14, "61", {}, "320.61.01", "", "H");

        // VAT.
        rule(20, "71", {{"KDVORAN", 18}}, "391.18", "V18");
        // Rate 8 exists in set 70 alone. Asking set 71 for it must give blanks, not borrow this
        // rule.
        rule(21, "70", {{"KDVORAN", 8}}, "191.08", "V08");

        // Stock.
        insert("STOK", {{"STOKKOD", "S1"}, {"SGRUP1", "G1"}, {"MUHKODUA", "153.A"}, {"MASMERKODA", "SA"},
                        {"MUHKODUS", "600.S"}, {"MASMERKODS", "SS"}, {"MUHKODUIA", "153.IA"}, {"MASMERKODIA", "SIA"},
                        {"MUHKODUIV", "610.IV"}, {"MASMERKODIV", "SIV"}});
        // S2 lies in S0..S9 and in group G1, T9 only in the group. S2 must get 153.R in set 01, so
        // a range comes before a group there, while T9 falls through to 153.G.
        insert("STOK", {{"STOKKOD", "S2"}, {"SGRUP1", "G1"}});
        insert("STOK", {{"STOKKOD", "T9"}, {"SGRUP1", "G1"}});
        rule(30, "01", {{"STOKKOD", "S0"}, {"STOKKOD2", "S9"}}, "153.R", "SR");
        rule(31, "01", {{"SGRUP1", "G1"}}, "153.G", "SG");
        rule(32, "04", {{"SGRUP1", "G1"}}, "610.G", "");

        // Banks: B1 with every slot filled, B2 with none.
        Params b1{{"BKODU", "B1"}};
        // The empty suffix stands for slot 50, whose columns are plain MUHKODU and MASMERKOD. So
        // MUHKODU holds 102.50 and MUHKODU52 holds 102.52, and a slot read from the wrong column
        // shows in the value.
        for (const char* s : {"", "52", "53", "55", "56", "41", "92", "93"}) {
            b1.push_back({QStringLiteral("MUHKODU") + s, QStringLiteral("102.%1").arg(*s ? s : "50")});
            b1.push_back({QStringLiteral("MASMERKOD") + s, QStringLiteral("BM%1").arg(*s ? s : "50")});
        }
        insert("BANKA", b1);
        insert("BANKA", {{"BKODU", "B2"}});
        double refno = 40;
        // B0..B9 covers both banks: B1 must still answer from its own columns, and B2, which has
        // none filled, from the rule, as R52 and RM52 for slot 52. The byte arrays behind the
        // constData() pointers live until the whole rule() call has ended, which is long enough.
        for (const char* s : {"50", "52", "53", "55", "56", "41", "92", "93"})
            rule(refno++, s, {{"BKODU", "B0"}, {"BKODU2", "B9"}}, (QStringLiteral("R") + s).toUtf8().constData(),
                 (QStringLiteral("RM") + s).toUtf8().constData());
    }
};

using Lookup = std::function<void(QString& account, QString& centre)>;

// One row of the lookup table: call runs a routine, account and centre are what it must leave in
// its two outputs.
struct LookupCase {
    std::string name;
    Lookup call;
    QString account;
    QString centre;
};

// Each lambda takes the account first and the cost centre second. mhStokHesapBul() wants them the
// other way round, so its lambdas pass m before a; keep that swap when adding a stock case, or the
// two expected values change places.
std::vector<LookupCase> lookupCases()
{
    std::vector<LookupCase> c{
        {"the card's own account and cost centre", [](QString& a, QString& m) { mhCariHesapBul("30", "C001", a, m); },
         "120.01.001", "M1"},
        {"a card inside two ranges: the lower REFNO", [](QString& a, QString& m) { mhCariHesapBul("30", "C050", a, m); },
         "120.03", "M3"},
        {"the same code in lower case", [](QString& a, QString& m) { mhCariHesapBul("30", "c050", a, m); }, "120.03",
         "M3"},
        {"outside every range, in group A", [](QString& a, QString& m) { mhCariHesapBul("30", "C500", a, m); },
         "120.0A", "MA"},
        {"a blank account and no group: no rule left blank is a catch-all",
         [](QString& a, QString& m) { mhCariHesapBul("30", "C600", a, m); }, "", ""},
        {"a card that does not exist", [](QString& a, QString& m) { mhCariHesapBul("30", "X999", a, m); }, "", ""},
        {"a blank card code", [](QString& a, QString& m) { mhCariHesapBul("30", "", a, m); }, "", ""},
        {"a set read alone with two active rules: the higher REFNO",
         [](QString& a, QString& m) { mhBaglantiHesapBul("64", a, m); }, "320.64.02", "K2"},
        {"set 61 without an active rule", [](QString& a, QString& m) { mhBaglantiHesapBul("61", a, m); }, "", ""},
        {"VAT rate 18 of set 71", [](QString& a, QString& m) { mhKdvHesapBul("71", 18, a, m); }, "391.18", "V18"},
        {"VAT rate 8 without a rule in set 71", [](QString& a, QString& m) { mhKdvHesapBul("71", 8, a, m); }, "", ""},
        {"a stock card's sales pair", [](QString& a, QString& m) { mhStokHesapBul("02", "S1", "Satış", m, a); },
         "600.S", "SS"},
        {"a stock card's purchase pair", [](QString& a, QString& m) { mhStokHesapBul("01", "S1", "Alış", m, a); },
         "153.A", "SA"},
        {"a stock card's returns-received pair",
         [](QString& a, QString& m) { mhStokHesapBul("03", "S1", "İade alınan", m, a); }, "153.IA", "SIA"},
        {"the returns-received kind in another case",
         [](QString& a, QString& m) { mhStokHesapBul("03", "S1", "İADE ALINAN", m, a); }, "153.IA", "SIA"},
        {"a stock card's returns-given pair",
         [](QString& a, QString& m) { mhStokHesapBul("04", "S1", "İade verilen", m, a); }, "610.IV", "SIV"},
        {"a stock item without accounts inside a range",
         [](QString& a, QString& m) { mhStokHesapBul("01", "S2", "Alış", m, a); }, "153.R", "SR"},
        {"a stock item outside the range, by its group",
         [](QString& a, QString& m) { mhStokHesapBul("01", "T9", "Alış", m, a); }, "153.G", "SG"},
        {"a group rule without a cost centre",
         [](QString& a, QString& m) { mhStokHesapBul("04", "S2", "İade verilen", m, a); }, "610.G", ""},
        {"a stock item that does not exist", [](QString& a, QString& m) { mhStokHesapBul("01", "ZZ", "Alış", m, a); },
         "", ""},
    };
    for (const char* s : {"50", "52", "53", "55", "56", "41", "92", "93"}) {
        // Captured by value below because the lambdas run long after this loop variable is gone; a
        // reference would dangle.
        const QString slot = QString::fromLatin1(s);
        c.push_back({"bank slot " + slot.toStdString() + " of the card",
                     [slot](QString& a, QString& m) { mhBankaHesapBul(slot, "B1", a, m); }, "102." + slot, "BM" + slot});
        c.push_back({"bank slot " + slot.toStdString() + " from its link rule",
                     [slot](QString& a, QString& m) { mhBankaHesapBul(slot, "B2", a, m); }, "R" + slot, "RM" + slot});
    }
    return c;
}

TEST_F(PostingRoutines, LookupsFromTheCardThenTheRules)
{
    seedLookups();
    // The same table runs twice, first straight from the database and then under one cache that
    // stays alive for the whole pass, so later cases also meet cards and sets already remembered
    // from earlier ones.
    for (bool cached : {false, true}) {
        std::optional<PostingRunCache> run;
        if (cached) run.emplace(db());
        // The results of the call before stay in the variables: a lookup must clear them.
        QString account = QStringLiteral("stale"), centre = QStringLiteral("stale");
        // Cases expecting blanks come after cases that found something, so a routine that returns
        // early without clearing its outputs fails here with the previous case's account.
        for (const LookupCase& c : lookupCases()) {
            SCOPED_TRACE(c.name + (cached ? " (run cache)" : ""));
            c.call(account, centre);
            EXPECT_EQ(account, c.account);
            EXPECT_EQ(centre, c.centre);
        }
    }
}

TEST_F(PostingRoutines, TheRunCacheReadsEachCardAndSetOnceAndIsDroppedAtTheEnd)
{
    seedLookups();
    QString a, m;
    {
        PostingRunCache run(db());
        mhCariHesapBul("30", "C050", a, m);
        // Counted after the first call, which is the one allowed to read the card and the rules of
        // set 30. The five repeats must send nothing.
        const qint64 before = db().statementsSent();
        for (int i = 0; i < 5; ++i) mhCariHesapBul("30", "C050", a, m);
        EXPECT_EQ(db().statementsSent(), before);
        EXPECT_EQ(a, "120.03");
        // A change during the run is not seen by it...
        db().exec("UPDATE KART SET MUHKODU='120.01.777' WHERE KODU='C050'");
        // The card now has an account of its own, which would win over the range. Still getting
        // 120.03 shows that the remembered card is used.
        mhCariHesapBul("30", "C050", a, m);
        EXPECT_EQ(a, "120.03");
    }
    EXPECT_EQ(PostingRunCache::current(), nullptr);
    // ...but by the next one.
    mhCariHesapBul("30", "C050", a, m);
    // With its own account filled, C050 also brings its own cost centre MX, which had to be
    // dropped while the account came from a rule.
    EXPECT_EQ(a, "120.01.777");
    EXPECT_EQ(m, "MX");
}

// Overlapping ranges, shared and single-code ends, missing ends, groups in mixed case and
// Turkish letters: the run's memory answers every code as the database's statements do.
TEST_F(PostingRoutines, TheRunCacheAnswersAsTheDatabaseDoes)
{
    // Mixed case and the Turkish pairs ı/I and i/İ are where a comparison in memory is most likely
    // to order or fold letters differently from the database. The empty code is in the list too,
    // so range ends and groups can be empty as well as absent.
    const QStringList codes{"A", "a1", "B", "b5", "C", "ç", "Ç9", "D", "I", "ı", "İ", "i2", "S", "ş", "Ş1", "Z", "z9", ""};
    quint32 seed = 7;
    // A small generator with a fixed seed gives the same 60 rules in each run, so a failure can be
    // repeated. The unsigned product wraps by design, the upper bits are used because the low ones
    // repeat quickly, and the result lies in 0..n-1.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(n));
    };
    // REFNO falls from 99 to 40 as i rises, so the rule inserted last has the lowest number. About
    // one rule in five is inactive, about one in six lacks each range end, and about one in three
    // has a group.
    for (int i = 1; i <= 60; ++i) {
        Params p{{"REFNO", 100 - i}, {"MODULKODU", "30"}, {"AKTIF", next(5) ? "E" : "H"},
                 {"HESAPKODU", QStringLiteral("H%1").arg(i)}, {"MASMERKOD", QStringLiteral("M%1").arg(i)}};
        if (next(6)) p.push_back({"KODU", codes[next(int(codes.size()))]});
        if (next(6)) p.push_back({"KODU2", codes[next(int(codes.size()))]});
        if (!next(3)) p.push_back({"GRKOD", codes[next(int(codes.size()))]});
        insert("MHENTEGRE", p);
    }
    // One card for each code used as a group, K0 with group A and so on. None has an account, so
    // the answer has to come from a rule.
    for (int i = 0; i < codes.size(); ++i)
        insert("KART", {{"KODU", QStringLiteral("K%1").arg(i)}, {"GRKOD", codes[i]}});
    QStringList plain, cached;
    for (bool withCache : {false, true}) {
        std::optional<PostingRunCache> run;
        if (withCache) run.emplace(db());
        QStringList& out = withCache ? cached : plain;
        // The ends themselves, and codes between and beyond them.
        for (const QString& c : codes + QStringList{"0", "A0", "a5", "B9", "Ca", "çz", "H", "ıa", "İz", "Sa", "şz", "ZZ"}) {
            QString a, m;
            mhCariHesapBul("30", c, a, m); // by its range: no card of that code
            out << c + u'=' + a + u'/' + m;
        }
        for (int i = 0; i < codes.size(); ++i) {
            QString a, m;
            mhCariHesapBul("30", QStringLiteral("K%1").arg(i), a, m); // K.. lies in ranges or in its group
            out << QStringLiteral("K%1=").arg(i) + a + u'/' + m;
        }
    }
    // Both passes ask in the same order, so the lists can be compared line by line, and each line
    // names its code, as in C=H12/M12.
    EXPECT_EQ(cached, plain);
    // Two lists of empty answers would also be equal. Rule accounts start with H, so this asks for
    // more than ten real hits.
    EXPECT_GT(plain.filter(QRegularExpression("=H")).size(), 10);
}

// The six words fill the key word arguments in order. Texts are plain UTF-8 literals and are
// converted where the case is run.
struct DescriptionCase {
    const char* name;
    const char* words[6];
    double refno;
    const char* code;
    const char* description;
    const char* document;
    const char* expected;
};

TEST_F(PostingRoutines, LineDescriptionFromTheKeyWords)
{
    insert("KART", {{"KODU", "C001"}, {"FIRMA", "Örnek Ticaret A.Ş."}});
    // A comma belongs to a recognised key word, not to its text: an empty ACIKLAMA before EVRAKNO
    // gives ",E-1", while a blank or unknown word adds neither text nor comma. References are
    // written in full, with no exponent for 10000000 and a point for 1234.5.
    const DescriptionCase cases[] = {
        {"date, reference, code", {"TARIH", "REFNO", "KODU", "", "", ""}, 1234, "C001", "", "", "15.01.2024,Fat.Ref:1234,C001"},
        {"the name with an empty code", {"REFNO", "", "", "", "", "FIRMA"}, 1234, "", "", "", "Fat.Ref:1234,"},
        {"the name of the card", {"KODU", "FIRMA", "", "", "", ""}, 1234, "C001", "", "", "C001,Örnek Ticaret A.Ş."},
        {"the name of a card that does not exist", {"FIRMA", "KODU", "", "", "", ""}, 1, "C999", "", "", ",C999"},
        {"an unknown key word adds nothing", {"REFNO", "XYZ", "KODU", "", "", ""}, 1234, "C001", "", "",
         "Fat.Ref:1234,C001"},
        {"an empty item keeps its comma", {"ACIKLAMA", "EVRAKNO", "", "", "", ""}, 1, "", "", "E-1", ",E-1"},
        {"an empty first key word", {"", "ACIKLAMA", "EVRAKNO", "", "", ""}, 1, "", "Tahsilat", "E-1", "Tahsilat,E-1"},
        {"blanks around a key word", {" EVRAKNO ", "", "", "", "", ""}, 1, "", "", "E-1", "E-1"},
        {"no key word", {"", "", "", "", "", ""}, 1, "C001", "x", "y", ""},
        {"a fractional reference", {"REFNO", "", "", "", "", ""}, 1234.5, "", "", "", "Fat.Ref:1234.5"},
        {"a large reference", {"REFNO", "", "", "", "", ""}, 10000000, "", "", "", "Fat.Ref:10000000"},
        {"every key word", {"REFNO", "TARIH", "ACIKLAMA", "EVRAKNO", "KODU", "FIRMA"}, 7, "C001", "Ödeme", "A-9",
         "Fat.Ref:7,15.01.2024,Ödeme,A-9,C001,Örnek Ticaret A.Ş."},
    };
    for (bool cached : {false, true}) {
        std::optional<PostingRunCache> run;
        if (cached) run.emplace(db());
        for (const DescriptionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cached ? " (run cache)" : ""));
            // Even the case without key words must overwrite this with an empty text.
            QString out = QStringLiteral("stale");
            // The date carries an extra hour, so a time part slipping into the text would break
            // the expected 15.01.2024.
            mhSatirAciklamasi("Fat.Ref:", c.words[0], c.words[1], c.words[2], c.words[3], c.words[4], c.words[5],
                              c.refno, vx::testing::day(2024, 1, 15).addSecs(3600), QString::fromUtf8(c.description),
                              c.document, c.code, out);
            EXPECT_EQ(out, QString::fromUtf8(c.expected));
        }
    }
}

TEST_F(PostingRoutines, TheNameIsReadOnlyWhenAKeyWordAsksForIt)
{
    insert("KART", {{"KODU", "C001"}, {"FIRMA", "Örnek"}});
    QString out;
    const qint64 before = db().statementsSent();
    mhSatirAciklamasi("Ch.Ref:", "REFNO", "KODU", "", "", "", "", 5, vx::testing::day(2024, 1, 15), "", "", "C001", out);
    // Here the name is asked for, but the code is only blanks, so there is nothing to look up: the
    // item stays empty and keeps its comma. The statement count below covers both calls.
    mhSatirAciklamasi("Ch.Ref:", "REFNO", "FIRMA", "", "", "", "", 5, vx::testing::day(2024, 1, 15), "", "", "  ", out);
    EXPECT_EQ(db().statementsSent(), before);
    EXPECT_EQ(out, "Ch.Ref:5,");
}

class VoucherLine : public PostingRoutines {
protected:
    // The amounts differ from one another, 10 in currency and 305 at the rate of 30.5, so values
    // landing in the wrong column show in lines().
    void add(double fisno, const QString& aciklama, int ba = 1, int satir = 3)
    {
        mhFisSatirEkle("54", "120.01.001", "M1", fisno, vx::testing::day(2024, 1, 15), aciklama, "USD", 30.5, 0, 10,
                       0, 305, ba, satir, 2.5);
    }
    // Ordered by REFNO so that a new line comes after the older ones. The description and the date
    // are left out and read separately by the test that needs them.
    QStringList lines()
    {
        return rows("SELECT REFNO, FISNO, FISTURU, HESAPKODU, MASMERKOD, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, "
                    "ALACAKTL, BA, SATIRNO, MIKTAR FROM MHFISH ORDER BY REFNO");
    }
};

TEST_F(VoucherLine, WritesTheLineInTheCallersTransaction)
{
    insert("MHFISH", {{"REFNO", 41}, {"FISNO", 9}});
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "run cache" : "no cache");
        // Removes the line of the first pass so that each pass ends with two rows. That line had
        // REFNO 42, yet the second pass expects 43: a number once given is not used again.
        db().exec("DELETE FROM MHFISH WHERE FISNO=12");
        std::optional<PostingRunCache> run;
        if (cached) run.emplace(db());
        Transaction t(db());
        add(12, QString(300, u'ş'));
        t.commit();
        const QStringList all = lines();
        ASSERT_EQ(all.size(), 2);
        // The counter starts above the lines there are.
        EXPECT_EQ(all[1].section(u'|', 0, 0).toDouble(), cached ? 43 : 42);
        EXPECT_EQ(all[1].section(u'|', 1), "12|54|120.01.001|M1|USD|30.5|0|10|0|305|1|3|2.5");
        // The 300 letters are cut to 255 characters, not bytes; ş takes two bytes in UTF-8, so a
        // cut by bytes would give a shorter text.
        EXPECT_EQ(value("SELECT ACIKLAMA FROM MHFISH WHERE FISNO=12").toString(), QString(255, u'ş'));
        EXPECT_EQ(value("SELECT TARIH FROM MHFISH WHERE FISNO=12").toDateTime().date(), QDate(2024, 1, 15));
    }
}

TEST_F(VoucherLine, ARolledBackRunLeavesNoLineAndNoVoucherNumberWritesNothing)
{
    {
        // Left without a commit, so the end of the block rolls it back. The count of 2 inside
        // shows that the lines had been written before they vanished.
        Transaction t(db());
        add(12, "Tahsilat");
        add(12, "Tahsilat", 0, 4);
        EXPECT_EQ(count("MHFISH"), 2);
    }
    EXPECT_EQ(count("MHFISH"), 0);
    {
        Transaction t(db());
        add(0, "Tahsilat");
        t.commit();
    }
    EXPECT_EQ(count("MHFISH"), 0);
    // Without a voucher number not even outside a transaction is it an error.
    EXPECT_NO_THROW(add(0, "Tahsilat"));
}

TEST_F(VoucherLine, ALineOutsideATransactionOrAFailedInsertRaises)
{
    EXPECT_THROW(add(12, "Tahsilat"), DbError);
    EXPECT_EQ(count("MHFISH"), 0);
    Transaction t(db());
    // A transaction is open this time, so the raise can only come from the insert into the dropped
    // table.
    db().exec("DROP TABLE MHFISH");
    EXPECT_THROW(add(12, "Tahsilat"), DbError);
}

} // namespace
