/*
 * Posts cheque and note slips through the integration run and checks which two accounts each paper
 * reaches. A slip is a CEKB header whose CEKH movements point at CEKM cards; slip() writes all
 * three, run() lists January 2024 and posts, and the tests read the lines, line keys and back
 * links. Source 2 posts the slips as cheques and source 6 as notes from the same tables, so one
 * case table serves both, with the accounts translated. The tests then cover merging, currencies,
 * absent cards and daily vouchers.
 */
#include "ledger/tests/integrationfixture.h"

#include <initializer_list>

using namespace vx;

namespace {

QDateTime at(int m, int d)
{
    return QDateTime(QDate(2024, m, d), QTime(10, 0));
}

// One paper of a slip: its portfolio number, whether it is the firm's own, its amount in its
// currency and in local currency. Without a card it is a movement whose card is missing.
struct Paper {
    // Joins the movement in CEKH to the card in CEKM.
    double erefno;
    bool own = false;
    double amount = 250;
    const char* currency = "TL";
    // The rate of a foreign paper follows from this: 3250 local for 100 dollars gives 32.5.
    double local = 250;
    bool card = true;
};

// Cheque and note slips: the slip's bank B1 with its collection and own-paper slots, the
// papers drawn on bank B2, the sets of firm, customer and bounced papers as link rules.
class PaperPosting : public vx::testing::IntegrationTest {
protected:
    PaperPosting()
    {
        param("MUH_KASAKODU", "100.09");
        // The slots ending in 2 are for collection and those ending in 3 for own papers; 52 and 53
        // serve cheques, 92 and 93 notes. B1 gets own-paper accounts too, 103.53 and 103.93, so
        // that reading the slip's bank where the paper's bank B2 is due would show in the result.
        db().exec("UPDATE BANKA SET MUHKODU52='101.52', MUHKODU53='103.53', MUHKODU92='101.92', "
                  "MUHKODU93='103.93' WHERE BKODU='B1'");
        db().exec("UPDATE BANKA SET MUHKODU53='103.B2', MASMERKOD53='MB2', MUHKODU93='103.N2' WHERE BKODU='B2'");
        // Sets 60, 61 and 64 are read for cheques, 80, 81 and 84 for notes.
        const std::pair<const char*, const char*> sets[] = {{"60", "101.60"}, {"61", "101.61"}, {"64", "101.64"},
                                                            {"80", "121.80"}, {"81", "121.81"}, {"84", "121.84"}};
        double refno = 1;
        for (const auto& [set, account] : sets)
            insert("MHENTEGRE", {{"REFNO", refno++}, {"MODULKODU", set}, {"AKTIF", "E"}, {"HESAPKODU", account},
                                 {"MASMERKOD", ""}});
    }

    // A slip moving its papers.
    void slip(double borefno, const char* kind, const QDateTime& date, std::initializer_list<Paper> papers,
              const char* kodu = "C001")
    {
        // The header gets no amount and is in TL whatever its papers are, so the posted amount and
        // currency have to come from the cards.
        insert("CEKB", {{"BOREFNO", borefno}, {"ISLEMTUR", kind}, {"TARIH", date}, {"BKODU", "B1"}, {"KODU", kodu},
                       {"ACIKLAMA", "Bordro"}, {"EVRAK", "E1"}, {"DOVKOD", "TL"}});
        for (const Paper& p : papers) {
            // The movement is written even when the card is not, which is how a test builds a
            // paper without its card.
            insert("CEKH", {{"EHREFNO", ++m_movement}, {"EREFNO", p.erefno}, {"BOREFNO", borefno}, {"DURUM", kind}});
            if (p.card)
                insert("CEKM", {{"EREFNO", p.erefno}, {"BKODU", "B2"}, {"FIRCEK", p.own ? "E" : "H"},
                               {"TUTAR", p.amount}, {"DOVKOD", p.currency}, {"TUTARTL", p.local}});
        }
    }
    // Bank slots and link rules stay. m_movement is not reset either, so movement keys never
    // repeat within a test.
    void clear()
    {
        for (const char* t : {"MHFISH", "MHFISM", "MHFISM_LOG", "MHFISH_LOG", "CEKB", "CEKH", "CEKM"})
            db().exec(QStringLiteral("DELETE FROM ") + t);
    }
    // Merging is on by default here; tests that look at the lines of single papers turn it off.
    std::unique_ptr<IntegrationRun> run(int source, int period = OnGunluk, bool merge = true, bool currency = false)
    {
        auto r = listed(source, QDate(2024, 1, 1), QDate(2024, 1, 31), period);
        r->SatirBirlestir = merge;
        r->DovizGrupla = currency;
        EXPECT_TRUE(r->btnfisolusturClick());
        return r;
    }
    QStringList keys(const IntegrationRun& r)
    {
        QStringList out;
        for (const EntFisSatiri& s : r.tmpFish) out << QString::number(s.REFNO);
        return out;
    }

