#pragma once
#include <QString>

namespace vx {

class Database;

// Replaces the system tables of the firm database (dictionary, layouts, screens, menu,
// rights list, code families, messages, views, parameters) with the rows of the
// definition file; the firm's parameter values are kept. Errors reach the caller; the
// copy runs in one transaction, so a failure leaves the firm's system tables as they were.
// Without a firm connection the session's (dbDeri().DBConn) is used.
void u4SistemTablolariAktar(Database& SysBaglanti);
void u4SistemTablolariAktar(Database& Firma, Database& SysBaglanti);

// Recreates the views listed in the firm's YVIEW, in its order. A create that fails
// stops the routine with the error and leaves the views as they were.
void u4ViewlariOlustur();
void u4ViewlariOlustur(Database& Firma);

// Drops the views of the firm's YVIEW, the last first, errors ignored: PostgreSQL
// refuses to drop a table a view reads, so the rebuild of tables clears them first.
void dropViews(Database& Firma);

} // namespace vx
