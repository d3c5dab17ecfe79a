// The order and quotation outputs at scale, on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL, in one run:
// - quotation PDF: the header and the 500 lines of a quotation read as the form holds them,
//   the shipped PDF template read from its file and the PDF written by the report engine;
//   limit 2 s; anchor: the same lines read by bare Qt SQL.
// - merged Excel: the 1,000 lines of an order (250 items, two prices each) read, merged and
//   written into a workbook through the delivered design "F_SIPXLS"; limit 300 ms; anchor:
//   the same lines read by bare Qt SQL.
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "orders/siparis.h"
#include "quotations/teklifpdf.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "reporting/layout.h"
#include "reporting/reportengine.h"
#include "reporting/xlsxtemplate.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

using vx::bench::numbers;

// The line counts size the seeded quotation and the seeded order. The order's 1,000 lines go over
// 250 items, so each item comes four times, twice at each of two prices. The two limits are in
// milliseconds; they are reported beside the medians and decide the over_limit counter.
constexpr int kQuotationLines = 500;
constexpr int kOrderLines = 1000;
constexpr double kPdfLimitMs = 2000;
constexpr double kExcelLimitMs = 300;
const QDateTime kDay(QDate(2024, 3, 1), QTime(0, 0));

void fill(vx::Database& db)
{
    // The excel run looks this design up by its code and skips itself when the row is not there.
    vx::testing::copyDeliveredRows(db, QStringLiteral("YRAPHARM"), QStringLiteral("RKODU='F_SIPXLS'"));
    vx::Transaction t(db);
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Ltd.')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Deneme Ltd')");
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, TEKLIFKONU, GENTOP, DOVKOD) VALUES "
            "(1, 'Verilen', 'TK-1', 'C1', :T, 'Kazan dairesi', 123456.78, 'TL')",
            {{"T", kDay}});
    db.exec(numbers(kQuotationLines) +
                QStringLiteral("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, ACIKLAMA, MIKTAR, BIRIM, FIYAT, TUTAR, "
                               "DOVKOD, TARIH, FISTURU) SELECT I, 1, 0, 'S' || CAST(I % 250 AS VARCHAR(10)), "
                               "'Paslanmaz vida M' || CAST(I % 12 AS VARCHAR(10)), 1 + I % 9, 'ADET', 2.5 + I % 7, "
                               "(1 + I % 9) * (2.5 + I % 7), 'TL', :T, 'Verilen' FROM N"),
            {{"T", kDay}});
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, TARIH, DOVKOD) VALUES (1, 'Verilen', 'SV-1', 'C1', :T, 'TL')",
            {{"T", kDay}});
    db.exec(numbers(kOrderLines) +
                QStringLiteral("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, STOKKOD, ACIKLAMA, MIKTAR, BIRIM, FIYAT, TUTAR, "
                               "TUTARTL, DOVKOD, TARIH, FISTURU) SELECT I, 1, I, 'S' || CAST(I % 250 AS VARCHAR(10)), "
                               "'Satır', 1 + I % 5, 'ADET', 10 + (I / 250) % 2, (1 + I % 5) * (10 + (I / 250) % 2), "
                               "(1 + I % 5) * (10 + (I / 250) % 2), 'TL', :T, 'Verilen' FROM N"),
            {{"T", kDay}});
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* makeFirm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "YRAPHAR", "YRAPHARM", "SERVIS", "KART",
                            "TEKLIF", "TEKHAR", "SIPM", "SIPH"},
                           fill);
}

// One run's time, and the anchor's: the same lines read by bare Qt SQL.
void timed(benchmark::State& st, vx::Database& db, double ms, const char* sql, std::vector<double>& ours,
           std::vector<double>& anchors)
{
    // Google Benchmark takes a manual iteration time in seconds. The time handed in was read
    // before this call, so the anchor below stays out of it.
    st.SetIterationTime(ms / 1000);
    ours.push_back(ms);
    vx::bench::Stopwatch a;
    QSqlQuery q(db.handle());
    // Must be set before the query is executed; the rows are then read once from first to last
    // without Qt keeping them.
    q.setForwardOnly(true);
    q.exec(QString::fromLatin1(sql));
    benchmark::DoNotOptimize(vx::bench::bareRead(q));
    anchors.push_back(a.ms());
}

QString templatePath()
{
    // The directory is a macro that has to expand to a string literal, because the compiler joins
    // it with the file name.
    return QStringLiteral(VX_SYSDEF_REPORT_DIR "/teklif.fr3");
}

