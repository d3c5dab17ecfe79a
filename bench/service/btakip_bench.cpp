// The service contract: a contract covering 200 systems with monthly visits over five years
// (12,000 visits) generated and saved, against 2 s; the contract's entry page with its four
// detail pages (visits, covered systems, activities, documents), against 150 ms. Each beside
// its anchor: the same rows written, or read, by bare Qt SQL in the same run. On SQLite and
// (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/transaction.h"
#include "core/session.h"
#include "service/btakip.h"
#include "service/btakipoto.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "accounts/sublist.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QToolButton>

namespace {

// The contract covers exactly the 200 systems that fill gives to C1. The checks in both benchmarks
// compare with this number, so fill, newContract and bareSave have to go on using the same
// constant.
constexpr int kSystems = 200;
// Sixty is the number of months from kBas to kBit, 2024-01-01 to 2029-01-01, one visit a month for
// each system: 200 * 60 = 12,000. If either date changes, the 60 here and the one in bareSave must
// change with it.
constexpr int kVisits = kSystems * 60;
constexpr double kSaveLimitMs = 2000;
constexpr double kOpenLimitMs = 150;
constexpr int kRuns = 3;
const QString kKodu = QStringLiteral("C1");
const QDateTime kBas(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kBit(QDate(2029, 1, 1), QTime(0, 0));

using vx::bench::numbers;

// Gives S1001 for 1 up to S1200 for 200. The TEKNIKT insert in fill builds the same numbers in SQL
// as 'S' followed by 1000 + I, so the two must stay in step, or the covered systems would have no
// card to join.
QString sisNo(int i)
{
    return QStringLiteral("S%1").arg(1000 + i);
}

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0900','0901','0902')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_BTAKIPM','L_BTAKIPH','L_BTAKIPMGH','L_GORUSMELER')");
    vx::Transaction t(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'SISBAKKOD', 'SOZ')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES (:K, 'K', 'Birinci Ltd.')", {{"K", kKodu}});
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'TL')");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD) " + numbers(kSystems)
            + "SELECT :K, 'S' || CAST(1000 + I AS VARCHAR(10)), 'Canon', 'IR' FROM N",
            {{"K", kKodu}});
    // Another customer's systems and contracts the statements must pass over.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO) " + numbers(2000) + "SELECT 'D' || CAST(I / 10 AS VARCHAR(10)), CAST(I AS VARCHAR(10)) FROM N");
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI) " + numbers(200)
                + "SELECT 100000 + I, 'D' || CAST(I AS VARCHAR(10)), 'B', :A, :B, 'H' FROM N",
            {{"A", kBas}, {"B", kBit}});
    db.exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, AFIS, KAPALI) " + numbers(100000)
                + "SELECT 1000000 + I, 100000 + I % 200, CAST(I % 2000 AS VARCHAR(10)), :A, 0, 'H' FROM N",
            {{"A", kBas}});
    t.commit();
    // Comes after the commit, so that the statistics are taken with all the filled rows in place.
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    // The extra names are tables used here beyond those serviceTables lists. The callers do not
    // delete the firm they get, and entryPage may find in it the contracts that generateAndSave
    // saved.
    return vx::bench::firm(engine,
                           vx::testing::serviceTables() + QStringList{"PARL", "GORUSMELER", "UYARI", "ODEMEPLNM", "ODEMEPLNH"},
                           fill);
}

// The medians of ours and of the anchor, their ratio and the limit.
void report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& anchors, double limit)
{
    const double m = vx::bench::median(times), a = vx::bench::median(anchors);
    state.counters["median_ms"] = m;
    state.counters["anchor_ms"] = a;
    // An anchor median of 0 gives the ratio 0 instead of a division by zero.
    state.counters["vs_anchor"] = a > 0 ? m / a : 0;
    state.counters["limit_ms"] = limit;
    // Only a counter: a slow run is reported but does not fail. A median of exactly the limit
    // still counts as within it.
    state.counters["over_limit"] = m > limit ? 1 : 0;
}

// A new contract of C1 with its 200 covered systems in hand (not timed).
vx::Tfbtakip* newContract()
{
    vx::Tfbtakip* f = vx::btakipAc(false, QString(), QStringLiteral("B"));
    // The click has to come before the values, which belong to the new record it starts.
    f->btnyeni->click();
    f->btakipm.FieldByName("KODU").setValue(kKodu);
    f->btakipm.FieldByName("BASTAR").setValue(kBas);
    f->btakipm.FieldByName("BITTAR").setValue(kBit);
    for (int i = 1; i <= kSystems; ++i) {
        // The covered systems go into the form's working table, not into the database. The save
        // turns them into BTAKIPMGH rows, which generateAndSave counts afterwards.
        f->tmpSistem.Append();
        f->tmpSistem.FieldByName("SISNO").setValue(sisNo(i));
        f->tmpSistem.Post();
    }
    // The caller owns the form and deletes it.
    return f;
}

