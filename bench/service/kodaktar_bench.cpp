// The code change and the system card transfer in a firm with every table of the definition and
// 1,000,000 STOKHAR rows. A customer code held by 200,000 rows across the dictionary (stock
// movements, slips, system cards, readings) changed by KodAktar in one transaction (limit 10 s),
// beside the same updates of every referring field by bare Qt SQL in one transaction. A system
// with ten sub-systems, each with slips, notes, parts, reminders, movements and shared readings,
// moved to another customer (limit 200 ms), beside its updates by bare Qt SQL in one transaction.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "service/kodaktar.h"
#include "service/teknikaktar.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

// Comes from a call and so cannot be constexpr. It has to be at least kCodeMovements, or C0 would
// hold fewer movements than the benchmark claims.
const int kMovements = vx::bench::benchRows();
constexpr int kCustomers = 1'000;
// This and the next three add up to the 200,000 rows that hold the changed code: 120,000 + 60,000
// + 10,000 + 10,000.
constexpr int kCodeMovements = 120'000; // of the customer whose code changes
constexpr int kCodeSlips = 60'000;
constexpr int kCodeSystems = 10'000;
constexpr int kCodeReadings = 10'000;
constexpr int kOtherSlips = 100'000;
constexpr int kReminders = 200'000;
constexpr int kSubSystems = 10;
constexpr double kChangeLimitMs = 10'000;
constexpr double kTransferLimitMs = 200;

using vx::bench::numbers;

QStringList allTables()
{
    QStringList t;
    const auto sysdef = vx::testing::openSysdef();
    // The table names come from the definition itself, so a table added there joins the firm
    // without a change here.
    vx::Query q(*sysdef, QStringLiteral("SELECT DOSYA FROM YDOSYAL ORDER BY DOSYA"));
    q.exec();
    while (q.next()) t << q.value(0).toString();
    return t;
}

// The systems of the transfer: "M" and its sub-systems "M01".."M10" of customer T1.
QStringList systems()
{
    // The main system must stay first: transfer takes everything after it as the sub-systems. The
    // numbers are padded to two digits, so 1 gives M01 and 10 gives M10.
    QStringList s{"M"};
    for (int i = 1; i <= kSubSystems; ++i) s << QStringLiteral("M%1").arg(i, 2, 10, QChar(u'0'));
    return s;
}

