// The order form headless over 1,000,000 STOKHAR rows: the median save of a new 50-line
// order (counter draws, totals, revision copy; limit 30 ms SQLite, 60 ms PostgreSQL) against
// the header and lines with their counters written by bare Qt SQL in one transaction; and
// the reload of the delivered quantities of a 200-line order (detay_refresh) against the
// bare grouped statement of the same sums (limit 1.5x).
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/u4numara.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// Lines of the stored order that reload200 opens. fill spreads deliveries over 20 times as many
// line numbers, so this order gets only a part of them.
constexpr int kLines = 200;
// Used by both the form's save and bareSave; the anchor's fixed total of 590 depends on it.
constexpr int kSaveLines = 50;
// Movements and product cards share this number, so the product code of each movement has a card.
constexpr int kProducts = 2000;

// Builds the data for both benchmarks: order 1 with its deliveries for the reload, and the
// customer, products and currency that a new order refers to.
void fill(vx::Database& db)
{
    // With 1,000,000 movements, 200,000 carry a line number 1 + I / 5 % 4000, which is 50 for each
    // number from 1 to 4000. Movement 995 gives 1 + 199 = 200, the last line of order 1; movement
    // 1000 gives 201, outside it. The other movements start from 1001 and so never touch order 1.
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    const auto sysdef = vx::testing::openSysdef();
    // The save also writes a revision copy, which needs these tables beside the plain ones.
    for (const char* table : {"SIPM", "SIPH"}) vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, table)));
    vx::Transaction t(db);
    // Every fifth movement delivers a line of order 1 (SIPHNO 1..200), the rest other orders'.
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, TARIH, "
            "KODU, SIPHNO) "
                + numbers(rows)
                + QStringLiteral("SELECT I, 1 + I / 10, 0, 'Satış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1', 'C', 1, 1,"
                                 " 'ADET', :TARIH, 'C1', CASE WHEN I % 5 = 0 THEN 1 + I / 5 % %2 ELSE 1000 + I END FROM N")
                      .arg(kProducts)
                      .arg(kLines * 20),
            {{"TARIH", tarih}});
    // Codes run from S0 to S1999, the same range as I % 2000 in the movements. The new orders use
    // S0 to S49.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 18, 10, 'TL' FROM N");
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, TERMINTAR, KODU, KAPALI, SIPONAY, DOVKOD, FKDV) "
            "VALUES (1, 'Alınan', 'SP-1', :T, :T, 'C1', 'H', 'Sevkedilebilir', 'TL', 18)",
            {{"T", tarih}});
    // The quantity of 100,000 stays far above the 50 delivered per line at full size, so no line
    // is fully delivered. Delivered quantities are stored as 0, so a positive one after the reload
    // has come from the movements.
    db.exec("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, DOVKUR, "
            "KDV, KDVDAH, DURUM, KAPALI, REZERVE, TESLIMEDILEN, VERILEN) "
                + numbers(kLines)
                + "SELECT I, I, 1, 'Alınan', 'C1', :T, 'S' || CAST(I AS VARCHAR(10)), 100000, 'ADET', 10, 'TL', 1, 18, "
                  "'H', 'S', 'H', 'H', 0, 0 FROM N",
            {{"T", tarih}});
    // C1 is the customer of the movements, of order 1 and of the orders that save50 enters.
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('C1', 'Deneme Ltd', 30)");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '18')");
    t.commit();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
    // Comes last, so the planner's statistics describe the loaded tables and not empty ones.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DOVIZ", "KUR", "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "BELGE", "NOTYAZ", "RENK", "GORUSMELER"}),
                           fill);
}

// Looks the connection up by name, so the anchors run on the very connection the forms use and not
// on a second one.
QSqlDatabase bare(vx::Database& db)
{
    return QSqlDatabase::database(db.connectionName());
}

