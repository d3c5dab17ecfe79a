// Production vouchers on a firm with 20,000 cards and 1,000,000 movements: saving a work
// order whose recipe has 100 components with transfer, consumption and receipt (the balance
// check in blocking mode), and the sub work orders of a four-level tree of 200 semi-finished
// products. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL. Each call rolls back, so
// every call finds the same rows; the anchor runs the statements the work needs through Qt SQL.
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "stock/uretimfis.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

constexpr int kCards = 20'000;
constexpr int kMoves = 1'000'000;
constexpr int kComponents = 100;
// The semi-finished tree under product T: 5, 25 and 170 products on its three levels.
constexpr int kLevel1 = 5, kLevel2 = 25, kSemis = 200;

const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kOrderDate(QDate(2024, 6, 30), QTime(10, 0));

// The parent of semi-finished product Y<i> (1-based), 0 for the product T itself.
int parentOf(int i)
{
    if (i <= kLevel1) return 0;
    if (i <= kLevel1 + kLevel2) return 1 + (i - kLevel1 - 1) % kLevel1;
    return kLevel1 + 1 + (i - kLevel1 - kLevel2 - 1) % kLevel2;
}

void fill(vx::Database& db)
{
    using vx::bench::numbers;
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, MALPCNS) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'ADET', 5, 'TL', 'TL' FROM N");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'ADET', 1 FROM N");
    // Every card has movements at URT, every seventh an exit.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH, REFNOK, UREFNO, FISNO,"
            " FISTURU, NETTUTARD, DOVKOD) "
                + numbers(kMoves)
                + QStringLiteral("SELECT I, 'S' || CAST(1 + I % %1 AS VARCHAR(10)), 'URT', '',"
                                 " CASE WHEN I % 7 = 0 THEN 'C' ELSE 'G' END, 10, 1, :T, 0, 0, 1, 'Alış', 50, 'TL' FROM N")
                      .arg(kCards),
            {{"T", kDate}});
    for (const char* d : {"URT", "ANA"})
        db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:D, :D)", {{"D", QString::fromLatin1(d)}});
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'STK_BAKIYE_KONT', 'E')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'DOVKOD1', 'TL')");

    // Product P of 100 components S1..S100 (2 each, drawn from URT itself).
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, MALPCNS) VALUES ('P', 'Mamul', 'ADET', 100, 'TL', 'TL')");
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) VALUES (1, 'RP', 'P', 'ADET', 'E', 0)");
    db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN) "
            + numbers(kComponents) + "SELECT I, 1, 'RP', 'P', 'E', 'S' || CAST(I AS VARCHAR(10)), 2, 'ADET', 1 FROM N");

    // Product T and its semi-finished tree Y1..Y200, each semi made of one raw item besides.
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, MALPCNS) VALUES ('T', 'Ağaç', 'ADET', 1, 'TL', 'TL')");
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) VALUES (2, 'RT', 'T', 'ADET', 'E', 0)");
    for (int i = 1; i <= kSemis; ++i) {
        const QString y = QStringLiteral("Y%1").arg(i);
        const int p = parentOf(i);
        const QString parent = p == 0 ? QStringLiteral("T") : QStringLiteral("Y%1").arg(p);
        const double parentRecipe = p == 0 ? 2 : 10 + p;
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, MALPCNS) VALUES (:Y, 'Yarı', 'ADET', 1, 'TL', 'TL')",
                {{"Y", y}});
        db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) VALUES (:N, :R, :Y, 'ADET', 'E', 0)",
                {{"N", 10 + i}, {"R", "R" + y}, {"Y", y}});
        // In stock, so that the balance check of the top recipe's lines passes.
        db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH, REFNOK, UREFNO, FISNO)"
                " VALUES (:R, :Y, 'URT', '', 'G', 100, 1, :T, 0, 0, 1)",
                {{"R", 1'500'000 + i}, {"Y", y}, {"T", kDate}});
        db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN)"
                " VALUES (:REF, :N, :R, :P, 'E', :Y, 2, 'ADET', 1)",
                {{"REF", 1000 + i}, {"N", parentRecipe}, {"R", p == 0 ? QStringLiteral("RT") : "RY" + QString::number(p)},
                 {"P", parent}, {"Y", y}});
        db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN)"
                " VALUES (:REF, :N, :R, :Y, 'E', 'S1', 1, 'ADET', 1)",
                {{"REF", 2000 + i}, {"N", 10 + i}, {"R", "R" + y}, {"Y", y}});
    }
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "STOK", "STOKBIRIM",
                                    "STOKHAR", "STOKHAR_SNO", "STKFIS", "RECM", "RECH", "EMIR", "DEPO", "DOVIZ", "KUR"},
                           fill);
}