void fill(vx::Database& db)
{
    const auto sysdef = vx::testing::openSysdef();
    // Derived from the KART definition by revisionSchema and created before the transaction that
    // fills the rows.
    vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, QStringLiteral("KART"))));
    const QDateTime day(QDate(2024, 1, 1), QTime());
    vx::Transaction t(db);
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, TELEFON) " + numbers(kCustomers)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'K', 'Firma', 'Adres', 'İzmir', '0232' FROM N");
    // The two ends of the transfer. Their codes lie outside C0 to C999, so the transfer and the
    // code change work on different customers' rows.
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR) VALUES ('T1', 'K', 'Eski', 'A', 'İzmir'), "
            "('T2', 'K', 'Yeni', 'B', 'Ankara')");
    // C0 holds the first 120,000 movements; the rest spread over the other customers.
    db.exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, MIKTAR, GC, TARIH) " + numbers(kMovements)
                + QStringLiteral("SELECT I, CASE WHEN I <= %1 THEN 'C0' ELSE 'C' || CAST(1 + I % %2 AS VARCHAR(10)) END,"
                                 " CAST(I % 20 AS VARCHAR(10)), 'S1', 1, 'C', :T FROM N")
                      .arg(kCodeMovements)
                      .arg(kCustomers - 1),
            {{"T", day}});
    // The first 60,000 slips go to C0. For the rest, 1 + I % 999 gives C1 to C999 and never C0:
    // slip 60,001 has the remainder 61 and goes to C62. The movements above are divided in the
    // same way.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH) " + numbers(kCodeSlips + kOtherSlips)
                + QStringLiteral("SELECT I, CASE WHEN I <= %1 THEN 'C0' ELSE 'C' || CAST(1 + I % %2 AS VARCHAR(10)) END,"
                                 " CAST(I % 20 AS VARCHAR(10)), :T FROM N")
                      .arg(kCodeSlips)
                      .arg(kCustomers - 1),
            {{"T", day}});
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO) " + numbers(kCodeSystems)
            + "SELECT 'C0', 'S' || CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH) " + numbers(kCodeReadings) + "SELECT I, 'C0', :T FROM N",
            {{"T", day}});
    // By the same arithmetic C0 gets no reminder; these rows only add bulk that the updates have
    // to pass over.
    db.exec("INSERT INTO UYARI (REFNO, KODU, SISNO) " + numbers(kReminders)
                + QStringLiteral("SELECT I, 'C' || CAST(1 + I % %1 AS VARCHAR(10)), '1' FROM N").arg(kCustomers - 1));

    // The system to transfer, with its records; five readings hold all eleven devices.
    const QStringList sys = systems();
    // Each counter starts at the last key used above and is raised before use, so the first new
    // slip is 160,001. No NUMARATORH rows exist yet, so that one starts at 0.
    double ref = kMovements, afis = kCodeSlips + kOtherSlips, uyari = kReminders, numh = 0;
    // The headers 10001 to 10005, just above C0's readings. The loop over the systems adds a line
    // to each of them for every device, so each header is shared by all eleven.
    for (int r = 1; r <= 5; ++r)
        db.exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH, DATAGIREN) VALUES (:F, 'T1', :T, 'P1')",
                {{"F", kCodeReadings + r}, {"T", day}});
    for (const QString& s : sys) {
        db.exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO) VALUES ('T1', :S, :U)",
                {{"S", s}, {"U", s == "M" ? QString() : QStringLiteral("M")}});
        // Each pass adds a slip, a note and a reading line. Over the eleven systems that makes 55
        // of each, and the loops below add 22 parts, 22 reminders and 220 movements.
        for (int i = 0; i < 5; ++i) {
            db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH) VALUES (:A, 'T1', :S, :T)",
                    {{"A", ++afis}, {"S", s}, {"T", day}});
            db.exec("INSERT INTO NOTYAZT (YAZIKODU, SISNO, NOTNO) VALUES ('T1', :S, :N)",
                    {{"S", s}, {"N", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'))}});
            db.exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1) VALUES (:R, :F, :S, 100)",
                    {{"R", ++numh}, {"F", kCodeReadings + 1 + i}, {"S", s}});
        }
        for (int i = 0; i < 2; ++i) {
            db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD) VALUES ('T1', :S, :O)",
                    {{"S", s}, {"O", QStringLiteral("P%1").arg(i)}});
            db.exec("INSERT INTO UYARI (REFNO, KODU, SISNO) VALUES (:R, 'T1', :S)", {{"R", ++uyari}, {"S", s}});
        }
        for (int i = 0; i < 20; ++i)
            db.exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, MIKTAR, GC) VALUES (:R, 'T1', :S, 'S1', 1, 'C')",
                    {{"R", ++ref}, {"S", s}});
    }
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    // Static, so the definition is read only once, although both benchmarks ask for the firm, and
    // for each engine.
    static const QStringList tables = allTables();
    return vx::bench::firm(engine, tables, fill);
}

// The referring fields of KART.KODU as the dictionary lists them.
QList<std::pair<QString, QString>> referringFields(vx::Database& db)
{
    QList<std::pair<QString, QString>> out;
    // Only the bare updates use this list. It is read from the firm's own dictionary, so the
    // anchor follows the dictionary when fields are added to it.
    vx::Query q(db, "select DOSYA, SADI from YSAHA where PDOSYA='KART' and PSAHA='KODU' order by DOSYA, SADI");
    q.exec();
    while (q.next()) out << std::pair{q.value(0).toString(), q.value(1).toString()};
    return out;
}

