/*
 * Turns the records of a data set into a cross table with subtotals and grand totals. load()
 * copies what it needs: a dimension value becomes a rank in its sorted member list, a summary
 * value a number per record, and the data set is not read again. build() filters by the page
 * values, forms both axes and adds the records into m_cells. moveDimension, setAreas and
 * setPageValue change only the arrangement, so build() has to follow them before members and cells
 * agree with it. computed() gives the plain result of a cell, value() applies the sub function and
 * text() formats that.
 */
#include "reporting/pivotcube.h"

#include "core/dataset/dataset.h"
#include "core/db/turkish.h"
#include "framework/datasetmodel.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vx {

// A name's position is the number of its PivotFunction, since caption(), arrangement() and
// setArrangement() convert by index. Saved arrangements hold the names themselves, so a renamed
// entry is no longer recognised in them and that function is dropped on reading.
const QStringList& pivotFunctionNames()
{
    static const QStringList names{"Topla", "Adet", "Ortalama", "Min", "Max", "Karşıt", "Stan.Sapma", "Orta.Sapma",
                                   "Çarpıklık", "Basıklık", "Orta"};
    return names;
}

// Indexed by PivotSubFunction in the same way; a saved name that is not in this list is read back
// as HesDeger.
const QStringList& pivotSubFunctionNames()
{
    static const QStringList names{"Hes.değer", "Satır sayısı", "Sütun sayısı", "% Satır", "% Sütun",
                                   "Önceki satırla karşılaştır", "Önceki sütunları karşılaştır",
                                   "Kümülatif satır toplamı", "Kümülatif sütun toplamı"};
    return names;
}

// The list is taken by value because the median reorders it. An empty list gives 0 for Adet and
// null for the others, as do lists too short for the chosen formula.
QVariant pivotFunctionValue(PivotFunction f, std::vector<double> v)
{
    const double n = double(v.size());
    if (f == PivotFunction::Adet) return qlonglong(v.size());
    if (v.empty()) return {};
    const double sum = std::accumulate(v.begin(), v.end(), 0.0);
    const double mean = sum / n;
    auto central = [&](int power) {
        double s = 0;
        for (double x : v) s += std::pow(x - mean, power);
        return s;
    };
    switch (f) {
    case PivotFunction::Topla: return sum;
    case PivotFunction::Ortalama: return mean;
    case PivotFunction::Min: return *std::min_element(v.begin(), v.end());
    case PivotFunction::Max: return *std::max_element(v.begin(), v.end());
    // The sample variance, divided by n - 1, so one value alone has none. For 2, 4 and 9 the mean
    // is 5, the squares add up to 9 + 1 + 16 = 26 and the result is 13.
    case PivotFunction::Karsit: return n < 2 ? QVariant() : QVariant(central(2) / (n - 1));
    case PivotFunction::StanSapma: return n < 2 ? QVariant() : QVariant(std::sqrt(central(2) / (n - 1)));
    case PivotFunction::OrtaSapma: {
        double s = 0;
        for (double x : v) s += std::fabs(x - mean);
        return s / n;
    }
    case PivotFunction::Carpiklik: {
        // The factor below divides by n - 2, so skewness needs three values; a zero deviation
        // would be a divisor as well and gives null.
        if (n < 3) return {};
        const double sd = std::sqrt(central(2) / (n - 1));
        if (sd == 0) return {};
        return n / ((n - 1) * (n - 2)) * central(3) / std::pow(sd, 3);
    }
    case PivotFunction::Basiklik: {
        // Kurtosis also divides by n - 3 and so needs four values. The subtracted term makes it
        // the excess over a normal distribution.
        if (n < 4) return {};
        const double sd = std::sqrt(central(2) / (n - 1));
        if (sd == 0) return {};
        return n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * central(4) / std::pow(sd, 4)
               - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
    }
    case PivotFunction::Orta: {
        const size_t mid = v.size() / 2;
        // Only a partial sort: the element at mid is in its final place and nothing before it is
        // larger. For 10, 1, 8 and 3 mid is 2 and upper is 8; the largest of the lower half is 3,
        // so the median is 5.5.
        std::nth_element(v.begin(), v.begin() + qsizetype(mid), v.end());
        const double upper = v[mid];
        if (v.size() % 2) return upper;
        return (*std::max_element(v.begin(), v.begin() + qsizetype(mid)) + upper) / 2;
    }
    case PivotFunction::Adet: break;
    }
    return {};
}

