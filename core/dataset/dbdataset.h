#pragma once
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"

#include <memory>

namespace vx {

// A dataset over one table: reads the rows that match Filter and writes inserts,
// updates and deletes back by the table's key (the dictionary's primary-key fields,
// or KeyFields when set). Each write runs in a transaction of its own, or in the one open.
class TableDataSet : public DataSet {
public:
    TableDataSet(Database* db, const QString& table);

    Database* Connection;
    QString TableName;
    QString Filter; // SQL condition without "where"
    Params FilterParams;
    QString OrderBy;
    QStringList KeyFields;

    // Re-reads the rows, keeping the cursor on the same key where it still exists.
    void Refresh();
    QStringList keyFields();

protected:
    void doOpen() override;
    void doInsertRow(const Row& values) override;
    void doUpdateRow(const Row& old, const Row& values) override;
    void doDeleteRow(const Row& values) override;

private:
    void load();
};

// A read-only dataset over a statement. Unidirectional keeps only the current record,
// for reading large results once from start to end.
class QueryDataSet : public DataSet {
public:
    explicit QueryDataSet(Database* db, const QString& sql = QString());

    Database* Connection;
    QString SQL;
    Params Parameters;
    bool Unidirectional = false;

    void setParam(const QString& name, const QVariant& value);

protected:
    void doOpen() override;
    void doClose() override;
    bool canModify() const override { return false; }
    int fetchNext() override;

private:
    std::unique_ptr<Query> m_query;
    QList<int> m_dateColumns;
    QList<int> m_colOf;
    bool readRow(Row& r);
};

// Fields for the columns of a query result that a dataset does not define yet.
void defineFieldsFromQuery(DataSet& d, const Query& q);

} // namespace vx
