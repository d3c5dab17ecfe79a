// The grid over a 1,000,000-row list with a 12-column layout, two of its columns computed
// by the server: first screen, Ctrl+End, a 3-letter incremental search, grouping by a
// column of 1,000 values, and the memory after scrolling from the first row to the last;
// beside one bare page (anchor_ms) and Qt's QSqlQueryModel + QTableView peer (peer_ms).
// On the engine VX_TEST_ENGINE selects.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "gridfloor.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTreeView>

#include <malloc.h>

#include <algorithm>
#include <memory>

namespace {

// Fixed, unlike a scaled benchmark. The checks on row count, record number and group size depend
// on it.
constexpr int kRows = 1'000'000;

using vx::bench::residentMb;

// The count of 29 is repeated in the fill loops and in the modulo of the big insert, so adding a
// name means changing those too. The search prefixes further down must each begin one of these
// names.
const char* kNames[] = {"Akın", "Bağcı", "Çelik", "Demir", "Ergin", "Fidan", "Gök", "Hazar", "Işık", "İnan", "Kaya", "Lale",
                        "Mert", "Nehir", "Olgun", "Özkan", "Pınar", "Reis", "Sarı", "Şahin", "Tan", "Uçar", "Ünal",
                        "Vural", "Yıldız", "Zengin", "Arslan", "Doğan", "Erdem"};
// Twelve cities, a number also written out in the fill loop and in the insert. Grouping a million
// rows by city therefore gives groups of about 83,333.
const char* kCities[] = {"İstanbul", "Ankara", "İzmir", "Bursa", "Antalya", "Konya", "Adana", "Kayseri", "Eskişehir",
                         "Samsun", "Trabzon", "Gaziantep"};

std::unique_ptr<vx::testing::TempFirm> g_firm; // dropped before the application goes

// Builds the firm on the first call and returns the same one afterwards. The benchmarks call it
// before they start a clock or read the memory, so that filling a million rows does not count in
// their figures.
vx::testing::TempFirm& firm()
{
    std::unique_ptr<vx::testing::TempFirm>& f = g_firm;
    if (f) return *f;
    f = std::make_unique<vx::testing::TempFirm>();
    vx::Database& db = f->db();
    using vx::IndexSchema;
    vx::TableSchema t;
    t.name = "GRIDB";
    t.columns = {{"KODU", u'V', 12, true}, {"ADI", u'V', 50}, {"SEHIR", u'V', 20}, {"GRUP", u'V', 10},
                 {"TEMSILCI", u'V', 10}, {"TELEFON", u'V', 20}, {"TARIH", u'D'}, {"ADET", u'I'}, {"TUTAR", u'F'},
                 {"BAKIYE", u'F'}};
    // Indexes serve the order by KODU, the order and search by ADI, and the grouping by GRUP.
    // SEHIR has none, so grouping by city has to do without.
    t.indexes = {{"PK_GRIDB", IndexSchema::Primary, {{"KODU", false}}}, {"I_GRIDB_ADI", IndexSchema::Plain, {{"ADI", false}}},
                 {"I_GRIDB_GRUP", IndexSchema::Plain, {{"GRUP", false}}}};
    vx::createTable(db, t);
    vx::createTable(db, {"GRUPLAR", {{"GRUP", u'V', 10, true}, {"ACIKLAMA", u'V', 40}}, {{"PK_GRUPLAR", IndexSchema::Primary, {{"GRUP", false}}}}});
    vx::createTable(db, {"TEMSILCI", {{"KOD", u'V', 10, true}, {"ADI", u'V', 40}}, {{"PK_TEMSILCI", IndexSchema::Primary, {{"KOD", false}}}}});
    // BNAMES and BCITIES exist only to bring the two word lists to the server, where the single
    // insert below picks from them by number.
    vx::createTable(db, {"BNAMES", {{"N", u'I', 0, true}, {"AD", u'V', 20}}, {{"PK_BNAMES", IndexSchema::Primary, {{"N", false}}}}});
    vx::createTable(db, {"BCITIES", {{"N", u'I', 0, true}, {"AD", u'V', 20}}, {{"PK_BCITIES", IndexSchema::Primary, {{"N", false}}}}});
    vx::Transaction tx(db);
    for (int i = 0; i < 29; ++i) db.exec("INSERT INTO BNAMES (N, AD) VALUES (:N, :A)", {{"N", i}, {"A", QString::fromUtf8(kNames[i])}});
    for (int i = 0; i < 12; ++i) db.exec("INSERT INTO BCITIES (N, AD) VALUES (:N, :A)", {{"N", i}, {"A", QString::fromUtf8(kCities[i])}});
    // The codes G1000 to G1999 are the ones the big insert computes, so the lookup of XGRUPADI
    // finds a row for each.
    for (int i = 0; i < 1000; ++i)
        db.exec("INSERT INTO GRUPLAR (GRUP, ACIKLAMA) VALUES (:G, :A)", {{"G", QString("G%1").arg(1000 + i)}, {"A", QString("Bölge grubu %1").arg(i)}});
    // Codes T10 to T59, again matching the insert's 10 + i % 50.
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO TEMSILCI (KOD, ADI) VALUES (:K, :A)",
            {{"K", QString("T%1").arg(10 + i)}, {"A", QString::fromUtf8(kNames[i % 29]) + QString(" Temsilci %1").arg(i)}});
    // The recursion starts at 0 and ends at MAX, hence kRows - 1. For i = 100 the row is C1000100,
    // "Ergin Demir Ltd 100", Antalya, G1300, T10, with TUTAR 125 and BAKIYE -200.5. KODU keeps one
    // width, so its text order is also its number order. As 13 shares no factor with 1000, the
    // groups come out equal, with 1,000 rows each.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :MAX) "
            "INSERT INTO GRIDB (KODU, ADI, SEHIR, GRUP, TEMSILCI, TELEFON, TARIH, ADET, TUTAR, BAKIYE) "
            "SELECT 'C' || CAST(1000000 + i AS VARCHAR(10)), "
            "(SELECT AD FROM BNAMES WHERE N = (i * 7) % 29) || ' ' || (SELECT AD FROM BNAMES WHERE N = (i / 29) % 29) || ' Ltd ' || CAST(i AS VARCHAR(10)), "
            "(SELECT AD FROM BCITIES WHERE N = i % 12), 'G' || CAST(1000 + (i * 13) % 1000 AS VARCHAR(10)), "
            "'T' || CAST(10 + i % 50 AS VARCHAR(10)), '0212 ' || CAST(1000000 + i AS VARCHAR(10)), :D, i % 50, "
            "(i % 10000) * 1.25, (i % 777) - 300.5 FROM n",
        {{"MAX", kRows - 1}, {"D", QDateTime(QDate(2026, 12, 19), QTime(0, 0))}});
    tx.commit();
    db.refreshStatistics(); // as a table in use has them: the planner knows where a code stands
    return *f;
}

