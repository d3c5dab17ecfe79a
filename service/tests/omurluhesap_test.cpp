/*
 * Checks how arz_omurluHesaplaBag fills the derived columns of OTAKIP from sales in STOKHAR, life
 * per unit in STOK and meter readings in NUMARATORM and NUMARATORH. The tests insert source rows
 * through the fixture's helpers, run the routine for a customer and system number, then read
 * OTAKIP back and compare. A table of cases covers the rules for a single part, and a derived
 * fixture with three ready systems covers scope, letter case, skipped writes and transactions. The
 * last test uses generated data to compare one pass over every row with a run per system.
 */
#include "service/omurluhesap.h"

#include "core/sistembakim.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/dialect.h"
#include "service/registerforms.h"
#include "service/tests/printers.h"
#include "core/tests/businessfixture.h"

#include <QRandomGenerator>

#include <optional>

using namespace vx;

namespace {

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// The database may hand a date back as a QDateTime or as text, so both are brought to an ISO date.
// NULL gets its own word, which lets an expected row tell a cleared date from a set one.
QString gun(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    const QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    return t.date().toString(Qt::ISODate);
}

// Cases fill this by position, so the member order matters. The quantity that counts is miktar
// times carpan: {"T1", s1, 2, 3} supplies 6 units. A row with "Alış" as fisTuru supplies none.
struct Satis {
    const char* stokKod;
    QDateTime tarih;
    double miktar;
    double carpan = 1;
    const char* fisTuru = "Satış";
};
struct Okuma {
    QDateTime tarih;
    int num1;
    double refNo = 0; // 0: numbered in order
};
// Filled by position too: a member added in the middle would shift the expected values of the
// cases. shMiktar also steers the comparison, because a value above 0 tells the test that a sale
// was counted.
struct Beklenen {
    const char* shTarih; // ISO date or "NULL"
    int shMiktar;
    int num1;
    int degisimNo;
    const char* degisimTar; // ISO date or "NULL"
    int numSon2;
    const char* shsKodu = "T1";
    int ortOmur = -1; // -1: not checked
};
// Describes one OTAKIP row before the run, its source rows and the result. The cases use
// designated initializers, which must follow the declaration order, and name just the fields that
// differ from these defaults.
struct Durum {
    const char* ad;
    // "H" counts the latest sale's units from the larger of the reading at that sale and the
    // carried-over one: 10000 + 1 * 3000 = 13000. "E" counts the units of the sales together from
    // the carried-over reading: 500 + 3 * 3000 = 9500.
    const char* kural = "H";
    // std::nullopt is stored as SQL NULL, while 0 is stored as a number, so the two are separate
    // inputs.
    std::optional<int> devirNo = 0;
    QDateTime devirTar = {};
    // Above 0 it takes precedence over stokOmurGun. With 90 here and 30 on the stock card, the
    // change date lies 90 days after the sale.
    int cbOmurGun = 0;
    // Decides whether cbOmurGun is multiplied by the quantity. For 2 units sold on 2024-01-10 at
    // 90 days, "H" adds 90 days and gives 2024-04-09, while "E" adds 2 * 90 = 180 and gives
    // 2024-07-08.
    const char* cbOmurHes = "";
    int stokOmurGun = 0;
    // Stands in NUM1 before the run and serves as the reading at the sale when no reading was
    // taken by then: 700 + 1 * 3000 = 3700.
    int num1Eski = 0;
    int ortOmur = 0;
    std::vector<Satis> satislar = {};
    std::vector<Okuma> okumalar = {};
    Beklenen beklenen = {};
};

class OmurluHesapTest : public vx::testing::BusinessTest {
protected:
    OmurluHesapTest() : BusinessTest({"STOK", "STOKHAR", "OTAKIP", "NUMARATORM", "NUMARATORH", "TEKNIKT"}) {}

