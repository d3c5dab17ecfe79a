/*
 * Implements a cursor over a row store, with fields, search, editing, filtering, cached updates
 * and notices to linked widgets. A field read takes the row being calculated, the edit buffer or
 * the store's current row, in that order. Edit and Insert fill m_buffer; Post writes it through
 * the do... methods and then into the store, inside writeStep, which restores the earlier snapshot
 * on failure. With CachedUpdates the writes gather in m_pending until ApplyUpdates sends them in
 * one transaction. Changes reach the links through announce, which first drops calculated values
 * that no longer hold.
 */
#include "core/dataset/dataset.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"

#include <optional>

namespace vx {

namespace {

// Raises the message as a DbError; noreturn lets callers go on as if the check had passed.
[[noreturn]] void fail(const QString& m)
{
    throw DbError(m);
}

} // namespace

// The loop runs over a copy, because removeLink takes the hub out of m_linkedTo while it goes on.
DataLink::~DataLink()
{
    const auto hubs = m_linkedTo;
    for (LinkHub* h : hubs) h->removeLink(this);
}

bool DataLink::linkedTo(const LinkHub* hub) const
{
    return hub && std::find(m_linkedTo.begin(), m_linkedTo.end(), hub) != m_linkedTo.end();
}

// Both sides record the tie, so that whichever goes first can tell the other. A null link or one
// already present is ignored.
void LinkHub::attach(std::vector<DataLink*>& links, DataLink* link)
{
    if (!link || std::find(links.begin(), links.end(), link) != links.end()) return;
    links.push_back(link);
    link->m_linkedTo.push_back(this);
}

// The link's own list is touched only when the link really stood in this hub's list.
void LinkHub::detach(std::vector<DataLink*>& links, DataLink* link)
{
    if (std::erase(links, link) > 0) std::erase(link->m_linkedTo, this);
}

// Takes the hub out of its links' lists, so that a link which outlives it does not call removeLink
// on a hub that is gone.
void LinkHub::detachAll(std::vector<DataLink*>& links)
{
    for (DataLink* l : links) std::erase(l->m_linkedTo, this);
    links.clear();
}

// Hears the lookup sets of a set's lookup fields: any change of theirs drops the values kept.
class DataSet::LookupWatch : public DataLink {
public:
    explicit LookupWatch(const DataSet& owner) : m_owner(owner) {}
    // Called on each lookup, so a set already joined is passed over. A set that was destroyed has
    // left the list, and a new one at the same address is joined afresh.
    void watch(DataSet& lookupSet)
    {
        if (!linkedTo(&lookupSet)) lookupSet.addLink(this);
    }
    void dataEvent(DataSet&, const DataChange& c) override
    {
        // Moving the cursor or asking the editors for their text changes no stored value, so the
        // cache survives it. Other events clear it whole, for all lookup fields.
        if (c.kind == DataEvent::Scrolled || c.kind == DataEvent::UpdateRecord) return;
        m_owner.m_lookupCache.clear();
    }

private:
    const DataSet& m_owner;
};

// Starts with empty rows in memory, so that fields can be added before the first open.
DataSet::DataSet() : m_store(std::make_unique<MemoryRows>()) {}

// The watch goes first, while the cache it clears still exists; then the links forget this set.
DataSet::~DataSet()
{
    m_lookupWatch.reset();
    detachAll(m_links);
}

// --- Fields -------------------------------------------------------------------------

Field& DataSet::addFieldOfKind(const QString& name, QChar type, int size, FieldKind kind)
{
    // Names are compared without regard to case, so "kod" after "KOD" is refused.
    if (FindField(name)) fail(QStringLiteral("Alan iki kez tanımlandı: %1").arg(name));
    m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), name.toUpper(), type, size));
    m_fields.back()->Kind = kind;
    // Values are found by field index, so rows already in memory get a null at the end for the new
    // field.
    if (MemoryRows* m = memoryRows(); m && !m->all().isEmpty()) {
        QList<Row> rows = m->all();
        for (Row& r : rows) r.append(QVariant());
        m->assign(rows);
    }
    if (m_buffer.size() < int(m_fields.size())) m_buffer.resize(int(m_fields.size()));
    // An empty m_original means there is no record read before the edit, and it stays empty.
    if (!m_original.isEmpty() && m_original.size() < int(m_fields.size())) m_original.resize(int(m_fields.size()));
    invalidate();
    if (Active()) announce({DataEvent::FieldsChanged});
    return *m_fields.back();
}

Field& DataSet::addField(const QString& name, QChar type, int size)
{
    return addFieldOfKind(name, type, size, FieldKind::Data);
}

Field& DataSet::addCalcField(const QString& name, QChar type, int size)
{
    return addFieldOfKind(name, type, size, FieldKind::Calculated);
}

// The field names are not checked here; they are resolved when a value is read. Both key lists are
// separated by semicolons and must name equally many fields, or the lookup gives null. The lookup
// set is not owned.
Field& DataSet::addLookupField(const QString& name, QChar type, int size, const QString& keyFields, DataSet* lookupDataSet,
                               const QString& lookupKeyFields, const QString& lookupResultField)
{
    Field& f = addFieldOfKind(name, type, size, FieldKind::Lookup);
    f.KeyFields = keyFields;
    f.LookupDataSet = lookupDataSet;
    f.LookupKeyFields = lookupKeyFields;
    f.LookupResultField = lookupResultField;
    return f;
}

// Searches in order without regard to case and returns null for an unknown name; FieldByName
// raises an error instead.
Field* DataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f) fail(QStringLiteral("Alan bulunamadı: %1").arg(name));
    return *f;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields) out << f->FieldName;
    return out;
}

void DataSet::clearFields()
{
    // The cache is keyed by the address of the Field, so it must be emptied before the fields are
    // destroyed.
    m_lookupCache.clear();
    if (Active()) fail(QStringLiteral("Açık veri kümesinin alanları silinemez"));
    m_fields.clear();
    // The old rows have the width of the old fields, so a new empty store takes their place.
    m_store = std::make_unique<MemoryRows>();
    invalidate();
}

