// FIFO_OrtFiyat in its three call forms for a product with 10,000 movements (among
// 100,000), and the conversion of a 1,000-line quotation into an invoice: on SQLite and
// (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "benchsupport.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/u4belgeaktar.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 100'000;
constexpr int kProducts = 10; // 10,000 movements each
constexpr int kDays = 365;
constexpr int kQuotationLines = 1000;

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));

using vx::bench::numbers;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'DOVKOD1', 'TL')");
    // A dollar rate for every day.
    for (int d = 0; d < kDays; ++d)
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('D', :T, :S)",
                {{"T", kStart.addDays(d)}, {"S", 30.0 + d * 0.01}});
    // Two entries in three, in dollars or local currency; one line in three goes out.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, FISTURU, MIKTAR, BCARPAN, NETFIYATD, "
            "NETTUTARD, DOVKOD, TARIH, FISNO) "
                + numbers(kRows)
                + QStringLiteral("SELECT I, 'F' || CAST(I % %1 AS VARCHAR(10)), 'D1', '',"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END,"
                                 " CASE WHEN I % 3 = 0 THEN 'Satış' ELSE 'Alış' END,"
                                 " 1 + I % 5, 1, 2 + I % 7, (1 + I % 5) * (2 + I % 7),"
                                 " CASE WHEN I % 2 = 0 THEN 'D' ELSE 'TL' END, :TARIH, 1 + I / 10 FROM N")
                      .arg(kProducts),
            {{"TARIH", kStart}});
    // Spread over the year: the movement's day follows its number.
    constexpr int perDay = kRows / kDays + 1;
    for (int d = 0; d < kDays; ++d)
        db.exec("UPDATE STOKHAR SET TARIH=:T WHERE REFNO > :A AND REFNO <= :B",
                {{"T", kStart.addDays(d)}, {"A", d * perDay}, {"B", (d + 1) * perDay}});

    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH, GENTOP, GENTOPC, DOVKOD, USDDOVKUR, EURODOVKUR, "
            "TAKIPREFNO) VALUES (1, 'C1', 'Verilen', :T, 1000, 1000, 'TL', 30, 35, 'C1_1')",
            {{"T", kStart}});
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, FIYAT, TUTAR, DOVKOD, TARIH, ACIKLAMA) "
                + numbers(kQuotationLines)
                + "SELECT I, 1, 0, 'F' || CAST(I % 10 AS VARCHAR(10)), 1 + I % 4, 10, 10 * (1 + I % 4),"
                  " CASE WHEN I % 3 = 0 THEN 'D' ELSE 'TL' END, :T, 'Satır açıklaması' FROM N",
            {{"T", kStart}});
    t.commit();
}

template <class Call, class Bare>
void run(benchmark::State& state, const char* engine, Call call, Bare bare)
{
    vx::bench::run(
        state,
        [engine] {
            return vx::bench::firm(engine,
                                   {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "NOLAR", "KUR", "STOK", "STOKPAKET",
                                    "STOKHAR", "TEKLIF", "TEKHAR", "STKFIS", "CARIHAR", "KART"},
                                   fill);
        },
        QDate(2024, 12, 31), call, bare);
}

// The anchor of a server function: the same statement and values through bare Qt SQL.
double bareScalar(vx::Database& db, const QString& sql, const vx::Params& params)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto& [k, v] : params) q.bindValue(u':' + k, v);
    if (!q.exec() || !q.next()) throw vx::DbError(QStringLiteral("bare: ") + q.lastError().text());
    return q.value(0).toDouble();
}

// The product's last outgoing line, its cost.
double lastOutgoing(vx::Database& db)
{
    return db.scalar("SELECT MAX(REFNO) FROM STOKHAR WHERE STOKKOD='F3' AND GC='C'").toDouble();
}

// A FIFO_OrtFiyat call ours and bare: the same statement and values.
template <class Values>
void fifo(benchmark::State& state, const char* engine, const char* sql, Values values)
{
    const QString text = QString::fromLatin1(sql);
    run(
        state, engine, [&](vx::Database& db, int) { return db.scalar(text, values(db)).toDouble(); },
        [&](vx::Database& db, int) { return bareScalar(db, text, values(db)); });
}

void fifoLine(benchmark::State& state, const char* engine)
{
    fifo(state, engine, "SELECT FIFO_OrtFiyat('F3', :T, 'F', 'C', :R, '', :Z, :Z, '', '', 'TL')", [](vx::Database& db) {
        static double line = lastOutgoing(db);
        const QVariant date = db.scalar("SELECT TARIH FROM STOKHAR WHERE REFNO=:R", {{"R", line}});
        return vx::Params{{"T", date}, {"R", line}, {"Z", kStart}};
    });
}

void fifoStockLeft(benchmark::State& state, const char* engine)
{
    fifo(state, engine, "SELECT FIFO_OrtFiyat('F3', :T, 'F', '', 0, 'D', :T, :T, 'D1', '', 'TL')",
         [](vx::Database&) { return vx::Params{{"T", kStart.addDays(kDays)}}; });
}

void fifoPeriod(benchmark::State& state, const char* engine)
{
    fifo(state, engine, "SELECT FIFO_OrtFiyat('F3', :E, 'F', '', 0, 'C', :B, :E, '', '', 'D')",
         [](vx::Database&) { return vx::Params{{"B", kStart.addDays(180)}, {"E", kStart.addDays(kDays)}}; });
}

void quotationIntoInvoice(benchmark::State& state, const char* engine)
{
    run(
        state, engine,
        [](vx::Database& db, int) {
            // Each conversion inside a save that is rolled back, so every one starts alike.
            vx::Transaction t(db);
            return vx::u4BelgeAktar(21, 1);
        },
        [](vx::Database& db, int) {
            // The anchor: the same header and 1,000 lines copied by bare Qt SQL, rolled back.
            QSqlDatabase h = db.handle();
            h.transaction();
            QSqlQuery q(h);
            q.exec("INSERT INTO STKFIS (FISNO, KODU, FISTURU, TARIH, GENTOP, DOVKOD) "
                   "SELECT 900000 + FISNO, KODU, 'Satış', TARIH, GENTOP, DOVKOD FROM TEKLIF WHERE FISNO = 1");
            q.exec("INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, FIYAT, TUTAR, DOVKOD, TARIH, GC, FISTURU) "
                   "SELECT 900000 + REFNO, 900001, 0, STOKKOD, MIKTAR, FIYAT, TUTAR, DOVKOD, TARIH, 'C', 'Satış' "
                   "FROM TEKHAR WHERE FISNO = 1");
            const int n = q.numRowsAffected();
            h.rollback();
            return n;
        });
}

void setup()
{
    vx::bench::registerAll({{"FIFO_OrtFiyat line cost", fifoLine},
                            {"FIFO_OrtFiyat stock left (D)", fifoStockLeft},
                            {"FIFO_OrtFiyat period cost (C)", fifoPeriod},
                            {"u4BelgeAktar 21, 1000 lines", quotationIntoInvoice}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("convert", setup);

} // namespace
