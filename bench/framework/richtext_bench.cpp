// A 200-paragraph description with mixed styles, as the rich-text editor stores it: written
// as RTF by our writer and read back by the reader, against the stated limit of 20 ms each
// way; the writer's output size stands beside the plain text's. Anchors in the same run:
// the runs' text copied out (writing) and the bytes decoded from Windows-1254 (reading).
// The editor's whole way (document to RTF and back) is measured beside them.
#include "core/rtfreader.h"
#include "core/u4crypto.h"
#include "framework/rtfwriter.h"

#include "benchmain.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

using namespace vx;

constexpr int kParagraphs = 200;

RtfText description()
{
    RtfText t;
    const char* words[] = {"Müşteri ziyaretinde ", "cihazın bakımı ", "yapıldı, ", "arızalı parça ", "değiştirildi; ",
                           "İstanbul şubesine ", "ödeme ", "ÇĞİÖŞÜ çğıöşü "};
    for (int p = 0; p < kParagraphs; ++p) {
        for (int w = 0; w < 8; ++w) {
            RtfRun r;
            r.text = QString::fromUtf8(words[(p + w) % 8]);
            if (w == 7) r.text += u'\n';
            r.font = (p + w) % 5 == 0 ? QStringLiteral("Courier New") : QStringLiteral("Tahoma");
            r.size = 8 + (p + w) % 4 * 2;
            r.bold = w % 3 == 0;
            r.italic = w % 4 == 1;
            r.underline = (p + w) % 7 == 2;
            r.colour = w % 5 == 3 ? 0xC00000 : w % 5 == 4 ? 0x0000A0 : -1;
            t.plain += r.text;
            t.runs << r;
        }
    }
    return t;
}

void writeDescription(benchmark::State& state)
{
    const RtfText text = description();
    qsizetype n = 0, size = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const QString rtf = writeRtf(text);
        ours += w.ms();
        size = rtf.size();
        n += size;
    }
    vx::bench::reportAnchor(state, ours / double(state.iterations()), vx::bench::meanMs(int(state.iterations()), [&] {
                                QString all;
                                for (const RtfRun& r : text.runs) all += r.text;
                                n += all.size();
                            }));
    benchmark::DoNotOptimize(n);
    state.counters["rtf_bytes"] = double(size);
    state.counters["plain_bytes"] = double(toCp1254(text.plain).size());
    state.counters["size_vs_plain"] = double(size) / double(toCp1254(text.plain).size());
    state.counters["limit_ms"] = 20;
}

void readDescription(benchmark::State& state)
{
    const QByteArray rtf = writeRtf(description()).toLatin1();
    qsizetype n = 0;
    double ours = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        n += readRtf(rtf).runs.size();
        ours += w.ms();
    }
    vx::bench::reportAnchor(state, ours / double(state.iterations()),
                            vx::bench::meanMs(int(state.iterations()), [&] { n += fromCp1254(rtf).size(); }));
    benchmark::DoNotOptimize(n);
    state.counters["limit_ms"] = 20;
}

// The editor's way: the field's RTF into its document, and the document back into RTF.
void editorRoundTrip(benchmark::State& state)
{
    const QString rtf = writeRtf(description());
    qsizetype n = 0;
    for (auto _ : state) {
        QTextDocument doc;
        fillDocument(doc, readRtf(rtf));
        n += writeRtf(documentRuns(doc)).size();
    }
    benchmark::DoNotOptimize(n);
}

void setup()
{
    vx::bench::registerBenchmark("writeDescription", writeDescription)->Unit(benchmark::kMillisecond);
    vx::bench::registerBenchmark("readDescription", readDescription)->Unit(benchmark::kMillisecond);
    vx::bench::registerBenchmark("editorRoundTrip", editorRoundTrip)->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("richtext", setup);

} // namespace
