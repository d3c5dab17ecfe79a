// The resident memory of a list in use, as a new user works it: the depot card form opened
// on a list of 1,000,000 depots (VX_BENCH_ROWS), Ctrl+End, a search, the list grouped by the
// depot's place, a group of a third of the rows opened and Ctrl+End inside it, the depot
// lookup with a start text, and the form closed. The RSS (/proc/self/statm) after each step,
// the growth while the form is open (goal < 100 MB) and after it closed (within 20 MB of the
// start); beside Qt's QSqlQueryModel + QTableView peer doing the same reads (the anchor).
// On the engine VX_TEST_ENGINE selects.
#include "admin/depo.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/fu4list.h"
#include "framework/groupmodel.h"
#include "framework/u4listac.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "listlayout.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QSize>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTreeView>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const int kRows = vx::bench::benchRows();
// The code typed in the search and the lookup: the first digits of the middle depot's.
const QString kTyped = QStringLiteral("D") + QString::number(1000000 + kRows / 2).left(4);

// Field `field` of /proc/self/statm (1: resident, 2: resident and file-backed), in MB.
double statmMb(int field)
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> v = f.readAll().split(' ');
    return v.size() > field ? v[field].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double rssMb()
{
    return statmMb(1);
}

// The resident memory that is not mapped from files (code, fonts): the program's own.
double anonMb()
{
    return statmMb(1) - statmMb(2);
}

// Bytes the allocator has handed out and not had back, in MB: what is still held, apart
// from free memory the allocator keeps.
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0); // small blocks and mapped ones
}

std::unique_ptr<vx::testing::TempFirm> g_firm; // dropped before the application goes

vx::testing::TempFirm& firm()
{
    if (g_firm) return *g_firm;
    g_firm = std::make_unique<vx::testing::TempFirm>();
    g_firm->createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                          "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "DEPO", "STOKHAR"});
    vx::Database& db = g_firm->db();
    vx::Transaction tx(db);
    vx::bench::copyDeliveredLayout(db, QStringLiteral("L_DEPO"));
    // Places D, S and T a third each; names from a small list, codes in list order.
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                           "INSERT INTO DEPO (DEPOKOD, DEPOADI, YER, ILGILI, STOKTIPI, DEPOSIRA, DETAY) "
                           "SELECT 'D' || CAST(1000000 + I AS VARCHAR(10)), "
                           "CASE I % 6 WHEN 0 THEN 'Merkez Depo ' WHEN 1 THEN 'Şube Deposu ' WHEN 2 THEN 'Ambar ' "
                           "WHEN 3 THEN 'Gümrük Antreposu ' WHEN 4 THEN 'İzmir Depo ' ELSE 'Çağlayan Ambarı ' END "
                           "|| CAST(I AS VARCHAR(10)), "
                           "CASE I % 3 WHEN 0 THEN 'D' WHEN 1 THEN 'S' ELSE 'T' END, "
                           "'Sorumlu ' || CAST(I % 997 AS VARCHAR(10)), 'M', I, 'H' FROM N")
                .arg(kRows - 1));
    tx.commit();
    db.refreshStatistics();
    return *g_firm;
}

void paint(QWidget* w)
{
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p);
}

void press(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, m);
    QApplication::sendEvent(w, &e);
}

void waitForCount(vx::DataGrid& g)
{
    while (!g.model()->countExact()) QApplication::processEvents();
}

// Closed windows are freed on the next turns of the event loop.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

const char* const kSteps[] = {"open", "ctrl_end", "search", "group", "group_open", "group_end", "lookup"};
constexpr int kStepCount = 7;

struct Figures {
    double before = 0, peak = 0, closed = 0, trimmed = 0, ms = 0;
    double heapBefore = 0, heapClosed = 0, anonBefore = 0, anonClosed = 0;
    double step[kStepCount] = {};
    double heap[kStepCount] = {};
    int groupRows = 0;
};

// Before a walk: the memory it starts from.
void started(Figures& f)
{
    f.before = rssMb();
    f.heapBefore = heapMb();
    f.anonBefore = anonMb();
}

void mark(Figures& f, int step)
{
    f.step[step] = rssMb();
    f.heap[step] = heapMb();
}

