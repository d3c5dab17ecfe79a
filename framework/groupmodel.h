#pragma once
#include "framework/datasetmodel.h"

#include "core/db/database.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

namespace vx {

class DataGrid;
class DataSet;
class TableDataSet;
class QueryDataSet;
class Query;

namespace detail {
// A count as the grid shows it ("1.234").
QString countText(qint64 n);
} // namespace detail

// Group rows of a grouped grid (counts and sums from the database) and, under an expanded
// group, its records read through a windowed dataset of their own.
class GroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Group {
        QVariant value;
        qint64 count = 0;  // -1 until read (a group taken from an index)
        QVariantList sums; // one per totalled column (its sum, count or average), in column order
        bool summed = false;
    };
    GroupModel(DataGrid* grid, QObject* parent = nullptr);
    ~GroupModel() override;

    // Reads the groups of the dataset by the field shown in `column`.
    void build(DataSet* d, const DataSetModel* columns, int column);
    void clear();
    // Every group with its sums (the view reads the sums of the groups it shows only).
    const QList<Group>& groups() const;
    int groupColumn() const { return m_column; }
    QString groupText(int group) const;
    // A group's summary of a column (null when the column has none), and all of them by
    // upper-case field name.
    QVariant summary(int group, int column) const;
    QHash<QString, QVariant> summaries(int group) const;
    // Cell text of a record of a group.
    QString recordText(int group, int row, int column) const;
    // Releases what an expanded group read.
    void release(int group);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    struct Members; // the records of one expanded group
    Members& members(int group) const;
    void buildFromTable(TableDataSet& t);
    void buildFromQuery(QueryDataSet& q);
    void buildInMemory(DataSet& d);
    void loadSums(int group) const;

    DataGrid* m_grid;
    DataSet* m_set = nullptr;
    const DataSetModel* m_columns = nullptr;
    int m_column = -1;
    QList<int> m_totalled; // columns with a total
    QList<Group> m_groups;
    mutable std::vector<std::unique_ptr<Members>> m_members; // per group, read on demand
    // The sums of one group, one aggregate over the group's rows when its row is shown.
    QString m_sumSql, m_sumNullSql;
    Params m_sumParams;
    bool m_lazyCount = false; // the counts come with the sums
    mutable std::unique_ptr<Query> m_sumQuery, m_sumNullQuery;
};

} // namespace vx
