#pragma once
#include "core/dataset/dataset.h"

#include <functional>
#include <vector>

namespace vx {

// The tie between a form's controls and its dataset (dSource, dSourceh): it reports state
// and data changes, puts the set into Edit for an editor when AutoEdit allows, and passes
// every notice on to the links bound to it, which follow it when its dataset changes.
class DataSource : public DataLink, public LinkHub {
public:
    explicit DataSource(DataSet* dataSet = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_set; }
    void setDataSet(DataSet* d);
    DataSetState State() const { return m_set ? m_set->State() : DataSetState::Inactive; }

    bool AutoEdit = true;
    // An editor about to change a value asks here: in Browse with AutoEdit the set goes
    // into Edit. True when the set is editing afterwards.
    bool Edit();

    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&, const Field*)> OnDataChange; // field null: the whole record
    std::function<void(DataSource&)> OnUpdateData;

    void addLink(DataLink* link);
    void removeLink(DataLink* link) override;

    void dataEvent(DataSet& d, const DataChange& c) override;

private:
    DataSet* m_set = nullptr;
    std::vector<DataLink*> m_links;
};

} // namespace vx
