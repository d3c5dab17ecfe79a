#include "core/dataset/dataset.h"

#include "core/db/dberror.h"
#include "core/db/turkish.h"

namespace vx {

namespace {

[[noreturn]] void fail(const QString& m)
{
    throw DbError(m);
}

} // namespace

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

Field& DataSet::addField(const QString& name, QChar type, int size)
{
    if (FindField(name)) fail(QStringLiteral("Alan iki kez tanımlandı: %1").arg(name));
    m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), name.toUpper(), type, size));
    for (Row& r : m_rows) r.append(QVariant());
    if (m_buffer.size() < int(m_fields.size())) m_buffer.resize(int(m_fields.size()));
    if (!m_original.isEmpty() && m_original.size() < int(m_fields.size())) m_original.resize(int(m_fields.size()));
    return *m_fields.back();
}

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
    if (Active()) fail(QStringLiteral("Açık veri kümesinin alanları silinemez"));
    m_fields.clear();
    m_rows.clear();
}

void DataSet::fire(const Event& e)
{
    if (e && m_suspended == 0) e(*this);
}

void DataSet::notify()
{
    if (m_suspended > 0) return;
    const auto copy = m_listeners;
    for (const auto& [id, l] : copy) l(*this);
}

int DataSet::addListener(Listener l)
{
    m_listeners.emplace_back(m_nextListener, std::move(l));
    return m_nextListener++;
}

void DataSet::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& p) { return p.first == id; });
}

void DataSet::checkActive() const
{
    if (!Active()) fail(QStringLiteral("Veri kümesi kapalı"));
}

void DataSet::Open()
{
    if (Active()) return;
    fire(BeforeOpen);
    doOpen();
    m_state = DataSetState::Browse;
    m_cur = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    fire(AfterOpen);
    fire(AfterScroll);
    notify();
}

void DataSet::Close()
{
    if (!Active()) return;
    fire(BeforeClose);
    m_state = DataSetState::Browse;
    doClose();
    m_rows.clear();
    m_buffer.clear();
    m_original.clear();
    m_state = DataSetState::Inactive;
    m_cur = 0;
    m_eof = m_bof = true;
    fire(AfterClose);
    notify();
}

void DataSet::appendRow(const Row& r)
{
    Row row = r;
    row.resize(int(m_fields.size()));
    m_rows.append(row);
    if (Active()) m_eof = false;
}

void DataSet::clearRows()
{
    m_rows.clear();
    m_cur = 0;
    m_eof = m_bof = true;
    notify();
}

void DataSet::setCursor(int i, bool fireScroll)
{
    if (fireScroll) fire(BeforeScroll);
    m_cur = i;
    if (fireScroll) fire(AfterScroll);
    notify();
}

// Moving while a record is edited posts it when changed and drops it otherwise.
static void checkBrowseMode(DataSet& d)
{
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) {
        if (d.Modified()) d.Post();
        else d.Cancel();
    }
}

void DataSet::setRecNo(int n)
{
    checkActive();
    checkBrowseMode(*this);
    if (m_rows.isEmpty()) return;
    setCursor(std::clamp(n, 1, int(m_rows.size())) - 1, true);
    m_bof = m_eof = false;
}

