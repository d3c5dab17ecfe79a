// The expense board and the loan plan at scale, on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL. BoardOpen: over 100,000 expense lines (VX_BENCH_ROWS scales them) with cash and
// card postings, the board's totals panel and its list to the first screen, for an approver
// opening it and for one person chosen in it, against 500 ms ("limit_ms"); its anchor the totals' two grouped sums and
// the list's first 200 rows read by bare Qt SQL. PlanSave: a 999-instalment plan computed and
// saved (delete, inserts with their counter, card update in one transaction) against 200 ms;
// its anchor the same rows written by bare Qt SQL in one transaction.
#include "finance/kredi_odmpln.h"
#include "finance/masraf.h"
#include "finance/masrafyonetim.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QSqlQuery>

namespace {

// Both limits are only reported as counters beside the median; a run slower than its limit does
// not fail here.
constexpr double kBoardLimitMs = 500;
constexpr double kPlanLimitMs = 200;
// Must stay equal to the VADEAY of KR1 in fill and to the 999 that barePlan writes; planSave
// rejects a computed plan of another length.
constexpr int kInstalments = 999;

// The number of expense lines, from which fill also sizes its other bulk tables: an eighth of it
// for cash postings, card slips and bank rows, a tenth for advances. 100,000 lines give 12,500 and
// 10,000.
int lines()
{
    return vx::bench::benchRows(100'000);
}

// The one day on which the seeded movements fall. It has to lie inside the period that prepare
// sets.
const QDateTime kDay(QDate(2024, 3, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MASRAFYONETIM', 'L_KRH')");
    const int n = lines();
    vx::Transaction t(db);
    // P1 gets KNO 99, the same code the benchmarks give to SessionScope, so the session belongs to
    // one of the seeded persons. The others get U2 to U50.
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) " + vx::bench::numbers(50)
            + "SELECT 'P' || I, 'Personel ' || I, CASE WHEN I = 1 THEN '99' ELSE 'U' || I END FROM N");
    // The codes M1 to M20 match the 1 + I % 20 of the expense lines, so each line finds its MASKOD
    // here.
    db.exec("INSERT INTO KASAMASRAF (MASKOD, MASADI) " + vx::bench::numbers(20)
            + "SELECT 'M' || I, 'Masraf ' || I FROM N");
    // Every fourth line approved; of those, cash lines posted to cash and card lines to a slip.
    db.exec("INSERT INTO MASRAFH (REFNO, FTARIH, HTARIH, PKODU, MASONAYKOD, ACIKLAMA, ACIKLAMA2, MASKOD, DOVKOD, TUTAR, "
            "TUTARTL, ODEMESEKLI, KODU, BKODU, VTARIH, TAKSIT, PRJNO) "
                + vx::bench::numbers(n)
                + "SELECT I, :D, :D, 'P' || (1 + I % 50), CASE I % 4 WHEN 0 THEN 'Onaylandı' WHEN 1 THEN 'Yeni Kayıt' "
                  "WHEN 2 THEN 'Onay Bekliyor' ELSE 'Onaylanmadı' END, 'Belge ' || (I / 3), 'Satır ' || I, "
                  "'M' || (1 + I % 20), 'TL', 10 + I % 500, 10 + I % 500, CASE WHEN I % 8 = 0 THEN 'Kredi Kartı' "
                  "ELSE 'Nakit' END, 'C1', 'KK', :D, 3, 0 FROM N",
            {{"D", kDay}});
    db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, MSREFNO) " + vx::bench::numbers(n / 8)
                + "SELECT I, 'K1', 'K', :D, 'B', 10, 10, 'TL', I * 8 - 4 FROM N",
            {{"D", kDay}});
    db.exec("INSERT INTO KKM (REFNO, TARIH, KODU, BKODU, TUTAR, TUTARTL, DOVKOD, MSREFNO) " + vx::bench::numbers(n / 8)
                + "SELECT I, :D, 'C1', 'KK', 10, 10, 'TL', I * 8 FROM N",
            {{"D", kDay}});
    db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, KKREFNO) " + vx::bench::numbers(n / 8)
                + "SELECT I, 'KK', :D, 'A', 10, 10, 'TL', I FROM N",
            {{"D", kDay}});
    // The kind depends on I % 5 and the person on I % 50, so a person has advances of one kind
    // only. P1, P6, P11 and so on have returned ones; P7, the person chosen in the benchmark, has
    // I % 50 = 6 and so only given ones.
    db.exec("INSERT INTO MASRAFAVANS (REFNO, TARIH, PKODU, FISTURU, DOVKOD, TUTAR, TUTARTL) " + vx::bench::numbers(n / 10)
                + "SELECT I, :D, 'P' || (1 + I % 50), CASE WHEN I % 5 = 0 THEN 'İade Avans' ELSE 'Verilen Avans' END, "
                  "'TL', 100, 100 FROM N",
            {{"D", kDay}});
    // The loan that planSave saves into. Amount, instalments, rates and start date are the same
    // figures as in its KrediBilgisi.
    db.exec("INSERT INTO KRM (KREDIKODU, KREDIADI, KREDITUTARI, VADEAY, FAIZ, BSMV, KKDF, DOVKOD, BASTAR) VALUES "
            "('KR1', 'Yatırım kredisi', 5000000, 999, 1, 0.05, 0.15, 'TL', :D)",
            {{"D", kDay}});
    t.commit();
    // Run after the commit, so that the planner has statistics for the bulk rows before anything
    // is timed.
    db.exec("ANALYZE");
}

