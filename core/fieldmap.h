#pragma once
#include "core/u4kayitaktar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace vx {

// The values one conversion hands to the document it fills, by the target's column names.
// A column the map does not name reads as empty: no value, an empty text, 0, no date.
class FieldMap {
public:
    FieldMap() = default;
    FieldMap(std::initializer_list<std::pair<QString, QVariant>> values);

    FieldMap& set(const QString& column, const QVariant& value);
    bool has(const QString& column) const { return m_values.contains(column); }
    QVariant value(const QString& column) const { return m_values.value(column); }
    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    int integer(const QString& column) const { return value(column).toInt(); }
    QDateTime date(const QString& column) const { return value(column).toDateTime(); }
    // The value as a column of the dictionary's type letter takes it: a text (V C T), a
    // date (D), an integer (I) or a number.
    QVariant typed(const QString& column, QChar type) const;
    qsizetype size() const { return m_values.size(); }

private:
    QHash<QString, QVariant> m_values;
};

// A converted line: what its target's header takes and what the new line takes.
struct ConvertedLine {
    FieldMap header;
    FieldMap line;
};

// One column of a source document, as the conversion reads it; an invalid value for a
// column the source lacks.
using FieldReader = std::function<QVariant(const QString& column)>;

// One row of a conversion's table: the target column takes a column of the source, a
// constant (the core copy's own source kinds), or a value computed from the source.
struct FieldRule {
    QString target;
    CopySource source;
    std::function<QVariant(const FieldReader&)> computed{};

    // The source column of the same name unless another is given.
    static FieldRule from(const QString& target, const QString& column = {});
    static FieldRule constant(const QString& target, const QVariant& value);
    static FieldRule compute(const QString& target, std::function<QVariant(const FieldReader&)> f);
};
using FieldRules = QList<FieldRule>;

// The rules of columns that each take the source column of the same name.
FieldRules sameColumns(std::initializer_list<const char*> columns);

// The map a table gives for one source, over the values already in `into`: a source
// column the reader does not know is left out, and so reads as empty.
FieldMap mapFields(const FieldRules& rules, const FieldReader& read, FieldMap into = {});

} // namespace vx