// Trims the names, so "A; B" split at the semicolon works; an unknown name raises an error.
QList<int> DataSet::fieldIndexes(const QStringList& names) const
{
    QList<int> out;
    for (const QString& n : names) out << FieldByName(n.trimmed()).index();
    return out;
}

// --- Links --------------------------------------------------------------------------

void DataSet::fire(const Event& e)
{
    // While events are suspended, the handlers of the set stay silent.
    if (e && m_suspended == 0) e(*this);
}

void DataSet::addLink(DataLink* link)
{
    attach(m_links, link);
}

void DataSet::removeLink(DataLink* link)
{
    detach(m_links, link);
}

// Forgets the calculated values of the current record and of the other rows. It is const because
// these are caches, filled again at the next read.
void DataSet::invalidate() const
{
    m_currentCalcValid = false;
    m_rowCalcRow = -1;
    m_rowCalcCache.clear();
}

void DataSet::dropCalculated(const DataChange& c) const
{
    m_currentCalcValid = false;
    // The less an event changes, the less is dropped. Events on the current record leave the
    // cached rows alone, and a changed row loses its own entry.
    switch (c.kind) {
    case DataEvent::Scrolled:
    case DataEvent::StateChanged:
    case DataEvent::FieldChanged:
    case DataEvent::UpdateRecord: return; // the current record is read through the buffer
    case DataEvent::RowChanged:
        m_rowCalcCache.remove(c.row);
        if (m_rowCalcRow == c.row) m_rowCalcRow = -1;
        return;
    // The other events may shift row numbers, which are the keys of the cache, so it is emptied
    // whole.
    default: m_rowCalcRow = -1; m_rowCalcCache.clear();
    }
}

void DataSet::announce(const DataChange& c)
{
    // Done before the test for disabled controls, since code reading the set needs fresh values
    // even when no widget is told.
    dropCalculated(c);
    // The higher serial cancels notices still waiting for a commit, whose row numbers belong to
    // the rows as they were.
    if (c.kind == DataEvent::Reset || c.kind == DataEvent::Opened || c.kind == DataEvent::Closed) ++m_resetSerial;
    if (m_controlsDisabled > 0) return;
    // A link may leave (or others join) while it hears the notice.
    const auto links = m_links;
    for (DataLink* l : links)
        if (std::find(m_links.begin(), m_links.end(), l) != m_links.end()) l->dataEvent(*this, c);
}

// Outside a transaction the notice goes out at once; inside one it waits for the commit, so that
// widgets are not shown rows that may be rolled back. It is dropped if the set was destroyed,
// reset, opened or closed meanwhile.
void DataSet::announceAfterCommit(const DataChange& c)
{
    if (!Connection || !Connection->inTransaction()) {
        announce(c);
        return;
    }
    // A weak pointer tells the callback whether the set still exists, since the connection may
    // outlive it.
    std::weak_ptr<int> alive = m_alive;
    const int serial = m_resetSerial;
    Connection->afterCommit([this, alive, serial, c] {
        if (alive.lock() && serial == m_resetSerial) announce(c);
    });
}

// Calls nest: the links stay unheard until EnableControls has been called as many times.
void DataSet::DisableControls()
{
    ++m_controlsDisabled;
}

// The last call of a nest sends one Reset in place of the notices held back. A call too many does
// nothing.
void DataSet::EnableControls()
{
    if (m_controlsDisabled == 0) return;
    if (--m_controlsDisabled == 0) announce({DataEvent::Reset});
}

void DataSet::setParam(const QString& name, const QVariant&)
{
    fail(QStringLiteral("Veri kümesinin parametresi yok: %1").arg(name));
}

// --- Store ----------------------------------------------------------------------------

void DataSet::setStore(std::unique_ptr<RowStore> s)
{
    // The new store takes over from the old one, and a filter that is switched on is applied to it
    // at once.
    m_store = std::move(s);
    // Rows shown before the rows above them were counted: the cursor stays on its record.
    m_store->Moved = [this](int by) {
        // If 200 rows are found above, the cursor moves from 5 to 205 and so stays on the same
        // record. The position to return to and that of a started insert move along.
        m_cur += by;
        m_returnTo += by;
        if (m_insertPos >= 0) m_insertPos += by;
        announce({DataEvent::Scrolled, m_cur});
    };
    invalidate();
    if (m_filtered) applyFilter();
}

// Gives null when another kind of store is in place; callers use this to tell whether the rows can
// be widened, filtered or assigned.
MemoryRows* DataSet::memoryRows() const
{
    return dynamic_cast<MemoryRows*>(m_store.get());
}

// May make the store count its rows; knownRecordCount asks for no more than what is known already.
// A closed set has 0.
int DataSet::RecordCount() const
{
    return Active() ? m_store->count() : 0;
}

int DataSet::knownRecordCount() const
{
    return Active() ? m_store->knownCount() : 0;
}

int DataSet::rowsHeld() const
{
    return Active() ? m_store->rowsHeld() : 0;
}

int DataSet::rowsAtHand() const
{
    return Active() ? m_store->rowsAtHand() : 0;
}

// Asks the store directly and not through a count, which a windowed list would have to take first.
// A closed set counts as empty.
bool DataSet::IsEmpty() const
{
    return !Active() || m_store->isEmpty();
}

void DataSet::checkActive() const
{
    if (!Active()) fail(QStringLiteral("Veri kümesi kapalı"));
}

// --- Open and close ---------------------------------------------------------------------

void DataSet::Open()
{
    // Opening an open set does nothing. The state changes after doOpen, so a failure there leaves
    // the set closed.
    if (Active()) return;
    fire(BeforeOpen);
    doOpen();
    m_state = DataSetState::Browse;
    // Commit and rollback callbacks compare this serial, so those of an earlier opening do not
    // touch the new rows.
    ++m_openSerial;
    if (m_filtered) applyFilter();
    m_cur = 0;
    m_bof = true;
    m_eof = m_store->isEmpty();
    announce({DataEvent::Opened});
    fire(AfterOpen);
    fire(AfterScroll);
}

