// The systems picker over 200,000 systems: the picker of a customer with 1,000 systems and 3,000
// sub-systems opened (both levels read, linked, on screen), against 200 ms; and a search over every
// column from the first row to the last sub-system, against 100 ms. Anchors: the two statements
// read by bare Qt SQL; the same rows' cells scanned for the text after a bare read.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/sistembakim.h"
#include "core/db/transaction.h"
#include "service/altsistemler.h"
#include "service/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"
#include "largefirm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The measured customer's 1,000 * (1 + 3) = 4,000 rows count towards this total, and fill makes
// the other 196,000 for the rest.
constexpr int kSystems = 200'000;
constexpr int kTop = 1'000;       // the measured customer's top-level systems
constexpr int kSubsEach = 3;      // and the sub-systems of each
constexpr int kPerCustomer = 20;  // the other customers' systems each, every fourth a sub-system
constexpr double kOpenLimitMs = 200;
constexpr double kSearchLimitMs = 100;

using vx::bench::numbers;

// The SQL in fill and in the customer_systems counter spells 'C0' out, so a change here has to be
// made there as well.
const QString kKodu = QStringLiteral("C0");
// Only the last sub-system of the last system holds it.
const QString kLast = QStringLiteral("SON-SERI");

// Loads everything in one transaction. The order matters: the sub-systems are copied from the
// top-level rows, and the searched serial number is then written over one of those copies.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='L_TEKNIKT'");
    const QDateTime day(QDate(2024, 1, 1), QTime());
    const int mine = kTop * (1 + kSubsEach);
    const int others = (kSystems - mine) / kPerCustomer;
    vx::Transaction t(db);
    // I - 1 makes the codes start at C0, the measured customer, which is why one card more than
    // the number of others is asked for.
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) " + numbers(others + 1)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)) FROM N");
    // C0: systems T0001..T1000, each with T0001-1..-3 under it.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, MARKA, MOD, SERINO, MONTARIH, GBITTAR, DURUM) " + numbers(kTop)
                + "SELECT 'C0', 'T' || SUBSTR(CAST(10000 + I AS VARCHAR(10)), 2, 4), 'KOMBI', 'Marka', 'Model',"
                  " 'SN' || CAST(I AS VARCHAR(10)), :T, :T, 'A' FROM N",
            {{"T", day}});
    // Each pass copies only rows without a parent, so the sub-systems added by earlier passes are
    // not copied in turn and every pass adds exactly kTop rows. Pass 2 makes T0001-2 under T0001,
    // with serial number SN1-2.
    for (int s = 1; s <= kSubsEach; ++s)
        db.exec(QStringLiteral("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO, SISTEM, MARKA, MOD, SERINO, MONTARIH, GBITTAR,"
                               " DURUM) SELECT KODU, SISNO || '-%1', SISNO, 'BRULOR', 'Marka', 'Model', SERINO || '-%1', "
                               "MONTARIH, GBITTAR, 'A' FROM TEKNIKT WHERE KODU='C0' AND COALESCE(USTSISNO,'')=''")
                    .arg(s));
    // Gives T1000-3, the last row of the sub-system query in SISNO order. The number is not padded
    // here, so a kTop below 1,000 would name no row and the text would be nowhere to find.
    db.exec("UPDATE TEKNIKT SET SERINO=:S WHERE KODU='C0' AND SISNO=:N",
            {{"S", kLast}, {"N", QStringLiteral("T%1-%2").arg(kTop).arg(kSubsEach)}});
    // Integer division picks the customer and the remainder the system: I = 23 gives system 3 of
    // C2, under system 2. A parent's number always leaves 2 when divided by 4, so it is itself
    // top-level and the nesting stays one deep. The other rows get a null parent, which the
    // queries treat as empty.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO, SISTEM, MARKA, MOD, SERINO, GBITTAR) "
                + numbers(kSystems - mine)
                + QStringLiteral("SELECT 'C' || CAST(1 + I / %1 AS VARCHAR(10)), CAST(I % %1 AS VARCHAR(10)),"
                                 " CASE WHEN I % 4 = 3 THEN CAST(I % %1 - 1 AS VARCHAR(10)) END, 'KOMBI', 'M', 'MD',"
                                 " 'SX' || CAST(I AS VARCHAR(10)), :T FROM N")
                      .arg(kPerCustomer),
            {{"T", day}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "TEKNIKT"}),
                           fill);
}

