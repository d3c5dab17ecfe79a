#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vx {

// The filters of the warehouse balance list. A range is used when either end is not
// blank; a blank end then stays the empty text (a from-end alone matches nothing).
struct WarehouseStockFilter {
    QString depoFrom, depoTo;     // DEPOKOD
    QString stokKod;              // STOKKOD
    QString stokGrup;             // STOK.SGRUP1
    QString adresFrom, adresTo;   // ADRESKOD
    QString cariFrom, cariTo;     // KODU
    QDate tarihFrom, tarihTo;     // null when not set; the to-date counts as a whole day
};

// The statement of the list and its bound values.
struct WarehouseStockQuery {
    QString sql;
    Params params;
};

// One warehouse and item: quantities in and out (times the unit factor) and the balance.
struct WarehouseStockRow {
    QString DEPOKOD, STOKKOD, DEPOADI, CINSI, RAFKODU, OK1;
    double GMIKTAR = 0, CMIKTAR = 0, MIKTAR = 0;
};

// Per warehouse and item from STOKHAR, ordered by warehouse and item.
WarehouseStockQuery warehouseStockQuery(const WarehouseStockFilter& f);
std::vector<WarehouseStockRow> warehouseStockRows(Database& db, const WarehouseStockFilter& f);

} // namespace vx
