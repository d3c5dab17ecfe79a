// The route form over 10,000 routes with 20 promoted products each: the median save of a
// route with 50 product rows of which 10 changed, 5 removed and 5 added (the route's row, its
// lock, the rows read, updated, deleted and inserted in one transaction), against 30 ms,
// beside the same statements through bare Qt SQL in the same run (limit 2×).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "core/session.h"
#include "crm/registerforms.h"
#include "crm/rootbilgi.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QToolButton>

namespace {

// Comes from a function call, so it is set at program start. Row numbers, counters and route 7's
// checks are all worked out from it.
const int kRoutes = vx::bench::benchRows() / 100; // 10,000 when VX_BENCH_ROWS is unset
// Used twice: as the number of stock cards and as the number of product rows an ordinary route
// gets.
constexpr int kSmall = 20;
constexpr int kProducts = 50;
constexpr int kRuns = 30;
constexpr double kLimitMs = 30;
constexpr double kLimit = 2.0;

using vx::bench::numbers;

// The form saves route 7, the bare statements route 8.
constexpr double kOurs = 7;
constexpr double kBare = 8;

// The number just before a route's measured rows, above all the ordinary ones. With 10,000 routes,
// route 7 gives 200700, so its rows are 200701 to 200750. The step of 100 keeps routes apart while
// kProducts is at most 100.
double firstRow(double route)
{
    return double(qint64(kRoutes) * kSmall + qint64(route) * 100);
}

// The measured route's 50 rows as they stand before each save.
void resetProducts(vx::Database& db, double route)
{
    db.exec("DELETE FROM STOKHAR_PRM WHERE ROOTREFNO=:R", {{"R", route}});
    db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, ROOTREFNO) " + numbers(kProducts)
                + QStringLiteral("SELECT %1 + I, 0, 'S' || CAST(I % 20 + 1 AS VARCHAR(10)), I, :R FROM N")
                      .arg(qint64(firstRow(route))),
            {{"R", route}});
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '1369'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_ROOTM', 'L_STOKHAR_PRM')");
    const QDateTime day(QDate(2024, 3, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) " + numbers(kSmall)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'ADET' FROM N");
    db.exec("INSERT INTO ROOT_BOLGE (BOLGEKODU, ACIKLAMA) " + numbers(100)
            + "SELECT 'B' || CAST(I AS VARCHAR(10)), 'Bölge' FROM N");
    db.exec("INSERT INTO ROOTM (REFNO, BOLGEKODU, ISLAH, ROOTKODU, TARIH, ACIKLAMA) " + numbers(kRoutes)
                + "SELECT I, 'B' || CAST(I % 100 + 1 AS VARCHAR(10)), 'A', CAST(I AS VARCHAR(10)), :T, 'Rota' FROM N",
            {{"T", day}});
    // Integer division spreads the rows: 1 to 20 go to route 1, 21 to 40 to route 2. I % 20 + 1
    // stays within the stock codes S1 to S20.
    db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, ROOTREFNO) " + numbers(kRoutes * kSmall)
                + QStringLiteral("SELECT I, 0, 'S' || CAST(I % %1 + 1 AS VARCHAR(10)), 1, (I - 1) / %1 + 1 FROM N")
                      .arg(kSmall),
            {});
    // Runs inside the open transaction and replaces the 20 ordinary rows of both measured routes
    // by 50.
    for (double r : {kOurs, kBare}) resetProducts(db, r);
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('ROOTREFNO', :N)", {{"N", kRoutes}});
    // Starts above the highest number that firstRow can lead to for a measured route, so rows
    // added by the form do not collide. With 10,000 routes this is 1,201,000.
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('PRMREFNO', :N)", {{"N", firstRow(kRoutes) + 1000}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"PERS", "STOK", "ROOT_BOLGE", "ROOTM", "STOKHAR_PRM", "GORUSMELER"}),
                           fill);
}

// The save's statements on route kBare through Qt SQL: the route's row written again, the
// stored rows read, 5 deleted, 45 updated, 5 inserted, the lock given back.
void bareSave(vx::Database& db, int round)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    q.transaction();
    const auto run = [&q](const QString& sql, const QVariantList& values) { vx::bench::bareStatement(q, sql, values); };
    const double no = kBare;
    run(QStringLiteral("DELETE FROM ROOTM WHERE REFNO=?"), {no});
    run(QStringLiteral("INSERT INTO ROOTM (REFNO, BOLGEKODU, ISLAH, ROOTKODU, TARIH, ACIKLAMA) VALUES (?,?,?,?,?,?)"),
        {no, QStringLiteral("B9"), QStringLiteral("A"), QStringLiteral("8"), QDateTime(QDate(2024, 3, 1), QTime()),
         QStringLiteral("Rota %1").arg(round)});
    run(QStringLiteral("SELECT REFNO FROM STOKHAR_PRM WHERE ROOTREFNO=?"), {no});
    const double first = firstRow(no);
    QSqlQuery del(q), upd(q), ins(q);
    del.prepare(QStringLiteral("DELETE FROM STOKHAR_PRM WHERE REFNO=? AND ROOTREFNO=?"));
    upd.prepare(QStringLiteral("UPDATE STOKHAR_PRM SET URUN=?,ADET=? WHERE REFNO=?"));
    ins.prepare(QStringLiteral("INSERT INTO STOKHAR_PRM (REFNO,PRMREFNO,URUN,ADET,ROOTREFNO) VALUES (?,?,?,?,?)"));
    // Stops the run at the first failure, so that a statement that did no work is not timed as a
    // quick one.
    const auto exec = [](QSqlQuery& s) {
        if (!s.exec()) throw vx::DbError(QStringLiteral("bare: ") + s.lastError().text());
    };
    // Rows 46 to 50, matching the five that the form deletes from its end.
    for (int i = kProducts - 4; i <= kProducts; ++i) {
        del.addBindValue(first + i);
        del.addBindValue(no);
        exec(del);
    }
    // All 45 remaining rows are updated although ten of them change. In round 2, row 3 gets 5, as
    // on the form, while row 11 is given its own 11 again.
    for (int i = 1; i <= kProducts - 5; ++i) {
        upd.addBindValue(QStringLiteral("S%1").arg(i % 20 + 1));
        upd.addBindValue(double(i <= 10 ? i + round : i));
        upd.addBindValue(first + i);
        exec(upd);
    }
    for (int i = 1; i <= 5; ++i) {
        // Round 2 gives -21 to -25. The factor of 10 keeps the rounds apart, as there are five
        // rows in each.
        ins.addBindValue(-double(round * 10 + i)); // below the numbers the form draws
        ins.addBindValue(0);
        ins.addBindValue(QStringLiteral("S%1").arg(i));
        ins.addBindValue(double(i));
        ins.addBindValue(no);
        exec(ins);
    }
    run(QStringLiteral("DELETE FROM YKILIT WHERE DOSYA=? AND XWHERE=?"), {QStringLiteral("ROOTM"), QStringLiteral("8")});
    q.commit();
}