// A leaf shows only the last name of its path, a subtotal the name of the member it closes. The
// empty path with the total mark is the grand total.
QString PivotMember::text() const
{
    if (!total) return path.value(path.size() - 1);
    if (path.isEmpty()) return QStringLiteral("Genel Toplam");
    return path.last() + QStringLiteral(" Toplam");
}

// ---------------------------------------------------------------------------------------

namespace {

enum class Kind { Number, Date, Text };

// The kind decides how load() orders the members: numbers and dates by value, everything else by
// its text.
Kind kindOf(QChar type)
{
    if (type == u'F' || type == u'I') return Kind::Number;
    if (type == u'D') return Kind::Date;
    return Kind::Text;
}

// The raw bytes of the first n ranks. The length of the key gives the depth, so a leaf and a
// subtotal never share one, and n = 0 gives the empty key of the grand total.
QByteArray pathKey(const int* ranks, int n)
{
    return QByteArray(reinterpret_cast<const char*>(ranks), qsizetype(n) * qsizetype(sizeof(int)));
}

} // namespace

// Starts from nothing, so areas and page values set since the last load are lost unless
// arrangement() was taken before and is applied again afterwards. Dimensions and summaries whose
// field the data does not have are left out.
void PivotCube::load(const DataSet& data, const QList<PivotDimension>& dimensions, const QList<PivotSummary>& summaries)
{
    m_dims.clear();
    m_sums.clear();
    m_rank.clear();
    m_sorted.clear();
    m_sumValue.clear();
    m_areas = {};
    const int records = data.Active() ? data.RecordCount() : 0;
    m_records = records;
    for (const PivotDimension& d : dimensions) {
        const Field* f = data.FindField(d.field);
        // A field can be a dimension only once; a repeat, in whatever letter case, is skipped
        // because dimIndex() could not tell the two apart.
        if (!f || dimIndex(d.field) >= 0) continue;
        // The members with one value each, then their order.
        QHash<QString, int> seen;
        QList<QVariant> firstValue;
        QStringList texts;
        std::vector<int> raw(static_cast<size_t>(records));
        for (int r = 0; r < records; ++r) {
            const QVariant v = data.rowValue(r, *f);
            // Members are told apart by their displayed text, so different values that the display
            // format shows alike fall into one member. The first value met stands for it in the
            // sort.
            const QString t = DataSetModel::displayText(v, f->DataType, f->DisplayFormat);
            auto it = seen.find(t);
            if (it == seen.end()) {
                it = seen.insert(t, int(texts.size()));
                texts << t;
                firstValue << v;
            }
            raw[size_t(r)] = *it;
        }
        const Kind kind = kindOf(f->DataType);
        std::vector<int> order(size_t(texts.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const QVariant& va = firstValue[a];
            const QVariant& vb = firstValue[b];
            if (va.isNull() != vb.isNull()) return va.isNull(); // empty first
            if (kind == Kind::Number) return va.toDouble() < vb.toDouble();
            if (kind == Kind::Date) return va.toDateTime() < vb.toDateTime();
            return turkishCompare(texts[a], texts[b]) < 0;
        });
        std::vector<int> rankOf(order.size());
        QStringList sorted;
        for (size_t i = 0; i < order.size(); ++i) {
            rankOf[size_t(order[i])] = int(i);
            sorted << texts[order[i]];
        }
        // Changes the numbers from order of appearance to order of display. Texts B, A, B are
        // first numbered 0, 1, 0; sorted as A, B they become 1, 0, 1, which are positions in
        // m_sorted.
        for (int& x : raw) x = rankOf[size_t(x)];
        PivotDimension dim = d;
        if (dim.caption.isEmpty()) dim.caption = f->caption();
        m_dims << dim;
        m_rank.push_back(std::move(raw));
        m_sorted << sorted;
        // m_areas holds indexes into m_dims; the clamp keeps an area number outside the four from
        // indexing past them.
        m_areas[size_t(std::clamp(int(dim.area), 0, 3))] << int(m_dims.size() - 1);
    }
    for (const PivotSummary& s : summaries) {
        const Field* f = data.FindField(s.field);
        if (!f) continue;
        QVector<QVariant> values(records);
        for (int r = 0; r < records; ++r) {
            const QVariant v = data.rowValue(r, *f);
            bool ok = false;
            const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
            // A null, or a value that does not convert to a number, leaves its entry null. build()
            // skips such entries, so they count neither in Adet nor in the mean, where a zero
            // would.
            if (ok) values[r] = d;
        }
        PivotSummary sum = s;
        if (sum.caption.isEmpty()) sum.caption = f->caption();
        m_sums << sum;
        m_sumValue << values;
    }
    build();
}

