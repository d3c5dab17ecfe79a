// Stock counts on a firm with 50,000 cards and 1,000,000 movements at one depot: accepting a
// count of 10,000 lines with 2,000 serial numbers, the zero lines of the depot, and importing
// 10,000 records into a count. On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL. Each
// call sets its count up and rolls everything back, so every call finds the same rows; the
// anchor is the same setup with the bare statements of the work through Qt SQL.
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "stock/sayimdosya.h"
#include "stock/sayimislem.h"
#include "stock/topluserino2.h"
#include "stock/u4pdl.h"
#include "testing/scripteddialoghost.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kCards = 50'000;
constexpr int kMoves = 1'000'000;
constexpr int kLines = 10'000;
constexpr int kSerials = 2'000;
constexpr int kRecords = 10'000;

const QDateTime kDate(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kCountDate(QDate(2024, 6, 30), QTime(0, 0));

void fill(vx::Database& db)
{
    using vx::bench::numbers;
    vx::Transaction t(db);
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'Ürün', 'ADET', 5, 'TL' FROM N");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) " + numbers(kCards)
            + "SELECT 'S' || CAST(I AS VARCHAR(10)), 'ADET', 1 FROM N");
    // Every card has movements at D1, a fifth of them on shelf R1, every tenth an exit.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH, REFNOK) " + numbers(kMoves)
                + QStringLiteral("SELECT I, 'S' || CAST(1 + I % %1 AS VARCHAR(10)), 'D1',"
                                 " CASE WHEN I % 5 = 0 THEN 'R1' ELSE '' END,"
                                 " CASE WHEN I % 10 = 0 THEN 'C' ELSE 'G' END, 1, 1, :T, 0 FROM N")
                      .arg(kCards),
            {{"T", kDate}});
    // The first 1,000 cards have two serial numbers in hand each.
    db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, UREFNO) " + numbers(2000)
            + "SELECT 1 + (I - 1) / 2 * 1, 'SN' || CAST(I AS VARCHAR(10)), 0 FROM N");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "STOK", "STOKBIRIM",
                                    "STOKBARKOD", "STOKHAR", "STOKHAR_SNO", "STKFIS", "SAYIMM", "SAYIM", "SAYIM_SNO",
                                    "DEPO", "DOVIZ", "KUR"},
                           fill);
}

// A saved count 1 of D1: kLines lines, every line counted one more than the books, serial
// numbers on the first kSerials / 2 lines (two each).
void countSetup(vx::Database& db)
{
    using vx::bench::numbers;
    db.exec("INSERT INTO SAYIMM (FISNO, TARIH, DEPOKOD) VALUES (1, :T, 'D1')", {{"T", kCountDate}});
    db.exec("INSERT INTO SAYIM (FISNO, REFNO, STOKKOD, RAFKODU, DEPOKOD, TARIH, DEPOSAY, DEPOMIK, DEPOFARK, BIRIM,"
            " FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL) "
                + numbers(kLines)
                + "SELECT 1, I, 'S' || CAST(I AS VARCHAR(10)), '', 'D1', :T, 17, 16, 1, 'ADET', 5, 'TL', 1, 5, 5 FROM N",
            {{"T", kCountDate}});
    db.exec("INSERT INTO SAYIM_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) " + numbers(kSerials)
            + "SELECT 1 + (I - 1) / 2, 'YS' || CAST(I AS VARCHAR(10)), '', 0 FROM N");
}

using vx::bench::bare;
using vx::bench::bareExec;