// After a walk: its windows freed, the memory then, and after the allocator's own trim.
void closed(Figures& f)
{
    settle();
    f.closed = rssMb();
    f.heapClosed = heapMb();
    f.anonClosed = anonMb();
    malloc_trim(0);
    f.trimmed = rssMb();
}

void reportFigures(benchmark::State& state, const Figures& ours, const Figures& peer)
{
    for (int i = 0; i < kStepCount; ++i) {
        state.counters[std::string("rss_") + kSteps[i] + "_MB"] = ours.step[i] - ours.before;
        state.counters[std::string("peer_rss_") + kSteps[i] + "_MB"] = peer.step[i] - peer.before;
        state.counters[std::string("heap_") + kSteps[i] + "_MB"] = ours.heap[i] - ours.heapBefore;
    }
    state.counters["rss_start_MB"] = ours.before;
    state.counters["rss_open_added_MB"] = ours.peak - ours.before;
    state.counters["rss_closed_added_MB"] = ours.closed - ours.before;
    state.counters["rss_closed_trimmed_added_MB"] = ours.trimmed - ours.before;
    state.counters["heap_closed_added_MB"] = ours.heapClosed - ours.heapBefore;
    state.counters["rss_anon_closed_added_MB"] = ours.anonClosed - ours.anonBefore;
    state.counters["peer_heap_closed_added_MB"] = peer.heapClosed - peer.heapBefore;
    state.counters["peer_rss_open_added_MB"] = peer.peak - peer.before;
    state.counters["peer_rss_closed_added_MB"] = peer.closed - peer.before;
    state.counters["peer_rss_closed_trimmed_added_MB"] = peer.trimmed - peer.before;
    state.counters["group_rows"] = ours.groupRows;
    vx::bench::reportAnchor(state, ours.ms, peer.ms);
    state.counters["vs_anchor_rss_open"] = peer.peak > peer.before ? (ours.peak - ours.before) / (peer.peak - peer.before) : 0;
}

// The peer: a QSqlQueryModel + QTableView per list the user reads (the depots, the opened
// group's, the lookup's from its start text), each read to its end as its Ctrl+End reads it.
Figures peerSteps()
{
    Figures f;
    vx::Database& db = firm().db();
    started(f);
    vx::bench::Stopwatch w;
    const QString select = QStringLiteral("SELECT DEPOKOD, DEPOADI, YER, STOKTIPI, ILGILI, DEPOSIRA FROM DEPO");
    auto view = [&](const QString& sql, const QVariantList& values) {
        auto m = std::make_unique<QSqlQueryModel>();
        QSqlQuery q(db.handle());
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        q.exec();
        m->setQuery(std::move(q));
        return m;
    };
    // A list's window at its size, given its model and painted.
    auto show = [](QTableView& v, QSqlQueryModel& m, QSize size) {
        v.resize(size);
        v.setModel(&m);
        paint(&v);
    };
    auto toEnd = [&](QSqlQueryModel& m, QTableView& v) {
        while (m.canFetchMore()) m.fetchMore();
        v.setCurrentIndex(m.index(m.rowCount() - 1, 0));
        v.scrollToBottom();
        paint(&v);
    };
    {
        auto list = view(select + QStringLiteral(" ORDER BY DEPOKOD"), {});
        QTableView v;
        show(v, *list, QSize(1280, 800));
        mark(f, 0);
        toEnd(*list, v);
        mark(f, 1);
        // The search: the rows held are looked through for the text.
        const QModelIndexList hit = list->match(list->index(0, 0), Qt::DisplayRole, kTyped, 1,
                                                Qt::MatchStartsWith);
        if (!hit.isEmpty()) v.scrollTo(hit[0]);
        paint(&v);
        mark(f, 2);
        auto groups = view(QStringLiteral("SELECT YER, COUNT(*) FROM DEPO GROUP BY YER ORDER BY YER"), {});
        QTableView gv;
        gv.setModel(groups.get());
        paint(&gv);
        mark(f, 3);
        auto members = view(select + QStringLiteral(" WHERE YER = ? ORDER BY DEPOKOD"), {QStringLiteral("T")});
        QTableView mv;
        show(mv, *members, QSize(1280, 800));
        mark(f, 4);
        toEnd(*members, mv);
        f.groupRows = members->rowCount();
        mark(f, 5);
        auto lookup = view(select + QStringLiteral(" WHERE DEPOKOD >= ? ORDER BY DEPOKOD"), {kTyped});
        QTableView lv;
        show(lv, *lookup, QSize(900, 600));
        mark(f, 6);
        f.peak = *std::max_element(f.step, f.step + kStepCount);
        f.ms = w.ms();
        v.setModel(nullptr);
        gv.setModel(nullptr);
        mv.setModel(nullptr);
        lv.setModel(nullptr);
    }
    closed(f);
    return f;
}

