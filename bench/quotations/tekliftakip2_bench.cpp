// The quotation tracking board headless over 100,000 quotations, 1,000 of them open, 500 of
// those visible to a user with two authority codes, on a board of 10 columns (8 groups, 2
// states) and a detail card: the board opened from its layout (limit 300 ms) and a timer
// refresh of every column (limit 300 ms), each against the same column statements read by
// bare Qt SQL; `writes` counts the statements that wrote during a refresh that had nothing
// to change (must be 0).
#include "core/db/transaction.h"
#include "core/session.h"
#include "quotations/registerforms.h"
#include "quotations/tekliftakip2.h"

#include "boardbench.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using vx::bench::numbers;

constexpr int kOpen = 1000;    // open quotations on the board's states
constexpr int kVisible = 500;  // those the user's codes show
constexpr int kGroups = 8;
const QString kUser = QStringLiteral("5");

void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows(100'000);
    const int step = rows / kOpen;
    vx::Transaction t(db);
    // Every step-th quotation is open; every other open one carries a code the user lacks.
    // One open quotation in ten is in a state only, the others in a group.
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, TARIH, GECERTAR, KODU, ISLAH, EKIPNO, ISSIRANO, ACIL, YETKIKODU) "
                + numbers(rows)
                + QStringLiteral(
                      "SELECT I, 'Verilen', 'TK-' || CAST(I AS VARCHAR(10)), :T, :G, 'C' || CAST(I % 900 AS VARCHAR(10)), "
                      "CASE WHEN I % %1 = 7 THEN CASE WHEN I / %1 % 10 = 0 THEN CASE WHEN I / %1 / 10 % 2 = 0 THEN 'A' "
                      "ELSE 'B' END ELSE 'A' END ELSE 'K' END, "
                      "CASE WHEN I % %1 = 7 AND I / %1 % 10 <> 0 THEN 1 + I / %1 / 2 % %2 ELSE 0 END, 0, 'H', "
                      "CASE WHEN I / %1 % 2 = 1 THEN 'Y3' WHEN I / %1 % 4 = 0 THEN '' ELSE 'Y1' END FROM N")
                      .arg(step)
                      .arg(kGroups),
            {{"T", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}, {"G", QDateTime(QDate(2024, 3, 20), QTime(0, 0))}});
    for (int i = 1; i <= kGroups; ++i)
        db.exec("INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK, TEKN, TEKN2) VALUES (:N, :A, '', "
                "'H', 8404992, 16776957, 'P1', '')",
                {{"N", i}, {"A", QStringLiteral("Teklif Grubu %1").arg(i)}});
    db.exec("INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (11, 'Gönderilecekler', 'A', 'H')");
    db.exec("INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (12, 'Bekleyenler', 'B', 'H')");
    db.exec("INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (14, 'Detay Bilgi', '', 'E')");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14})
        db.exec("INSERT INTO TEKSTEPEKR2 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Ana', :N, 150, "
                "200, :L, 10, 'X')",
                {{"N", n}, {"L", 10 + 160 * (n % 8)}});
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'TEKLIF', 'EVRAKNO', 'Evrak')");
    db.exec("INSERT INTO TEKSTEPH2 (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (2, 'KART', 'FIRMA', 'Firma')");
    for (const char* p : {"TEK2YENIKOD=A", "TEK2BEKKOD=B", "TEK2BITKOD=*", "TEK2EKIPSURE=0", "TEK2EKIPCOLNAME=KODU"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('TEKLIF', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    for (const char* y : {"Y1", "Y2"})
        db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES (:K, :Y)", {{"K", kUser}, {"Y", QString::fromLatin1(y)}});
    t.commit();
    db.exec("ANALYZE");
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YETKI", "YETKIH", "KULLAN",
                            "KULLANH", "KART", "PERS", "TEKLIF", "TEKSTEP2", "TEKSTEPEKR2", "TEKSTEPH2"},
                           fill);
}

// The bare form of a refresh: each column's statement, with the user's codes, read whole.
int bareRefresh(vx::Database& db)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    const QString yetki = QStringLiteral(" AND (COALESCE(YETKIKODU,'')='' OR YETKIKODU IN (SELECT YETKIKODU FROM KULLANH "
                                         "WHERE KNO='5'))");
    int n = 0;
    QSqlQuery s(q);
    s.prepare("SELECT * FROM TEKLIF WHERE ISLAH IN (?, ?, ?) AND EKIPNO=?" + yetki + " ORDER BY ISSIRANO, FISNO");
    for (int i = 1; i <= kGroups; ++i) {
        for (const char* k : {"A", "B", "*"}) s.addBindValue(QString::fromLatin1(k));
        s.addBindValue(double(i));
        n += vx::bench::bareRead(s);
    }
    QSqlQuery d(q);
    d.prepare("SELECT * FROM TEKLIF WHERE ISLAH IN (?, ?, ?) AND (EKIPNO IS NULL OR EKIPNO=0) AND ISLAH=?" + yetki
              + " ORDER BY ISSIRANO, FISNO");
    for (const char* st : {"A", "B"}) {
        for (const char* k : {"A", "B", "*"}) d.addBindValue(QString::fromLatin1(k));
        d.addBindValue(QString::fromLatin1(st));
        n += vx::bench::bareRead(d);
    }
    return n;
}

// The environment of the filled firm, signed in as the user with codes.
struct Env {
    explicit Env(const char* engine) : board(firm(engine), QStringLiteral("DefEkrTekTakip2.txt"), "Ana;ISSIRANO\n")
    {
        vx::session().KullaniciKodu = kUser;
        QFile c(QDir(board.home.path()).filePath(kUser + QStringLiteral("DefEkrTekTakip2.txt")));
        c.open(QIODevice::WriteOnly);
        c.write("Ana;ISSIRANO\n");
    }
    vx::bench::BoardEnv board;
};

void open10(benchmark::State& state, const char* engine)
{
    Env e(engine);
    vx::bench::openBoard(state, e.board, [] { return vx::TeklifTakip2Ac(); }, 10, kVisible, bareRefresh, 300);
}

void refresh10(benchmark::State& state, const char* engine)
{
    Env e(engine);
    vx::bench::refreshBoard(state, e.board, [] { return vx::TeklifTakip2Ac(); }, kVisible, bareRefresh, 300);
}

void setup()
{
    vx::registerQuotationsForms();
    vx::bench::registerForms({{"open10", open10}, {"refresh10", refresh10}}, 20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("tekliftakip2", setup);

} // namespace
