// Campaigns at size: 200,000 accounts, each with an activity (half of them older than three
// months), on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL:
// - Build: "Kampanya Oluştur " with "Mevcut listeyi sil" for the accounts whose latest
//   activity is older than 3 months (100,000 targets; the campaign's lock, the delete and one
//   INSERT ... SELECT in one transaction); "limit_ms" 2000 and "limit_vs_anchor" 1.2 against
//   the same delete and statement through bare Qt SQL in one transaction.
// - Recipients: the mail recipients of a campaign of 10,000 ticked targets, 1,000 of them
//   restricted for its activity (the statement read and the lists made); "limit_ms" 300.
#include "core/db/transaction.h"
#include "core/dataset/dbdataset.h"
#include "crm/campaigntargets.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kAccounts = 200'000;
constexpr int kTicked = 10'000;
constexpr int kRestricted = 1'000;
// Two campaigns, so that the build, which deletes and refills the list of the first, leaves the
// ticked targets of the second alone.
constexpr double kBuild = 1, kSend = 2;
// A fixed day keeps the three-month boundary in place between the two activity dates of fill(), 1
// June 2023 and 1 February 2024, whenever the benchmark is run.
const QDate kToday(2024, 3, 15);

// The row numbers decide who counts where: accounts divisible by 3 have a second address, even
// ones an old activity, and the first 10,000 are ticked for campaign 2. The expected figures in
// both benchmarks follow from these rules, so a change here has to be carried over to them.
void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO PAZPRJM (PAZPRJMNO, PROJEADI, AKTIF, AKTIVITE) VALUES (1, 'Bahar', 'E', 'MAIL')");
    db.exec("INSERT INTO PAZPRJM (PAZPRJMNO, PROJEADI, AKTIF, AKTIVITE) VALUES (2, 'Yaz', 'E', 'MAIL')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, SEHIR, EMAIL, EMAIL2, FAX, CEPTEL) " + vx::bench::numbers(kAccounts) +
            "SELECT 'M' || CAST(I AS VARCHAR(7)), 'Müşteri ' || CAST(I AS VARCHAR(7)), 'K', 'İSTANBUL', "
            "'m' || CAST(I AS VARCHAR(7)) || '@ornek.com', CASE WHEN I % 3 = 0 THEN 'ikinci@ornek.com' ELSE '' END, "
            "'0212 ' || CAST(I AS VARCHAR(7)), '0532 ' || CAST(I AS VARCHAR(7)) FROM N");
    // Inside the CASE no column gives these parameters a type, and PostgreSQL would take them as
    // text, so the dialect writes the type into the statement.
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    const QString e = db.dialect().typedParam(QStringLiteral(":E"), u'D');
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, AKTIVITE, HANGI_YOLLA) " + vx::bench::numbers(kAccounts) +
                QStringLiteral("SELECT I, 'M' || CAST(I AS VARCHAR(7)), CASE WHEN I % 2 = 0 THEN %1 ELSE %2 END, 'MAIL', "
                               "'TEL' FROM N")
                    .arg(d, e),
            {{"D", QDateTime(QDate(2023, 6, 1), QTime(10, 0))}, {"E", QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
    db.exec("INSERT INTO PAZPRJH (PAZPRJMNO, KODU, USTKODU, SEC) " + vx::bench::numbers(kTicked) +
            "SELECT 2, 'M' || CAST(I AS VARCHAR(7)), 'M' || CAST(I AS VARCHAR(7)), 'E' FROM N");
    // The codes are M10, M20 up to M10000, so all 1,000 restricted accounts lie among the 10,000
    // ticked ones.
    db.exec("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) " + vx::bench::numbers(kRestricted) +
            "SELECT 'M' || CAST(I * 10 AS VARCHAR(7)), 'MAIL' FROM N");
    t.commit();
    db.refreshStatistics();
}

// Returns null after marking the run as skipped when the database reports an error, so callers
// must test the pointer before they use it.
vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine,
                               vx::bench::formTables({"KART", "KARTSEKTOR", "KARTPAZURUN", "PERS", "GORUSMELER",
                                                      "GORUSMEKISIT", "PAZPRJM", "PAZPRJH"}),
                               [](vx::Database& db) {
                                   // This session ends with the fill; each benchmark that needs
                                   // one opens its own.
                                   vx::testing::SessionScope scope(db, QStringLiteral("99"), kToday);
                                   fill(db);
                               });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