// Ours: the depot card form through its list page, its grid's grouping and the lookup.
Figures ourSteps(benchmark::State& state)
{
    Figures f;
    vx::Database& db = firm().db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"));
    vx::testing::ScriptedDialogHost host;
    started(f);
    vx::bench::Stopwatch w;
    {
        vx::TfDepo* form = vx::depoAc();
        form->resize(1280, 900);
        vx::DataGrid* grid = form->DBGrid1;
        paint(grid);
        waitForCount(*grid);
        mark(f, 0);
        press(grid->view(), Qt::Key_End, Qt::ControlModifier);
        paint(grid);
        if (form->qry->RecNo() != kRows) state.SkipWithError("Ctrl+End: not at the last depot");
        mark(f, 1);
        form->edt_ara->setText(kTyped);
        paint(grid);
        if (!form->qry->FieldByName("DEPOKOD").asString().startsWith(kTyped))
            state.SkipWithError("search: not on the depot typed");
        mark(f, 2);
        grid->groupBy("YER");
        paint(grid);
        vx::GroupModel* groups = grid->groupModel();
        if (groups->rowCount() != 3) state.SkipWithError("not three places");
        mark(f, 3);
        QTreeView* tree = grid->groupView();
        const QModelIndex last = groups->index(groups->rowCount() - 1, 0);
        tree->expand(last);
        paint(grid);
        f.groupRows = groups->rowCount(last);
        mark(f, 4);
        tree->setFocus();
        tree->setCurrentIndex(groups->index(0, 0, last));
        press(tree, Qt::Key_End, Qt::ControlModifier);
        paint(grid);
        if (tree->currentIndex().parent() != last || tree->currentIndex().row() != f.groupRows - 1)
            state.SkipWithError("Ctrl+End in the group: not on its last depot");
        benchmark::DoNotOptimize(tree->currentIndex().data());
        mark(f, 5);
        bool shown = false;
        host.onModal("Tfu4list", [&] {
            vx::fu4list->show();
            paint(vx::fu4list->TmpGrid->view()->viewport());
            waitForCount(*vx::fu4list->TmpGrid);
            shown = vx::fu4list->qry().FieldByName("DEPOKOD").asString().startsWith(kTyped);
            mark(f, 6);
            vx::fu4list->hide();
            return int(vx::mrCancel);
        });
        QString result;
        vx::u4listAc("DEPO", "", "", "DEPOKOD", "", "", nullptr, kTyped, "", "", result);
        if (!shown) state.SkipWithError("lookup: not on the depot typed");
        f.peak = *std::max_element(f.step, f.step + kStepCount);
        f.ms = w.ms();
        form->close();
    }
    closed(f);
    return f;
}

// Milliseconds are those of the whole walk (anchor: the peer's); the memory counters are
// MB added to the start of each side's own walk.
void BM_NewUserStepsListMemory(benchmark::State& state)
{
    firm();
    malloc_trim(0);
    Figures ours, again, peer;
    for (auto _ : state) {
        ours = ourSteps(state);
        // The same walk again: what a form keeps after it closed would add up here.
        again = ourSteps(state);
        peer = peerSteps();
    }
    reportFigures(state, ours, peer);
    state.counters["rss_again_closed_added_MB"] = again.closed - ours.before;
    state.counters["rss_again_open_added_MB"] = again.peak - ours.before;
}

void setup()
{
    vx::bench::registerBenchmark("BM_NewUserStepsListMemory", BM_NewUserStepsListMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    vx::bench::atFileEnd([] { g_firm.reset(); });
}

[[maybe_unused]] const bool registered = vx::bench::addFile("gridmemory", setup);

} // namespace
