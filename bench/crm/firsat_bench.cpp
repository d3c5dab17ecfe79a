// Sales opportunities: the save of a 50-line opportunity with its totals and lines (limit
// 40 ms SQLite, 80 ms PostgreSQL) against the same statements by bare Qt SQL (limit 2×): each
// save's statements are recorded as the engine gets them, with their values, and sent again
// through bare QSqlQuery, committed (`anchor_median_ms`). Beside it the earlier hand-written
// form (three values a line bound, the rest literals, rolled back: `old_anchor_median_ms`).
// The totals of 200 lines after one edit (limit 20 ms) against the same line sums by
// DataSet::sums.
#include "core/dataset/dataset.h"
#include "core/db/statementtap.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "crm/firsat.h"
#include "crm/firsathesap.h"
#include "crm/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include <memory>
#include <optional>
#include <unordered_map>

namespace {

using vx::bench::numbers;

// The filled lines, the old bare form's insert loop and the closing row check all use this count,
// so a change here moves them together.
constexpr int kSaveLines = 50;
constexpr int kTotalsLines = 200;

// Builds one account, 50 stock cards and opportunity 1 with 50 lines, then refreshes the
// statistics last, once the rows they describe are in.
void fill(vx::Database& db)
{
    const QDateTime tarih(QDate(2024, 3, 1), QTime(0, 0));
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV) " + numbers(kSaveLines)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 18 FROM N");
    db.exec("INSERT INTO FIRSAT (FISNO, EVRAKNO, TARIH, KODU, DOVKOD, FKDV, TAKIPTE, FISKONTO) "
            "VALUES (1, 'FR-1', :T, 'C1', 'TL', 18, 'E', 5)",
            {{"T", tarih}});
    db.exec("INSERT INTO FIRSATH (REFNO, FISNO, TARIH, MD, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, TUTAR, TUTARTL, KDV, "
            "ISKONTO, ISKONTO2, ISKONTO3) "
                + numbers(kSaveLines)
                + "SELECT I, 1, :T, 'M', 'S' || CAST(I AS VARCHAR(10)), 2, 'ADET', 10, 'TL', 20, 20, "
                  "CASE WHEN I % 4 = 0 THEN 8 ELSE 18 END, 5, 0, 0 FROM N",
            {{"T", tarih}});
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Deneme Ltd')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '18')");
    t.commit();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0162')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_FIRSAT','L_FIRSATH','L_GORUSMELER')");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "KARTADRES", "STOK", "STOKF", "STOKBIRIM", "STOKHAR", "DOVIZ", "KUR", "PERS", "FIRSAT", "FIRSATH", "GORUSMELER", "BELGE", "NOTYAZ"}),
                           fill);
}

// Both benchmarks call this after their SessionScope is made. Slot 0 holds TL, the currency that
// the filled opportunity and its lines carry.
void session()
{
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().DovizKodlari[1] = QStringLiteral("USD");
    vx::session().TutarOndalik = 2;
}

// A statement as the engine got it, with its bound values.
struct Sent {
    QString sql;
    QVariantList values;
};

// Sends recorded statements through bare Qt SQL on one connection: a statement with values
// is prepared once and run again with each round's values, one without runs as its text
// (transaction control); every row a read gives is read.
class BareReplay {
public:
    // Looks up the Qt connection by name, so the replay runs on the same connection as the engine,
    // and recorded transaction statements act on that connection.
    explicit BareReplay(const QString& connection) : m_db(QSqlDatabase::database(connection)) {}

    // An empty text when all ran, else the first failure.
    QString run(const std::vector<Sent>& statements)
    {
        for (const Sent& s : statements) {
            QSqlQuery* q = nullptr;
            // Declared outside the branch so that q still points to a live query when the error
            // text is taken and the rows are read below. It ends with each turn of the loop.
            std::optional<QSqlQuery> once;
            bool ok;
            if (s.values.isEmpty()) {
                q = &once.emplace(m_db);
                ok = q->exec(s.sql);
            } else {
                // The key is the SQL text, so the same insert sent for many lines is prepared once
                // and run again with new values.
                std::unique_ptr<QSqlQuery>& kept = m_prepared[s.sql];
                if (!kept) {
                    kept = std::make_unique<QSqlQuery>(m_db);
                    // Qt wants forward-only set before the query is prepared. The driver then need
                    // not keep rows that have been passed.
                    kept->setForwardOnly(true);
                    if (!kept->prepare(s.sql)) return kept->lastError().text() + QStringLiteral(" | ") + s.sql;
                }
                q = kept.get();
                // Values are bound by position, counted from 0, in the order in which the tap
                // recorded them.
                for (qsizetype i = 0; i < s.values.size(); ++i) q->bindValue(int(i), s.values[i]);
                ok = q->exec();
            }
            if (!ok) return q->lastError().text() + QStringLiteral(" | ") + s.sql;
            // Fetching to the end makes the anchor pay for reading rows as well as for running the
            // statement. For a statement without a result set the loop ends at once.
            while (q->isSelect() && q->next()) {
            }
        }
        return QString();
    }

private:
    QSqlDatabase m_db;
    // Kept from one run() to the next, so the cost of preparing falls in the first round that
    // meets a text. Declared after m_db, so the queries are destroyed before the connection handle
    // they use.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
};

