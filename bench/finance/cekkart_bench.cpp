// The cheque picker and the cheque list at scale, on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL, on 100,000 cards with 500,000 movements (VX_BENCH_ROWS scales the movements).
// PickerFirstScreen: the picker's first screen for an endorsement slip ("52"): the list
// opened (its first chunk read) and the values of 40 rows with their marks and position names,
// against 500 ms ("limit_ms"); "rows" the count the list takes after it ("count_ms"); its anchor the bare statement
// read to its last row through Qt SQL. ChequeList: the cheque list over a year's due dates (one statement, filtered and
// totalled in memory) against 2 s; its anchor the per-card form: the cards, then four
// look-ups for each (its latest CI, PO and TK slips and its latest slip), "vs_anchor".
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/db/transaction.h"
#include "core/u4takip.h"
#include "finance/cekportfoy.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QSqlQuery>

namespace {

constexpr int kMovesPerCard = 5;
constexpr int kScreenRows = 40;

int movements()
{
    return vx::bench::benchRows(500'000);
}

int cards()
{
    return movements() / kMovesPerCard;
}

const QDateTime kDay(QDate(2024, 1, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    const int n = movements(), c = cards();
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Alıcı', 'K'), ('C2', 'Satıcı', 'K')");
    // Slips of 100 movements, each of one kind: entries, endorsements, collections, returns.
    db.exec("INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, KODU, BKODU, DOVKOD) " + vx::bench::numbers(n / 100)
                + "SELECT I, CASE I % 5 WHEN 1 THEN '51' WHEN 2 THEN '52' WHEN 3 THEN '53' WHEN 4 THEN '61' "
                  "ELSE '60' END, :D, CASE I % 2 WHEN 0 THEN 'C1' ELSE 'C2' END, 'B1', 'TL' FROM N",
            {{"D", kDay}});
    // Due dates spread over two years: one year's list takes half of the cards.
    db.exec("INSERT INTO CEKM (EREFNO, BORCLU, TUTAR, DOVKOD, TUTARTL, DOVKUR, VADE, FIRCEK, CEKNO, BANKA, SUBE) "
                + vx::bench::numbers(c)
                + "SELECT I, 'Borçlu ' || I, 100 + I % 900, CASE I % 10 WHEN 0 THEN 'USD' ELSE 'TL' END, 100 + I % 900, 0, "
                  ":D, 'H', 'N' || I, 'Akbank', 'Ostim' FROM N",
            {{"D", kDay}});
    db.exec("UPDATE CEKM SET VADE = :D WHERE CAST(EREFNO AS INTEGER) % 2 = 0", {{"D", kDay.addYears(1)}});
    // Each card's movements in slip order: in the portfolio, endorsed, to the bank, back.
    db.exec("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) " + vx::bench::numbers(n) + "SELECT I, 1 + (I - 1) % "
            + QString::number(c) + ", 1 + (I - 1) / 100, CASE (I - 1) / " + QString::number(c)
            + " WHEN 0 THEN 'PO' WHEN 1 THEN 'CI' WHEN 2 THEN 'MP' WHEN 3 THEN 'TK' ELSE 'BP' END FROM N");
    t.commit();
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "KART", "BANKA", "CEKB", "CEKM", "CEKH"}, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void pickerFirstScreen(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    vx::Params p;
    const QString sql = vx::cekKartSorgusu(QStringLiteral("S"), QStringLiteral("52"), QString(), QString(), p);
    std::vector<double> ours, anchor, counts;
    int rows = 0;
    for (auto _ : state) {
        vx::CekIsaretleri marks;
        vx::CekKartListesi d(&marks);
        vx::bench::Stopwatch w;
        vx::cekKartlariOku(db, d, QStringLiteral("S"), QStringLiteral("52"), QString(), QString());
        // The first screen: its rows' values, the marks and position names with them.
        for (int r = 0; r < kScreenRows && r < d.rowsAtHand(); ++r)
            for (int c = 0; c < d.fieldCount(); ++c) benchmark::DoNotOptimize(d.rowValue(r, c));
        const double ms = w.ms();
        vx::bench::Stopwatch c;
        rows = d.RecordCount();
        counts.push_back(c.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        QSqlQuery bare(db.handle());
        bare.prepare(sql);
        for (const auto& [name, value] : p) bare.bindValue(u':' + name, value);
        vx::bench::Stopwatch a;
        vx::bench::bareRead(bare);
        anchor.push_back(a.ms());
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = 500;
    state.counters["rows"] = rows;
    state.counters["count_ms"] = vx::bench::median(counts);
}

// The per-card form: the cards of the range, then four look-ups for each.
double perCardList(vx::Database& db, int& listed)
{
    vx::bench::Stopwatch w;
    QSqlQuery cards(db.handle()), latest(db.handle()), slip(db.handle());
    cards.prepare("SELECT A.EREFNO, A.TUTAR, A.DOVKOD, " + vx::u4CekSonHareketSql("DURUM", "A")
                  + " AS DURUM FROM CEKM A WHERE A.VADE >= ? AND A.VADE <= ? AND A.FIRCEK = 'H' ORDER BY A.VADE");
    cards.addBindValue(db.dialect().bindValue(kDay));
    cards.addBindValue(db.dialect().bindValue(kDay.addDays(365).addSecs(-1)));
    cards.exec();
    latest.prepare("SELECT B.KODU, B.BKODU FROM CEKH H JOIN CEKB B ON B.BOREFNO = H.BOREFNO WHERE H.EREFNO = ? AND "
                   "H.DURUM = ? ORDER BY H.EHREFNO DESC LIMIT 1");
    slip.prepare("SELECT B.ISLEMTUR FROM CEKH H JOIN CEKB B ON B.BOREFNO = H.BOREFNO WHERE H.EREFNO = ? ORDER BY "
                 "H.BOREFNO DESC LIMIT 1");
    listed = 0;
    double total = 0;
    while (cards.next()) {
        const QVariant e = cards.value(0);
        for (const char* s : {"CI", "PO", "TK"}) {
            latest.addBindValue(e);
            latest.addBindValue(QString::fromLatin1(s));
            latest.exec();
            latest.next();
        }
        slip.addBindValue(e);
        slip.exec();
        slip.next();
        total += cards.value(1).toDouble();
        ++listed;
    }
    benchmark::DoNotOptimize(total);
    return w.ms();
}

void chequeList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().DovizKodlari[1] = QStringLiteral("USD");
    vx::CekListesiSorgu s;
    s.Vade1 = QDate(2024, 1, 1);
    s.Vade2 = QDate(2024, 12, 31);
    std::vector<double> ours, anchor;
    int rows = 0, anchorRows = 0;
    for (auto _ : state) {
        vx::DataSet d;
        vx::bench::Stopwatch w;
        vx::cekListesiHazirla(db, s, d);
        const double ms = w.ms();
        rows = d.RecordCount();
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        anchor.push_back(perCardList(db, anchorRows));
    }
    if (rows != anchorRows) state.SkipWithError("the per-card form listed other cards");
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = 2000;
    state.counters["rows"] = rows;
}

void setup()
{
    vx::bench::registerRuns({{"PickerFirstScreen", pickerFirstScreen, 5}, {"ChequeList", chequeList, 3}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("cekkart", setup);

} // namespace