void pdf(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return makeFirm(engine); }, kDay.date(), [&](benchmark::State& st, vx::Database& db) {
        // Lives through all rounds and removes its files when it goes out of scope. Each round
        // writes the PDF to the same name.
        QTemporaryDir dir;
        std::vector<double> ours, anchors;
        int pages = 0;
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            // The data sets are opened anew in each round, so reading the quotation from the
            // database is part of the measured time.
            vx::QueryDataSet teklif(nullptr);
            teklif.Connection = &db;
            teklif.SQL = QStringLiteral("select * from TEKLIF where FISNO=1");
            teklif.Open();
            vx::QueryDataSet tekhar(nullptr);
            tekhar.Connection = &db;
            tekhar.SQL = QStringLiteral("select * from TEKHAR where FISNO=1 and REFNOK=0 order by REFNO");
            tekhar.Open();
            vx::RaporDizayni d;
            QString hata;
            // The template is read and parsed inside the measured time as well. When that fails,
            // the reader's own message becomes the reason for the skip.
            if (!vx::tasarimDosyasiOku(templatePath(), QStringLiteral("TEKLIFPDF"), d, hata))
                st.SkipWithError(hata.toStdString().c_str());
            // The engine gets the data sets by pointer, under the names the template's fields
            // refer to. They are declared before it and so outlive it.
            vx::ReportEngine e(d, {{QStringLiteral("frxDBteklif"), &teklif}, {QStringLiteral("frxDBtekhar"), &tekhar}});
            // The pages come from build(), so it has to run before the PDF is written and the
            // pages are counted.
            e.build();
            e.writePdf(dir.filePath(QStringLiteral("teklif.pdf")));
            pages = int(e.pages().size());
            // w.ms() is evaluated as an argument, before timed() starts the anchor.
            timed(st, db, w.ms(), "SELECT * FROM TEKHAR WHERE FISNO=1 AND REFNOK=0 ORDER BY REFNO", ours, anchors);
        }
        vx::bench::reportMedians(st, ours, anchors);
        st.counters["limit_ms"] = kPdfLimitMs;
        // Going over the limit only sets this counter to 1; the run itself still counts.
        st.counters["over_limit"] = vx::bench::median(ours) > kPdfLimitMs ? 1 : 0;
        st.counters["pages"] = pages;
    });
}

void excel(benchmark::State& state, const char* engine)
{
    vx::bench::onFirm(state, [engine] { return makeFirm(engine); }, kDay.date(), [&](benchmark::State& st, vx::Database& db) {
        QTemporaryDir dir;
        const QString sablon = dir.filePath(QStringLiteral("siparis.xlsx"));
        {
            // An empty workbook with one sheet serves as the template. workbook_close writes the
            // file and frees the workbook, so wb must not be used after it; the block keeps it out
            // of reach.
            lxw_workbook* wb = workbook_new(sablon.toUtf8().constData());
            workbook_add_worksheet(wb, "Sipariş");
            workbook_close(wb);
        }
        // Looked up once, before the rounds, as the design stays the same. Its cells are read
        // again in each round and so are part of the time.
        const auto header = vx::findLayoutHeader(db, QStringLiteral("F_SIPXLS"), QString());
        if (!header) {
            st.SkipWithError("F_SIPXLS missing");
            return;
        }
        std::vector<double> ours, anchors;
        int rows = 0;
        for (auto _ : st) {
            const QString hedef = dir.filePath(QStringLiteral("SV-1.xlsx"));
            // QFile::copy does not overwrite an existing file. Without the removal the second
            // round would keep the workbook filled by the first. Both steps come before the
            // stopwatch.
            QFile::remove(hedef);
            QFile::copy(sablon, hedef);
            vx::bench::Stopwatch w;
            vx::QueryDataSet sipm(nullptr);
            sipm.Connection = &db;
            sipm.SQL = QStringLiteral("select * from SIPM where SIPNO=1");
            sipm.Open();
            vx::QueryDataSet siph(nullptr);
            siph.Connection = &db;
            siph.SQL = QStringLiteral("select * from SIPH where SIPNO=1 order by SIRANO");
            siph.Open();
            vx::DataSet birlesik;
            // Takes the order's lines from siph and leaves the merged ones in birlesik, which is
            // new in each round and so starts empty.
            vx::siparisSatirlariniBirlestir(siph, birlesik);
            rows = birlesik.RecordCount();
            vx::XlsxTemplate book(hedef);
            // The name SIPH is given to the merged lines and not to the data set read from the
            // table, so a cell of the design that asks for SIPH sees the merged rows.
            vx::PrintOwner owner{nullptr, {{QStringLiteral("SIPM"), &sipm}, {QStringLiteral("SIPH"), &birlesik}}};
            vx::ExcelFillInput in;
            // The input holds only pointers; the data sets and the owner have to stay alive until
            // the cells are filled.
            in.detail = &birlesik;
            in.master = &sipm;
            in.owner = &owner;
            // Opened before the cells are filled and closed again at the end of the round, so each
            // round pays for reading it. The closing still counts in the time, as w.ms() is read
            // after it.
            vx::dbDeri().servis().Open();
            vx::excelHucreleriDoldur(book, vx::readLayoutCells(db, *header, QStringLiteral("DOKTIP"), true), in);
            // Saving belongs to the measured work: the limit is for the finished file and not only
            // for the filled cells.
            book.save();
            vx::dbDeri().servis().Close();
            timed(st, db, w.ms(), "SELECT * FROM SIPH WHERE SIPNO=1 ORDER BY SIRANO", ours, anchors);
        }
        vx::bench::reportMedians(st, ours, anchors);
        st.counters["limit_ms"] = kExcelLimitMs;
        st.counters["over_limit"] = vx::bench::median(ours) > kExcelLimitMs ? 1 : 0;
        // The number of merged lines from the last round, to be read against the 1,000 lines of
        // the order.
        st.counters["merged_rows"] = rows;
    });
}

void setup()
{
    vx::bench::registerRuns({{"quotation pdf 500 lines", pdf, 5}, {"order merged excel 1000 lines", excel, 10}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("siparisteklifcikti", setup);

} // namespace
