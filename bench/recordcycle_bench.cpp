// The save of a single-table form's record of 40 fields with a revision copy: the lock
// released, the copy, the delete and insert, the commit. On the engine VX_TEST_ENGINE selects.
#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "core/recordcycle.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {

constexpr int kFields = 40;

// Builds the table from dictionary rows, saves one record K1 and loads it again, so that the timed
// saves replace an existing row. Members are destroyed in reverse order, so firm has to stay
// first: the cycle, the record and the session scope go before the database they work on.
struct Bench {
    vx::testing::TempFirm firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    vx::DataSet record;
    std::unique_ptr<vx::RecordCycle> cycle;

    Bench()
    {
        vx::Database& db = firm.db();
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT"});
        db.exec("INSERT INTO YDOSYAL (DOSYA, ADI, LOGDOSYA) VALUES ('KART40', 'Kart', 'E')");
        for (int i = 0; i < kFields; ++i) {
            // The types repeat in fours, giving 10 'F', 10 'D' and 20 'V' fields; ALAN00, the key,
            // and ALAN03, the field changed later, are both 'V'.
            const char* type = i == 0 ? "V" : (i % 4 == 1 ? "F" : (i % 4 == 2 ? "D" : "V"));
            // NOTNULL is a keyword in both SQLite and PostgreSQL, so the column name has to be
            // quoted by the dialect.
            db.exec("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY, " + db.dialect().quoteIdent("NOTNULL")
                        + ") VALUES ('KART40', :S, :N, :N, :T, 40, :R)",
                    {{"S", i + 1}, {"N", QStringLiteral("ALAN%1").arg(i, 2, 10, QChar(u'0'))}, {"T", type},
                     {"R", i == 0 ? "E" : "H"}});
        }
        db.exec("INSERT INTO YIND (IKOD, DOSYA, PK) VALUES ('PK_KART40', 'KART40', 'T')");
        db.exec("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, DOSYA) VALUES (1, 'PK_KART40', 'ALAN00', 'KART40')");
        // Needs the dictionary rows inserted above. Both tables derive from this one schema, so
        // the revision table keeps the same fields as the record.
        const vx::TableSchema base = vx::readTableSchema(db, "KART40");
        vx::createTable(db, base);
        vx::createTable(db, vx::revisionSchema(base));
        scope = std::make_unique<vx::testing::SessionScope>(db, "A1");

        vx::u4AlanlariYapBag("KART40", record, db);
        record.Open();
        vx::RecordCyclePolicy p = vx::singleTablePolicy("KART40", {"ALAN00"});
        p.requiredFields = {"ALAN00", "ALAN03"};
        cycle = std::make_unique<vx::RecordCycle>(record, db, std::move(p));
        cycle->bindEvents();
        // The copy a descendant writes before the row is replaced.
        record.BeforePost = [this](vx::DataSet&) {
            vx::writeRevisionCopies(firm.db(), "KART40", "ALAN00='K1'", QString(), "U", 0, QString());
        };
        record.Append();
        for (int i = 0; i < kFields; ++i) {
            vx::Field& f = record.field(i);
            if (f.DataType == u'F') f.setValue(i * 1.5);
            else if (f.DataType == u'D') f.setValue(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
            else f.setValue(i == 0 ? QStringLiteral("K1") : QStringLiteral("Değer %1").arg(i));
        }
        // An exception stops the setup here, since without a stored K1 there would be nothing to
        // replace or copy.
        if (cycle->save() != vx::RecordCycle::Result::Done) throw std::runtime_error("first save failed");
        cycle->load({QStringLiteral("K1")});
    }
};

// The anchor: the revision copy and the changed field by bare Qt SQL in one transaction.
double bareSaveMs(benchmark::State& state, vx::Database& db, int saves)
{
    QStringList cols;
    for (int i = 0; i < kFields; ++i) cols << QStringLiteral("ALAN%1").arg(i, 2, 10, QChar(u'0'));
    QSqlDatabase h = db.handle();
    QSqlQuery copy(h), update(h);
    // arg() fills both places marked %1 with the same list, which keeps target and source columns
    // in the same order.
    copy.prepare(QStringLiteral("INSERT INTO KART40_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, %1) "
                                "SELECT :N, 0, 'A1', :T, 'U', %1 FROM KART40 WHERE ALAN00 = 'K1'")
                     .arg(cols.join(u',')));
    update.prepare(QStringLiteral("UPDATE KART40 SET ALAN03 = :V WHERE ALAN00 = 'K1'"));
    int n = 0;
    return vx::bench::meanMs(std::max(1, saves), [&] {
        ++n;
        h.transaction();
        // Numbers start at 10,000,001, to keep the anchor's copies apart from those the timed
        // saves have already left in the table.
        copy.bindValue(QStringLiteral(":N"), 10'000'000 + n);
        copy.bindValue(QStringLiteral(":T"), QDateTime::currentDateTime());
        update.bindValue(QStringLiteral(":V"), QStringLiteral("Bare %1").arg(n));
        // Exactly one copied row proves that K1 is still there after the timed saves; a failed
        // copy also skips the update.
        if (!copy.exec() || copy.numRowsAffected() != 1 || !update.exec()) state.SkipWithError("bare save failed");
        h.commit();
    });
}

void BM_SaveWithRevisionCopy(benchmark::State& state)
{
    Bench b;
    int n = 0;
    double ours = 0;
    for (auto _ : state) {
        // Edit and the new value stay outside both clocks, so the figure covers save() alone.
        state.PauseTiming();
        b.record.Edit(); // takes the lock, as opening the entry page does
        // A new number in each pass makes the value differ from the stored one, and n doubles as
        // the count of saves for the mean and the anchor.
        b.record.FieldByName("ALAN03").setValue(QStringLiteral("Değişti %1").arg(++n));
        state.ResumeTiming();
        vx::bench::Stopwatch w;
        if (b.cycle->save() != vx::RecordCycle::Result::Done) state.SkipWithError("save failed");
        ours += w.ms();
    }
    // Read before bareSaveMs() runs, because that adds its own rows to KART40_LOG. With the lock
    // released by each save, the second counter stays at 0.
    state.counters["copies"] = b.firm.db().scalar("SELECT COUNT(*) FROM KART40_LOG").toDouble();
    state.counters["locks"] = b.firm.db().scalar("SELECT COUNT(*) FROM YKILIT").toDouble();
    // The anchor repeats as many saves as were timed, so two means over equal counts are compared;
    // max() guards the division when no pass ran.
    vx::bench::reportAnchor(state, ours / std::max(1, n), bareSaveMs(state, b.firm.db(), n));
}
BENCHMARK(BM_SaveWithRevisionCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
