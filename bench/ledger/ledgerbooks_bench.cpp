// The ledger's reports and books over a year of 1,000,000 voucher lines (100,000 vouchers of
// ten lines) on a chart of 10,000 accounts:
// - the trial balance to its list, against the bare grouped sum by HESAPKODU (vs_anchor ≤ 2),
//   with one statement per account (a sample, scaled to the whole chart) timed beside it;
// - a main account's monthly summary, against 200 ms;
// - the journal's and the general ledger book's datasets, against the bare ordered select of
//   the year's lines (vs_anchor ≤ 2), and their PDFs in pages per second, against 50;
// - numbering the year's 100,000 vouchers, against 10 s (SQLite) and 20 s (PostgreSQL).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/raporyazdir.h"
#include "core/sistemtablolari.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "ledger/codetree.h"
#include "ledger/mhhesapozeti.h"
#include "ledger/mhkebirkasa.h"
#include "ledger/mhmizann.h"
#include "ledger/mhyevmiyedefteri.h"
#include "ledger/mhyevmiyenover.h"
#include "reporting/reportengine.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "testing/scripteddialoghost.h"

#include "chartfill.h"
#include "formbench.h"
#include "largefirm.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using vx::bench::numbers;

constexpr int kLinesPerVoucher = 10;
constexpr double kRatioLimit = 2.0;
constexpr double kSummaryLimitMs = 200;
constexpr double kPagesPerSecondLimit = 50;
constexpr int kSampledAccounts = 200;

const QDate kFirst(2026, 1, 1), kLast(2026, 12, 31);
// The printed books cover the first three days (about 60 pages each).
const QDate kPrintLast(2026, 1, 3);

int lines()
{
    return vx::bench::benchRows();
}

int vouchers()
{
    return std::max(1, lines() / kLinesPerVoucher);
}

// Posting account J (0 .. 7,999): the ".99" account under the first 900 third-level
// accounts, the third-level account itself above them; so every main account has lines.
QString postingAccount(const QString& j)
{
    return QStringLiteral("CASE WHEN %1 < %2 THEN %3 ELSE %4 END")
        .arg(j)
        .arg(vx::bench::kChartFourth)
        .arg(vx::bench::postingCode(j), vx::bench::thirdLevelCode(j));
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU LIKE 'R_MUH_%' OR RKODU = 'R_DEFTERI_KEBIR'");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    vx::bench::fillChart(db);
    for (auto [no, ad] : {std::pair{"51", "Açılış Fişi"}, {"54", "Mahsup Fişi"}, {"55", "Özel Fiş"}})
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:N, :A)", {{"N", no}, {"A", ad}});
    // Voucher V (1 .. 100,000) falls on day (V - 1) * 365 / vouchers of the year; every
    // hundredth is a special voucher ("55").
    const QString day = QStringLiteral("((I - 1) * 365 / %1)").arg(vouchers());
    const QString date = db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), day);
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, YEVMIYENO, EVRAKNO) " + numbers(vouchers())
                + "SELECT I, CASE WHEN I % 100 = 0 THEN '55' ELSE '54' END, " + date
                + ", 0, 'E-' || CAST(I AS VARCHAR(10)) FROM N",
            {{"D", QDateTime(kFirst, QTime(0, 0))}});
    // Line I belongs to voucher (I - 1) / 10 + 1, as its line (I - 1) % 10 + 1: five debit
    // lines and five credit lines of the same amounts, spread over the posting accounts.
    const QString voucher = QStringLiteral("((I - 1) / %1 + 1)").arg(kLinesPerVoucher);
    const QString voucherDay = QStringLiteral("((%1 - 1) * 365 / %2)").arg(voucher).arg(vouchers());
    const QString amount = QStringLiteral("(1 + (I - 1) % 5) * 10");
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, SATIRNO, BA, HESAPKODU, BORCTL, ALACAKTL, BORC, ALACAK) "
                + numbers(lines()) + "SELECT I, " + voucher + ", CASE WHEN " + voucher
                + " % 100 = 0 THEN '55' ELSE '54' END, "
                + db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), voucherDay)
                + QStringLiteral(", (I - 1) %% %1 + 1, CASE WHEN (I - 1) %% %1 < 5 THEN 0 ELSE 1 END, ")
                      .arg(kLinesPerVoucher)
                      .replace(QStringLiteral("%%"), QStringLiteral("%"))
                + postingAccount(QStringLiteral("((I * 7) % %1)").arg(vx::bench::kChartThird))
                + QStringLiteral(", CASE WHEN (I - 1) %% %1 < 5 THEN %2 ELSE 0 END, CASE WHEN (I - 1) %% %1 < 5 THEN 0 ELSE %2 END,"
                                 " CASE WHEN (I - 1) %% %1 < 5 THEN %2 ELSE 0 END, CASE WHEN (I - 1) %% %1 < 5 THEN 0 ELSE %2 END"
                                 " FROM N")
                      .arg(kLinesPerVoucher)
                      .arg(amount)
                      .replace(QStringLiteral("%%"), QStringLiteral("%")),
            {{"D", QDateTime(kFirst, QTime(0, 0))}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"YVIEW", "MHHESAPPLAN", "MHMASRAF", "MHFISM", "MHFISH", "STKFISTIP", "BANKA", "KART", "KASAM", "MHENTEGRE", "MHMALIH", "STOK"}),
                           fill);
}