// BeforeClose still sees the open record. After it an unfinished edit is dropped without a post,
// and so are cached changes not yet applied.
void DataSet::Close()
{
    if (!Active()) return;
    fire(BeforeClose);
    m_state = DataSetState::Browse;
    doClose();
    m_store = std::make_unique<MemoryRows>();
    m_buffer.clear();
    m_original.clear();
    m_state = DataSetState::Inactive;
    m_cur = 0;
    m_eof = m_bof = true;
    m_pending.clear();
    m_pendingOf.clear();
    m_applied = 0;
    m_hasCacheBase = false;
    m_cacheBase.clear();
    announce({DataEvent::Closed});
    fire(AfterClose);
}

void DataSet::Refresh()
{
    if (!Active()) return;
    // An open edit is posted first, since the rows under it are about to be replaced.
    if (editing()) Post();
    const Bookmark b = GetBookmark();
    {
        // Events are held back because GotoBookmark below would fire the scroll handlers for a
        // move the user did not make.
        auto quiet = suspendEvents();
        doRefresh();
        if (m_filtered) applyFilter();
        m_cur = 0;
        // When the record is gone, the cursor takes the nearest row number: row 9 with 5 rows left
        // becomes row 4.
        if (b.isValid() && !GotoBookmark(b)) m_cur = std::clamp(b.row, 0, std::max(0, RecordCount() - 1));
    }
    m_bof = m_cur == 0;
    m_eof = m_store->isEmpty();
    announce({DataEvent::Reset});
}

// Adds a row to the rows in memory without an edit, a write or OnNewRecord. It raises an error
// when the store is of another kind.
void DataSet::appendRow(const Row& r)
{
    MemoryRows* m = memoryRows();
    if (!m) fail(QStringLiteral("Kayıtlar bellekte değil"));
    Row row = r;
    // Resizing a shared row copies every value: only a row of another width is resized.
    if (row.size() != qsizetype(m_fields.size())) row.resize(int(m_fields.size()));
    m->append(row);
    if (Active()) {
        m_eof = false;
        announce({DataEvent::RowsInserted, m->count() - 1, 1});
    }
}

// Replaces the stored values of the current row with ones already read. This is refused during an
// edit, whose buffer would then no longer match the row.
void DataSet::refreshCurrentRow(const Row& r)
{
    checkActive();
    if (editing() || m_store->isEmpty()) fail(QStringLiteral("Kayıt yenilenemez"));
    Row row = r;
    row.resize(int(m_fields.size()));
    m_store->updateRow(m_cur, row);
    announce({DataEvent::RowChanged, m_cur, 1});
}

// Empties the store and puts the cursor at the start; doDeleteRow is not called, so no row is
// deleted through it.
void DataSet::clearRows()
{
    m_store->clear();
    m_cur = 0;
    m_eof = m_bof = true;
    announce({DataEvent::Reset});
}

// --- Cursor ----------------------------------------------------------------------------

void DataSet::setCursor(int i, bool fireScroll)
{
    // BeforeScroll still sees the old record and AfterScroll the new one. The row is not checked
    // here; callers pass one that fits.
    if (fireScroll) fire(BeforeScroll);
    m_cur = i;
    announce({DataEvent::Scrolled, i});
    if (fireScroll) fire(AfterScroll);
}

// Moving while a record is edited posts it when changed and drops it otherwise; the
// editors write their text first, so a value typed and not yet left counts as a change.
static void checkBrowseMode(DataSet& d)
{
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) {
        d.UpdateRecord();
        if (d.Modified()) d.Post();
        else d.Cancel();
    }
}

// Takes a number that starts at 1 and brings it into range: with 10 rows, 0 goes to the first and
// 12 to the last. An empty set is left as it is.
void DataSet::setRecNo(int n)
{
    checkActive();
    checkBrowseMode(*this);
    if (m_store->isEmpty()) return;
    // A row the store holds needs no count (a windowed list takes one only when asked).
    const int row = n >= 1 && m_store->hasRow(n - 1) ? n - 1 : std::clamp(n, 1, m_store->count()) - 1;
    setCursor(row, true);
    m_bof = m_eof = false;
}

void DataSet::First()
{
    checkActive();
    checkBrowseMode(*this);
    setCursor(0, true);
    m_bof = true;
    m_eof = m_store->isEmpty();
}

// Needs the full count, which a windowed list may not have taken yet. On an empty set both ends
// are reported.
void DataSet::Last()
{
    checkActive();
    checkBrowseMode(*this);
    const bool empty = m_store->isEmpty();
    setCursor(empty ? 0 : m_store->count() - 1, true);
    m_eof = true;
    m_bof = empty;
}

void DataSet::Next()
{
    checkActive();
    checkBrowseMode(*this);
    // A row at hand is used first; otherwise the store is asked to fetch one, and a negative
    // answer means there are no more.
    if (m_store->hasRow(m_cur + 1)) {
        setCursor(m_cur + 1, true);
        m_bof = false;
        m_eof = false;
    } else if (const int n = m_store->fetchNext(); n >= 0) {
        setCursor(n, true);
        m_bof = false;
        m_eof = false;
    } else {
        // The cursor stays on the last row and the end flag alone changes, so a loop must test
        // that flag and not the row number.
        m_eof = true;
    }
}

