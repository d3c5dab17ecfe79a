/*
 * Applies a table's column rules to a record: defaults for a new one, existence checks on its
 * codes, and lookup fields that show a lookup's column beside a code. Each function takes its
 * rules from tableRules(table). ShownLookups owns the sets it opens, so it has to live as long as
 * the record reads through them.
 */
#include "framework/dictionaryrules.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/dict/columnrules.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"

namespace vx {

void applyColumnDefaults(DataSet& record, const QString& table)
{
    for (const ColumnDefault& d : tableRules(table).defaults)
        if (Field* f = record.FindField(d.field)) f->setValue(defaultValue(d));
}

void requireDictionaryCodes(const DataSet& record, const QString& table)
{
    for (const LookupRule& c : tableRules(table).checks) {
        const Field* f = record.FindField(c.field);
        const QString code = f ? f->asString() : QString();
        // A field the dataset lacks yields an empty code too, so it passes like a blank one.
        if (code.trimmed().isEmpty()) continue;
        QString sonuc;
        u4KodKontrol(c.table, c.key, c.filter, QString(), QString(), QStringLiteral("0"), code, sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    }
}

ShownLookups::ShownLookups() = default;
ShownLookups::~ShownLookups() = default;

void ShownLookups::add(DataSet& record, const QString& table, Database& db)
{
    for (const LookupRule& l : tableRules(table).shown) {
        // Without the code field there is nothing to key the lookup on.
        if (record.FindField(l.name) || !record.FindField(l.field)) continue;
        const FieldDef* shown = nullptr;
        const TableDef def = readTableDef(db, l.table);
        shown = def.field(l.shown);
        QString sql = QStringLiteral("select %1,%2 from %3").arg(l.key, l.shown, l.table);
        if (!l.filter.trimmed().isEmpty()) sql += QStringLiteral(" where ") + l.filter;
        auto set = std::make_unique<QueryDataSet>(&db, sql);
        set->Open();
        const QChar type = shown && !shown->type().isNull() ? shown->type() : QChar(u'V');
        Field& f = record.addLookupField(l.name, type, shown ? shown->width : 0, l.field, set.get(), l.key, l.shown);
        if (shown) f.DisplayLabel = shown->label();
        // Moving the pointer leaves the set at the address addLookupField was given.
        m_sets.push_back(std::move(set));
    }
}

} // namespace vx