// The twelve columns of the list. XGRUPADI and XTEMSILCIADI are not columns of GRIDB; they must
// carry the names that open() gives to its column expressions.
vx::GridDef layout()
{
    vx::GridDef s;
    auto col = [&](const char* caption, const char* field, bool total = false) {
        vx::GridColumnDef c;
        c.caption = QString::fromUtf8(caption);
        c.fieldName = field;
        c.totalled = total;
        s.columns << c;
    };
    col("Kodu", "KODU");
    col("Ünvanı", "ADI");
    col("Şehir", "SEHIR");
    col("Grup", "GRUP");
    col("Grup Adı", "XGRUPADI");
    col("Temsilci", "TEMSILCI");
    col("Temsilci Adı", "XTEMSILCIADI");
    col("Telefon", "TELEFON");
    col("Tarih", "TARIH");
    // The three totalled columns are the ones summed by the anchors of the grouping and footer
    // benchmarks; totalling another one means extending those statements.
    col("Adet", "ADET", true);
    col("Tutar", "TUTAR", true);
    col("Bakiye", "BAKIYE", true);
    return s;
}

// Owns a data set and the grid that shows it. The grid is given only a plain pointer to the set,
// so the two are kept and dropped together.
struct Screen {
    std::unique_ptr<vx::TableDataSet> set;
    std::unique_ptr<vx::DataGrid> grid;
};

