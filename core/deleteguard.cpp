/*
 * Refuses a delete while another table still holds the record's value: checkDeleteGuards reads
 * that value from the record and referencedBy asks the database.
 */
#include "core/deleteguard.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

bool referencedBy(Database& db, const QString& Table, const QString& Column, const QVariant& Value)
{
    if (!db.tableExists(Table)) return false;
    const Dialect& d = db.dialect();
    const QString sql = QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM ") + d.quoteIdent(Table) +
                        QStringLiteral(" WHERE ") + d.quoteIdent(Column) + QStringLiteral("=:V) THEN 1 ELSE 0 END");
    return db.scalar(sql, {{QStringLiteral("V"), Value}}).toInt() == 1;
}

void checkDeleteGuards(Database& db, const DataSet& record, const QList<DeleteGuard>& guards)
{
    for (const DeleteGuard& g : guards) {
        const Field* f = record.FindField(g.field.isEmpty() ? g.column : g.field);
        // A guard is passed over when the record lacks its field or the table holds no matching
        // row; the next one is then tried.
        if (!f || !referencedBy(db, g.table, g.column, f->value())) continue;
        u4Uyari(g.message);
        Abort();
    }
}

} // namespace vx
