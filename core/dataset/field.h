#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace vx {

class DataSet;

// Data fields hold stored values; calculated ones get theirs from the dataset's
// OnCalcFields, lookup ones from a row of another dataset.
enum class FieldKind { Data, Calculated, Lookup };

// One field of a dataset: its definition (from the field dictionary or the result
// columns) and access to its value in the dataset's current record.
class Field {
public:
    Field(DataSet* owner, int index, const QString& name, QChar type, int size);

    // Definition
    QString FieldName;
    QChar DataType;       // dictionary type letter: V C F I D T R
    int Size = 0;         // width of a text field
    QString DisplayLabel; // caption; the field name when empty
    bool Required = false;
    QString DisplayFormat;
    QString EditFormat;
    bool ReadOnly = false;
    bool Visible = true;
    QString ComponentName; // table name + field name for dictionary fields
    FieldKind Kind = FieldKind::Data;
    // Lookup: LookupResultField of the LookupDataSet row whose LookupKeyFields equal this
    // set's KeyFields (names ";"-separated).
    DataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // Events: OnValidate sees the new value and may refuse it by throwing; OnChange
    // follows. Either refusing restores the old value.
    std::function<void(Field&)> OnValidate;
    std::function<void(Field&)> OnChange;

    DataSet* dataSet() const { return m_owner; }
    int index() const { return m_index; }
    QString caption() const { return DisplayLabel.isEmpty() ? FieldName : DisplayLabel; }
    bool isText() const { return DataType == u'V' || DataType == u'C' || DataType == u'T'; }
    bool isNumeric() const { return DataType == u'F' || DataType == u'I'; }
    bool isData() const { return Kind == FieldKind::Data; }

    QVariant value() const;
    void setValue(const QVariant& v);
    QVariant oldValue() const; // the value the record had when editing began
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    double asFloat() const;
    qlonglong asInteger() const;
    QDateTime asDateTime() const;
    bool asBoolean() const; // "E" or a non-zero number
    // The value as shown: numbers with DisplayFormat, dates as dd.MM.yyyy [HH:mm].
    QString displayText() const;

    // Brings a value to the field's type (text cut to Size, dates parsed, numbers converted).
    QVariant normalize(const QVariant& v) const;
    // The same for a value being entered: false when a text is no number or date of the
    // field's type ("12x"), which normalize would have made 0 or empty.
    bool convert(const QVariant& v, QVariant& out) const;

private:
    DataSet* m_owner;
    int m_index;
};

// Formats a number with a pattern such as ",0.00" or "#.##": "," asks for thousands
// separators, "0" a digit always shown, "#" a digit shown when significant.
QString formatNumber(double value, const QString& pattern);

} // namespace vx