// Opens the list as the benchmarks need it. Window mode, order and expressions are set before
// Open(), and the layout is given to the grid before the data set.
Screen open(const QString& order = QStringLiteral("KODU"))
{
    Screen s;
    s.set = std::make_unique<vx::TableDataSet>(&firm().db(), "GRIDB");
    s.set->Windowed = true;
    s.set->OrderBy = order;
    // The server computes the group name with a subselect for each row it delivers. The alias is
    // the field name by which the layout asks for it.
    s.set->ColumnExpressions["XGRUPADI"] = "(select ACIKLAMA from GRUPLAR where GRUPLAR.GRUP=GRIDB.GRUP) as XGRUPADI";
    s.set->ColumnExpressions["XTEMSILCIADI"] = "(select ADI from TEMSILCI where TEMSILCI.KOD=GRIDB.TEMSILCI) as XTEMSILCIADI";
    s.set->Open();
    s.grid = std::make_unique<vx::DataGrid>();
    // The same size as the peer's table view, so both paint an equal area.
    s.grid->resize(1280, 800);
    s.grid->setGridDef(layout());
    s.grid->setDataSet(s.set.get());
    return s;
}

void paint(vx::DataGrid& g)
{
    // grab() renders the widget into a pixmap at once, without a visible window or a turn of the
    // event loop, so a clock read after it includes the painting.
    QPixmap p = g.grab();
    benchmark::DoNotOptimize(p);
}

// Turns of the event loop until the count (the scroll bar's range) has come; their milliseconds.
double waitForCount(vx::DataGrid& g)
{
    // The exact count arrives through the event loop, so events are processed until the model
    // reports it. If it is already there, the result is close to zero.
    vx::bench::Stopwatch w;
    while (!g.model()->countExact()) QApplication::processEvents();
    return w.ms();
}

// The anchor of a screen: one bare keyset page of 200 rows of the same columns through Qt SQL.
double barePageMs(bool last)
{
    QSqlQuery q(firm().db().handle());
    // Forward only keeps Qt from caching the rows, which would burden the anchor with work it does
    // not need.
    q.setForwardOnly(true);
    // The last page is read as the first 200 rows in descending order, so the server need not walk
    // over the million rows before it.
    q.prepare(QStringLiteral("SELECT KODU, ADI, SEHIR, GRUP, (select ACIKLAMA from GRUPLAR where GRUPLAR.GRUP=GRIDB.GRUP) "
                             "AS XGRUPADI, TEMSILCI, (select ADI from TEMSILCI where TEMSILCI.KOD=GRIDB.TEMSILCI) AS "
                             "XTEMSILCIADI, TELEFON, TARIH, ADET, TUTAR, BAKIYE FROM GRIDB ORDER BY KODU")
              + (last ? QStringLiteral(" DESC") : QString()) + QStringLiteral(" LIMIT 200"));
    vx::bench::bareRead(q); // prepared and warmed as the grid's statements are
    return vx::bench::meanMs(10, [&] { vx::bench::bareRead(q); });
}

// The peer: Qt's own QSqlQueryModel and QTableView over the same statement, once per run (its
// Ctrl+End reads every row): first screen, Ctrl+End painted, and the memory it then holds.
struct Peer {
    // First screen and way to the end in milliseconds, and the resident memory added while the
    // model holds the rows.
    double firstMs = 0, endMs = 0, addedMb = 0;
};

const Peer& peer()
{
    // A function-local static: the first caller pays for the measurement and later callers get the
    // same figures.
    static const Peer p = [] {
        Peer r;
        // Makes sure the table exists before the memory is read, so that filling it is not charged
        // to the peer.
        firm();
        const double before = residentMb();
        vx::bench::Stopwatch w;
        auto model = std::make_unique<QSqlQueryModel>();
        // Not set to forward only, because QSqlQueryModel has to move back and forth in the
        // result.
        QSqlQuery q(firm().db().handle());
        q.prepare(QStringLiteral("SELECT KODU, ADI, SEHIR, GRUP, (select ACIKLAMA from GRUPLAR where GRUPLAR.GRUP=GRIDB.GRUP) "
                                 "AS XGRUPADI, TEMSILCI, (select ADI from TEMSILCI where TEMSILCI.KOD=GRIDB.TEMSILCI) AS "
                                 "XTEMSILCIADI, TELEFON, TARIH, ADET, TUTAR, BAKIYE FROM GRIDB ORDER BY KODU"));
        q.exec();
        model->setQuery(std::move(q));
        QTableView view;
        view.resize(1280, 800);
        view.setModel(model.get());
        benchmark::DoNotOptimize(view.grab());
        r.firstMs = w.ms();
        // Where the driver cannot report the size of a result, the model fetches in batches and
        // the key reaches only the rows fetched so far. The rest are therefore fetched before
        // scrolling down and painting.
        vx::bench::Stopwatch e;
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&view, &end);
        while (model->canFetchMore()) model->fetchMore();
        view.scrollToBottom();
        benchmark::DoNotOptimize(view.grab());
        r.endMs = e.ms();
        // Read while the model still holds its rows; after the reset below the figure would be
        // lost.
        r.addedMb = residentMb() - before;
        // The view lets go of the model before the model is destroyed.
        view.setModel(nullptr);
        model.reset();
        malloc_trim(0); // what it held does not count for the grid's own figures
        return r;
    }();
    return p;
}