// The bare ordered select of the year's lines, every value read.
double bareYearLines(vx::Database& db)
{
    QSqlQuery q(db.handle());
    q.prepare("SELECT * FROM MHFISH WHERE TARIH >= ? AND TARIH < ? ORDER BY TARIH, FISNO, SATIRNO");
    q.addBindValue(QDateTime(kFirst, QTime(0, 0)));
    q.addBindValue(QDateTime(kLast.addDays(1), QTime(0, 0)));
    vx::bench::Stopwatch w;
    benchmark::DoNotOptimize(vx::bench::bareRead(q));
    return w.ms();
}

// The pages of a PDF file Qt wrote (each page is an object of type /Page).
int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// Prints the request into a PDF: its pages and the pages per second.
std::pair<int, double> printPdf(vx::RaporYazdirIstegi r)
{
    QTemporaryDir dir;
    r.Cikti = vx::RaporCikti::Pdf;
    r.Dosya = dir.filePath(QStringLiteral("defter.pdf"));
    vx::bench::Stopwatch w;
    vx::raporYazdir(r);
    const double ms = w.ms();
    const int pages = pdfPages(r.Dosya);
    return {pages, ms > 0 ? pages * 1000.0 / ms : 0};
}

void trialBalance(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::Database& db = f->db();
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        {
            QSqlQuery q(db.handle());
            q.prepare("SELECT HESAPKODU, SUM(BORCTL), SUM(ALACAKTL) FROM MHFISH WHERE TARIH >= ? AND TARIH < ? "
                      "GROUP BY HESAPKODU");
            q.addBindValue(QDateTime(kFirst, QTime(0, 0)));
            q.addBindValue(QDateTime(kLast.addDays(1), QTime(0, 0)));
            vx::bench::Stopwatch a;
            benchmark::DoNotOptimize(vx::bench::bareRead(q));
            anchors.push_back(a.ms());
        }
        vx::bench::Stopwatch w;
        vx::Tfmhmizann form;
        form.aDateEdit1->setDate(kFirst);
        form.aDateEdit2->setDate(kLast);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->count() - 1); // every level
        form.tbListeClick();
        rows = form.mizanrapor()->RecordCount();
        ours.push_back(w.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = rows;
    state.counters["limit"] = kRatioLimit;
    // The same balances as one statement per account, on a sample scaled to the chart.
    QStringList sample;
    vx::Query codes(db, QStringLiteral("SELECT HESAPKODU FROM MHHESAPPLAN ORDER BY HESAPKODU"));
    codes.exec();
    while (codes.next()) sample << codes.value(0).toString();
    const double accounts = sample.size();
    const int step = std::max<int>(1, int(sample.size()) / kSampledAccounts);
    QSqlQuery one(db.handle());
    one.prepare("SELECT SUM(BORCTL), SUM(ALACAKTL) FROM MHFISH WHERE HESAPKODU >= ? AND HESAPKODU < ? AND TARIH >= ? "
                "AND TARIH < ?");
    int sampled = 0;
    vx::bench::Stopwatch per;
    for (int i = 0; i < sample.size(); i += step, ++sampled) {
        one.addBindValue(sample[i]);
        one.addBindValue(sample[i] + QStringLiteral("~"));
        one.addBindValue(QDateTime(kFirst, QTime(0, 0)));
        one.addBindValue(QDateTime(kLast.addDays(1), QTime(0, 0)));
        benchmark::DoNotOptimize(vx::bench::bareRead(one));
    }
    state.counters["per_account_ms"] = sampled ? per.ms() / sampled * accounts : 0;
}

void monthlySummary(benchmark::State& state, const char* engine)
{
    vx::bench::run(state, [engine] { return firm(engine); }, QDate(2026, 12, 19), [](vx::Database& db, int i) {
        // A different main account each time: 100 .. 199.
        return vx::aylikOzet(db, vx::accountTree(), QString::number(100 + i % 100), 2026).size();
    });
    state.counters["limit_ms"] = kSummaryLimitMs;
}

