// A 10,000-row list printed to PDF through the report engine, as the list printing builds it
// from a grid (title, captions, one line a record, totals, count, footer): pages per second
// against the stated limit of 50. The anchor in the same run: QPdfWriter drawing the same
// lines of text bare, as many a page, no layout. Needs no database.
#include "core/dataset/dataset.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "reporting/reportengine.h"
#include "reporting/ultimdbreport.h"

#include "benchmain.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

using namespace vx;

constexpr int kRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    MemDataSet rows;
    DataGrid grid;
    RaporYazdirIstegi request;

    Fixture()
    {
        rows.addField(QStringLiteral("KODU"), u'V', 20);
        rows.addField(QStringLiteral("UNVAN"), u'V', 60);
        rows.addField(QStringLiteral("SEHIR"), u'V', 30);
        rows.addField(QStringLiteral("BAKIYE"), u'F').DisplayFormat = QStringLiteral(",0.00");
        rows.addField(QStringLiteral("ADET"), u'I');
        rows.Open();
        for (int i = 0; i < kRows; ++i)
            rows.appendRow({QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
                            QStringLiteral("Özgür İnşaat Tic. Ltd. Şti. %1").arg(i % 97), QStringLiteral("İSTANBUL"),
                            (i % 1000) * 12.75, i % 40});
        rows.First();
        GridDef g;
        g.columns << GridColumnDef{.caption = "Cari Kodu", .fieldName = "KODU", .width = 90}
                  << GridColumnDef{.caption = "Ünvanı", .fieldName = "UNVAN", .width = 260}
                  << GridColumnDef{.caption = "Şehir", .fieldName = "SEHIR", .width = 110}
                  << GridColumnDef{.caption = "Bakiye", .fieldName = "BAKIYE", .width = 110, .totalled = true}
                  << GridColumnDef{.caption = "Adet", .fieldName = "ADET", .width = 60};
        grid.setGridDef(g);
        grid.setDataSet(&rows);
        request = gridRaporIstegi(grid, QStringLiteral("Cari Listesi"), QStringLiteral("Vorta Ltd."), false);
        request.Cikti = RaporCikti::Pdf;
        request.Dosya = dir.filePath(QStringLiteral("liste.pdf"));
    }
};

// The same cells as text lines, drawn straight on a PDF page after page.
double bareMs(Fixture& f, int linesPerPage)
{
    const DataSetModel& m = *f.grid.model();
    return vx::bench::meanMs(1, [&] {
        QPdfWriter w(f.dir.filePath(QStringLiteral("bare.pdf")));
        w.setResolution(96);
        QPainter p(&w);
        int line = 0;
        for (int r = 0; r < kRows; ++r) {
            if (line == linesPerPage) {
                w.newPage();
                line = 0;
            }
            int x = 40;
            for (int c = 0; c < m.columnCount(); ++c) {
                p.drawText(x, 60 + line * 20, m.cellText(r, c));
                x += 120;
            }
            ++line;
        }
    });
}

void listToPdf(benchmark::State& state)
{
    Fixture f;
    int pages = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        ReportEngine e(*f.request.Dizayn, f.request.Veriler, f.request.Parametreler);
        e.build();
        e.writePdf(f.request.Dosya);
        pages = int(e.pages().size());
        ours += w.ms();
    }
    ours /= double(state.iterations());
    const int linesPerPage = (kRows + pages - 1) / std::max(1, pages);
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["limit_pages_per_s"] = 50;
    vx::bench::reportAnchor(state, ours, bareMs(f, linesPerPage));
}

void setup()
{
    vx::bench::registerBenchmark("listToPdf", listToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("reportengine", setup);

} // namespace
