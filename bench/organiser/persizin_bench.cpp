// The leave chart at size: 2,000 persons over 200,000 leave rows (two years of every kind).
// Measured, headless:
// - Chart: the chart's persons with their eight sums, as the chart form reads them without
//   "Detay"; ChartDetail: the same with the accepted rows of the year; "limit_ms" 1000.
// - Sums: the chart's one pass over PERSIZIN (its persons with their sums); anchor: the sums
//   as eight correlated sub-queries per person through bare Qt SQL in the same run, the two
//   timed in turns and compared by their medians; "limit_vs_anchor" 0.2.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales PERSIZIN.
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "organiser/persizinhesap.h"

#include "benchsupport.h"

namespace {

constexpr int kPersons = 2000;
constexpr int kYear = 2024;

int leaveRows()
{
    return vx::bench::benchRows(200'000);
}

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, CKP, AKTIF, IZINGUN) " + vx::bench::numbers(kPersons) +
            "SELECT 'P' || CAST(10000 + I AS VARCHAR(6)), 'Personel ' || CAST(I AS VARCHAR(6)), 'K', 'E', 14 FROM N");
    // Every combination of movement, kind, state, approval and yearly effect, over two years.
    const vx::Params p{{"D", QDateTime(QDate(kYear - 1, 1, 1), QTime(0, 0))}};
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    const QString day = db.dialect().addDays(d, QStringLiteral("(I % 730)"));
    db.exec("INSERT INTO PERSIZIN (REFNO, PKODU, ISLEMKODU, IZINTURU, IZINDURUM, ONAYDURUM, YILLIKIZINDURUM, BTARIH, "
            "GTARIH, IZINGUN, BORDAKTAR) " +
                vx::bench::numbers(leaveRows()) +
                "SELECT I, 'P' || CAST(10001 + I % " + QString::number(kPersons) +
                " AS VARCHAR(6)), CASE I % 3 WHEN 0 THEN 'Kullanılan' WHEN 1 THEN 'Hakediş' ELSE 'Devredilen' END, "
                "CASE I % 5 WHEN 0 THEN 'Ücretsiz' WHEN 1 THEN 'Doktor Raporu' ELSE 'Ücretli' END, "
                "CASE I % 7 WHEN 0 THEN 'Planlandı' WHEN 1 THEN 'İptal Edildi' ELSE 'Gerçekleşti' END, "
                "CASE I % 4 WHEN 0 THEN 'Beklemede' ELSE 'Kabul Edildi' END, "
                "CASE I % 11 WHEN 0 THEN 'Ekle' WHEN 1 THEN 'İşlem Yapma' ELSE 'Çıkar' END, " +
                day + ", " + day + ", 1 + I % 5, 'Hayır' FROM N",
            p);
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "NOLAR", "PERS", "PERSIZIN"}, fill);
}

// The sums as the chart's old statement made them: one correlated sub-query a sum and person.
QString correlated()
{
    const auto sum = [](const char* cond, const char* name) {
        return QStringLiteral("(SELECT COALESCE(SUM(X.IZINGUN),0) FROM PERSIZIN X WHERE X.PKODU=Y.PKODU AND "
                              "X.ONAYDURUM='Kabul Edildi' AND X.BTARIH >= :T1 AND X.BTARIH < :T2 AND ") +
               QString::fromUtf8(cond) + QStringLiteral(") ") + QLatin1String(name);
    };
    const QString sums[] = {
        sum("X.ISLEMKODU='Devredilen' AND X.IZINTURU='Ücretli' AND X.IZINDURUM='Gerçekleşti'", "DEVIR"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINTURU='Ücretli' AND X.IZINDURUM='Gerçekleşti' AND X.YILLIKIZINDURUM='Ekle'",
            "EKLENEN"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINTURU='Ücretli' AND X.IZINDURUM='Gerçekleşti' AND X.YILLIKIZINDURUM='Çıkar'",
            "KULLANILAN"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINDURUM='Gerçekleşti' AND X.IZINTURU='Ücretsiz'", "UCRETSIZ"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINDURUM='Gerçekleşti' AND X.IZINTURU='Doktor Raporu'", "ISTRAHAT"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINDURUM='İptal Edildi'", "IPTAL"),
        sum("X.ISLEMKODU='Kullanılan' AND X.IZINDURUM='Planlandı'", "PLANLANDI"),
        sum("X.ISLEMKODU='Hakediş' AND X.IZINDURUM='Gerçekleşti'", "HAKEDILEN"),
    };
    QString sql = QStringLiteral("SELECT Y.PKODU, Y.ADSOYAD AD");
    for (const QString& s : sums) sql += QStringLiteral(", ") + s;
    return sql + QStringLiteral(" FROM PERS Y WHERE 1=1 GROUP BY Y.PKODU, Y.ADSOYAD ORDER BY Y.PKODU");
}

// A statement with its named parameters bound, through bare Qt SQL; the rows read.
int bareRun(vx::Database& db, const QString& sql, const vx::Params& p)
{
    QSqlQuery& q = vx::bench::bare(db, db.prepared(sql).sql);
    for (const QString& name : db.prepared(sql).names)
        for (const auto& [n, v] : p)
            if (n.compare(name, Qt::CaseInsensitive) == 0) q.addBindValue(v);
    if (!q.exec()) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    q.finish();
    return rows;
}

void chart(benchmark::State& state, const char* engine, bool detail)
{
    int persons = 0, rows = 0;
    vx::bench::run(state, [engine] { return firmOf(engine); }, QDate(2024, 12, 20), [&](vx::Database& db, int) {
        vx::DataSet kisiler, satirlar;
        vx::izinCizelgesi(db, kYear, {}, kisiler, satirlar, detail);
        persons = kisiler.RecordCount();
        rows = satirlar.RecordCount();
        return persons;
    });
    state.counters["persons"] = persons;
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 1000;
}

void chartWithRows(benchmark::State& state, const char* engine)
{
    chart(state, engine, true);
}

void chartSums(benchmark::State& state, const char* engine)
{
    chart(state, engine, false);
}

void sums(benchmark::State& state, const char* engine)
{
    vx::Params p = vx::yilParametreleri(kYear);
    const QString old = correlated();
    int persons = 0;
    // Ours and the anchor in turns, medians of both: a change of load hits both alike.
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, QDate(2024, 12, 20), [&](benchmark::State& st, vx::Database& db) {
        std::vector<double> ours, anchor;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            vx::DataSet kisiler, satirlar;
            vx::izinCizelgesi(db, kYear, {}, kisiler, satirlar, false);
            persons = kisiler.RecordCount();
            ours.push_back(w.ms());
            st.SetIterationTime(ours.back() / 1000.0);
            vx::bench::Stopwatch a;
            benchmark::DoNotOptimize(bareRun(db, old, p));
            anchor.push_back(a.ms());
        }
        vx::bench::reportAnchor(st, vx::bench::median(ours), vx::bench::median(anchor));
        st.counters["median_ms"] = vx::bench::median(ours);
    });
    state.counters["persons"] = persons;
    state.counters["limit_vs_anchor"] = 0.2;
}

void setup()
{
    // The sums' time is ours alone, the anchor timed beside it.
    for (const char* engine : vx::bench::engines())
        vx::bench::registerBenchmark((std::string("PersIzin/Sums/") + engine).c_str(), sums, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    vx::bench::registerAll({{"PersIzin/Chart", chartSums}, {"PersIzin/ChartDetail", chartWithRows}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("persizin", setup);

} // namespace
