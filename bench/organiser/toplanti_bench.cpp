// A meeting saved with 50 participants and 20 agenda items. Measured, headless, beside its bare
// form in the same run:
// - Save: the record cycle of "Kaydet" on a meeting being edited (the authority check, the
//   participants and the agenda deleted and inserted again, the meeting row written, the lock
//   released, the commit; not the list read again after it);
//   "limit_ms" 30 on SQLite and 60 on PostgreSQL, "limit_vs_anchor" 2. Anchor: the same
//   statements (two deletes, 70 inserts, the update) in one transaction by bare Qt SQL.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "organiser/registerforms.h"
#include "organiser/toplantitakibi.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlQuery>
#include <QToolButton>

namespace {

constexpr int kParticipants = 50;
constexpr int kAgenda = 20;

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '1410'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_TOPLANTIM','L_TOPLANTIK','L_TOPLANTIG','L_ISTAKIP2')");
    vx::Transaction t(db);
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) " + vx::bench::numbers(500)
            + "SELECT 'P' || CAST(I AS VARCHAR(5)), 'Personel ' || CAST(I AS VARCHAR(5)), NULL FROM N");
    // Meeting 1 is the form's, meeting 2 the anchor's.
    for (int m : {1, 2}) {
        db.exec("INSERT INTO TOPLANTIM (REFNO, TOPADI, TOPYERI, TOPDURUM) VALUES (:M, 'Bütçe', 'Salon', 'P')", {{"M", m}});
        // Row numbers are m * 1000 + I, so meeting 1 holds 1001 to 1050 and meeting 2 holds 2001
        // to 2050. The two ranges stay apart as long as a meeting has no more than 1000 rows of a
        // kind.
        db.exec("INSERT INTO TOPLANTIK (REFNO, REFNOM, PKODU, DURUM) " + vx::bench::numbers(kParticipants)
                    + "SELECT :B + I, :M, 'P' || CAST(I * 7 AS VARCHAR(5)), 'Katıldı' FROM N",
                {{"B", m * 1000}, {"M", m}});
        db.exec("INSERT INTO TOPLANTIG (REFNO, REFNOM, GUNDEMACIKLAMA, SONUCACIKLAMA) " + vx::bench::numbers(kAgenda)
                    + "SELECT :B + I, :M, 'Gündem ' || CAST(I AS VARCHAR(5)), 'Sonuç ' || CAST(I AS VARCHAR(5)) FROM N",
                {{"B", m * 1000}, {"M", m}});
    }
    t.commit();
    // The statistics are taken after the commit, when the rows they describe are final.
    db.refreshStatistics();
}

