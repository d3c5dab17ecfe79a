// The stock-document commands over 1,000,000 STOKHAR rows (a third of them invoiced purchases
// of 2,000 items in two currencies), headless:
// - order200: an order of 200 lines turned into a new invoice (200 SatirEkleFatura calls,
//   the totals, the save), limit 1 s; anchor: the header and the 200 lines by bare Qt SQL in
//   one transaction; `statements` counts what the form sends from its opening to its save;
// - cost200: the cost window's computation of a 200-line document by method 0, limit 300 ms;
//   anchor: the same figures the one-query-per-line way (each item's purchases, each row
//   converted by u4DovizCevir, the card read), so vs_anchor is the ratio to it;
// - barcode500: a barcode read into a 500-line document (find, add, totals), limit 20 ms;
//   anchor: the barcode's lookup by bare Qt SQL.
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "core/ui/dialoghost.h"
#include "stock/stokfistip.h"
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using vx::bench::numbers;

// Fills a temporary firm with movements, cards, barcodes and rates, then runs the form code and
// its anchor one after the other in each loop round. Each benchmark asks firm for the database,
// opens a SessionScope, calls session for the currencies and the period, and only then opens a
// form or computes. Stopwatch objects around the chosen calls give the times, which are gathered
// in ours and anchors and reduced to medians at the end, so checks and clean-up between them stay
// out of the figures. A result that fails its check ends the benchmark with an error.
constexpr int kProducts = 2000;

// The movements and the small tables go in under one transaction, which spares a commit per
// insert. The revision tables, the delivered rows and ANALYZE follow the commit; ANALYZE comes
// last so that the planner's statistics describe the filled tables.
void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    // Every third row an invoiced purchase, in TL or USD, over the first 60 days of the year.
    db.exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, "
            "FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU) "
                + numbers(rows)
                + QStringLiteral("SELECT I, I, 1 + I / 10, 0, CASE WHEN I % 3 = 0 THEN 'Alış' ELSE 'Satış' END,"
                                 " 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1', CASE WHEN I % 3 = 0 THEN 'G' ELSE 'C' END,"
                                 " 1 + I % 7, 1, 'ADET', 10, CASE WHEN I % 2 = 0 THEN 'TL' ELSE 'USD' END, 1, 18,"
                                 " 10 + I % 13, 10, :TARIH, 'C1' FROM N")
                      .arg(kProducts),
            {{"TARIH", tarih}});
    // Ten purchase days, so the conversions meet different rates.
    for (int d = 1; d < 10; ++d)
        db.exec("UPDATE STOKHAR SET TARIH=:T WHERE CAST(REFNO AS INTEGER) % 10 = :D", {{"T", tarih.addDays(d * 5)}, {"D", d}});
    vx::bench::fillItems(db, kProducts, ", GIRPCNS, MASRAFYUZDE", ", 'TL', 5");
    // Item S12 gets the barcode 869S12. barcode500 builds its codes by the same rule, so the
    // prefix has to change in both places.
    db.exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD) SELECT '869' || STOKKOD, STOKKOD FROM STOK");
    // USD climbs from 30 on day 0 to 32.95 on day 59, which covers the last purchase day, 45.
    // Because kProducts is a multiple of ten, the last digit of an item's number fixes both the
    // currency and the date of its movements: S7 is in USD and dated day 35, for which the stored
    // rate is 31.75. A kProducts not divisible by ten would mix dates within an item.
    for (int d = 0; d < 60; ++d)
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :T, :S)", {{"T", tarih.addDays(d)}, {"S", 30 + d * 0.05}});
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('C1', 'Deneme Ltd', 30)");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    for (const char* d : {"TL", "USD"}) db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES (:D, :D)", {{"D", d}});
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '18')");
    for (const vx::StokFisTipi& k : vx::stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:K, :F)", {{"K", k.kod}, {"F", k.fisTuru}});
    t.commit();
    vx::bench::addRevisionTables(db, {"STKFIS", "STOKHAR"});
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0046','0047','0050','0057')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET')");
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockSaveTables({"STOKBARKOD"}),
                           fill);
}

// Called after the SessionScope is built. The period has to contain 15 March 2024, the date of the
// documents, and the first 60 days of the year, where the movements lie.
void session()
{
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().DovizKodlari[1] = QStringLiteral("USD");
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
}

// Writes the header and the lines with prepared statements and rolls them back, so no anchor rows
// remain to be met by later rounds. The rollback falls inside the measured time; no commit does.
// The fixed total 2360 is that of 200 lines at 10 plus 18 % VAT, and does not follow the lines
// argument.
double bareOrder(vx::Database& db, int doc, int lines)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    vx::bench::Stopwatch w;
    q.transaction();
    QSqlQuery h(q);
    h.prepare("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DEPOKOD, GC, MD, KAPALI, GENTOP, GENTOPC) "
              "VALUES (?, 'Satış', ?, ?, 'C1', 'D1', 'C', 'M', 'H', 2360, 2360)");
    h.addBindValue(9e8 + doc);
    h.addBindValue(QStringLiteral("B-%1").arg(doc));
    h.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    h.exec();
    QSqlQuery l(q);
    l.prepare("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, "
              "BIRIM, FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU, KAYNAK) VALUES "
              "(?, ?, ?, 0, 'Satış', ?, 'D1', 'C', 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10, ?, 'C1', 'F')");
    for (int i = 0; i < lines; ++i) {
        for (const QVariant& v : {QVariant(9e8 + doc * 1000.0 + i), QVariant(i + 1), QVariant(9e8 + doc),
                                  QVariant(QStringLiteral("S%1").arg(i)), QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0)))})
            l.addBindValue(v);
        l.exec();
    }
    q.rollback();
    return w.ms();
}