// Turns a database error, such as a failed connection or fill, into a skipped benchmark and
// returns null. Callers must test for null and leave before using the firm.
vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "BANKA", "BANKAH", "CARIHAR", "KASAH", "KASAM", "KASAMASRAF", "TEKPROJE", "DOVIZ", "PERS", "MASRAFH", "MASRAFAVANS", "KKM", "KKH", "KRM", "KRH"}),
                               fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The session values the forms work with: a period around kDay, and TL in the first currency slot
// to match the DOVKOD of the seeded rows.
void prepare(vx::testing::SessionScope& scope)
{
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().TutarOndalik = 2;
}

// The totals' grouped sums and the list's first screen by bare Qt SQL.
double bareBoard(vx::Database& db, const QString& pkodu)
{
    // Started before the statements are prepared, so their preparation counts as part of the
    // anchor.
    vx::bench::Stopwatch w;
    // The always-true condition lets the three statements keep one shape whether or not a person
    // is chosen.
    const QString cond = pkodu.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("PKODU = ?");
    QSqlQuery a(db.handle()), m(db.handle()), l(db.handle());
    a.prepare("SELECT FISTURU, SUM(TUTARTL) FROM MASRAFAVANS WHERE " + cond + " GROUP BY FISTURU");
    m.prepare("SELECT MASONAYKOD, COUNT(*), SUM(TUTARTL) FROM MASRAFH WHERE " + cond + " GROUP BY MASONAYKOD");
    l.prepare("SELECT * FROM MASRAFH WHERE " + cond + " ORDER BY REFNO DESC LIMIT 200");
    for (QSqlQuery* q : {&a, &m, &l}) {
        // Bound only when the condition holds a placeholder; with 1=1 there is nothing to bind to.
        if (!pkodu.isEmpty()) q->addBindValue(pkodu);
        vx::bench::bareRead(*q);
    }
    return w.ms();
}

// The common body of both board benchmarks. Each iteration opens a fresh board, stops the clock
// once the grid is painted, deletes the board and only then times the anchor with the same person
// filter.
void boardOpen(benchmark::State& state, const char* engine, bool onePerson)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    prepare(scope);
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        // One person: the open board's "Göster" of the person box, timed alone.
        vx::TfMasrafYonetim* board = onePerson ? vx::MasrafYonetimAc() : nullptr;
        vx::bench::Stopwatch w;
        if (!onePerson) board = vx::MasrafYonetimAc();
        // SkipWithError does not leave the loop by itself, so the break is needed before the null
        // board would be used.
        if (!board) {
            state.SkipWithError("the board did not open");
            break;
        }
        if (onePerson) {
            // P7 owns a fiftieth of the lines: 2,000 of 100,000.
            board->edtPersKodu->setText(QStringLiteral("P7"));
            board->SorguAc(QString());
        }
        // repaint() does not wait for the event loop as update() would, so the drawing falls
        // inside the measured time.
        board->cxGrid1->repaint();
        const double ms = w.ms();
        // Deleted after the time is read, so closing is not measured and the next iteration does
        // not start beside an old board.
        delete board;
        anchor.push_back(bareBoard(db, onePerson ? QStringLiteral("P7") : QString()));
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = kBoardLimitMs;
    // Counted from the table, so the report shows the scale that was really filled.
    state.counters["lines"] = db.scalar("SELECT COUNT(*) FROM MASRAFH").toDouble();
}

