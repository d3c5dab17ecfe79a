// The survey statistics at size: 100,000 answered sheets of one form with 2,000,000 answer
// lines (20 questions, 5 of them about the technician), 200,000 service slips of 200
// authorised services and 1,000 technicians, the sheets spread over the twelve months of 2010.
// Measured, headless, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL: the report card
// of June 2010 for the whole country and for one service (threshold 10 sheets a month, two
// question trends); "limit_ms" 5000 for the card, and each block beside its statements sent
// through bare Qt SQL in the same run, every row read ("<block>_vs_anchor", limit 1.5).
#include "core/db/dialect.h"
#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "fieldteams/anketanaliz.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

constexpr int kSheets = 100'000;
constexpr int kQuestions = 20;
constexpr int kServices = 200;
constexpr int kTechnicians = 1'000;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, ANKETMI, AKTIF, KARNEADET) VALUES ('F1', 'Memnuniyet', 'E', 'E', 10)");
    db.exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, PUAN, AKTIF, TEKNSORU) " + vx::bench::numbers(kQuestions)
            + "SELECT 'F1', I, 'Soru ' || CAST(I AS VARCHAR(3)), '0;5;10', 'E', CASE WHEN I<=5 THEN 'E' ELSE 'H' END FROM N");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, SEHIR, BOLGEKOD, TEMSILCI) " + vx::bench::numbers(kServices)
            + "SELECT 'S' || CAST(I AS VARCHAR(4)), 'Servis ' || CAST(I AS VARCHAR(4)), 'S', 'ŞEHİR ' || CAST(I % 20 AS VARCHAR(3)), "
              "'B' || CAST(I % 10 AS VARCHAR(3)), 'P' || CAST(I % 5 AS VARCHAR(3)) FROM N");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, AKTIF, YSKODU) " + vx::bench::numbers(kTechnicians)
            + QStringLiteral("SELECT 'T' || CAST(I - 1 AS VARCHAR(5)), 'Teknisyen ' || CAST(I AS VARCHAR(5)), 'E', "
                             "'S' || CAST(1 + (I - 1) % %1 AS VARCHAR(4)) FROM N")
                  .arg(kServices));
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    // Slip I (the first 100,000 with a sheet) of service 1 + I % 200 and technician I % 1000, in
    // the month before its sheet's; the second 100,000 have none.
    for (int m = 1; m <= 12; ++m) {
        db.exec("INSERT INTO ARZ (AFIS, KODU, YSKODU, TEKN, ISLAH, GTARIH) " + vx::bench::numbers(2 * kSheets)
                    + QStringLiteral("SELECT I, 'M' || CAST(I AS VARCHAR(7)), 'S' || CAST(1 + I % %1 AS VARCHAR(4)), "
                                     "'T' || CAST(I % %2 AS VARCHAR(5)), CASE I % 4 WHEN 0 THEN 'G' WHEN 1 THEN 'S' "
                                     "WHEN 2 THEN 'C' ELSE 'R' END, %3 FROM N WHERE I % 12 = %4")
                          .arg(kServices)
                          .arg(kTechnicians)
                          .arg(d)
                          .arg(m - 1),
                {{"D", QDateTime(QDate(2010, m, 10).addMonths(-1), QTime(10, 0))}});
        db.exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, ANKETMI, AFIS, TARIH) " + vx::bench::numbers(kSheets)
                    + QStringLiteral("SELECT I, 'F1', 'E', I, %1 FROM N WHERE I % 12 = %2").arg(d).arg(m - 1),
                {{"D", QDateTime(QDate(2010, m, 12), QTime(11, 0))}});
    }
    db.exec("INSERT INTO SORUFORMH (ANKETNO, SIRANO, ACIKM, PUANM) " + vx::bench::numbers(kSheets * kQuestions)
            + QStringLiteral("SELECT 1 + (I - 1) / %1, 1 + (I - 1) % %1, 'cevap', (I * 7 % 3) * 5 FROM N").arg(kQuestions));
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine, {"SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH", "ARZ", "KART", "PERS", "KULLAN", "NOLAR"},
                           [](vx::Database& db) {
                               vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2010, 7, 1));
                               fill(db);
                           });
}

// One statement as the engine gets it, with its values, every value of every row read.
void bareRun(vx::Database& db, const QString& sql, const vx::Params& params)
{
    const vx::detail::PreparedText p = vx::detail::toPositional(sql);
    QHash<QString, QVariant> byName;
    for (const auto& [name, value] : params) byName.insert(name.toUpper(), value);
    QSqlQuery& q = vx::bench::bare(db, p.sql);
    for (qsizetype i = 0; i < p.keys.size(); ++i) q.bindValue(int(i), db.dialect().bindValue(byName.value(p.keys[i])));
    vx::bench::bareRead(q);
}

