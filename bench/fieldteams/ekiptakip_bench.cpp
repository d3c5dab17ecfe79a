// The dispatch board headless over 1,000,000 service slips, 500 of them open on a board of
// 12 columns (9 teams, 3 states) and a detail card: the board opened from its screen set
// (limit 300 ms) and a timer refresh of every column (limit 150 ms and 2x the anchor), each
// beside the twelve column statements and the date menu's read by bare Qt SQL; `writes`
// counts the statements that wrote during a refresh that had nothing to change (must be 0).
#include "core/db/transaction.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/registerforms.h"

#include "boardbench.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using vx::bench::numbers;

constexpr int kOpen = 500;
constexpr int kTeams = 9;

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows(1'000'000);
    const int every = rows / kOpen;
    vx::Transaction t(db);
    // Every `every`-th slip is open: in one of the three states, nine in ten of them with a team;
    // three in four slips have an appointment date.
    for (const char* tarihli : {"<>", "="}) {
        const bool dated = tarihli[0] == '<';
        db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, EKIPNO, RTARIH, ISSIRANO, ACIL, BTARIH, YETKIKODU) " + numbers(rows)
                    + QStringLiteral("SELECT I, 'C' || CAST(I % 900 AS VARCHAR(10)), 'S1', CASE WHEN I % %1 = 7 THEN CASE I / %1 % 3 "
                                     "WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE '*' END ELSE 'K' END, CASE WHEN I % %1 <> 7 THEN I % %2 "
                                     "WHEN I / %1 % 10 <> 0 THEN 1 + I / %1 % %2 ELSE 0 END, %3, 0, 'H', :B, '' FROM N WHERE "
                                     "I % 4 %4 0")
                          .arg(every)
                          .arg(kTeams)
                          .arg(dated ? QStringLiteral(":R") : QStringLiteral("NULL"), QString::fromLatin1(tarihli)),
                dated ? vx::Params{{"R", QDateTime(QDate(2024, 3, 20), QTime(0, 0))}, {"B", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}}
                      : vx::Params{{"B", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    }
    db.exec("INSERT INTO KART (KODU, FIRMA, SEMT) " + numbers(900)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)), 'Semt' FROM N");
    for (int i = 1; i <= kTeams; ++i)
        db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK, TEKN, TEKN2) VALUES (:N, :A, '', 'H', "
                "8404992, 16776957, 'T1', 'T2')",
                {{"N", i}, {"A", QStringLiteral("Ekip %1").arg(i)}});
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (10, 'Açık İşler', 'A', 'H')");
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (11, 'Bekleyenler', 'B', 'H')");
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (12, 'Bitenler', '*', 'H')");
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (20, 'Detay Bilgi', '', 'E')");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20})
        db.exec("INSERT INTO EKIPT (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Ana', :N, 150, 200, "
                ":L, 10, 'X')",
                {{"N", n}, {"L", 10 + 160 * (n % 8)}});
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'ARZ', 'BARIZ', 'Arıza')");
    db.exec("INSERT INTO EKIPMH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'FIRMA', 'Firma')");
    for (const char* p : {"ARTKOD=A", "BEKKOD=B", "BITKOD=*", "EKIPSURE=0", "EKIPCOLNAME1=KODU", "EKIPCOLWIDTH1=60",
                          "EKIPCOLNAME2=FIRMA", "EKIPCOLWIDTH2=100", "EKIPTEKNAKT=E"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('EKIP', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YETKI", "YETKIH", "KULLANH", "KART",
                            "TEKNIKT", "ARZ", "STOKHAR_ARZO", "EKIPM", "EKIPT", "EKIPMH"},
                           fill);
}

// The bare form of a refresh: each column's statement read whole, and the date menu's.
int bareRefresh(vx::Database& db)
{
    const QString secim = QStringLiteral("SELECT ARZ.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU=ARZ.KODU) AS FIRMA, "
                                         "(SELECT K.SEMT FROM KART K WHERE K.KODU=ARZ.KODU) AS SEMT FROM ARZ WHERE "
                                         "ISLAH IN (?, ?, ?) AND ");
    int n = 0;
    QSqlQuery& s = vx::bench::bare(db, secim + QStringLiteral("EKIPNO=? ORDER BY ISSIRANO, AFIS"));
    for (int i = 1; i <= kTeams; ++i) {
        for (const char* k : {"A", "B", "*"}) s.addBindValue(QString::fromLatin1(k));
        s.addBindValue(double(i));
        n += vx::bench::bareRead(s);
    }
    QSqlQuery& d = vx::bench::bare(db, secim + QStringLiteral("ISLAH=? AND (EKIPNO IS NULL OR EKIPNO=0) ORDER BY ISSIRANO, AFIS"));
    for (const char* st : {"A", "B", "*"}) {
        for (const char* k : {"A", "B", "*"}) d.addBindValue(QString::fromLatin1(k));
        d.addBindValue(QString::fromLatin1(st));
        n += vx::bench::bareRead(d);
    }
    QSqlQuery& m = vx::bench::bare(db, QStringLiteral("SELECT RTARIH, COUNT(*) FROM ARZ WHERE ISLAH IN ('A', 'B', '*') GROUP BY RTARIH"));
    vx::bench::bareRead(m);
    return n;
}

vx::bench::BoardEnv env(const char* engine)
{
    return vx::bench::BoardEnv(firm(engine), QStringLiteral("DefEkrEkipt.txt"), "Ana;ISSIRANO\n");
}

void open12(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::bench::openBoard(state, e, [] { return vx::EkipTakipAc(); }, 12, kOpen, bareRefresh, 300);
}

void refresh12(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::bench::refreshBoard(state, e, [] { return vx::EkipTakipAc(); }, kOpen, bareRefresh, 150);
    state.counters["limit_x"] = 2;
}

void setup()
{
    vx::registerFieldteamsForms();
    vx::bench::registerForms({{"open12", open12}, {"refresh12", refresh12}}, 20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("ekiptakip", setup);

} // namespace
