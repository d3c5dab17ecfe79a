// The order operations over 1,000,000 STOKHAR rows of 2,000 items (each with its last sale
// prices) and 100,000 order lines:
// - list: the operations list of received orders (all open lines) to its first screen and
//   its count, limit 1 s; anchor: the same list with one correlated sub-select per row for
//   the balance, reservation, counter orders and steps, every row read (timed on its first
//   1,000 rows and scaled to all), so vs_anchor is our time against that form;
// - waybill200: a 200-line order turned into a saved waybill (lines, totals, the waybill's
//   save, the delivered quantities reloaded), limit 300 ms; anchor: the waybill header,
//   its 200 lines and the delivered quantities written by bare Qt SQL in one transaction, rolled
//   back (anchor_ms) and committed as ours is (anchor_commit_ms); `statements` counts what
//   ours sends the server.
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "orders/siphtakip.h"
#include "stock/stokfistip.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// Item codes run from S0 to S1999. The movements take I % kProducts and the items I - 1, so both
// must use this one count to meet.
constexpr int kProducts = 2000;
constexpr int kOrderLines = 100000;
constexpr int kLinesPerOrder = 20;
constexpr int kConvertLines = 200;
// Each round uses up one conversion order, so this is both the number of such orders fill makes
// and the count handed to registerForms.
constexpr int kRounds = 12;
// Orders 900001... hold the 200-line orders the conversions use, one per round.
constexpr int kConvertFirst = 900001;

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    const auto sysdef = vx::testing::openSysdef();
    for (const char* table : {"SIPM", "SIPH", "IRSM", "STOKHAR"})
        vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*sysdef, table)));
    vx::Transaction t(db);
    // Two thirds entries, a third exits, over two depots.
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, TARIH, "
            "KODU) "
                + numbers(rows)
                + QStringLiteral("SELECT I, 1 + I / 10, 0, 'Alış', 'S' || CAST(I % %1 AS VARCHAR(10)), "
                                 "CASE WHEN I % 2 = 0 THEN 'D1' ELSE 'D2' END, CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, "
                                 "1 + I % 4, 1, 'ADET', :TARIH, 'C1' FROM N")
                      .arg(kProducts),
            {{"TARIH", tarih}});
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, UGRUBU) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 18, 10, 'TL', "
              "'MONTAJ' FROM N");
    const int orders = kOrderLines / kLinesPerOrder;
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, TERMINTAR, KODU, KAPALI, SIPONAY, DOVKOD, FKDV) "
                + numbers(orders)
                + "SELECT I, 'Alınan', 'SP-' || CAST(I AS VARCHAR(10)), :T, :T, 'C1', 'H', "
                  "CASE WHEN I % 10 = 0 THEN 'Onay Bekliyor' ELSE 'Sevkedilebilir' END, 'TL', 18 FROM N",
            {{"T", tarih}});
    // Every tenth line closed, every third reserved.
    db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, "
                           "DOVKOD, DOVKUR, KDV, KDVDAH, DURUM, KAPALI, REZERVE, TESLIMEDILEN, VERILEN) ")
                + numbers(kOrderLines)
                + QStringLiteral("SELECT I, I, 1 + (I - 1) / %1, 'Alınan', 'C1', :T, 'S' || CAST((I * 7) % %2 AS VARCHAR(10)), "
                                 "10, 'ADET', 10, 'TL', 1, 18, 'H', 'S', CASE WHEN I % 10 = 0 THEN 'E' ELSE 'H' END, "
                                 "CASE WHEN I % 3 = 0 THEN 'E' ELSE 'H' END, 0, 0 FROM N")
                      .arg(kLinesPerOrder)
                      .arg(kProducts),
            {{"T", tarih}});
    // Given orders answering every fifth received line, and two steps on every fourth line.
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, KODU, KAPALI, SIPONAY, DOVKOD) VALUES "
            "(800000, 'Verilen', 'VS-1', :T, 'T1', 'H', 'Sevkedilebilir', 'TL')",
            {{"T", tarih}});
    // KSIPHNO is 5, 10 and so on up to 100,000. SIPHNO starts at 2,000,001 to stay clear of the
    // received lines below it and the conversion lines from 3,000,001.
    db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, KSIPHNO, "
                           "KAPALI) ")
                + numbers(kOrderLines / 5)
                + QStringLiteral("SELECT 2000000 + I, I, 800000, 'Verilen', 'T1', :T, 'S1', 3, I * 5, 'H' FROM N"),
            {{"T", tarih}});
    db.exec(QStringLiteral("INSERT INTO SIPTAKIPH (REFNO, SIPNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, KAPALI) ")
                + numbers(kOrderLines / 2)
                + QStringLiteral("SELECT I, 1, ((I + 1) / 2) * 4, 1 + I % 2, 'Adım ' || CAST(I % 2 AS VARCHAR(2)), 25, 'H' "
                                 "FROM N"));
    // The orders to convert: 200 lines each, all to deliver.
    for (int r = 0; r < kRounds; ++r) {
        const int sipno = kConvertFirst + r;
        db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, TERMINTAR, KODU, KAPALI, SIPONAY, DOVKOD, FKDV, SEVKNO) "
                "VALUES (:N, 'Alınan', :E, :T, :T, 'C1', 'H', 'Sevkedilebilir', 'TL', 18, :E)",
                {{"N", sipno}, {"E", QStringLiteral("CV-%1").arg(r)}, {"T", tarih}});
        // Each order has a block of 1,000 line numbers: round 0 holds 3000001 to 3000200 and round
        // 1 starts at 3001001. bareWaybill works out the same SIPHNO values by itself, so the two
        // formulas must change together.
        db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, "
                               "FIYAT, DOVKOD, DOVKUR, KDV, KDVDAH, DURUM, KAPALI, REZERVE, TESLIMEDILEN, VERILEN) ")
                    + numbers(kConvertLines)
                    + QStringLiteral("SELECT %1 + I, I, :N, 'Alınan', 'C1', :T, 'S' || CAST(I AS VARCHAR(10)), 5, 'ADET', "
                                     "10, 'TL', 1, 18, 'H', 'S', 'H', 'H', 0, 0 FROM N")
                          .arg(3000000 + r * 1000),
                {{"N", sipno}, {"T", tarih}});
    }
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('C1', 'Deneme Ltd', 30)");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('T1', 'Tedarikçi')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    // The factor 1 agrees with the BCARPAN written to STOKHAR, so MIKTAR * BCARPAN is the plain
    // quantity throughout.
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) " + numbers(kProducts)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'ADET', 1 FROM N");
    // Each item's last sale prices, the general one and the account's.
    db.exec("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, BIRIM, FIYAT, DOVKOD, TARIH) " + numbers(2 * kProducts)
                + QStringLiteral("SELECT I, 'S' || CAST((I - 1) % %1 AS VARCHAR(10)), 'S', CASE WHEN I > %1 THEN 'C1' END, "
                                 "'ADET', 9, 'TL', :T FROM N")
                      .arg(kProducts),
            {{"T", tarih}});
    for (const auto& [kod, deger] : {std::pair{"KDV", "18"}, std::pair{"STK_DEPO", "D1"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', :K, :D)", {{"K", kod}, {"D", deger}});
    for (const vx::StokFisTipi& k : vx::stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:K, :F)", {{"K", k.kod}, {"F", k.fisTuru}});
    t.commit();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0099','0100','0101','0102','0104','0054','0055','0056')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER','L_SIPDET3','L_IRSM','L_IRSDET')");
    // Comes last, with all rows committed, so that the timed statements are planned from the
    // figures of the full tables.
    db.refreshStatistics();
}

// A table that either benchmark needs must be named here, come from stockSaveTables or be created
// in fill.
vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockSaveTables({"STOKBARKOD", "SIPTAKIPH", "BELGE", "NOTYAZ", "RENK", "GORUSMELER", "SERVIS"}),
                           fill);
}

