#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace vx {

class Database;
class DataSet;

// A delete refused while a movement table still uses the record: the table, its
// column holding the record's value, the message, and the record's field (the
// column's name when blank).
struct DeleteGuard {
    QString table{};
    QString column{};
    QString message{};
    QString field{};
};

// Yes when a row of Table holds Value in Column; a table this firm does not
// have yet holds none.
bool referencedBy(Database& db, const QString& Table, const QString& Column, const QVariant& Value);

// The first guard whose table uses the record refuses: its message, then a
// silent abort.
void checkDeleteGuards(Database& db, const DataSet& record, const QList<DeleteGuard>& guards);

} // namespace vx
