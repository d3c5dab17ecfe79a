/*
 * Builds, inserts, loads, copies and deletes rows of the YRAPHAR table. A LayoutRowSet takes its
 * columns from a dataset and collects records one by one; insertLayoutRow and insertLayoutRows
 * then pass the set to writeRows, which turns it into insert statements. RAPHARNO is either given
 * by the caller or drawn from a counter as one block before anything is inserted. copyLayout works
 * inside the database without fetching the rows. It and setDefaultLayout open their own
 * transaction, while the insert and delete functions open none.
 */
#include "reporting/layoutrows.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/u4numara.h"
#include "framework/u4listac.h"

namespace vx {

namespace {

const QString kRapharno = QStringLiteral("RAPHARNO");

// The names come back in upper case, so copyLayout can compare them directly with its upper-case
// constants.
QStringList yrapharColumns(Database& db)
{
    QStringList out;
    for (const FieldDef& f : readFieldDefs(db, QStringLiteral("YRAPHAR"))) out << f.name.toUpper();
    return out;
}

QVariant stored(const Field& f)
{
    if (f.isNull()) return QVariant();
    return f.isNumeric() ? f.value() : QVariant(f.asString());
}

// The rows under their numbers, or each under the next of the counter (drawn in one step).
// Rows that leave out the same fields go in one statement each run.
void writeRows(Database& db, const LayoutRowSet& rows, bool numbered)
{
    // Leaving before drawNumbers keeps an empty set from touching the counter.
    if (rows.size() == 0) return;
    const QStringList& names = rows.columns();
    // The rows carry the dictionary's fields already: their names make the statement.
    TableDef t;
    t.name = QStringLiteral("YRAPHAR");
    for (const QString& n : names) {
        FieldDef f;
        f.name = n;
        t.fields << f;
    }
    // Cannot be -1, because the LayoutRowSet constructor adds RAPHARNO when the dataset lacks it.
    const int key = int(names.indexOf(kRapharno));
    // Holds the first number of the block and the loop hands out the rest: three rows on a block
    // starting at 501 get 501, 502 and 503.
    double no = numbered ? drawNumbers(kRapharno, QStringLiteral("YRAPHAR"), kRapharno, rows.size(), db) : 0;
    QVector<dml::RowValues> values;
    values.reserve(rows.size());
    for (const QVariantList& row : rows.rows()) {
        // The number goes into a copy, so the caller's row set keeps whatever RAPHARNO it held.
        dml::RowValues v(row.begin(), row.end());
        if (numbered) v[key] = no++;
        values << v;
    }
    for (const dml::Statement& s : dml::insertRows(db.dialect(), t, values)) dml::run(db, s);
}

} // namespace

QString sahaSec(const QString& table, DataSet* caller, const QString& start)
{
    QString result;
    u4listAc({.Table = QStringLiteral("YSAHA"),
              .Filter = QStringLiteral("DOSYA=:DOSYA"),
              .Order = QStringLiteral("SADI"),
              .KeyField = QStringLiteral("SADI"),
              .CallerDataSet = caller,
              .StartText = start,
              .FilterValues = {{QStringLiteral("DOSYA"), table}}},
             result);
    return result;
}

bool hasRecord(const DataSet& d)
{
    return d.Active() && (d.State() == DataSetState::Insert || !d.IsEmpty());
}

LayoutRowSet::LayoutRowSet(const DataSet& shape)
{
    // Fields that are not data are skipped, so a column's position and its field index can differ;
    // m_fields keeps the index. With field 1 skipped, column 1 is read from field 2.
    for (int i = 0; i < shape.fieldCount(); ++i)
        if (shape.field(i).isData()) {
            m_columns << shape.field(i).FieldName.toUpper();
            m_fields << i;
        }
    // A column added here has no entry in m_fields, so add fills it with a null at the end of the
    // row.
    if (!m_columns.contains(kRapharno)) m_columns << kRapharno;
}

int LayoutRowSet::add(const DataSet& d)
{
    QVariantList v;
    v.reserve(m_columns.size());
    for (int i : m_fields) v << stored(d.field(i));
    while (v.size() < m_columns.size()) v << QVariant();
    m_rows << v;
    return int(m_rows.size()) - 1;
}

void LayoutRowSet::set(int row, const QString& column, const QVariant& value)
{
    // The search is case sensitive and the columns are upper case, so a lower-case or unknown name
    // finds nothing and the call changes nothing.
    const int c = int(m_columns.indexOf(column));
    if (c >= 0) m_rows[row][c] = value;
}

QVariant LayoutRowSet::value(int row, const QString& column) const
{
    const int c = int(m_columns.indexOf(column));
    return c >= 0 ? m_rows[row][c] : QVariant();
}

void insertLayoutRow(Database& db, const DataSet& d, double rapharno)
{
    LayoutRowSet row(d);
    row.set(row.add(d), kRapharno, rapharno);
    writeRows(db, row, false);
}

void insertLayoutRows(Database& db, const LayoutRowSet& rows)
{
    writeRows(db, rows, true);
}

void loadLayoutRows(DataSet& d, Query& q)
{
    const auto quiet = d.suspendEvents();
    // Each field's column, found once for the whole result.
    std::vector<std::pair<int, int>> columns;
    bool first = true;
    while (q.next()) {
        // Fields without a column in the result get no pair and are not set by the loop below.
        if (first) {
            for (int i = 0; i < d.fieldCount(); ++i)
                if (d.field(i).isData())
                    if (const int c = q.columnIndex(d.field(i).FieldName); c >= 0) columns.emplace_back(i, c);
            first = false;
        }
        d.Append();
        for (const auto& [f, c] : columns) d.field(f).setValue(q.value(c));
        d.Post();
    }
}

void deleteLayoutRows(Database& db, const QString& RKodu, const QString& RapNo, const QStringList& Kinds)
{
    Params p{{QStringLiteral("RKODUAL"), RKodu}, {QStringLiteral("RAPNOAL"), RapNo}};
    QStringList marks;
    // Each kind gets its own bound marker: two kinds give in (:SECTIPAL1,:SECTIPAL2).
    for (int i = 0; i < Kinds.size(); ++i) {
        const QString name = QStringLiteral("SECTIPAL%1").arg(i + 1);
        marks << u':' + name;
        p.emplace_back(name, Kinds[i]);
    }
    db.exec(QStringLiteral("delete from YRAPHAR where RKODU=:RKODUAL and RAPNO=:RAPNOAL and COALESCE(SECTIP,'') in (")
                + marks.join(u',') + u')',
            p);
}

int copyLayout(Database& db, const QString& RKodu, const QString& SecDiz, const QString& From, const QString& To)
{
    const Dialect& d = db.dialect();
    QStringList names, items;
    for (const QString& c : yrapharColumns(db)) {
        names << d.quoteIdent(c);
        // ROW_NUMBER starts at 1, hence the - 1: with FIRST 501 the row with the lowest old
        // RAPHARNO gets 501 and the next 502.
        if (c == kRapharno) items << QStringLiteral(":FIRST + ROW_NUMBER() OVER (ORDER BY RAPHARNO) - 1");
        else if (c == QLatin1String("RAPNO")) items << QStringLiteral(":TO");
        else if (c == QLatin1String("DEFRAP")) items << QStringLiteral(":DEFRAP");
        else items << d.quoteIdent(c);
    }
    const Params from{{QStringLiteral("RKODU"), RKodu}, {QStringLiteral("RAPNO"), From}, {QStringLiteral("SECDIZ"), SecDiz}};
    const QString where = QStringLiteral(" from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and SECDIZ=:SECDIZ");
    Transaction t(db);
    // The count sizes the block of numbers, so it uses the same condition and the same transaction
    // as the insert below.
    const int n = db.scalar(QStringLiteral("select count(*)") + where, from).toInt();
    if (n == 0) return 0;
    // The whole layout in one statement, numbered from the counter's block in the old order.
    const qlonglong first = qlonglong(drawNumbers(kRapharno, QStringLiteral("YRAPHAR"), kRapharno, n, db));
    Params p = from;
    p.emplace_back(QStringLiteral("FIRST"), first);
    p.emplace_back(QStringLiteral("TO"), To);
    p.emplace_back(QStringLiteral("DEFRAP"), QString());
    db.exec(QStringLiteral("insert into YRAPHAR (") + names.join(u',') + QStringLiteral(") select ") + items.join(u',')
                + where,
            p);
    t.commit();
    return n;
}

void setDefaultLayout(Database& db, const QString& RKodu, const QString& SecDiz, const QString& RapNo)
{
    Transaction t(db);
    // Clearing comes first, since the other way round it would wipe the new mark. The second
    // update marks just the rows whose SECTIP is M, so a RapNo without such a row leaves the group
    // with no default.
    db.exec(QStringLiteral("update YRAPHAR set DEFRAP=:DEFRAP where RKODU=:RKODU and SECDIZ=:SECDIZ"),
            {{QStringLiteral("DEFRAP"), QString()}, {QStringLiteral("RKODU"), RKodu}, {QStringLiteral("SECDIZ"), SecDiz}});
    db.exec(QStringLiteral("update YRAPHAR set DEFRAP=:DEFRAP where RKODU=:RKODU and RAPNO=:RAPNO and SECDIZ=:SECDIZ "
                           "and COALESCE(SECTIP,'')=:SECTIP"),
            {{QStringLiteral("DEFRAP"), QStringLiteral("E")},
             {QStringLiteral("RKODU"), RKodu},
             {QStringLiteral("RAPNO"), RapNo},
             {QStringLiteral("SECDIZ"), SecDiz},
             {QStringLiteral("SECTIP"), QStringLiteral("M")}});
    t.commit();
}

} // namespace vx
