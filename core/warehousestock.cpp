/*
 * Sums the movements of STOKHAR into one balance row per warehouse and item. warehouseStockQuery
 * turns the filter into statement text and bound values without touching a database;
 * warehouseStockRows executes that pair and copies the result by column position. The select list
 * and the reader therefore have to change together.
 */
#include "core/warehousestock.h"

#include "core/db/query.h"
#include "core/queryfilter.h"

namespace vx {

WarehouseStockQuery warehouseStockQuery(const WarehouseStockFilter& f)
{
    // The CASE has no ELSE, so a movement of the other direction gives NULL, which SUM skips, and
    // COALESCE turns a group without incoming rows into 0. In 10 with factor 12 and out 20 with
    // factor 1 give 120, 20 and a balance of 100.
    const QString in = QStringLiteral("COALESCE(SUM(CASE A.GC WHEN 'G' THEN A.MIKTAR*A.BCARPAN END),0)");
    const QString out = QStringLiteral("COALESCE(SUM(CASE A.GC WHEN 'C' THEN A.MIKTAR*A.BCARPAN END),0)");
    WarehouseStockQuery q;
    QString& s = q.sql;
    // Both joins are outer, so a movement whose item or warehouse has no master row still counts,
    // with empty names.
    s = QStringLiteral("SELECT A.DEPOKOD,A.STOKKOD,D.DEPOADI,B.CINSI,B.RAFKODU,B.OK1,") + in
        + QStringLiteral(" AS GMIKTAR,") + out + QStringLiteral(" AS CMIKTAR,(") + in + QStringLiteral(" - ") + out
        + QStringLiteral(") AS MIKTAR FROM STOKHAR A LEFT OUTER JOIN STOK B ON A.STOKKOD=B.STOKKOD"
                         " LEFT OUTER JOIN DEPO D ON A.DEPOKOD=D.DEPOKOD WHERE 1=1");
    QueryFilter w;
    w.range(QStringLiteral("A.DEPOKOD"), QStringLiteral("DKODU1"), QStringLiteral("DKODU2"), f.depoFrom, f.depoTo);
    w.equals(QStringLiteral("A.STOKKOD"), QStringLiteral("STOKKOD"), f.stokKod);
    w.range(QStringLiteral("A.ADRESKOD"), QStringLiteral("ADRESKOD1"), QStringLiteral("ADRESKOD2"), f.adresFrom,
            f.adresTo);
    w.range(QStringLiteral("A.KODU"), QStringLiteral("KODU1"), QStringLiteral("KODU2"), f.cariFrom, f.cariTo);
    if (!f.stokGrup.trimmed().isEmpty())
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM STOK C WHERE C.STOKKOD=A.STOKKOD AND C.SGRUP1=:SGRUP1)"),
              {{QStringLiteral("SGRUP1"), f.stokGrup}});
    w.dates(QStringLiteral("A.TARIH"), QStringLiteral("TARIH3"), QStringLiteral("TARIH4"), f.tarihFrom, f.tarihTo);
    s += w.sql;
    q.params = std::move(w.params);
    s += QStringLiteral(" GROUP BY A.DEPOKOD,A.STOKKOD,B.CINSI,D.DEPOADI,B.RAFKODU,B.OK1"
                        " ORDER BY A.DEPOKOD,A.STOKKOD");
    return q;
}

std::vector<WarehouseStockRow> warehouseStockRows(Database& db, const WarehouseStockFilter& f)
{
    const WarehouseStockQuery w = warehouseStockQuery(f);
    Query q(db, w.sql);
    q.bind(w.params);
    q.exec();
    std::vector<WarehouseStockRow> rows;
    while (q.next()) {
        WarehouseStockRow r;
        // Positions follow the select list, where DEPOADI comes before CINSI, not the GROUP BY,
        // which has them the other way round.
        r.DEPOKOD = q.value(0).toString();
        r.STOKKOD = q.value(1).toString();
        r.DEPOADI = q.value(2).toString();
        r.CINSI = q.value(3).toString();
        r.RAFKODU = q.value(4).toString();
        r.OK1 = q.value(5).toString();
        r.GMIKTAR = q.value(6).toDouble();
        r.CMIKTAR = q.value(7).toDouble();
        r.MIKTAR = q.value(8).toDouble();
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace vx
