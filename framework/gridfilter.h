#pragma once
#include "core/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vx {

class Dialect;
class Field;

// The operators of a grid's filter row.
enum class FilterOp { Esit, EsitDegil, Buyuk, BuyukEsit, Kucuk, KucukEsit, Icerir, Icermez, IleBaslar, IleBiter, Bos, BosDegil };

// "Eşit", "Eşit değil", "Büyük", ... in the order of FilterOp.
const QStringList& filterOperatorNames();
QString filterOperatorName(FilterOp op);
std::optional<FilterOp> filterOperatorOf(const QString& name);
// Yes for the operators that take a value.
bool filterTakesValue(FilterOp op);

// Yes when the operator can be used on the field: the text operators ("İçerir", "İle başlar" ...)
// only on text fields.
bool filterOperatorFits(FilterOp op, const Field& f);

// One line of a filter row: a field, an operator and the value typed.
struct FilterCondition {
    QString fieldName;
    FilterOp op = FilterOp::Esit;
    QString value;
};

// The value typed, brought to the field's type. A text that is no number or date of the
// field's type, or an operator that does not fit the field, is refused with a message naming the
// column (its caption; the field's when empty).
QVariant filterValue(const Field& f, const FilterCondition& c, const QString& caption = QString());

// The condition as SQL over `column` (a quoted column or an expression), its value bound
// under the parameter name `param`, appended to `params`.
QString filterSql(const QString& column, const Field& f, const FilterCondition& c, const QString& param, Params& params,
    const QString& caption = QString());

// The same condition on a value held in memory.
bool filterAccepts(const QVariant& value, const Field& f, const FilterCondition& c);

} // namespace vx
