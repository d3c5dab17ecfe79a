#pragma once
#include "core/dataset/dbdataset.h"
#include "core/dataset/keysetrows.h"

#include <limits>
#include <memory>

namespace vx {

// A board's list: read in chunks like any statement, each chunk with the sums of its own
// rows; the count comes from a statement of its own. A row is drawn again when its tick
// changes (rowChanged).
class SayfaliListe : public QueryDataSet {
public:
    using QueryDataSet::QueryDataSet;
    QString CountSQL;

    // The statement pages itself (:VX_N, :VX_O): read whole, its one page is every row.
    Params wholeReadParameters() const override
    {
        Params p = Parameters;
        p.emplace_back(QStringLiteral("VX_N"), std::numeric_limits<int>::max());
        p.emplace_back(QStringLiteral("VX_O"), 0);
        return p;
    }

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
