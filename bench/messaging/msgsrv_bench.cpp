// Internal messages at size: 1,000,000 YMSGSRV rows among 200 users, one in seventeen unread,
// one in fifty written without a user code. Measured, headless, beside their bare forms in
// the same run:
// - Count: the message timer's unread count of one user (by code, and by name for the rows
//   without a code); "limit_ms" 5. Anchor: the count by code alone through bare Qt SQL.
// - Inbox, ReadBox: the list of one user's unread or read messages opened (its first rows with
//   the names); "limit_ms" 50. Anchor: the user's rows of that box by code, newest first, the
//   first 200 read by bare Qt SQL.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales YMSGSRV.
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "framework/menutimers.h"
#include "messaging/internalmessages.h"

#include "formbench.h"

#include <QSqlQuery>

namespace {

constexpr int kUsers = 200;

QString userName(int u)
{
    return QStringLiteral("Kullanıcı %1").arg(u);
}

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    for (int u = 0; u < kUsers; ++u)
        db.exec("INSERT INTO KULLAN (KNO, ADI) VALUES (:K, :A)", {{"K", QStringLiteral("U%1").arg(u)}, {"A", userName(u)}});
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    // Every fiftieth row has no codes, only names; every seventeenth is unread.
    db.exec("INSERT INTO YMSGSRV (MSGID, MSGTXT, KIMEKNO, KIME, KIMDENKNO, KIMDEN, TARIH, OKUNDU, BELGENO) "
                + vx::bench::numbers(vx::bench::benchRows())
                + "SELECT I, 'Mesaj ' || CAST(I AS VARCHAR(10)), "
                  "CASE WHEN I % 50 = 0 THEN NULL ELSE 'U' || CAST(I % 200 AS VARCHAR(3)) END, "
                  "'Kullanıcı ' || CAST(I % 200 AS VARCHAR(3)), "
                  "CASE WHEN I % 50 = 0 THEN NULL ELSE 'U' || CAST((I * 7) % 200 AS VARCHAR(3)) END, "
                  "'Kullanıcı ' || CAST((I * 7) % 200 AS VARCHAR(3)), " + d
                + ", CASE WHEN I % 17 = 0 THEN 'H' ELSE 'E' END, I FROM N",
            {{"D", QDateTime(QDate(2026, 6, 1), QTime(9, 0))}});
    t.commit();
    // As the server's own upkeep leaves a table that is read all day: its visibility map set.
    db.exec("VACUUM");
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "KULLAN", "YMSGSRV"},
                               [](vx::Database& db) { fill(db); });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void count(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery bare(bareDb->handle());
    bare.prepare("SELECT COUNT(*) FROM YMSGSRV WHERE KIMEKNO = ? AND OKUNDU <> 'E'");
    std::vector<double> ours, anchors;
    int i = 0;
    for (auto _ : state) {
        const int u = (++i * 37) % kUsers;
        vx::bench::Stopwatch w;
        const int n = vx::unreadMessageCount(f->db(), QStringLiteral("U%1").arg(u), userName(u));
        ours.push_back(w.ms());
        if (n <= 0) {
            state.SkipWithError("no unread message counted");
            return;
        }
        vx::bench::Stopwatch a;
        bare.addBindValue(QStringLiteral("U%1").arg(u));
        vx::bench::bareRead(bare);
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 5;
}

void box(benchmark::State& state, const char* engine, vx::MessageBox which)
{
    vx::testing::TempFirm* f = firmOf(engine, state);
    if (!f) return;
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery bare(bareDb->handle());
    bare.prepare(QStringLiteral("SELECT * FROM YMSGSRV WHERE KIMEKNO = ? AND OKUNDU %1 'E' ORDER BY TARIH DESC, MSGID DESC "
                                "LIMIT 200")
                     .arg(which == vx::MessageBox::Read ? "=" : "<>"));
    std::vector<double> ours, anchors;
    int i = 0;
    for (auto _ : state) {
        const int u = (++i * 37) % kUsers;
        vx::bench::Stopwatch w;
        vx::QueryDataSet list(&f->db());
        vx::bindMessageList(list, which, {QStringLiteral("U%1").arg(u), userName(u)});
        list.Open();
        const bool rows = !list.IsEmpty() && !list.FieldByName(QStringLiteral("KIMDENADI")).asString().isEmpty();
        list.Close();
        ours.push_back(w.ms());
        if (!rows) {
            const QString why = QStringLiteral("the box listed nothing (%1 rows of the user)")
                                    .arg(f->db().scalar(QStringLiteral("SELECT COUNT(*) FROM YMSGSRV WHERE KIMEKNO = :K"),
                                                        {{QStringLiteral("K"), QStringLiteral("U%1").arg(u)}})
                                             .toInt());
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        vx::bench::Stopwatch a;
        bare.addBindValue(QStringLiteral("U%1").arg(u));
        vx::bench::bareRead(bare);
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 50;
}

void inbox(benchmark::State& state, const char* engine)
{
    box(state, engine, vx::MessageBox::Inbox);
}

void readBox(benchmark::State& state, const char* engine)
{
    box(state, engine, vx::MessageBox::Read);
}

void setup()
{
    vx::bench::registerForms({{"Messages/Count", count}, {"Messages/Inbox", inbox}, {"Messages/ReadBox", readBox}}, 30);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("msgsrv", setup);

} // namespace
