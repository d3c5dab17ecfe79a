// The stock-document form headless over 1,000,000 STOKHAR rows: a 200-line sales invoice
// with one serial number a line opened to its entry page with the item names (limit 150 ms),
// and a column exit on one of its lines: the item typed (code check, last price, item values,
// the names of the lines) and the quantity left (balance warning, totals of the 200 lines;
// limit 15 ms). Anchors: the invoice's header, lines, serials and item names read by bare
// Qt SQL; for the exit, the same item, price and balance statements by bare Qt SQL.
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// The fill, the check after opening and the serial rows share this count, so the invoice has one
// serial a line.
constexpr int kLines = 200;
constexpr int kProducts = 2000;

// Builds one large invoice, FISNO 1, among many small ones. The bulk rows are committed before the
// delivered rows are copied and the statistics are taken.
void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    // Rows 1 to 200 belong to document 1. From row 201 on the number is 1 + I / 10, which starts
    // at 21, so no later row falls into the large invoice.
    db.exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, "
            "FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU) "
                + numbers(rows)
                + QStringLiteral("SELECT I, I, CASE WHEN I<=%1 THEN 1 ELSE 1 + I / 10 END, 0, 'Satış',"
                                 " 'S' || CAST(I % %2 AS VARCHAR(10)), 'D1', CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
                                 " 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10, :TARIH, 'C1' FROM N")
                      .arg(kLines)
                      .arg(kProducts),
            {{"TARIH", tarih}});
    db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) " + numbers(kLines)
            + "SELECT I, 'N' || CAST(I AS VARCHAR(10)), '', 0 FROM N");
    vx::bench::fillItems(db, kProducts);
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DEPOKOD, GC, MD, KAPALI, OFISNO, AFIS, DOVKOD) "
            "VALUES (1, 'Satış', 'FT-1', :T, 'C1', 'D1', 'C', 'M', 'H', 0, 0, 'TL')",
            {{"T", tarih}});
    vx::bench::fillDocumentBasics(db);
    t.commit();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0046','0047','0050','0057')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET')");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockDocumentTables(),
                           fill);
}

// The form's own connection, so the anchors read the same database without the layers above Qt
// SQL.
QSqlDatabase bare(vx::Database& db)
{
    return QSqlDatabase::database(db.connectionName());
}

// Reads the header, the lines, the serials and the item names, and returns the sum of what
// bareRead gives, so that the caller has a result to keep alive.
int bareOpen(vx::Database& db)
{
    QSqlDatabase q = bare(db);
    int n = 0;
    for (const char* sql : {"SELECT * FROM STKFIS WHERE FISNO=1",
                            "SELECT * FROM STOKHAR WHERE COALESCE(REFNOK,0)=0 AND FISNO=1 ORDER BY SIRANO",
                            "SELECT S.* FROM STOKHAR_SNO S, STOKHAR H WHERE S.STHARREFNO=H.REFNO AND H.FISNO=1",
                            "SELECT STOKKOD, CINSI FROM STOK WHERE STOKKOD IN (SELECT STOKKOD FROM STOKHAR WHERE FISNO=1)"}) {
        QSqlQuery r(q);
        r.exec(QString::fromLatin1(sql));
        n += vx::bench::bareRead(r);
    }
    return n;
}

// Runs the item check, last price, item values and balance for S7, one of the two items the timed
// exit types. The balance adds entries (G) and subtracts the other rows.
int bareExit(vx::Database& db)
{
    QSqlDatabase q = bare(db);
    int n = 0;
    for (const char* sql : {"SELECT count(*) FROM STOK WHERE STOKKOD='S7'",
                            "SELECT FIYAT FROM STOKF WHERE FCINS='S' AND STOKKOD='S7' ORDER BY TARIH DESC LIMIT 1",
                            "SELECT KDV,AKUGUC,AKUADET,KAPASITE FROM STOK WHERE STOKKOD='S7'",
                            "SELECT COALESCE(SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN ELSE -MIKTAR*BCARPAN END),0) "
                            "FROM STOKHAR WHERE STOKKOD='S7' AND DEPOKOD='D1'"}) {
        QSqlQuery r(q);
        r.exec(QString::fromLatin1(sql));
        n += vx::bench::bareRead(r);
    }
    return n;
}

// A round opens the form on document 1 and closes it again. The closing and the checks stay
// outside the time taken.
void open(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::Turetimhar* form = vx::furetimharAc("04", "0050", false, 1, QString(), false, nullptr);
        // Read before the clock stops, so that a count the set has put off is paid for in the
        // time.
        const int lines = form->stokharu.RecordCount();
        ours.push_back(w.ms());
        // An empty item name or a missing line would mean that less work was timed than the limit
        // is meant for.
        if (lines != kLines || form->stokharu.FieldByName("STOKADI").asString().isEmpty()) state.SkipWithError("no lines");
        form->btncancel->click();
        delete form;
        vx::bench::Stopwatch a;
        // The result is passed on so that the compiler cannot drop the reads.
        benchmark::DoNotOptimize(bareOpen(f->db()));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

void columnExit(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    // One form serves all rounds, so the time holds the two column exits and not the opening.
    vx::Turetimhar* form = vx::furetimharAc("04", "0050", false, 1, QString(), false, nullptr);
    vx::DataSet& s = form->stokharu;
    s.Locate(QStringLiteral("REFNO"), QVariant(100));
    std::vector<double> ours, anchors;
    int i = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // Edit does nothing when the line is still being edited, so it may be called before either
        // value whatever the exit before it left behind.
        s.Edit();
        // The item alternates, S8 in the first round and S7 in the second, so the exit meets a
        // changed code each time.
        s.FieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("S%1").arg(7 + (++i % 2)));
        form->DBGrid2ColExit(QStringLiteral("STOKKOD"));
        s.Edit();
        // The quantity runs through 2, 3, 4, 5, 1 as i counts up, so it too differs from the round
        // before.
        s.FieldByName(QStringLiteral("MIKTAR")).setValue(1 + i % 5);
        form->DBGrid2ColExit(QStringLiteral("MIKTAR"));
        ours.push_back(w.ms());
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(bareExit(f->db()));
        anchors.push_back(a.ms());
    }
    // The exits must have carried the line totals into the header; otherwise the timed work was
    // not the whole of it.
    if (form->stkfis.FieldByName(QStringLiteral("TOPTUTAR")).asFloat() <= 0) state.SkipWithError("no totals");
    // The edits were made for timing and are dropped here, before the form goes.
    form->btncancel->click();
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
}

void setup()
{
    // Registered first, since both benchmarks open the form by its codes.
    vx::registerStockDocsForms();
    vx::bench::registerForms({{"open200", open}, {"columnExit", columnExit}}, 20);
}

// Runs the registration while the program starts; the value itself is not read.
[[maybe_unused]] const bool registered = vx::bench::addFile("uretimhar", setup);

} // namespace