// Adds the peer's time and the ratio of ours to it, so a value below 1 means the grid was faster.
// Without a peer time the ratio is reported as 0.
void reportPeer(benchmark::State& state, double oursMs, double peerMs)
{
    state.counters["peer_ms"] = peerMs;
    state.counters["vs_peer"] = peerMs > 0 ? oursMs / peerMs : 0;
}

// Times opening and painting a new screen. The wait for the exact count comes after the clock is
// read and is reported separately as count_after_ms.
void BM_FirstScreenAfterOpen(benchmark::State& state)
{
    firm();
    double ours = 0, counted = 0;
    vx::bench::ScreenTexts texts;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        Screen s = open();
        paint(*s.grid);
        const double t = w.ms();
        ours += t;
        state.SetIterationTime(t / 1000);
        counted += waitForCount(*s.grid);
        // Valid only after waitForCount, since the row count need not be exact before it.
        if (s.grid->model()->rowCount() != kRows) state.SkipWithError("wrong count");
        // The texts of the first screen are kept once and later drawn for the floor measurement.
        if (texts.rows.isEmpty()) texts = vx::bench::screenTexts(*s.grid->view(), s.grid->size());
        // Closes the screen inside the iteration; the time was already set by hand, so closing is
        // not in it.
        s = {};
    }
    state.counters["count_after_ms"] = counted / state.iterations();
    const double anchor = barePageMs(false);
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor);
    vx::bench::reportFloor(state, vx::bench::floorMs(texts, false), anchor);
    // peer() comes last, because its first call reads the whole table and would disturb figures
    // still to be taken.
    reportPeer(state, ours / state.iterations(), peer().firstMs);
}

// Opening, the first painting and the count are done before the clock starts, so the time covers
// only the jump to the end and the painting of the last screen.
void BM_CtrlEndPainted(benchmark::State& state)
{
    firm();
    double ours = 0;
    for (auto _ : state) {
        Screen s = open();
        paint(*s.grid);
        waitForCount(*s.grid); // as it has before a user can press a key
        vx::bench::Stopwatch w;
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        // sendEvent delivers the key directly and returns when it is handled. It goes to the
        // grid's inner view, not to the grid itself.
        QApplication::sendEvent(s.grid->view(), &end);
        paint(*s.grid);
        const double t = w.ms();
        ours += t;
        state.SetIterationTime(t / 1000);
        // The last record's number must equal the row count; otherwise the jump stopped short and
        // its time is worthless.
        if (s.set->RecNo() != kRows) state.SkipWithError("not at the last record");
        s = {};
    }
    vx::bench::reportAnchor(state, ours / state.iterations(), barePageMs(true));
    reportPeer(state, ours / state.iterations(), peer().endMs);
}