    // Last movement key given out, counted over all slips of a test.
    double m_movement = 0;
};

// Cheques and notes, both slips of the cheque tables: the cheque accounts of the cases read
// as the note's own.
struct Papers {
    int source;
    QString origin, prefix;
    QHash<QString, QString> accounts;
};

// The cheque entry needs no translation, so its table is empty. Accounts absent from the note
// table, such as 120.01, 102.01 and XXX, are the same for both.
const Papers kPapers[] = {
    {2, "E", "ÇekB.Ref:", {}},
    {6, "S", "SenetB.Ref:",
     {{"101.52", "101.92"}, {"103.B2", "103.N2"}, {"101.60", "121.80"}, {"101.61", "121.81"}, {"101.64", "121.84"}}},
};

TEST_F(PaperPosting, EverySlipKindPostsEachPaperOnItsTwoAccounts)
{
    struct Case {
        const char* kind;
        bool own;
        QString debit, credit;
    };
    // Cheque accounts: B1 102.01, its collection slot 101.52; B2's own-paper slot 103.B2;
    // sets 60 101.60, 61 101.61, 64 101.64; the card 120.01; the cash account 100.09.
    const Case cases[] = {
        {"51", false, "101.61", "120.01"}, {"52", true, "120.01", "103.B2"},  {"52", false, "120.01", "101.60"},
        {"53", false, "101.52", "101.61"}, {"55", false, "120.01", "101.61"}, {"56", false, "100.09", "101.61"},
        {"57", false, "102.01", "101.52"}, {"58", false, "101.64", "101.60"}, {"59", false, "101.64", "101.52"},
        {"60", false, "101.61", "120.01"}, {"61", false, "101.61", "101.52"}, {"62", false, "101.64", "120.01"},
        {"64", true, "103.B2", "120.01"},  {"64", false, "XXX", "120.01"},    {"65", true, "103.B2", "102.01"},
        {"65", false, "120.01", "XXX"},
    };
    for (const Papers& p : kPapers) {
        for (const Case& c : cases) {
            const std::string name = p.origin.toStdString() + " " + c.kind + (c.own ? " own" : " customer's");
            clear();
            // The paper has key 9 and the slip key 1, so the key 1 expected in a warning can only
            // be the slip's.
            slip(1, c.kind, at(1, 5), {{9, c.own}});
            auto r = run(p.source);
            // The second argument returns the account itself when it has no translation. For kind
            // 53 as a note, 101.52 becomes 101.92 and 101.61 becomes 121.81.
            const QString debit = p.accounts.value(c.debit, c.debit), credit = p.accounts.value(c.credit, c.credit);
            EXPECT_EQ(vouchers(), QStringList{"54|2024-01-10|" + p.origin + "|250|250"}) << name;
            EXPECT_EQ(lines(), (QStringList{"54|" + debit + "|0|1|250|0|250|0|TL|1",
                                            "54|" + credit + "|1|2|0|250|0|250|TL|1"}))
                << name;
            EXPECT_EQ(value("SELECT MHFISNO FROM CEKB").toDouble(), value("SELECT FISNO FROM MHFISM").toDouble())
                << name;
            QStringList warned;
            for (const EntUyari& u : r->tmpUyari) warned << u.UYARI + u'|' + QString::number(u.REFNO);
            // A side without an account is still posted, on XXX, and brings exactly one warning;
            // the slip is marked as posted all the same.
            const bool empty = c.debit == "XXX" || c.credit == "XXX";
            EXPECT_EQ(warned, empty ? QStringList{"Muh.kodu boş. " + p.prefix + "1,Bordro|1"} : QStringList()) << name;
        }
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(PaperPosting, CostCentresComeWithTheirAccounts)
{
    // A collection from the portfolio takes the cash account with the card's cost centre;
    // an own cheque endorsed credits the paper bank's slot with its cost centre.
    slip(1, "56", at(1, 5), {{9}});
    slip(2, "52", at(1, 5), {{10, true}});
    // Unmerged, so the four lines stay in slip order and each cost centre can be read beside its
    // account.
    run(2, OnGunluk, false);
    EXPECT_EQ(rows("SELECT HESAPKODU, MASMERKOD FROM MHFISH ORDER BY REFNO"),
              (QStringList{"100.09|M1", "101.61|", "120.01|M1", "103.B2|MB2"}));
}

TEST_F(PaperPosting, PapersOfASlipMergeOrKeepTheirLines)
{
    // A portfolio entry of two customer cheques of 500 and 700, and another slip after it.
    slip(1, "51", at(1, 5), {{1, false, 500, "TL", 500}, {2, false, 700, "TL", 700}});
    // Another customer's slip, so that merging can join the debits of both slips but must keep
    // their credits apart.
    slip(2, "51", at(1, 6), {{3, false, 100, "TL", 100}}, "C002");
    {
        auto r = run(2, OnGunluk, false);
        EXPECT_EQ(lines(), (QStringList{"54|101.61|0|1|500|0|500|0|TL|1", "54|120.01|1|2|0|500|0|500|TL|1",
                                        "54|101.61|0|3|700|0|700|0|TL|1", "54|120.01|1|2|0|700|0|700|TL|1",
                                        "54|101.61|0|1|100|0|100|0|TL|1", "54|120.02|1|2|0|100|0|100|TL|1"}));
        EXPECT_EQ(keys(*r), (QStringList{"1", "2", "3", "4", "5", "6"})) << "keys count the papers of the run";
        ASSERT_EQ(r->tmpFish2.size(), 2u);
        EXPECT_EQ(r->tmpFish2[0].REFNO, 1);
        // The first slip used keys 1 to 4 for two papers of two lines each, so the second links
        // through 5.
        EXPECT_EQ(r->tmpFish2[1].REFNO, 5);
    }
    // Not clear(), which would delete the slips too. Setting MHFISNO back to 0 makes the same
    // slips listable for the merged run.
    db().exec("DELETE FROM MHFISH");
    db().exec("DELETE FROM MHFISM");
    db().exec("UPDATE CEKB SET MHFISNO=0");
    auto r = run(2);
    // The debit joins 500, 700 and 100 into 1300. The credits follow the cards: 500 + 700 = 1200
    // for C001 and 100 for C002.
    EXPECT_EQ(lines(), (QStringList{"54|101.61|0|1|1300|0|1300|0|TL|1", "54|120.01|1|2|0|1200|0|1200|TL|1",
                                    "54|120.02|1|2|0|100|0|100|TL|1"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM CEKB WHERE MHFISNO=(SELECT MAX(FISNO) FROM MHFISM)").toInt(), 2);
    EXPECT_EQ(count("MHFISM"), 1);
}

TEST_F(PaperPosting, AForeignPaperKeepsItsCurrencyAndRate)
{
    // Both slips share accounts and a voucher, so currency alone keeps their lines apart although
    // merging is on.
    slip(1, "51", at(1, 5), {{1, false, 100, "USD", 3250}});
    slip(2, "51", at(1, 6), {{2, false, 500, "TL", 500}});
    run(2, OnGunluk, true, true);
    EXPECT_EQ(lines(), (QStringList{"54|101.61|0|1|100|0|3250|0|USD|32.5", "54|120.01|1|2|0|100|0|3250|USD|32.5",
                                    "54|101.61|0|1|500|0|500|0|TL|1", "54|120.01|1|2|0|500|0|500|TL|1"}));
}

TEST_F(PaperPosting, APaperWithoutItsCardIsSkippedAndASlipWithoutPapersStaysUnposted)
{
    // The first paper lacks its card, so only the 300 is posted, and the skipped paper uses up no
    // line key.
    slip(1, "51", at(1, 5), {{1, false, 250, "TL", 250, false}, {2, false, 300, "TL", 300}});
    slip(2, "51", at(1, 6), {});
    auto r = run(6, OnGunluk, false);
    EXPECT_EQ(lines(), (QStringList{"54|121.81|0|1|300|0|300|0|TL|1", "54|120.01|1|2|0|300|0|300|TL|1"}));
    EXPECT_EQ(keys(*r), (QStringList{"1", "2"}));
    EXPECT_EQ(rows("SELECT BOREFNO, COALESCE(MHFISNO, 0) FROM CEKB ORDER BY BOREFNO"), (QStringList{"1|1", "2|0"}));
    // Listing again shows the effect on the user: the slip without papers is still offered, the
    // posted one is not.
    auto again = listed(6, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(listedKeys(*again), QStringList{"2"});
}

TEST_F(PaperPosting, DailyVouchersHoldEachDaysSlips)
{
    slip(1, "51", at(1, 5), {{1}});
    slip(2, "55", at(1, 6), {{2}});
    slip(3, "51", at(1, 6), {{3}});
    run(2, Gunluk);
    // The two slips of 6 January add up to 500 in one voucher although their kinds, 51 and 55,
    // differ.
    EXPECT_EQ(vouchers(), (QStringList{"54|2024-01-05|E|250|250", "54|2024-01-06|E|500|500"}));
    EXPECT_EQ(rows("SELECT BOREFNO, MHFISNO FROM CEKB ORDER BY BOREFNO"), (QStringList{"1|1", "2|2", "3|2"}));
}

} // namespace