// Each round opens a new form, adds the lines, computes the totals once and saves, all under one
// stopwatch. The anchor runs after the form is deleted.
void order200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors, statements;
    // Being static, the counter goes on if the function is entered again, so the document numbers
    // SF-1, SF-2 and so on do not repeat within the process.
    static int doc = 0;
    for (auto _ : state) {
        ++doc;
        // Read before the form opens, so that the difference taken after the save includes the
        // statements of the opening.
        const qint64 sent = f->db().statementsSent();
        vx::bench::Stopwatch w;
        vx::Turetimhar* form = vx::furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
        const QDateTime t(QDate(2024, 3, 15), QTime(0, 0));
        {
        // The object lives until the closing brace below, so its destructor has run before the
        // totals are computed and the document is saved.
        const vx::Turetimhar::TopluSatirKapsami toplu(*form);
        const vx::FieldMap baslik{{"TARIH", t},     {"SIPTAR", t},  {"FVADE", t.addDays(30)},
                                  {"ITARIH", t},    {"SEVKTAR", t}, {"EVRAKNO", QStringLiteral("SF-%1").arg(doc)},
                                  {"KODU", "C1"},   {"ACIKLAMA", "Sipariş"}, {"FKDV", 18}, {"KKDV", 8}};
        for (int i = 0; i < 200; ++i)
            form->SatirEkleFatura("NSFAT", {baslik,
                                            {{"STOKKOD", QStringLiteral("S%1").arg(i)}, {"DEPOKOD", "D1"},
                                             {"BIRIM", "ADET"}, {"DOVKOD", "TL"}, {"BCARPAN", 1}, {"MIKTAR", 1 + i % 5},
                                             {"FIYAT", 10}, {"DOVKUR", 1}, {"KDV", 18}, {"KDVDAH", "H"},
                                             {"SIPHNO", QString::number(i + 1)}}});
        }
        vx::BelgeToplamHesapla(form->stkfis, form->stokharu, form->VarsayilanKdv, form->FisTuruKodu);
        form->btnpostClick();
        // The time is taken first and the statement count next, before bareOrder uses the same
        // database.
        const double ms = w.ms();
        statements.push_back(double(f->db().statementsSent() - sent));
        // The save reports failure through lastSave. The texts the dialog host collected go into
        // the error, since nobody sees a message box in a headless run.
        if (form->lastSave() != vx::RecordCycle::Result::Done) {
            state.SkipWithError(("not saved: " + host.texts().join(" | ")).toStdString().c_str());
            delete form;
            return;
        }
        delete form;
        ours.push_back(ms);
        anchors.push_back(bareOrder(f->db(), doc, 200));
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["statements"] = vx::bench::median(statements);
}

// 200 lines of different items, as the cost window reads them.
void costLines(vx::DataSet& lines)
{
    // The fields must be added in the order in which appendRow passes its values below: three
    // texts, then eight numbers.
    for (const char* a : {"STOKKOD", "DOVKOD", "GIRPCNS"}) lines.addField(QLatin1String(a), u'V', 30);
    for (const char* a : {"MIKTAR", "TUTAR", "INDIRIM", "NETFIYAT", "DIPFIYAT", "DIPTUTAR", "GIRFIYAT", "ALISKATSAYI"})
        lines.addField(QLatin1String(a), u'F');
    lines.Open();
    // Steps of 7 end at S1393, below kProducts, so the 200 items are all different and all have a
    // card. Each line is 3 pieces at a net price of 20, hence the amount 60.
    for (int i = 0; i < 200; ++i)
        lines.appendRow({QStringLiteral("S%1").arg(i * 7), QStringLiteral("TL"), QStringLiteral("TL"), 3.0, 60.0, 0.0, 20.0,
                         0.0, 0.0, 0.0, 0.0});
}

