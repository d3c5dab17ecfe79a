#pragma once

struct sqlite3;

namespace vx {

class Database;

// The report functions of the firm database:
//   paracevir(source currency, target currency, date, amount): the amount at the selling
//     rates of the date (the latest on or before it; a currency without a rate counts 1);
//   FIFO_OrtFiyat(product, date, order "F", in/out, line, carry "D"/"C"/"", period start,
//     period end, depot, shelf, target currency): first-in-first-out value in the target
//     currency; a blank depot or shelf is no filter.
// SQLite registers them on every connection; PostgreSQL keeps them in the database, where
// the upgrade installs them, so running a report needs no right to create anything.
void installServerFunctions(Database& db);

namespace detail {
void registerSqliteServerFunctions(sqlite3* handle);
}

} // namespace vx
