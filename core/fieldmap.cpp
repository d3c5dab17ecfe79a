/*
 * Carries the values of a converted document by target column name: mapFields runs a table of
 * FieldRules over a source reader and collects the results in a FieldMap, from which typed getters
 * read.
 */
#include "core/fieldmap.h"

namespace vx {

FieldMap::FieldMap(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto& [column, value] : values) m_values.insert(column, value);
}

FieldMap& FieldMap::set(const QString& column, const QVariant& value)
{
    m_values.insert(column, value);
    return *this;
}

QVariant FieldMap::typed(const QString& column, QChar type) const
{
    switch (type.unicode()) {
    case u'V':
    case u'C':
    case u'T': return text(column);
    case u'D': return date(column);
    case u'I': return integer(column);
    // Any other letter, a null one included, reads as a number.
    default: return number(column);
    }
}

FieldRule FieldRule::from(const QString& target, const QString& column)
{
    return {target, CopySource::of(column.isEmpty() ? target : column)};
}

FieldRule FieldRule::constant(const QString& target, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return {target, CopySource::text(value.toString())};
    case QMetaType::QDateTime: return {target, CopySource::date(value.toDateTime())};
    // What is neither text nor date, an integer or a bool alike, is passed on unconverted as a
    // Number source.
    default: return {target, CopySource{CopySource::Number, {}, value}};
    }
}

FieldRule FieldRule::compute(const QString& target, std::function<QVariant(const FieldReader&)> f)
{
    return {target, CopySource::missing(), std::move(f)};
}

FieldRules sameColumns(std::initializer_list<const char*> columns)
{
    FieldRules out;
    out.reserve(qsizetype(columns.size()));
    for (const char* c : columns) out << FieldRule::from(QLatin1String(c));
    return out;
}

FieldMap mapFields(const FieldRules& rules, const FieldReader& read, FieldMap into)
{
    for (const FieldRule& r : rules) {
        QVariant v;
        // A computed rule is tested first because its source is only the Missing placeholder.
        if (r.computed) v = r.computed(read);
        else if (r.source.kind == CopySource::Column) v = read(r.source.column);
        else if (r.source.kind != CopySource::Missing) v = r.source.value;
        // An invalid value leaves what `into` already had, while a valid null replaces it; of two
        // rules for one target, the later valid value wins.
        if (v.isValid()) into.set(r.target, v);
    }
    return into;
}

} // namespace vx
