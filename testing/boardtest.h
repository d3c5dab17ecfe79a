#pragma once
// What the tracking-board tests share: the user's choice file, the values a column shows,
// a row chosen in a column and dropped on another, and the plans of the board's statements.
#include "core/db/plans.h"
#include "core/db/statementtap.h"
#include "framework/takippanosu.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vx::testing {

inline void writeChoiceFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The file as the board left it; empty when there is none.
inline QString readChoiceFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One field of a column's rows, top to bottom; "<yok>" when the board has no such column.
inline QStringList columnValues(const TakipPanosu* b, double column, const char* field)
{
    TVortaEkip5* p = b->kolon(column);
    if (!p) return {QStringLiteral("<yok>")};
    QStringList out;
    DataSet& d = p->EkipQuery;
    for (int i = 0; i < d.RecordCount(); ++i) out << d.rowValue(i, d.FieldByName(QString::fromLatin1(field))).toString();
    return out;
}

// The row of key `no` made current in its column, which takes the focus.
inline void chooseRow(TakipPanosu* b, double column, const char* key, double no)
{
    TVortaEkip5* p = b->kolon(column);
    ASSERT_TRUE(p);
    b->odakla(p);
    ASSERT_TRUE(p->EkipQuery.Locate(QString::fromLatin1(key), no));
}

// That row dropped on another column, its key carried as a drag carries it.
inline void dropRow(TakipPanosu* b, double from, double to, const char* key, double no)
{
    chooseRow(b, from, key, no);
    b->VortaEkipDragDrop(b->kolon(to)->EkipGrid, b->kolon(from)->EkipGrid, QString::number(no));
}

// A statement a connection sent, with its values.
struct SentStatement {
    QString sql;
    QVariantList values;
};

// The statements `work` sends on `db` that read the open documents (ISLAH IN ...).
inline std::vector<SentStatement> openDocumentReads(Database& db, const std::function<void()>& work)
{
    std::vector<SentStatement> sent;
    setStatementTap(db, [&sent](const QString& sql, const QVariantList& v) {
        if (sql.contains(QLatin1String("ISLAH IN"))) sent.push_back({sql, v});
    });
    work();
    setStatementTap(db, {});
    return sent;
}

// Checks that the statement reads `table` through `index` on SQLite, whose statistics would
// send it along another index or the whole table, and not whole on PostgreSQL, whose statistics
// know the states and may take another selective index.
inline void expectReadThroughIndex(Database& db, const SentStatement& s, const QString& table, const QString& index)
{
    SCOPED_TRACE(s.sql.toStdString());
    const QString plan = planOf(db, s.sql, s.values).join(QStringLiteral(" / "));
    if (db.engine() == Engine::SQLite)
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX ") + index)) << plan.toStdString();
    else
        EXPECT_FALSE(plan.contains(QStringLiteral("Seq Scan on ") + table.toLower())) << plan.toStdString();
}

} // namespace vx::testing
