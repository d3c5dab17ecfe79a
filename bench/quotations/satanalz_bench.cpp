// The actuals of one sales target at size: 200,000 quotations with a line each and 200,000 sales
// and return invoices with a line each, of 20 salespersons over two years.
// - Teklif, Fatura: an amount target's monthly actuals (one grouped query); "limit_ms" 300.
// - TeklifUrun, FaturaUrun: a product target's (lines joined to their headers); "limit_ms" 300.
// Anchor, in the same run: a bare count of the source's headers of that year through Qt SQL.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "quotations/pers_satanlz.h"

#include "benchsupport.h"

namespace {

// The day handed to the bench runner, in the middle of the year the target asks for.
const QDate kBugun(2024, 6, 15);
constexpr int kAdet = 200'000;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    const vx::Dialect& d = db.dialect();
    // Offsets 0 to 364 fall in 2023 and 365 to 729 run from 1 January to 30 December 2024, so
    // about half of the rows lie in the target's year. Row 400 is dated 5 February 2024.
    const QString tarih = d.addDays(d.typedParam(QStringLiteral(":T"), u'D'), QStringLiteral("I % 730"));
    const vx::Params bas{{QStringLiteral("T"), QDateTime(QDate(2023, 1, 1), QTime(0, 0))}};
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) " + vx::bench::numbers(20)
            + "SELECT 'P' || CAST(I AS VARCHAR(4)), 'Satıcı' FROM N");
    db.exec("INSERT INTO STOK (STOKKOD, SGRUP1) " + vx::bench::numbers(500)
            + "SELECT 'S' || CAST(I AS VARCHAR(6)), 'G' || CAST(I % 10 AS VARCHAR(4)) FROM N");
    // Salesperson 1 + I % 20 gives each of the twenty 10,000 quotations. P7 gets the numbers that
    // leave 6 by 20: 6, 26, 46 and so on.
    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, HAZIRLAYAN, TARIH, GENTOP, TEKKABUL) " + vx::bench::numbers(kAdet)
                + "SELECT I, 'C1', CASE WHEN I % 10 = 0 THEN 'Alınan' ELSE 'Verilen' END, 'P' || CAST(1 + I % 20 AS VARCHAR(4)), "
                + tarih + ", I % 1000, CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END FROM N",
            bas);
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD, MIKTAR, TARIH) " + vx::bench::numbers(kAdet)
                + "SELECT I, I, 'S' || CAST(1 + I % 500 AS VARCHAR(6)), 1 + I % 7, " + tarih + " FROM N",
            bas);
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, PKODU, TARIH, GENTOP) " + vx::bench::numbers(kAdet)
                + "SELECT I, CASE WHEN I % 8 = 0 THEN 'İade alınan' ELSE 'Satış' END, 'C1', "
                  "'P' || CAST(1 + I % 20 AS VARCHAR(4)), " + tarih + ", I % 1000 FROM N",
            bas);
    // The kind is computed by the same expression as in the header, so a sale's line is never
    // marked as a return.
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, STOKKOD, MIKTAR, TARIH) " + vx::bench::numbers(kAdet)
                + "SELECT I, I, CASE WHEN I % 8 = 0 THEN 'İade alınan' ELSE 'Satış' END, "
                  "'S' || CAST(1 + I % 500 AS VARCHAR(6)), 1 + I % 7, " + tarih + " FROM N",
            bas);
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "NOLAR", "PERS", "STOK", "KUR", "TEKLIF", "TEKHAR", "STKFIS", "STOKHAR"}, fill);
}

vx::SatisHedefi hedef(const char* tur)
{
    vx::SatisHedefi h;
    h.PKODU = QStringLiteral("P7");
    h.YIL = 2024;
    h.TUR = QLatin1String(tur);
    // Only kind "M" names a product. S7 is on the lines that leave 6 by 500, and as 500 is a
    // multiple of 20 these all belong to P7: the product target finds 400 lines over the two
    // years.
    h.STOKKOD = h.TUR == QLatin1String("M") ? QStringLiteral("S7") : QStringLiteral("");
    h.SGRUP1 = QStringLiteral("");
    h.DOVKOD = vx::session().DovizKodlari[0];
    return h;
}

void actuals(benchmark::State& state, const char* engine, const char* tur, const char* kaynak, const char* tablo)
{
    const vx::SatisHedefi h = hedef(tur);
    // The firm is made by a callback, so it is the bench runner that asks for it. The first of the
    // two following callbacks is the measured call, the second its anchor.
    vx::bench::run(
        state, [engine] { return firmOf(engine); }, kBugun,
        [&](vx::Database& db, int) { return vx::gercekAylik(db, h, QLatin1String(kaynak))[1]; },
        [&](vx::Database& db, int) {
            // A table name cannot be bound as a value, so it goes in as text; the two dates are
            // bound, and the upper one is excluded.
            QSqlQuery& q = vx::bench::bare(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TARIH >= ? AND TARIH < ?")
                                                   .arg(QLatin1String(tablo)));
            q.addBindValue(db.dialect().bindValue(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
            q.addBindValue(db.dialect().bindValue(QDateTime(QDate(2025, 1, 1), QTime(0, 0))));
            vx::bench::bareExec(q);
            return 0;
        });
    state.counters["limit_ms"] = 300;
}

void teklif(benchmark::State& s, const char* e)
{
    // The source letter decides what gercekAylik reads and the table name what the anchor counts,
    // so the two have to name the same source: "T" with TEKLIF, "F" with STKFIS.
    actuals(s, e, "G", "T", "TEKLIF");
}
void fatura(benchmark::State& s, const char* e)
{
    actuals(s, e, "G", "F", "STKFIS");
}
void teklifUrun(benchmark::State& s, const char* e)
{
    // The anchor of a product target still counts the headers and not the lines, so both quotation
    // runs are set against the same statement.
    actuals(s, e, "M", "T", "TEKLIF");
}
void faturaUrun(benchmark::State& s, const char* e)
{
    actuals(s, e, "M", "F", "STKFIS");
}

void setup()
{
    vx::bench::registerAll({{"SatAnaliz/Teklif", teklif},
                            {"SatAnaliz/Fatura", fatura},
                            {"SatAnaliz/TeklifUrun", teklifUrun},
                            {"SatAnaliz/FaturaUrun", faturaUrun}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("satanalz", setup);

} // namespace