// The bare form of the save: the counters drawn, the header and 50 lines inserted.
void bareSave(vx::Database& db, int round)
{
    // Everything below happens in one transaction that is rolled back at the end.
    QSqlDatabase q = bare(db);
    q.transaction();
    QSqlQuery c(q);
    c.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO");
    // Raises a counter and reads its new value in a single statement. The query is prepared once
    // and bound again for each draw.
    const auto draw = [&c](const char* flag) {
        c.addBindValue(QString::fromLatin1(flag));
        c.exec();
        c.next();
        return c.value(0).toDouble();
    };
    // The large offset keeps the anchor's order numbers away from those the form saves.
    const double sipno = draw("SIPNO") + 1e7 + round;
    QSqlQuery h(q);
    h.prepare("INSERT INTO SIPM (SIPNO, FISTURU, TARIH, KODU, KAPALI, DOVKOD, GENTOP) VALUES (?, 'Alınan', ?, 'C1', 'H', "
              "'TL', ?)");
    h.addBindValue(sipno);
    h.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // 50 lines at 10 make 500, and 18 percent tax brings that to 590.
    h.addBindValue(590.0);
    h.exec();
    QSqlQuery l(q);
    l.prepare("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, KDV, TUTAR) VALUES "
              "(?, ?, ?, ?, 1, 'ADET', 10, 'TL', 18, 10)");
    for (int i = 0; i < kSaveLines; ++i) {
        // If the counter gives 201 in round 1, the first line gets 201 + 10,000,000 + 100 + 0 =
        // 10,000,301. The counter and i both rise by one per line, so the next gets 10,000,303 and
        // numbers within a round never repeat.
        const double no = draw("SIPHNO") + 1e7 + round * 100 + i;
        l.addBindValue(no);
        l.addBindValue(no);
        l.addBindValue(sipno);
        l.addBindValue(QStringLiteral("S%1").arg(i));
        l.exec();
    }
    // Takes back the rows and the counter steps, so the anchor leaves nothing for the form's next
    // save to run into.
    q.rollback();
}

// Enters a new order through the form in each pass and times only its save, then times bareSave on
// the same connection. Medians of both series are reported.
void save50(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    // Called once for each of the two counters that bareSave also draws from, before the form
    // opens and outside the timed part.
    vx::u4NumaraAlBag(QStringLiteral("SIPNO"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"), f->db());
    vx::u4NumaraAlBag(QStringLiteral("SIPHNO"), QStringLiteral("SIPH"), QStringLiteral("SIPHNO"), f->db());
    vx::Tfsiparis* form = vx::siparisAc(false, false, false, 0, QString(), nullptr, 0, QStringLiteral("Alınan"), false);
    std::vector<double> ours, anchors;
    int round = 0;
    for (auto _ : state) {
        // Entering the header and the 50 lines goes through the data sets but is not timed.
        form->btnyeni->click();
        form->sipm.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C1"));
        for (int i = 0; i < kSaveLines; ++i) {
            form->siph.Append();
            form->siph.FieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("S%1").arg(i));
            form->siph.FieldByName(QStringLiteral("FIYAT")).setValue(10);
            form->siph.Post();
        }
        // The watch covers just the click on the save button, whose handlers finish before click()
        // returns.
        vx::bench::Stopwatch w;
        form->btnpost->click();
        ours.push_back(w.ms());
        if (form->lastSave() != vx::RecordCycle::Result::Done) state.SkipWithError("not saved");
        vx::bench::Stopwatch a;
        // round starts at 1 and rises with each pass, which shifts the anchor's numbers each time.
        bareSave(f->db(), ++round);
        anchors.push_back(a.ms());
    }
    // The form goes while the session, the dialog host and the firm it was opened with are still
    // there.
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
}

// Sums the movements per line of order 1, counting only those whose REFNOK is 0 or null, and reads
// the result to its end.
int bareGrouped(vx::Database& db)
{
    QSqlQuery r(bare(db));
    r.prepare("SELECT SIPHNO, SUM(MIKTAR*BCARPAN) FROM STOKHAR WHERE SIPHNO IN (SELECT SIPHNO FROM SIPH WHERE SIPNO=1) "
              "AND COALESCE(REFNOK,0)=0 GROUP BY SIPHNO");
    return vx::bench::bareRead(r);
}

// Opens order 1 once and reloads its delivered quantities in each pass, so opening the form is not
// part of the figures.
void reload200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    vx::Tfsiparis* form = vx::siparisAc(false, false, false, 1, QString(), nullptr, 0, QString(), false);
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        form->detay_refresh();
        ours.push_back(w.ms());
        // Guards against timing an empty reload: all 200 lines must be there, and the current one
        // must show a delivery.
        if (form->siph.RecordCount() != kLines || form->siph.FieldByName(QStringLiteral("TESLIMEDILEN")).asFloat() <= 0)
            state.SkipWithError("no deliveries");
        vx::bench::Stopwatch a;
        // Uses the returned value, so the compiler cannot treat the call's result as dead.
        benchmark::DoNotOptimize(bareGrouped(f->db()));
        anchors.push_back(a.ms());
    }
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
}

void setup()
{
    // The forms are registered before the benchmarks that open them.
    vx::registerOrdersForms();
    vx::bench::registerForms({{"save50", save50}, {"reload200", reload200}}, 20);
}

// Runs at program start and hands setup over under the name siparis; the constant itself is not
// read.
[[maybe_unused]] const bool registered = vx::bench::addFile("siparis", setup);

} // namespace
