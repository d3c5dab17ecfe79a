// The sales analysis screens, headless:
// - detailed: the order tracking's "Ayrıntılı" layout over 10,000 items, 5,000 open orders
//   (20,000 lines, written on the report date) due over 12 months and 1,000,000 STOKHAR rows, up to the filled result
//   (limit 3 s); anchor: the "Genel" layout on the same data, so vs_anchor is the ratio;
// - analysis: the invoice analysis over 200,000 stock documents to the request handed to the
//   report (limit 500 ms); anchor: the same month groups by bare Qt SQL;
// - list: the invoice list of the 200,000 documents with its totals to the request (limit
//   500 ms); anchor: the same columns read by bare Qt SQL with the account joined;
//   "same_bare_ms": the list's own two statements read by bare Qt SQL.
#include "core/dataset/dataset.h"
#include "core/db/scanrow.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "quotations/fatanaliz.h"
#include "quotations/siptakip.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"

namespace {

using vx::bench::numbers;

// 5,000 orders of 4 lines give the 20,000 order lines, and kLinesPerOrder also turns a line number
// back into its order number in the seeding. kDocuments is both the number of STKFIS rows seeded
// and the record count list() expects, so the documents must all fall within the year yil() asks
// for.
constexpr int kItems = 10000;
constexpr int kOrders = 5000;
constexpr int kLinesPerOrder = 4;
constexpr int kDocuments = 200000;
constexpr int kRounds = 5;

void fill(vx::Database& db)
{
    // The number of STOKHAR rows comes from the bench support and not from a constant here.
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    // numbers(n) supplies the row source N, and the columns are computed from its I, so the data
    // are the same in each run. Item 25 becomes S25 in group G5.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) " + numbers(kItems)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'G' || CAST(I % 20 AS VARCHAR(3)) "
              "FROM N");
    // Only D6 gets 'I'. The movements below pick depot 1 + I % 6, so about one in six of them
    // falls there.
    db.exec("INSERT INTO DEPO (DEPOKOD, YER) " + numbers(6)
            + "SELECT 'D' || CAST(I AS VARCHAR(2)), CASE WHEN I = 6 THEN 'I' ELSE 'M' END FROM N");
    db.exec("INSERT INTO KART (KODU, FIRMA, GRKOD) " + numbers(100)
            + "SELECT 'C' || CAST(I AS VARCHAR(4)), 'Firma ' || CAST(I AS VARCHAR(4)), 'GR' || CAST(I % 5 AS VARCHAR(2)) FROM N");
    // Movement 25 belongs to document 3 (1 + 25 / 10 in whole numbers), item S26 and depot D2,
    // with direction 'G' and quantity 2. The item number stays within 1 to kItems, so each
    // movement finds its card.
    db.exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH) ") + numbers(rows)
                + QStringLiteral("SELECT I, 1 + I / 10, 'S' || CAST(1 + I % %1 AS VARCHAR(10)), 'D' || CAST(1 + I % 6 AS VARCHAR(2)), "
                                 "CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1 + I % 4, 1, :T FROM N")
                      .arg(kItems),
            {{"T", tarih}});
    // Open orders of both kinds due over twelve months, four lines each.
    db.exec(QStringLiteral("INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI, TARIH) ") + numbers(kOrders)
                + QStringLiteral("SELECT I, CASE WHEN I % 3 = 0 THEN 'Verilen' ELSE 'Alınan' END, "
                                 "'C' || CAST(1 + I % 100 AS VARCHAR(4)), 'H', :T FROM N"),
            {{"T", tarih}});
    for (int ay = 0; ay < 12; ++ay)
        db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, STOKKOD, MIKTAR, TESLIMEDILEN, KAPALI, "
                               "TERMINTAR, TARIH) ")
                    + numbers(kOrders * kLinesPerOrder)
                    + QStringLiteral("SELECT I, 1 + (I - 1) / %1, I, CASE WHEN (1 + (I - 1) / %1) % 3 = 0 THEN 'Verilen' ELSE "
                                     "'Alınan' END, 'C' || CAST(1 + (1 + (I - 1) / %1) % 100 AS VARCHAR(4)), "
                                     "'S' || CAST(1 + (I * 37) % %2 AS VARCHAR(10)), 10, 2, 'H', :D, :T FROM N "
                                     "WHERE (1 + (I - 1) / %1) % 12 = %3")
                          .arg(kLinesPerOrder)
                          .arg(kItems)
                          .arg(ay),
                {{"D", QDateTime(QDate(2024, 3 + ay > 12 ? 3 + ay - 12 : 3 + ay, 15), QTime(0, 0)).addYears(3 + ay > 12 ? 1 : 0)},
                 {"T", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    // I % 4 sets kind and direction together: purchases and returns received are 'G', sales and
    // returns given 'C'. The day is 1 January 2024 plus I % 365, so the last one is 30 December,
    // 2024 being a leap year. Document 2 is an 'İade alınan' of 3 January for C3 in TL; each fifth
    // document is in currency D.
    db.exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, GC, TARIH, EVRAKNO, KODU, DOVKOD, FKDV, KDVTOP, ARATUTAR, "
                           "GENTOP, GENTOPC) ")
                + numbers(kDocuments)
                + QStringLiteral("SELECT I, CASE I % 4 WHEN 0 THEN 'Alış' WHEN 1 THEN 'Satış' WHEN 2 THEN 'İade alınan' ELSE "
                                 "'İade verilen' END, CASE WHEN I % 4 IN (0, 2) THEN 'G' ELSE 'C' END, %1, "
                                 "'F' || CAST(I AS VARCHAR(10)), 'C' || CAST(1 + I % 100 AS VARCHAR(4)), "
                                 "CASE WHEN I % 5 = 0 THEN 'D' ELSE 'TL' END, 18, 18, 100, 118, 118 FROM N")
                      // The documents spread over the year's days.
                      .arg(db.dialect().addDays(db.dialect().typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 365"))),
            {{"T", tarih}});
    t.commit();
    db.refreshStatistics();
    // As autovacuum leaves a firm's tables: index-only reads of the documents need the visibility map.
    if (db.engine() == vx::Engine::PostgreSQL) db.exec("VACUUM STKFIS");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "OKOD", "KART", "STOK", "STOKHAR", "DEPO",
                            "SIPM", "SIPH", "STKFIS", "DOVIZ"},
                           fill);
}

