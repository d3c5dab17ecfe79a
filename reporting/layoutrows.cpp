#include "reporting/layoutrows.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/u4numara.h"


namespace vx {

namespace {

const QString kRapharno = QStringLiteral("RAPHARNO");

QStringList yrapharColumns(Database& db)
{
    QStringList out;
    for (const FieldDef& f : readFieldDefs(db, QStringLiteral("YRAPHAR"))) out << f.name.toUpper();
    return out;
}

// One prepared insert of YRAPHAR over the columns, re-bound for every row.
class RowInsert {
public:
    RowInsert(Database& db, const QStringList& columns) : m_columns(columns), m_query(db)
    {
        QStringList names, marks;
        for (const QString& c : columns) {
            names << db.dialect().quoteIdent(c);
            marks << u':' + c;
        }
        m_query.prepare(QStringLiteral("insert into YRAPHAR (") + names.join(u',') + QStringLiteral(") values (")
                        + marks.join(u',') + u')');
    }
    void insert(const QVariantHash& row, double rapharno)
    {
        for (const QString& c : m_columns) m_query.bind(c, c == kRapharno ? QVariant(rapharno) : row.value(c));
        m_query.exec();
    }

private:
    QStringList m_columns;
    Query m_query;
};

QStringList columnsOf(const QVariantHash& row)
{
    QStringList c = row.keys();
    if (!c.contains(kRapharno)) c << kRapharno;
    c.sort();
    return c;
}

} // namespace

bool hasRecord(const DataSet& d)
{
    return d.Active() && (d.State() == DataSetState::Insert || !d.IsEmpty());
}

QVariantHash layoutRowValues(const DataSet& d)
{
    QVariantHash out;
    for (int i = 0; i < d.fieldCount(); ++i) {
        const Field& f = d.field(i);
        if (!f.isData()) continue;
        const QString name = f.FieldName.toUpper();
        if (f.isNull()) out.insert(name, QVariant());
        else if (f.isNumeric()) out.insert(name, f.value());
        else out.insert(name, f.asString());
    }
    return out;
}

void insertLayoutRow(Database& db, const DataSet& d, double rapharno)
{
    const QVariantHash row = layoutRowValues(d);
    RowInsert(db, columnsOf(row)).insert(row, rapharno);
}

void insertLayoutRows(Database& db, const QList<QVariantHash>& rows)
{
    if (rows.isEmpty()) return;
    double no = drawNumbers(kRapharno, QStringLiteral("YRAPHAR"), kRapharno, int(rows.size()), db);
    const TableDef t = readTableDef(db, QStringLiteral("YRAPHAR"));
    QVector<dml::RowValues> values;
    values.reserve(rows.size());
    for (const QVariantHash& row : rows) {
        dml::RowValues v(t.fields.size());
        for (int i = 0; i < t.fields.size(); ++i) {
            const QString name = t.fields[i].name.toUpper();
            v[i] = name == kRapharno ? QVariant(no) : row.value(name);
        }
        ++no;
        values << v;
    }
    // Rows that leave out the same fields go in one statement each run.
    for (const dml::Statement& s : dml::insertRows(db.dialect(), t, values)) dml::run(db, s);
}

void loadLayoutRows(DataSet& d, Query& q)
{
    const auto quiet = d.suspendEvents();
    // Each field's column, found once for the whole result.
    std::vector<std::pair<int, int>> columns;
    bool first = true;
    while (q.next()) {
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
        if (c == kRapharno) items << QStringLiteral(":FIRST + ROW_NUMBER() OVER (ORDER BY RAPHARNO) - 1");
        else if (c == QLatin1String("RAPNO")) items << QStringLiteral(":TO");
        else if (c == QLatin1String("DEFRAP")) items << QStringLiteral(":DEFRAP");
        else items << d.quoteIdent(c);
    }
    const Params from{{QStringLiteral("RKODU"), RKodu}, {QStringLiteral("RAPNO"), From}, {QStringLiteral("SECDIZ"), SecDiz}};
    const QString where = QStringLiteral(" from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and SECDIZ=:SECDIZ");
    Transaction t(db);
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