void DataSet::Prior()
{
    checkActive();
    checkBrowseMode(*this);
    if (m_cur > 0) {
        setCursor(m_cur - 1, true);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool DataSet::Locate(const QString& names, const QVariantList& values, int options)
{
    checkActive();
    checkBrowseMode(*this);
    const QList<int> fs = fieldIndexes(names.split(u';', Qt::SkipEmptyParts));
    if (fs.size() != values.size()) fail(QStringLiteral("Arama alanları ile değerleri uyuşmuyor"));
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    // The values searched for, in the fields' types, once for all rows.
    QVariantList wanted;
    QStringList wantedText;
    for (int k = 0; k < fs.size(); ++k) {
        // Converted once here, so that a number given as text still matches a numeric field.
        wanted << m_fields[fs[k]]->normalize(values[k]);
        // The Turkish upper case is used on both sides, so that dotted and dotless i are matched
        // by that alphabet's rules.
        wantedText << (ci ? turkishUpper(wanted[k].toString()) : wanted[k].toString());
    }
    int found = -1;
    bool allData = true;
    for (int f : fs) allData = allData && m_fields[f]->isData();
    if (!ci && !partial && allData) {
        // An exact search on stored fields is left to the store's key search.
        found = m_store->locateKey(fs, wanted);
    } else if (allData && (found = m_store->locate(fs, wanted, options)) != RowStore::kWalk) {
        // found by the store itself, in one search
    } else if (!m_store->walkable()) {
        // A calculated or lookup value exists only here, so the rows would have to be walked one
        // by one, which this store does not allow.
        fail(QStringLiteral("Bu liste hesaplanan bir alanla aranamaz"));
    } else {
        // The store may have answered kWalk above, so the result is set back before the walk.
        found = -1;
        for (int r = 0; found < 0 && m_store->hasRow(r); ++r) {
            bool all = true;
            for (int k = 0; k < fs.size() && all; ++k) {
                const Field& f = *m_fields[fs[k]];
                const QVariant have = rowValue(r, f);
                const QVariant& want = wanted[k];
                if (have.isNull() || want.isNull()) {
                    // A null matches a null and nothing else.
                    all = have.isNull() && want.isNull();
                } else if (f.isText()) {
                    const QString h = ci ? turkishUpper(have.toString()) : have.toString();
                    // A partial key counts for text fields: "AB" finds "ABC". Other types are
                    // compared whole.
                    all = partial ? h.startsWith(wantedText[k]) : h == wantedText[k];
                } else {
                    all = sameValue(f.normalize(have), want);
                }
            }
            if (all) found = r;
        }
    }
    // When nothing is found the cursor does not move.
    if (found < 0) return false;
    setCursor(found, true);
    m_bof = m_eof = false;
    return true;
}

// Returns the row number without moving the cursor, or -1 when the set is closed.
int DataSet::findPrefix(const QString& fieldName, const QString& text)
{
    if (!Active()) return -1;
    return m_store->findPrefix(FieldByName(fieldName).index(), text);
}

int DataSet::findPrefixFirst(const QString& fieldName, const QString& text)
{
    if (!Active()) return -1;
    const int field = FieldByName(fieldName).index();
    // The quicker search may change which rows the store holds, so it is tried only while no
    // record is being edited.
    if (m_state == DataSetState::Browse) {
        const int first = m_store->findPrefixFirst(field, text);
        if (first != RowStore::kWalk) {
            if (first >= 0) {
                m_cur = first;
                // A Reset and not a scroll, because the rows around the found one may have been
                // replaced too.
                announce({DataEvent::Reset});
            }
            return first;
        }
    }
    return m_store->findPrefix(field, text);
}

// A closed set gives one null for each name, so callers can index the result without a check.
QVariantList DataSet::sums(const QStringList& names)
{
    if (!Active()) return QVariantList(names.size());
    return m_store->sums(fieldIndexes(names));
}

QVariantList DataSet::aggregates(const QStringList& names, const QList<Aggregate>& kinds)
{
    if (!Active()) return QVariantList(names.size());
    return m_store->aggregates(fieldIndexes(names), kinds);
}

// Keeps the row number and the key values, so the record can be found again after the rows have
// moved. An empty set gives an invalid bookmark.
DataSet::Bookmark DataSet::GetBookmark()
{
    Bookmark b;
    if (IsEmpty()) return b;
    b.row = m_cur;
    for (const QString& k : keyFieldNames()) b.keys << rowValue(m_cur, FieldByName(k));
    return b;
}

bool DataSet::GotoBookmark(const Bookmark& b)
{
    checkActive();
    if (!b.isValid()) return false;
    const QStringList keys = keyFieldNames();
    int pos = b.row;
    if (!keys.isEmpty() && keys.size() == b.keys.size()) {
        // The key wins over the row number when there is one; without keys the old number is used
        // if that row still exists.
        pos = m_store->locateKey(fieldIndexes(keys), b.keys);
    } else if (!m_store->hasRow(pos)) {
        pos = -1;
    }
    if (pos < 0) return false;
    checkBrowseMode(*this);
    setCursor(pos, true);
    m_bof = m_eof = false;
    return true;
}

// --- Values ---------------------------------------------------------------------------

namespace {

// A stored value in the field's type: SQLite gives dates (and numbers stored as text) as text.
inline QVariant typed(const Field& f, QVariant v)
{
    // Converted on reading, so stored rows stay as the database gave them.
    if (v.typeId() == QMetaType::QString && (f.DataType == u'D' || f.isNumeric()) && !v.isNull()) return f.normalize(v);
    return v;
}

} // namespace

QVariant DataSet::fieldValue(int i) const
{
    const Field& f = *m_fields[i];
    // The order of these tests matters: the row handed to a filter or a calculation comes before
    // the edit buffer, which comes before the stored row.
    if (!f.isData()) return computed(f);
    if (m_readRow) return typed(f, m_readRow->value(i));
    if (editing()) return typed(f, m_buffer.value(i));
    if (m_state == DataSetState::Inactive || !m_store->hasRow(m_cur)) return QVariant();
    return typed(f, m_store->row(m_cur).value(i));
}

// During an edit this is the value read before it, and during an insert it is null. Otherwise it
// is the present value.
QVariant DataSet::fieldOldValue(int i) const
{
    if (!m_fields[i]->isData()) return fieldValue(i);
    if (m_state == DataSetState::Edit) return typed(*m_fields[i], m_original.value(i));
    if (m_state == DataSetState::Insert) return QVariant();
    return fieldValue(i);
}

QVariant DataSet::rowValue(int row, const Field& f) const
{
    if (!Active() || row < 0) return QVariant();
    // The row being edited shows its buffer. During an insert the row under the cursor is still
    // the stored one, since the new record has no place in the store yet.
    if (row == m_cur && m_state == DataSetState::Edit) return fieldValue(f.index());
    if (!m_store->hasRow(row)) return QVariant();
    if (f.isData()) return typed(f, m_store->row(row).value(f.index()));
    // Held by value, because m_readRow points at it while the handlers run.
    const Row source = m_store->row(row);
    if (f.Kind == FieldKind::Lookup) {
        // The earlier pointer is put back afterwards, as this may be called from inside another
        // row's calculation.
        const Row* before = m_readRow;
        m_readRow = &source;
        const QVariant v = lookup(f);
        m_readRow = before;
        return v;
    }
    // OnCalcFields sets all calculated fields of a row in one run, so its result is kept for the
    // row's other columns.
    auto it = m_rowCalcCache.constFind(row);
    if (it == m_rowCalcCache.cend()) {
        Row out;
        calculate(&source, out);
        it = m_rowCalcCache.insert(row, std::move(out));
    }
    return it->value(f.index());
}

QVariant DataSet::computed(const Field& f) const
{
    if (f.Kind == FieldKind::Lookup) return lookup(f);
    // During OnCalcFields a calculated field gives what was set so far, so one can build on
    // another without starting the calculation again.
    if (m_calcTarget) return m_calcTarget->value(f.index());
    // A row being filtered comes without a number to cache it under, so it is calculated anew.
    if (m_readRow) {
        Row out;
        calculate(m_readRow, out);
        return out.value(f.index());
    }
    if (m_state == DataSetState::Inactive) return QVariant();
    if (!m_currentCalcValid) {
        calculate(nullptr, m_currentCalc);
        m_currentCalcValid = true;
    }
    return m_currentCalc.value(f.index());
}

// OnCalcFields sees the record through the fields: `source` (a row of the store) or, when
// null, the current record; what it sets on calculated fields lands in `out`.
void DataSet::calculate(const Row* source, Row& out) const
{
    // The fields start as null, so one the handler leaves alone does not keep an earlier row's
    // value.
    out = Row(int(m_fields.size()));
    if (!OnCalcFields) return;
    // Saved and put back, also after an exception, because calculations may nest.
    const Row* readBefore = m_readRow;
    Row* targetBefore = m_calcTarget;
    m_readRow = source;
    m_calcTarget = &out;
    try {
        OnCalcFields(*const_cast<DataSet*>(this));
    } catch (...) {
        m_readRow = readBefore;
        m_calcTarget = targetBefore;
        throw;
    }
    m_readRow = readBefore;
    m_calcTarget = targetBefore;
}

QVariant DataSet::lookup(const Field& f) const
{
    DataSet* other = f.LookupDataSet;
    // A closed lookup set gives null and not an error, so a form can show its rows before the set
    // is opened.
    if (!other || !other->Active()) return QVariant();
    const QStringList mine = f.KeyFields.split(u';', Qt::SkipEmptyParts);
    const QStringList theirs = f.LookupKeyFields.split(u';', Qt::SkipEmptyParts);
    if (mine.size() != theirs.size() || mine.isEmpty()) return QVariant();
    const QList<int> theirFields = other->fieldIndexes(theirs);
    QVariantList values;
    QString key;
    for (int k = 0; k < mine.size(); ++k) {
        const QVariant v = FieldByName(mine[k].trimmed()).value();
        // A key with a null part matches nothing.
        if (v.isNull()) return QVariant();
        // Brought to the type of the other set's field, so that the text "5" meets the number 5.
        values << other->field(theirFields[k]).normalize(v);
        // The separator keeps the keys "1", "23" apart from "12", "3".
        key += values.last().toString() + QChar(0x1F);
    }
    // One read per key: a grid paints the same codes over and over.
    if (!m_lookupWatch) m_lookupWatch = std::make_unique<LookupWatch>(*this);
    m_lookupWatch->watch(*other);
    QHash<QString, QVariant>& cache = m_lookupCache[&f];
    if (const auto hit = cache.constFind(key); hit != cache.cend()) return *hit;
    // Asks the store and not Locate, so the other set's cursor stays where it is and its events do
    // not fire.
    const int row = other->m_store->locateKey(theirFields, values);
    const QVariant v = row < 0 ? QVariant() : other->rowValue(row, other->FieldByName(f.LookupResultField));
    // A key that was not found is kept too, as null, until the lookup set changes.
    cache.insert(key, v);
    return v;
}

void DataSet::setFieldValue(int i, const QVariant& v)
{
    Field& f = *m_fields[i];
    // Inside OnCalcFields the value goes into the calculated row and the record itself stays
    // unchanged; stored fields are refused.
    if (m_calcTarget) {
        if (f.Kind != FieldKind::Calculated)
            fail(QStringLiteral("Hesaplama sırasında yalnız hesaplanan alanlar değişir: %1").arg(f.caption()));
        (*m_calcTarget)[i] = f.normalize(v);
        return;
    }
    if (!f.isData()) fail(QStringLiteral("Alan değiştirilemez: %1").arg(f.caption()));
    if (!editing()) fail(QStringLiteral("Veri kümesi düzenleme durumunda değil: %1").arg(f.FieldName));
    // Code that has suspended events may still write a read-only field.
    if (f.ReadOnly && m_suspended == 0) fail(QStringLiteral("Alan değiştirilemez: %1").arg(f.caption()));
    QVariant nv;
    // A value that does not convert is refused before the buffer is touched.
    if (!f.convert(v, nv))
        fail(QStringLiteral("\"%1\" geçerli bir %2 değil: %3")
                 .arg(v.toString().trimmed(), f.DataType == u'D' ? QStringLiteral("tarih") : QStringLiteral("sayı"),
                      f.caption()));
    const QVariant old = m_buffer[i];
    m_buffer[i] = nv;
    // Dropped before the handlers run, so that they see calculated fields based on the new value.
    invalidate();
    if (m_suspended == 0) {
        try {
            // Both handlers run with the new value already in the buffer. If one raises an error,
            // this field gets its old value back.
            if (f.OnValidate) f.OnValidate(f);
            if (f.OnChange) f.OnChange(f);
        } catch (...) {
            m_buffer[i] = old;
            invalidate();
            throw;
        }
    }
    m_modified = true;
    announce({DataEvent::FieldChanged, m_cur, 0, &f});
}

// --- Editing --------------------------------------------------------------------------

void DataSet::Edit()
{
    checkActive();
    if (editing()) return;
    // Editing an empty set starts a new record.
    if (m_store->isEmpty()) {
        Append();
        return;
    }
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    fire(BeforeEdit);
    m_buffer = m_store->row(m_cur);
    // Another user may have saved the row since it was read: the edit starts from the row as
    // it is now, so the save's check guards only what changes while this edit is open.
    if (!CachedUpdates && doReadRowAgain(m_buffer) && m_buffer != m_store->row(m_cur) && memoryRows()) {
        m_store->updateRow(m_cur, m_buffer);
        announce({DataEvent::RowChanged, m_cur, 1});
    }
    // Taken after the second read, so doUpdateRow later compares with the row as it was when the
    // edit began.
    m_original = m_buffer;
    m_modified = false;
    m_state = DataSetState::Edit;
    announce({DataEvent::StateChanged, m_cur});
    fire(AfterEdit);
}

void DataSet::startInsert(int position)
{
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    fire(BeforeInsert);
    // Cancel returns the cursor to this row.
    m_returnTo = m_cur;
    m_insertPos = position;
    m_buffer = Row(int(m_fields.size()));
    m_original.clear();
    m_modified = false;
    m_state = DataSetState::Insert;
    invalidate();
    try {
        fire(OnNewRecord);
    } catch (...) {
        // A handler that fails ends the insert: the set is in Browse again and the half-filled
        // record is gone.
        m_state = DataSetState::Browse;
        m_buffer.clear();
        invalidate();
        throw;
    }
    // The defaults a new record starts with are no change of the user's.
    m_modified = false;
    announce({DataEvent::StateChanged, m_cur});
    announce({DataEvent::RecordChanged, m_cur});
    fire(AfterInsert);
}

// Places the new record after the last row, while Insert puts it before the current one. Both
// first post or drop an open edit.
void DataSet::Append()
{
    checkActive();
    checkBrowseMode(*this);
    startInsert(m_store->count());
}

void DataSet::Insert()
{
    checkActive();
    checkBrowseMode(*this);
    startInsert(m_store->isEmpty() ? 0 : m_cur);
}

// Asks the linked editors to write their text into the buffer; outside an edit there is nothing to
// ask.
void DataSet::UpdateRecord()
{
    if (editing()) announce({DataEvent::UpdateRecord, m_cur});
}

// Holds what a failed or rolled back write must give back: state, values, cursor and flags. The
// stored rows are taken back separately by undo.
DataSet::Snapshot DataSet::snapshot() const
{
    return {m_state, m_buffer, m_original, m_cur, m_insertPos, m_returnTo, m_modified, m_bof, m_eof};
}

void DataSet::restore(const Snapshot& s)
{
    m_state = s.state;
    m_buffer = s.buffer;
    m_original = s.original;
    m_cur = s.cur;
    m_insertPos = s.insertPos;
    m_returnTo = s.returnTo;
    m_modified = s.modified;
    m_bof = s.bof;
    m_eof = s.eof;
    invalidate();
}

// Reverses one change to the store, using the position and the old row that the write recorded.
// The database is not touched here.
void DataSet::undo(const StoreChange& c)
{
    switch (c.kind) {
    case StoreChange::Inserted:
        // A server-side store that did not find the row reads again.
        if (c.pos >= 0) m_store->removeRow(c.pos);
        else m_store->clear();
        break;
    case StoreChange::Updated: m_store->updateRow(c.pos, c.old); break;
    case StoreChange::Removed: m_store->insertRow(c.pos, c.old); break;
    case StoreChange::None: break;
    }
}

// Leaves the edit without events or notices; Post calls it before AfterPost, so that handler finds
// the set in Browse.
void DataSet::toBrowse()
{
    m_state = DataSetState::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    m_bof = m_eof = false;
    invalidate();
}

// A rollback of the transaction the write joined takes the write back: the rows as they
// were, the record in Edit/Insert with the user's values.
void DataSet::onRollbackRestore(const Snapshot& s, const StoreChange& c)
{
    if (!Connection || !Connection->inTransaction()) return;
    std::weak_ptr<int> alive = m_alive;
    // A set closed or opened again since the write has other rows, so the callback then leaves it
    // alone.
    const int opened = m_openSerial;
    Connection->onRollback([this, alive, opened, s, c] {
        if (!alive.lock() || opened != m_openSerial || !Active()) return;
        undo(c);
        restore(s);
        announce({DataEvent::StateChanged, m_cur});
        announce({DataEvent::RecordChanged, m_cur});
    });
}

// A write that failed part way: the rows and the record as they were before it.
void DataSet::takeBack(const Snapshot& before, const StoreChange& change, size_t pendingBefore)
{
    if (m_folded) {
        auto& [at, was] = *m_folded;
        // A change that was merged into an earlier pending one goes back first, so that the cut
        // below counts from the right length.
        if (m_foldErased) m_pending.insert(m_pending.begin() + qsizetype(at), std::move(was));
        else m_pending[at] = std::move(was);
        m_folded.reset();
    }
    // Cuts off a change that was added at the end by the failed write.
    m_pending.resize(pendingBefore);
    indexPending();
    try {
        undo(change);
    } catch (...) {
        // The store is read again at the next access; the failure being raised matters more.
    }
    restore(before);
    announce({DataEvent::StateChanged, m_cur});
    announce({DataEvent::RecordChanged, m_cur});
}

namespace {

// A row's identity while it is shared: the store's row, the record read from it and the
// pending change that wrote it hold the same data.
const void* rowKey(const DataRow& r)
{
    return r.isEmpty() ? nullptr : static_cast<const void*>(r.constData());
}

} // namespace

// Maps the row data a pending change wrote to its place in the list. Changes already sent but not
// yet committed are left out, so that later edits are not merged into them.
void DataSet::indexPending()
{
    m_pendingOf.clear();
    for (size_t i = m_applied; i < m_pending.size(); ++i)
        if (const void* k = rowKey(m_pending[i].values)) m_pendingOf.insert(k, i);
}

void DataSet::logPending(Pending::Kind kind, const Row& old, const Row& values)
{
    // The rows as they were before the first pending change, kept for CancelUpdates.
    if (!m_hasCacheBase) {
        if (MemoryRows* m = memoryRows()) m_cacheBase = m->all();
        m_hasCacheBase = true;
    }
    // A row changed again since the last write: its change takes the new values. An insert
    // is written as the user mended it, an update from the values read to the last ones; a
    // row inserted and deleted before any write is forgotten.
    const void* k = kind == Pending::Insert ? nullptr : rowKey(old);
    if (const auto hit = k ? m_pendingOf.constFind(k) : m_pendingOf.cend(); hit != m_pendingOf.cend()) {
        const size_t i = *hit;
        Pending& p = m_pending[i];
        if (kind == Pending::Update) {
            // The old state of the entry is kept until the write is through, so takeBack can put
            // it back.
            m_folded.emplace(i, p);
            m_pendingOf.erase(hit);
            p.values = values;
            if (const void* nk = rowKey(values)) m_pendingOf.insert(nk, i);
            return;
        }
        if (p.kind == Pending::Insert) {
            m_folded.emplace(i, p);
            m_foldErased = true;
            m_pending.erase(m_pending.begin() + qsizetype(i));
            m_pendingOf.erase(hit);
            // The entries behind the erased one move up: after entry 2 is removed, entry 5 is
            // found at 4.
            for (size_t& at : m_pendingOf)
                if (at > i) --at;
            return;
        }
    }
    // What could not be merged is added at the end. A row changed and then deleted keeps both
    // entries, in that order.
    m_pending.push_back({kind, old, values});
    if (const void* nk = rowKey(values)) m_pendingOf.insert(nk, m_pending.size() - 1);
}

// The write of a post or delete: in a transaction of its own when Connection has none
// open; a failure takes everything back, a later rollback of the joined transaction too.
DataSet::StoreChange DataSet::writeStep(const Snapshot& before, const std::function<void(StoreChange&)>& body)
{
    const size_t pendingBefore = m_pending.size();
    m_folded.reset();
    m_foldErased = false;
    StoreChange change;
    std::optional<Transaction> own;
    // No transaction is opened for cached changes, which reach no database yet, nor when one is
    // already open.
    if (!CachedUpdates && Connection && Connection->isOpen() && !Connection->inTransaction()) own.emplace(*Connection);
    try {
        body(change);
        if (own) own->commit();
    } catch (...) {
        // The own transaction ends first, then the rows and the record are put back, so both sides
        // agree when the error reaches the caller.
        own.reset();
        takeBack(before, change, pendingBefore);
        throw;
    }
    m_folded.reset();
    // In a joined transaction the write can still be undone later by its owner, so the way back is
    // registered with the connection.
    if (!own && !CachedUpdates) onRollbackRestore(before, change);
    return change;
}

void DataSet::Post()
{
    checkActive();
    if (!editing()) return;
    UpdateRecord();
    // The editors' text may set off handlers that end the edit, so the state is tested again.
    if (!editing()) return;
    // Taken after the editors have written, so a failed post returns the user to the values just
    // typed.
    const Snapshot before = snapshot();
    const bool inserting = m_state == DataSetState::Insert;
    const StoreChange change = writeStep(before, [&](StoreChange& change) {
        fire(BeforePost);
        if (m_state == DataSetState::Insert) {
            if (CachedUpdates) logPending(Pending::Insert, {}, m_buffer);
            else doInsertRow(m_buffer);
            // The store may have fewer rows than when the insert began, so the position is brought
            // into range.
            const int pos = std::clamp(m_insertPos, 0, m_store->count());
            const int at = m_store->insertRow(pos, m_buffer);
            change = {StoreChange::Inserted, at, {}};
            // A negative place means the store could not tell where the row went; the cursor then
            // takes the nearest row.
            m_cur = at >= 0 ? at : std::clamp(pos, 0, std::max(0, m_store->count() - 1));
        } else if (m_state == DataSetState::Edit) {
            if (CachedUpdates) logPending(Pending::Update, m_original, m_buffer);
            else doUpdateRow(m_original, m_buffer);
            // Read before the update, because undo needs the old values.
            const Row old = m_store->row(m_cur);
            const int at = m_store->updateRow(m_cur, m_buffer);
            change = {StoreChange::Updated, at, old};
            if (at >= 0) m_cur = at;
        }
        toBrowse();
        // Still inside writeStep, so an error in AfterPost takes the whole post back.
        fire(AfterPost);
    });
    announce({DataEvent::StateChanged, m_cur});
    // A row that moved (its sort value changed) is shown anew.
    if (inserting) announceAfterCommit({DataEvent::RowsInserted, m_cur, 1});
    else if (change.pos == before.cur) announceAfterCommit({DataEvent::RowChanged, m_cur, 1});
    else announceAfterCommit({DataEvent::Reset});
}

void DataSet::Cancel()
{
    checkActive();
    if (!editing()) return;
    fire(BeforeCancel);
    // A dropped insert returns to the row it started from, brought into range.
    if (m_state == DataSetState::Insert) m_cur = std::clamp(m_returnTo, 0, std::max(0, m_store->count() - 1));
    m_state = DataSetState::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    m_eof = m_store->isEmpty();
    announce({DataEvent::StateChanged, m_cur});
    announce({DataEvent::RecordChanged, m_cur});
    fire(AfterCancel);
}

void DataSet::Delete()
{
    checkActive();
    // Taken before the edit is dropped, so a failure returns to it.
    const Snapshot before = snapshot();
    // A new record is not stored yet, so deleting it means cancelling it.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_state == DataSetState::Edit) Cancel();
    if (m_store->isEmpty()) fail(QStringLiteral("Veri kümesi boş"));
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    const int pos = m_cur;
    writeStep(before, [&](StoreChange& change) {
        fire(BeforeDelete);
        // A copy of the row, needed for the delete and for putting it back after a failure.
        const Row row = m_store->row(pos);
        if (CachedUpdates) logPending(Pending::Delete, row, {});
        else doDeleteRow(row);
        m_store->removeRow(pos);
        change = {StoreChange::Removed, pos, row};
        const bool empty = m_store->isEmpty();
        // After the last of 5 rows is deleted the cursor moves from 4 to 3; elsewhere it stays and
        // shows the row that followed.
        if (!empty && !m_store->hasRow(m_cur)) m_cur = std::max(0, m_store->count() - 1);
        m_eof = m_bof = empty;
        invalidate();
        fire(AfterDelete);
    });
    announceAfterCommit({DataEvent::RowsRemoved, pos, 1});
    announce({DataEvent::Scrolled, m_cur});
    fire(AfterScroll);
}

// --- Filter and cached updates ------------------------------------------------------

void DataSet::applyFilter()
{
    MemoryRows* m = memoryRows();
    if (!m) fail(QStringLiteral("Süzgeç yalnız bellekteki kayıtlarda kullanılabilir"));
    // Switched off or without a handler, an empty filter lets the rows through again.
    if (!m_filtered || !OnFilterRecord) {
        m->setFilter({});
        return;
    }
    m->setFilter([this](const Row& r) {
        const Row* before = m_readRow;
        // The handler reads the row under test through the fields, without the cursor moving; the
        // pointer is put back even after an exception.
        m_readRow = &r;
        bool accept = false;
        try {
            accept = OnFilterRecord(*this);
        } catch (...) {
            m_readRow = before;
            throw;
        }
        m_readRow = before;
        return accept;
    });
}

void DataSet::setFiltered(bool on)
{
    // Setting it to true again is let through, which runs the filter anew after its conditions
    // have changed.
    if (on == m_filtered && !on) return;
    m_filtered = on;
    if (!Active()) return;
    checkBrowseMode(*this);
    applyFilter();
    m_cur = 0;
    m_bof = true;
    m_eof = m_store->isEmpty();
    announce({DataEvent::Reset});
}

void DataSet::ApplyUpdates()
{
    if (!UpdatesPending()) return;
    if (!Connection) fail(QStringLiteral("Bağlantı yok"));
    if (editing()) Post();
    Transaction tx(*Connection);
    // Starts behind the changes already sent in a transaction that is still open, so they are not
    // written twice.
    for (size_t i = m_applied; i < m_pending.size(); ++i) {
        const Pending& p = m_pending[i];
        switch (p.kind) {
        case Pending::Insert: {
            // A run of inserts goes together (multi-row statements on a database).
            std::vector<Row> run{p.values};
            while (i + 1 < m_pending.size() && m_pending[i + 1].kind == Pending::Insert) run.push_back(m_pending[++i].values);
            if (run.size() == 1) doInsertRow(run.front());
            else doInsertRows(run);
            break;
        }
        case Pending::Update: doUpdateRow(p.old, p.values); break;
        case Pending::Delete: doDeleteRow(p.old); break;
        }
    }
    const size_t written = m_pending.size();
    std::weak_ptr<int> alive = m_alive;
    const int opened = m_openSerial;
    // Written, but only the commit makes them permanent; a rollback leaves them pending.
    m_applied = written;
    m_pendingOf.clear();
    Connection->onRollback([this, alive, opened] {
        if (!alive.lock() || opened != m_openSerial) return;
        // The changes count as unsent again and can be merged with later edits, as before.
        m_applied = 0;
        indexPending();
    });
    Connection->afterCommit([this, alive, opened, written] {
        if (!alive.lock() || opened != m_openSerial) return;
        // Takes away just the changes that were sent; those logged between the write and the
        // commit stay pending.
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::min(written, m_pending.size()));
        m_applied = 0;
        indexPending();
        // With nothing pending the present rows are the new base, which the next change will copy.
        if (m_pending.empty()) {
            m_hasCacheBase = false;
            m_cacheBase.clear();
        }
    });
    // The callbacks above must be registered before this call, or the commit would pass without
    // them.
    tx.commit();
}

// Writes the rows one at a time, in order, through doInsertRow.
void DataSet::doInsertRows(const std::vector<Row>& rows)
{
    for (const Row& r : rows) doInsertRow(r);
}

void DataSet::CancelUpdates()
{
    if (editing()) Cancel();
    if (m_pending.empty()) return;
    // Rows in memory go back to the copy taken before the first change; another store is read
    // again.
    if (MemoryRows* m = memoryRows()) m->assign(m_cacheBase);
    else doRefresh();
    m_pending.clear();
    m_pendingOf.clear();
    m_applied = 0;
    m_hasCacheBase = false;
    m_cacheBase.clear();
    // The number of rows may have changed, so the cursor is brought into range.
    m_cur = std::clamp(m_cur, 0, std::max(0, m_store->count() - 1));
    m_eof = m_store->isEmpty();
    announce({DataEvent::Reset});
}

} // namespace vx