// The same rows as the save writes, by bare Qt SQL in one transaction.
double bareSave(vx::Database& db, int run)
{
    vx::bench::Stopwatch w;
    vx::Transaction t(db);
    // Each run gets its own contract number, and the row keys are derived from it. For run 1 the
    // number is 900001, the systems get 900001001 to 900001200 and the visits 90000100100 to
    // 90000120059. As i * 100 + k stays below 100,000 and k below 100, no two visits share a key.
    // A double holds these whole numbers exactly, where a 32-bit int would overflow.
    const double no = 900000 + run;
    QSqlQuery& m = vx::bench::bare(db, "INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI) VALUES (?, ?, 'B', ?, ?, 'H')");
    m.addBindValue(no);
    m.addBindValue(kKodu);
    m.addBindValue(kBas);
    m.addBindValue(kBit);
    vx::bench::bareExec(m);
    QSqlQuery& g = vx::bench::bare(db, "INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (?, ?, ?, ?)");
    // Both this statement and the one for the systems are prepared once and only bound anew for
    // each row. The values are added in the order of the placeholders.
    QSqlQuery& h = vx::bench::bare(db, "INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, AFIS, KAPALI) VALUES (?, ?, ?, ?, 0, 'H')");
    for (int i = 1; i <= kSystems; ++i) {
        g.addBindValue(no * 1000 + i);
        g.addBindValue(no);
        g.addBindValue(kKodu);
        g.addBindValue(sisNo(i));
        vx::bench::bareExec(g);
        for (int k = 0; k < 60; ++k) {
            h.addBindValue(no * 100000 + i * 100 + k);
            h.addBindValue(no);
            h.addBindValue(sisNo(i));
            // The visits fall on the first of each month, from 2024-01-01 for k = 0 to 2028-12-01
            // for k = 59, the last one before kBit.
            h.addBindValue(QDateTime(kBas.date().addMonths(k), QTime(0, 0)));
            vx::bench::bareExec(h);
        }
    }
    // Undoing the rows keeps the anchor's contracts out of the firm, so entryPage's search for the
    // highest contract number of C1 does not meet them. The time returned includes the rollback.
    t.rollback();
    return w.ms();
}

void generateAndSave(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
    // Must name a currency that fill put into DOVIZ, and is set once the scope above has set up
    // the session.
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    vx::registerServiceForms();
    std::vector<double> times, anchors;
    bool saved = true;
    int run = 0;
    for (auto _ : state) {
        vx::Tfbtakip* c = newContract();
        // Plays the user in the generator's dialog, which OtomatikBakim1Click opens. The yes has
        // to be queued before btnTamamClick, because that click asks the question.
        host.onModal("Tfbtakipoto", [&] {
            vx::fbtakipoto->Edit3->setText("1");
            vx::fbtakipoto->Edit4->setText("A");
            vx::fbtakipoto->rbTumSistemler->setChecked(true);
            host.answer(vx::mrYes);
            vx::fbtakipoto->btnTamamClick();
            return vx::fbtakipoto->result();
        });
        // The loop also builds the form, checks the rows and runs the anchor, so the time is taken
        // by this watch alone: generating the visits, with the dialog, and saving.
        vx::bench::Stopwatch w;
        c->OtomatikBakim1Click();
        c->btnpost->click();
        times.push_back(w.ms());
        const double no = c->btakipm.FieldByName("BTAKIPMNO").asFloat();
        // Counts in the database rather than in the form, so that only rows really written pass.
        // One failed run keeps the flag false for good. Each run leaves its contract in the firm.
        saved = saved && f->db().scalar("SELECT COUNT(*) FROM BTAKIPH WHERE BTAKIPMNO=:N", {{"N", no}}).toInt() == kVisits
                && f->db().scalar("SELECT COUNT(*) FROM BTAKIPMGH WHERE BTAKIPMNO=:N", {{"N", no}}).toInt() == kSystems;
        delete c;
        anchors.push_back(bareSave(f->db(), ++run));
    }
    if (!saved) state.SkipWithError("the contract's visits or systems were not saved");
    // The generator's question is the only message.
    QStringList said = host.texts();
    // Drops the question of every run at once. The text must match the form's wording to the
    // letter; anything left over ends the benchmark with an error that quotes it.
    said.removeAll(QStringLiteral("Mevcut satırlar silinip sözleşme kapsamındaki tüm sistemler eklenecektir. Emin misiniz?"));
    if (!said.isEmpty()) state.SkipWithError(said.join(" | ").toStdString().c_str());
    report(state, times, anchors, kSaveLimitMs);
}

