#pragma once
// The two full scans benchmarks compare: a bare Qt SQL query reading every column, and
// the unidirectional query dataset reading a number and a text per row.
#include "core/dataset/dbdataset.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include <vector>

namespace vx::bench {

// `number` and `text` are the columns of TUTAR and KODU.
inline void scanBareQt(Database& db, const QString& sql, int columns, int number, int text)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.exec(sql);
    double sum = 0;
    qsizetype chars = 0;
    std::vector<QVariant> row(columns);
    // Every column is read, as a dataset reads its fields.
    while (q.next()) {
        for (int i = 0; i < columns; ++i) row[i] = q.value(i);
        sum += row[number].toDouble();
        chars += row[text].toString().size();
    }
    benchmark::DoNotOptimize(sum + chars);
}

// TUTAR and KODU of every row; unidirectional, or through the chunked two-way reader.
inline void scanDataSet(Database& db, const QString& sql, bool unidirectional)
{
    QueryDataSet d(&db, sql);
    d.Unidirectional = unidirectional;
    d.Open();
    Field& tutar = d.FieldByName("TUTAR");
    Field& kodu = d.FieldByName("KODU");
    double sum = 0;
    qsizetype chars = 0;
    for (; !d.Eof(); d.Next()) {
        sum += tutar.asFloat();
        chars += kodu.asString().size();
    }
    benchmark::DoNotOptimize(sum + chars);
}

} // namespace vx::bench