// Returns null when opening or seeding the database raises a DbError. The benchmark is then
// already marked as skipped with the error's text, so the caller only has to return.
vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"PERS", "ISTAKIP", "TOPLANTIM", "TOPLANTIK", "TOPLANTIG", "TOPLANTIA", "SERVIS"}),
                               [](vx::Database& db) {
                                   // This scope covers the seeding alone and ends with the lambda;
                                   // save() opens another with the same values for the measured
                                   // part.
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The anchor: what the save writes, by bare Qt SQL, on meeting 2.
bool bareSave(QSqlDatabase& db, int round)
{
    if (!db.transaction()) return false;
    QSqlQuery q(db);
    // ok carries the first failure forward: each later prepare and exec stands behind it and both
    // loops test it, so after one failed statement no other is run and the function ends in the
    // rollback.
    bool ok = q.prepare("DELETE FROM TOPLANTIK WHERE REFNOM = ?");
    q.addBindValue(2.0);
    ok = ok && q.exec();
    QSqlQuery k(db);
    // Prepared once and executed once per participant. The values are bound by position, so the
    // four bind calls must keep the order of the column list.
    ok = ok && k.prepare("INSERT INTO TOPLANTIK (REFNO, REFNOM, PKODU, DURUM) VALUES (?, ?, ?, ?)");
    for (int i = 1; ok && i <= kParticipants; ++i) {
        // These are the numbers the rows had before. They are free again because the delete above
        // ran first in the same transaction.
        k.addBindValue(2000.0 + i);
        k.addBindValue(2.0);
        k.addBindValue(QStringLiteral("P%1").arg(i * 7));
        k.addBindValue(QStringLiteral("Katıldı"));
        ok = k.exec();
    }
    ok = ok && q.prepare("DELETE FROM TOPLANTIG WHERE REFNOM = ?");
    q.addBindValue(2.0);
    ok = ok && q.exec();
    QSqlQuery g(db);
    ok = ok && g.prepare("INSERT INTO TOPLANTIG (REFNO, REFNOM, GUNDEMACIKLAMA, SONUCACIKLAMA) VALUES (?, ?, ?, ?)");
    for (int i = 1; ok && i <= kAgenda; ++i) {
        g.addBindValue(2000.0 + i);
        g.addBindValue(2.0);
        g.addBindValue(QStringLiteral("Gündem %1").arg(i));
        g.addBindValue(QStringLiteral("Sonuç %1").arg(i));
        ok = g.exec();
    }
    ok = ok && q.prepare("UPDATE TOPLANTIM SET TOPADI = ? WHERE REFNO = ?");
    // The round number gives the title a new value each time, as the form's own title gets in
    // save().
    q.addBindValue(QStringLiteral("Bütçe %1").arg(round));
    q.addBindValue(2.0);
    ok = ok && q.exec();
    // The comma expression rolls back and then yields false. On the other path the caller gets the
    // result of the commit itself.
    return ok ? db.commit() : (db.rollback(), false);
}

// Each round times one save of meeting 1 through the form, checks what was stored, then times the
// anchor's save of meeting 2. The anchor works on a Database of its own; since SQLite admits one
// writer at a time, the two saves have to follow each other and each must have ended its
// transaction before the other starts.
void save(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::registerOrganiserForms();
    std::unique_ptr<vx::Database> bareDb = f->connect();
    // The handle refers to the connection bareDb owns, so bareDb has to live as long as the rounds
    // run.
    QSqlDatabase bare = bareDb->handle();
    // Declared after the session scope and the dialog host, the form is destroyed before both of
    // them.
    std::unique_ptr<vx::Tftoplantitakibi> form(vx::toplantitakibiAc(
        {.filtre = QStringLiteral("REFNO=:REFNO"), .parametreler = {{QStringLiteral("REFNO"), 1}}}));
    if (!form) {
        state.SkipWithError("the meeting form did not open");
        return;
    }
    form->DBGrid1DblClick();
    std::vector<double> ours, anchors;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Edit is clicked only from the Browse state. This and the new title come before the
        // stopwatch, so the time covers the save alone.
        if (form->dSet.State() == vx::DataSetState::Browse) form->btneditClick();
        form->dSet.FieldByName(QStringLiteral("TOPADI")).setValue(QStringLiteral("Bütçe %1").arg(round));
        vx::bench::Stopwatch w;
        const vx::RecordCycle::Result saved = form->cycle().save();
        ours.push_back(w.ms());
        // Counted after the time is taken. The sum must be 50 + 20 = 70; a save that deleted the
        // rows and lost one of them would give 69, and one that inserted without deleting would
        // give 140.
        const int stored = f->db().scalar("SELECT COUNT(*) FROM TOPLANTIK WHERE REFNOM = 1").toInt()
                           + f->db().scalar("SELECT COUNT(*) FROM TOPLANTIG WHERE REFNOM = 1").toInt();
        if (saved != vx::RecordCycle::Result::Done || stored != kParticipants + kAgenda) {
            // The texts the dialog host collected go into the message, because headless nobody
            // sees a dialog that stopped the save.
            state.SkipWithError(("the meeting was not saved: " + host.texts().join(" | ").toStdString()).c_str());
            return;
        }
        vx::bench::Stopwatch a;
        if (!bareSave(bare, round)) {
            state.SkipWithError("the anchor's save failed");
            return;
        }
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    // The engine is compared as a std::string; comparing the two char pointers would compare
    // addresses and not the text.
    state.counters["limit_ms"] = std::string(engine) == "pg" ? 60 : 30;
    state.counters["limit_vs_anchor"] = 2;
}

void setup()
{
    vx::bench::registerForms({{"Toplanti/Save", save}}, 30);
}

// Initialising this constant is what calls addFile, so the benchmarks get registered without any
// other code naming them. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("toplanti", setup);

} // namespace
