/*
 * Builds the SQL that writes table rows, in two styles: texts with a named parameter per field for
 * the caller to bind, and Statements that carry their bound values for run(). Row values are
 * matched to the definition's fields by position, and a position past the end of a row counts as
 * NULL. The single-row builders name their parameters after that position, with V for a new value,
 * K for a key and O for an old value, so one field can appear in several roles in one statement.
 * The single-row updates and the delete find their row through keyCondition.
 */
#include "core/dict/dml.h"

#include "core/db/dberror.h"

#include <QHash>

#include <algorithm>
#include <span>
#include <vector>

namespace vx::dml {

namespace {

const QString kLines = QStringLiteral(",\n");
const QString kAndLines = QStringLiteral(" AND\n");

// The OLD_ prefix keeps the key as read apart from the new value of the same field, so an update
// can change a key and still find its row.
QString keyText(const Dialect& d, const TableDef& t)
{
    QStringList where;
    for (const QString& k : t.keyFields) where << d.quoteIdent(k) + QStringLiteral("=:OLD_") + k;
    return where.join(kAndLines);
}

// The null flags are compared as well because a NULL may equal an empty text or zero under
// QVariant's own comparison. Going from NULL to "" therefore counts as a change.
bool differs(const QVariant& a, const QVariant& b)
{
    return a.isNull() != b.isNull() || a != b;
}

} // namespace

// Names every field of the definition, so a field bound to NULL is written as NULL; insertRow
// leaves such a field out instead.
QString insertText(const Dialect& d, const TableDef& t)
{
    QStringList cols, vals;
    for (const FieldDef& f : t.fields) {
        cols << d.quoteIdent(f.name);
        vals << u':' + f.name;
    }
    return QStringLiteral("insert into ") + d.quoteIdent(t.name) + QStringLiteral(" (\n") + cols.join(kLines)
           + QStringLiteral("\n) values (\n") + vals.join(kLines) + QStringLiteral("\n)");
}

QString updateText(const Dialect& d, const TableDef& t)
{
    QStringList sets;
    for (const FieldDef& f : t.fields) sets << d.quoteIdent(f.name) + QStringLiteral("=:") + f.name;
    return QStringLiteral("update ") + d.quoteIdent(t.name) + QStringLiteral(" set\n") + sets.join(kLines)
           + QStringLiteral("\n where \n") + keyText(d, t);
}

QString deleteText(const Dialect& d, const TableDef& t)
{
    return QStringLiteral("delete from ") + d.quoteIdent(t.name) + QStringLiteral(" where \n") + keyText(d, t);
}

// Parameters are numbered by the field's place in the definition, not by its place in the key.
// With key fields A and C at positions 0 and 2 and the values 7 and NULL, the condition is A = :K0
// AND C IS NULL, and only K0 is appended.
QString keyCondition(const Dialect& d, const TableDef& t, const RowValues& values, Params& params)
{
    // Without a key the condition would be empty and the caller's WHERE would have nothing to find
    // the row by.
    if (t.keyFields.isEmpty()) throw DbError(QStringLiteral("%1 tablosunun anahtar alanı tanımlı değil").arg(t.name));
    QStringList parts;
    for (const QString& k : t.keyFields) {
        const int i = t.indexOf(k);
        if (i < 0) throw DbError(QStringLiteral("%1 tablosunda anahtar alan yok: %2").arg(t.name, k));
        const QVariant v = values.value(i);
        // In SQL "= NULL" is true for no row, so a NULL key needs its own test and binds nothing.
        if (v.isNull()) {
            parts << d.quoteIdent(t.fields[i].name) + QStringLiteral(" IS NULL");
        } else {
            const QString p = QStringLiteral("K%1").arg(i);
            parts << d.quoteIdent(t.fields[i].name) + QStringLiteral(" = :") + p;
            params.push_back({p, v});
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Values 5, NULL and "x" for the fields A, B and C give the columns A and C with :V0 and :V2.
Statement insertRow(const Dialect& d, const TableDef& t, const RowValues& values)
{
    Statement s;
    QStringList cols, ph;
    for (int i = 0; i < t.fields.size(); ++i) {
        const QVariant v = values.value(i);
        if (v.isNull()) continue;
        const QString p = QStringLiteral("V%1").arg(i);
        cols << d.quoteIdent(t.fields[i].name);
        ph << u':' + p;
        s.params.push_back({p, v});
    }
    if (cols.isEmpty()) throw DbError(QStringLiteral("Boş kayıt eklenemez: %1").arg(t.name));
    // The three texts go into one arg() call, which fills the places in a single pass; a '%'
    // inside a name is not taken for a place.
    s.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.quoteIdent(t.name), cols.join(u','), ph.join(u','));
    return s;
}

namespace {

// The text of a multi-row insert with '?' marks, kept per engine, table, fields and row
// count: a save writes the same shapes again and again. Each thread keeps its own.
const QString& insertRowsText(const Dialect& d, const TableDef& t, std::span<const int> cols, int rowCount)
{
    struct Shape {
        QString head; // INSERT INTO t (a,b) VALUES
        QString tuple; // (?,?)
        QHash<int, QString> byRows;
    };
    thread_local QHash<QString, Shape> shapes;
    QString key;
    key.reserve(t.name.size() + qsizetype(cols.size()) * 12 + 4);
    // The engine is part of the key because names are quoted by the dialect, so a text made for
    // one engine must not serve the other.
    key += QChar(d.engine() == Engine::PostgreSQL ? u'P' : u'S');
    key += t.name;
    // The separator keeps the fields "AB", "C" apart from "A", "BC".
    for (int i : cols) key += QChar(u'\x1f') + t.fields[i].name;
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        // Bounds the memory by dropping all shapes at once. The function returns a reference into
        // this cache, so a caller must copy the text before calling again, as insertRows does.
        if (shapes.size() > 500) shapes.clear();
        Shape s;
        QStringList names;
        names.reserve(qsizetype(cols.size()));
        for (int i : cols) names << d.quoteIdent(t.fields[i].name);
        s.head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quoteIdent(t.name), names.join(u','));
        // For two fields "?,?," loses its last comma and becomes "(?,?)".
        s.tuple = u'(' + QString(QStringLiteral("?,")).repeated(qsizetype(cols.size())).chopped(1) + u')';
        it = shapes.insert(key, s);
    }
    // A row count not seen before gets an empty text here, which marks it as still to be built; a
    // built one has at least the head.
    QString& text = it->byRows[rowCount];
    if (text.isEmpty()) {
        text.reserve(it->head.size() + rowCount * (it->tuple.size() + 1));
        text += it->head;
        for (int r = 0; r < rowCount; ++r) {
            if (r) text += u',';
            text += it->tuple;
        }
    }
    return text;
}

} // namespace

// Only neighbouring rows are joined, so rows are inserted in the order given. For three fields,
// the rows (1, NULL, 3) and (4, 5, NULL) give the field list 0, 2, 0, 1 with the starts 0, 2, 4;
// their fields differ, so they become two statements.
QVector<Statement> insertRows(const Dialect& d, const TableDef& t, const QVector<RowValues>& rows, int maxRows,
                              int maxParams)
{
    // The fields with a value of each row, one row after another: row r's from start[r] to start[r + 1].
    const qsizetype fieldCount = t.fields.size();
    std::vector<int> given;
    given.reserve(size_t(rows.size() * fieldCount));
    std::vector<size_t> start;
    start.reserve(size_t(rows.size()) + 1);
    for (const RowValues& values : rows) {
        start.push_back(given.size());
        const qsizetype n = std::min(fieldCount, values.size());
        for (qsizetype i = 0; i < n; ++i)
            if (!values[i].isNull()) given.push_back(int(i));
        // Also guarantees a width of at least 1 below, where the parameter limit is divided by it.
        if (given.size() == start.back()) throw DbError(QStringLiteral("Boş kayıt eklenemez: %1").arg(t.name));
    }
    // The closing offset gives the last row an end like the others.
    start.push_back(given.size());
    const auto fieldsOf = [&](qsizetype r) {
        return std::span<const int>(given.data() + start[size_t(r)], start[size_t(r) + 1] - start[size_t(r)]);
    };
    // Each statement takes the run of rows with the same fields, as many as the limits let.
    QVector<Statement> out;
    for (qsizetype r = 0; r < rows.size();) {
        const std::span<const int> cols = fieldsOf(r);
        const qsizetype width = qsizetype(cols.size());
        // With 900 parameters and 40 fields, 900 / 40 allows 22 rows. A row of 1000 fields exceeds
        // the limit by itself, but the inner max makes that 1000 / 1000, so it goes alone. The
        // outer max keeps the loop moving even when maxRows is 0.
        const qsizetype most = std::max<qsizetype>(1, std::min<qsizetype>(maxRows, std::max<qsizetype>(maxParams, width) / width));
        qsizetype end = r + 1;
        while (end < rows.size() && end - r < most && std::ranges::equal(fieldsOf(end), cols)) ++end;
        Statement s;
        s.values.reserve((end - r) * width);
        // Row by row and then field by field, the order in which the '?' marks stand in the text.
        for (qsizetype k = r; k < end; ++k)
            for (int i : cols) s.values << rows[k][i];
        s.sql = insertRowsText(d, t, cols, int(end - r));
        out << std::move(s);
        r = end;
    }
    return out;
}

// At 20 fields a row, 900 values allow 45 rows, while 20000 allow 1000, so there maxRows becomes
// the limit in insertRows.
int maxBoundValues(const Dialect& d)
{
    return d.engine() == Engine::PostgreSQL ? 20000 : 900;
}

Statement updateRow(const Dialect& d, const TableDef& t, const RowValues& old, const RowValues& values)
{
    Statement s;
    QStringList sets;
    for (int i = 0; i < t.fields.size(); ++i) {
        if (!differs(old.value(i), values.value(i))) continue;
        const QString p = QStringLiteral("V%1").arg(i);
        sets << d.quoteIdent(t.fields[i].name) + QStringLiteral(" = :") + p;
        s.params.push_back({p, values.value(i)});
    }
    // An empty Statement means there is nothing to write; test isEmpty() before passing it to
    // run().
    if (sets.isEmpty()) return {};
    // The key comes from the old values, since the row is still stored under them when the key
    // itself is being changed.
    const QString where = keyCondition(d, t, old, s.params);
    s.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(d.quoteIdent(t.name), sets.join(u','), where);
    return s;
}

Statement updateRowWhereChanged(const Dialect& d, const TableDef& t, const RowValues& old, const RowValues& values)
{
    Statement s = updateRow(d, t, old, values);
    if (s.isEmpty()) return s;
    QStringList parts;
    for (int i = 0; i < t.fields.size(); ++i) {
        // Key fields are skipped because updateRow's condition already finds them at their old
        // values.
        if (!differs(old.value(i), values.value(i)) || t.keyFields.contains(t.fields[i].name, Qt::CaseInsensitive)) continue;
        const QVariant v = old.value(i);
        if (v.isNull()) {
            parts << d.quoteIdent(t.fields[i].name) + QStringLiteral(" IS NULL");
        } else {
            // Field 3 going from "ali" to "veli" sets :V3 and is looked for at :O3.
            const QString p = QStringLiteral("O%1").arg(i);
            // Letter for letter: a change of case by another session is a change too.
            const QChar type = t.fields[i].type();
            const bool text = type == u'V' || type == u'C' || type == u'T';
            const QString col = d.quoteIdent(t.fields[i].name);
            parts << (text ? d.exactText(col) : col) + QStringLiteral(" = :") + p;
            s.params.push_back({p, v});
        }
    }
    // Nothing is added when only key fields changed.
    if (!parts.isEmpty()) s.sql += QStringLiteral(" AND ") + parts.join(QStringLiteral(" AND "));
    return s;
}

Statement touchRow(const Dialect& d, const TableDef& t, const RowValues& values)
{
    Statement s;
    // Must come before the lookup of the first key: it raises DbError for a missing or unknown
    // key, so the index below is valid.
    const QString where = keyCondition(d, t, values, s.params);
    const int first = t.indexOf(t.keyFields.value(0));
    const QString k = d.quoteIdent(t.fields[first].name);
    s.sql = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3").arg(d.quoteIdent(t.name), k, where);
    return s;
}

Statement deleteRow(const Dialect& d, const TableDef& t, const RowValues& values)
{
    Statement s;
    const QString where = keyCondition(d, t, values, s.params);
    s.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.quoteIdent(t.name), where);
    return s;
}

int run(Database& db, const Statement& s)
{
    // Filled positional values mean '?' marks; otherwise the named parameters are used, which may
    // be none.
    return s.values.isEmpty() ? db.exec(s.sql, s.params) : db.execValues(s.sql, s.values);
}

} // namespace vx::dml
