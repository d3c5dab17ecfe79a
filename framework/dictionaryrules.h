#pragma once
#include <QString>

#include <memory>
#include <vector>

namespace vx {

class DataSet;
class Database;
class QueryDataSet;

// What the bases take from a table's column rules (core/dict/columnrules.h).

// A new record's defaults, on the fields the dataset has.
void applyColumnDefaults(DataSet& record, const QString& table);

// The codes that must exist in their lookups, in the order the table states them: a blank
// code passes, a missing one is offered as a new record (u4KodKontrol, mode "0") and the
// save stops with a silent abort.
void requireDictionaryCodes(const DataSet& record, const QString& table);

// The lookups' columns shown beside the codes, as lookup fields of the record (typed and
// captioned as the lookup's column); a field the record has already is left as it is.
class ShownLookups {
public:
    ShownLookups();
    ~ShownLookups();
    // Before the record opens; once.
    void add(DataSet& record, const QString& table, Database& db);

private:
    std::vector<std::unique_ptr<QueryDataSet>> m_sets;
};

} // namespace vx