// The engine's plan of a statement, on the error stream.
void explain(vx::Database& db, const QString& block, const QString& sql, const vx::Params& params)
{
    const vx::detail::PreparedText p = vx::detail::toPositional(sql);
    QHash<QString, QVariant> byName;
    for (const auto& [name, value] : params) byName.insert(name.toUpper(), value);
    // The values written in as literals: the driver prepares no EXPLAIN.
    QString text = p.sql;
    for (qsizetype i = 0, at = 0; i < p.keys.size(); ++i) {
        at = text.indexOf(u'?', at);
        const QVariant v = byName.value(p.keys[i]);
        const QString lit = v.typeId() == QMetaType::QDateTime
                                ? QStringLiteral("'%1'").arg(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                : v.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(v.toString()) : v.toString();
        text.replace(at, 1, lit);
        at += lit.size();
    }
    QSqlQuery q(db.handle());
    fprintf(stderr, "== %s\n%s\n", qPrintable(block), qPrintable(text));
    if (!q.exec((db.engine() == vx::Engine::PostgreSQL ? QStringLiteral("EXPLAIN ANALYZE ") : QStringLiteral("EXPLAIN QUERY PLAN "))
                + text))
        fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    while (q.next()) {
        QStringList cols;
        for (int c = 0; c < q.record().count(); ++c) cols << q.value(c).toString();
        fprintf(stderr, "%s\n", qPrintable(cols.join(u' ')));
    }
}

void card(benchmark::State& state, const char* engine, vx::AnketKapsam kapsam, const char* deger)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2010, 7, 1));
    vx::testing::ScriptedDialogHost host;
    vx::AnketAnalizKriter k;
    k.Kapsam = kapsam;
    k.Deger = QString::fromLatin1(deger);
    k.Karne = true;
    k.Donem1 = k.Donem2 = QDate(2010, 6, 15);
    k.FormNo = QStringLiteral("F1");
    for (int s = 1; s <= kQuestions; ++s) k.Sorular << vx::AnketAnalizSorusu{s, QStringLiteral("Soru %1").arg(s), true, s == 1 || s == 7};
    std::vector<double> ours;
    std::map<QString, std::vector<double>> blocks, anchors;
    for (auto _ : state) {
        std::vector<vx::AnketAnalizBlogu> heard;
        vx::bench::Stopwatch w;
        const vx::AnketAnalizi a = vx::anketAnaliziYap(f->db(), k, [&](const vx::AnketAnalizBlogu& b) { heard.push_back(b); });
        ours.push_back(w.ms());
        // June's sheets are every twelfth (for service S6 every 600th); the country's trend runs
        // February to June.
        const int june = kapsam == vx::AnketKapsam::Turkiye ? 8'333 : 167;
        if (a.Genel.ANKETCNT != june || a.Trend.isEmpty() || (kapsam == vx::AnketKapsam::Turkiye && a.Trend.size() != 5)
            || a.SoruTrendleri.size() != 2) {
            state.SkipWithError(("the card is not June's: " + std::to_string(a.Genel.ANKETCNT) + " sheets, "
                                 + host.texts().join(" | ").toStdString())
                                    .c_str());
            return;
        }
        if (qEnvironmentVariableIsSet("VX_BENCH_TRACE"))
            for (const vx::AnketAnalizBlogu& b : heard)
                for (const auto& [sql, params] : b.Cumleler) explain(f->db(), b.Ad, sql, params);
        for (const vx::AnketAnalizBlogu& b : heard) {
            blocks[b.Ad].push_back(b.Ms);
            vx::bench::Stopwatch bw;
            for (const auto& [sql, params] : b.Cumleler) bareRun(f->db(), sql, params);
            anchors[b.Ad].push_back(bw.ms());
        }
    }
    vx::bench::reportMedians(state, ours, {});
    for (const auto& [name, times] : blocks) {
        const double o = vx::bench::median(times), b = vx::bench::median(anchors[name]);
        const std::string n = name.toStdString();
        state.counters[n + "_ms"] = o;
        state.counters[n + "_anchor_ms"] = b;
        state.counters[n + "_vs_anchor"] = b > 0 ? o / b : 0;
    }
    state.counters["limit_ms"] = 5000;
    state.counters["limit_vs_anchor"] = 1.5;
}

void country(benchmark::State& state, const char* engine)
{
    card(state, engine, vx::AnketKapsam::Turkiye, "");
}

void service(benchmark::State& state, const char* engine)
{
    card(state, engine, vx::AnketKapsam::YetkiliServis, "S6");
}

void setup()
{
    vx::bench::registerForms({{"AnketAnaliz/Turkiye", country}, {"AnketAnaliz/YetkiliServis", service}}, 3);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("anketanaliz", setup);

} // namespace