// One statement through bare Qt SQL, every row read; its milliseconds, the mean of `runs`.
double bareMs(const QString& sql, const QVariantList& values = {}, int runs = 3)
{
    QSqlQuery q(firm().db().handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    // An extra run that is not counted, so with the default of 3 the statement is executed four
    // times.
    vx::bench::bareRead(q);
    return vx::bench::meanMs(runs, [&] {
        // The values are bound again before each execution, so each run uses the same ones.
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        vx::bench::bareRead(q);
    });
}

// Anchor: the rows before the typed text counted and one page from it, by bare Qt SQL.
void BM_IncrementalSearch3Letters(benchmark::State& state)
{
    firm();
    // Both the set's order and the grid's sorting are ADI, so the typed letters are looked up
    // among the names.
    Screen s = open(QStringLiteral("ADI"));
    s.grid->sortBy("ADI");
    paint(*s.grid);
    // Eight beginnings that occur in the list of names. The 16 iterations set in setup() use each
    // of them twice.
    const char* prefixes[] = {"Dem", "Şah", "Işı", "İna", "Yıl", "Öz", "Tan", "Kay"};
    int i = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        if (!s.grid->kayara(QString::fromUtf8(prefixes[i++ % 8]))) state.SkipWithError("not found");
        paint(*s.grid);
        ours += w.ms();
    }
    double anchor = 0;
    for (const char* p : prefixes) {
        const QVariantList v{QString::fromUtf8(p)};
        // The count gives the position of the first match and the second statement the page from
        // there. Both are summed over the prefixes and divided by 8, so the anchor is one average
        // search, like ours.
        anchor += bareMs(QStringLiteral("SELECT COUNT(*) FROM GRIDB WHERE ADI < ?"), v, 1)
                  + bareMs(QStringLiteral("SELECT KODU, ADI, SEHIR, GRUP, TEMSILCI, TELEFON, TARIH, ADET, TUTAR, BAKIYE FROM GRIDB "
                                          "WHERE ADI >= ? ORDER BY ADI LIMIT 200"),
                           v, 1);
    }
    vx::bench::reportAnchor(state, ours / state.iterations(), anchor / 8);
}

// Anchor: every group with its count and sums in one bare statement.
void BM_GroupBy1000ValuesFirstScreen(benchmark::State& state)
{
    firm();
    Screen s = open();
    paint(*s.grid);
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        s.grid->groupBy("GRUP");
        // Opening the first group makes its members part of the screen, so the time covers loading
        // them as well as the 1,000 group rows.
        s.grid->groupView()->expand(s.grid->groupModel()->index(0, 0));
        paint(*s.grid);
        ours += w.ms();
        if (s.grid->groupModel()->rowCount() != 1000) state.SkipWithError("not 1000 groups");
        // Grouping is taken off again outside the timing, so that the next iteration starts from
        // the plain list.
        state.PauseTiming();
        s.grid->groupBy(QString());
        state.ResumeTiming();
    }
    vx::bench::reportAnchor(state, ours / state.iterations(),
                            bareMs(QStringLiteral("SELECT GRUP, COUNT(*), SUM(ADET), SUM(TUTAR), SUM(BAKIYE) FROM GRIDB GROUP BY GRUP "
                                                  "ORDER BY GRUP")));
}

// Anchor: the three sums in one bare statement and one bare page (the refresh reads it).
void BM_FooterTotals(benchmark::State& state)
{
    firm();
    Screen s = open();
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        s.set->Refresh(); // the totals are taken again
        benchmark::DoNotOptimize(s.grid->footerTotals());
        ours += w.ms();
    }
    // The anchor is the sum of two parts because the measured step has two: the totals and the
    // page read again by the refresh.
    vx::bench::reportAnchor(state, ours / state.iterations(),
                            bareMs(QStringLiteral("SELECT SUM(ADET), SUM(TUTAR), SUM(BAKIYE) FROM GRIDB")) + barePageMs(false));
}

// Every row read as painting reads it, a screen painted every 10,000 rows.
void BM_ScrollEndToEndMemory(benchmark::State& state)
{
    firm();
    // Taken after firm(), so the difference shows the list and not the filling of the table.
    const double before = residentMb();
    double after = 0;
    for (auto _ : state) {
        Screen s = open();
        waitForCount(*s.grid); // the scroll bar's range: every row
        vx::DataSetModel* m = s.grid->model();
        // Adding up the text lengths gives the reads a result, so they cannot be dropped as unused
        // work.
        qsizetype chars = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) chars += m->index(r, c).data().toString().size();
            // With a million rows this paints 100 screens on the way down, at rows 0, 10,000,
            // 20,000 and so on.
            if (r % 10000 == 0) {
                s.grid->view()->scrollTo(m->index(r, 0));
                paint(*s.grid);
            }
        }
        benchmark::DoNotOptimize(chars);
        if (m->rowCount() != kRows) state.SkipWithError("not every row");
        // Read while the screen is still open, so it includes what the grid holds after the whole
        // way down.
        after = residentMb();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = after;
    state.counters["rss_added_MB"] = after - before;
    // Asked for only after our own figure is taken, so the peer's rows cannot enter it even when
    // this benchmark runs alone.
    state.counters["peer_rss_added_MB"] = peer().addedMb;
}

