// A 1,000-line invoice printed through the delivered layout "F_FAT1" (20 lines a page, 50
// pages), in printer mode: on the character route into a recorded byte stream (the port
// device of the settings is a file) and on the printer route into a PDF file. Pages per
// second against the stated limits of 100 (character route) and 10 (PDF). The anchor in the
// same run: the same pages composed and shown to nobody (mail mode to a seam that keeps
// nothing). SQLite.
#include "core/dataset/dataset.h"
#include "core/dict/tabledef.h"
#include "core/installsettings.h"
#include "reporting/formyazdir.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "benchmain.h"
#include "framework/formregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace vx;

constexpr int kLines = 1000;
// The 20 must agree with the lines per page of the F_FAT1 layout. The division drops a remainder,
// so kLines should stay a multiple of 20 or the last, partly filled page goes uncounted.
constexpr int kPages = kLines / 20;

struct Fixture {
    QTemporaryDir dir;
    testing::TempFirm firm;
    std::unique_ptr<testing::SessionScope> scope;
    MemDataSet lines, head, account;
    PrintOwner owner;

    Fixture()
    {
        qputenv("VX_TEST_ENGINE", "sqlite");
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "KART", "PARL"});
        // Copies the layout's delivered rows into this firm; every print looks up F_FAT1 there,
        // and printerName changes the copy, not the delivered rows.
        testing::copyDeliveredRows(firm.db(), QStringLiteral("YRAPHARM"), QStringLiteral("RKODU='F_FAT1'"));
        firm.db().exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Ltd.')");
        scope = std::make_unique<testing::SessionScope>(firm.db());
        // The settings path is static, shared by the whole process. Pointing it into the temporary
        // directory keeps setPrinting in characterRoute away from the settings otherwise in use.
        InstallSettings::setPath(dir.filePath(QStringLiteral("vx5.conf")));

        // Gives a data set all columns of the table's definition, so the layout finds every field
        // it may name. A column whose definition has no type is added as 'V'.
        const auto fields = [](MemDataSet& d, const char* table) {
            for (const FieldDef& f : readTableDef(*testing::openSysdef(), QLatin1String(table)).fields)
                d.addField(f.name, f.type().isNull() ? u'V' : f.type(), f.width);
            d.Open();
        };
        fields(lines, "STOKHAR");
        fields(head, "STKFIS");
        fields(account, "KART");
        // The values vary by row: every third line has the long STOKACIK text and every fourth an
        // ISKONTO of 10. TUTAR is quantity times price; for i = 8 that is 9 * 3.5 = 31.5.
        for (int i = 0; i < kLines; ++i) {
            lines.Append();
            lines.FieldByName("STOKKOD").setValue(QStringLiteral("ST-%1").arg(i % 300));
            lines.FieldByName("ACIKLAMA").setValue(QStringLiteral("Paslanmaz vida M%1 galvaniz").arg(i % 12));
            lines.FieldByName("STOKACIK").setValue(i % 3 ? QString() : QStringLiteral("uzun açıklama satırı ikinci satıra taşar"));
            lines.FieldByName("MIKTAR").setValue(1 + i % 9);
            lines.FieldByName("FIYAT").setValue(2.5 + i % 7);
            lines.FieldByName("ISKONTO").setValue(i % 4 ? 0.0 : 10.0);
            lines.FieldByName("TUTAR").setValue((1 + i % 9) * (2.5 + i % 7));
            lines.FieldByName("TUTARTL").setValue((1 + i % 9) * (2.5 + i % 7));
            lines.Post();
        }
        // KODU "K1" is the same in the header, in the account and in the key that print() passes,
        // which ties the three together.
        head.Append();
        head.FieldByName("EVRAKNO").setValue(QStringLiteral("A-000017"));
        head.FieldByName("KODU").setValue(QStringLiteral("K1"));
        head.FieldByName("GENTOP").setValue(98765.43);
        head.Post();
        account.Append();
        account.FieldByName("KODU").setValue(QStringLiteral("K1"));
        account.FieldByName("FIRMA").setValue(QStringLiteral("ÖZGÜR İNŞAAT TİC. LTD. ŞTİ."));
        account.Post();
        // The owner holds pointers to the header and account sets, which must outlive every print;
        // lines is handed to FormYazdir directly instead.
        owner.dataSets = {{QStringLiteral("STKFIS"), &head}, {QStringLiteral("KART"), &account}};
    }
    // Runs before any member is destroyed, so the settings stop pointing into the directory before
    // that directory is removed.
    ~Fixture() { InstallSettings::setPath(QString()); }

    // Both printing routes pass "Y" and composeOnly passes "M"; the data and the layout are the
    // same, so the routes differ in mode and printer settings alone.
    void print(const char* mode)
    {
        FormYazdir(QStringLiteral("F_FAT1"), QString(), &lines, &head, &account, QStringLiteral("KODU"), QStringLiteral("K1"),
                   &owner, QLatin1String(mode), 0);
    }
    // Picks the route by the name: an empty one stores YAZTIP 'D' for the character route, any
    // other stores 'W' with that name as the printer. It has to be called before the first print.
    // Stored YRAPHAR rows are dropped, and just the rows with SECTIP 'M' are changed.
    void printerName(const QString& name)
    {
        firm.db().exec("DELETE FROM YRAPHAR");
        firm.db().exec("UPDATE YRAPHARM SET YAZTIP=:T, YAZPRNNAME=:N, YAZFONTNAME='DejaVu Sans Mono', YAZFONTSIZE=6 "
                       "WHERE SECTIP='M'",
                       {{"T", name.isEmpty() ? "D" : "W"}, {"N", name}});
    }
};

