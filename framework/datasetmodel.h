#pragma once
#include <QHash>
#include "core/dataset/aggregate.h"
#include "core/dataset/datalink.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace vx {

class DataSet;
class Field;
struct GridDef;

// One column of a grid model: a caption over a field of the dataset.
struct ModelColumn {
    QString caption{};
    QString fieldName{};
    QString displayFormat{}; // empty: the field's own, else the default of its type
    int width = 0;
    bool totalled = false;
    Aggregate summary = Aggregate::Sum;
    QString totalFormat{}; // the footer's and group rows' format; empty: displayFormat
};

// A dataset's rows as a table for Qt's views. Only the rows a view asks for are read
// (rowValue, never moving the cursor); the model keeps its own row count and changes it
// inside begin/end notices, since the dataset has already changed when its link hears.
class DataSetModel : public QAbstractTableModel, public DataLink {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(DataSet* d);
    // The set shown; null once it is destroyed (the model notices that itself).
    DataSet* dataSet() const { return set(); }

    // Columns of a list layout; none: one column per visible field.
    void setColumns(const GridDef& shape);
    void setColumns(const QList<ModelColumn>& columns);
    const QList<ModelColumn>& columns() const { return m_columns; }
    // The dataset's field shown in a column, or null.
    const Field* fieldOf(int column) const;
    int columnOf(const QString& fieldName) const; // -1 when no column shows it

    // The column whose cells take the theme's sort colour (LISTEINDEX); -1 for none.
    void setSortColumn(int column);
    int sortColumn() const { return m_sortColumn; }
    QColor sortColor() const;

    // Cells may be edited: setData writes into the dataset's current record.
    bool Editable = false;
    // Fields (upper case) whose cells are not edited in the view even when it edits: they are
    // changed through a command of their own (a description's editor).
    QSet<QString> ReadOnlyFields;
    // Above 0: the header captions wrap within their sections, which are this many lines high
    // and their columns' width, without the header measuring each caption (wide day grids).
    int HeaderLines = 0;
    // A Reset of the set with the same fields under the same columns and a known count changes
    // the rows in place (rows added or taken at the end, the cells changed) instead of a model
    // reset: the views keep their layout and lay out nothing anew (lists refreshed on a timer).
    bool RefreshInPlace = false;
    // Run after a cell's value went into the record through setData (a value typed or
    // chosen in the grid), not for values the program writes into the record.
    std::function<void(Field&)> OnCellEdited;

    // A column of the field shown as a check box, ticked where the value is `onValue`.
    void setCheckField(const QString& fieldName, const QString& onValue);

    // A value as the grid shows it: numbers with the Turkish decimal comma and thousands
    // point, dates as dd.MM.yyyy [HH:mm].
    static QString displayText(const QVariant& v, QChar type, const QString& format);
    QString cellText(int row, int column) const;
    // The dataset's row shown at a row of the model; -1 for one being taken out and for the
    // record being inserted.
    int datasetRow(int row) const;
    // The row that shows the record being inserted (its values from the record itself, at
    // the place it goes when posted); -1 while none is.
    int newRow() const { return m_newRow; }
    // The model's row of a row of the dataset.
    int modelRow(int datasetRow) const { return m_newRow >= 0 && datasetRow >= m_newRow ? datasetRow + 1 : datasetRow; }
    // True while that row comes or goes (the view's current row moves by itself then).
    bool changingNewRow() const { return m_changingNewRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void dataEvent(DataSet& d, const DataChange& c) override;

    // A list whose count costs a statement (a windowed one) shows its first page at once
    // and takes the count on the next turn of the event loop; until then rowCount() is
    // the rows known to be there.
    bool countExact() const { return !m_countPending; }
    // Takes a pending count now (Ctrl+End).
    void takeCount();

signals:
    // Anything the footer totals depend on may have changed.
    void rowsChanged();
    // A row now shows the record being inserted (a new line).
    void newRowShown(int row);
    // The exact count of a list whose first page came before it.
    void countArrived(int rows);
    // With the count, the rows shown so far moved `by` rows down (they were shown from a
    // search before the rows above them were counted); the cursor's record stays the same.
    void rowsMoved(int by);

private:
    void resetAll();
    bool refreshInPlace();
    void setRows(int n);
    void resolveFields();
    void followInsert(DataSet& d);
    bool postedRowArrived(const DataChange& c);
    QVariant valueAt(int row, const Field& f) const;

    DataSet* set() const;
    DataSet* m_set = nullptr;
    QList<ModelColumn> m_columns;
    bool m_ownColumns = false; // columns given (else: one per visible field)
    QList<int> m_fieldIndex;   // per column, -1 when the field is missing
    int m_rows = 0;
    int m_at = 0;
    int m_pending = 0; // rows the dataset has and the model not yet (negative: the reverse)
    int m_sortColumn = -1;
    int m_newRow = -1; // the row of the record being inserted
    bool m_changingNewRow = false;
    int m_postedRow = -1; // the new row, posted, until its insert notice comes
    bool m_countPending = false;
    bool m_countScheduled = false;
    QHash<QString, QString> m_checkFields; // upper-case field name -> ticked value
};

// Default display format of a dictionary type letter for a grid cell.
QString defaultDisplayFormat(QChar type);
// A COLORREF theme colour (0x00BBGGRR).
QColor colorOfRef(unsigned ref);
// The stored COLORREF of a colour.
unsigned refOfColor(const QColor& c);

} // namespace vx
