#pragma once
// The large firm the benchmarks fill: its tables, its sizes and the rows most of them share.
// A benchmark makes it by vx::bench::firm(engine, tables, fill) and adds its own rows.
#include "benchsupport.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "testing/testfirm.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace vx::bench {

// The item cards of a stock firm: S0 .. S1999.
inline constexpr int kItems = 2000;

namespace detail {
inline QStringList joined(QStringList tables, const QStringList& more)
{
    for (const QString& t : more)
        if (!tables.contains(t)) tables.append(t);
    return tables;
}
} // namespace detail

// The tables every form opens (parameters, screen definitions, locks, layouts, rights, users,
// codes), with `more` after them.
inline QStringList formTables(const QStringList& more = {})
{
    return detail::joined({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                           "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD"},
                          more);
}

// With them, the tables a stock document form reads (accounts, items, depots, currencies,
// orders, the documents' links), with `more` after them.
inline QStringList stockDocumentTables(const QStringList& more = {})
{
    return formTables(detail::joined({"KART", "KARTADRES", "STKFIS", "STOKHAR", "STOKHAR_SNO", "STOK", "STOKBIRIM", "STOKF",
                                      "STOKRAF", "STOKLOT", "DEPO", "DOVIZ", "KUR", "PERS", "TEKPROJE", "TEKNIKT", "ARZ",
                                      "KASAMASRAF", "SIPM", "SIPH", "TALEP"},
                                     more));
}

// With them, what a stock document's save also writes: account, cash and bank rows, the
// waybills, payment plans and the document kinds.
inline QStringList stockSaveTables(const QStringList& more = {})
{
    return stockDocumentTables(detail::joined({"CARIHAR", "KASAH", "KASAM", "BANKAH", "IRSM", "ODEMEPLNM", "ODEMEPLNH", "STKFISTIP"},
                                              more));
}

// `n` item cards S0 .. S<n-1> ("Ürün 1" ..), in ADET at 18 % VAT and a sales price of 10 TL,
// each with its base unit; `columns` and `values` add columns to the cards.
inline void fillItems(Database& db, int n = kItems, const QString& columns = {}, const QString& values = {})
{
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS" + columns + ") " + numbers(n)
            + "SELECT 'S' || CAST(I - 1 AS VARCHAR(10)), 'Ürün ' || CAST(I AS VARCHAR(10)), 'ADET', 18, 10, 'TL'" + values
            + " FROM N");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) SELECT STOKKOD, 'ADET', 1 FROM STOK");
}

// The rows a stock document names: the account C1, the depot D1, the lira and the VAT rate.
inline void fillDocumentBasics(Database& db)
{
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('C1', 'Deneme Ltd', 30)");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '18')");
}

// The revision tables of `tables`, as the firm's set-up makes them.
inline void addRevisionTables(Database& db, const QStringList& tables)
{
    const auto sysdef = testing::openSysdef();
    for (const QString& r : tables) createTable(db, revisionSchema(readTableSchema(*sysdef, r)));
}

// BENCHGUN: one row a day from `first` for `days` days (IDX 0 ..), to date bulk rows by a
// join; with a USD rate a day in KUR, rising from 20.
inline void fillDays(Database& db, const QDate& first, int days)
{
    db.exec("CREATE TABLE BENCHGUN (IDX INTEGER, TARIH TIMESTAMP)");
    for (int d = 0; d < days; ++d) {
        const QDateTime at(first.addDays(d), QTime(0, 0));
        db.exec("INSERT INTO BENCHGUN (IDX, TARIH) VALUES (:I, :T)", {{"I", d}, {"T", at}});
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :T, :S)", {{"T", at}, {"S", 20.0 + d / 100.0}});
    }
}

} // namespace vx::bench
