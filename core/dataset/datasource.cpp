/*
 * Ties one dataset to the callbacks and links that follow it. Attaching registers the source as a
 * link of the set, so the set's notices arrive in dataEvent, which calls the matching callback
 * first and then hands the same notice to the links. A newly attached set is announced with a
 * Reset, so followers read it afresh. The set is held by plain pointer and not owned.
 */
#include "core/dataset/datasource.h"

namespace vx {

DataSource::DataSource(DataSet* dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // The dataset may be gone already (a descendant's table dies before the form's source).
    if (m_set && linkedTo(m_set)) m_set->removeLink(this);
    detachAll(m_links);
}

void DataSource::setDataSet(DataSet* d)
{
    // Setting the same set again does nothing: no second registration and no extra Reset.
    if (d == m_set) return;
    if (m_set && linkedTo(m_set)) m_set->removeLink(this);
    m_set = d;
    if (!m_set) return;
    m_set->addLink(this);
    dataEvent(*m_set, {DataEvent::Reset});
}

bool DataSource::Edit()
{
    if (!m_set || !m_set->Active()) return false;
    if (AutoEdit && m_set->State() == DataSetState::Browse) m_set->Edit();
    // Read again, since the call above may have changed the state.
    const DataSetState s = m_set->State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

void DataSource::addLink(DataLink* link)
{
    attach(m_links, link);
}

void DataSource::removeLink(DataLink* link)
{
    detach(m_links, link);
}

void DataSource::dataEvent(DataSet& d, const DataChange& c)
{
    switch (c.kind) {
    case DataEvent::Opened:
    case DataEvent::Closed:
    case DataEvent::StateChanged:
        if (OnStateChange) OnStateChange(*this);
        // Opening and closing change the record shown as well as the state; a plain state change
        // stops at OnStateChange.
        if (c.kind != DataEvent::StateChanged && OnDataChange) OnDataChange(*this, nullptr);
        break;
    case DataEvent::FieldChanged:
        if (OnDataChange) OnDataChange(*this, c.field);
        break;
    case DataEvent::UpdateRecord:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    case DataEvent::Reset:
    case DataEvent::Scrolled:
    case DataEvent::RecordChanged:
    case DataEvent::RowsInserted:
    case DataEvent::RowsRemoved:
    case DataEvent::RowChanged:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case DataEvent::FieldsChanged: break;
    }
    // A link's handler may add or remove links, so the loop walks a copy and skips those that have
    // left m_links meanwhile.
    const auto links = m_links;
    for (DataLink* l : links)
        if (std::find(m_links.begin(), m_links.end(), l) != m_links.end()) l->dataEvent(d, c);
}

} // namespace vx
