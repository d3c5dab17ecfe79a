#pragma once
// What a declared form was asked to open with, as a test records it.
#include "framework/formregistry.h"

#include <QStringList>

#include <vector>

namespace vx::testing {

// The bound values an opening was asked with, "NAME=value" joined by ",".
inline QString boundValues(const FormOptions& o)
{
    QStringList out;
    for (const auto& [name, value] : o.parametreler) out << name + u'=' + value.toString();
    return out.join(u',');
}

// The fixed filter and, in brackets, the values it binds: "KODU=:KODU [C1]".
inline QString boundFilter(const FormOptions& o)
{
    if (o.parametreler.empty()) return o.filtre;
    QStringList values;
    for (const auto& [name, value] : o.parametreler) values << value.toString();
    return o.filtre + QStringLiteral(" [") + values.join(u',') + u']';
}

// The `ek` entries an opening was asked with, in the order named, after `tag`, "|"-joined:
// a list joined by ",", a number as QString::number writes it.
inline QString ekLine(const QString& tag, const FormOptions& o, const std::vector<const char*>& names)
{
    QStringList out{tag};
    for (const char* name : names) {
        const QVariant v = o.ek.value(QLatin1String(name));
        switch (v.typeId()) {
        case QMetaType::QStringList: out << v.toStringList().join(u','); break;
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: out << QString::number(v.toDouble()); break;
        default: out << v.toString();
        }
    }
    return out.join(u'|');
}

// A declared form replaced while it lives: each opening adds its `ekLine` to `into` and
// opens nothing.
class OpeningRecorder {
public:
    OpeningRecorder(const QString& formClass, QStringList& into, const QString& tag, std::vector<const char*> names)
        : m_scope(formClass, [&into, tag, names = std::move(names)](const FormOptions& o) -> QWidget* {
              into << ekLine(tag, o, names);
              return nullptr;
          })
    {
    }

private:
    ScopedFormOpener m_scope;
};

} // namespace vx::testing