void boardAll(benchmark::State& state, const char* engine)
{
    boardOpen(state, engine, false);
}

void boardPerson(benchmark::State& state, const char* engine)
{
    boardOpen(state, engine, true);
}

// Writes the given plan under the code KRB, apart from the KR1 rows of the measured save, and
// returns the milliseconds including preparation and rollback.
double barePlan(vx::Database& db, const QList<vx::KrediTaksit>& plan)
{
    vx::bench::Stopwatch w;
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery del(h), ins(h), upd(h), num(h);
    del.prepare("DELETE FROM KRH WHERE KREDIKODU = 'KRB'");
    del.exec();
    num.prepare("UPDATE NOLAR SET FLAGNO = COALESCE(FLAGNO, 0) + 1 WHERE FLAG = 'KRHREFNO' RETURNING FLAGNO");
    ins.prepare("INSERT INTO KRH (REFNO, KREDIKODU, TAKSITNO, VADE, TAKSITTUTARI, TAKSITANAPARA, TAKSITFAIZ, KKDF, BSMV, "
                "ANAPARABAKIYE, ODENDI, TAKSITTUTARTL, DOVKOD, DOVKUR) VALUES (?, 'KRB', ?, ?, ?, ?, ?, ?, ?, ?, 'H', ?, "
                "'TL', 1)");
    int i = 0;
    for (const vx::KrediTaksit& t : plan) {
        // Raises the counter once per instalment, while the row's own REFNO is made below from
        // 9,000,000 upward: 9,000,001 for the first, 9,000,999 for the last.
        num.exec();
        ins.addBindValue(9'000'000.0 + ++i);
        ins.addBindValue(t.TAKSITNO);
        ins.addBindValue(db.dialect().bindValue(QDateTime(t.VADE, QTime(0, 0))));
        // Binding is by position, so this order must follow the column list after VADE.
        // TAKSITTUTARI comes twice: the second one fills TAKSITTUTARTL, equal to the first because
        // the currency is TL at rate 1.
        for (double v : {t.TAKSITTUTARI, t.TAKSITANAPARA, t.TAKSITFAIZ, t.KKDF, t.BSMV, t.ANAPARABAKIYE, t.TAKSITTUTARI})
            ins.addBindValue(v);
        ins.exec();
    }
    upd.prepare("UPDATE KRM SET KREDITUTARI = 5000000, VADEAY = 999, MASRAF = 0 WHERE KREDIKODU = 'KRB'");
    upd.exec();
    // Leaves KRH and the counter as they were, so each iteration's anchor starts from the same
    // tables.
    h.rollback();
    return w.ms();
}

void planSave(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    prepare(scope);
    const vx::KrediBilgisi k{5'000'000, kInstalments, 1, 0.05, 0.15, QDate(2024, 3, 1), QStringLiteral("TL")};
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        QList<vx::KrediTaksit> plan = vx::krediPlani(k, {});
        vx::krediPlaniKaydet(db, QStringLiteral("KR1"), k, plan);
        const double ms = w.ms();
        // Checked after the clock has stopped. A shorter plan would mean fewer inserts and a time
        // that cannot be compared with the limit.
        if (plan.size() != kInstalments) {
            state.SkipWithError("the plan is short");
            break;
        }
        anchor.push_back(barePlan(db, plan));
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = kPlanLimitMs;
}

void setup()
{
    vx::bench::registerRuns(
        {{"BoardOpen", boardAll, 10}, {"BoardOnePerson", boardPerson, 10}, {"PlanSave", planSave, 10}});
}

// Initialising this constant is what hands setup to the bench program; nothing reads its value.
[[maybe_unused]] const bool registered = vx::bench::addFile("masraf", setup);

} // namespace
