/*
 * Shows the records of a DataSet as a Qt table model and passes cell edits back to it. The set is
 * linked with addLink, and its notices arrive in dataEvent, which turns them into row insertions,
 * removals, repaints or a full reset. Reads run from data through cellText and valueAt to
 * datasetRow, which maps a shown row to a record. m_rows is the number of rows on view; it can
 * differ from the set's own count while a count is pending or a record is being inserted. Each
 * path that changes it emits rowsChanged afterwards.
 */
#include "framework/datasetmodel.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "framework/guarded.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSize>
#include <QTimer>

#include <algorithm>

namespace vx {

// Fallback number format, used by displayText when neither the column nor the field brings one. An
// empty result means the type has no number format.
QString defaultDisplayFormat(QChar type)
{
    switch (type.unicode()) {
    case 'F': return QStringLiteral(",0.00##");
    case 'I': return QStringLiteral("0");
    default: return QString();
    }
}

QColor colorOfRef(unsigned ref)
{
    return QColor::fromRgb(colorRefToRgb(ref));
}

// The same conversion serves both directions, so colorRefToRgb has to be its own inverse. The mask
// drops the alpha byte, which QColor::rgb() sets to 0xFF for an opaque colour.
unsigned refOfColor(const QColor& c)
{
    return colorRefToRgb(c.rgb() & 0xFFFFFF);
}

// Turns a raw value into cell text according to the field type. Null gives an empty string, and a
// value that does not convert to a number or a date falls back to its own text instead of
// vanishing.
QString DataSetModel::displayText(const QVariant& v, QChar type, const QString& format)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (type.unicode()) {
    case 'F':
    case 'I': {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return v.toString();
        return formatNumber(d, format.isEmpty() ? defaultDisplayFormat(type) : format);
    }
    case 'D': {
        QDateTime dt = v.typeId() == QMetaType::QString ? parseDateText(v.toString()) : v.toDateTime();
        if (v.typeId() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        if (!dt.isValid()) return v.toString();
        if (!format.isEmpty()) return dt.toString(format);
        // A time of exactly midnight counts as no time: 5 March 2024 00:00 shows as 05.03.2024,
        // while 08:30 on that day shows as 05.03.2024 08:30.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    default: return v.toString();
    }
}

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

// Answers null once the link to the set is gone, so m_set may dangle without harm. Go through this
// accessor and don't dereference m_set directly.
DataSet* DataSetModel::set() const
{
    return linkedTo(m_set) ? m_set : nullptr;
}

// Passing null detaches the model and leaves it empty. The old set must be unlinked before m_set
// is overwritten, because set() finds it through that pointer.
void DataSetModel::setDataSet(DataSet* d)
{
    if (d && d == set()) return;
    // A set destroyed meanwhile has already let go of the model.
    if (DataSet* old = set()) old->removeLink(this);
    m_set = d;
    if (m_set) m_set->addLink(this);
    resetAll();
}

void DataSetModel::setColumns(const GridDef& shape)
{
    QList<ModelColumn> cols;
    for (const GridColumnDef& s : shape.columns) {
        ModelColumn c;
        c.caption = s.caption;
        c.fieldName = s.fieldName;
        c.width = s.width;
        c.totalled = s.totalled;
        c.summary = s.summary;
        c.totalFormat = s.totalFormat;
        // A layout column typed "I" (reference numbers, counts, days) shows no decimals,
        // whatever the field's own type.
        if (s.typeCode.trimmed() == QLatin1String("I")) c.displayFormat = QStringLiteral(",0");
        cols << c;
    }
    setColumns(cols);
}

// An empty list hands the choice back to resolveFields, which then makes one column per visible
// field. The sort mark is dropped because it is a column position and would point at some other
// column afterwards.
void DataSetModel::setColumns(const QList<ModelColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_ownColumns = !columns.isEmpty();
    m_sortColumn = -1;
    resolveFields();
    endResetModel();
    emit rowsChanged();
}

// Rebuilds m_fieldIndex in step with m_columns, entry for entry; a column whose field the set
// lacks gets -1 and shows empty cells. Call it between beginResetModel and endResetModel, since
// the number of columns may change.
void DataSetModel::resolveFields()
{
    if (!m_ownColumns) {
        m_columns.clear();
        if (set())
            for (int i = 0; i < set()->fieldCount(); ++i) {
                const Field& f = set()->field(i);
                if (!f.Visible) continue;
                ModelColumn c;
                c.caption = f.caption();
                c.fieldName = f.FieldName;
                m_columns << c;
            }
    }
    m_fieldIndex.clear();
    for (const ModelColumn& c : m_columns) {
        const Field* f = set() ? set()->FindField(c.fieldName) : nullptr;
        m_fieldIndex << (f ? f->index() : -1);
    }
}

// Reads everything anew from the set and drops all row bookkeeping. Where the count is not known
// yet, it shows the rows at hand, or as many as reach the current record, and leaves the counting
// to takeCount.
void DataSetModel::resetAll()
{
    beginResetModel();
    resolveFields();
    m_rows = 0;
    m_pending = 0;
    m_countPending = false;
    if (DataSet* d = set(); d && d->Active()) {
        const int atHand = d->rowsAtHand();
        const int known = d->knownRecordCount();
        m_countPending = known < 0;
        m_rows = m_countPending ? std::max(atHand, d->RecNo()) : known;
    }
    m_newRow = -1;
    m_postedRow = -1;
    // A set already in Insert state gets its extra row here, after the last record: with 10
    // records m_newRow becomes 10 and m_rows 11.
    if (DataSet* d = set(); d && d->Active() && d->State() == DataSetState::Insert && !m_countPending) {
        m_newRow = m_rows;
        ++m_rows;
    }
    endResetModel();
    emit rowsChanged();
    // The count waits for the next turn of the event loop, so the first rows can appear before it
    // is taken. m_countScheduled keeps repeated resets from queuing several timers; a timer that
    // comes too late finds m_countPending cleared and does nothing.
    if (m_countPending && !m_countScheduled) {
        m_countScheduled = true;
        QTimer::singleShot(0, this, guarded([this] {
            m_countScheduled = false;
            takeCount();
        }));
    }
}

// Takes over a reset of the set without resetting the model, which would make views lose their
// selection and current cell. Returns false, with nothing changed, when columns, a pending count
// or an inserted row rule that out; the caller then uses resetAll.
bool DataSetModel::refreshInPlace()
{
    DataSet* d = set();
    if (!RefreshInPlace || !d || !d->Active() || m_countPending || m_pending != 0 || m_newRow >= 0 || m_postedRow >= 0
        || d->State() == DataSetState::Insert)
        return false;
    const int n = d->knownRecordCount();
    if (n < 0) return false;
    // Columns of their own only: one per visible field may change with the fields.
    if (!m_ownColumns) return false;
    for (int c = 0; c < m_columns.size(); ++c) {
        const Field* f = d->FindField(m_columns[c].fieldName);
        // The default -2 matches neither a real field index nor the -1 of a missing field, so a
        // column without an entry forces the full reset.
        if ((f ? f->index() : -1) != m_fieldIndex.value(c, -2)) return false;
    }
    const int before = m_rows;
    // Growing from 5 to 8 rows inserts rows 5 to 7 here, and the line below reports rows 0 to 4 as
    // changed.
    setRows(n);
    if (std::min(before, n) > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(std::min(before, n) - 1, columnCount() - 1));
    // setRows emits rowsChanged itself when the number differs, so this covers the equal case
    // without a second signal.
    if (before == n) emit rowsChanged();
    return true;
}

// Replaces the provisional number of rows by the real count. The flag is cleared before
// RecordCount() is called, so a notice arriving during the count is handled as an ordinary one and
// doesn't start another count.
void DataSetModel::takeCount()
{
    if (!m_countPending) return;
    m_countPending = false;
    DataSet* d = set();
    if (!d || !d->Active()) return;
    const int at = d->RecNo();
    const int n = d->RecordCount();
    setRows(n);
    emit countArrived(n);
    // Counting may shift the current record's number. If it was 3 before and 5 after, rowsMoved(2)
    // tells listeners by how much.
    if (d->RecNo() != at) emit rowsMoved(d->RecNo() - at);
}

// Adds or removes rows at the end only. m_rows must change between the begin and end calls,
// because views may ask for rowCount() on either side.
void DataSetModel::setRows(int n)
{
    if (n > m_rows) {
        beginInsertRows({}, m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    } else if (n < m_rows) {
        beginRemoveRows({}, n, m_rows - 1);
        m_rows = n;
        endRemoveRows();
    } else {
        return;
    }
    emit rowsChanged();
}

const Field* DataSetModel::fieldOf(int column) const
{
    if (!set() || column < 0 || column >= m_fieldIndex.size() || m_fieldIndex[column] < 0) return nullptr;
    return &set()->field(m_fieldIndex[column]);
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Marks a column as sorted by background and bold caption; the records themselves are not
// reordered here. A column of -1 means no mark.
void DataSetModel::setSortColumn(int column)
{
    if (column == m_sortColumn) return;
    m_sortColumn = column;
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::BackgroundRole});
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QColor DataSetModel::sortColor() const
{
    return colorOfRef(session().TemaRenkleri.LISTEINDEX);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Between begin and end of a change the model still shows the rows as they were.
int DataSetModel::datasetRow(int row) const
{
    if (m_newRow >= 0) {
        if (row == m_newRow) return -1;
        if (row > m_newRow) --row;
    }
    // The set has already changed but the views have not. With 2 records inserted at 3, old row 5
    // is now record 7. With 2 removed at 3, old rows 3 and 4 give -1 and old row 5 is record 3.
    if (m_pending > 0 && row >= m_at) return row + m_pending;
    if (m_pending < 0 && row >= m_at) return row < m_at - m_pending ? -1 : row + m_pending;
    return row;
}

QString DataSetModel::cellText(int row, int column) const
{
    const Field* f = fieldOf(column);
    if (!f) return QString();
    // The new row also maps to -1 but has values of its own, hence the exception for it.
    if (row != m_newRow && datasetRow(row) < 0) return QString();
    const ModelColumn& c = m_columns[column];
    return displayText(valueAt(row, *f), f->DataType, c.displayFormat.isEmpty() ? f->DisplayFormat : c.displayFormat);
}

// A field of the record a row shows: the record being inserted reads its own values.
QVariant DataSetModel::valueAt(int row, const Field& f) const
{
    // The set may have left Insert state before the new row is taken away; the field would then
    // hold another record's value, so the cell stays empty.
    if (row == m_newRow) return set()->State() == DataSetState::Insert ? f.value() : QVariant();
    const int r = datasetRow(row);
    return r < 0 ? QVariant() : set()->rowValue(r, f);
}

// Shows the field as a check box, ticked when its value as text equals onValue exactly. Names are
// stored in upper case, and data looks them up the same way.
void DataSetModel::setCheckField(const QString& fieldName, const QString& onValue)
{
    m_checkFields.insert(fieldName.toUpper(), onValue);
    if (m_rows > 0 && !m_columns.isEmpty()) emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size()) return {};
    const Field* f = fieldOf(index.column());
    const auto check = f ? m_checkFields.constFind(f->FieldName.toUpper()) : m_checkFields.constEnd();
    if (check != m_checkFields.constEnd()) {
        // Empty text leaves the check box alone in the cell. Roles not handled in this block, such
        // as EditRole, go on to the switch below.
        if (role == Qt::DisplayRole) return QString();
        if (role == Qt::CheckStateRole) {
            QVariant v;
            runGuarded([&] { v = valueAt(index.row(), *f); });
            return v.toString() == *check ? Qt::Checked : Qt::Unchecked;
        }
    }
    switch (role) {
    case Qt::DisplayRole: {
        // Reading a page may fail (a lost connection): shown at the boundary, never through Qt.
        QString t;
        runGuarded([&] { t = cellText(index.row(), index.column()); });
        return t;
    }
    case Qt::EditRole: {
        QVariant v;
        if (f) runGuarded([&] { v = valueAt(index.row(), *f); });
        return v;
    }
    case Qt::TextAlignmentRole:
        if (f && (f->isNumeric())) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (index.column() == m_sortColumn) return sortColor();
        return {};
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= m_columns.size()) return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return HeaderLines > 0 ? QVariant(int(Qt::AlignCenter) | int(Qt::TextWordWrap)) : QVariant(Qt::AlignCenter);
    // Height is the line spacing times HeaderLines plus 8 pixels: 16 pixels of spacing and 2 lines
    // give 40.
    if (role == Qt::SizeHintRole && HeaderLines > 0)
        return QSize(m_columns[section].width, QFontMetrics(QGuiApplication::font()).lineSpacing() * HeaderLines + 8);
    if (role == Qt::FontRole && section == m_sortColumn) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const Field* f = fieldOf(index.column());
    // ReadOnlyFields is searched with the upper-case name, so its entries must be in upper case
    // too. setData relies on this flag to refuse a write.
    if (Editable && f && !f->ReadOnly && f->isData() && !ReadOnlyFields.contains(f->FieldName.toUpper()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    Field* f = const_cast<Field*>(fieldOf(index.column()));
    return runGuarded([&] {
        // The record being inserted takes the value as it is; another row is gone to first.
        if (index.row() != m_newRow || set()->State() != DataSetState::Insert) {
            const int r = datasetRow(index.row());
            if (r < 0) return;
            // RecNo counts from 1 and rows from 0, so row 4 is record 5. The Insert check forces
            // the move even if the numbers happen to agree, so the value can't land in the record
            // being inserted.
            if (set()->RecNo() != r + 1 || set()->State() == DataSetState::Insert) set()->setRecNo(r + 1);
        }
        // Edit() is called from Browse only; a record already being edited or inserted just takes
        // the next value.
        if (set()->State() == DataSetState::Browse) set()->Edit();
        f->setValue(value);
        if (OnCellEdited) OnCellEdited(*f);
    });
}

// A record being inserted is a row of its own until it is posted (its row then comes with
// the insert notice) or cancelled. Rows of a set whose count costs a statement are not
// inserted into.
void DataSetModel::followInsert(DataSet& d)
{
    const bool inserting = d.State() == DataSetState::Insert;
    if (inserting && m_newRow < 0) {
        if (m_countPending || d.knownRecordCount() < 0) return;
        const int at = m_rows; // a line appended; one inserted before takes its place when posted
        QScopedValueRollback changing(m_changingNewRow, true);
        beginInsertRows({}, at, at);
        // Set between begin and end: until then the views still see the old rows, and from
        // endInsertRows on they may read the new one.
        m_newRow = at;
        ++m_rows;
        endInsertRows();
        emit rowsChanged();
        emit newRowShown(at);
    } else if (!inserting && m_newRow >= 0) {
        const int at = m_newRow;
        m_newRow = -1;
        // Posted: the row stays where it is shown until the insert notice says where it went.
        if (d.knownRecordCount() == m_rows) {
            m_postedRow = at;
            return;
        }
        QScopedValueRollback changing(m_changingNewRow, true);
        // Put back for the length of beginRemoveRows, so that a view reading the row at that
        // moment still gets the new row and not a record of the set.
        m_newRow = at;
        beginRemoveRows({}, at, at);
        m_newRow = -1;
        --m_rows;
        endRemoveRows();
        emit rowsChanged();
    }
}

// The notice of a row posted from the new row: where it was shown, nothing changes; elsewhere
// it leaves that place first. True when the notice needs nothing more.
bool DataSetModel::postedRowArrived(const DataChange& c)
{
    const int at = m_postedRow;
    m_postedRow = -1;
    if (c.row == at && c.count == 1) {
        if (!m_columns.isEmpty()) emit dataChanged(index(at, 0), index(at, columnCount() - 1));
        emit rowsChanged();
        return true;
    }
    // Say the row was shown at 10 but the record went to 3: row 10 is removed here and m_rows
    // falls from 11 to 10, then the caller's normal insertion at 3 brings it back to 11.
    QScopedValueRollback changing(m_changingNewRow, true);
    beginRemoveRows({}, at, at);
    --m_rows;
    endRemoveRows();
    return false;
}

// Entry point for the set's notices, which arrive after the set has changed. While a count is
// pending, insertions and removals are settled by takeCount alone, since applying them as well
// would count the rows twice.
void DataSetModel::dataEvent(DataSet& d, const DataChange& c)
{
    if (m_countPending) {
        switch (c.kind) {
        case DataEvent::RowsInserted:
        case DataEvent::RowsRemoved:
            // Rows changed before the count came: the count says how many there are now.
            takeCount();
            return;
        case DataEvent::Scrolled:
            // A search or a locate beyond the rows shown: the rows up to it, or all once counted.
            if (d.knownRecordCount() >= 0) takeCount();
            else if (d.RecNo() > m_rows) setRows(d.RecNo());
            break;
        default: break;
        }
    }
    switch (c.kind) {
    case DataEvent::RowsInserted:
        if (c.count <= 0) break;
        if (m_postedRow >= 0 && postedRowArrived(c)) break;
        // The new row moves along with the records: at 10, it goes to 12 when 2 records come in at
        // 3.
        if (m_newRow >= 0 && c.row <= m_newRow) m_newRow += c.count;
        m_at = c.row;
        // m_at and m_pending let datasetRow translate old rows during beginInsertRows. m_pending
        // must be zero again before endInsertRows, when row numbers match the set once more.
        m_pending = c.count;
        beginInsertRows({}, c.row, c.row + c.count - 1);
        m_pending = 0;
        m_rows += c.count;
        endInsertRows();
        emit rowsChanged();
        break;
    case DataEvent::RowsRemoved:
        if (c.count <= 0) break;
        m_postedRow = -1;
        // Removing 2 records at 3 takes a new row from 10 to 8. If it stood at 4, the maximum
        // holds it at 3, the place of the removal.
        if (m_newRow >= 0 && c.row < m_newRow) m_newRow = std::max(c.row, m_newRow - c.count);
        m_at = c.row;
        m_pending = -c.count;
        beginRemoveRows({}, c.row, c.row + c.count - 1);
        m_pending = 0;
        m_rows -= c.count;
        endRemoveRows();
        emit rowsChanged();
        break;
    case DataEvent::RowChanged:
        if (c.row >= 0 && c.row < m_rows && !m_columns.isEmpty())
            emit dataChanged(index(c.row, 0), index(std::min(m_rows - 1, c.row + std::max(1, c.count) - 1), columnCount() - 1));
        emit rowsChanged();
        break;
    case DataEvent::StateChanged:
        // Must run before the repaint below, which depends on whether m_newRow is set: if so the
        // new row is repainted, otherwise the current record's row.
        followInsert(d);
        [[fallthrough]];
    case DataEvent::FieldChanged:
    case DataEvent::RecordChanged: {
        if (m_newRow >= 0) {
            if (!m_columns.isEmpty()) emit dataChanged(index(m_newRow, 0), index(m_newRow, columnCount() - 1));
            break;
        }
        const int r = d.RecNo() - 1;
        if (r >= 0 && r < m_rows && !m_columns.isEmpty()) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        break;
    }
    case DataEvent::Reset:
        if (!refreshInPlace()) resetAll();
        break;
    case DataEvent::Opened:
    case DataEvent::Closed:
    // The fields may differ after these, so the columns are resolved again and no refresh in place
    // is tried.
    case DataEvent::FieldsChanged: resetAll(); break;
    default: break;
    }
}

} // namespace vx
