// Report layouts: the report designer's save of a layout of 200 columns and 50 criteria (the
// checks, the rows gathered and written; the grids' read afterwards is reported beside it), and
// its copy under a new number ("Farklı Kaydet"), each against the same 251 rows written as
// bare Qt SQL inserts in one transaction, each with its own bare counter draw ("limit" 1.5
// times the anchor). On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "reporting/layoutrows.h"
#include "reporting/rapharm_rap.h"

#include "formbench.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>

namespace {

constexpr int kColumns = 200;
constexpr int kCriteria = 50;

vx::testing::TempFirm* firmOrSkip(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "KULLANH", "OKOD"},
                               [](vx::Database& db) { db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARE', 0)"); });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The layout's stored rows, every column, for the anchor to write again.
std::vector<QVariantList> storedRows(QSqlDatabase& db, const QString& code, const QString& rapno, QStringList& columns)
{
    QSqlQuery q(db);
    q.prepare("SELECT * FROM YRAPHAR WHERE RKODU=? AND RAPNO=? ORDER BY RAPHARNO");
    q.addBindValue(code);
    q.addBindValue(rapno);
    q.exec();
    columns.clear();
    for (int c = 0; c < q.record().count(); ++c) columns << q.record().fieldName(c);
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        for (int c = 0; c < columns.size(); ++c) r << q.value(c);
        rows.push_back(r);
    }
    return rows;
}

// The rows as bare inserts in one transaction, each numbered by a bare counter draw; the
// anchor's rows go under another code and are removed afterwards (outside the time).
double bareInserts(QSqlDatabase& bare, const std::vector<QVariantList>& rows, const QStringList& columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    QSqlQuery draw(bare), ins(bare);
    draw.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = 'BARE' RETURNING FLAGNO");
    ins.prepare("INSERT INTO YRAPHAR (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")");
    const int no = int(columns.indexOf(QRegularExpression("rapharno", QRegularExpression::CaseInsensitiveOption)));
    const int code = int(columns.indexOf(QRegularExpression("rkodu", QRegularExpression::CaseInsensitiveOption)));
    vx::bench::Stopwatch w;
    bare.transaction();
    for (const QVariantList& r : rows) {
        draw.exec();
        draw.next();
        const double n = -draw.value(0).toDouble(); // negative: the counters' MAX() does not see them
        draw.finish();
        for (int c = 0; c < r.size(); ++c)
            ins.addBindValue(c == no ? QVariant(n) : c == code ? QVariant(QStringLiteral("R_ANCHOR")) : r[c]);
        ins.exec();
    }
    bare.commit();
    const double ms = w.ms();
    QSqlQuery del(bare);
    del.exec("DELETE FROM YRAPHAR WHERE RKODU='R_ANCHOR'");
    return ms;
}

void fill(vx::ReportLayoutEditor& d, const QString& rapno)
{
    d.yeni();
    d.header.FieldByName("RAPNO").setValue(rapno);
    d.header.FieldByName("SADI").setValue("Bench " + rapno);
    for (int i = 0; i < kColumns + kCriteria; ++i) {
        vx::DataSet& rows = i < kColumns ? d.rapor : d.sorgu;
        rows.Append();
        rows.FieldByName("DOSYA").setValue("STOK");
        rows.FieldByName("SAHA").setValue(QStringLiteral("ALAN%1").arg(i));
        rows.FieldByName("SADI").setValue(QStringLiteral("Alan %1").arg(i));
        rows.FieldByName("BOY").setValue(90);
        rows.Post();
    }
}

void saveAndCopy(benchmark::State& state, const char* engine, bool copy)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlDatabase bare = bareDb->handle();
    std::vector<double> ours, anchors, reloads;
    static int serial = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("R_BENCH%1").arg(++serial);
        vx::ReportLayoutEditor d(f->db());
        d.RaporKodu = code;
        fill(d, "01");
        vx::bench::Stopwatch w;
        const QString no = d.yaz();
        double ms = w.ms();
        d.oku(no);
        reloads.push_back(w.ms() - ms);
        if (copy) {
            vx::bench::Stopwatch c;
            vx::copyLayout(f->db(), code, "R", "01", "02");
            ms = c.ms();
        }
        ours.push_back(ms);
        QStringList columns;
        const std::vector<QVariantList> rows = storedRows(bare, code, "01", columns);
        if (int(rows.size()) != kColumns + kCriteria + 1) state.SkipWithError("the layout was not saved whole");
        anchors.push_back(bareInserts(bare, rows, columns));
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = kColumns + kCriteria + 1;
    // The grids read again after the save, beside the write it measures.
    if (!copy) state.counters["reload_median_ms"] = vx::bench::median(reloads);
    state.counters["limit"] = 1.5;
}

void save(benchmark::State& state, const char* engine)
{
    saveAndCopy(state, engine, false);
}

void copy(benchmark::State& state, const char* engine)
{
    saveAndCopy(state, engine, true);
}

void setup()
{
    vx::bench::registerForms({{"Rapharm/ReportLayoutSave", save}, {"Rapharm/SaveAsCopy", copy}}, 15);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("rapharm", setup);

} // namespace
