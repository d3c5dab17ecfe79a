// Quotations headless: the totals engine over 1,000 lines (limit 5 ms) against the same
// line sums by DataSet::sums; the save of a 200-line quotation whose 20 package lines expand
// into 10 components each (limit 150 ms SQLite, 400 ms PostgreSQL) against the 400 rows
// inserted by bare Qt SQL in one transaction, and the same save with the save rules on (stock
// cards, floor prices, revision copy; limit 200 ms SQLite, 500 ms PostgreSQL); the product picker over 100,000 stock cards,
// its first screen (limit 300 ms) against the bare first page of the list, and a typed
// quantity (limit 50 ms).
#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "orders/teklifstoksecim.h"
#include "quotations/registerforms.h"
#include "quotations/teklif.h"
#include "quotations/teklifhesap.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// A save leaves 200 lines plus 20 * 10 = 200 components, and these 400 rows are what the anchor
// inserts. The seeding's SQL also has the 20 packages and the 10 components as plain numbers, so a
// change of kPackages or kComponents has to be made there too. kCards bounds the codes the picker
// run types.
constexpr int kTotalsLines = 1000;
constexpr int kSaveLines = 200;
constexpr int kPackages = 20;
constexpr int kComponents = 10;
constexpr int kCards = 100000;

void fill(vx::Database& db)
{
    const QDateTime tarih(QDate(2024, 3, 1), QTime(0, 0));
    // Kept open for the loop below, which reads both table definitions from it. The revision
    // tables are derived from them, so they follow the columns of TEKLIF and TEKHAR.
    const auto sysdef = vx::testing::openSysdef();
    for (const char* table : {"TEKLIF", "TEKHAR"})
        vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, table)));
    vx::Transaction t(db);
    // Card 25 is S25 in group G25 with A4 and B1. Only the first 20 cards are of type 'P', the
    // same ones that get components below: component row 15 ties S1015 to package S2.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1, OK1, OK2, KDV, STOKTIPI) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 'G' || CAST(I % 50 AS "
              "VARCHAR(10)), 'A' || CAST(I % 7 AS VARCHAR(10)), 'B' || CAST(I % 3 AS VARCHAR(10)), 18, "
              "CASE WHEN I <= 20 THEN 'P' ELSE 'M' END FROM N");
    // Packages S1..S20, each of ten components.
    db.exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) " + numbers(kPackages * kComponents)
            + "SELECT 'S' || CAST(1 + (I - 1) / 10 AS VARCHAR(10)), 'S' || CAST(1000 + I AS VARCHAR(10)), 2, 0.1 FROM N");
    // Number 1 is the quotation that saveRounds opens; the lines below refer to it by FISNO.
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DOVKOD, FKDV, TAKIPTE) "
            "VALUES (1, 'Verilen', 'TK-1', :T, 'C1', 'TL', 18, 'E')",
            {{"T", tarih}});
    // 200 lines: the first 20 the packages.
    db.exec("INSERT INTO TEKHAR (REFNO, REFNOK, FISNO, FISTURU, TARIH, MD, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, TUTAR, "
            "TUTARTL, KDV, ISKONTO, ISKONTO2, ISKONTO3) "
                + numbers(kSaveLines)
                + "SELECT I, 0, 1, 'Verilen', :T, 'M', 'S' || CAST(I AS VARCHAR(10)), 2, 'ADET', 10, 'TL', 20, 20, 18, "
                  "5, 0, 0 FROM N",
            {{"T", tarih}});
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Deneme Ltd')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '18')");
    t.commit();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0151','0152','0156','0157','0158','0159','0161')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TEKLIF','L_TEKHAR','L_GORUSMELER','L_STOKTEKLIF','L_STOKSIPARIS')");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KART", "KARTADRES", "KARTISK", "KARTISKV", "STOK", "STOKPAKET", "DOVIZ", "KUR", "PERS", "TEKPROJE", "TEKNIKT", "NUMARATORM", "NUMARATORH", "TEKLIF", "TEKHAR", "GORUSMELER", "BELGE", "NOTYAZ", "SERVIS"}),
                           fill);
}

// Gives the Qt handle of the connection the Database already has and opens no second one. What the
// anchors do therefore runs on the connection the forms use.
QSqlDatabase bare(vx::Database& db)
{
    return QSqlDatabase::database(db.connectionName());
}

// TL comes first and D second; totals1000 gives each tenth line the currency D, so the totals meet
// both.
void session()
{
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().DovizKodlari[1] = QStringLiteral("D");
    vx::session().TutarOndalik = 2;
}

