// Survey sheets at scale, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL:
// - saving a question form that reshapes 10,000 sheets (one question removed, one added):
//   the two set-based statements through the routine against the same two statements
//   through bare Qt SQL (limit 1.2 times: "vs_anchor"), and against 2 s ("limit_ms");
// - a sheet of 50 answered lines: every answer checked and scored, the totals, the header
//   and its lines written in one transaction (limit 30 ms).
#include "core/db/transaction.h"
#include "crm/anketpuan.h"
#include "crm/soruformkurallari.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Two timed loops work on a temporary database that fill loads with forms F1 and F50 and the
// sheets of F1. reshape makes the same form change twice a pass, once followed by the bare
// statements and once by soruformSayfalariniYenile, and rolls both back, so the two start from the
// same rows. sheet50 commits its sheet and deletes it again untimed. Both add up milliseconds by
// hand and report means as counters, and setup hands them to the runner.
constexpr int kSheets = 10'000;
constexpr int kQuestions = 10;

const QStringList kTables{QStringLiteral("SORUFORM"), QStringLiteral("SORUFORH"), QStringLiteral("SORUFORMM"),
                          QStringLiteral("SORUFORMH")};

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, AKTIF) VALUES ('F1', 'Memnuniyet', 'E')");
    db.exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, AKTIF) VALUES ('F50', 'Uzun form', 'E')");
    db.exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, ACIKLAMA, PUAN, AKTIF) " + vx::bench::numbers(kQuestions)
            + "SELECT 'F1', I, 'Soru', 'Çok İyi;İyi;Orta;Kötü', '10;7;4;0', 'E' FROM N");
    db.exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, ANKETMI) " + vx::bench::numbers(kSheets) + "SELECT I, 'F1', 'E' FROM N");
    db.exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, PUANM, PUANS) " + vx::bench::numbers(kSheets * kQuestions)
            + QStringLiteral("SELECT 1 + (I - 1) / %1, 1 + (I - 1) % %1, 0, 0 FROM N").arg(kQuestions));
    t.commit();
}

// Returns null after a DbError has been turned into a skipped run, so a caller has to test the
// pointer and leave before touching the database.
vx::testing::TempFirm* filledFirm(benchmark::State& state, const char* engine)
{
    try {
        return vx::bench::firm(engine, kTables, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The form's change: question 10 goes, question 11 comes (undone by the rollback).
void changeForm(vx::Database& db)
{
    // Removing question 10 leaves one surplus line on each of the 10,000 sheets, and adding
    // question 11 leaves one missing. The new row needs AKTIF 'E', since the bare insert picks
    // active questions only.
    db.exec("DELETE FROM SORUFORH WHERE FORMNO='F1' AND SIRANO=10");
    db.exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, AKTIF) VALUES ('F1', 11, 'Yeni', 'E')");
}

// QSqlQuery reports failure by its return value and does not throw, so the text is logged here and
// the caller gets false.
bool bareExec(QSqlQuery& q)
{
    if (q.exec()) return true;
    qWarning("%s", qPrintable(q.lastError().text()));
    return false;
}

void reshape(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = filledFirm(state, engine);
    if (!f) return;
    vx::Database& db = f->db();
    double ours = 0, anchor = 0;
    int n = 0;
    for (auto _ : state) {
        {
            db.beginTransaction();
            changeForm(db);
            QSqlQuery del(db.handle()), ins(db.handle());
            del.prepare("DELETE FROM SORUFORMH WHERE ANKETNO IN (SELECT ANKETNO FROM SORUFORMM WHERE FORMNO=:F1) "
                        "AND SIRANO NOT IN (SELECT SIRANO FROM SORUFORH WHERE FORMNO=:F2)");
            del.bindValue(":F1", "F1");
            del.bindValue(":F2", "F1");
            ins.prepare("INSERT INTO SORUFORMH (ANKETNO, SIRANO, PUANS, PUANM) SELECT M.ANKETNO, H.SIRANO, 0, 0 "
                        "FROM SORUFORMM M JOIN SORUFORH H ON H.FORMNO=M.FORMNO WHERE M.FORMNO=:F AND H.AKTIF='E' "
                        "AND NOT EXISTS (SELECT 1 FROM SORUFORMH X WHERE X.ANKETNO=M.ANKETNO AND X.SIRANO=H.SIRANO)");
            ins.bindValue(":F", "F1");
            // The watch starts once both statements are prepared and bound, so the anchor holds
            // execution time only.
            vx::bench::Stopwatch a;
            const bool ok = bareExec(del) && bareExec(ins);
            anchor += a.ms();
            db.rollbackTransaction();
            if (!ok) state.SkipWithError("the bare statements failed");
        }
        db.beginTransaction();
        changeForm(db);
        vx::bench::Stopwatch w;
        vx::soruformSayfalariniYenile(db, "F1");
        ours += w.ms();
        const int lines = db.scalar("SELECT COUNT(*) FROM SORUFORMH WHERE SIRANO=11").toInt();
        db.rollbackTransaction();
        ++n;
        if (lines != kSheets) state.SkipWithError("not every sheet got the new question");
    }
    vx::bench::reportAnchor(state, ours / std::max(1, n), anchor / std::max(1, n));
    state.counters["limit"] = 1.2;
    state.counters["limit_ms"] = 2000;
}

void sheet50(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = filledFirm(state, engine);
    if (!f) return;
    vx::Database& db = f->db();
    const QString options = QStringLiteral("Çok İyi;İyi;Orta;Kötü"), scores = QStringLiteral("10;7;4;0");
    double ours = 0;
    int n = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        std::vector<vx::AnketSatiri> lines;
        for (int i = 0; i < 50; ++i) {
            // i % 4 cycles the answers through 1 to 4, one for each of the four options: i = 5
            // gives "2".
            const vx::AnketCevap c = vx::anketCevapPuanla(QString::number(1 + i % 4), options, scores);
            lines.push_back({c.metin, c.puan, 0, scores});
        }
        const vx::AnketToplam t = vx::anketToplamlari(lines);
        db.beginTransaction();
        db.exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, ANKETMI, PUANTOPM, PUANTOPS, PUANYUZDEM) VALUES (:A, 'F50', 'E', :T, 0, :Y)",
                {{"A", 99'999}, {"T", t.puanTopM}, {"Y", t.yuzde}});
        for (int i = 0; i < 50; ++i)
            db.exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, ACIKM, PUANM, PUANS) VALUES (:A, :S, :C, :P, 0)",
                    {{"A", 99'999}, {"S", i + 1}, {"C", lines[i].acikM}, {"P", lines[i].puanM}});
        db.commitTransaction();
        ours += w.ms();
        // Number 99,999 lies above the filled sheets 1 to 10,000 and is freed here, untimed, for
        // the next pass.
        db.exec("DELETE FROM SORUFORMH WHERE ANKETNO=99999");
        db.exec("DELETE FROM SORUFORMM WHERE ANKETNO=99999");
        ++n;
    }
    state.counters["ours_ms"] = ours / std::max(1, n);
    state.counters["limit_ms"] = 30;
}

void setup()
{
    vx::bench::registerAll({{"BM_SurveyReshape", reshape}, {"BM_SurveySheet50", sheet50}}, benchmark::kMillisecond);
}

// The variable exists for its initialiser, which runs addFile during static initialisation.
[[maybe_unused]] const bool registered = vx::bench::addFile("survey", setup);

} // namespace
