// Document pages composed from a layout of 100 cells over an in-memory invoice of 20,000
// lines (20 a page, 1,000 pages), through the cell vocabulary and the character route's
// byte stream: time per page against the stated limit of 1 ms. And a 1 MB rich-text memo
// read into plain text and runs: limit 50 ms. Each has its anchor in the same run: the
// page bytes of text already formatted, and the memo's bytes decoded without reading them.
#include "core/dataset/dataset.h"
#include "core/rtfreader.h"
#include "core/u4crypto.h"
#include "reporting/formyazici.h"
#include "reporting/layout.h"
#include "reporting/pagecells.h"

#include "benchmain.h"

#include <memory>

namespace {

using namespace vx;

// The row count and the read loop both rest on these: the fixture makes kPages * kPerPage lines
// and composePages calls Next exactly that often in an iteration, so a pass ends on the last line.
// The two cell counts must add up to the hundred cells that the stated limit is for.
constexpr int kPages = 1000;
constexpr int kPerPage = 20;
constexpr int kDetailCells = 20;
constexpr int kOtherCells = 80;

// The sets hold the addresses of the sibling members lines and head, so an Invoice has to stay
// where it was built for as long as anything reads through sets.
struct Invoice {
    MemDataSet lines;
    MemDataSet head;
    NamedDataSets sets;
    Layout layout;

    Invoice()
    {
        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("ACIKLAMA"), u'V', 60);
        lines.addField(QStringLiteral("MIKTAR"), u'F');
        lines.addField(QStringLiteral("FIYAT"), u'F');
        lines.addField(QStringLiteral("DOVKUR"), u'F');
        lines.addField(QStringLiteral("TUTARTL"), u'F');
        lines.Open();
        for (int i = 0; i < kPages * kPerPage; ++i) {
            // The values follow the order of the addField calls above. The total is quantity times
            // price worked out again from i, so a change to one formula must be made in both
            // places: for i = 10 the quantity is 2, the price 5.5 and the total 11.
            DataSet::Row r{QStringLiteral("ST-%1").arg(i % 500), QStringLiteral("Paslanmaz vida M%1 galvaniz kaplama").arg(i % 12),
                           double(1 + i % 9), 2.5 + i % 7, 1.0, (1 + i % 9) * (2.5 + i % 7)};
            lines.appendRow(r);
        }
        head.addField(QStringLiteral("FISNO"), u'V', 20);
        head.addField(QStringLiteral("KODU"), u'V', 20);
        head.addField(QStringLiteral("FIRMA"), u'V', 60);
        head.addField(QStringLiteral("GENTOPC"), u'F');
        head.addField(QStringLiteral("ONAY"), u'V', 1);
        head.Open();
        head.appendRow({QStringLiteral("A-000017"), QStringLiteral("K1"), QStringLiteral("ÖZGÜR İNŞAAT TİC. LTD. ŞTİ."), 98765.43,
                        QStringLiteral("E")});
        sets.detail = &lines;
        sets.add(QStringLiteral("STKFIS"), &head);

        layout.header.XTOP = 2;
        layout.header.XLEFT = 2;
        layout.header.XHEIGHT = 66;
        layout.header.YCINS = QStringLiteral("D");
        // Plain fields stand beside function calls and a lower-case name, so the timing covers
        // more than field lookup. The ten entries are picked by i % 10, so each is used by two of
        // the twenty cells; an added entry is not reached until that divisor changes too.
        const char* detail[] = {"DETSIRA", "STOKKOD", "XSUBSTR(ACIKLAMA,1,20)", "MIKTAR", "FIYAT", "TUTARTL",
                                "CARPDB(MIKTAR;FIYAT)", "CARP(TUTARTL;1,2)", "mbirfiyat", "SUBSTR(STOKKOD,1,3)"};
        for (int i = 0; i < kDetailCells; ++i) {
            LayoutCell c;
            c.DOKTIP = QStringLiteral("H");
            c.kind = CellKind::Detail;
            c.DOSYA = QStringLiteral("GECFAT");
            c.SAHA = QString::fromLatin1(detail[i % 10]);
            c.YATAY = 12;
            // Twenty cells at steps of 6 run from 1 to 115, so the modulo does not wrap yet; above
            // twenty cells, positions would repeat.
            c.DIKEY = 1 + (i * 6) % 120;
            c.BOY = 10;
            c.GETDEC = 2;
            c.parts << LayoutExpr::parse(c.SAHA);
            layout.detail << c;
        }
        const char* others[] = {"'Fatura No: '+FISNO", "FIRMA", "GENTOPC", "IFX(ONAY,E)", "'Kod: '+KODU", "DETSAYI",
                                "ALLTRIM(FIRMA)", "CARP(GENTOPC;1,2)"};
        for (int i = 0; i < kOtherCells; ++i) {
            LayoutCell c;
            // Every tenth cell is a footer, which gives 8 footers and 72 headers. Because i is
            // then odd, the footers draw only on the odd entries of the list above, such as FIRMA
            // and DETSAYI.
            c.kind = i % 10 == 9 ? CellKind::Footer : CellKind::Header;
            c.DOKTIP = c.kind == CellKind::Footer ? QStringLiteral("S") : QString();
            c.DOSYA = QStringLiteral("STKFIS");
            c.SAHA = QString::fromLatin1(others[i % 8]);
            c.YATAY = i % 10 == 9 ? 40 : 1 + i % 10;
            c.DIKEY = 1 + (i * 13) % 110;
            c.BOY = 20;
            c.GETDEC = 2;
            // These expressions may join a literal and a field with '+', so the text goes through
            // parseParts, where a detail cell above takes a single parsed expression.
            c.parts = LayoutExpr::parseParts(c.SAHA);
            layout.others << c;
        }
    }
};