void totals1000(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    vx::DataSet teklif, tekhar;
    // The data sets get the fields of their tables, and the rows are then put in by hand, so the
    // totals are computed over lines held in memory.
    vx::u4AlanlariYapBag(QStringLiteral("TEKLIF"), teklif, f->db());
    vx::u4AlanlariYapBag(QStringLiteral("TEKHAR"), tekhar, f->db());
    teklif.Open();
    tekhar.Open();
    // Leaves the header on a new record, so that its fields can be set here and the engine has a
    // row to write the totals to.
    teklif.Append();
    teklif.FieldByName(QStringLiteral("FKDV")).setValue(18);
    teklif.FieldByName(QStringLiteral("FISKONTO")).setValue(5);
    teklif.FieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
    {
        // Holds back the data set's events while the lines go in and ends with the block, so they
        // are back before the totals engine is built.
        auto quiet = tekhar.suspendEvents();
        for (int i = 0; i < kTotalsLines; ++i) {
            vx::DataSet::Row r(tekhar.fieldCount());
            const auto set = [&](const char* a, const QVariant& v) { r[tekhar.FieldByName(QLatin1String(a)).index()] = v; };
            set("TUTAR", 10.0 + i);
            set("TUTARTL", i % 10 == 0 ? (10.0 + i) * 30 : 10.0 + i);
            set("NETTUTARD", 9.0 + i);
            set("DOVKOD", i % 10 == 0 ? QStringLiteral("D") : QStringLiteral("TL"));
            set("KDV", i % 3 == 0 ? 8 : 18);
            set("ISKONTO", double(i % 5));
            set("ISKONTO2", 0.0);
            set("ISKONTO3", 0.0);
            tekhar.appendRow(r);
        }
    }
    vx::TeklifHesap hesap(teklif, tekhar, f->db(), vx::TeklifHesapAyari{});
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        hesap.TeklifToplamHesapla();
        ours.push_back(w.ms());
        // A total of zero would mean that the engine passed over the lines; the time would then
        // stand for nothing.
        if (teklif.FieldByName(QStringLiteral("GENTOP")).asFloat() <= 0) state.SkipWithError("no total");
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(tekhar.sums({QStringLiteral("TUTARTL"), QStringLiteral("NETTUTARD"), QStringLiteral("TUTAR")}));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

// The bare form of the save: the 400 rows inserted and the 200 numbers drawn.
void bareSave(vx::Database& db, int round)
{
    // Runs on the form's own connection, so the form must have ended its transaction before this
    // one begins.
    QSqlDatabase q = bare(db);
    q.transaction();
    QSqlQuery l(q);
    l.prepare("INSERT INTO TEKHAR (REFNO, REFNOK, FISNO, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, KDV, TUTAR, TUTARTL) VALUES "
              "(?, 0, 1, ?, 2, 'ADET', 10, 'TL', 18, 20, 20)");
    for (int i = 0; i < kSaveLines + kPackages * kComponents; ++i) {
        // The numbers start far above the seeded ones and leave 1,000 to each round, of which 400
        // are used. Row 5 of round 3 is 100003005.
        l.addBindValue(1e8 + round * 1000.0 + i);
        l.addBindValue(QStringLiteral("S%1").arg(i));
        l.exec();
    }
    // The rows are taken back, so TEKHAR stays as the form saved it. Committed, they would add 400
    // lines with REFNOK 0 to quotation 1, and the next save and the counts after the loop would
    // find them.
    q.rollback();
}

// Saves quotation 1 once a round; with the save rules on, every line's stock card values
// are taken (the cards give purchase and floor prices) and each save's "U" copy is checked.
void saveRounds(benchmark::State& state, const char* engine, bool kurallar)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    vx::Database& db = f->db();
    // Sets a parameter by deleting it and inserting it again, so it never stands there twice. An
    // empty value only deletes, which is how the rules are switched off at the end.
    const auto par = [&db](const char* kod, const char* deger) {
        db.exec("DELETE FROM PARL WHERE PARKOD=:K", {{"K", QString::fromLatin1(kod)}});
        if (*deger) db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('TEKLIF', :K, :D)",
                            {{"K", QString::fromLatin1(kod)}, {"D", QString::fromUtf8(deger)}});
    };
    if (kurallar) {
        // The rules, the cards' prices and the cleared lines are put in place before the form is
        // opened, so the form starts from them.
        par("TEKGIRFIYAT", "E");
        par("STK_DIPFIYAT_KO", "Kullanıcıyı uyar");
        // The floor of 1 lies under the lines' price of 10.
        db.exec("UPDATE STOK SET GIRFIYAT=4, GIRPCNS='TL', DIPFIYAT=1, SATPCNS='TL', TEKGRUP1='G', ALISKATSAYI=1.2 "
                "WHERE STOKKOD IN (SELECT STOKKOD FROM TEKHAR)");
        // Cleared so that the check after the loop can tell values written by a save from values
        // that were there before.
        db.exec("UPDATE TEKHAR SET STOKKODOLD=NULL, GIRFIYAT=0, DIPFIYAT=0");
    }
    // Counted before the first save: the table may already hold copies, and only the difference
    // belongs to this run.
    const int logOnce = db.scalar(QStringLiteral("select count(*) from TEKLIF_LOG where LOGTIP='U'")).toInt();
    vx::Tfteklif* form = vx::teklifAc(false, false, QStringLiteral("FISNO=1"), 0, QStringLiteral("1"), QString(),
                                      QDateTime(QDate(2024, 3, 15), QTime(0, 0)), nullptr, QStringLiteral("Verilen"));
    std::vector<double> ours, anchors;
    int round = 0;
    for (auto _ : state) {
        // Going into edit is not timed; the click on btnpost is the whole measured save.
        form->btnedit->click();
        vx::bench::Stopwatch w;
        form->btnpost->click();
        ours.push_back(w.ms());
        // A click returns nothing, so the outcome is asked from the form.
        if (form->lastSave() != vx::RecordCycle::Result::Done) state.SkipWithError("not saved");
        vx::bench::Stopwatch a;
        // round counts the saves too, and the check on the revision copies below relies on one
        // save per round.
        bareSave(db, ++round);
        anchors.push_back(a.ms());
    }
    // The count must still be 200 after all rounds. A save that added components without removing
    // the old ones would give 400 after the second.
    if (db.scalar(QStringLiteral("select count(*) from TEKHAR where REFNOK>0")).toInt() != kPackages * kComponents)
        state.SkipWithError("components not regenerated");
    if (kurallar) {
        // 4 and 1 are the prices given to the cards above; all 200 lines must have taken them,
        // together with the item code.
        if (db.scalar(QStringLiteral("select count(*) from TEKHAR where REFNOK=0 and GIRFIYAT=4 and DIPFIYAT=1 and "
                                     "STOKKODOLD=STOKKOD"))
                .toInt()
            != kSaveLines)
            state.SkipWithError("lines not enriched");
        if (db.scalar(QStringLiteral("select count(*) from TEKLIF_LOG where LOGTIP='U'")).toInt() - logOnce != round)
            state.SkipWithError("no revision copy per save");
        // Both parameters are removed again, so the rules do not stay on in this database after
        // the run.
        par("TEKGIRFIYAT", "");
        par("STK_DIPFIYAT_KO", "");
    }
    // teklifAc hands back a plain pointer, and the form is deleted here, while the session scope
    // and the dialog host still exist.
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
}

