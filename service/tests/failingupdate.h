/*
 * Breaks one chosen update on purpose by putting a trigger in the database on construction and
 * dropping it on destruction. PostgreSQL also needs a trigger function, so both ends branch on the
 * engine. The trigger's name is fixed, so two of these objects cannot live on one database
 * together.
 */
#pragma once
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

namespace vx::testing {

// A trigger that makes every update of `table` fail when `column` takes `value`, on either
// engine, for as long as the object lives: a statement failing in the middle of a writer.
class FailingUpdate {
public:
    FailingUpdate(Database& db, const QString& table, const QString& column, const QString& value)
        : m_db(db), m_table(table)
    {
        // The value is written into the SQL text because trigger definitions take no bound
        // parameters.
        const QString v = db.dialect().quoteLiteral(value);
        if (db.engine() == Engine::PostgreSQL) {
            // The function comes first, as the trigger names it.
            run(QStringLiteral("CREATE FUNCTION vx_failing_update() RETURNS trigger AS $$ BEGIN IF NEW.%1 = %2 THEN "
                               "RAISE EXCEPTION 'bozuk kayıt'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                    .arg(column, v));
            run(QStringLiteral("CREATE TRIGGER vx_failing_update BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                               "vx_failing_update()")
                    .arg(table));
        } else {
            run(QStringLiteral("CREATE TRIGGER vx_failing_update BEFORE UPDATE ON %1 WHEN NEW.%2 = %3 BEGIN "
                               "SELECT RAISE(ABORT, 'bozuk kayıt'); END")
                    .arg(table, column, v));
        }
    }
    ~FailingUpdate()
    {
        if (m_db.engine() == Engine::PostgreSQL) {
            run(QStringLiteral("DROP TRIGGER vx_failing_update ON %1").arg(m_table));
            // PostgreSQL refuses to drop a function that a trigger still uses, hence this order.
            run(QStringLiteral("DROP FUNCTION vx_failing_update()"));
        } else {
            run(QStringLiteral("DROP TRIGGER vx_failing_update"));
        }
    }
    FailingUpdate(const FailingUpdate&) = delete;
    FailingUpdate& operator=(const FailingUpdate&) = delete;

private:
    void run(const QString& sql)
    {
        QSqlQuery raw(m_db.handle());
        // A non-fatal check, so the destructor can use it too.
        EXPECT_TRUE(raw.exec(sql)) << raw.lastError().text().toStdString();
    }
    // Must outlive this object, whose destructor still runs SQL on it.
    Database& m_db;
    QString m_table;
};

} // namespace vx::testing
