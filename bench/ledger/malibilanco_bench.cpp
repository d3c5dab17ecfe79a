// The balance sheet over 1,000,000 voucher lines: a year on the detailed standard template,
// from the template read to the request handed to the report (both sides computed by one
// grouped read of the ledger), against 1 s ("limit_ms"). The anchor, in the same run, is the
// computation as the statement's first form ran it: one sum per account line of the template,
// each through the level view with its main account, dates and character bound, by bare Qt
// SQL (it must beat it: vs_anchor < 1). On SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL; VX_BENCH_ROWS scales the ledger.
#include "core/sistemtablolari.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "ledger/mhmalibilanco.h"
#include "ledger/mhmalitablo.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr double kLimitMs = 1000;
const QDate kYilBasi(2025, 1, 1), kYilSonu(2025, 12, 31);

// Main accounts 100 to 799 with two posting accounts each; the lines spread over them and
// over two years, one in fifty on an opening voucher.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI = 'MHHESAPPLANVIEW'");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, ANAHESAPKODU, USTHESAPKODU) " + vx::bench::numbers(700) +
            "SELECT CAST(I + 99 AS VARCHAR(10)), 'Hesap ' || I, CAST(I + 99 AS VARCHAR(10)), CAST(I + 99 AS VARCHAR(10)) "
            "FROM N");
    for (const char* alt : {"01", "02"})
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, ANAHESAPKODU, USTHESAPKODU) " + vx::bench::numbers(700) +
                    "SELECT CAST(I + 99 AS VARCHAR(10)) || '." + QLatin1String(alt) + "', 'Alt ' || I, CAST(I + 99 AS "
                    "VARCHAR(10)), CAST(I + 99 AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, HESAPKODU, TARIH, BORCTL, ALACAKTL) " +
                vx::bench::numbers(vx::bench::benchRows()) +
                "SELECT I, I / 10, CASE WHEN I % 50 = 0 THEN '51' ELSE '54' END, "
                "CAST((I % 700) + 100 AS VARCHAR(10)) || CASE WHEN I % 2 = 0 THEN '.01' ELSE '.02' END, " +
                db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 730)")) +
                ", CASE WHEN I % 3 = 0 THEN 0 ELSE I % 1000 END, CASE WHEN I % 3 = 0 THEN I % 700 ELSE 0 END FROM N",
            {{"D", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
    t.commit();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), kYilSonu);
    vx::mhStandartMaliTablolariYap(QStringLiteral("BL"));
    db.refreshStatistics();
}

// The template's account lines as the first form read them: one statement a line.
double perLine(vx::Database& firm, double fisno)
{
    QSqlDatabase db = firm.handle();
    // Dates as each engine keeps them.
    const auto at = [&](const QDate& d) {
        const QDateTime t(d, QTime(0, 0));
        return firm.engine() == vx::Engine::SQLite ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(t);
    };
    QSqlQuery lines(db);
    lines.prepare("SELECT HESAPKODU1, HESKARAKTER, TUTARTURU FROM MHMALIH WHERE FISNO = ? AND SATIRTURU = 'Hesap' "
                  "ORDER BY GRUPKODU, SIRA");
    lines.addBindValue(fisno);
    lines.exec();
    QSqlQuery sum(db);
    sum.prepare("SELECT SUM(H.BORCTL - H.ALACAKTL) FROM MHFISH H JOIN MHHESAPPLANVIEW V ON V.HESAPKODU = H.HESAPKODU "
                "WHERE V.ANAHESAPKODU = ? AND H.TARIH >= ? AND H.TARIH < ?");
    double total = 0;
    int n = 0;
    while (lines.next()) {
        if (lines.value(0).toString().trimmed().isEmpty()) continue;
        sum.addBindValue(lines.value(0).toString().trimmed());
        sum.addBindValue(at(kYilBasi));
        sum.addBindValue(at(kYilSonu.addDays(1)));
        if (!sum.exec()) throw std::runtime_error(sum.lastError().text().toStdString());
        if (sum.next()) total += sum.value(0).toDouble();
        ++n;
    }
    if (n == 0) throw std::runtime_error("no account lines");
    return total;
}

void balanceSheet(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "NOLAR", "YVIEW", "MHHESAPPLAN", "MHFISH", "MHMALIM", "MHMALIH", "MHGECMISM"},
                            fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), kYilSonu);
    vx::testing::ScriptedDialogHost host;
    const double fisno = db.scalar("SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU = 'BL'").toDouble();
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::MaliTabloRaporu r(QStringLiteral("BL"));
        if (!r.baslikOku(db, fisno)) {
            state.SkipWithError("no template");
            break;
        }
        r.hesapla(db, kYilBasi, kYilSonu, 2, 0);
        const vx::RaporYazdirIstegi istek = r.istek(nullptr);
        benchmark::DoNotOptimize(istek.Veriler.size());
        const double ms = w.ms();

        vx::bench::Stopwatch a;
        try {
            benchmark::DoNotOptimize(perLine(db, fisno));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        anchor.push_back(a.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportAnchor(state, vx::bench::median(ours), vx::bench::median(anchor));
    state.counters["limit_ms"] = kLimitMs;
    state.counters["rows"] = vx::bench::benchRows();
}

void setup()
{
    vx::bench::registerRuns({{"BalanceSheet", balanceSheet, 5}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("malibilanco", setup);

} // namespace