    void stok(const QString& kod, const QString& omurkod, int omurGun, int omurAdet)
    {
        insert("STOK", {{"STOKKOD", kod}, {"OMURKOD", omurkod}, {"OMURGUN", omurGun}, {"OMURADET", omurAdet}});
    }
    void parca(const QString& kodu, const QString& sisno, const QString& omurkod, const Params& more = {})
    {
        Params p{{"KODU", kodu}, {"SISNO", sisno}, {"OMURKOD", omurkod}};
        p.insert(p.end(), more.begin(), more.end());
        insert("OTAKIP", p);
    }
    void satis(const QString& kodu, const QString& sisno, const QString& stokKod, const QDateTime& t, double miktar,
               double carpan = 1, const QString& tur = QStringLiteral("Satış"))
    {
        insert("STOKHAR", {{"REFNO", ++refNo}, {"FISTURU", tur}, {"KODU", kodu}, {"SISNO", sisno}, {"STOKKOD", stokKod},
                           {"TARIH", t}, {"MIKTAR", miktar}, {"BCARPAN", carpan}});
    }
    void okuma(const QString& kodu, const QString& sisno, const QDateTime& t, int num1, double ref = 0)
    {
        // A reading takes two rows, a header with the date and a line with the meter value, joined
        // by this FISNO.
        const double fis = ++refNo;
        insert("NUMARATORM", {{"FISNO", fis}, {"KODU", kodu}, {"TARIH", t}});
        insert("NUMARATORH", {{"REFNO", ref > 0 ? ref : ++refNo}, {"FISNO", fis}, {"SISNO", sisno}, {"NUM1", num1}});
    }
    // One part's derived columns as text.
    QString satir(const QString& kodu, const QString& sisno, const QString& omurkod)
    {
        Query q(db(), QStringLiteral("select * from OTAKIP where KODU=:K and SISNO=:S and OMURKOD=:O"));
        q.bind({{"K", kodu}, {"S", sisno}, {"O", omurkod}});
        q.exec();
        // A missing row yields a text that no expected row equals, so it cannot pass for a row of
        // zeros.
        if (!q.next()) return QStringLiteral("yok");
        // Each arg call replaces the lowest markers still left, so the calls below must keep the
        // order of the numbers. The expected text in the case test uses the same pattern, and the
        // two have to change together.
        return QStringLiteral("SH %1 %2 %3 | NUM1 %4 | DEGISIM %5 %6 | SON %7 | ST %8 %9 | ORT %10")
            .arg(gun(q.value("SHTARIH")), q.text("SHSKODU"))
            .arg(q.value("SHMIKTAR").toDouble())
            .arg(q.value("NUM1").toInt())
            .arg(q.value("DEGISIMNO").toInt())
            .arg(gun(q.value("DEGISIMTAR")))
            .arg(q.value("NUMSON2").toInt())
            .arg(q.value("STOMURGUN").toInt())
            .arg(q.value("STOMURADET").toInt())
            .arg(q.value("ORTOMUR").toInt());
    }
    // Every part of the table, one line each, in key order.
    QStringList hepsi()
    {
        QStringList out;
        Query q(db(), QStringLiteral("select KODU,SISNO,OMURKOD from OTAKIP order by KODU,SISNO,OMURKOD"));
        q.exec();
        // The keys are collected first, so the walk over the table is finished before satir runs a
        // query for each of them.
        std::vector<std::array<QString, 3>> keys;
        while (q.next()) keys.push_back({q.text("KODU"), q.text("SISNO"), q.text("OMURKOD")});
        for (const auto& k : keys) out << k[0] + '/' + k[1] + '/' + k[2] + ": " + satir(k[0], k[1], k[2]);
        return out;
    }