// The one-query-per-line way: each item's purchases, each row converted with the rate read.
double perLine(vx::Database& db, const vx::DataSet& lines, double& sum)
{
    vx::bench::Stopwatch w;
    for (int i = 0; i < lines.rowsAtHand(); ++i) {
        const QString kod = lines.rowValue(i, lines.FieldByName("STOKKOD")).toString();
        std::vector<std::tuple<QDateTime, double, double, QString>> rows;
        {
            // The query lives in its own block, so it is finished and destroyed before the
            // conversions and the card's read begin.
            vx::Query q(db, "SELECT TARIH,(MIKTAR*BCARPAN) as MIKTAR,TUTAR,DOVKOD,TUTARTL FROM STOKHAR WHERE STOKKOD=:STOKKOD "
                            "AND GC=:GC AND FISTURU=:FISTURU AND FISNO > 0");
            q.bind("STOKKOD", kod);
            q.bind("GC", "G");
            q.bind("FISTURU", vx::fisturu::alis());
            q.exec();
            while (q.next())
                rows.emplace_back(q.value(0).toDateTime(), q.value(1).toDouble(), q.value(2).toDouble(), q.text("DOVKOD"));
        }
        // Q gathers the quantity in base units and C the cost in TL. An item bought as 3 pieces
        // for 30 and 2 for 20 has Q = 5 and C = 50.
        double Q = 0, C = 0;
        for (const auto& [t, m, tutar, dov] : rows) {
            Q += m;
            C += vx::u4DovizCevir(dov, "TL", true, t, tutar, 0, 0, 0, 0);
        }
        // The value is not used; the read is here for its cost, one more round trip per line.
        db.scalar("SELECT MASRAFYUZDE FROM STOK WHERE STOKKOD = :STOKKOD", {{"STOKKOD", kod}});
        // The average unit cost times 3, the quantity costLines gives each line; with Q = 5 and C
        // = 50 this adds 30. An item without purchases adds 0, which avoids a division by zero.
        // The 3 must change together with costLines.
        sum += Q > 0 ? 3 * C / Q : 0;
    }
    return w.ms();
}

// The lines are built once, outside the loop. Both ways compute the purchase cost of the same
// lines in TL, and their sums are compared in each round, so a fast but different result is not
// reported as a time.
void cost200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::DataSet lines;
    costLines(lines);
    vx::StokMaliyetIstegi r;
    r.yontem = 0;
    r.raporDoviz = QStringLiteral("TL");
    r.tarih = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const auto rows = vx::stokMaliyetHesapla(f->db(), lines, r);
        ours.push_back(w.ms());
        double bizim = 0, onlarin = 0;
        for (const auto& s : rows) bizim += s.ALISTUTAR;
        anchors.push_back(perLine(f->db(), lines, onlarin));
        // The tolerance is relative, a millionth of the sum, because the two ways may add the
        // floating-point amounts in a different order: a sum of 60,000 may differ by 0.06. Sums
        // under 1 are held to 1e-6.
        if (std::abs(bizim - onlarin) > 1e-6 * std::max(1.0, onlarin)) {
            state.SkipWithError("the two ways differ");
            return;
        }
    }
    vx::bench::reportMedians(state, ours, anchors);
}

// One form with 500 lines serves all rounds, as only the reading of a barcode is measured and not
// the building of the document.
void barcode500(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    vx::Turetimhar* form = vx::furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    form->stkfis.FieldByName("KODU").setValue("C1");
    // The flag is raised while the lines are filled in and lowered before the loop, so the timed
    // reads run with it off.
    form->IcGuncelleme = true;
    vx::DataSet& s = form->stokharu;
    for (int i = 0; i < 500; ++i) {
        s.Append();
        for (const auto& [fl, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"STOKKOD", QStringLiteral("S%1").arg(i)}, {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"BCARPAN", 1},
                 {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18}})
            s.FieldByName(fl).setValue(v);
        s.Post();
    }
    form->IcGuncelleme = false;
    QSqlDatabase q = QSqlDatabase::database(f->db().connectionName());
    std::vector<double> ours, anchors;
    int n = 0;
    for (auto _ : state) {
        // 37 and 500 have no common factor, so 500 reads in a row go to 500 different lines: S0,
        // S37, S74, and S18 at the fifteenth. The items stay within S0 to S499, which are already
        // on the document.
        const QString barkod = QStringLiteral("869S%1").arg((n++ * 37) % 500);
        vx::bench::Stopwatch w;
        // The lookup of the item code is an argument here, so it falls inside the measured time
        // along with the handling of the line.
        vx::fatBarkodOku(s, form->stkfis, form->FisTuruKodu, barkod, vx::barkodStokKodu(f->db(), barkod), 1);
        ours.push_back(w.ms());
        vx::bench::Stopwatch a;
        QSqlQuery b(q);
        b.prepare("select STOKKOD from STOKBARKOD where STBARKOD=? order by STOKKOD LIMIT 1");
        b.addBindValue(barkod);
        b.exec();
        b.next();
        anchors.push_back(a.ms());
    }
    // Every barcode read belongs to an item already present, so the line count must still be 500;
    // another count means the reads took a different path from the one to be measured.
    if (s.rowsAtHand() != 500) state.SkipWithError("a line was added");
    form->btncancelClick();
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
}

void setup()
{
    vx::registerStockDocsForms();
    vx::bench::registerForms({{"order200", order200}, {"cost200", cost200}, {"barcode500", barcode500}}, 10);
}

// The initialiser runs at program start and hands setup over; the variable itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool registered = vx::bench::addFile("belgekomut", setup);

} // namespace
