#include "core/dataset/masterlink.h"

namespace vx {

MasterDetailLink::MasterDetailLink(DataSet& master, DataSet& detail, Binding fields)
    : m_master(master), m_detail(detail), m_fields(std::move(fields))
{
    m_master.addLink(this);
    if (m_master.Active()) refresh();
}

MasterDetailLink::~MasterDetailLink()
{
    m_master.removeLink(this);
}

QVariantList MasterDetailLink::masterValues() const
{
    QVariantList v;
    for (const auto& [param, field] : m_fields) v << m_master.FieldByName(field).value();
    return v;
}

void MasterDetailLink::refresh()
{
    const QVariantList values = masterValues();
    // A pending change of the detail is kept the way a move of its own cursor keeps it.
    if (m_detail.State() == DataSetState::Edit || m_detail.State() == DataSetState::Insert) {
        if (m_detail.Modified()) m_detail.Post();
        else m_detail.Cancel();
    }
    for (int k = 0; k < int(m_fields.size()); ++k) m_detail.setParam(m_fields[k].first, values[k]);
    m_detail.Close();
    m_detail.Open();
    m_last = values;
    m_opened = true;
}

void MasterDetailLink::dataEvent(DataSet&, const DataChange& c)
{
    switch (c.kind) {
    case DataEvent::Closed:
        m_detail.Close();
        m_opened = false;
        return;
    case DataEvent::UpdateRecord:
    case DataEvent::FieldsChanged: return;
    default: break;
    }
    if (!m_master.Active()) return;
    // Lines typed in cached updates stay until their transaction commits: a header that
    // takes its key while it is saved does not throw them away.
    if (m_detail.CachedUpdates && m_detail.UpdatesUncommitted()) return;
    const QVariantList values = masterValues();
    bool same = m_opened && values.size() == m_last.size();
    for (int k = 0; same && k < values.size(); ++k) same = sameValue(values[k], m_last[k]);
    if (!same) refresh();
}

} // namespace vx