// The earlier bare form of the save: the counter drawn, the lines deleted and inserted again, the
// header updated, in one transaction.
void bareSave(vx::Database& db, int round)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    q.transaction();
    QSqlQuery c(q);
    // The number is selected but neither fetched nor raised here. The REFNO values below are made
    // from the round instead.
    c.exec("SELECT FLAGNO FROM NOLAR WHERE FLAG='FIRSATHREFNO'");
    QSqlQuery d(q);
    d.prepare("DELETE FROM FIRSATH WHERE FISNO=?");
    d.addBindValue(1);
    d.exec();
    QSqlQuery l(q);
    // The literals agree with each other: 2 × 10 = 20, less 5 percent (1) leaves 19 net, or 9.5 a
    // piece. The three marks are REFNO, TARIH and STOKKOD, and the loop must bind them in that
    // order.
    l.prepare("INSERT INTO FIRSATH (REFNO, FISNO, TARIH, MD, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, TUTAR, TUTARTL, KDV, "
              "ISKONTO, ISKONTO2, ISKONTO3, INDIRIM, INDIRIMD, NETFIYAT, NETFIYATD, NETTUTAR, NETTUTARD) VALUES "
              "(?, 1, ?, 'M', ?, 2, 'ADET', 10, 'TL', 20, 20, 18, 5, 0, 0, 1, 1, 9.5, 9.5, 19, 19)");
    const QDateTime tarih(QDate(2024, 3, 1), QTime(0, 0));
    for (int i = 0; i < kSaveLines; ++i) {
        // Round 3 gives 100003000 to 100003049. The step of 1000 keeps rounds apart as long as
        // there are fewer than 1000 lines.
        l.addBindValue(1e8 + round * 1000.0 + i);
        l.addBindValue(tarih);
        l.addBindValue(QStringLiteral("S%1").arg(i + 1));
        l.exec();
    }
    QSqlQuery u(q);
    u.prepare("UPDATE FIRSAT SET TOPTUTAR=?, GENTOP=?, KDVTOP=?, AKTAR='', AKTAR2='' WHERE FISNO=1");
    u.addBindValue(1000);
    u.addBindValue(1100);
    u.addBindValue(160);
    u.exec();
    q.rollback();
}

// Each round takes three timings on one database: the form's save, the replay of exactly the
// statements that save sent, and the old bare form. The replay goes round the engine, straight to
// Qt.
void save50(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    vx::Database& db = f->db();
    vx::Tffirsat* form = vx::firsatAc(false, false, QStringLiteral("FISNO=1"), 0, 0, QStringLiteral("1"), QString(),
                                      QDateTime(QDate(2024, 3, 15), QTime(0, 0)), nullptr);
    std::vector<double> ours, anchors, oldAnchors;
    std::vector<Sent> sent;
    BareReplay replay(db.connectionName());
    // The tap holds a reference to `sent`, so it must be taken off before that vector goes away.
    vx::setStatementTap(db, [&sent](const QString& sql, const QVariantList& values) { sent.push_back({sql, values}); });
    // Takes the tap off on leaving the function. It is declared after `sent`, so it is destroyed
    // first and no statement can be recorded into a dead vector.
    struct TapOff {
        vx::Database& db;
        ~TapOff() { vx::setStatementTap(db, {}); }
    } tapOff{db};
    int round = 0;
    for (auto _ : state) {
        form->btnedit->click();
        // Drops what the click on btnedit sent, so that the recording holds the statements of the
        // save alone.
        sent.clear();
        vx::bench::Stopwatch w;
        form->btnpost->click();
        ours.push_back(w.ms());
        if (form->lastSave() != vx::RecordCycle::Result::Done) state.SkipWithError("not saved");
        const std::vector<Sent> mine = std::move(sent);
        // A moved-from vector has no promised content, so it is emptied explicitly before it is
        // used again.
        sent.clear();
        vx::bench::Stopwatch a;
        const QString failed = replay.run(mine);
        anchors.push_back(a.ms());
        if (!failed.isEmpty()) state.SkipWithError(failed.toStdString().c_str());
        state.counters["statements"] = double(mine.size());
        vx::bench::Stopwatch o;
        bareSave(db, ++round);
        oldAnchors.push_back(o.ms());
    }
    // Fast rounds count for nothing if the save wrote nothing: all 50 lines must now have a net
    // amount, and the header a total.
    if (db.scalar(QStringLiteral("select count(*) from FIRSATH where FISNO=1 and NETTUTAR>0")).toInt() != kSaveLines)
        state.SkipWithError("lines not written");
    if (db.scalar(QStringLiteral("select GENTOP from FIRSAT where FISNO=1")).toDouble() <= 0)
        state.SkipWithError("no total");
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
    const double old = vx::bench::median(oldAnchors);
    state.counters["old_anchor_median_ms"] = old;
    state.counters["vs_old_anchor"] = old > 0 ? vx::bench::median(ours) / old : 0;
}

