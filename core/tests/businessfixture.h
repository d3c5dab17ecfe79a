#pragma once
#include "core/db/database.h"
#include "core/db/query.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace vx::testing {

// Midnight of a day.
inline QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// A firm with the tables a business routine reads, the session on it, and a scripted
// dialog host; rows go in with insert() and system parameters with param().
class BusinessTest : public ::testing::Test {
protected:
    explicit BusinessTest(const QStringList& tables) { firm.createTables(QStringList{"PARL"} + tables); }

    Database& db() { return firm.db(); }

    void insert(const QString& table, const Params& values)
    {
        QStringList columns, names;
        for (const auto& [name, value] : values) {
            columns << name;
            names << QLatin1Char(':') + name;
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), names.join(u',')),
                  values);
    }
    // Sets a system parameter; an empty value removes it.
    void param(const QString& code, const QString& value)
    {
        db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD=:K"), {{QStringLiteral("K"), code}});
        if (!value.isEmpty()) insert(QStringLiteral("PARL"), {{"PARGRP", "GENEL"}, {"PARKOD", code}, {"PARDATA", value}});
    }
    QVariant value(const QString& sql, const Params& params = {}) { return db().scalar(sql, params); }
    // The result as text, one "a|b|NULL" line a row.
    QStringList rows(const QString& sql, const Params& params = {})
    {
        Query q(db(), sql);
        q.bind(params);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }
    int count(const QString& table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    TempFirm firm;
    SessionScope scope{firm.db(), QStringLiteral("7"), QDate(2024, 3, 15)};
    ScriptedDialogHost dialogs;
};

} // namespace vx::testing