// What a new user does on the list, as in the issue: open, Ctrl+End, a search, group by a
// column, open a group of about 83,000 rows and go to its end, then close. The resident
// memory while the list is open (goal: < 100 MB added) and after it closed (within 20 MB of
// the start).
void BM_NewUserStepsMemory(benchmark::State& state)
{
    firm();
    const double before = residentMb();
    // The peak is the highest of the readings taken after the steps, not a continuous record; a
    // short rise within a step does not show.
    double peak = 0, closed = 0, trimmed = 0;
    for (auto _ : state) {
        {
            // The inner block ends the life of the screen, so what is read after it is the memory
            // with the list closed.
            Screen s = open(QStringLiteral("ADI"));
            s.grid->sortBy("ADI");
            paint(*s.grid);
            waitForCount(*s.grid);
            peak = std::max(peak, residentMb());
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(s.grid->view(), &end);
            paint(*s.grid);
            if (s.set->RecNo() != kRows) state.SkipWithError("not at the last record");
            peak = std::max(peak, residentMb());
            if (!s.grid->kayara(QStringLiteral("Şah"))) state.SkipWithError("search: not found");
            paint(*s.grid);
            peak = std::max(peak, residentMb());
            s.grid->groupBy("SEHIR");
            QTreeView* tree = s.grid->groupView();
            vx::GroupModel* groups = s.grid->groupModel();
            const QModelIndex first = groups->index(0, 0);
            tree->expand(first);
            paint(*s.grid);
            const int members = groups->rowCount(first);
            // Cities come by i % 12, so a group has 83,333 or 83,334 rows. Fewer than 80,000 means
            // the data or the grouping is not what this benchmark is about.
            if (members < 80000) state.SkipWithError("the group is smaller than expected");
            tree->scrollTo(groups->index(members - 1, 0, first));
            paint(*s.grid);
            // Reads a cell of the last member directly, so the end of the group is asked for
            // whatever the painting needed.
            benchmark::DoNotOptimize(groups->data(groups->index(members - 1, 1, first)));
            peak = std::max(peak, residentMb());
            state.counters["group_rows"] = members;
        }
        // Lets events left over from closing run before the memory is read.
        QApplication::processEvents();
        closed = residentMb();
        // Returns free heap memory to the system, so the gap between closed and trimmed is what
        // the allocator was holding.
        malloc_trim(0);
        trimmed = residentMb();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_open_added_MB"] = peak - before;
    state.counters["rss_closed_added_MB"] = closed - before;
    // What the allocator keeps free but does not give back by itself.
    state.counters["rss_closed_trimmed_added_MB"] = trimmed - before;
}

// The first two benchmarks set their own iteration time and so need UseManualTime(). The others
// are timed by the library, including whatever their loop does outside PauseTiming.
void setup()
{
    vx::bench::registerBenchmark("BM_FirstScreenAfterOpen", BM_FirstScreenAfterOpen)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseManualTime();
    vx::bench::registerBenchmark("BM_CtrlEndPainted", BM_CtrlEndPainted)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseManualTime();
    vx::bench::registerBenchmark("BM_IncrementalSearch3Letters", BM_IncrementalSearch3Letters)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(16);
    vx::bench::registerBenchmark("BM_GroupBy1000ValuesFirstScreen", BM_GroupBy1000ValuesFirstScreen)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    vx::bench::registerBenchmark("BM_FooterTotals", BM_FooterTotals)->Unit(benchmark::kMillisecond)->Iterations(5);
    // One iteration is enough here, since a single pass visits each row and the result is memory,
    // not time.
    vx::bench::registerBenchmark("BM_ScrollEndToEndMemory", BM_ScrollEndToEndMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    vx::bench::registerBenchmark("BM_NewUserStepsMemory", BM_NewUserStepsMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // Drops the firm when this file's benchmarks are done instead of leaving it to static
    // destruction.
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

// The initialiser does the work: it registers setup under the name grid before main runs.
[[maybe_unused]] const bool registered = vx::bench::addFile("grid", setup);

} // namespace