void report(benchmark::State& state, double limit)
{
    // This flag multiplies the value by the iterations and divides by the elapsed time: 10 passes
    // in 5 s give 50 * 10 / 5 = 100 pages per second.
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["limit_pages_per_s"] = limit;
}

void characterRoute(benchmark::State& state)
{
    Fixture f;
    testing::ScriptedDialogHost host;
    const QString device = f.dir.filePath(QStringLiteral("lp-kayit"));
    // This has to come after the Fixture, whose constructor sets the path of the settings being
    // written.
    InstallSettings::setPrinting(QStringLiteral("lp -o raw"), QString(), device);
    f.printerName(QString());
    for (auto _ : state) {
        // Empties the device file, or creates it, before each print; the temporary QFile closes at
        // the end of the statement. The file therefore never holds more than one print, and its
        // size after the loop is the bytes of a single print.
        QFile(device).open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.print("Y");
        host.clear();
    }
    report(state, 100);
    state.counters["bytes_per_print"] = double(QFileInfo(device).size());
}

void pdfRoute(benchmark::State& state)
{
    Fixture f;
    testing::ScriptedDialogHost host;
    // The file path is stored as the printer's name, which sends the pages to a PDF; every pass
    // writes to the same path.
    f.printerName(f.dir.filePath(QStringLiteral("fatura.pdf")));
    for (auto _ : state) {
        f.print("Y");
        host.clear();
    }
    report(state, 10);
}

void composeOnly(benchmark::State& state)
{
    Fixture f;
    testing::ScriptedDialogHost host;
    // While this object lives, opening Tfmailsend yields no form, so the composed pages end here
    // without a window. It must be in place before the first print.
    vx::ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [](const vx::FormOptions&) -> QWidget* { return nullptr; });
    for (auto _ : state) {
        f.print("M");
        host.clear();
    }
    // A limit of 0 means there is none: this run is the anchor for the other two.
    report(state, 0);
}

void setup()
{
    // Wall time: the character route waits on its writes.
    vx::bench::registerBenchmark("characterRoute", characterRoute)->Unit(benchmark::kMillisecond)->UseRealTime();
    vx::bench::registerBenchmark("pdfRoute", pdfRoute)->Unit(benchmark::kMillisecond)->UseRealTime();
    vx::bench::registerBenchmark("composeOnly", composeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
}

[[maybe_unused]] const bool registered = vx::bench::addFile("formyazdir", setup);

} // namespace
