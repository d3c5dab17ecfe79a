// The system card over 200,000 systems and 1,000,000 STOKHAR rows: one card opened on its
// entry page with its three bottom pages (life-limited parts, maintenance visits, changed
// parts), against 150 ms; and the changed-parts statement read to its last row, with the bare
// indexed select of the system's movements through Qt SQL as its anchor (vs_anchor within 2).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "accounts/sublist.h"
#include "core/db/transaction.h"
#include "service/registerforms.h"
#include "service/teknikt.h"
#include "service/tekniktkural.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"
#include "largefirm.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr int kSystems = 200'000;
// The seed formulas below rely on integer division and remainder by this number, so system I =
// 15547 lands on customer 15547 / 20 = 777 as number 15547 % 20 = 7.
constexpr int kPerCustomer = 20; // 10,000 customers
constexpr int kMoves = 1'000'000;
constexpr double kEntryLimitMs = 150;
constexpr double kQueryLimit = 2.0;

using vx::bench::numbers;

// The measured system: customer C777, system 7.
const QString kKodu = QStringLiteral("C777");
// Together with C777 this names row I = 777 * 20 + 7 = 15547. If kPerCustomer or kSystems changes,
// the pair must still name a seeded row, with the number below kPerCustomer, or the pages and the
// statement lose their rows.
const QString kSisNo = QStringLiteral("7");

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0009','0240')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TEKNIKT','L_OTAKIP4','L_BTAKIPH')");
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + numbers(kSystems / kPerCustomer)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, OMURKOD, OMURADET) " + numbers(50)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Malzeme ' || CAST(I AS VARCHAR(10)), 'O' || CAST(I % 5 AS VARCHAR(10)),"
              " 1000 * I FROM N");
    // System I belongs to customer I / 20 as number I % 20.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO, STOKKOD, GBITTAR) " + numbers(kSystems)
            + QStringLiteral("SELECT 'C' || CAST(I / %1 AS VARCHAR(10)), CAST(I % %1 AS VARCHAR(10)), 'M', 'MD',"
                             " 'SN' || CAST(I AS VARCHAR(10)), 'S' || CAST(I % 50 AS VARCHAR(10)), :T FROM N")
                  .arg(kPerCustomer),
            {{"T", day}});
    // Five movements a system, spread over the systems.
    db.exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, FISTURU, MIKTAR, TARIH) " + numbers(kMoves)
            + QStringLiteral("SELECT I, 'C' || CAST((I % %1) / %2 AS VARCHAR(10)), CAST((I % %1) % %2 AS VARCHAR(10)),"
                             " 'S' || CAST(I % 50 AS VARCHAR(10)), CASE I % 3 WHEN 0 THEN 'İade' ELSE 'Satış' END, 1, :T"
                             " FROM N")
                  .arg(kSystems)
                  .arg(kPerCustomer),
            {{"T", day}});
    // The codes O0 to O4 are the same five that I % 5 gives the STOK cards, so each life code on
    // the measured system has cards carrying it.
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2) VALUES (:K, :S, :O, 1000, 12000, 12500)",
                {{"K", kKodu}, {"S", kSisNo}, {"O", QStringLiteral("O%1").arg(i)}});
    // The period runs from 2024-01-01 to 2026-01-01, so the date 2024-06-01 given to the runs
    // falls inside it.
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, BASTAR, BITTAR) VALUES (1, :K, :A, :B)",
            {{"K", kKodu}, {"A", day}, {"B", day.addYears(2)}});
    // This row ties header 1 to the measured system. The visits below carry the header number and
    // system number but no customer code.
    db.exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (1, 1, :K, :S)", {{"K", kKodu}, {"S", kSisNo}});
    // One visit a month, from 2024-02-01 for i = 1 to 2025-01-01 for i = 12.
    for (int i = 1; i <= 12; ++i)
        db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR) VALUES (:N, 1, :S, :T)",
                {{"N", i}, {"S", kSisNo}, {"T", day.addMonths(i)}});
    t.commit();
    // Comes after the commit, so that the statistics describe the filled tables and not the empty
    // ones.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "STOK", "STOKHAR", "TEKNIKT", "OTAKIP", "BTAKIPM", "BTAKIPMGH", "BTAKIPH", "NUMARATORM", "NUMARATORH", "NOTYAZT", "BELGE"}),
                           fill);
}

// Each pass opens the card, adds up the rows of its three bottom pages and deletes the card again,
// so no pass starts with a form left open by the one before.
void entryPage(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [](vx::Database&, int) {
        vx::registerServiceForms();
        vx::Tfteknikt* f = vx::tekniktAc(false, false, false, vx::tekniktKosulu(kKodu, kSisNo), {}, "1", nullptr);
        // The && chain stops at the first null, so a missing form or dataset is not dereferenced.
        // The result is then -1, which keeps a page that did not open apart from three empty
        // pages, whose sum would be 0.
        const int rows = f && f->otakip->data && f->btakip->data && f->dstok->data
                             ? f->otakip->data->RecordCount() + f->btakip->data->RecordCount()
                                   + f->dstok->data->RecordCount()
                             : -1;
        // The counts are taken first because the datasets are reached through the form. Deleting a
        // null form does nothing, so the -1 path needs no test of its own.
        delete f;
        return rows;
    });
    // The limit is only reported beside the timing; nothing in this function compares the two.
    state.counters["limit_ms"] = kEntryLimitMs;
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["systems"] = f->db().scalar("SELECT COUNT(*) FROM TEKNIKT").toDouble();
        state.counters["moves"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR").toDouble();
    }
}

// The first callable times the statement through vx::Query, the second times the anchor on the
// same customer and system, so both depend on the same key columns of STOKHAR.
void changedParts(benchmark::State& state, const char* engine)
{
    const vx::Params key{{"KODU", kKodu}, {"SISNO", kSisNo}};
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [&key](vx::Database& db, int) {
            vx::Query q(db, vx::dstokSQL());
            q.bind(key);
            q.exec();
            int rows = 0;
            while (q.next()) {
                // Every column is fetched and kept from the optimiser, so the cost of converting
                // the values stays in the measured time and not just the stepping over rows.
                for (int c = 0; c < q.columnCount(); ++c) benchmark::DoNotOptimize(q.value(c));
                ++rows;
            }
            return rows;
        },
        [](vx::Database& db, int) {
            QSqlQuery q(db.handle());
            // The marks are positional, so the customer must be bound before the system. The sort
            // stays in the anchor, which makes it an ordered read of one table.
            q.prepare("select A.TARIH, A.STOKKOD from STOKHAR A where A.KODU=? and A.SISNO=? ORDER BY A.TARIH DESC");
            q.addBindValue(kKodu);
            q.addBindValue(kSisNo);
            return vx::bench::bareRead(q);
        });
    state.counters["limit"] = kQueryLimit;
}

void setup()
{
    vx::bench::registerAll({{"TekniktEntryPage", entryPage}, {"TekniktChangedParts", changedParts}},
                           benchmark::kMillisecond);
}

// Initialising this constant at program start is what hands setup to the bench registry. Nothing
// reads the value, hence the attribute.
[[maybe_unused]] const bool registered = vx::bench::addFile("teknikt", setup);

} // namespace