    // One counter numbers sales, reading headers and reading lines, which keeps generated numbers
    // distinct. It runs on from case to case and is not reset when the rows are deleted.
    double refNo = 0;
};

// --- One part: the cases of the rules ---------------------------------------------------

TEST_F(OmurluHesapTest, OnePartAsTheRulesCompute)
{
    const QDateTime s1 = day(2024, 1, 10), s2 = day(2024, 2, 10);
    // Stock code T1 gives 3000 copies a unit throughout, so an expected change reading is a
    // starting reading plus units times 3000. Without a counted sale it is the carried-over
    // reading itself, such as 5000 in the first case.
    const std::vector<Durum> durumlar = {
        {.ad = "never supplied, delivered with 5000 copies, read at 5200",
         .devirNo = 5000,
         .okumalar = {{day(2024, 2, 1), 5200}},
         .beklenen = {"NULL", 0, 0, 5000, "NULL", 5200, ""}},
        {.ad = "rule H, two sales: the latest counts from the reading at it",
         .satislar = {{"T1", s1, 2}, {"T1", s2, 1}},
         .okumalar = {{day(2024, 1, 5), 4000}, {day(2024, 2, 9), 10000}, {day(2024, 3, 1), 11000}},
         .beklenen = {"2024-02-10", 1, 10000, 13000, "NULL", 11000}},
        {.ad = "rule E, two sales: every unit counts from the carried-over reading",
         .kural = "E",
         .devirNo = 500,
         .satislar = {{"T1", s1, 2}, {"T1", s2, 1}},
         .okumalar = {{day(2024, 2, 9), 10000}},
         .beklenen = {"2024-02-10", 3, 10000, 9500, "NULL", 10000}},
        {.ad = "rule H, carried-over reading above the reading at the sale",
         .devirNo = 20000,
         .satislar = {{"T1", s2, 1}},
         .okumalar = {{day(2024, 2, 9), 10000}},
         .beklenen = {"2024-02-10", 1, 10000, 23000, "NULL", 10000}},
        {.ad = "90 days a unit for the system, CBOMURHES H: 90 days after the sale",
         .cbOmurGun = 90,
         .cbOmurHes = "H",
         .stokOmurGun = 30,
         .satislar = {{"T1", s1, 2}},
         .beklenen = {"2024-01-10", 2, 0, 6000, "2024-04-09", 0}},
        {.ad = "90 days a unit for the system, CBOMURHES E: 180 days",
         .cbOmurGun = 90,
         .cbOmurHes = "E",
         .satislar = {{"T1", s1, 2}},
         .beklenen = {"2024-01-10", 2, 0, 6000, "2024-07-08", 0}},
        {.ad = "the stock card's days per unit without days of the system",
         .stokOmurGun = 30,
         .satislar = {{"T1", s1, 2}},
         .beklenen = {"2024-01-10", 2, 0, 6000, "2024-03-10", 0}},
        {.ad = "no life in days: no change date",
         .satislar = {{"T1", s1, 2}},
         .beklenen = {"2024-01-10", 2, 0, 6000, "NULL", 0}},
        {.ad = "no life in days: the carried-over date",
         .devirTar = day(2024, 6, 1),
         .satislar = {{"T1", s1, 2}},
         .beklenen = {"2024-01-10", 2, 0, 6000, "2024-06-01", 0}},
        {.ad = "a computed date before the carried-over one takes the carried-over one",
         .devirTar = day(2024, 6, 1),
         .stokOmurGun = 10,
         .satislar = {{"T1", s1, 1}},
         .beklenen = {"2024-01-10", 1, 0, 3000, "2024-06-01", 0}},
        {.ad = "readings of 0 are ignored",
         .satislar = {{"T1", s2, 1}},
         .okumalar = {{day(2024, 2, 1), 7000}, {day(2024, 2, 9), 0}, {day(2024, 3, 1), 0}},
         .beklenen = {"2024-02-10", 1, 7000, 10000, "NULL", 7000}},
        {.ad = "no reading at all, rule H: from the carried-over reading",
         .devirNo = 100,
         .satislar = {{"T1", s2, 1}},
         .beklenen = {"2024-02-10", 1, 0, 3100, "NULL", 0}},
        {.ad = "no reading before the sale: the part's last meter stays",
         .num1Eski = 700,
         .satislar = {{"T1", s1, 1}},
         .okumalar = {{day(2024, 1, 11), 900}},
         .beklenen = {"2024-01-10", 1, 700, 3700, "NULL", 900}},
        {.ad = "the sold stock code has no card: nothing was supplied",
         .devirNo = 50,
         .satislar = {{"YOK", s2, 1}},
         .okumalar = {{day(2024, 2, 9), 9000}},
         .beklenen = {"NULL", 0, 0, 50, "NULL", 9000, ""}},
        {.ad = "quantities in base units; purchases do not count",
         .satislar = {{"T1", s1, 2, 3}, {"T1", s2, 5, 1, "Alış"}},
         .beklenen = {"2024-01-10", 6, 0, 18000, "NULL", 0}},
        {.ad = "readings of one date: the later line is the latest",
         .satislar = {{"T1", s1, 1}},
         .okumalar = {{day(2024, 1, 9), 9500, 900}, {day(2024, 1, 9), 9000, 800}},
         .beklenen = {"2024-01-10", 1, 9500, 12500, "NULL", 9500}},
        {.ad = "an average life once given is kept",
         .ortOmur = 4000,
         .satislar = {{"T1", s1, 1}},
         .beklenen = {"2024-01-10", 1, 0, 3000, "NULL", 0, "T1", 4000}},
        {.ad = "an average life of 0 takes the stock card's copies",
         .satislar = {{"T1", s1, 1}},
         .beklenen = {"2024-01-10", 1, 0, 3000, "NULL", 0, "T1", 3000}},
        {.ad = "a NULL carried-over reading sets no floor",
         .devirNo = std::nullopt,
         .beklenen = {"NULL", 0, 0, 0, "NULL", 0, ""}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The cases share one test body and one database, so rows left by the previous case would
        // count as sales or readings of the next.
        for (const char* t : {"OTAKIP", "STOK", "STOKHAR", "NUMARATORM", "NUMARATORH"})
            db().exec(QStringLiteral("delete from ") + t);
        param("CBOMURHES", d.cbOmurHes);
        stok("T1", "TONER", d.stokOmurGun, 3000);
        // The T2 sale below is dated after the sales of the cases. Were life codes mixed up,
        // SHTARIH would show 2024-03-01 and SHSKODU would show T2.
        stok("T2", "DRUM", 5, 100); // another life code sold to the same system changes nothing
        satis("C1", "S1", "T2", day(2024, 3, 1), 4);
        // The same life code sold to another system changes nothing either.
        satis("C1", "S2", "T1", day(2024, 3, 2), 7);
        // Later and higher than the readings of S1, so a mix-up of systems would surface as 99999
        // in NUMSON2.
        okuma("C1", "S2", day(2024, 3, 3), 99999);
        parca("C1", "S1", "TONER",
              {{"OMURMIKHESAP", d.kural},
               {"DEVIRNO", d.devirNo ? QVariant(*d.devirNo) : QVariant()},
               {"DEVIRTAR", d.devirTar.isValid() ? QVariant(d.devirTar) : QVariant()},
               {"CBOMURGUN", d.cbOmurGun},
               {"NUM1", d.num1Eski},
               {"ORTOMUR", d.ortOmur},
               // leftovers of an earlier run are cleared
               {"SHSKODU", "ESKI"},
               {"SHTARIH", day(2020, 1, 1)},
               {"DEGISIMTAR", day(2020, 1, 1)},
               {"STOMURGUN", 77}});
        for (const Satis& s : d.satislar)
            satis("C1", "S1", s.stokKod, s.tarih, s.miktar, s.carpan, QString::fromUtf8(s.fisTuru));
        for (const Okuma& o : d.okumalar) okuma("C1", "S1", o.tarih, o.num1, o.refNo);

        arz_omurluHesaplaBag(db(), "C1", "S1");

        const Beklenen& b = d.beklenen;
        // The life columns copied from the stock card are expected only after a counted sale.
        // Otherwise both are 0, which also proves that the preset 77 in STOMURGUN is cleared.
        const bool satildi = b.shMiktar > 0;
        // An explicit expectation wins, then an average already given, such as 4000. An average of
        // 0 becomes the card's 3000 if a sale was counted and stays 0 if not.
        const int ort = b.ortOmur >= 0 ? b.ortOmur : (d.ortOmur > 0 ? d.ortOmur : (satildi ? 3000 : d.ortOmur));
        EXPECT_EQ(satir("C1", "S1", "TONER"),
                  QStringLiteral("SH %1 %2 %3 | NUM1 %4 | DEGISIM %5 %6 | SON %7 | ST %8 %9 | ORT %10")
                      .arg(QString::fromUtf8(b.shTarih), QString::fromUtf8(b.shsKodu))
                      .arg(b.shMiktar)
                      .arg(b.num1)
                      .arg(b.degisimNo)
                      .arg(QString::fromUtf8(b.degisimTar))
                      .arg(b.numSon2)
                      .arg(satildi ? d.stokOmurGun : 0)
                      .arg(satildi ? 3000 : 0)
                      .arg(ort));
    }
}

TEST_F(OmurluHesapTest, WithTheLatestReadingAboveTheChangeReadingThePartIsDue)
{
    stok("T1", "TONER", 0, 3000);
    parca("C1", "S1", "TONER", {{"OMURMIKHESAP", "H"}, {"DEVIRNO", 5000}});
    okuma("C1", "S1", day(2024, 2, 1), 5200);
    arz_omurluHesaplaBag(db(), "C1", "S1");
    // With no sale the change reading stays at the carried-over 5000, and the latest reading 5200
    // lies above it. The test DEGISIMNO>0 keeps out parts that have no change reading.
    EXPECT_EQ(value("select count(*) from OTAKIP where DEGISIMNO>0 and DEGISIMNO<NUMSON2").toInt(), 1);
}

// --- Scope, transaction, writes ---------------------------------------------------------

class OmurluKapsamTest : public OmurluHesapTest {
protected:
    // Three systems with the same data, so a changed DEGISIMNO shows exactly which rows a call
    // reached. Sale and reading share a date, and that reading counts as the one at the sale: 100
    // + 1 * 1000 = 1100.
    OmurluKapsamTest()
    {
        stok("T1", "TONER", 0, 1000);
        for (const auto& [kodu, sisno] : {std::pair{"C1", "S1"}, {"C1", "S2"}, {"C2", "S1"}}) {
            parca(kodu, sisno, "TONER", {{"OMURMIKHESAP", "H"}, {"DEVIRNO", 0}, {"DEGISIMNO", 0}});
            satis(kodu, sisno, "T1", day(2024, 1, 1), 1);
            okuma(kodu, sisno, day(2024, 1, 1), 100);
        }
    }
    QStringList degisimler() { return rows("select KODU,SISNO,DEGISIMNO from OTAKIP order by KODU,SISNO"); }
};

// An empty system number widens the run to the whole customer. S1 of customer C2 must stay at 0
// there, which shows that the customer still limits the run.
TEST_F(OmurluKapsamTest, SystemCustomerOrEveryRow)
{
    arz_omurluHesaplaBag(db(), "C1", "S2");
    EXPECT_EQ(degisimler(), (QStringList{"C1|S1|0", "C1|S2|1100", "C2|S1|0"}));
    arz_omurluHesaplaBag(db(), "C1", "");
    EXPECT_EQ(degisimler(), (QStringList{"C1|S1|1100", "C1|S2|1100", "C2|S1|0"}));
    // Back to 0, so that the 1100 values expected next can only come from the next call.
    db().exec("update OTAKIP set DEGISIMNO=0");
    // A blank customer recomputes every row, whatever the system number says.
    arz_omurluHesaplaBag(db(), " ", "S2");
    EXPECT_EQ(degisimler(), (QStringList{"C1|S1|1100", "C1|S2|1100", "C2|S1|1100"}));
}

TEST_F(OmurluKapsamTest, CodesMatchWhateverTheirLetterCase)
{
    // The sales, the life code on the card and the arguments now differ in case from the OTAKIP
    // row. One case-sensitive comparison among them would lose the sale or the row and leave S1
    // without its 1100.
    db().exec("update STOKHAR set KODU='c1' where KODU='C1'");
    db().exec("update STOK set OMURKOD='toner'");
    arz_omurluHesaplaBag(db(), "c1", "s1");
    EXPECT_EQ(degisimler(), (QStringList{"C1|S1|1100", "C1|S2|0", "C2|S1|0"}));
}

TEST_F(OmurluKapsamTest, UnchangedRowsAreNotWrittenAgain)
{
    // The return value is the number of rows written. The second run finds the computed values
    // already stored and writes none.
    EXPECT_EQ(arz_omurluHesaplaBag(db(), "", ""), 3);
    EXPECT_EQ(arz_omurluHesaplaBag(db(), "", ""), 0);
    // Dated after the sale, so NUMSON2 moves from 100 to 300 while the change reading stays at
    // 1100. One differing column is enough for the row to be written.
    okuma("C2", "S1", day(2024, 2, 1), 300);
    EXPECT_EQ(arz_omurluHesaplaBag(db(), "", ""), 1);
    EXPECT_EQ(value("select NUMSON2 from OTAKIP where KODU='C2'").toInt(), 300);
}

TEST_F(OmurluKapsamTest, JoinsTheCallersTransaction)
{
    {
        // Never committed, so leaving the block undoes the work. Had the routine committed on its
        // own, the 1100 would survive and the check for 0 after the block would fail.
        Transaction tr(db());
        arz_omurluHesaplaBag(db(), "C1", "S1");
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(value("select DEGISIMNO from OTAKIP where KODU='C1' and SISNO='S1'").toInt(), 1100);
    } // rolled back with the caller
    EXPECT_EQ(value("select DEGISIMNO from OTAKIP where KODU='C1' and SISNO='S1'").toInt(), 0);
    arz_omurluHesaplaBag(db(), "C1", "S1");
    // Called without a surrounding transaction, the routine must keep its result and leave no
    // transaction open.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(value("select DEGISIMNO from OTAKIP where KODU='C1' and SISNO='S1'").toInt(), 1100);
}

TEST_F(OmurluKapsamTest, TheSeamOfTheOtherModulesRecomputes)
{
    // Installs the routine behind the seam, which callers then reach without naming it. The checks
    // below are EXPECTs, so a failure does not skip resetSeams and leave the seam set for later
    // tests.
    registerServiceForms();
    arz_omurluHesaplaSeam()("C2", "S1");
    EXPECT_EQ(degisimler(), (QStringList{"C1|S1|0", "C1|S2|0", "C2|S1|1100"}));
    resetSeams();
}

// --- The every-row pass against the per-system routine ----------------------------------

TEST_F(OmurluHesapTest, EveryRowAtOnceEqualsEverySystemAlone)
{
    // The fixed seed repeats the same data on each run of a build, so a failure can be reproduced.
    QRandomGenerator rnd(96);
    const QStringList kodlar{"TONER", "DRUM", "FUSER", "BELT"};
    for (int i = 0; i < kodlar.size(); ++i)
        for (int v = 0; v < 2; ++v)
            stok(QStringLiteral("%1-%2").arg(kodlar[i]).arg(v), kodlar[i], int(rnd.bounded(3)) * 15,
                 int(rnd.bounded(4)) * 1000);
    param("CBOMURHES", "E");
    std::vector<std::pair<QString, QString>> sistemler;
    for (int c = 1; c <= 6; ++c)
        for (int s = 1; s <= 4; ++s) {
            const QString kodu = QStringLiteral("C%1").arg(c), sisno = QStringLiteral("S%1").arg(s);
            sistemler.emplace_back(kodu, sisno);
            for (const QString& k : kodlar) {
                // About a quarter of the parts are left out, so sales can also fall on a life code
                // the system has no row for.
                if (rnd.bounded(4) == 0) continue;
                parca(kodu, sisno, k,
                      {{"OMURMIKHESAP", rnd.bounded(2) ? "E" : "H"},
                       {"DEVIRNO", rnd.bounded(3) ? QVariant(int(rnd.bounded(5)) * 1000) : QVariant()},
                       {"DEVIRTAR", rnd.bounded(3) ? QVariant() : QVariant(day(2024, 1 + int(rnd.bounded(12)), 1))},
                       {"CBOMURGUN", rnd.bounded(2) ? 0 : 30},
                       {"NUM1", int(rnd.bounded(3)) * 500}});
            }
            // Days 1 to 3 of six months make equal dates likely among sales and readings, which
            // exercises the choice between rows of one date.
            for (int n = int(rnd.bounded(6)); n > 0; --n)
                satis(kodu, sisno,
                      QStringLiteral("%1-%2").arg(kodlar[rnd.bounded(kodlar.size())]).arg(rnd.bounded(2)),
                      day(2024, 1 + int(rnd.bounded(6)), 1 + int(rnd.bounded(3))), 1 + rnd.bounded(3),
                      rnd.bounded(3) ? 1 : 2, rnd.bounded(5) ? QStringLiteral("Satış") : QStringLiteral("Alış"));
            for (int n = int(rnd.bounded(5)); n > 0; --n)
                okuma(kodu, sisno, day(2024, 1 + int(rnd.bounded(6)), 1 + int(rnd.bounded(3))),
                      rnd.bounded(4) ? int(rnd.bounded(20000)) : 0);
        }
    const QStringList before = hepsi();
    {
        Transaction tr(db());
        for (const auto& [kodu, sisno] : sistemler) arz_omurluHesaplaBag(db(), kodu, sisno);
        const QStringList tekTek = hepsi();
        // Both passes must start from the same rows. Without the rollback the second pass would
        // find the results of the first already stored, and the comparison would prove nothing.
        tr.rollback();
        ASSERT_EQ(hepsi(), before);
        arz_omurluHesaplaBag(db(), "", "");
        EXPECT_EQ(hepsi(), tekTek);
        // Guards against an empty success: two passes that change nothing would be equal as well.
        ASSERT_NE(tekTek, before);
    }
}

} // namespace
