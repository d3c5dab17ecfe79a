// The cheque slip at scale, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL, on a firm
// of 200,000 portfolio cards with 1,000,000 movements (VX_BENCH_ROWS scales the movements).
// SlipSave: a new endorsement slip ("52") of 100 portfolio cheques saved through the form,
// headless, with its account posting: the median against 50 ms (SQLite) and 150 ms
// (PostgreSQL), "limit_ms"; its anchor the same rows written by bare Qt SQL in one
// transaction (rolled back). LatestStatus: the save's read of the 100 cards' latest
// positions, each card held, inside a transaction, against the bare indexed latest-movement
// statement run for each of the 100 cards through one prepared Qt query (limit 1.5x).
#include "finance/cek.h"
#include "finance/cekbordro.h"
#include "finance/registerforms.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QSqlQuery>
#include <QToolButton>

namespace {

constexpr double kRatioLimit = 1.5;
constexpr int kLines = 100;
constexpr int kMovesPerCard = 5;

int movements()
{
    return vx::bench::benchRows();
}

int cards()
{
    return movements() / kMovesPerCard;
}

const QDateTime kDay(QDate(2024, 3, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0550'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_CEKB', 'F_CEK1')");
    const auto sysdef = vx::testing::openSysdef();
    vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, "CEKB")));
    const int n = movements(), c = cards();
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Alıcı', 'K'), ('C2', 'Satıcı', 'K')");
    // Slips of 100 movements; every card came in on an entry, went to the bank and came back
    // twice: its latest position is "BP", where an endorsement takes it from.
    db.exec("INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, KODU, BKODU, DOVKOD) " + vx::bench::numbers(n / 100)
                + "SELECT I, '51', :D, 'C1', 'B1', 'TL' FROM N",
            {{"D", kDay}});
    db.exec("INSERT INTO CEKM (EREFNO, BORCLU, TUTAR, DOVKOD, TUTARTL, DOVKUR, VADE, FIRCEK, CEKNO) " + vx::bench::numbers(c)
                + "SELECT I, 'Borçlu ' || I, 100 + I % 900, 'TL', 100 + I % 900, 0, :D, 'H', 'N' || I FROM N",
            {{"D", kDay.addDays(40)}});
    db.exec("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) " + vx::bench::numbers(n)
            + "SELECT I, 1 + (I - 1) % " + QString::number(c) + ", 1 + (I - 1) / 100, CASE (I - 1) / " + QString::number(c)
            + " WHEN 0 THEN 'PO' WHEN 1 THEN 'TK' WHEN 2 THEN 'BP' WHEN 3 THEN 'TK' ELSE 'BP' END FROM N");
    db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, KA) " + vx::bench::numbers(n / 100)
                + "SELECT I, :D, 'C1', 'A', 1000, 1000, 'TL', 'E' FROM N",
            {{"D", kDay}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "BANKA", "BANKAH", "CARIHAR", "KASAH", "KASAM", "KASAMASRAF", "TEKPROJE", "DOVIZ", "KUR", "CEKB", "CEKM", "CEKH"}),
                               fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void session(vx::Database& db, vx::testing::SessionScope& scope)
{
    (void)db;
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().TutarOndalik = 2;
}

// The 100 cards of round `round`, never moved by an earlier round.
double firstCard(int round)
{
    return 1 + double(round) * kLines;
}

