#pragma once
#include "core/dict/tabledef.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

namespace vx {

class NumberBlock;

class Database;

// Copies one row of KaynakDosya (the row whose AnahtarAlan is AnahtarDeger) into HedefDosya
// under a new key from the target table's counter (0 for a table without one): the items
// of KaynakAlanlar fill the columns of HedefAlanlar in order. An item is a column of the
// source, a quoted text, a number, NULL or a date written cast('YYYYMMDD' as DateTime);
// anything else, and any name the dictionary does not know, is refused (DbError), so no
// text of the lists reaches the statements. Constants are bound values.
// A missing value becomes 0, the zero date (30.12.1899) or an empty text; a text is cut to
// the width of a target text column of its own name. A stock-document header (STKFIS) of a
// purchase, a sale or a return with an account code posts its current-account movement.
// Everything runs in one transaction (joined when the caller has one open).
double u4KayitAktar(const QString& KaynakDosya, const QString& HedefDosya, const QString& AnahtarAlan,
                    const QString& HedefAnahtarAlan, const QString& KaynakAlanlar, const QString& HedefAlanlar,
                    double AnahtarDeger);

// The zero date-time of the documents (a date column copied without a value).
QDateTime zeroDateTime();

// What fills one target column of a copy.
struct CopySource {
    enum Kind { Column, Text, Number, Date, Missing };
    Kind kind = Missing;
    QString column; // Column: a column of the source table
    QVariant value; // Text, Number, Date

    static CopySource of(const QString& column) { return {Column, column, {}}; }
    static CopySource text(const QString& v) { return {Text, {}, v}; }
    static CopySource number(double v) { return {Number, {}, v}; }
    static CopySource date(const QDateTime& v) { return {Date, {}, v}; }
    static CopySource missing() { return {}; }
};

struct CopyItem {
    QString target; // a column of the target table
    CopySource source;
};

// The copier under u4KayitAktar, for callers that copy many rows: it keeps the table
// definitions it has read. Each copy is a transaction of its own, or a savepoint of the
// caller's; a caller whose whole work is one transaction that fails as a whole may let the
// copies join it without a savepoint each (perCopyScope false).
class RecordCopier {
public:
    explicit RecordCopier(Database& db, bool perCopyScope = true) : m_db(db), m_perCopyScope(perCopyScope) {}

    // The row's new key (0 when the target table has no counter).
    double copy(const QString& sourceTable, const QString& targetTable, const QString& keyField,
                const QString& targetKeyField, const QList<CopyItem>& items, double keyValue);

    // The copy of a source row already read (values by upper-case column name), for a
    // caller that reads many rows at once.
    double copyRow(const QString& sourceTable, const QString& targetTable, const QString& targetKeyField,
                   const QList<CopyItem>& items, const QHash<QString, QVariant>& row);
    // The copies of many source rows already read, each with its own items, written by
    // multi-row inserts (keys from the table's counter, as copyRow draws them).
    void copyRows(const QString& sourceTable, const QString& targetTable, const QString& targetKeyField,
                  const QList<std::pair<QList<CopyItem>, QHash<QString, QVariant>>>& rows);
    // The source columns the items read, as the dictionary spells them; raises DbError
    // for a name the dictionary does not know.
    QStringList sourceColumns(const QString& sourceTable, const QString& targetTable, const QString& targetKeyField,
                              const QList<CopyItem>& items);

    // The keys of the next `count` rows copied into the table drawn at once (none when the
    // table has no counter); they are taken while the block lives.
    std::unique_ptr<NumberBlock> reserveKeys(const QString& targetTable, int count);
    // The definition of a table; raises DbError when the dictionary does not describe it.
    const TableDef& definition(const QString& table);
    Database& database() { return m_db; }
    // A copy into STKFIS posts the account movement of the kinds this copier knows; a caller
    // that posts through the trade documents' own routine switches it off.
    bool postsAccount = true;

private:
    double write(const TableDef& src, const TableDef& dst, const QString& targetKeyField, const QList<CopyItem>& items,
                 const QHash<QString, QVariant>& row);
    // The target row of one copy, its key drawn (newKey) and its account movement posted.
    QVector<QVariant> rowFor(const TableDef& src, const TableDef& dst, const QString& targetKeyField,
                             const QList<CopyItem>& items, const QHash<QString, QVariant>& row, double& newKey);
    void postAccountMovement(const QString& sourceTable, double fisNo, const QHash<QString, QVariant>& values);

    Database& m_db;
    bool m_perCopyScope;
    std::map<QString, TableDef> m_defs; // references stay valid as it grows
};

namespace detail {
// The items of a select list, split at the commas outside quotes and brackets.
QStringList splitSelectList(const QString& list);
// One item of a select list as a copy source; raises DbError on anything else.
CopySource parseCopySource(const QString& item);
} // namespace detail

} // namespace vx