// The contract's rows read by bare Qt SQL: header, visits, covered systems with their cards,
// activities, documents.
double bareOpen(vx::Database& db, double no)
{
    vx::bench::Stopwatch w;
    // Each statement takes the contract number as its single parameter, since the loop binds just
    // one value. The customer is written into the join as 'C1' and must stay equal to kKodu.
    const char* const sql[] = {
        "SELECT * FROM BTAKIPM WHERE BTAKIPMNO=?",
        "SELECT * FROM BTAKIPH WHERE BTAKIPMNO=? ORDER BY BAKTAR, BTAKIPHNO",
        "SELECT A.*, T.MARKA, T.MOD, T.SERINO FROM BTAKIPMGH A LEFT JOIN TEKNIKT T ON T.KODU='C1' AND T.SISNO=A.SISNO "
        "WHERE A.BTAKIPMNO=?",
        "SELECT * FROM GORUSMELER WHERE BTAKIPMNO=? ORDER BY TARIH DESC, GORUSNO DESC",
        "SELECT * FROM BELGE WHERE BTAKIPMNO=?",
    };
    for (const char* s : sql) {
        QSqlQuery& q = vx::bench::bare(db, QString::fromLatin1(s));
        q.addBindValue(no);
        // A failed statement must not pass for a fast read, so it throws.
        if (!q.exec()) throw vx::DbError(q.lastError().text());
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
        // Ends the read before the next statement starts, so that no open cursor stays behind on
        // the connection.
        q.finish();
    }
    return w.ms();
}

void entryPage(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 6, 1));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    vx::registerServiceForms();
    // The contract to open: a saved one of 12,000 visits (from the other benchmark, or made here).
    double no = f->db().scalar("SELECT MAX(BTAKIPMNO) FROM BTAKIPM WHERE KODU=:K", {{"K", kKodu}}).toDouble();
    if (no == 0) {
        vx::Tfbtakip* c = newContract();
        host.onModal("Tfbtakipoto", [&] {
            vx::fbtakipoto->rbTumSistemler->setChecked(true);
            host.answer(vx::mrYes);
            vx::fbtakipoto->btnTamamClick();
            return vx::fbtakipoto->result();
        });
        c->OtomatikBakim1Click();
        c->btnpost->click();
        no = c->btakipm.FieldByName("BTAKIPMNO").asFloat();
        // The form is dropped so that the timed loop opens the contract from the database.
        delete c;
    }
    // Twenty activities, the number the loop checks for. The key contains the contract number
    // times 100, so contracts do not collide: contract 7 gets 500701 to 500720.
    f->db().exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, BTAKIPMNO) " + numbers(20)
                     + "SELECT 500000 + I + :N * 100, 'C1', :T, :N FROM N",
                 {{"N", no}, {"T", kBas}});
    std::vector<double> times, anchors;
    bool shown = true;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // The 'f' format with no decimals writes the number in plain digits; the default format
        // could turn a long one into an exponent.
        vx::Tfbtakip* c = vx::btakipAc(false, QStringLiteral("BTAKIPMNO=%1").arg(no, 0, 'f', 0), QStringLiteral("B"),
                                       QStringLiteral("1"));
        times.push_back(w.ms());
        // Read after the time is taken. The visits, systems and activities must all have arrived
        // by the time btakipAc returns; no documents are written here, so that page is not
        // counted.
        shown = shown && c && c->btakiph.RecordCount() == kVisits && c->tmpSistem.RecordCount() == kSystems
                && c->gorusmeler->data && c->gorusmeler->data->RecordCount() == 20;
        delete c;
        anchors.push_back(bareOpen(f->db(), no));
    }
    if (!shown) state.SkipWithError("the contract came without its detail pages");
    report(state, times, anchors, kOpenLimitMs);
}

void setup()
{
    // The save is listed first, so entryPage normally finds its contract; run alone, entryPage
    // makes one itself.
    vx::bench::registerForms({{"BtakipGenerateAndSave", generateAndSave}, {"BtakipEntryPage", entryPage}}, kRuns);
}

// The initialiser runs at program start and hands setup over, so linking this file is enough to
// add its benchmarks. Nothing reads the variable, hence the attribute.
[[maybe_unused]] const bool registered = vx::bench::addFile("btakip", setup);

} // namespace
