#pragma once
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"

#include <QHash>

#include <memory>

namespace vx {

// A row written back that another session changed (one of the fields written no longer
// holds the value read) or deleted since it was read.
class RowConflict : public DbError {
public:
    enum Kind { Changed, Gone };
    RowConflict(Kind kind, const QString& table, const QString& sql);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A dataset over one table: reads the rows that match Filter and writes inserts,
// updates and deletes back by the table's key (the dictionary's primary-key fields,
// or KeyFields when set). Each write runs in a transaction of its own, or in the one open.
// Windowed, it reads only the rows on view (KeysetRows): OrderBy is then one column,
// optionally followed by DESC, and MaxRows caps the list.
class TableDataSet : public DataSet {
public:
    TableDataSet(Database* db, const QString& table);

    QString TableName;
    QString Filter; // SQL condition without "where"
    Params FilterParams;
    QString OrderBy;
    bool Windowed = false;
    int MaxRows = 0;     // at most this many rows (SorguTop); 0 for all
    int PageSize = 200;  // rows read at once when windowed
    int CacheRows = 20000; // rows a windowed list keeps in memory at most
    // Read-only columns computed by the server, by field name: the select item that reads
    // them ("(select FIRMA from KART where ...) as XFIRMA"). Never written back.
    QHash<QString, QString> ColumnExpressions;

    QStringList keyFields();
    QStringList keyFieldNames() override { return keyFields(); }

    // Reads only the row with these key values (in keyFields() order) besides Filter: a
    // card's record read by the key its list row holds. No values read no row (a new
    // record). Stays so until clearKey().
    void openByKey(const QVariantList& keyValues);
    void clearKey();
    bool byKey() const { return m_byKey; }
    void setParam(const QString& name, const QVariant& value) override;

protected:
    void doOpen() override;
    void doRefresh() override { load(); }
    void doInsertRow(const Row& values) override;
    // Multi-row inserts: one statement for each run of rows with the same columns set.
    void doInsertRows(const std::vector<Row>& rows) override;
    void doUpdateRow(const Row& old, const Row& values) override;
    void doDeleteRow(const Row& values) override;
    bool doReadRowAgain(Row& row) override;

private:
    void load();
    // The fields' condition with the key's, and its parameters.
    QString condition(Params& params) const;

    bool m_byKey = false;
    QVariantList m_keyValues;
    // The dictionary's key, read once per open (bookmarks and writes ask for it often).
    QStringList m_tableKey;
    bool m_tableKeyRead = false;
};

// A read-only dataset over a statement. Unidirectional keeps only the current record,
// for reading large results once from start to end.
// Both ways, the rows are read in chunks (OffsetRows), never the whole result at once.
class QueryDataSet : public DataSet {
public:
    explicit QueryDataSet(Database* db, const QString& sql = QString());

    QString SQL;
    Params Parameters;
    // A lighter statement of the same rows (same parameters) that the row count reads
    // instead of SQL; empty: SQL itself.
    QString CountSQL;
    bool Unidirectional = false;
    int ChunkSize = 200;

    void setParam(const QString& name, const QVariant& value) override;
    // The parameters that read SQL whole in one statement (a grouping over it); a statement
    // that pages itself adds its page bounds.
    virtual Params wholeReadParameters() const { return Parameters; }
    // Row `row` shows anew (its calculated values or a mark kept outside the set changed).
    void rowChanged(int row) { announce({DataEvent::RowChanged, row, 1}); }

protected:
    void doOpen() override;
    void doRefresh() override { doOpen(); }
    bool canModify() const override { return false; }
};

// Fields for the columns of a query result that a dataset does not define yet.
void defineFieldsFromQuery(DataSet& d, const Query& q);

} // namespace vx