void codeChange(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [&host](benchmark::State& st, vx::Database& db) {
        const auto fields = referringFields(db);
        std::vector<double> times, bare;
        // Each run goes on from where the last one left the code.
        QString from = QStringLiteral("C0"), to = QStringLiteral("C0X");
        // An odd number of runs leaves the code at C0X: C0 to C0X, back to C0, and to C0X again. A
        // later call on the same firm then has to start from there.
        if (db.scalar("SELECT COUNT(*) FROM KART WHERE KODU='C0X'").toInt() > 0) std::swap(from, to);
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            // The change stays in the database, unlike the anchor's. A refusal ends the benchmark
            // with the last message the host received, since the time of a refused change means
            // nothing.
            const bool done = vx::KodAktar("KART", "KODU", "", from, to, "", false, false);
            times.push_back(w.ms());
            if (!done) {
                st.SkipWithError(("the change was refused: " + host.lastText()).toStdString().c_str());
                return;
            }
            // Only after a successful change, so from names the code the rows hold now. The next
            // run, the bare updates and the row count below all rely on this.
            std::swap(from, to);
        }
        // The same updates by bare Qt SQL in one transaction, rolled back.
        for (size_t i = 0; i < std::max<size_t>(1, times.size()); ++i) {
            vx::bench::Stopwatch w;
            // A copy of the handle shares the connection, so the transaction opened here covers
            // the queries made on it.
            QSqlDatabase h = db.handle();
            h.transaction();
            for (const auto& [table, field] : fields) {
                QSqlQuery q(h);
                // Table and field names cannot be bound as parameters, so they are put into the
                // text and each field needs a statement of its own.
                q.prepare(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?").arg(table, field));
                q.addBindValue(to);
                q.addBindValue(from);
                q.exec();
            }
            // The code in the customer card itself is changed separately, after the fields that
            // refer to it.
            QSqlQuery k(h);
            k.prepare("UPDATE KART SET KODU=? WHERE KODU=?");
            k.addBindValue(to);
            k.addBindValue(from);
            k.exec();
            // Puts the old code back, so every repetition finds the same rows to change and the
            // count below still finds them under from.
            h.rollback();
            // There are as many bare runs as timed ones, and at least one, so the median always
            // has a value.
            bare.push_back(w.ms());
        }
        const double m = vx::bench::median(times);
        vx::bench::reportAnchor(st, m, vx::bench::median(bare));
        st.counters["median_ms"] = m;
        st.counters["limit_ms"] = kChangeLimitMs;
        // The rows under the current code in the four tables where fill gave C0 its share: 200,000
        // when all are in place. A smaller number means that the change met less work than
        // intended.
        st.counters["rows"] = db.scalar("SELECT COUNT(*) FROM STOKHAR WHERE KODU=:K", {{"K", from}}).toInt()
                              + db.scalar("SELECT COUNT(*) FROM ARZ WHERE KODU=:K", {{"K", from}}).toInt()
                              + db.scalar("SELECT COUNT(*) FROM TEKNIKT WHERE KODU=:K", {{"K", from}}).toInt()
                              + db.scalar("SELECT COUNT(*) FROM NUMARATORM WHERE KODU=:K", {{"K", from}}).toInt();
        st.counters["referring_fields"] = fields.size();
        st.counters["over_limit"] = m > kChangeLimitMs ? 1 : 0;
    });
}