void DataSet::First()
{
    checkActive();
    checkBrowseMode(*this);
    setCursor(0, true);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void DataSet::Last()
{
    checkActive();
    checkBrowseMode(*this);
    setCursor(m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1, true);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void DataSet::Next()
{
    checkActive();
    checkBrowseMode(*this);
    if (m_cur + 1 < m_rows.size()) {
        setCursor(m_cur + 1, true);
        m_bof = false;
        m_eof = false;
    } else if (const int n = fetchNext(); n >= 0) {
        setCursor(n, true);
        m_bof = false;
        m_eof = false;
    } else {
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
    const QStringList parts = names.split(u';', Qt::SkipEmptyParts);
    QList<Field*> fs;
    for (const QString& n : parts) fs << &FieldByName(n.trimmed());
    if (fs.size() != values.size()) fail(QStringLiteral("Arama alanları ile değerleri uyuşmuyor"));
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    // The values searched for, in the fields' types, once for all rows.
    QVariantList wanted;
    QStringList wantedText;
    for (int k = 0; k < fs.size(); ++k) {
        wanted << fs[k]->normalize(values[k]);
        wantedText << (ci ? turkishUpper(wanted[k].toString()) : wanted[k].toString());
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        bool all = true;
        for (int k = 0; k < fs.size() && all; ++k) {
            const QVariant have = m_rows[r][fs[k]->index()];
            const QVariant& want = wanted[k];
            if (have.isNull() || want.isNull()) { all = have.isNull() && want.isNull(); continue; }
            if (fs[k]->isText()) {
                const QString h = ci ? turkishUpper(have.toString()) : have.toString();
                const QString& w = wantedText[k];
                all = partial ? h.startsWith(w) : h == w;
            } else if (fs[k]->isNumeric()) {
                all = have.toDouble() == want.toDouble();
            } else {
                all = fs[k]->normalize(have) == want;
            }
        }
        if (all) {
            setCursor(r, true);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void DataSet::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) return;
    if (m_rows.isEmpty()) {
        Append();
        return;
    }
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    fire(BeforeEdit);
    m_buffer = m_rows[m_cur];
    m_original = m_buffer;
    m_modified = false;
    m_state = DataSetState::Edit;
    fire(AfterEdit);
    notify();
}

void DataSet::startInsert(int position)
{
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    fire(BeforeInsert);
    m_returnTo = m_cur;
    m_insertPos = position;
    m_buffer = Row(int(m_fields.size()));
    m_original.clear();
    m_modified = false;
    m_state = DataSetState::Insert;
    try {
        fire(OnNewRecord);
    } catch (...) {
        m_state = DataSetState::Browse;
        m_buffer.clear();
        throw;
    }
    fire(AfterInsert);
    notify();
}

void DataSet::Append()
{
    checkActive();
    checkBrowseMode(*this);
    startInsert(int(m_rows.size()));
}

void DataSet::Insert()
{
    checkActive();
    checkBrowseMode(*this);
    startInsert(m_rows.isEmpty() ? 0 : m_cur);
}

void DataSet::Post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    fire(BeforePost);
    if (m_state == DataSetState::Insert) {
        doInsertRow(m_buffer);
        const int pos = std::clamp(m_insertPos, 0, int(m_rows.size()));
        m_rows.insert(pos, m_buffer);
        m_cur = pos;
    } else {
        doUpdateRow(m_original, m_buffer);
        m_rows[m_cur] = m_buffer;
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    m_bof = m_eof = false;
    fire(AfterPost);
    notify();
}

void DataSet::Cancel()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    fire(BeforeCancel);
    if (m_state == DataSetState::Insert) m_cur = std::clamp(m_returnTo, 0, std::max(0, int(m_rows.size()) - 1));
    m_state = DataSetState::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    m_eof = m_rows.isEmpty();
    fire(AfterCancel);
    notify();
}

void DataSet::Delete()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_state == DataSetState::Edit) Cancel();
    if (m_rows.isEmpty()) fail(QStringLiteral("Veri kümesi boş"));
    if (!canModify()) fail(QStringLiteral("Veri kümesi salt okunur"));
    fire(BeforeDelete);
    doDeleteRow(m_rows[m_cur]);
    m_rows.removeAt(m_cur);
    if (m_cur >= m_rows.size()) m_cur = std::max(0, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    fire(AfterDelete);
    fire(AfterScroll);
    notify();
}

QVariant DataSet::fieldValue(int i) const
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) return m_buffer.value(i);
    if (m_state == DataSetState::Inactive || m_rows.isEmpty()) return QVariant();
    return m_rows[m_cur].value(i);
}

QVariant DataSet::fieldOldValue(int i) const
{
    if (m_state == DataSetState::Edit) return m_original.value(i);
    if (m_state == DataSetState::Insert) return QVariant();
    return fieldValue(i);
}

void DataSet::setFieldValue(int i, const QVariant& v)
{
    Field& f = *m_fields[i];
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        fail(QStringLiteral("Veri kümesi düzenleme durumunda değil: %1").arg(f.FieldName));
    if (f.ReadOnly && m_suspended == 0) fail(QStringLiteral("Alan değiştirilemez: %1").arg(f.caption()));
    const QVariant nv = f.normalize(v);
    const QVariant old = m_buffer[i];
    m_buffer[i] = nv;
    if (m_suspended == 0) {
        try {
            if (f.OnValidate) f.OnValidate(f);
            if (f.OnChange) f.OnChange(f);
        } catch (...) {
            m_buffer[i] = old;
            throw;
        }
    }
    m_modified = true;
    notify();
}

} // namespace vx