// Sets the two currency codes the seeded documents use and two decimals for amounts. Each
// benchmark here calls it right after opening its SessionScope, and list() hands the codes on to
// the loader.
void session()
{
    vx::Session& s = vx::session();
    s.DovizKodlari[0] = QStringLiteral("TL");
    s.DovizKodlari[1] = QStringLiteral("D");
    s.TutarOndalik = 2;
}

void detailed(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    std::vector<double> ours, anchors;
    vx::SipTakipIstegi r;
    // This is the date the seeded order lines carry, two weeks before the session's day.
    r.RaporTarihi = QDate(2024, 3, 1);
    int columns = 0, rows = 0;
    for (auto _ : state) {
        // Both results are created anew in each round, so a run fills an empty one and not the
        // rows of the round before.
        vx::SipTakipVerisi d;
        // The same request serves both layouts and is left on false by the anchor, so it has to be
        // set back here in each round.
        r.Ayrintili = true;
        vx::bench::Stopwatch w;
        columns = int(vx::sipTakipListele(f->db(), r, d).size());
        ours.push_back(w.ms());
        // Columns and rows are kept from the detailed layout of the last round; they show in the
        // report how large a result the time stands for.
        rows = d.RecordCount();
        r.Ayrintili = false;
        vx::SipTakipVerisi g;
        vx::bench::Stopwatch a;
        vx::sipTakipListele(f->db(), r, g);
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["columns"] = columns;
    state.counters["rows"] = rows;
}

// The whole of 2024, given as first and last day. The bare anchors put the same year as from 1
// January 2024 up to, but without, 1 January 2025.
vx::FatAnalizFiltre yil()
{
    vx::FatAnalizFiltre fl;
    fl.Tarih1 = QDate(2024, 1, 1);
    fl.Tarih2 = QDate(2024, 12, 31);
    return fl;
}

void analysis(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    std::vector<double> ours, anchors;
    // The dialect writes the month expression for the engine, and the same text stands in the
    // select list and in GROUP BY, because the grouping must be on the expression selected.
    const QString bare = QStringLiteral("SELECT ") + f->db().dialect().monthOf("TARIH")
                         + QStringLiteral(" AS AY, SUM(CASE WHEN GC='G' THEN KDVTOP ELSE 0 END), SUM(CASE WHEN GC='C' THEN "
                                          "KDVTOP ELSE 0 END), SUM(CASE WHEN FISTURU='Satış' THEN GENTOP ELSE 0 END) FROM "
                                          "STKFIS WHERE TARIH>=:A AND TARIH<:B GROUP BY ")
                         + f->db().dialect().monthOf("TARIH");
    for (auto _ : state) {
        vx::DataSet d;
        vx::bench::Stopwatch w;
        vx::fatAnalizYukle(d, f->db(), yil());
        vx::u4AlanFormatla(d);
        // The chart's data belong to the measured work; DoNotOptimize keeps the compiler from
        // dropping a result nobody reads.
        benchmark::DoNotOptimize(vx::fatAnalizGrafigi(d));
        ours.push_back(w.ms());
        // The documents cover days in each month of the year, so one record per month is expected.
        if (d.RecordCount() != 12) state.SkipWithError("months missing");
        // The query is fetched and its values bound before the stopwatch starts, so the anchor's
        // time holds only the execution and the reading.
        QSqlQuery& q = vx::bench::bare(f->db(), bare);
        q.bindValue(":A", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        q.bindValue(":B", QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        vx::bench::Stopwatch a;
        vx::bench::bareExec(q);
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

// The list's own statement and its account names, by bare Qt SQL in the list's fetch mode.
double bareList(vx::Database& db)
{
    // The account names are read for the accounts that occur in the filtered documents. The
    // condition text is put straight after "SELECT A.KODU", so it has to bring its own FROM with
    // the alias A; the closing bracket is added here. Both statements are bound from l.params and
    // therefore have to use the same parameter names.
    const vx::StockReportSql l = vx::fatListSorgusu(db, yil());
    const QString adlar = QStringLiteral("SELECT K.KODU, K.FIRMA FROM KART K WHERE K.KODU IN (SELECT A.KODU")
                          + vx::fatKosulu(yil(), true).sql + u')';
    vx::bench::Stopwatch a;
    for (const QString& sql : {adlar, l.sql}) {
        QSqlQuery q(db.handle());
        // Forward-only spares Qt from keeping the rows already read. It has to be set before the
        // statement is prepared.
        q.setForwardOnly(db.engine() != vx::Engine::PostgreSQL);
        q.prepare(sql);
        // The parameter names are stored without the colon that Qt expects in front of a named
        // placeholder.
        for (const auto& [name, value] : l.params) q.bindValue(u':' + name, db.dialect().bindValue(value));
        if (!q.exec()) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
    }
    return a.ms();
}

// The list's own statement through Database::scan, each value's text touched and no row kept.
double scanList(vx::Database& db)
{
    const vx::StockReportSql l = vx::fatListSorgusu(db, yil());
    // Only the list statement is run here, without the one for the account names, so this time
    // covers one statement less than bareList().
    vx::bench::Stopwatch a;
    db.scan(l.sql, l.params, [](const vx::ScanRow& r) {
        for (int i = 0; i < r.columnCount(); ++i) benchmark::DoNotOptimize(r.utf8(i));
    });
    return a.ms();
}

void list(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    std::vector<double> ours, anchors, same, scanned;
    for (auto _ : state) {
        vx::DataSet d;
        vx::bench::Stopwatch w;
        const vx::FatListToplam t = vx::fatListYukle(d, f->db(), yil(), vx::session().DovizKodlari);
        // Reading one total keeps the loader's result in use; the formatting after it still counts
        // as the list's time.
        benchmark::DoNotOptimize(t.Doviz[0]);
        vx::u4AlanFormatla(d);
        ours.push_back(w.ms());
        // Each seeded document must come back: fewer would mean that the filter dropped some, more
        // that a join doubled some.
        if (d.RecordCount() != kDocuments) state.SkipWithError("documents missing");
        QSqlQuery& q = vx::bench::bare(f->db(), "SELECT A.TARIH, A.EVRAKNO, A.FISTURU, A.KODU, K.FIRMA, A.FKDV, A.KDVTOP, "
                                                "A.ARATUTAR, A.GENTOPC, A.DOVKOD, A.GC FROM STKFIS A LEFT JOIN KART K ON "
                                                "K.KODU=A.KODU WHERE A.TARIH>=:A AND A.TARIH<:B ORDER BY A.TARIH, A.FISNO");
        q.bindValue(":A", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        q.bindValue(":B", QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        vx::bench::Stopwatch a;
        if (!q.exec()) state.SkipWithError("bare list");
        // 11 is the number of columns in the select above. A column added there is left unread
        // until this bound grows with it.
        while (q.next())
            for (int i = 0; i < 11; ++i) benchmark::DoNotOptimize(q.value(i));
        // Ends the read before the next statements run on the same connection; its cost counts for
        // the anchor.
        q.finish();
        anchors.push_back(a.ms());
        // Neither of these two times enters the anchor; they are reported as counters of their
        // own.
        same.push_back(bareList(f->db()));
        scanned.push_back(scanList(f->db()));
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["same_bare_ms"] = vx::bench::median(same);
    state.counters["same_scan_ms"] = vx::bench::median(scanned);
}

void setup()
{
    vx::bench::registerForms({{"detailed", detailed}, {"analysis", analysis}, {"list", list}}, kRounds);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("salesanalysis", setup);

} // namespace
