// Time to save a payment plan header with 50 lines, each line drawing its number from a
// counter, the way a document form saves: the lines in cached updates, written in the
// header's after-post inside one transaction. SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL.
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QDate>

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
    for (auto _ : state) {
        state.PauseTiming();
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
        state.ResumeTiming();
        vx::Transaction t(db, vx::Transaction::Join);
        header.Post();
        t.commit();
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ODEMEPLNH")).toInt() != doc * kLines)
        state.SkipWithError("lines missing");
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* engine : vx::bench::engines())
        benchmark::RegisterBenchmark((std::string("document50/") + engine).c_str(), saveDocument, engine)
            ->Unit(benchmark::kMillisecond);
    return vx::bench::run(argc, argv);
}