// Anchor: the same pages with every text already formatted, written and sent; their bytes.
qint64 formattedPages()
{
    // The height and type size repeat the fixture's header by hand. They have to change together,
    // or the two byte streams come from different page shapes. Each page takes 20 * 20 detail
    // texts and 80 others, 480 writes.
    TFormYazici page;
    page.SayfaBoyu = 66;
    page.YaziBoyutu = QStringLiteral("D");
    const QString text = QStringLiteral("  1.234,50");
    qint64 bytes = 0;
    for (int p = 1; p <= kPages; ++p) {
        page.SayfaTemizle();
        for (int r = 0; r < kPerPage; ++r)
            for (int c = 0; c < kDetailCells; ++c) page.Yaz(13 + r, 3 + (c * 6) % 120, text);
        for (int c = 0; c < kOtherCells; ++c) page.Yaz(3 + c % 10, 3 + (c * 13) % 110, text);
        bytes += page.karakterAkisi().size();
    }
    return bytes;
}

// One PageCells and one PageState serve all pages. A page is cleared and started, then takes its
// records, is closed with endRecords, gets its other cells and is turned into bytes; only the
// setup before the loop stays outside the stopwatch.
void composePages(benchmark::State& state)
{
    Invoice inv;
    TFormYazici page;
    page.SayfaBoyu = inv.layout.header.XHEIGHT;
    page.YaziBoyutu = inv.layout.header.YCINS;
    PageCells cells(inv.layout, inv.sets, page);
    PageState st;
    st.detail = &inv.lines;
    st.master = &inv.head;
    st.pageCount = kPages;
    qint64 bytes = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // The previous iteration left the lines at their end, so each one rewinds before
        // composing.
        inv.lines.First();
        for (int p = 1; p <= kPages; ++p) {
            page.SayfaTemizle();
            cells.startPage();
            st.page = p;
            for (int r = 0; r < kPerPage; ++r) {
                // The sequence number starts again at 1 on each page, while the dataset runs on
                // across pages.
                st.detSira = r + 1;
                cells.placeRecord(st);
                inv.lines.Next();
            }
            cells.endRecords();
            // By now Next has moved lines past this page's last record, so a cell placed here that
            // read the current line would see the following page's first one.
            cells.placeOthers(st);
            bytes += page.karakterAkisi().size();
        }
        ours += w.ms();
    }
    benchmark::DoNotOptimize(bytes);
    vx::bench::reportAnchor(state, ours / double(state.iterations()),
                            vx::bench::meanMs(int(state.iterations()), [] { benchmark::DoNotOptimize(formattedPages()); }));
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
    // Inverting the rate turns pages per second into seconds per page: an iteration of 500 ms
    // gives 2,000 pages per second and 0.0005 s per page, half the limit.
    state.counters["s_per_page"] =
        benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["limit_s_per_page"] = 0.001;
}

QByteArray memo()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}{\\f1 Courier New;}}"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    const QByteArray para = "M\\'fc\\'feteri \\b ziyareti\\b0 : \\i cihaz\\i0  kontrol edildi, {\\cf1 ar\\'fdza} "
                            "giderildi; \\ul par\\'e7a\\ulnone  de\\'f0i\\'fetirildi \\u304?stanbul \\f1 SN-12345\\f0\\par\r\n";
    while (rtf.size() < 1024 * 1024) rtf += para;
    // The loop stops at the first whole paragraph past 1 MB, so the size overshoots by less than
    // one paragraph. The brace closes the group opened by the header.
    return rtf + "}";
}

void readMemo(benchmark::State& state)
{
    const QByteArray rtf = memo();
    // Only a sink: it adds up the lengths from both the reader and the anchor so that neither
    // result can be optimised away.
    qsizetype n = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        n += readRtf(rtf).plain.size();
        ours += w.ms();
    }
    // Anchor: the bytes decoded from cp1254, which every read starts with.
    vx::bench::reportAnchor(state, ours / double(state.iterations()),
                            vx::bench::meanMs(int(state.iterations()), [&] { n += fromCp1254(rtf).size(); }));
    benchmark::DoNotOptimize(n);
    state.counters["MB"] = double(rtf.size()) / (1024 * 1024);
    state.counters["limit_ms"] = 50;
}

void setup()
{
    vx::bench::registerBenchmark("composePages", composePages)->Unit(benchmark::kMillisecond);
    vx::bench::registerBenchmark("readMemo", readMemo)->Unit(benchmark::kMillisecond);
}

// Initialising this constant is what hands setup to the bench runner; nothing reads its value.
[[maybe_unused]] const bool registered = vx::bench::addFile("reporting", setup);

} // namespace
