// The BA/BS forms at size: 1,000,000 STKFIS documents of 10,000 accounts over one year.
// - Fetch: "Veri Al" of a BS form for one month (one grouped statement joined to the cards,
//   the lines and totals built), `limit` 1.5 against its anchor: the bare grouped sum of the
//   same month by bare Qt SQL.
// - Xml: the file of a form with 5,000 lines built, encoded and written (`limit_ms` 200).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "ledger/babsislem.h"

#include "formbench.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr int kDocuments = 1'000'000;
constexpr int kAccounts = 10'000;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ULKE, VNUMARA) " + vx::bench::numbers(kAccounts)
            + "SELECT 'C' || SUBSTR(CAST(100000 + I AS VARCHAR(8)), 2, 5), 'K', 'Firma ' || CAST(I AS VARCHAR(8)), "
              "'Türkiye', '12 34 ' || CAST(I AS VARCHAR(8)) FROM N");
    const vx::Params day{{"D", QDateTime(QDate(2026, 1, 1), QTime(9, 0))}};
    const QString start = d.typedParam(QStringLiteral(":D"), u'D');
    // Kinds by I % 4, one number in twenty of another series, amounts 1 .. 3,000 before VAT.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, TARIH, ARATUTAR, GENTOP) " + vx::bench::numbers(kDocuments)
                + "SELECT I, CASE I % 4 WHEN 0 THEN 'Satış' WHEN 1 THEN 'Alış' WHEN 2 THEN 'İade Verilen' "
                  "ELSE 'İade Alınan' END, 'C' || SUBSTR(CAST(100000 + (I * 7) % 10000 + 1 AS VARCHAR(8)), 2, 5), "
                  "CASE WHEN I % 20 = 0 THEN 'G' ELSE 'F' END || CAST(I AS VARCHAR(8)), "
                + d.addDays(start, QStringLiteral("I % 365")) + ", (I * 13) % 3000 + 1, ((I * 13) % 3000 + 1) * 1.2 FROM N",
            day);
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "KART", "STKFIS", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD"},
                           [](vx::Database& db) { fill(db); });
}

void fetch(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    const vx::BabsBelgeSecimi s{vx::babsFisTurleri(QStringLiteral("BS")), QDate(2026, 3, 1), QDate(2026, 3, 31),
                                QStringLiteral("F")};
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery month(bareDb->handle());
    month.setForwardOnly(true);
    month.prepare("SELECT KODU, COUNT(*), SUM(ARATUTAR) FROM STKFIS WHERE TARIH >= ? AND TARIH < ? GROUP BY KODU");
    const vx::Dialect& d = bareDb->dialect();
    std::vector<double> ours, anchors;
    int lines = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::BabsSonuc r = vx::babsVeriAl(f->db(), s, QString(), 5000);
        ours.push_back(w.ms());
        lines = int(r.satirlar.size());
        vx::bench::Stopwatch a;
        month.addBindValue(d.bindValue(QDateTime(s.bas, QTime(0, 0))));
        month.addBindValue(d.bindValue(QDateTime(s.bit.addDays(1), QTime(0, 0))));
        benchmark::DoNotOptimize(vx::bench::bareRead(month));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["lines"] = lines;
    state.counters["limit"] = 1.5;
}

void xml(benchmark::State& state, const char*)
{
    vx::BabsBeyan b;
    b.vdkodu = QStringLiteral("Kadıköy");
    b.donemTipi = QStringLiteral("aylik");
    b.yil = 2026;
    b.ay = QStringLiteral("Mart");
    b.sifat = QStringLiteral("kendisi");
    b.mukellef = {QStringLiteral("1234567890"), QStringLiteral("Vorta Yazılım & Danışmanlık"), {}, {}, {}, {},
                  QStringLiteral("2165551234")};
    for (int i = 1; i <= 5000; ++i)
        b.satirlar << vx::BabsXmlSatiri{i, QStringLiteral("Şirket %1 İnşaat & Ticaret A.Ş.").arg(i), QStringLiteral("Türkiye"),
                                        QString::number(1000000000 + i), {}, i % 7 + 1, 5000.5 + i};
    QTemporaryDir dir;
    const QString file = vx::babsXmlDosyasi(dir.path(), QDate(2026, 12, 19), QStringLiteral("BS"));
    std::vector<double> times;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::babsXmlYaz(dir.path(), file, vx::babsXml(b));
        times.push_back(w.ms());
    }
    state.counters["median_ms"] = vx::bench::median(times);
    state.counters["limit_ms"] = 200;
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void setup()
{
    vx::bench::registerForms({{"Babs/Fetch", fetch}, {"Babs/Xml", xml}}, 5);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("babs", setup);

} // namespace
