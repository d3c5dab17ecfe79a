// The activity record over 200,000 activities of 10,000 accounts: the median save of an
// edited activity with 20 product rows (the link checks, its revision copy, the user's
// reminders, the 20 rows rewritten, the row, the lock), against 30 ms on SQLite and 60 ms on
// PostgreSQL, beside the same statements through bare Qt SQL in the same run (limit 2×).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "crm/gorusmeler.h"
#include "crm/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QToolButton>

namespace {

// Set at program start rather than at compile time because it comes from a function call. The
// product rows are five times this number, 1,000,000 at the default size.
const int kActivities = vx::bench::benchRows() / 5; // 200,000 when VX_BENCH_ROWS is unset
constexpr int kAccounts = 10000;
constexpr int kProducts = 20;
constexpr int kRuns = 30;
constexpr double kLimit = 2.0;

using vx::bench::numbers;

// The form saves activity 7, the bare statements activity 8: both of account C7 with 20 rows.
constexpr double kOurs = 7;
// A separate activity keeps the bare statements off the rows that the open form holds and that the
// closing checks count.
constexpr double kBare = 8;

// The log table is made first, from the revision form of the GORUSMELER schema, since the table
// list in firm() does not name it. The rows then go in under one transaction, and the statistics
// are refreshed after the commit.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0082'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_GORUSMELER', 'L_STOKHAR_PRM')");
    vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), "GORUSMELER")));
    const QDateTime day(QDate(2024, 3, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, TELEFON) " + numbers(kAccounts)
            + "SELECT 'C' || CAST(I AS VARCHAR(10)), 'K', 'Firma ' || CAST(I AS VARCHAR(10)), '0212' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'ADET' FROM N");
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, AKTIVITE, ACIKLAMA, TEKLIFNO, FIRSATNO, SIPNO, ROOT_REFNO, "
            "MAILID, PAZDURUM) "
                + numbers(kActivities)
                + QStringLiteral("SELECT I, 'C' || CAST(I % %1 AS VARCHAR(10)), :T, 'ZİYARET', 'Görüşme', 0, 0, 0, 0, 0, "
                                 "'' FROM N")
                      .arg(kAccounts),
            {{"T", day}});
    // Five products an activity, twenty on the two measured ones.
    db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, PRM) " + numbers(kActivities * 5)
                + QStringLiteral("SELECT I, (I - 1) / 5 + 1, 'S' || CAST(I % %1 + 1 AS VARCHAR(10)), 1, 'H' FROM N")
                      .arg(kProducts),
            {});
    // Replaces the five product rows of both measured activities by twenty. The new numbers start
    // above the 1,000,000 used so far: activity 7 gets 1000701 to 1000720, activity 8 gets 1000801
    // to 1000820. The step of 100 leaves room for kProducts up to 100.
    for (double no : {kOurs, kBare}) {
        db.exec("DELETE FROM STOKHAR_PRM WHERE PRMREFNO=:N", {{"N", no}});
        db.exec("INSERT INTO STOKHAR_PRM (REFNO, PRMREFNO, URUN, ADET, PRM) " + numbers(kProducts)
                    + QStringLiteral("SELECT %1 + I, :N, 'S' || CAST(I AS VARCHAR(10)), I, 'H' FROM N")
                          .arg(qint64(kActivities) * 5 + qint64(no) * 100),
                {{"N", no}});
        // The reminder belongs to user 99, the one the session is opened for and the one the bare
        // delete names.
        db.exec("INSERT INTO UYARI (REFNO, KNO, REFFTUR, REFFNO) VALUES (:R, '99', 'GORUSNO', :N)", {{"R", no}, {"N", no}});
    }
    // The counters must stand at or above the numbers already used, or a newly drawn one would
    // collide. PRMREFNO starts at 1,010,000 by default, beyond the highest filled row, 1000820.
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('GORUSNO', :N)", {{"N", kActivities}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('PRMREFNO', :N)", {{"N", kActivities * 5 + 10000}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "PERS", "STOK", "GORUSMELER", "STOKHAR_PRM", "UYARI", "BELGE", "NOTYAZ", "TEKLIF", "FIRSAT", "SIPM", "PAZPRJM", "TEKPROJE", "MAILMESSAGE"}),
                           fill);
}