void accept(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            countSetup(db);
            const double belge = vx::sayimKabulYaz(db, 1);
            if (belge <= 0) throw vx::DbError(QStringLiteral("acceptance refused"));
            return belge;
        },
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            countSetup(db);
            // The lines read, then a movement a line and a serial row each, as plain inserts.
            bareExec(bare(db, "SELECT REFNO, STOKKOD, DEPOFARK FROM SAYIM WHERE FISNO=1 ORDER BY REFNO"));
            QSqlQuery& h = bare(db, "INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, GC, STOKKOD, MIKTAR, BCARPAN, DEPOKOD)"
                                    " VALUES (:R, 99, 'Sayım', 'G', :K, 1, 1, 'D1')");
            for (int i = 1; i <= kLines + kSerials / 2; ++i) {
                h.bindValue(":R", double(2'000'000 + i));
                h.bindValue(":K", QStringLiteral("S%1").arg(i % kLines + 1));
                bareExec(h);
            }
            QSqlQuery& n = bare(db, "INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, UREFNO) VALUES (:R, :S, 0)");
            for (int i = 1; i <= kSerials; ++i) {
                n.bindValue(":R", double(2'000'000 + i));
                n.bindValue(":S", QStringLiteral("YS%1").arg(i));
                bareExec(n);
            }
            return 0;
        });
}

void zeroLines(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            db.exec("INSERT INTO SAYIMM (FISNO, TARIH, DEPOKOD) VALUES (1, :T, 'D1')", {{"T", kCountDate}});
            return vx::sayimSifirSatirlariEkle(db, {1, QStringLiteral("D1"), kCountDate});
        },
        [](vx::Database& db, int) {
            vx::Transaction outer(db);
            QSqlQuery& q = bare(db, "SELECT STOKKOD, RAFKODU, SUM(CASE WHEN GC='G' THEN MIKTAR*BCARPAN ELSE 0 END),"
                                    " SUM(CASE WHEN GC='C' THEN MIKTAR*BCARPAN ELSE 0 END) FROM STOKHAR"
                                    " WHERE DEPOKOD='D1' GROUP BY STOKKOD, RAFKODU");
            bareExec(q);
            return 0;
        });
}

void import(benchmark::State& state, const char* engine)
{
    vx::testing::ScriptedDialogHost host;
    QList<vx::PdlAlan> alanlar;
    vx::pdlAlanTanimiOku(QStringLiteral("STOKKOD:$30,RAFKODU:$20,MIKTAR:&"), alanlar);
    QStringList satirlar;
    for (int i = 1; i <= kRecords; ++i) satirlar << QStringLiteral("S%1;%2;2").arg(i * 3).arg(i % 5 == 0 ? "R1" : "");
    const auto kayitlar = vx::pdlKayitlari(satirlar.join(u'\n'), alanlar, QStringLiteral(";"));
    vx::bench::run(
        state, [engine] { return firm(engine); }, QDate(2026, 12, 19),
        [&](vx::Database& db, int) {
            vx::SayimSatirlari s;
            s.alanlariYap(db);
            s.baslik = [] { return vx::SayimBasligi{1, QStringLiteral("D1"), kCountDate}; };
            vx::sayimKayitlariniEkle(s, kayitlar, alanlar);
            if (s.satirlar.RecordCount() != kRecords) throw vx::DbError(QStringLiteral("lines missing"));
            return s.satirlar.RecordCount();
        },
        [&](vx::Database& db, int) {
            // A card and a balance read per record.
            for (const auto& k : kayitlar) {
                QSqlQuery& c = bare(db, "SELECT CINSI, BIRIM, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD=:K");
                c.bindValue(":K", k.value("STOKKOD"));
                bareExec(c);
                QSqlQuery& b = bare(db, "SELECT SUM(MIKTAR*BCARPAN) FROM STOKHAR WHERE STOKKOD=:K AND DEPOKOD='D1'"
                                        " AND COALESCE(RAFKODU,'')=:R");
                b.bindValue(":K", k.value("STOKKOD"));
                b.bindValue(":R", k.value("RAFKODU"));
                bareExec(b);
            }
            return 0;
        });
}

void setup()
{
    vx::bench::registerAll({{"sayimKabul", accept}, {"sayilmayanlarSifir", zeroLines}, {"sayimAktarim", import}},
                           benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("sayim", setup);

} // namespace
