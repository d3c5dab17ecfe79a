// The code check of the system cards over 200,000 systems (four code families of 50 codes, every
// 500th system with a brand missing from its family and every 1,000th with a blank model:
// 600 findings, no stop), blank codes reported, against 3 s; beside its statements sent through
// bare Qt SQL in the same run: the findings read, SISKONTH emptied and the findings inserted in
// one transaction (vs_anchor, limit 1.5). On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "fieldteams/rwrongokodview.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kSystems = 200'000;
constexpr int kFindings = 600;
constexpr double kLimitMs = 3000;
constexpr double kAnchorLimit = 1.5;

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    for (const char* falan : {"KAZAN", "BRULOR", "PANEL", "BOYLER"})
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) " + numbers(50)
                    + "SELECT :F, 'K' || CAST(I AS VARCHAR(4)), 'Kod' FROM N",
                {{"F", QString::fromLatin1(falan)}});
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, UKODU, MARKA, MOD) " + numbers(kSystems)
            + "SELECT 'C' || CAST(I / 20 AS VARCHAR(10)), CAST(I % 20 AS VARCHAR(4)), "
              "'K' || CAST(1 + I % 50 AS VARCHAR(4)), 'K' || CAST(1 + I % 49 AS VARCHAR(4)), "
              "CASE WHEN I % 500 = 0 THEN 'YOK' ELSE 'K' || CAST(1 + I % 47 AS VARCHAR(4)) END, "
              "CASE WHEN I % 1000 = 7 THEN '' ELSE 'K' || CAST(1 + I % 43 AS VARCHAR(4)) END FROM N");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"OKOD", "TEKNIKT", "SISKONTH", "NOLAR", "PARL", "KULLAN"}, fill);
}

// The check's statements through Qt SQL alone: the findings read with their texts made, then
// the table emptied and refilled in one transaction.
int bare(vx::Database& db)
{
    const vx::detail::PreparedText p = vx::detail::toPositional(vx::teknikKodKontrolCumlesi(true));
    QSqlQuery& q = vx::bench::bare(db, p.sql);
    const char* falan[] = {"KAZAN", "BRULOR", "PANEL", "BOYLER"};
    for (qsizetype i = 0; i < p.keys.size(); ++i) q.bindValue(int(i), QString::fromLatin1(falan[p.keys[i].back().digitValue()]));
    if (!q.exec()) throw vx::DbError(q.lastError().text());
    struct Row {
        QString kodu, sisno, text;
    };
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(),
                        q.value(0).toString() + " , " + q.value(1).toString() + " kartındaki \"" + q.value(3).toString()
                            + "\" kodu bulunamadı"});
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery del(h);
    del.exec("DELETE FROM SISKONTH");
    QSqlQuery& ins = vx::bench::bare(db, "INSERT INTO SISKONTH (SISKONTHNO, YETSER, ACIKLAMA, KODU, SISNO) VALUES (?, '', ?, ?, ?)");
    int n = 0;
    for (const Row& r : rows) {
        ins.bindValue(0, ++n);
        ins.bindValue(1, r.text);
        ins.bindValue(2, r.kodu);
        ins.bindValue(3, r.sisno);
        if (!ins.exec()) throw vx::DbError(ins.lastError().text());
    }
    h.commit();
    return n;
}

void codeCheck(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    int findings = 0;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [&findings](vx::Database& db, int) {
            const vx::KodKontrolSonucu s = vx::teknikKodKontrol(db, true);
            findings = s.Bulgu;
            return s.Bulgu;
        },
        [](vx::Database& db, int) { return bare(db); });
    if (findings != kFindings)
        state.SkipWithError(("findings: " + std::to_string(findings)).c_str());
    state.counters["findings"] = findings;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit"] = kAnchorLimit;
}

void setup()
{
    vx::bench::registerAll({{"CodeCheck", codeCheck}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("kodkontrol", setup);

} // namespace