// The save's statements on activity kBare through Qt SQL: the revision copy, the reminders,
// the product rows deleted and inserted, the account read, the row, the lock given back.
void bareSave(vx::Database& db, int round)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    q.transaction();
    const auto run = [&q](const QString& sql, const QVariantList& values) { vx::bench::bareStatement(q, sql, values); };
    const double no = kBare;
    run(QStringLiteral("SELECT CURRENT_TIMESTAMP"), {});
    run(QStringLiteral("SELECT * FROM GORUSMELER WHERE GORUSNO=?"), {no});
    // Run for its cost alone: the number it returns is not used, and the copy below takes minus
    // the round as its LOGREFNO.
    run(QStringLiteral("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = 'GORUSMELER_LOG' RETURNING FLAGNO"), {});
    run(QStringLiteral("INSERT INTO GORUSMELER_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, GORUSNO, KODU, "
                       "TARIH, AKTIVITE, ACIKLAMA) SELECT ?, 0, '99', CURRENT_TIMESTAMP, 'U', GORUSNO, KODU, TARIH, "
                       "AKTIVITE, ACIKLAMA FROM GORUSMELER WHERE GORUSNO=?"),
        {-double(round), no}); // below the numbers the form draws
    run(QStringLiteral("DELETE FROM UYARI WHERE KNO=? AND REFFTUR=? AND REFFNO=?"), {QStringLiteral("99"),
                                                                                  QStringLiteral("GORUSNO"), no});
    run(QStringLiteral("DELETE FROM STOKHAR_PRM WHERE PRMREFNO=?"), {no});
    // Prepared once outside the loop, then run twenty times with new values.
    QSqlQuery ins(q);
    ins.prepare(QStringLiteral("INSERT INTO STOKHAR_PRM (REFNO,PRMREFNO,URUN,ADET,PRM) VALUES (?,?,?,?,?)"));
    for (int i = 1; i <= kProducts; ++i) {
        // The same numbers that fill() gave these rows, 1000801 to 1000820 at the default size.
        ins.addBindValue(double(qint64(kActivities) * 5 + qint64(no) * 100 + i));
        ins.addBindValue(no);
        ins.addBindValue(QStringLiteral("S%1").arg(i));
        ins.addBindValue(double(i));
        ins.addBindValue(QStringLiteral("H"));
        // Throws rather than carrying on, so that an insert that failed quickly cannot pass for a
        // fast anchor.
        if (!ins.exec()) throw vx::DbError(QStringLiteral("bare: ") + ins.lastError().text());
    }
    run(QStringLiteral("SELECT * FROM KART WHERE KODU=?"), {QStringLiteral("C8")});
    run(QStringLiteral("UPDATE GORUSMELER SET ACIKLAMA=? WHERE GORUSNO=?"), {QStringLiteral("Bakıldı %1").arg(round), no});
    // XWHERE holds the record's key as text, here activity 8.
    run(QStringLiteral("DELETE FROM YKILIT WHERE DOSYA=? AND XWHERE=?"), {QStringLiteral("GORUSMELER"),
                                                                        QStringLiteral("8")});
    q.commit();
}

// Edits activity 7 through the form each round and times the click that saves it, then times the
// bare statements on activity 8. What was written is checked once, after the last round.
void saveEdited(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    // The period covers 2024, so both the activity's date, 1 March, and the session's day, 15
    // March, lie inside it.
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime());
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime());
    vx::testing::ScriptedDialogHost host;
    vx::registerCrmForms();
    vx::Tfgorusmeler* form = vx::gorusmelerAc(false, false, QStringLiteral("GORUSNO=7"), 0, QString(), QString(),
                                              QString(), nullptr, 0, 0, 0, 0, 0, 0, QStringLiteral("1"), QString());
    // The null test comes first, since the count reads through the pointer. A form opened with
    // fewer rows would make the save look cheaper than it is.
    if (!form || form->promosyon.RecordCount() != kProducts) {
        state.SkipWithError("the activity did not open with its products");
        return;
    }
    std::vector<double> ours, anchors;
    int round = 0;
    bool saved = true;
    for (auto _ : state) {
        ++round;
        form->btnedit->click();
        // The round number in the text makes each save a real change. The quantity set below does
        // not do so in round 1, where it equals the filled 1.
        form->gorusmeler.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Bakıldı %1").arg(round));
        form->promosyon.First();
        form->promosyon.Edit();
        form->promosyon.FieldByName(QStringLiteral("ADET")).setValue(round);
        form->promosyon.Post();
        // Started after the edits, so the time covers the click on btnpost and nothing before it.
        vx::bench::Stopwatch w;
        form->btnpost->click();
        ours.push_back(w.ms());
        // Once false it stays false, so one failed round spoils the whole run even if later ones
        // succeed.
        saved = saved && form->lastSave() == vx::RecordCycle::Result::Done;
        vx::bench::Stopwatch a;
        bareSave(f->db(), round);
        anchors.push_back(a.ms());
    }
    // Three signs that the last save was complete: twenty rows are there, the lowest-numbered one
    // carries the quantity of the last round, and the log holds one copy for every round. The
    // second also requires the rows to be renumbered in their order on the form.
    const bool rows = f->db().scalar("SELECT COUNT(*) FROM STOKHAR_PRM WHERE PRMREFNO=7").toInt() == kProducts
                      && f->db().scalar("SELECT ADET FROM STOKHAR_PRM WHERE PRMREFNO=7 ORDER BY REFNO LIMIT 1").toInt()
                             == round
                      && f->db().scalar("SELECT COUNT(*) FROM GORUSMELER_LOG WHERE GORUSNO=7").toInt() == round;
    delete form;
    if (!saved || !rows) state.SkipWithError("the activity was not saved with its products and copies");
    // A text caught by the dialog host means that the form had something to say during a save,
    // which also fails the run.
    if (!host.texts().isEmpty()) state.SkipWithError(host.texts().join(" | ").toStdString().c_str());
    vx::bench::reportMedians(state, ours, anchors);
    const double limitMs = QLatin1String(engine) == QLatin1String("pg") ? 60 : 30;
    const double m = vx::bench::median(ours), am = vx::bench::median(anchors);
    state.counters["limit_ms"] = limitMs;
    state.counters["limit"] = kLimit;
    // Either limit is enough to raise the flag. On PostgreSQL, 50 ms against an anchor of 20 ms is
    // within 60 but is 2.5 times the anchor, so it gives 1. With an anchor median of zero the
    // ratio is not tested.
    state.counters["over_limit"] = (m > limitMs || (am > 0 && m / am > kLimit)) ? 1 : 0;
    state.counters["activities"] = f->db().scalar("SELECT COUNT(*) FROM GORUSMELER").toDouble();
}

void setup()
{
    // The form itself is registered in saveEdited, before it is opened; here just the benchmark is
    // named with its run count.
    vx::bench::registerForms({{"GorusmeSaveEdited20", saveEdited}}, kRuns);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("gorusmeler", setup);

} // namespace
