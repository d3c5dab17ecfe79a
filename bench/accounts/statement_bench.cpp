// The account statement of one account with 100,000 movements among 1,000,000 CARIHAR rows
// (VX_BENCH_ROWS scales the table), in two currencies, into a PDF. Reports the time to the
// first page (the account rows with their five openings through devirtutar, the movements
// with their running balances, and the preview opened on page 1, drawn: first_page_ms; the
// preview lays out the other pages after it), the layout of the other pages (rest_ms) and the whole run
// with every page laid out and the PDF written (the benchmark's time), beside the anchor in
// the same run: the bare movement query of the range with every value read, plus the
// openings' aggregates (credits and debits per currency before the start). vs_anchor is
// first_page_ms against it, rows_vs_anchor the queries and arithmetic alone (rows_ms), to
// stay under "limit" (3). On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "accounts/cariekstre.h"
#include "accounts/sorcekstre.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr double kLimit = 3.0;

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'R_CARIEKSTRE'");
    vx::Transaction t(db);
    // Every tenth movement is the measured account's, over 2021 to 2026; every seventh is in
    // dollars.
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA) "
                + vx::bench::numbers(vx::bench::benchRows())
                + "SELECT I, CASE WHEN I % 10 = 0 THEN 'C1' ELSE 'A' || (I % 9000) END, "
                + db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":D"), u'D'), QStringLiteral("(I % 2190)"))
                + ", CASE WHEN I % 2 = 0 THEN 'B' ELSE 'A' END, I % 1000, (I % 1000) * CASE WHEN I % 7 = 0 THEN 30 ELSE 1 END, "
                  "CASE WHEN I % 7 = 0 THEN 'USD' ELSE 'TL' END, 'C', 'C', 'E-' || I, 'Hareket ' || I FROM N",
            {{"D", QDateTime(QDate(2021, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('C1', 'K', 'Ölçüm')");
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :D, 30)", {{"D", QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Ltd.')");
    t.commit();
    db.refreshStatistics();
}

void statement(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "YRAPHAR", "YRAPHARM", "KART", "CARIHAR", "KUR", "DOVIZ", "STKFIS",
                                     "STOKHAR", "STOK", "SERVIS"},
                            fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    vx::Session& s = vx::session();
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
    s.TutarOndalik = 2;
    vx::StatementOptions o;
    o.kodFrom = o.kodTo = QStringLiteral("C1");
    o.from = QDateTime(QDate(2022, 1, 1), QTime(0, 0));
    o.to = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    QTemporaryDir dir;

    QSqlQuery moves(db.handle());
    moves.prepare("SELECT A.HTARIH, A.CVADE, A.KODU, A.BA, B.FIRMA, A.CEVRAK, A.ICINSI, A.CACIKLAMA, A.TUTARTL, A.DOVKOD, "
                  "A.FISNO, A.TUTAR FROM CARIHAR A JOIN KART B ON B.KODU = A.KODU "
                  "WHERE A.KODU = ? AND A.HTARIH >= ? AND A.HTARIH <= ? ORDER BY A.HTARIH, A.CREFNO");
    QSqlQuery openings(db.handle());
    openings.prepare("SELECT DOVKOD, SUM(CASE WHEN BA = 'A' THEN TUTAR ELSE 0 END), SUM(CASE WHEN BA = 'B' THEN TUTAR ELSE 0 END), "
                     "SUM(CASE WHEN BA = 'A' THEN TUTARTL ELSE 0 END) - SUM(CASE WHEN BA = 'B' THEN TUTARTL ELSE 0 END) "
                     "FROM CARIHAR WHERE KODU = ? AND HTARIH < ? GROUP BY DOVKOD");
    std::vector<double> first, rowsMs, dataMs, layout, anchor;
    double listed = 0, pages = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::StatementResult r = vx::runStatement(db, o);
        rowsMs.push_back(w.ms());
        const vx::StatementPrint p(r);
        const vx::RaporYazdirIstegi q = p.request();
        dataMs.push_back(w.ms());
        vx::ReportEngine e(vx::raporDizayniOku(db, q.DizaynKodu), q.Veriler, q.Parametreler);
        e.start();
        {
            vx::ReportPreview preview(e, QStringLiteral("Cari Hesap Ekstresi"));
            benchmark::DoNotOptimize(preview.grab());
            first.push_back(w.ms());
        }
        vx::bench::Stopwatch l;
        e.finish();
        layout.push_back(l.ms());
        e.writePdf(dir.filePath("ekstre.pdf"));
        state.SetIterationTime(w.ms() / 1000.0);
        listed = r.accounts.empty() ? 0 : double(r.accounts.front().movements.size());
        pages = double(e.pages().size());

        vx::bench::Stopwatch a;
        moves.bindValue(0, QStringLiteral("C1"));
        moves.bindValue(1, o.from);
        moves.bindValue(2, o.to);
        openings.bindValue(0, QStringLiteral("C1"));
        openings.bindValue(1, o.from);
        if (vx::bench::bareRead(moves) <= 0 || vx::bench::bareRead(openings) <= 0) {
            state.SkipWithError("the bare queries read nothing");
            break;
        }
        anchor.push_back(a.ms());
    }
    vx::bench::reportAnchor(state, vx::bench::median(first), vx::bench::median(anchor));
    state.counters["limit"] = kLimit;
    state.counters["first_page_ms"] = vx::bench::median(first);
    state.counters["rows_ms"] = vx::bench::median(rowsMs);
    state.counters["rest_ms"] = vx::bench::median(layout);
    state.counters["data_ms"] = vx::bench::median(dataMs);
    // The statement's queries and arithmetic alone against the same anchor.
    const double a = vx::bench::median(anchor);
    state.counters["rows_vs_anchor"] = a > 0 ? vx::bench::median(rowsMs) / a : 0.0;
    state.counters["movements"] = listed;
    state.counters["pages"] = pages;
}

void setup()
{
    vx::bench::registerRuns({{"Statement", statement, 3}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("statement", setup);

} // namespace
