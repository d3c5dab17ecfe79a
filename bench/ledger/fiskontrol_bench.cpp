// The voucher check and the batch print list at size: 1,000,000 voucher lines (100,000
// vouchers of ten balanced lines, dated over one year) on a chart of 10,000 accounts, a
// clean ledger. Each beside its anchor in the same run:
// - Check: the six checks run through on the clean ledger (`limit` 3 against the anchor,
//   `limit_ms` 3000); anchor: the bare grouped sum of check 2 by bare Qt SQL.
// - BatchList: the batch print's list of one month, copied into the list (`limit_ms` 100);
//   anchor: the bare select of that month.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "core/db/transaction.h"
#include "core/u4alan.h"
#include "ledger/hesapkodbosliste.h"
#include "ledger/toplufisbasimi.h"

#include "chartfill.h"
#include "formbench.h"

#include <QSqlQuery>

namespace {

constexpr int kLines = 1'000'000;
constexpr int kPerVoucher = 10;

QString postingAccount(const QString& j)
{
    return QStringLiteral("CASE WHEN (%1) < 900 THEN %2 ELSE %3 END")
        .arg(j, vx::bench::postingCode(j), vx::bench::thirdLevelCode(j));
}

// The amount of pair P (0 .. 4) of voucher F: both its lines carry it, one on each side.
QString pairAmount(const QString& f, const QString& p)
{
    return QStringLiteral("((%1) * 7 + (%2)) % 97 + 1").arg(f, p);
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MHFISM', 'L_MHFISH', 'L_MHFISH_TOPLAM')");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    vx::bench::fillChart(db);
    const vx::Dialect& d = db.dialect();
    const vx::Params day{{"D", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}};
    const QString start = d.typedParam(QStringLiteral(":D"), u'D');
    const int vouchers = kLines / kPerVoucher;
    QStringList total;
    for (int p = 0; p < kPerVoucher / 2; ++p) total << pairAmount(QStringLiteral("I"), QString::number(p));
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, OZELKOD, KAYNAK, KAPALI, DOVKOD, DOVKUR, TBORCTL, TALACAKTL, "
            "TBORCTLBAKIYE, TALACAKTLBAKIYE) "
                + vx::bench::numbers(vouchers) + "SELECT I, '54', " + d.addDays(start, QStringLiteral("I % 365"))
                + ", SUBSTR(CAST(1000000 + I AS VARCHAR(8)), 2, 6), CASE WHEN I % 3 = 0 THEN 'K1' ELSE NULL END, 'M', 'H', "
                  "'TL', 1, "
                + total.join(QStringLiteral(" + ")) + ", " + total.join(QStringLiteral(" + ")) + ", 0, 0 FROM N",
            day);
    // Line I of voucher F = (I - 1) / 10 + 1: the odd ones debit, the even ones credit, pairs equal.
    const QString f = QStringLiteral("((I - 1) / 10 + 1)");
    const QString amount = pairAmount(f, QStringLiteral("((I - 1) % 10) / 2"));
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, FISTURU, TARIH, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, "
            "ALACAKTL, BA) "
                + vx::bench::numbers(kLines) + "SELECT I, " + f + ", (I - 1) % 10 + 1, '54', "
                + d.addDays(start, f + QStringLiteral(" % 365")) + ", " + postingAccount("(I * 7) % 8000")
                + ", 'TL', 1, (I % 2) * (" + amount + "), (1 - I % 2) * (" + amount + "), (I % 2) * (" + amount
                + "), (1 - I % 2) * (" + amount + "), 1 - I % 2 FROM N",
            day);
    t.commit();
    vx::mhKodSeviyeleriDoldur();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "MHFISM", "MHFISH", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR",
                            "YRAPHARM", "YVIEW", "MHHESAPPLAN", "MHMASRAF", "OKOD", "DOVIZ"},
                           [](vx::Database& db) {
                               vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                               fill(db);
                           });
}

void check(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery sums(bareDb->handle());
    sums.setForwardOnly(true);
    sums.prepare(vx::fisKontrolleri(bareDb->dialect())[1].sql);
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::QueryDataSet fism(&f->db());
        fism.ChunkSize = 100000;
        vx::bench::Stopwatch w;
        const int found = vx::fisKontroluCalistir(fism);
        ours.push_back(w.ms());
        if (found != -1) {
            state.SkipWithError(("check " + std::to_string(found + 1) + " found rows on the clean ledger").c_str());
            return;
        }
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(vx::bench::bareRead(sums));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit"] = 3;
    state.counters["limit_ms"] = 3000;
}

void batchList(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::DataSet liste;
    vx::u4AlanlariYap(QStringLiteral("MHFISM"), liste);
    liste.addField(QStringLiteral("SEC"), u'V', 1);
    liste.Open();
    vx::TopluFisSecimi s;
    std::tie(s.tarih1, s.tarih2) = vx::oncekiAy(QDate(2026, 3, 15));
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery month(bareDb->handle());
    month.setForwardOnly(true);
    month.prepare("SELECT * FROM MHFISM WHERE TARIH >= ? AND TARIH < ?");
    const vx::Dialect& d = bareDb->dialect();
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::topluFisListele(f->db(), s, liste);
        ours.push_back(w.ms());
        rows = liste.RecordCount();
        vx::bench::Stopwatch a;
        month.addBindValue(d.bindValue(QDateTime(s.tarih1, QTime(0, 0))));
        month.addBindValue(d.bindValue(QDateTime(s.tarih2.addDays(1), QTime(0, 0))));
        benchmark::DoNotOptimize(vx::bench::bareRead(month));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 100;
}

void setup()
{
    vx::bench::registerForms({{"FisKontrol/Check", check}, {"FisKontrol/BatchList", batchList}}, 5);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("fiskontrol", setup);

} // namespace
