// The account card's save against 1,000,000 KART rows: a card with all five phones, a tax
// number and two e-mails, so every duplicate check of the save runs, each seeking by its
// index. Beside it, in the same run, the anchor: the same table's record saved by the bare
// single-table cycle with its revision copy (what recordcycle_bench.cpp measures). The card's
// median save should stay under 3 times the anchor's ("limit" and "ratio" in the output).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales the table.
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/recordcycle.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"

#include <QApplication>

#include <algorithm>
#include <chrono>

namespace {

constexpr double kLimit = 3.0;

int rows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), "KART")));
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0300','0304','0305','0309','0310','0322','0324')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_KART'");
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, TELEFON, TELEFON2, CEPTEL, CEPTEL2, FAX, VNUMARA, EMAIL, EMAIL2, SAPKODU) "
            + vx::bench::numbers(rows())
            + "SELECT '120.' || (1000000 + I), CASE I % 3 WHEN 0 THEN 'P' ELSE 'K' END, 'Firma ' || I, "
              "'0312 ' || (1000000 + I), '0212 ' || (1000000 + I), '0532 ' || (1000000 + I), '0533 ' || (1000000 + I), "
              "'0312 9' || (1000000 + I), '' || (1000000000 + I), 'f' || I || '@ornek.com.tr', 'g' || I || '@ornek.com.tr', "
              "'S' || I FROM N");
    // The two measured cards share no phone, tax number or e-mail, so the card's duplicate
    // checks all run and find nothing.
    const char* card = "INSERT INTO KART (KODU, CKP, FIRMA, TELEFON, TELEFON2, CEPTEL, CEPTEL2, FAX, VNUMARA, EMAIL, "
                       "EMAIL2) VALUES (:K, 'K', 'Ölçüm', '0312 555 ' || :N || '0 01', '0312 555 ' || :N || '0 02', "
                       "'0532 555 ' || :N || '0 03', '0533 555 ' || :N || '0 04', '0312 555 ' || :N || '0 05', "
                       "'999000111' || :N, 'olcum' || :N || '@ornek.com.tr', 'olcum2' || :N || '@ornek.com.tr')";
    db.exec(card, {{"K", "BENCH"}, {"N", "1"}});
    db.exec(card, {{"K", "ANCHOR"}, {"N", "2"}});
    t.commit();
    db.refreshStatistics();
}

void cardSave(benchmark::State& state, const char* engine)
{
    using clock = std::chrono::steady_clock;
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine,
                            vx::bench::formTables({"KART", "SEMT", "SEHIR", "KOY", "KARTISK", "MHMASRAF", "CARIHAR", "NOTYAZ"}),
                            fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::registerAccountsForms();
    vx::Tfcarikart2* card =
        vx::carikart2Ac(vx::oneRecord("KODU", "BENCH", {.ek = {{"kartTipi", "K"}, {"ckpFiltre", true}}}));

    // The anchor: the bare cycle over the same table, with its revision copy.
    vx::DataSet record;
    vx::u4AlanlariYapBag("KART", record, db);
    vx::RecordCycle cycle(record, db, vx::singleTablePolicy("KART", {"KODU"}));
    cycle.bindEvents();
    record.BeforePost = [&db](vx::DataSet&) {
        vx::writeRevisionCopies(db, "KART", "KODU='ANCHOR'", QString(), "U", 0, QString());
    };
    cycle.load({QStringLiteral("ANCHOR")});

    std::vector<double> cardTimes, anchorTimes;
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (card->dSet.State() == vx::DataSetState::Browse) card->dSet.Edit();
        card->dSet.FieldByName("FIRMA").setValue(QStringLiteral("Ölçüm %1").arg(n));
        const auto a = clock::now();
        bool refused = false;
        try {
            card->btnpostClick();
        } catch (const vx::SilentAbort&) {
            refused = true;
        }
        const auto b = clock::now();
        if (refused || card->lastSave() != vx::RecordCycle::Result::Done || !host.texts().isEmpty()) {
            state.SkipWithError(("card save failed: " + host.texts().join(" | ")).toStdString().c_str());
            break;
        }
        record.Edit();
        record.FieldByName("FIRMA").setValue(QStringLiteral("Ölçüm %1").arg(n));
        const auto c = clock::now();
        const auto r = cycle.save();
        const auto d = clock::now();
        if (r != vx::RecordCycle::Result::Done) {
            state.SkipWithError("anchor save failed");
            break;
        }
        const double cardMs = std::chrono::duration<double, std::milli>(b - a).count();
        cardTimes.push_back(cardMs);
        anchorTimes.push_back(std::chrono::duration<double, std::milli>(d - c).count());
        state.SetIterationTime(cardMs / 1000.0);
    }
    const double cm = vx::bench::median(cardTimes), am = vx::bench::median(anchorTimes);
    state.counters["card_median_ms"] = cm;
    state.counters["anchor_median_ms"] = am;
    state.counters["ratio"] = am > 0 ? cm / am : 0;
    state.counters["limit"] = kLimit;
    state.counters["rows"] = db.scalar("SELECT COUNT(*) FROM KART").toDouble();
    delete card;
}

void setup()
{
    vx::bench::registerRuns({{"AccountCardSave", cardSave, 200}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("accountcard", setup);

} // namespace