vx::IsEmri order(const char* product, const char* recipe, double rrefnom, const char* flags, bool subOrders)
{
    vx::IsEmri e;
    e.urefno = 1;
    e.tarih = kOrderDate;
    e.evrakno = QStringLiteral("W1");
    e.kapali = QStringLiteral("H");
    e.stokkod = QString::fromLatin1(product);
    e.birim = QStringLiteral("ADET");
    e.miktar = 3;
    e.depokod = QStringLiteral("URT");
    e.uruncek = QString(QLatin1Char(flags[0]));
    e.uruncekdepo = QStringLiteral("ANA");
    e.kullanisle = QString(QLatin1Char(flags[1]));
    e.uretisle = QString(QLatin1Char(flags[2]));
    e.altemirisle = subOrders ? QStringLiteral("E") : QStringLiteral("H");
    e.recetekod = QString::fromLatin1(recipe);
    e.rrefnom = rrefnom;
    return e;
}

using vx::bench::bare;
using vx::bench::bareExec;

// The checks and the postings; a refusal ends the benchmark with its message.
void post(vx::UretimFisleri& f, const vx::testing::ScriptedDialogHost& host)
{
    try {
        f.hazirla();
    } catch (const vx::SilentAbort&) {
        throw vx::DbError(QStringLiteral("refused: ") + host.texts().join(u' '));
    }
    f.yaz();
}

// The work order of P with the transfer (drawn from URT into ANA, so that the balances are
// those of the movements), the consumption and the receipt.
void vouchers(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 20),
        [&host](vx::Database& db, int) {
            vx::Transaction outer(db);
            vx::IsEmri e = order("P", "RP", 1, "EEE", false);
            e.depokod = QStringLiteral("ANA");
            e.uruncekdepo = QStringLiteral("URT");
            vx::UretimFisleri f(db, e, 0);
            post(f, host);
            return f.satirlar().size();
        },
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            QSqlQuery& b = bare(db, "SELECT SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN ELSE -MIKTAR*BCARPAN END) FROM STOKHAR"
                                    " WHERE STOKKOD=:K AND DEPOKOD='URT' AND COALESCE(RAFKODU,'')='' AND UREFNO<>1");
            for (int i = 1; i <= kComponents; ++i) {
                b.bindValue(":K", QStringLiteral("S%1").arg(i));
                bareExec(b);
            }
            QSqlQuery& h = bare(db, "INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, GC, STOKKOD, MIKTAR, BCARPAN, DEPOKOD, UREFNO,"
                                    " KAYNAK) VALUES (:R, 9, 'Üretim işlem', 'C', :K, 6, 1, 'URT', 1, 'U')");
            for (int i = 1; i <= 3 * kComponents + 1; ++i) {
                h.bindValue(":R", double(2'000'000 + i));
                h.bindValue(":K", QStringLiteral("S%1").arg(i % kComponents + 1));
                bareExec(h);
            }
            return 0;
        });
}

void subOrders(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 20),
        [&host](vx::Database& db, int) {
            vx::Transaction outer(db);
            vx::UretimFisleri f(db, order("T", "RT", 2, "HHH", true), 0);
            f.altEmirEtkin = true;
            post(f, host);
            if (f.altEmirler().size() != kSemis) throw vx::DbError(QStringLiteral("sub work orders missing"));
            return f.altEmirler().size();
        },
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            QSqlQuery& r = bare(db, "SELECT RREFNOM, RSTOKKOD, ADET FROM RECH WHERE STOKKOD=:S AND AKTIF='E'");
            QSqlQuery& e = bare(db, "INSERT INTO EMIR (UREFNO, STOKKOD, MIKTAR, EVRAKNO) VALUES (:U, :S, 6, 'W1-1')");
            for (int i = 0; i <= kSemis; ++i) {
                r.bindValue(":S", i == 0 ? QStringLiteral("T") : QStringLiteral("Y%1").arg(i));
                bareExec(r);
                if (i == 0) continue;
                e.bindValue(":U", double(100 + i));
                e.bindValue(":S", QStringLiteral("Y%1").arg(i));
                bareExec(e);
            }
            return 0;
        });
}

void setup()
{
    vx::bench::registerAll({{"uretimFisleri", vouchers}, {"yariMamulEmirleri", subOrders}}, benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("uretim", setup);

} // namespace