void session()
{
    vx::Session& s = vx::session();
    s.DovizKodlari[0] = QStringLiteral("TL");
    s.TutarOndalik = 2;
    // The period covers both the date of the filled rows, 1 January, and the 15 March that the
    // benchmarks give to SessionScope.
    s.DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    s.DonemBitis = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
}

// The list with the sums as one correlated sub-select per row, every row read as the
// figures were first written. Over all 50,000 rows that form runs for minutes on SQLite, so
// its first kPerRowSample rows are read and the time scaled to all rows.
constexpr int kPerRowSample = 1000;

// Times the anchor on a sample and returns the estimate for `rows` rows. The LIMIT stands in the
// inner select, so the sub-selects run for the sampled lines alone. With 18 of 20 lines open in
// each order, the sample covers about the first 56 orders.
double perRowMs(vx::Database& db, int rows)
{
    const QString sql = QStringLiteral(
        "SELECT H.*, "
        "(SELECT COALESCE(SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN S.GC='C' THEN -(S.MIKTAR*S.BCARPAN) ELSE 0 "
        "END),0) FROM STOKHAR S WHERE S.STOKKOD=H.STOKKOD) AS XSTOKBAKIYE, "
        "(SELECT COALESCE(SUM(R.MIKTAR-COALESCE(R.TESLIMEDILEN,0)),0) FROM SIPH R WHERE R.STOKKOD=H.STOKKOD AND "
        "R.FISTURU='Alınan' AND R.REZERVE='E' AND R.KAPALI<>'E') AS XTOPREZERVE, "
        "(SELECT SUM(C.MIKTAR) FROM SIPH C WHERE C.KSIPHNO=H.SIPHNO AND C.FISTURU<>H.FISTURU) AS KSMIKTAR, "
        "(SELECT MAX(A.ISLEMADI) FROM SIPTAKIPH A WHERE A.SIPHNO=H.SIPHNO AND A.ISLEMSIRA=(SELECT MAX(B.ISLEMSIRA) FROM "
        "SIPTAKIPH B WHERE B.SIPHNO=H.SIPHNO)) AS SONISLEM, "
        "(SELECT SUM(A.ISLEMYZD) FROM SIPTAKIPH A WHERE A.SIPHNO=H.SIPHNO) AS ISLEMYZD, "
        "M.SIPONAY AS SIPONAY, M.EVRAKNO AS SIPEVRAKNO, K.FIRMA AS XFIRMA, ST.CINSI AS XSTOKADI "
        "FROM (SELECT * FROM SIPH WHERE FISTURU=:TUR AND COALESCE(KAPALI,'')<>'E' ORDER BY SIPNO, SIRANO, SIPHNO "
        "LIMIT :N) H LEFT JOIN SIPM M ON M.SIPNO=H.SIPNO LEFT JOIN STOK ST ON ST.STOKKOD=H.STOKKOD "
        "LEFT JOIN KART K ON K.KODU=H.KODU ORDER BY H.SIPNO, H.SIRANO, H.SIPHNO");
    QSqlQuery& q = vx::bench::bare(db, sql);
    q.bindValue(QStringLiteral(":TUR"), QStringLiteral("Alınan"));
    q.bindValue(QStringLiteral(":N"), kPerRowSample);
    vx::bench::Stopwatch w;
    vx::bench::bareExec(q);
    // Assumes an equal cost per row: 40 ms for the sample at 90,000 rows becomes 40 * 90,000 /
    // 1,000 = 3,600 ms. The caller has to pass the list's full count.
    return w.ms() * rows / kPerRowSample;
}