void transfer(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::onFirm(state, [engine] { return firm(engine); }, QDate(2024, 6, 1), [&host](benchmark::State& st, vx::Database& db) {
        const QStringList sys = systems();
        std::vector<double> times, bare;
        QString from = QStringLiteral("T1"), to = QStringLiteral("T2");
        // Looks where the main system is now, since an odd number of runs leaves it with T2, and
        // sets the direction to match.
        if (db.scalar("SELECT COUNT(*) FROM TEKNIKT WHERE KODU='T2' AND SISNO='M'").toInt() > 0) std::swap(from, to);
        for (auto _ : st) {
            // Built anew for each run because the direction turns round. Every sub-system keeps
            // its number, so only the customer changes, and the next run can move everything back.
            vx::SistemAktarimi a{from, "M", to, "M", {}};
            for (const QString& s : sys.mid(1)) a.AltSistemler << vx::AltSistem{s, s};
            // Queued before the call, which asks for confirmation; each run needs an answer of its
            // own.
            host.answer(vx::mrYes);
            vx::bench::Stopwatch w;
            const bool done = vx::sistemKartAktar(a);
            times.push_back(w.ms());
            if (!done) {
                st.SkipWithError(("the transfer was refused: " + host.lastText()).toStdString().c_str());
                return;
            }
            // Empties the host between runs, so that a later refusal is not reported with a
            // message from an earlier one.
            host.clear();
            // As in codeChange, from now names the customer who holds the systems, which the bare
            // updates depend on.
            std::swap(from, to);
        }
        // The card and record updates of the eleven systems by bare Qt SQL in one transaction, rolled back.
        for (size_t i = 0; i < std::max<size_t>(1, times.size()); ++i) {
            vx::bench::Stopwatch w;
            QSqlDatabase h = db.handle();
            h.transaction();
            for (const QString& s : sys) {
                // All six statements take their values in the same order: new customer, new
                // system, old customer, old system. One list of values therefore serves them all,
                // NOTYAZT included, whose customer field is YAZIKODU. With the reading lines
                // below, a run makes 7 * 11 = 77 updates.
                for (const char* sql : {"UPDATE TEKNIKT SET KODU=?, SISNO=? WHERE KODU=? AND SISNO=?",
                                        "UPDATE ARZ SET KODU=?, SISNO=? WHERE KODU=? AND SISNO=?",
                                        "UPDATE NOTYAZT SET YAZIKODU=?, SISNO=? WHERE YAZIKODU=? AND SISNO=?",
                                        "UPDATE OTAKIP SET KODU=?, SISNO=? WHERE KODU=? AND SISNO=?",
                                        "UPDATE UYARI SET KODU=?, SISNO=? WHERE KODU=? AND SISNO=?",
                                        "UPDATE STOKHAR SET KODU=?, SISNO=? WHERE KODU=? AND SISNO=?"}) {
                    QSqlQuery q(h);
                    q.prepare(QString::fromLatin1(sql));
                    for (const QString& v : {to, s, from, s}) q.addBindValue(v);
                    q.exec();
                }
                // Reading lines are matched to their customer through the header, so this
                // statement takes three values and stands apart from the six above. The sub-select
                // finds the headers because they still carry the old customer here.
                QSqlQuery n(h);
                n.prepare("UPDATE NUMARATORH SET SISNO=? WHERE SISNO=? AND FISNO IN (SELECT FISNO FROM NUMARATORM "
                          "WHERE KODU=?)");
                for (const QString& v : {s, s, from}) n.addBindValue(v);
                n.exec();
            }
            // Leaves the systems with the customer in from, ready for the next repetition.
            h.rollback();
            bare.push_back(w.ms());
        }
        const double m = vx::bench::median(times);
        vx::bench::reportAnchor(st, m, vx::bench::median(bare));
        st.counters["median_ms"] = m;
        st.counters["limit_ms"] = kTransferLimitMs;
        // Eleven: the main system and its ten sub-systems.
        st.counters["systems"] = sys.size();
        st.counters["over_limit"] = m > kTransferLimitMs ? 1 : 0;
    });
}

void setup()
{
    // The two share a firm but not their rows: one changes the code C0, the other moves the
    // systems of T1 and T2. Each finds its own starting state, so either can run first or alone.
    vx::bench::registerAll({{"KodAktar", codeChange}, {"SistemKartAktar", transfer}}, benchmark::kMillisecond);
}

// Hands setup over at program start, under the name of this file.
[[maybe_unused]] const bool registered = vx::bench::addFile("kodaktar", setup);

} // namespace
