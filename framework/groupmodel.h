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
// group, its records read through a windowed dataset of their own. With more than one level
// a group holds the groups of the next level, the last level the records.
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
    // Reads the groups by the fields shown in `levels`, the first the outermost.
    void build(DataSet* d, const DataSetModel* columns, const QList<int>& levels);
    void clear();
    const QList<int>& levels() const { return m_levels; }
    // Whether an index stands for a group row (of any level) rather than a record.
    bool isGroup(const QModelIndex& i) const;
    // The values of a group row's levels, outermost first (empty for a record).
    QVariantList groupPath(const QModelIndex& i) const;
    // A record's row in the group's own records and the values of its group's levels.
    QVariant recordValue(const QModelIndex& i, const QString& fieldName) const;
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
    // Releases what a group row of any level read, and its groups'.
    void release(const QModelIndex& group);
    // The records a group row of the last level read from the database (a window of them);
    // null before they are read and for rows in memory.
    const DataSet* groupRecords(const QModelIndex& group) const;
    // Rows a group's records keep in memory at most, however large the group.
    static constexpr int kGroupWindowRows = 2000;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    struct Members; // the records of one expanded group
    // A group below the first level.
    struct Sub {
        Group g;
        int level = 1;
        quintptr parent = 0; // the parent's key
        int row = 0;         // its row under the parent
        QList<int> children; // groups of the next level
        QVariantList path;   // the values of its levels
        std::unique_ptr<Members> members;
    };
    static constexpr quintptr kSub = quintptr(1) << 30;
    static quintptr topKey(int g) { return quintptr(g) + 1; }
    static quintptr subKey(int s) { return kSub + quintptr(s) + 1; }
    static bool isSubKey(quintptr k) { return k > kSub; }
    int levelOf(quintptr key) const;
    const QList<int>& childrenOf(quintptr key) const;
    quintptr keyOf(const QModelIndex& i) const; // the group an index stands for, 0 for a record
    QVariantList pathOf(quintptr key) const;
    Members& membersOf(quintptr key) const;
    std::unique_ptr<Members> readMembers(const QVariantList& path) const;
    QString nodeText(quintptr key) const;
    QString rowText(int column, const Group& g, int top) const;
    QString recordTextOf(Members& m, int row, int column) const;
    void buildLevels(DataSet& d);
    Members& members(int group) const;
    void buildFromTable(TableDataSet& t);
    void buildFromQuery(QueryDataSet& q);
    void buildInMemory(DataSet& d);
    void loadSums(int group) const;

    DataGrid* m_grid;
    DataSet* m_set = nullptr;
    const DataSetModel* m_columns = nullptr;
    int m_column = -1;
    QList<int> m_levels; // the grouped columns, outermost first
    QList<int> m_totalled; // columns with a total
    QList<Group> m_groups;
    mutable std::vector<std::unique_ptr<Members>> m_members; // per group, read on demand
    mutable std::vector<Sub> m_subs;    // the groups of the deeper levels
    QList<QList<int>> m_topChildren;    // per first-level group, its groups of the second level
    // The sums of one group, one aggregate over the group's rows when its row is shown.
    QString m_sumSql, m_sumNullSql;
    Params m_sumParams;
    bool m_lazyCount = false; // the counts come with the sums
    mutable std::unique_ptr<Query> m_sumQuery, m_sumNullQuery;
};

} // namespace vx
