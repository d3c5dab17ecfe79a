#include "reporting/layoutrows.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/u4numara.h"

#include <optional>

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
    std::optional<RowInsert> ins;
    QStringList columns;
    for (const QVariantHash& row : rows) {
        const QStringList c = columnsOf(row);
        if (!ins || c != columns) {
            columns = c;
            ins.emplace(db, columns);
        }
        ins->insert(row, no++);
    }
}

void loadLayoutRows(DataSet& d, Query& q)
{
    const auto quiet = d.suspendEvents();
    while (q.next()) {
        d.Append();
        for (int i = 0; i < d.fieldCount(); ++i) {
            Field& f = d.field(i);
            if (!f.isData()) continue;
            const QVariant v = q.value(f.FieldName);
            if (v.isValid()) f.setValue(v);
        }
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
    const QStringList columns = yrapharColumns(db);
    QList<QVariantHash> rows;
    Transaction t(db);
    {
        Query q(db, QStringLiteral("select * from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and SECDIZ=:SECDIZ "
                                   "order by RAPHARNO"));
        q.bind(QStringLiteral("RKODU"), RKodu).bind(QStringLiteral("RAPNO"), From).bind(QStringLiteral("SECDIZ"), SecDiz);
        q.exec();
        while (q.next()) {
            QVariantHash row;
            for (const QString& c : columns) row.insert(c, q.value(c));
            row.insert(QStringLiteral("RAPNO"), To);
            row.insert(QStringLiteral("DEFRAP"), QString());
            rows << row;
        }
    }
    insertLayoutRows(db, rows);
    t.commit();
    return int(rows.size());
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