void list(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors, counts, chunks;
    vx::Tfsiphtakip* form = nullptr;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        // The first sample includes building the form, the later ones just the reload, since the
        // form is kept across rounds. The median keeps that one different sample from ruling the
        // result.
        if (!form) form = vx::siphtakipAc(nullptr, QStringLiteral("Alınan"), 0);
        else form->SorguAc();
        ours.push_back(w.ms());
        // The count and the first chunk apart, by the statements the list runs.
        {
            vx::SiphTakipFiltre fl;
            fl.Tur = QStringLiteral("Alınan");
            const vx::SiphTakipSorgusu sq = vx::siphTakipSorgusu(fl);
            // Reading the rows is part of the time, since a driver may fetch them only as they are
            // asked for. The size and offset are bound for the chunk alone, because the count is
            // taken without them.
            const auto sure = [&](const QString& sql, bool chunk) {
                vx::bench::Stopwatch w;
                vx::Query q(f->db(), sql);
                q.bind(sq.params);
                if (chunk) q.bind(QStringLiteral("VX_N"), 200).bind(QStringLiteral("VX_O"), 0);
                q.exec();
                while (q.next()) benchmark::DoNotOptimize(q.value(0));
                return w.ms();
            };
            counts.push_back(sure("SELECT COUNT(*) FROM (" + sq.countSql + ") X", false));
            chunks.push_back(sure(sq.sql, true));
        }
        const int rows = form->liste()->RecordCount();
        // A floor rather than the exact count: 90,000 of the 100,000 filled lines are open. A list
        // that came up empty or short would give a time that means nothing.
        if (rows < kOrderLines / 2) state.SkipWithError("rows missing");
        anchors.push_back(perRowMs(f->db(), rows));
    }
    // Deleted while the session scope and the dialog host declared above still exist.
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["per_row_sample"] = kPerRowSample;
    state.counters["count_ms"] = vx::bench::median(counts);
    state.counters["first_chunk_ms"] = vx::bench::median(chunks);
}

