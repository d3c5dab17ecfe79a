#pragma once
#include "core/dataset/dbdataset.h"
#include "core/dataset/keysetrows.h"

#include <memory>

namespace vx {

// A board's list: read in chunks like any statement, each chunk with the sums of its own
// rows; the count comes from a statement of its own. A row is drawn again when its tick
// changes (rowChanged).
class SayfaliListe : public QueryDataSet {
public:
    using QueryDataSet::QueryDataSet;
    QString CountSQL;

protected:
    void doOpen() override
    {
        auto rows = std::make_unique<OffsetRows>(*Connection, *this, SQL, Parameters, ChunkSize);
        rows->setPaged(true);
        rows->setCountSql(CountSQL);
        rows->open(*this);
        setStore(std::move(rows));
    }
};

} // namespace vx
