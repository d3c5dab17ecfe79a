// Time to save a payment plan header with 50 lines, each line drawing its number from a
// counter, the way a document form saves: the lines in cached updates, written in the
// header's after-post inside one transaction. SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL. The anchor: the same rows written by bare Qt SQL in one transaction, each
// line's number drawn by a one-row UPDATE ... RETURNING, the lines in one insert.
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>
#include <string>

namespace {

constexpr int kLines = 50;

void saveDocument(benchmark::State& state, const char* engine)
{
    qputenv("VX_TEST_ENGINE", engine);
    std::unique_ptr<vx::testing::TempFirm> firm;
    try {
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "ODEMEPLNM", "ODEMEPLNH"});
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = firm->db();
    int doc = 0;
    double ours = 0, anchor = 0;
    qint64 statements = 0;
    auto bareDb = firm->connect();
    QSqlDatabase bare = bareDb->handle();
    QSqlQuery draw(bare), head(bare), body(bare);
    draw.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO");
    head.prepare("INSERT INTO ODEMEPLNM (ODMFISNO) VALUES (?)");
    QString lineSql = "INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES ";
    for (int i = 0; i < kLines; ++i) lineSql += i ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
    body.prepare(lineSql);
    bareDb->exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARE', 1000000)");
    int bareDoc = 1000000;
    for (auto _ : state) {
        state.PauseTiming();
        // The anchor, timed by hand.
        {
            ++bareDoc;
            vx::bench::Stopwatch a;
            bare.transaction();
            head.bindValue(0, bareDoc);
            head.exec();
            for (int i = 0; i < kLines; ++i) {
                draw.bindValue(0, QStringLiteral("BARE"));
                draw.exec();
                draw.next();
                body.bindValue(i * 5, -draw.value(0).toDouble()); // apart from the counted numbers
                body.bindValue(i * 5 + 1, bareDoc);
                body.bindValue(i * 5 + 2, QDate(2026, 1, 1).addMonths(i).toString("yyyy-MM-dd 00:00:00"));
                body.bindValue(i * 5 + 3, QStringLiteral("TL"));
                body.bindValue(i * 5 + 4, 100.0 + i);
            }
            draw.finish();
            if (!body.exec()) state.SkipWithError("the anchor's lines were refused");
            bare.commit();
            anchor += a.ms();
        }
        ++doc;
        vx::TableDataSet header(&db, QStringLiteral("ODEMEPLNM"));
        vx::TableDataSet lines(&db, QStringLiteral("ODEMEPLNH"));
        vx::u4AlanlariYapBag(header.TableName, header, db);
        vx::u4AlanlariYapBag(lines.TableName, lines, db);
        header.Filter = QStringLiteral("1=0");
        lines.Filter = QStringLiteral("1=0");
        lines.CachedUpdates = true;
        header.Open();
        lines.Open();
        header.Append();
        header.FieldByName("ODMFISNO").setValue(doc);
        // Each line draws its number as it is written, inside the save.
        header.AfterPost = [&](vx::DataSet&) {
            for (int i = 0; i < kLines; ++i) {
                lines.Append();
                lines.FieldByName("ODMREFNO").setValue(vx::u4NumaraAlBag("ODMREFNO", "ODEMEPLNH", "ODMREFNO", db));
                lines.FieldByName("ODMFISNO").setValue(doc);
                lines.FieldByName("VADE").setValue(QDate(2026, 1, 1).addMonths(i));
                lines.FieldByName("DOVKOD").setValue(QStringLiteral("TL"));
                lines.FieldByName("TUTAR").setValue(100.0 + i);
                lines.Post();
            }
            lines.ApplyUpdates();
        };
        const qint64 sentBefore = db.statementsSent();
        state.ResumeTiming();
        vx::bench::Stopwatch w;
        vx::Transaction t(db, vx::Transaction::Join);
        header.Post();
        t.commit();
        ours += w.ms();
        statements = db.statementsSent() - sentBefore;
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO < 1000000")).toInt() != doc * kLines)
        state.SkipWithError("lines missing");
    state.counters["statements"] = double(statements);
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor / state.iterations());
}

void setup()
{
    for (const char* engine : vx::bench::engines())
        vx::bench::registerBenchmark((std::string("document50/") + engine).c_str(), saveDocument, engine)
            ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("document", setup);

} // namespace