// One quantity edited, then the totals of 200 lines.
void totals200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    vx::DataSet firsat, firsath;
    vx::u4AlanlariYapBag(QStringLiteral("FIRSAT"), firsat, f->db());
    vx::u4AlanlariYapBag(QStringLiteral("FIRSATH"), firsath, f->db());
    // The rows below fill just some of the fields, so required ones left empty must not be
    // demanded.
    for (vx::DataSet* d : {&firsat, &firsath})
        for (int i = 0; i < d->fieldCount(); ++i) d->field(i).Required = false;
    firsat.Open();
    firsath.Open();
    firsat.Append();
    firsat.FieldByName(QStringLiteral("FKDV")).setValue(18);
    firsat.FieldByName(QStringLiteral("FISKONTO")).setValue(5);
    firsat.FieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
    {
        // The guard lives until the closing brace of this block, so the 200 rows go in quietly and
        // events are on again before the calculation object is made.
        auto quiet = firsath.suspendEvents();
        for (int i = 0; i < kTotalsLines; ++i) {
            vx::DataSet::Row r(firsath.fieldCount());
            const auto set = [&](const char* a, const QVariant& v) { r[firsath.FieldByName(QLatin1String(a)).index()] = v; };
            set("MIKTAR", 1.0);
            set("FIYAT", 10.0 + i);
            set("TUTAR", 10.0 + i);
            set("TUTARTL", 10.0 + i);
            set("DOVKOD", QStringLiteral("TL"));
            set("KDV", i % 3 == 0 ? 8 : 18);
            set("ISKONTO", double(i % 5));
            set("ISKONTO2", 0.0);
            set("ISKONTO3", 0.0);
            firsath.appendRow(r);
        }
    }
    vx::FirsatHesap hesap(firsat, firsath, 18);
    std::vector<double> ours, anchors;
    int n = 0;
    for (auto _ : state) {
        // Record numbers start at 1: n = 0 edits record 1, n = 199 record 200, and n = 200 would
        // return to record 1. The move stays outside the measured time.
        firsath.setRecNo(1 + n % kTotalsLines);
        vx::bench::Stopwatch w;
        firsath.Edit();
        // The quantity runs through 2 to 8 and so differs from the filled 1. n is raised here,
        // after setRecNo has used it.
        firsath.FieldByName(QStringLiteral("MIKTAR")).setValue(double(2 + n++ % 7));
        // The edited line is worked out first, because the totals that follow build on the lines'
        // amounts.
        hesap.SatirHesapla();
        hesap.FirsatToplamHesapla();
        ours.push_back(w.ms());
        if (firsat.FieldByName(QStringLiteral("GENTOP")).asFloat() <= 0) state.SkipWithError("no total");
        vx::bench::Stopwatch a;
        // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(firsath.sums({QStringLiteral("TUTARTL"), QStringLiteral("TUTAR")}));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

void setup()
{
    vx::registerCrmForms();
    vx::bench::registerForms({{"save50", save50}, {"totals200", totals200}}, 20);
}

// The initializer runs at program start and hands over setup by address. Nothing reads the
// variable, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("firsat", setup);

} // namespace