// Each round puts the rows of both routes back, repeats the same edits on the form and times the
// click that saves them, then times the bare statements on route 8.
void saveRoute(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::testing::ScriptedDialogHost host;
    vx::registerCrmForms();
    vx::Tfrootbilgi* form = vx::rootbilgiAc({.filtre = QStringLiteral("REFNO=:REFNO"),
                                             .parametreler = {{QStringLiteral("REFNO"), 7}},
                                             .kod = QStringLiteral("7")});
    // The null test must come first. With another number of rows the deletes and additions below
    // would not add up to the workload measured.
    if (!form || form->urunler.RecordCount() != kProducts) {
        state.SkipWithError("the route did not open with its products");
        return;
    }
    std::vector<double> ours, anchors;
    int round = 0;
    bool saved = true;
    for (auto _ : state) {
        ++round;
        resetProducts(f->db(), kOurs);
        resetProducts(f->db(), kBare);
        // The rows were replaced in the database behind the form's back, so it has to read them
        // again before they are edited.
        form->stokharrefresh();
        // Clicked only when the form is browsing; if it is already in an editing state, the edits
        // go straight on.
        if (form->dSet.State() == vx::DataSetState::Browse) form->btnedit->click();
        form->dSet.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Rota %1").arg(round));
        vx::DataSet& u = form->urunler;
        u.First();
        for (int i = 0; i < 10; ++i, u.Next()) {
            u.Edit();
            // Row i + 1 holds the quantity i + 1, and the round is at least 1, so each of the ten
            // rows gets a value that differs from the stored one.
            u.FieldByName(QStringLiteral("ADET")).setValue(i + 1 + round);
            u.Post();
        }
        u.Last();
        for (int i = 0; i < 5; ++i) {
            // Goes to the end again before each delete, so the loop does not depend on where the
            // cursor lands after one.
            u.Last();
            u.Delete();
        }
        for (int i = 1; i <= 5; ++i) {
            u.Append();
            u.FieldByName(QStringLiteral("URUN")).setValue(QStringLiteral("S%1").arg(i));
            u.FieldByName(QStringLiteral("ADET")).setValue(i);
            u.Post();
        }
        vx::bench::Stopwatch w;
        form->btnpost->click();
        ours.push_back(w.ms());
        saved = saved && form->lastSave() == vx::RecordCycle::Result::Done;
        vx::bench::Stopwatch a;
        bareSave(f->db(), round);
        anchors.push_back(a.ms());
    }
    // Fifty rows alone could also come from a save that did nothing, so two more checks follow. At
    // most REFNO 200745 there must be 45 rows, which shows that the old ones kept their numbers
    // and the last five went; and row 200701 must hold the last round plus 1.
    const bool rows =
        f->db().scalar("SELECT COUNT(*) FROM STOKHAR_PRM WHERE ROOTREFNO=7").toInt() == kProducts
        && f->db().scalar("SELECT COUNT(*) FROM STOKHAR_PRM WHERE ROOTREFNO=7 AND REFNO<=:F",
                          {{"F", firstRow(kOurs) + kProducts - 5}}).toInt() == kProducts - 5
        && f->db().scalar("SELECT ADET FROM STOKHAR_PRM WHERE REFNO=:F", {{"F", firstRow(kOurs) + 1}}).toInt() == round + 1;
    delete form;
    if (!saved || !rows) state.SkipWithError("the route was not saved with its products");
    if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
    vx::bench::reportMedians(state, ours, anchors);
    const double m = vx::bench::median(ours), am = vx::bench::median(anchors);
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit"] = kLimit;
    // Either the time or the ratio to the anchor raises the flag. The 30 ms apply to both engines,
    // and an anchor median of zero leaves the ratio out.
    state.counters["over_limit"] = (m > kLimitMs || (am > 0 && m / am > kLimit)) ? 1 : 0;
    // With 10,000 routes this is 200,060: 20 rows each, and 30 more on both measured routes.
    state.counters["product_rows"] = f->db().scalar("SELECT COUNT(*) FROM STOKHAR_PRM").toDouble();
}

void setup()
{
    vx::bench::registerForms({{"RootSave50", saveRoute}}, kRuns);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("rootbilgi", setup);

} // namespace
