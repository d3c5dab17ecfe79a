#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace vx {

class DatabaseLink;

// The tables copied whole into the new period, in their order.
const QStringList& carryOverTables();

// What a carry-over is asked to do.
struct CarryOverOptions {
    QString target;        // name of the new database
    QString adminUser;     // the server's administrator (PostgreSQL)
    QString adminPassword; // typed each time, kept nowhere
    QDate date;            // the date of every opening row
    QDate chequeDue;       // cheques and notes due on or after it are carried
    double dollarRate = 0;
    double euroRate = 0;
    bool negativeStock = false; // carry the items whose total balance is not positive too
    QString localCurrency;      // DOVKOD1
};

// What a finished carry-over leaves to tell.
struct CarryOverResult {
    QStringList missingTables;  // of the copy list, not in the current database
    QStringList ordersToResave; // orders whose total no longer matches their lines
};

// A refusal of the server before anything was made (connecting, creating the database).
class CarryOverRefused : public std::runtime_error {
public:
    explicit CarryOverRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The period carry-over without its window. It creates the new database on the server of
// `source` (owned by the login `source` works with), copies the master data and open
// records into it and writes the opening balances, then marks it as out of date so that
// the first login into it runs the upgrade.
//
// Anything failing after the database exists drops it again, so that the carry-over can
// be repeated under the same name; the error then goes on to the caller.
class PeriodCarryOver {
public:
    PeriodCarryOver(Database& source, CarryOverOptions options);
    // The connection settings of the new database, with the login of the source.
    ConnectionInfo targetConnection() const;
    // Steps 1 to 16; CarryOverRefused for the first two.
    CarryOverResult run();

    // The step about to run (the window shows it).
    std::function<void(const QString& step)> onStep;

    // The check list of the form, in order: the first failing check's message, or "".
    static QString refusal(const QString& sourceName, const CarryOverOptions& o, const QString& password2);
    // The default cheque due date: the first day of the month before `login`.
    static QDate defaultChequeDue(const QDate& login);

private:
    void step(const QString& name);
    void copyTables(DatabaseLink& link, CarryOverResult& r);
    void stock(DatabaseLink& link);
    void accounts(DatabaseLink& link);
    void cash(DatabaseLink& link);
    void bank(DatabaseLink& link);
    void cheques(DatabaseLink& link);
    void serials(DatabaseLink& link);
    void cleanUp(Database& t);
    QStringList unmatchedOrders(Database& t);
    // Creates `table` in the target with `columns` typed as the source table has them,
    // and fills it from `select`.
    void fill(DatabaseLink& link, const QString& table, const QStringList& columns, const QString& select, bool create = true);
    Params commonParams() const;
    ConnectionInfo serverLogin() const;

    Database& m_source;
    CarryOverOptions m_o;
};

} // namespace vx
