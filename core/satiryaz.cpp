/*
 * Copies the rows of a dataset into a database table. satirlariYaz matches table columns to data
 * fields by name once, builds a row of typed values for each dataset row, then runs the insert
 * statements made from them in order. It opens no transaction itself.
 */
#include "core/satiryaz.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"

namespace vx {

namespace {

// The value as the column's type takes it; most already come so from the line's field.
QVariant typed(const QVariant& v, QChar type)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        if (type == u'F') return v;
        break;
    case QMetaType::LongLong:
        if (type == u'I') return v;
        break;
    case QMetaType::QString:
        if (type != u'F' && type != u'I' && type != u'D' && type != u'R') return v;
        break;
    default: break;
    }
    return typedValue(v, type);
}

} // namespace

void satirlariYaz(Database& db, const TableDef& def, const DataSet& rows, const QString& keyField, double firstKey)
{
    const int n = rows.RecordCount();
    if (n == 0) return;
    QList<int> kaynak;
    QList<QChar> tur;
    for (const FieldDef& c : def.fields) {
        const Field* f = rows.FindField(c.name);
        // -1 marks a column without a data field; its value is left unset below.
        kaynak << (f && f->isData() ? f->index() : -1);
        tur << c.type();
    }
    const int anahtar = def.indexOf(keyField);
    QVector<dml::RowValues> satirlar;
    satirlar.reserve(n);
    for (int r = 0; r < n; ++r) {
        dml::RowValues row(def.fields.size());
        for (int c = 0; c < def.fields.size(); ++c)
            if (kaynak[c] >= 0) row[c] = typed(rows.rowValue(r, kaynak[c]), tur[c]);
        // Replaces any key the dataset held: with firstKey 500, three rows get 500, 501 and 502.
        if (anahtar >= 0) row[anahtar] = firstKey + r;
        satirlar << row;
    }
    for (const auto& s : dml::insertRows(db.dialect(), def, satirlar, 100, dml::maxBoundValues(db.dialect())))
        dml::run(db, s);
}

} // namespace vx
