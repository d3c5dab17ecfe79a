// The Word output at scale, on each engine: a quotation of 1,000 lines filled into a .docx
// template ("Word Dökümü": the chooser, the copy, the bookmarks, a detail table cloned per
// line with two items in one cell and each line's picture, save, registration) against the
// stated limit of 3 s, with the peak memory it adds against 200 MB. Anchor, in the same run:
// the same table written as XML text by hand into a copy of the template by bare libzip.
#include "core/dataset/dataset.h"
#include "framework/u4coklusecenek.h"
#include "messaging/tests/docxfile.h"
#include "messaging/worddokum.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"
#include "reporting/zipparts.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "dokumbench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace vx;

// Number of detail rows, and so the number of times the template's detail row has to be filled.
constexpr int kLines = 1'000;

// Plays the quotation form: a widget that hands out its data sets by name. It only borrows the
// pointers, so the data sets must outlive it.
class Tfteklif : public QWidget, public PrintDataSetsOwner {
public:
    QList<std::pair<QString, DataSet*>> printDataSets() override { return named; }
    QList<std::pair<QString, DataSet*>> named;
};

// Everything one engine's run needs. Members are destroyed in reverse order: the form before the
// data sets it points to, the session before the firm, the temporary directory last. Keep that
// order when adding members.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<testing::TempFirm> firm;
    std::unique_ptr<testing::SessionScope> scope;
    MemDataSet lines, head;
    Tfteklif form;

    explicit Fixture(const char* engine)
    {
        // Set before TempFirm is constructed, so that the choice of engine is in place when the
        // firm is made.
        qputenv("VX_TEST_ENGINE", engine);
        firm = std::make_unique<testing::TempFirm>();
        firm->createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "SERVIS", "BELGE", "NOLAR", "TEKLIF"});
        scope = std::make_unique<testing::SessionScope>(firm->db());
        Database& db = firm->db();
        const auto param = [&db](const char* k, const QString& v) {
            db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
        };
        // The three parameters must agree with the files made below: documents go under docs, and
        // the template is sablon.docx in the directory above it.
        const QString docs = dir.filePath("docs");
        param("DOCPATH", docs);
        param("SABLONPATH", dir.path());
        param("TEKDOCSABLON", "sablon.docx");
        // QImage::save does not create directories, so the path has to exist first.
        QDir().mkpath(docs + "/stok");
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(docs + "/stok/resim.jpg", "JPG");
        // Only product ST-1 gets a picture. The lines cycle through ST-0, ST-1 and ST-2, so 333 of
        // the 1,000 lines (1, 4, ... 997) belong to it.
        db.exec("INSERT INTO BELGE (DOCNO, STOKKOD, DOCNAME, DOCPATH) VALUES (1, 'ST-1', 'resim.jpg', :P)", {{"P", docs + "/stok"}});

        using namespace vx::testing;
        // In the template's names the part before the double underscore is a data set name from
        // form.named, the part after it the item wanted. DETSIRA and TEKRESIM are not fields of
        // lines, so they cannot be read from it as plain columns.
        writeDocx(dir.filePath("sablon.docx"),
                  wPara(wRun("Teklif No: ") + wBookmark(1, "teklif__FISNO", wRun("0")))
                      + wTable({{wPara(wRun("Sıra")), wPara(wRun("Ürün")), wPara(wRun("Miktar")), wPara(wRun("Resim"))},
                                {wPara(wRun("tekhar__DETSIRA")),
                                 wPara(wRun("tekhar__STOKKOD", "<w:b/>") + wRun(";") + wRun("tekhar__ACIKLAMA", "<w:i/>")),
                                 wPara(wRun("tekhar__MIKTAR")), wPara(wRun("tekhar__TEKRESIM"))}}));

        lines.addField("STOKKOD", u'V', 30);
        lines.addField("ACIKLAMA", u'V', 60);
        lines.addField("MIKTAR", u'F');
        lines.Open();
        for (int i = 0; i < kLines; ++i)
            lines.appendRow({QStringLiteral("ST-%1").arg(i % 3), QStringLiteral("Paslanmaz vida M%1 galvaniz").arg(i % 12),
                             double(1 + i % 9)});
        lines.First();
        head.addField("FISNO", u'F');
        head.Open();
        head.appendRow({17.0});
        // These names must match the prefixes used in the template.
        form.named = {{"tekhar", &lines}, {"teklif", &head}};
    }

    // One full run of the output. It first clears what the run before left behind, so that each
    // pass does the same work.
    void word(testing::ScriptedDialogHost& host)
    {
        bench::scriptDocumentChooser(host, QStringLiteral("bench"));
        QFile::remove(dir.filePath("docs/bench.docx"));
        // Drops the rows without a product code and keeps the picture's row, whose code is ST-1.
        firm->db().exec("DELETE FROM BELGE WHERE STOKKOD IS NULL");
        // 17 is the same number as FISNO in the head row.
        WordDokumAl(&head, &lines, nullptr, QString(), QString(), QStringLiteral("bench"), 17, 0, &form, nullptr, QString(),
                    false, QString());
    }
};

// The same table as XML text, written by hand into a copy of the template.
double bareDocx(const QString& from, const QString& to, DataSet& lines)
{
    bench::Stopwatch w;
    // QFile::copy does not overwrite, so a bare.docx from an earlier pass would make it fail.
    QFile::remove(to);
    QFile::copy(from, to);
    ZipParts z(to);
    QString xml = QString::fromUtf8(z.read("word/document.xml"));
    QString rows;
    int n = 0;
    // Walks the same data set the output uses and joins the text in memory, so the part is read
    // once and written once.
    for (lines.First(); !lines.Eof(); lines.Next())
        rows += vx::testing::wPara(vx::testing::wRun(QString::number(++n)))
                + vx::testing::wPara(vx::testing::wRun(lines.FieldByName("STOKKOD").asString(), "<w:b/>"))
                + vx::testing::wPara(vx::testing::wRun(lines.FieldByName("ACIKLAMA").asString(), "<w:i/>"))
                + vx::testing::wPara(vx::testing::wRun(lines.FieldByName("MIKTAR").asString()));
    // The template holds one table, so the closing tag occurs once. It is replaced by the new text
    // followed by the tag itself.
    xml.replace("</w:tbl>", "<w:tr><w:tc>" + rows + "</w:tc></w:tr></w:tbl>");
    z.write("word/document.xml", xml.toUtf8());
    z.close();
    // Leaves the cursor where the constructor put it, so the next output starts from the first
    // line.
    lines.First();
    return w.ms();
}

void wordDokum(benchmark::State& state, const char* engine)
{
    // The firm, template and data are built once, outside both measured functions.
    Fixture f(engine);
    testing::ScriptedDialogHost host;
    bench::measureOutput(
        state, [&] { f.word(host); },
        [&] { return bareDocx(f.dir.filePath("sablon.docx"), f.dir.filePath("bare.docx"), f.lines); }, 3000);
    // word() deletes this file before each output, so finding it here shows that the last pass
    // wrote it.
    if (!QFile::exists(f.dir.filePath("docs/bench.docx"))) state.SkipWithError("no document written");
}

void setup()
{
    // One benchmark per engine, timed by the wall clock and fixed at three iterations, so the
    // library does not pick a count of its own.
    for (const char* engine : vx::bench::engines())
        vx::bench::registerBenchmark((std::string("WordDokumAl/") + engine).c_str(), wordDokum, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("worddokum", setup);

} // namespace