// Letter case is ignored; -1 means the field is not a dimension of this cube, and the callers then
// do nothing or return an empty list.
int PivotCube::dimIndex(const QString& field) const
{
    for (int i = 0; i < m_dims.size(); ++i)
        if (m_dims[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList PivotCube::area(TDimGroup g) const
{
    QStringList out;
    for (int i : m_areas[size_t(g)]) out << m_dims[i].field;
    return out;
}

// Taking the dimension out of every area first keeps it in just one. The position counts after
// that removal: in A, B, C, moving A to 1 gives B, A, C. A negative position or one past the end
// appends.
void PivotCube::moveDimension(const QString& field, TDimGroup to, int position)
{
    const int d = dimIndex(field);
    if (d < 0) return;
    for (auto& a : m_areas) a.removeAll(d);
    QList<int>& target = m_areas[size_t(to)];
    if (position < 0 || position > target.size()) position = int(target.size());
    target.insert(position, d);
    m_dims[d].area = to;
}

// The lists stand in the order of the TDimGroup numbers. Fields named in none of them keep their
// area, and one named twice ends in the later list.
void PivotCube::setAreas(const QStringList& rows, const QStringList& columns, const QStringList& pages, const QStringList& unused)
{
    const QStringList* lists[] = {&rows, &columns, &pages, &unused};
    for (int g = 0; g < 4; ++g)
        for (const QString& f : *lists[g]) moveDimension(f, TDimGroup(g));
}

// The value is compared with the displayed member texts in build(); an empty one lifts the filter.
void PivotCube::setPageValue(const QString& field, const QString& value)
{
    const int d = dimIndex(field);
    if (d >= 0) m_dims[d].pageValue = value;
}

// The members come from all loaded records in display order, whatever page filter is set, so they
// can serve as the choices for that filter.
QStringList PivotCube::values(const QString& field) const
{
    const int d = dimIndex(field);
    return d < 0 ? QStringList() : m_sorted[d];
}

// Sum, count, mean, minimum and maximum come from the running figures of a cell. The other
// functions need every single value, and build() stores the values only for summaries that use one
// of them.
bool PivotCube::needsValues(int summary) const
{
    for (PivotFunction f : m_sums[summary].functions)
        if (f != PivotFunction::Topla && f != PivotFunction::Adet && f != PivotFunction::Ortalama && f != PivotFunction::Min
            && f != PivotFunction::Max)
            return true;
    return false;
}

// The members of an axis from its leaf paths (sorted ranks): each member's children, then
// its subtotal; the grand total last.
static void axisMembers(const std::vector<std::vector<int>>& leaves, const QList<QStringList>& names,
                        QList<PivotMember>& out, QList<QVector<int>>& ranks)
{
    const int depth = leaves.empty() ? 0 : int(leaves.front().size());
    auto pathOf = [&](const std::vector<int>& leaf, int n) {
        PivotMember m;
        QVector<int> r;
        for (int k = 0; k < n; ++k) {
            m.path << names[k][leaf[size_t(k)]];
            r << leaf[size_t(k)];
        }
        return std::make_pair(m, r);
    };
    for (size_t i = 0; i < leaves.size(); ++i) {
        auto [leaf, r] = pathOf(leaves[i], depth);
        out << leaf;
        ranks << r;
        // Subtotals of the levels that end with this leaf, deepest first.
        for (int k = depth - 1; k >= 1; --k) {
            // The leaves are sorted, so a member is finished when the next leaf no longer shares
            // its first k ranks. Leaves A/1, A/2, B/1 give A/1, A/2, A Toplam, B/1, B Toplam, then
            // the grand total. If level k goes on, the shallower ones do too, hence the break.
            const bool ends = i + 1 == leaves.size()
                              || !std::equal(leaves[i].begin(), leaves[i].begin() + k, leaves[i + 1].begin());
            if (!ends) break;
            auto [sub, sr] = pathOf(leaves[i], k);
            sub.total = true;
            out << sub;
            ranks << sr;
        }
    }
    // Added even when there are no leaves, so an axis has at least one member and its last one is
    // the grand total; value() relies on both for its percentages.
    PivotMember grand;
    grand.total = true;
    out << grand;
    ranks << QVector<int>();
}

void PivotCube::build()
{
    m_rowMembers.clear();
    m_colMembers.clear();
    m_measures.clear();
    m_cells.clear();
    const QList<int>& rowDims = m_areas[dgRow];
    const QList<int>& colDims = m_areas[dgCol];
    std::vector<std::pair<int, int>> pageFilter; // dimension, rank
    for (int d : m_areas[dgPage]) {
        if (m_dims[d].pageValue.isEmpty()) continue;
        const int rank = int(m_sorted[d].indexOf(m_dims[d].pageValue));
        pageFilter.emplace_back(d, rank); // -1: no record matches
    }
    std::vector<int> accepted;
    accepted.reserve(size_t(m_records));
    for (int r = 0; r < m_records; ++r) {
        bool ok = true;
        // A record has to match every page dimension that has a value set; the conditions narrow
        // each other.
        for (const auto& [d, rank] : pageFilter) ok = ok && m_rank[size_t(d)][size_t(r)] == rank;
        if (ok) accepted.push_back(r);
    }

    // Leaf paths of both axes, sorted by the members' order.
    auto leavesOf = [&](const QList<int>& dims) {
        // Only paths that occur in an accepted record become leaves, so a combination without
        // records gets no row or column. An axis without dimensions has no leaves and consists of
        // the grand total alone.
        std::vector<std::vector<int>> leaves;
        if (dims.isEmpty()) return leaves;
        QSet<QByteArray> seen;
        std::vector<int> p(size_t(dims.size()));
        for (int r : accepted) {
            for (int k = 0; k < dims.size(); ++k) p[size_t(k)] = m_rank[size_t(dims[k])][size_t(r)];
            const QByteArray key = pathKey(p.data(), int(p.size()));
            if (seen.contains(key)) continue;
            seen.insert(key);
            leaves.push_back(p);
        }
        // Ranks are display positions, so comparing the paths rank by rank gives the display order
        // and puts siblings side by side, as axisMembers() needs for its subtotals.
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    };
    QList<QStringList> rowNames, colNames;
    for (int d : rowDims) rowNames << m_sorted[d];
    for (int d : colDims) colNames << m_sorted[d];
    QList<QVector<int>> rowRanks, colRanks;
    axisMembers(leavesOf(rowDims), rowNames, m_rowMembers, rowRanks);
    axisMembers(leavesOf(colDims), colNames, m_colMembers, colRanks);
    m_rowDims = int(rowDims.size());
    m_colDims = int(colDims.size());

    QHash<QByteArray, int> rowIndex, colIndex; // by path ranks and length
    for (int i = 0; i < m_rowMembers.size(); ++i) rowIndex.insert(pathKey(rowRanks[i].constData(), int(rowRanks[i].size())), i);
    for (int i = 0; i < m_colMembers.size(); ++i) colIndex.insert(pathKey(colRanks[i].constData(), int(colRanks[i].size())), i);

    for (int s = 0; s < m_sums.size(); ++s)
        for (PivotFunction f : m_sums[s].functions) m_measures << PivotMeasure{s, f};
    std::vector<bool> keep(size_t(m_sums.size()));
    for (int s = 0; s < m_sums.size(); ++s) keep[size_t(s)] = needsValues(s);

    // Each record counts in its leaf, every subtotal above it and the grand total, on both axes.
    std::vector<int> rp(static_cast<size_t>(m_rowDims)), cp(static_cast<size_t>(m_colDims));
    std::vector<int> rowsOf, colsOf;
    for (int r : accepted) {
        for (int k = 0; k < m_rowDims; ++k) rp[size_t(k)] = m_rank[size_t(rowDims[k])][size_t(r)];
        for (int k = 0; k < m_colDims; ++k) cp[size_t(k)] = m_rank[size_t(colDims[k])][size_t(r)];
        rowsOf.clear();
        colsOf.clear();
        // Shortening the path one rank at a time finds the leaf, its subtotals and, at n = 0, the
        // grand total. Each lookup succeeds because the axes were made from the same accepted
        // records. With two row and one column dimension a record goes into 3 x 2 = 6 cells.
        for (int n = m_rowDims; n >= 0; --n) rowsOf.push_back(rowIndex.value(pathKey(rp.data(), n)));
        for (int n = m_colDims; n >= 0; --n) colsOf.push_back(colIndex.value(pathKey(cp.data(), n)));
        for (int ri : rowsOf)
            for (int ci : colsOf) {
                // The row index fills the upper 32 bits of the key and the column index the lower;
                // cellOf() has to pack them the same way.
                std::vector<Cell>& cells = m_cells[quint64(ri) << 32 | quint32(ci)];
                // The entry is made before the values are looked at, so a crossing whose records
                // hold only nulls exists with count 0, unlike one without records.
                if (cells.empty()) cells.resize(size_t(m_sums.size()));
                for (int s = 0; s < m_sums.size(); ++s) {
                    const QVariant& v = m_sumValue[s][r];
                    if (v.isNull()) continue;
                    const double x = v.toDouble();
                    Cell& c = cells[size_t(s)];
                    // The first value seeds both bounds; the zeros of a fresh cell would otherwise
                    // win over all-positive or all-negative values.
                    if (c.count == 0) c.min = c.max = x;
                    c.min = std::min(c.min, x);
                    c.max = std::max(c.max, x);
                    c.sum += x;
                    ++c.count;
                    if (keep[size_t(s)]) c.values.push_back(x);
                }
            }
    }

    auto groupsOf = [](const QList<PivotMember>& axis, std::vector<int>& group, std::vector<std::vector<int>>& groups) {
        QHash<QString, int> byKey;
        group.assign(size_t(axis.size()), 0);
        groups.clear();
        for (int i = 0; i < axis.size(); ++i) {
            const PivotMember& m = axis[i];
            // Siblings have the same depth, the same leaf or total mark and the same parent path.
            // Leaf A/1 gets the key 2L followed by A, and the subtotals of A and B both get 1T, so
            // subtotals are compared with subtotals and not with leaves.
            const QString key = QString::number(m.path.size()) + (m.total ? u'T' : u'L')
                                + QStringList(m.path.mid(0, std::max<qsizetype>(0, m.path.size() - 1))).join(QChar(0x1f));
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(groups.size()));
                groups.emplace_back();
            }
            group[size_t(i)] = *it;
            // Members are added in axis order, which previous() and running() depend on to follow
            // the display.
            groups[size_t(*it)].push_back(i);
        }
    };
    groupsOf(m_rowMembers, m_rowGroup, m_rowGroups);
    groupsOf(m_colMembers, m_colGroup, m_colGroups);
}

// Returns null where no accepted record meets; the lookup does not create an entry.
const PivotCube::Cell* PivotCube::cellOf(int row, int column, int summary) const
{
    const auto it = m_cells.constFind(quint64(row) << 32 | quint32(column));
    if (it == m_cells.constEnd()) return nullptr;
    return &(*it)[size_t(summary)];
}

// Where no record meets, even Adet is null; where records meet but hold no number, Adet is 0 and
// the rest are null.
QVariant PivotCube::computedAt(int row, int column, const PivotMeasure& m) const
{
    const Cell* c = cellOf(row, column, m.summary);
    if (!c) return {};
    switch (m.function) {
    case PivotFunction::Adet: return c->count;
    case PivotFunction::Topla: return c->count ? QVariant(c->sum) : QVariant();
    case PivotFunction::Ortalama: return c->count ? QVariant(c->sum / double(c->count)) : QVariant();
    case PivotFunction::Min: return c->count ? QVariant(c->min) : QVariant();
    case PivotFunction::Max: return c->count ? QVariant(c->max) : QVariant();
    default: return pivotFunctionValue(m.function, c->values);
    }
}

QVariant PivotCube::computed(int row, int column, int measure) const
{
    if (row < 0 || column < 0 || measure < 0 || row >= m_rowMembers.size() || column >= m_colMembers.size()
        || measure >= m_measures.size())
        return {};
    return computedAt(row, column, m_measures[measure]);
}

QVariant PivotCube::value(int row, int column, int measure) const
{
    const QVariant v = computed(row, column, measure);
    // An index out of range also comes back null from computed(), so leaving here protects the
    // unchecked lookups below.
    if (v.isNull()) return v;
    const double x = v.toDouble();
    const PivotSubFunction sub = m_sums[m_measures[measure].summary].sub;
    const int grandRow = int(m_rowMembers.size()) - 1, grandCol = int(m_colMembers.size()) - 1;
    auto percentOf = [&](const QVariant& whole) -> QVariant {
        // A missing or zero total has no percentage and gives null; 25 of 200 gives 12.5.
        if (whole.isNull() || whole.toDouble() == 0) return {};
        return x / whole.toDouble() * 100.0;
    };
    // Along the rows: the sibling rows in the same column; along the columns: the reverse.
    const std::vector<int>& rowSibs = m_rowGroups[size_t(m_rowGroup[size_t(row)])];
    const std::vector<int>& colSibs = m_colGroups[size_t(m_colGroup[size_t(column)])];
    auto rank = [&](const std::vector<int>& sibs, bool rows) {
        qlonglong higher = 0;
        for (int o : sibs) {
            const QVariant w = rows ? computed(o, column, measure) : computed(row, o, measure);
            // One more than the number of siblings with a higher value, so equal values share a
            // rank: 30, 20, 20, 10 rank 1, 2, 2, 4. Empty siblings are not counted.
            if (!w.isNull() && w.toDouble() > x) ++higher;
        }
        return QVariant(higher + 1);
    };
    auto previous = [&](const std::vector<int>& sibs, int self, bool rows) -> QVariant {
        const auto at = std::find(sibs.begin(), sibs.end(), self);
        // The first sibling has nothing before it and stays empty. An empty cell before this one
        // counts as 0, so the difference is then the value itself.
        if (at == sibs.begin()) return {};
        const QVariant w = rows ? computed(*(at - 1), column, measure) : computed(row, *(at - 1), measure);
        return x - w.toDouble();
    };
    auto running = [&](const std::vector<int>& sibs, int self, bool rows) {
        double s = 0;
        for (int o : sibs) {
            // Empty siblings add 0, and the sum includes the cell itself: 10, empty, 5 gives 15 at
            // the third.
            s += (rows ? computed(o, column, measure) : computed(row, o, measure)).toDouble();
            if (o == self) break;
        }
        return QVariant(s);
    };
    switch (sub) {
    case PivotSubFunction::HesDeger: return v;
    // SatirSayisi ranks the cell among the sibling columns of its row, SutunSayisi among the
    // sibling rows of its column.
    case PivotSubFunction::SatirSayisi: return rank(colSibs, false);
    case PivotSubFunction::SutunSayisi: return rank(rowSibs, true);
    case PivotSubFunction::YuzdeSatir: return percentOf(computed(row, grandCol, measure));
    case PivotSubFunction::YuzdeSutun: return percentOf(computed(grandRow, column, measure));
    case PivotSubFunction::OncekiSatir: return previous(rowSibs, row, true);
    case PivotSubFunction::OncekiSutun: return previous(colSibs, column, false);
    case PivotSubFunction::KumulatifSatir: return running(rowSibs, row, true);
    case PivotSubFunction::KumulatifSutun: return running(colSibs, column, false);
    }
    return v;
}

QString PivotCube::text(int row, int column, int measure) const
{
    const QVariant v = value(row, column, measure);
    if (v.isNull()) return QString();
    const PivotMeasure& m = m_measures[measure];
    const PivotSubFunction sub = m_sums[m.summary].sub;
    // The sub function is looked at before the function, so a percentage of a count shows two
    // decimals and a rank is a plain whole number whatever the decimals of the summary.
    if (sub == PivotSubFunction::SatirSayisi || sub == PivotSubFunction::SutunSayisi) return QString::number(v.toLongLong());
    if (sub == PivotSubFunction::YuzdeSatir || sub == PivotSubFunction::YuzdeSutun)
        return formatNumber(v.toDouble(), QStringLiteral(",0.00")) + QStringLiteral(" %");
    if (m.function == PivotFunction::Adet) return formatNumber(v.toDouble(), QStringLiteral(",0"));
    return formatNumber(v.toDouble(), QStringLiteral(",0.") + QString(std::max(0, m_sums[m.summary].decimals), u'0'));
}

QString PivotMeasure::caption() const
{
    return pivotFunctionNames().value(int(function));
}

// ---------------------------------------------------------------------------------------

QJsonObject PivotCube::arrangement() const
{
    // Fields and functions are stored by name, not by index, so the result fits a cube loaded with
    // its dimensions in another order. Captions and decimals are not part of it; they stay as
    // load() received them.
    QJsonObject o;
    o["format"] = QStringLiteral("VortaCube");
    o["version"] = 1;
    const char* names[] = {"rows", "columns", "pages", "unused"};
    for (int g = 0; g < 4; ++g) o[QLatin1String(names[g])] = QJsonArray::fromStringList(area(TDimGroup(g)));
    QJsonObject pages;
    for (const PivotDimension& d : m_dims)
        if (!d.pageValue.isEmpty()) pages[d.field] = d.pageValue;
    o["pageValues"] = pages;
    QJsonArray sums;
    for (const PivotSummary& s : m_sums) {
        QJsonObject j;
        j["field"] = s.field;
        QJsonArray f;
        for (PivotFunction fn : s.functions) f << pivotFunctionNames().value(int(fn));
        j["functions"] = f;
        j["sub"] = pivotSubFunctionNames().value(int(s.sub));
        sums << j;
    }
    o["summaries"] = sums;
    return o;
}

// Works on a loaded cube: fields it does not have are passed over, and dimensions or summaries the
// object does not mention keep their area or functions. An object with another format mark is
// refused before anything changes.
bool PivotCube::setArrangement(const QJsonObject& o)
{
    if (o.value("format").toString() != QLatin1String("VortaCube")) return false;
    const char* names[] = {"rows", "columns", "pages", "unused"};
    QStringList lists[4];
    for (int g = 0; g < 4; ++g)
        for (const QJsonValue& v : o.value(QLatin1String(names[g])).toArray()) lists[g] << v.toString();
    setAreas(lists[0], lists[1], lists[2], lists[3]);
    // Only page values that are set get saved, so the present ones have to go first or an old
    // filter would stay in force.
    for (PivotDimension& d : m_dims) d.pageValue.clear();
    const QJsonObject pages = o.value("pageValues").toObject();
    for (auto it = pages.begin(); it != pages.end(); ++it) setPageValue(it.key(), it.value().toString());
    for (const QJsonValue& v : o.value("summaries").toArray()) {
        const QJsonObject j = v.toObject();
        for (PivotSummary& s : m_sums) {
            if (s.field.compare(j.value("field").toString(), Qt::CaseInsensitive) != 0) continue;
            QList<PivotFunction> fns;
            for (const QJsonValue& f : j.value("functions").toArray()) {
                const int i = int(pivotFunctionNames().indexOf(f.toString()));
                if (i >= 0) fns << PivotFunction(i);
            }
            // Puts the measures of a summary in the order of PivotFunction, whatever order the
            // names were saved in.
            std::sort(fns.begin(), fns.end());
            s.functions = fns;
            const int sub = int(pivotSubFunctionNames().indexOf(j.value("sub").toString()));
            s.sub = sub < 0 ? PivotSubFunction::HesDeger : PivotSubFunction(sub);
        }
    }
    // The setters above do not rebuild, so one build at the end covers all the changes.
    build();
    return true;
}

} // namespace vx
