/*
 * Turns the flat rule rows into one TableRules per table, built on the first lookup and handed out
 * by reference from then on. Rows are taken in their listed order, so that order decides the order
 * of defaults, checks and key parts. A default is kept only as its recipe: defaultValue works it
 * out at each call, so a changed working date or parameter shows in the next record.
 */
#include "core/dict/columnrules.h"

#include "core/params.h"
#include "core/session.h"

#include <QHash>

namespace vx {

namespace {

const ColumnRule kRules[] = {
#include "core/dict/columnrules.inc"
    {nullptr, nullptr, ColumnRule::Constant, nullptr, nullptr, nullptr, nullptr}, // the end
};

QHash<QString, TableRules> buildRules()
{
    QHash<QString, TableRules> out;
    for (const ColumnRule& r : kRules) {
        // The closing row has no table name, and that is what ends the loop.
        if (!r.table) break;
        TableRules& t = out[QString::fromUtf8(r.table).toUpper()];
        const QString field = QString::fromUtf8(r.column);
        const QString value = QString::fromUtf8(r.value);
        const auto lookup = [&] {
            return LookupRule{.field = field,
                                .table = QString::fromUtf8(r.lookupTable),
                                .key = QString::fromUtf8(r.lookupField),
                                .filter = QString::fromUtf8(r.lookupFilter),
                                .shown = {},
                                .name = {}};
        };
        switch (r.kind) {
        case ColumnRule::Constant:
        case ColumnRule::WorkingDate:
        case ColumnRule::Parameter: t.defaults << ColumnDefault{field, r.kind, value}; break;
        case ColumnRule::Exists: t.checks << lookup(); break;
        case ColumnRule::Shows: {
            LookupRule l = lookup();
            // "ADI=XADI" gives shown "ADI" and name "XADI"; a further '=' would stay in the name.
            l.shown = value.section(u'=', 0, 0);
            l.name = value.section(u'=', 1);
            t.shown << l;
            break;
        }
        // Each Link row appends to both lists, so link[i] holds masterKey[i]; a two-column key
        // takes two rows naming the same master.
        case ColumnRule::Link:
            t.master = value.section(u'.', 0, 0);
            t.link << field;
            t.masterKey << value.section(u'.', 1);
            break;
        }
    }
    return out;
}

} // namespace

const TableRules& tableRules(const QString& table)
{
    static const QHash<QString, TableRules> rules = buildRules();
    static const TableRules none;
    const auto it = rules.constFind(table.trimmed().toUpper());
    return it == rules.cend() ? none : *it;
}

QVariant defaultValue(const ColumnDefault& d)
{
    switch (d.kind) {
    case ColumnRule::WorkingDate: return session().OturumTarihi;
    case ColumnRule::Parameter: return u4ParamOku(d.value);
    default: return d.value;
    }
}

} // namespace vx