// The two conditions complement each other, with null and empty both counted as no parent, so
// together they return each of the customer's rows once: 1,000 here and 3,000 below. Each
// statement has a single placeholder for the customer code.
const char* const kUst = "select KODU,SISNO,SISTEM,MARKA,MOD,SERINO,MONTARIH,GBITTAR,DURUM from TEKNIKT where KODU=? "
                         "and COALESCE(USTSISNO,'')='' order by SISNO";
const char* const kAlt = "select KODU,SISNO,SISTEM,MARKA,MOD,SERINO,MONTARIH,GBITTAR,DURUM,USTSISNO from TEKNIKT "
                         "where COALESCE(USTSISNO,'')<>'' and KODU=? order by SISNO";

int bareLevels(vx::Database& db)
{
    int rows = 0;
    for (const char* sql : {kUst, kAlt}) {
        QSqlQuery& q = vx::bench::bare(db, QString::fromLatin1(sql));
        q.addBindValue(kKodu);
        rows += vx::bench::bareRead(q);
    }
    return rows;
}

// Opening, painting and deleting the picker all happen inside the first function given to run, and
// the second reads the same customer's two levels bare.
void openPicker(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2024, 6, 1),
        [](vx::Database&, int) {
            vx::registerServiceForms();
            vx::Tfaltsistemler* f = vx::altsistemlerAc(kKodu);
            // A picker that did not open gives -1, which cannot be mistaken for one that opened
            // empty.
            const int rows = f ? f->qry.RecordCount() + f->qAlt.RecordCount() + f->qAltListe.RecordCount() : -1;
            QCoreApplication::processEvents(); // painted
            delete f;
            return rows;
        },
        [](vx::Database& db, int) { return bareLevels(db); });
    state.counters["limit_ms"] = kOpenLimitMs;
    // Without a firm for this engine the two counts are simply left out.
    if (vx::testing::TempFirm* f = firm(engine)) {
        state.counters["systems"] = f->db().scalar("SELECT COUNT(*) FROM TEKNIKT").toDouble();
        state.counters["customer_systems"] =
            f->db().scalar("SELECT COUNT(*) FROM TEKNIKT WHERE KODU='C0'").toDouble();
    }
}

// One picker stays open for all iterations. Each puts the focus and the cursor back to the first
// top-level system before the stopwatch starts, since the search before it ended on the last
// sub-system.
void searchAll(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [&](benchmark::State& st, vx::Database& db) {
        vx::registerServiceForms();
        std::unique_ptr<vx::Tfaltsistemler> f(vx::altsistemlerAc(kKodu));
        if (!f) {
            st.SkipWithError("picker not opened");
            return;
        }
        f->chkFindAll->setChecked(true);
        int n = 0;
        double ours = 0;
        bool found = true;
        for (auto _ : st) {
            f->setAltOdakta(false);
            f->qry.First();
            {
                // With signals blocked, setting the text cannot set off anything connected to the
                // box, so the work is done by the timed call alone.
                const QSignalBlocker b(f->aramatext);
                f->aramatext->setText(kLast);
            }
            vx::bench::Stopwatch w;
            // After one failed search the && skips the remaining ones; their near-zero times do no
            // harm, because the check after the loop then marks the run as an error.
            found = found && f->KayitAra(false);
            ours += w.ms();
            ++n;
        }
        // A true result is not enough: the cursor must stand on the row holding the text, or a
        // quick stop elsewhere would pass for a fast search.
        if (!found || f->qAltListe.FieldByName("SERINO").asString() != kLast) st.SkipWithError("last row not found");
        const double anchor = vx::bench::meanMs(std::max(1, n), [&] {
            int hits = 0;
            for (const char* sql : {kUst, kAlt}) {
                QSqlQuery& q = vx::bench::bare(db, QString::fromLatin1(sql));
                q.addBindValue(kKodu);
                q.exec();
                // Read after exec, as the two statements differ: 9 columns for the top level and
                // 10 for the sub-systems, about 39,000 cells in all. The scan does not stop at a
                // hit.
                const int columns = q.record().count();
                while (q.next())
                    for (int c = 0; c < columns; ++c) hits += q.value(c).toString().toUpper().contains(kLast);
            }
            benchmark::DoNotOptimize(hits);
        });
        // The floor of 1 keeps the division valid if the loop made no pass.
        vx::bench::reportAnchor(st, ours / std::max(1, n), anchor);
        st.counters["limit_ms"] = kSearchLimitMs;
    });
}

void setup()
{
    vx::bench::registerAll({{"AltsistemlerOpen", openPicker}, {"AltsistemlerSearchAll", searchAll}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("altsistemler", setup);

} // namespace