// The same rows as the save writes, through bare Qt SQL in one transaction, rolled back.
double bareSave(vx::Database& db, int round)
{
    vx::bench::Stopwatch w;
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery del(h), mov(h), card(h), ins(h);
    mov.prepare("INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (?, ?, ?, 'CI')");
    del.prepare("DELETE FROM CEKM WHERE EREFNO = ?");
    card.prepare("INSERT INTO CEKM (EREFNO, BORCLU, BKODU, BANKA, SUBE, HESAPNO, CEKNO, TUTAR, DOVKOD, TUTARTL, VADE, "
                 "FIRCEK, DOVKUR) VALUES (?, 'B', '', '', '', '', 'N', 500, 'TL', 500, ?, 'H', 0)");
    const double slip = 9'000'000 + round;
    for (int i = 0; i < kLines; ++i) {
        const double e = firstCard(round) + i;
        mov.addBindValue(20'000'000.0 + round * kLines + i);
        mov.addBindValue(e);
        mov.addBindValue(slip);
        mov.exec();
        del.addBindValue(e);
        del.exec();
        card.addBindValue(e);
        card.addBindValue(db.dialect().bindValue(kDay.addDays(40)));
        card.exec();
    }
    ins.prepare("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, KA) VALUES (?, ?, 'C2', 'B', 1, 1, "
                "'TL', 'E')");
    ins.addBindValue(slip);
    ins.addBindValue(db.dialect().bindValue(kDay));
    ins.exec();
    ins.prepare("INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, KODU, DOVKOD) VALUES (?, '52', ?, 'C2', 'TL')");
    ins.addBindValue(slip);
    ins.addBindValue(db.dialect().bindValue(kDay));
    ins.exec();
    h.rollback();
    return w.ms();
}

void slipSave(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    session(db, scope);
    vx::testing::ScriptedDialogHost host;
    vx::registerFinanceForms();
    std::vector<double> ours, anchor;
    int round = 0;
    for (auto _ : state) {
        vx::Tfcek* form = vx::cekAc({.yeni = true, .tur = QStringLiteral("52")});
        form->cekb.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C2"));
        for (int i = 0; i < kLines; ++i) form->addCardLine(firstCard(round) + i);
        host.clear();
        vx::bench::Stopwatch w;
        form->btnpost->click();
        const double ms = w.ms();
        if (!host.texts().isEmpty()) {
            state.SkipWithError(host.texts().join(QStringLiteral(" | ")).toStdString().c_str());
            delete form;
            break;
        }
        delete form;
        anchor.push_back(bareSave(db, round + 1000));
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        ++round;
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["limit_ms"] = QLatin1String(engine) == QLatin1String("pg") ? 150 : 50;
    state.counters["cards"] = db.scalar("SELECT COUNT(*) FROM CEKM").toDouble();
    state.counters["movements"] = db.scalar("SELECT COUNT(*) FROM CEKH").toDouble();
}

void latestStatus(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    session(db, scope);
    std::vector<double> ours, anchor;
    QSqlQuery bare(db.handle());
    bare.prepare("SELECT DURUM FROM CEKH WHERE EREFNO = ? ORDER BY EHREFNO DESC LIMIT 1");
    // Cards the save benchmark (its first 30 rounds) leaves alone, 50 rounds of them.
    int round = std::min(500, cards() / kLines - 50);
    if (round < 30) {
        state.SkipWithError("too few cards for 50 rounds after the save's: VX_BENCH_ROWS >= 40000");
        return;
    }
    for (auto _ : state) {
        vx::CekBordro b;
        b.BOREFNO = 8'000'000 + round;
        b.ISLEMTUR = QStringLiteral("52");
        b.KODU = QStringLiteral("C2");
        for (int i = 0; i < kLines; ++i) {
            vx::CekSatiri s;
            s.EREFNO = firstCard(round) + i;
            b.satirlar << s;
        }
        double ms = 0;
        {
            vx::Transaction t(db);
            vx::bench::Stopwatch w;
            vx::cekSecilenleriTut(db, b, true);
            ms = w.ms();
        }
        vx::bench::Stopwatch a;
        int read = 0;
        for (int i = 0; i < kLines; ++i) {
            bare.addBindValue(firstCard(round) + i);
            read += vx::bench::bareRead(bare);
        }
        anchor.push_back(a.ms());
        if (read != kLines) state.SkipWithError("the bare statement missed a card");
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        ++round;
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit"] = kRatioLimit;
}

void setup()
{
    vx::bench::registerRuns({{"SlipSave", slipSave, 30}, {"LatestStatus", latestStatus, 50}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("cek", setup);

} // namespace
