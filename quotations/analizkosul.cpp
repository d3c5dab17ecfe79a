/*
 * Helpers shared by report queries: they build a code range condition, turn amounts and dates into
 * display text, and give dataset fields the types held in the table dictionary.
 */
#include "quotations/analizkosul.h"

#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/dict/tabledef.h"

namespace vx {

void acikUstAralik(QueryFilter& f, const QString& column, const QString& fromParam, const QString& toParam,
                   const QString& from, const QString& to)
{
    if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) return;
    f.add(column + QStringLiteral(" BETWEEN :") + fromParam + QStringLiteral(" AND :") + toParam,
          {{fromParam, from}, {toParam, to.trimmed().isEmpty() ? kAnalizUstKod : to}});
}

QString binlikTutar(double value, int decimals)
{
    // Two decimals give the pattern ",0.00"; zero or a negative count gives ",0".
    return formatNumber(value, decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0"));
}

QString kisaTarih(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void sozlukTipleri(DataSet& d, Database& db, const QStringList& tablolar)
{
    for (const QString& t : tablolar)
        for (const FieldDef& f : readTableDef(db, t).fields) {
            // Columns missing from the dataset or without a dictionary type are skipped; where two
            // tables share a column name, the later table in the list decides.
            Field* alan = d.FindField(f.name);
            if (alan && !f.type().isNull() && alan->DataType != f.type()) alan->DataType = f.type();
        }
}

} // namespace vx