vx::YevmiyeSecim journalRange(const QDate& last)
{
    vx::YevmiyeSecim s;
    s.Bas = kFirst;
    s.Bit = last;
    s.UstHesap = true;
    return s;
}

void journal(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::Database& db = f->db();
    const vx::RaporDizayni dizayn = vx::raporDizayniOku(db, QString::fromLatin1(vx::kYevmiyeDefteriDizayn));
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        anchors.push_back(bareYearLines(db));
        vx::bench::Stopwatch w;
        vx::YevmiyeDefteri d = vx::yevmiyeDefteriOku(db, journalRange(kLast), dizayn);
        rows = d.qryFis->RecordCount();
        ours.push_back(w.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = rows;
    state.counters["limit"] = kRatioLimit;
    // The first days printed as the dialog prints them.
    const vx::YevmiyeSecim s = journalRange(kPrintLast);
    vx::YevmiyeDefteri d = vx::yevmiyeDefteriOku(db, s, dizayn);
    vx::RaporYazdirIstegi r;
    r.RaporAdi = QString::fromLatin1(vx::kYevmiyeDefteriRapor);
    r.DizaynKodu = QString::fromLatin1(vx::kYevmiyeDefteriDizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), d.qryHes.get()}, {QStringLiteral("frxDBDataset2"), d.qryFis.get()}};
    r.Parametreler = {{QStringLiteral("aust"), 1.0},          {QStringLiteral("fisbasim"), 0.0},
                      {QStringLiteral("bakborc"), d.BakBorc}, {QStringLiteral("bakal"), d.BakAlacak},
                      {QStringLiteral("tarihbasim"), 1.0},    {QStringLiteral("sayfano"), 1}};
    const auto [pages, rate] = printPdf(r);
    state.counters["pdf_pages"] = pages;
    state.counters["pages_per_s"] = rate;
    state.counters["pages_per_s_limit"] = kPagesPerSecondLimit;
}

void ledgerBook(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    vx::Database& db = f->db();
    std::vector<double> ours, anchors;
    int rows = 0;
    for (auto _ : state) {
        anchors.push_back(bareYearLines(db));
        vx::bench::Stopwatch w;
        vx::KebirDefteri k = vx::kebirDefteriOku(db, kFirst, kLast);
        rows = k.qryFis->RecordCount();
        ours.push_back(w.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = rows;
    state.counters["limit"] = kRatioLimit;
    vx::KebirDefteri k = vx::kebirDefteriOku(db, kFirst, kPrintLast);
    vx::RaporYazdirIstegi r;
    r.DizaynKodu = QString::fromLatin1(vx::kKebirDefteriDizayn);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), k.qryHes.get()}, {QStringLiteral("frxDBDataset2"), k.qryFis.get()}};
    r.Parametreler = {{QStringLiteral("sayfa"), 1}, {QStringLiteral("Memo41"), kFirst}, {QStringLiteral("Memo42"), kPrintLast}};
    const auto [pages, rate] = printPdf(r);
    state.counters["pdf_pages"] = pages;
    state.counters["pages_per_s"] = rate;
    state.counters["pages_per_s_limit"] = kPagesPerSecondLimit;
}

void numbering(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    std::vector<double> ours;
    for (auto _ : state) {
        // Each run numbers the year afresh.
        state.PauseTiming();
        f->db().exec("UPDATE MHFISM SET YEVMIYENO = 0");
        state.ResumeTiming();
        vx::bench::Stopwatch w;
        if (vx::yevmiyeNoVer(f->db(), kFirst, kLast, 1) != vx::YevmiyeNoSonucu::Tamam)
            state.SkipWithError("numbering refused");
        ours.push_back(w.ms());
    }
    state.counters["median_ms"] = vx::bench::median(ours);
    state.counters["vouchers"] = f->db().scalar("SELECT COUNT(*) FROM MHFISM WHERE YEVMIYENO > 0").toDouble();
    state.counters["limit_ms"] = std::string(engine) == "pg" ? 20000 : 10000;
}

void setup()
{
    vx::bench::registerForms({{"TrialBalance/list", trialBalance},
                              {"MonthlySummary/main account", monthlySummary},
                              {"Journal/datasets and pdf", journal},
                              {"LedgerBook/datasets and pdf", ledgerBook},
                              {"Numbering/year", numbering}},
                             3);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("ledgerbooks", setup);

} // namespace
