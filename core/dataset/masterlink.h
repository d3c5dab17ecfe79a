#pragma once
#include "core/dataset/dataset.h"

#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

namespace vx {

// Keeps a detail set on the master's current row: whenever the master's fields named in
// `fields` take other values (scroll, open, a new record, a saved key), the detail is
// reopened with its parameters set from them. A closed master closes the detail.
class MasterDetailLink : public DataLink {
public:
    // Pairs of (detail parameter, master field).
    using Binding = std::vector<std::pair<QString, QString>>;
    MasterDetailLink(DataSet& master, DataSet& detail, Binding fields);
    ~MasterDetailLink() override;

    // Reopens the detail now, whatever the master's values.
    void refresh();
    void dataEvent(DataSet& d, const DataChange& c) override;

private:
    QVariantList masterValues() const;
    DataSet& m_master;
    DataSet& m_detail;
    Binding m_fields;
    QVariantList m_last;
    bool m_opened = false;
};

} // namespace vx
