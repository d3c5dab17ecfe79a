// The unvisited-maintenance list at scale, on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL: 100,000 planned visits of 10,000 postponing contracts, every one in the window,
// with 20,000 slips (a tenth of them open). Ours: the list built (candidates, due dates, open
// slips, the latest visit of each system) into the screen's rows (limit 1 s). The anchor: the
// statements it sent, recorded and sent again through bare Qt SQL with every value of every
// row read (limit 1.5 times: "vs_anchor").
#include "core/db/statementtap.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "fieldteams/arz_bakimli.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"

#include "benchsupport.h"
#include "formbench.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <unordered_map>

namespace {

constexpr int kContracts = 10'000;
constexpr int kVisitsPerContract = 10;
constexpr int kVisits = kContracts * kVisitsPerContract;
constexpr int kSlips = 20'000;

void fill(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, FIRMA, SEMT, SEHIR, BOLGEKOD, CKP) " + vx::bench::numbers(kContracts)
            + "SELECT 'M' || CAST(I AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)), 'SEMT' || CAST(I % 40 AS VARCHAR(10)),"
              " 'ANKARA', 'B' || CAST(I % 5 AS VARCHAR(10)), 'A' FROM N");
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, OTELE, OTELEBAS, OTELESURE, KAPALI) " + vx::bench::numbers(kContracts)
            + "SELECT I, 'M' || CAST(I AS VARCHAR(10)), 'B', 'E', 'E', CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END, 'H' FROM N");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, ADRES1, ALANKOD, UKODU, MOD, SERINO) " + vx::bench::numbers(kContracts)
            + "SELECT 'M' || CAST(I AS VARCHAR(10)), '1', 'Adres ' || CAST(I AS VARCHAR(10)), 'A1', 'U1', 'MODEL',"
              " 'SN' || CAST(I AS VARCHAR(10)) FROM N");
    // Monthly visits from 2026-01-01, all planned inside the window; the first one is done
    // three days late on every third contract, the rest are open.
    db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, GITTAR, KAPALI, ACIKLAMA) " + vx::bench::numbers(kVisits)
                + QStringLiteral("SELECT I, 1 + (I - 1) / %1, '1', %2, CASE WHEN (I - 1) % 10 = 0 AND I % 3 = 0 THEN %3 END,"
                                 " CASE WHEN (I - 1) % 10 = 0 AND I % 3 = 0 THEN 'E' ELSE 'H' END, 'Periyodik' FROM N")
                      .arg(kVisitsPerContract)
                      .arg(d.addDays(d.typedParam(":T", u'D'), QStringLiteral("30 * ((I - 1) % 10)")),
                           d.addDays(d.typedParam(":T", u'D'), QStringLiteral("30 * ((I - 1) % 10) + 3"))),
            {{"T", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
    // Slips of the customers' systems: every tenth open ("A"), the rest done ("K").
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, GTARIH) " + vx::bench::numbers(kSlips)
                + QStringLiteral("SELECT I, 'M' || CAST(1 + I % %1 AS VARCHAR(10)), '1', CASE WHEN I % 10 = 0 THEN 'A' ELSE 'K' END,"
                                 " %2 FROM N")
                      .arg(kContracts)
                      .arg(d.addDays(d.typedParam(":T", u'D'), QStringLiteral("I % 300"))),
            {{"T", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'ARTKOD', 'A')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BEKKOD', 'B')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BITKOD', 'C')");
    t.commit();
    db.refreshStatistics();
}

const QStringList kTables{QStringLiteral("YSAHA"), QStringLiteral("PARL"),    QStringLiteral("KART"), QStringLiteral("BTAKIPM"),
                          QStringLiteral("BTAKIPH"), QStringLiteral("TEKNIKT"), QStringLiteral("ARZ"),  QStringLiteral("KULLANH")};

struct Sent {
    QString sql;
    QVariantList values;
};

// The recorded statements through bare Qt SQL, prepared once; every value of every row read.
QString replay(const QString& connection, const std::vector<Sent>& statements,
               std::unordered_map<QString, std::unique_ptr<QSqlQuery>>& prepared, std::vector<double>& each)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    each.clear();
    for (const Sent& s : statements) {
        vx::bench::Stopwatch w;
        std::unique_ptr<QSqlQuery>& q = prepared[s.sql];
        if (!q) {
            q = std::make_unique<QSqlQuery>(db);
            q->setForwardOnly(true);
            if (!q->prepare(s.sql)) return q->lastError().text() + QStringLiteral(" | ") + s.sql;
        }
        for (qsizetype i = 0; i < s.values.size(); ++i) q->bindValue(int(i), s.values[i]);
        if (!q->exec()) return q->lastError().text() + QStringLiteral(" | ") + s.sql;
        const int columns = q->record().count();
        while (q->isSelect() && q->next())
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q->value(c));
        q->finish();
        each.push_back(w.ms());
    }
    return QString();
}

void unvisitedList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, kTables, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 9, 15));
    vx::testing::ScriptedDialogHost host;
    std::vector<Sent> sent;
    vx::setStatementTap(db, [&sent](const QString& sql, const QVariantList& values) { sent.push_back({sql, values}); });
    struct TapOff {
        vx::Database& db;
        ~TapOff() { vx::setStatementTap(db, {}); }
    } tapOff{db};
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> prepared;
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        vx::BakimIsListesi list(db);
        list.parametreleriOku();
        list.varsayilanPencere(QDate(2026, 9, 15));
        sent.clear();
        vx::bench::Stopwatch w;
        list.SorguAc({});
        ours.push_back(w.ms());
        rows = list.liste.RecordCount();
        const std::vector<Sent> mine = std::move(sent);
        sent.clear();
        vx::setStatementTap(db, {});
        vx::bench::Stopwatch a;
        std::vector<double> each;
        const QString failed = replay(db.connectionName(), mine, prepared, each);
        anchors.push_back(a.ms());
        // The bare time of each statement: the due dates' pass, the open slips, the list.
        for (size_t i = 0; i < each.size(); ++i) state.counters["bare" + std::to_string(i) + "_ms"] = each[i];
        vx::setStatementTap(db, [&sent](const QString& sql, const QVariantList& values) { sent.push_back({sql, values}); });
        if (!failed.isEmpty()) state.SkipWithError(failed.toStdString().c_str());
        state.counters["statements"] = double(mine.size());
    }
    // Contracts that postpone by the period push their visits a month on: the last planned
    // ones leave the window, the others stay.
    if (rows < kVisits / 2) state.SkipWithError("too few visits listed");
    state.counters["rows"] = rows;
    prepared.clear();
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 1000;
    state.counters["limit"] = 1.5;
}

void setup()
{
    vx::bench::registerAll({{"BM_UnvisitedList", unvisitedList}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("arz_bakimli", setup);

} // namespace