// The bare waybill: its header, 200 lines carrying SIPHNO and the delivered quantities; rolled
// back, or committed (as ours is) and then taken away outside the timing.
void bareWaybill(vx::Database& db, int round, bool commit = false)
{
    // Qt's own handle on the connection that db uses, so the bare work runs on the same connection
    // without our query layer.
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    q.transaction();
    // Waybills from 50 million and lines from 60 million keep clear of the filled rows, and
    // dropBareWaybill can find the waybill again from the round alone.
    const double fisno = 5e7 + round;
    QSqlQuery h(q);
    // The fixed totals agree with the lines: 200 lines of 5 * 10 = 50 make 10,000, and 18 percent
    // on top makes 11,800.
    h.prepare("INSERT INTO IRSM (FISNO, FISTURU, TARIH, KODU, DEPOKOD, GC, DOVKOD, FATFISNO, TOPTUTAR, GENTOP) VALUES "
              "(?, 'Satış', ?, 'C1', 'D1', 'C', 'TL', 0, 10000, 11800)");
    h.addBindValue(fisno);
    h.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    h.exec();
    QSqlQuery l(q);
    l.prepare("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, FISTURU, GC, STOKKOD, DEPOKOD, MIKTAR, BCARPAN, FIYAT, TUTAR, "
              "SIPHNO) VALUES (?, ?, 0, 'Satış', 'C', ?, 'D1', 5, 1, 10, 50, ?)");
    const double first = 3000000 + (round % kRounds) * 1000;
    // The statement is prepared once and run for each line. Qt starts again at the first position
    // after an exec, so the four values must be added in the order of the question marks.
    for (int i = 1; i <= kConvertLines; ++i) {
        l.addBindValue(6e7 + round * 1000 + i);
        l.addBindValue(fisno);
        l.addBindValue(QStringLiteral("S%1").arg(i));
        l.addBindValue(first + i);
        l.exec();
    }
    // The delivered quantity is summed afresh from the movements, not raised by 5, so this has to
    // follow the line inserts.
    QSqlQuery u(q);
    u.prepare("UPDATE SIPH SET VERILEN=0, TESLIMEDILEN=(SELECT SUM(S.MIKTAR*S.BCARPAN) FROM STOKHAR S WHERE "
              "S.SIPHNO=SIPH.SIPHNO) WHERE SIPNO=?");
    u.addBindValue(kConvertFirst + round % kRounds);
    u.exec();
    if (!commit) {
        q.rollback();
        return;
    }
    q.commit();
}

