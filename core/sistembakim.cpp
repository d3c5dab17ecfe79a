/*
 * Keeps system cards and contracts up to date: last-visit dates, life-limited part rows, expired
 * contracts and status codes. The two tools let errors reach their caller, while the two
 * after-login routines swallow them. Work of other modules goes through seams that take one
 * system's KODU and SISNO or the whole connection. The status refresh looks at which contracts are
 * closed, so it reflects today's expiries once BakimSozlesmeKapat has run.
 */
#include "core/sistembakim.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4takip.h"

#include <utility>
#include <vector>

namespace vx {

namespace {

using SystemKey = std::pair<QString, QString>;

// Expects the statement to return KODU and SISNO. The result is read whole, so the query is gone
// before the caller acts on the list.
std::vector<SystemKey> systems(Database& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    std::vector<SystemKey> out;
    while (q.next()) out.emplace_back(q.text(QStringLiteral("KODU")), q.text(QStringLiteral("SISNO")));
    return out;
}

// Shared by the select and the insert of omurluKodEkle, so both find the same gaps. A system whose
// model has rules K1 and K2 and which has a row for K1 matches once, for K2.
const QString kMissingParts = QStringLiteral(
    " from TEKNIKT T, OTAKIPH H where H.MODEL=T.MOD and not exists (select 1 from OTAKIP O"
    " where O.KODU=T.KODU and O.SISNO=T.SISNO and O.OMURKOD=H.OMURKOD)");

} // namespace

Seam<void(const QString& Kodu, const QString& SisNo)>& arz_bTekniktGuncelleSeam()
{
    static Seam<void(const QString&, const QString&)> seam("arz_bTekniktGuncelle");
    return seam;
}

Seam<void(Database& Connection)>& arz_bTekniktTarihleriSeam()
{
    static Seam<void(Database&)> seam("arz_bTekniktTarihleri");
    return seam;
}

Seam<void(const QString& Kodu, const QString& SisNo)>& arz_omurluHesaplaSeam()
{
    static Seam<void(const QString&, const QString&)> seam("arz_omurluHesapla");
    return seam;
}

void sonGidilenTarihDuzenle()
{
    if (arz_bTekniktTarihleriSeam().installed()) {
        arz_bTekniktTarihleriSeam()(dbDeri().connection());
        return;
    }
    for (const SystemKey& s : systems(dbDeri().connection(), QStringLiteral("select KODU,SISNO from TEKNIKT")))
        arz_bTekniktGuncelleSeam()(s.first, s.second);
}

int omurluKodEkle()
{
    Database& db = dbDeri().connection();
    Transaction tr(db);
    // Read before the insert: once the new rows are there, the not exists test no longer matches
    // these systems.
    const std::vector<SystemKey> gaining =
        systems(db, QStringLiteral("select distinct T.KODU, T.SISNO") + kMissingParts + QStringLiteral(" order by 1, 2"));
    // DEVIRNO takes DEMOOMUR when it is positive and 1 otherwise: 3 gives 3, while 0 and NULL give
    // 1.
    const int added = db.exec(
        QStringLiteral("insert into OTAKIP (KODU,SISNO,OMURKOD,DEVIRNO,ORTOMUR,OMURMIKHESAP) "
                       "select T.KODU, T.SISNO, H.OMURKOD, case when H.DEMOOMUR>0 then H.DEMOOMUR else 1 end,"
                       " H.ORTOMUR, H.OMURMIKHESAP") +
        kMissingParts);
    // Still inside the transaction, so a recompute that throws undoes the inserted rows too.
    for (const SystemKey& s : gaining) arz_omurluHesaplaSeam()(s.first, s.second);
    tr.commit();
    return added;
}

void BakimSozlesmeKapat()
{
    try {
        Database& db = dbDeri().connection();
        const Params date{{QStringLiteral("BITTAR"), session().OturumTarihi}};
        Transaction tr(db);
        QStringList customers;
        {
            // The customers are collected first, because the update below sets KAPALI to 'E' and
            // this condition would then miss them. A contract that ends on the session date itself
            // stays open.
            Query q(db, QStringLiteral("select * from BTAKIPM WHERE KAPALI<>'E' AND BITTAR<:BITTAR"));
            q.bind(date);
            q.exec();
            while (q.next()) {
                const QString kodu = q.text(QStringLiteral("KODU"));
                if (!customers.contains(kodu)) customers << kodu;
            }
        }
        db.exec(QStringLiteral("update BTAKIPM set KAPALI='E' WHERE KAPALI<>'E' AND BITTAR<:BITTAR"), date);
        for (const QString& kodu : customers) u4SistemSozlesmeGuncelle(kodu);
        tr.commit();
    } catch (...) {
        // Best effort after login: the next login tries again.
    }
}

void SistemDurumGuncelle()
{
    Database* db = dbDeri().DBConn;
    if (!db) return;
    // One transaction per statement, so a failure in the first update does not hold back the
    // second.
    const auto runAlone = [db](const QString& sql, const Params& p) {
        try {
            Transaction tr(*db);
            db->exec(sql, p);
            tr.commit();
        } catch (...) {
            // Best effort: the statement's changes are rolled back and not reported.
        }
    };
    // The codes are read before either update; if one cannot be read, no status changes.
    QString ucretli, garanti, bakim;
    try {
        ucretli = u4ParamOku(QStringLiteral("SISUCRKOD"));
        garanti = u4ParamOku(QStringLiteral("SISGARKOD"));
        bakim = u4ParamOku(QStringLiteral("SISBAKKOD"));
    } catch (...) {
        return;
    }
    runAlone(QStringLiteral("update TEKNIKT set DURUM=:SISUCRKOD WHERE GBITTAR<:GBITTAR and DURUM=:SISGARKOD"),
             {{QStringLiteral("SISUCRKOD"), ucretli},
              {QStringLiteral("GBITTAR"), session().OturumTarihi},
              {QStringLiteral("SISGARKOD"), garanti}});
    // A contract counts as open by KAPALI alone, whatever its end date, and a NULL KAPALI counts
    // as open too. One open contract listing the system's SISNO is enough to keep its status.
    runAlone(QStringLiteral("update TEKNIKT SET DURUM=:SISUCRKOD WHERE DURUM=:SISBAKKOD "
                            "AND 0=(SELECT COUNT(*) FROM BTAKIPM B,BTAKIPMGH H "
                            "WHERE B.KODU=TEKNIKT.KODU and H.SISNO=TEKNIKT.SISNO "
                            "AND B.BTAKIPMNO=H.BTAKIPMNO AND COALESCE(B.KAPALI,'')<>'E')"),
             {{QStringLiteral("SISUCRKOD"), ucretli}, {QStringLiteral("SISBAKKOD"), bakim}});
}

} // namespace vx
