#include "core/satiryaz.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"

namespace vx {

void satirlariYaz(Database& db, const TableDef& def, const DataSet& rows, const QString& keyField, double firstKey)
{
    const int n = rows.RecordCount();
    if (n == 0) return;
    QList<int> kaynak;
    for (const FieldDef& c : def.fields) {
        const Field* f = rows.FindField(c.name);
        kaynak << (f && f->isData() ? f->index() : -1);
    }
    const int anahtar = def.indexOf(keyField);
    QVector<dml::RowValues> satirlar;
    satirlar.reserve(n);
    for (int r = 0; r < n; ++r) {
        dml::RowValues row(def.fields.size());
        for (int c = 0; c < def.fields.size(); ++c)
            if (kaynak[c] >= 0) row[c] = typedValue(rows.rowValue(r, kaynak[c]), def.fields[c].type());
        if (anahtar >= 0) row[anahtar] = firstKey + r;
        satirlar << row;
    }
    for (const auto& s : dml::insertRows(db.dialect(), def, satirlar, 100, dml::maxBoundValues(db.dialect())))
        dml::run(db, s);
}

} // namespace vx
