#pragma once
#include <vector>

namespace vx {

class DataSet;
class Field;

// What changed in a dataset, for the widgets that show it. Row numbers are 0-based
// positions in the dataset's rows.
enum class DataEvent {
    Opened,        // the set was opened
    Closed,        // the set was closed
    Reset,         // anything may have changed: read everything again
    Scrolled,      // the cursor moved to `row`
    StateChanged,  // Browse / Edit / Insert changed
    FieldChanged,  // `field` of the current record took a new value
    RecordChanged, // the current record's values changed as a whole (cancel, new record)
    RowsInserted,  // `count` rows now stand at `row`
    RowsRemoved,   // `count` rows that stood at `row` are gone
    RowChanged,    // the stored values of `row` changed
    UpdateRecord,  // editors write their text into the record now (before a post)
    FieldsChanged  // fields were added or removed
};

struct DataChange {
    DataEvent kind;
    int row = -1;
    int count = 0;
    const Field* field = nullptr;
};

class DataLink;

// What links register with (a dataset, a data source). Either side going away unregisters.
class LinkHub {
public:
    virtual void removeLink(DataLink* link) = 0;

protected:
    ~LinkHub() = default;
    static void attached(LinkHub* hub, DataLink* link);
    static void detached(LinkHub* hub, DataLink* link);
};

// A widget's (or a model's) tie to a dataset. A link leaves the datasets it hears when it
// is destroyed, and a dataset its links.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    virtual void dataEvent(DataSet& dataSet, const DataChange& change) = 0;

protected:
    // Yes while the hub (a dataset, a data source) exists and holds this link.
    bool linkedTo(const LinkHub* hub) const;

private:
    friend class LinkHub;
    std::vector<LinkHub*> m_linkedTo;
};

} // namespace vx