// Removes what a committed bareWaybill of the same round inserted. The quantities it wrote to SIPH
// stay, and later rounds work on other orders.
void dropBareWaybill(vx::Database& db, int round)
{
    const double fisno = 5e7 + round;
    vx::Transaction t(db);
    db.exec("DELETE FROM STOKHAR WHERE IFISNO=:F", {{"F", fisno}});
    db.exec("DELETE FROM IRSM WHERE FISNO=:F", {{"F", fisno}});
    t.commit();
}

void waybill200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors, committed, statements;
    int round = 0;
    for (auto _ : state) {
        if (round >= kRounds) {
            state.SkipWithError("more rounds than orders");
            break;
        }
        state.PauseTiming();
        vx::Tfsiparis* form =
            vx::siparisAc(false, false, false, kConvertFirst + round, QString(), nullptr, 0, QString(), false);
        // 5 is the whole MIKTAR of these lines, so the order is delivered in full. Entering and
        // posting it happens with the clock paused, which leaves the conversion as the timed part.
        for (form->siph.First(); !form->siph.Eof(); form->siph.Next()) {
            form->siph.Edit();
            form->siph.FieldByName(QStringLiteral("VERILEN")).setValue(5);
            form->siph.Post();
        }
        form->btnpost->click();
        state.ResumeTiming();
        const qint64 gonderilen = f->db().statementsSent();
        vx::bench::Stopwatch w;
        const bool saved = form->IrsaliyeGecis1Click();
        ours.push_back(w.ms());
        statements.push_back(double(f->db().statementsSent() - gonderilen));
        if (!saved) state.SkipWithError(("not saved: " + host.texts().join(" | ")).toStdString().c_str());
        state.PauseTiming();
        // The conversion's waybill forms are children of the order form and go first. findChildren
        // returns a list of its own, so deleting inside the loop does not disturb it.
        for (vx::Tfirsaliye* irs : form->findChildren<vx::Tfirsaliye*>()) delete irs;
        delete form;
        state.ResumeTiming();
        vx::bench::Stopwatch a;
        // The rolled-back run goes first: its rows are gone afterwards, so the committed run can
        // use the same keys.
        bareWaybill(f->db(), round);
        anchors.push_back(a.ms());
        vx::bench::Stopwatch c;
        bareWaybill(f->db(), round, true);
        committed.push_back(c.ms());
        state.PauseTiming();
        dropBareWaybill(f->db(), round);
        state.ResumeTiming();
        ++round;
    }
    vx::bench::reportMedians(state, ours, anchors);
    // Ours commits: the same bare work committed is the fair match for it.
    const double anchorCommit = vx::bench::median(committed);
    state.counters["anchor_commit_ms"] = anchorCommit;
    state.counters["statements"] = vx::bench::median(statements);
    // Left out when the median is zero, which cannot be divided by. 150 ms against 50 ms gives 3.
    if (anchorCommit > 0) state.counters["vs_anchor_commit"] = vx::bench::median(ours) / anchorCommit;
}

void setup()
{
    vx::registerStockDocsForms();
    vx::registerOrdersForms();
    vx::bench::registerForms({{"list", list}, {"waybill200", waybill200}}, kRounds);
}

// The initialiser hands setup to the bench as the program starts; the bool exists to carry that
// call.
[[maybe_unused]] const bool registered = vx::bench::addFile("siphtakip", setup);

} // namespace