void save200(benchmark::State& state, const char* engine)
{
    saveRounds(state, engine, false);
}

// The same save with the stock-card enrichment, the floor check, the totals, the revision
// copy and the package expansion (limit 200 ms SQLite, 500 ms PostgreSQL).
void saveRules200(benchmark::State& state, const char* engine)
{
    saveRounds(state, engine, true);
}

int barePage(vx::Database& db)
{
    // Reads the first 200 cards in the sorted order, which sets the picker against a single page
    // and not the whole table of 100,000.
    QSqlQuery r(bare(db));
    r.prepare("SELECT STOKKOD, CINSI, BIRIM, MARKA, SGRUP1, OK1, OK2 FROM STOK ORDER BY SGRUP1, OK1, OK2, STOKKOD "
              "LIMIT 200");
    return vx::bench::bareRead(r);
}

void pickerFirst(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // The picker is built anew in each round within the measured time, so construction and
        // first filling count together.
        vx::TfTeklifStokSecim p;
        p.FormShow();
        ours.push_back(w.ms());
        if (p.stok.RecordCount() == 0) state.SkipWithError("empty list");
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(barePage(f->db()));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

void pickerType(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    // One picker serves all rounds, so the quantities typed earlier stay in it while further ones
    // are added.
    vx::TfTeklifStokSecim p;
    p.FormShow();
    std::vector<double> ours, anchors;
    int n = 0;
    for (auto _ : state) {
        // Steps of 7919 spread the codes over the cards: S1, S7920, S15839 and so on. As 7919
        // shares no factor with 100,000, no code comes twice before all have been used.
        const QString kod = QStringLiteral("S%1").arg(1 + (n * 7919) % kCards);
        vx::bench::Stopwatch w;
        // n grows only here, after the code was formed from its old value: S1 gets quantity 1 and
        // S7920 gets 2. The quantities differ in each round, so the check below cannot pass on an
        // earlier one.
        p.MiktarYaz(kod, ++n);
        ours.push_back(w.ms());
        if (p.Miktar(kod) != n) state.SkipWithError("quantity not kept");
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(barePage(f->db()));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
}

void setup()
{
    // The forms are registered once for all the benchmarks, before any of them runs.
    vx::registerQuotationsForms();
    vx::bench::registerForms({{"totals1000", totals1000},
                              {"save200", save200},
                              {"saveRules200", saveRules200},
                              {"pickerFirst", pickerFirst},
                              {"pickerType", pickerType}},
                             20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("teklif", setup);

} // namespace