vx::CampaignCriteria olderThanThreeMonths()
{
    vx::CampaignCriteria c;
    c.aday = false;
    c.cari = true;
    c.sure = 3;
    c.birim = QStringLiteral("Ay");
    return c;
}

// Each round builds the list of campaign 1 twice, first through the program's function, then by
// bare SQL. Both empty the list first, so every build starts from the same state and must write
// 100,000 rows.
void build(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), kToday);
    vx::testing::ScriptedDialogHost host;
    const vx::CampaignCriteria c = olderThanThreeMonths();
    // The anchor has a connection of its own, so its transaction is separate from the one inside
    // buildCampaignTargets and sees the rows that one has committed.
    std::unique_ptr<vx::Database> bareDb = f->connect();
    // Made once, with the same criteria and day as the measured call, and outside the anchor's
    // time.
    const vx::TargetStatement s = vx::campaignTargetStatement(f->db(), kBuild, c, kToday);
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const int added = vx::buildCampaignTargets(f->db(), kBuild, c, true, kToday);
        ours.push_back(w.ms());
        // Half the accounts have the older activity. SkipWithError does not leave the function by
        // itself, hence the return.
        if (added != kAccounts / 2) {
            state.SkipWithError(("the list was not built: " + std::to_string(added) + " " +
                                 host.texts().join(" | ").toStdString())
                                    .c_str());
            return;
        }
        QSqlDatabase h = bareDb->handle();
        vx::bench::Stopwatch a;
        // Begin and commit are inside the anchor's time, since the measured function pays for its
        // transaction too.
        h.transaction();
        QSqlQuery del(h);
        del.prepare("DELETE FROM PAZPRJH WHERE PAZPRJMNO=:PAZPRJMNO");
        del.bindValue(":PAZPRJMNO", kBuild);
        QSqlQuery ins(h);
        ins.prepare(s.sql);
        // The parameter names come without the colon that Qt's named binding expects, and the
        // values pass through the dialect's conversion first.
        for (const auto& [name, value] : s.params) ins.bindValue(u':' + name, bareDb->dialect().bindValue(value));
        // The insert runs only if the delete succeeded, and the row count must match too, so that
        // a statement that selects something else is not accepted as the anchor.
        const bool ok = del.exec() && ins.exec() && ins.numRowsAffected() == kAccounts / 2;
        const QString error = ins.lastError().text();
        // Closes the insert before the commit, so that it is not still open when the transaction
        // ends. The error text is read before that.
        ins.finish();
        h.commit();
        anchors.push_back(a.ms());
        if (!ok) {
            state.SkipWithError(("the anchor wrote another number: " + error.toStdString()).c_str());
            return;
        }
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 2000;
    state.counters["limit_vs_anchor"] = 1.2;
}

void recipients(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), kToday);
    std::vector<double> ours;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // A new data set each round, so the time covers opening the statement as well as making
        // the lists.
        vx::QueryDataSet rows(&f->db());
        vx::openCampaignRecipients(rows, kSend, QStringLiteral("MAIL"), false);
        const vx::RecipientLists l = vx::recipientLists(rows, u'M');
        ours.push_back(w.ms());
        // Every third account has a second address; every tenth is restricted.
        const int expected = (kTicked - kRestricted) + (kTicked / 3 - kTicked / 30);
        if (l.numaralar.size() != expected) {
            state.SkipWithError(("another list: " + std::to_string(l.numaralar.size())).c_str());
            return;
        }
    }
    // There is no bare counterpart here, so the anchor list is empty and the limit is given in
    // milliseconds alone.
    vx::bench::reportMedians(state, ours, {});
    state.counters["limit_ms"] = 300;
}

void setup()
{
    vx::bench::registerForms({{"Kampanya/Build", build}, {"Kampanya/Recipients", recipients}}, 5);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("kampanya", setup);

} // namespace
