/*
 * Sums the stock movements of STOKHAR per warehouse and product into incoming, outgoing and
 * remaining quantities. warehouseStockQuery turns the filter into SQL text and a matching list of
 * parameters without touching the database; warehouseStockRows runs it and copies each result line
 * into a row. A filter field left blank, or a date that is not valid, adds no condition.
 */
#include "admin/warehousestock.h"

#include "core/db/query.h"

namespace vx {

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

WarehouseStockQuery warehouseStockQuery(const WarehouseStockFilter& f)
{
    // CASE without ELSE gives null for the other direction, which SUM skips, and COALESCE makes 0
    // of a group with no such movement. Incoming 2 at BCARPAN 12 and outgoing 5 at BCARPAN 1 give
    // 24, 5 and a remainder of 19.
    const QString in = QStringLiteral("COALESCE(SUM(CASE A.GC WHEN 'G' THEN A.MIKTAR*A.BCARPAN END),0)");
    const QString out = QStringLiteral("COALESCE(SUM(CASE A.GC WHEN 'C' THEN A.MIKTAR*A.BCARPAN END),0)");
    WarehouseStockQuery q;
    QString& s = q.sql;
    // WHERE 1=1 lets each filter below append its own AND. The outer joins keep movements whose
    // product or warehouse has no card.
    s = QStringLiteral("SELECT A.DEPOKOD,A.STOKKOD,D.DEPOADI,B.CINSI,B.RAFKODU,B.OK1,") + in
        + QStringLiteral(" AS GMIKTAR,") + out + QStringLiteral(" AS CMIKTAR,(") + in + QStringLiteral(" - ") + out
        + QStringLiteral(") AS MIKTAR FROM STOKHAR A LEFT OUTER JOIN STOK B ON A.STOKKOD=B.STOKKOD"
                         " LEFT OUTER JOIN DEPO D ON A.DEPOKOD=D.DEPOKOD WHERE 1=1");
    // A range's ends go in as typed: one blank end is the empty text, not "open".
    const auto range = [&](const char* column, const char* p1, const char* p2, const QString& from,
                           const QString& to) {
        if (blank(from) && blank(to)) return;
        // Only the fixed names from the calls below enter the text; the typed values travel as
        // parameters.
        s += QStringLiteral(" AND A.%1 BETWEEN :%2 AND :%3").arg(QLatin1String(column), QLatin1String(p1), QLatin1String(p2));
        q.params.emplace_back(QString::fromLatin1(p1), from);
        q.params.emplace_back(QString::fromLatin1(p2), to);
    };
    range("DEPOKOD", "DKODU1", "DKODU2", f.depoFrom, f.depoTo);
    if (!blank(f.stokKod)) {
        s += QStringLiteral(" AND A.STOKKOD=:STOKKOD");
        q.params.emplace_back(QStringLiteral("STOKKOD"), f.stokKod);
    }
    range("ADRESKOD", "ADRESKOD1", "ADRESKOD2", f.adresFrom, f.adresTo);
    range("KODU", "KODU1", "KODU2", f.cariFrom, f.cariTo);
    if (!blank(f.stokGrup)) {
        // EXISTS tests the product's group without adding rows that would inflate the sums.
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM STOK C WHERE C.STOKKOD=A.STOKKOD AND C.SGRUP1=:SGRUP1)");
        q.params.emplace_back(QStringLiteral("SGRUP1"), f.stokGrup);
    }
    if (f.tarihFrom.isValid()) {
        s += QStringLiteral(" AND A.TARIH >= :TARIH3");
        q.params.emplace_back(QStringLiteral("TARIH3"), QDateTime(f.tarihFrom, QTime(0, 0)));
    }
    // The whole to-day counts: movements at any time of it are in.
    if (f.tarihTo.isValid()) {
        // For 31 March the limit is 1 April 00:00, exclusive, so a movement at 23:59 on the 31st
        // is counted.
        s += QStringLiteral(" AND A.TARIH < :TARIH4");
        q.params.emplace_back(QStringLiteral("TARIH4"), QDateTime(f.tarihTo.addDays(1), QTime(0, 0)));
    }
    // Each selected column that is not a sum has to be listed here.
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
        // Values are read by position, so this order must follow the SELECT list in
        // warehouseStockQuery.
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
