// The shipment tracking board headless over 100,000 orders, 500 of them open on a board of
// 10 columns (8 steps, 2 states) and a detail card: the board opened from its layout
// (limit 300 ms) and a timer refresh of every column (limit 300 ms), each against the same
// column statements and the date menu's read by bare Qt SQL; `writes` counts the statements
// that wrote during a refresh that had nothing to change (must be 0).
#include "core/db/transaction.h"
#include "orders/registerforms.h"
#include "orders/sevkiyattakip.h"

#include "boardbench.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using vx::bench::numbers;

constexpr int kOpen = 500;
constexpr int kSteps = 8;

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows(100'000);
    vx::Transaction t(db);
    // Every 200th order is open on the board: in a step of 1..8 or, one in ten, in a state only.
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, KODU, ISLAH, EKIPNO, SEVKTAR, ISSIRANO, ACIL) "
                + numbers(rows)
                + QStringLiteral("SELECT I, 'Alınan', 'SP-' || CAST(I AS VARCHAR(10)), :T, 'C' || CAST(I % 900 AS VARCHAR(10)), "
                                 "CASE WHEN I % %1 = 7 THEN CASE WHEN I / %1 % 2 = 0 THEN 'A' ELSE 'B' END ELSE 'K' END, "
                                 "CASE WHEN I % %1 = 7 AND I / %1 % 10 <> 0 THEN CAST(1 + I / %1 % %2 AS VARCHAR(10)) "
                                 "ELSE '' END, :S, 0, 'H' FROM N")
                      .arg(rows / kOpen)
                      .arg(kSteps),
            {{"T", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}, {"S", QDateTime(QDate(2024, 3, 20), QTime(0, 0))}});
    for (int i = 1; i <= kSteps; ++i)
        db.exec("INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (:N, :A, '', 'H', 8404992, "
                "16776957)",
                {{"N", i}, {"A", QStringLiteral("Sevkiyat Grubu %1").arg(i)}});
    db.exec("INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (10, 'Sevkiyatlar', 'A', 'H')");
    db.exec("INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (11, 'Bekleyenler', 'B', 'H')");
    db.exec("INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (13, 'Detay Bilgi', '', 'E')");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13})
        db.exec("INSERT INTO SEVKSTEPEKR (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Ana', :N, 150, "
                "200, :L, 10, 'X')",
                {{"N", n}, {"L", 10 + 160 * (n % 8)}});
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'SIPM', 'EVRAKNO', 'Evrak')");
    db.exec("INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'FIRMA', 'Firma')");
    for (const char* p : {"SEVKYENIKOD=A", "SEVKBEKKOD=B", "SEVKBITKOD=*", "SEVKEKIPSURE=0"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SIPARIS', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    t.commit();
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YETKI", "YETKIH", "KART", "SIPM",
                            "SIPH", "STOK", "SEVKSTEP", "SEVKSTEPEKR", "SEVKSTEPH"},
                           fill);
}

// The bare form of a refresh: each column's statement read whole, and the date menu's.
int bareRefresh(vx::Database& db)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    int n = 0;
    QSqlQuery s(q);
    s.prepare("SELECT * FROM SIPM WHERE ISLAH IN (?, ?, ?) AND EKIPNO=? ORDER BY ISSIRANO, SIPNO");
    for (int i = 1; i <= kSteps; ++i) {
        for (const char* k : {"A", "B", "*"}) s.addBindValue(QString::fromLatin1(k));
        s.addBindValue(QString::number(i));
        n += vx::bench::bareRead(s);
    }
    QSqlQuery d(q);
    d.prepare("SELECT * FROM SIPM WHERE ISLAH IN (?, ?, ?) AND (EKIPNO IS NULL OR EKIPNO='') AND ISLAH=? ORDER BY "
              "ISSIRANO, SIPNO");
    for (const char* st : {"A", "B"}) {
        for (const char* k : {"A", "B", "*"}) d.addBindValue(QString::fromLatin1(k));
        d.addBindValue(QString::fromLatin1(st));
        n += vx::bench::bareRead(d);
    }
    QSqlQuery m(q);
    m.prepare("SELECT SEVKTAR, COUNT(*) FROM SIPM WHERE SEVKTAR IS NOT NULL AND EKIPNO IS NOT NULL AND EKIPNO<>'' AND "
              "ISLAH IN ('A', 'B', '*') GROUP BY SEVKTAR ORDER BY SEVKTAR");
    vx::bench::bareRead(m);
    return n;
}

vx::bench::BoardEnv env(const char* engine)
{
    return vx::bench::BoardEnv(firm(engine), QStringLiteral("DefEkrSevkT.txt"), "Ana;ISSIRANO\n");
}

void open10(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::bench::openBoard(state, e, [] { return vx::SevkiyatTakipAc(); }, 10, kOpen, bareRefresh, 300);
}

void refresh10(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::bench::refreshBoard(state, e, [] { return vx::SevkiyatTakipAc(); }, kOpen, bareRefresh, 300);
}

void setup()
{
    vx::registerOrdersForms();
    vx::bench::registerForms({{"open10", open10}, {"refresh10", refresh10}}, 20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("sevkiyattakip", setup);

} // namespace
