#pragma once
// The single-table save recordcycle_bench.cpp times, for other benchmarks to measure against in
// the same run.
#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "core/recordcycle.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"

#include <memory>
#include <stdexcept>

namespace vx::bench {

// The record of recordcycle_bench.cpp: a single-table form's record of 40 fields with a revision
// copy, saved through the record cycle; on the engine VX_TEST_ENGINE selects.
struct RecordCycleBench {
    static constexpr int kFields = 40;

    testing::TempFirm firm;
    std::unique_ptr<testing::SessionScope> scope;
    DataSet record;
    std::unique_ptr<RecordCycle> cycle;

    RecordCycleBench()
    {
        Database& db = firm.db();
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT"});
        db.exec("INSERT INTO YDOSYAL (DOSYA, ADI, LOGDOSYA) VALUES ('KART40', 'Kart', 'E')");
        for (int i = 0; i < kFields; ++i) {
            const char* type = i == 0 ? "V" : (i % 4 == 1 ? "F" : (i % 4 == 2 ? "D" : "V"));
            db.exec("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY, " + db.dialect().quoteIdent("NOTNULL")
                        + ") VALUES ('KART40', :S, :N, :N, :T, 40, :R)",
                    {{"S", i + 1}, {"N", QStringLiteral("ALAN%1").arg(i, 2, 10, QChar(u'0'))}, {"T", type},
                     {"R", i == 0 ? "E" : "H"}});
        }
        db.exec("INSERT INTO YIND (IKOD, DOSYA, PK) VALUES ('PK_KART40', 'KART40', 'T')");
        db.exec("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, DOSYA) VALUES (1, 'PK_KART40', 'ALAN00', 'KART40')");
        const TableSchema base = readTableSchema(db, "KART40");
        createTable(db, base);
        createTable(db, revisionSchema(base));
        scope = std::make_unique<testing::SessionScope>(db, "A1");

        u4AlanlariYapBag("KART40", record, db);
        record.Open();
        RecordCyclePolicy p = singleTablePolicy("KART40", {"ALAN00"});
        p.requiredFields = {"ALAN00", "ALAN03"};
        cycle = std::make_unique<RecordCycle>(record, db, std::move(p));
        cycle->bindEvents();
        // The copy a descendant writes before the row is replaced.
        record.BeforePost = [this](DataSet&) {
            writeRevisionCopies(firm.db(), "KART40", "ALAN00='K1'", QString(), "U", 0, QString());
        };
        record.Append();
        for (int i = 0; i < kFields; ++i) {
            Field& f = record.field(i);
            if (f.DataType == u'F') f.setValue(i * 1.5);
            else if (f.DataType == u'D') f.setValue(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
            else f.setValue(i == 0 ? QStringLiteral("K1") : QStringLiteral("Değer %1").arg(i));
        }
        if (cycle->save() != RecordCycle::Result::Done) throw std::runtime_error("first save failed");
        cycle->load({QStringLiteral("K1")});
    }

    // One save of a changed field, as recordcycle_bench.cpp times it (the edit before it is not timed).
    double saveMs(int n)
    {
        record.Edit();
        record.FieldByName("ALAN03").setValue(QStringLiteral("Değişti %1").arg(n));
        Stopwatch w;
        if (cycle->save() != RecordCycle::Result::Done) throw std::runtime_error("save failed");
        return w.ms();
    }
};

} // namespace vx::bench
