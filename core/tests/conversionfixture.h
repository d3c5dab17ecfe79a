/*
 * Prepares a firm database with document tables, revision tables and parameters, and lets a test
 * write a source row and compare the rows made from it. A test puts a row in with fill(), runs a
 * conversion, reads the result with row() or rows(), and passes it to expectCopied() or
 * expectValues(). Field definitions read from the database steer both ends: fill() picks a value
 * by column type, and Row converts what it reads by type. The constructor body relies on the base
 * class having created the tables first.
 */
#pragma once
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dict/tabledef.h"
#include "core/tests/businessfixture.h"
#include "core/u4kayitaktar.h"

#include <QRegularExpression>

#include <cmath>

namespace vx::testing {

// The tables of the document chain with their dictionary rows, the quotation history
// tables, and rows filled in every column with a value of the column's own.
class ConversionTest : public BusinessTest {
protected:
    ConversionTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "TEKLIF", "TEKHAR", "SIPM", "SIPH", "IRSM",
                        "STKFIS", "STOKHAR", "CARIHAR", "ARZ", "ARZ_OTO", "STOKHAR_ARZ", "FIRSAT", "FIRSATH", "RECM",
                        "RECH", "SEREGITIM", "MHFISM", "MHFISH", "STOK", "STOKPAKET", "KART"})
    {
        const auto sysdef = openSysdef();
        for (const char* t : {"TEKLIF", "TEKHAR"}) {
            // The revision tables are not in the list given to the base, so they are created here
            // from the schema of TEKLIF and TEKHAR. Their YSAHA rows are added by hand, with SIRA
            // counting from 1.
            const TableSchema log = revisionSchema(readTableSchema(*sysdef, t));
            createTable(db(), log);
            for (int i = 0; i < log.columns.size(); ++i) {
                const ColumnSchema& c = log.columns[i];
                insert("YSAHA", {{"DOSYA", log.name},
                                 {"SADI", c.name},
                                 {"TIP", QString(c.type)},
                                 {"BOY", c.width},
                                 {"SIRA", i + 1}});
            }
        }
        // These go in through param(), which deletes the old row first, so a test can call param()
        // again to replace one, or pass an empty value to remove it.
        for (const auto& [code, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"DOVKOD1", "TL"}, {"STK_DEPO", "D1"}, {"SIPONAY", "Onay"}, {"SIPONAYV", "OnayV"},
                 {"SEVKYENIKOD", "YK"}, {"TEKONAY", "T-ONAY"}, {"TEK2YENIKOD", "T2Y"}, {"TEK2SATIS", "5"},
                 {"SIPDURUM", "Yeni"}})
            param(code, v);
    }

    // Must stay the same day as the session date that BusinessTest gives its SessionScope.
    const QDateTime workDate = day(2024, 3, 15);

    // Inserts a row whose every column holds a value of its own (texts the column's name,
    // numbers and dates by its position), then the given values.
    void fill(const QString& table, const Params& values)
    {
        Params row;
        // A column at position 3 gets 4.75 as F, 4 as I, and 2023-01-04 10:30 as D. The offsets
        // keep a number at position 0 from being zero, which could pass for an unset value.
        for (const FieldDef& f : readFieldDefs(db(), table)) {
            QVariant v;
            switch (f.type().unicode()) {
            case 'F': v = f.position * 1.5 + 0.25; break;
            case 'I': v = f.position + 1; break;
            case 'D': v = QDateTime(QDate(2023, 1, 1).addDays(f.position), QTime(10, 30)); break;
            case 'T': v = QStringLiteral("not ") + f.name; break;
            // This continues the field loop, so an R column is left out of the row, and naming one
            // in the given values counts as an unknown column.
            case 'R': continue;
            // Text is cut to fit: at width 3, TAKIPREFNO is stored as TAK.
            default: v = f.width > 0 ? f.name.left(f.width) : f.name;
            }
            row.emplace_back(f.name, v);
        }
        // Given values replace the generated ones in place, whatever the case of the name. An
        // unknown name marks the test failed, but the insert still runs with the other values.
        for (const auto& [name, v] : values) {
            bool found = false;
            for (auto& [n, old] : row)
                if (n.compare(name, Qt::CaseInsensitive) == 0) old = v, found = true;
            if (!found) ADD_FAILURE() << "no column " << name.toStdString() << " in " << table.toStdString();
        }
        insert(table, row);
    }

    // One record read back, with its field definitions. Unlike the names given to fill(), column
    // names are matched here with their case.
    struct Row {
        QString table;
        QHash<QString, QVariant> values;
        QHash<QString, FieldDef> defs;

        // True for a column the query returned, even when its value is NULL.
        bool has(const QString& c) const { return values.contains(c); }
        // The value as its column's kind: a number, a date, a text; invalid for NULL.
        QVariant operator[](const QString& c) const { return as(values.value(c), defs.value(c)); }
        // Static, so that a value from one row can be converted by another row's definition, as
        // expectCopied() does.
        static QVariant as(const QVariant& v, const FieldDef& f)
        {
            // Without this check NULL would turn into 0 or an empty text and compare equal to a
            // real one.
            if (v.isNull()) return QVariant();
            switch (f.type().unicode()) {
            case 'F': return v.toDouble();
            // Drops the fraction toward zero, 4.75 to 4 and -4.75 to -4, and stays a double.
            case 'I': return std::trunc(v.toDouble());
            case 'D': return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
            default: return v.toString();
            }
        }
    };
    // Reads the first record whose key column equals the number. If there is none, the test is
    // marked failed and the returned Row has definitions but no values.
    Row row(const QString& table, const QString& key, double value)
    {
        Row r;
        r.table = table;
        for (const FieldDef& f : readFieldDefs(db(), table)) r.defs.insert(f.name, f);
        Query q(db(), QStringLiteral("SELECT * FROM %1 WHERE %2=:K").arg(table, key));
        q.bind("K", value);
        q.exec();
        if (!q.next()) {
            ADD_FAILURE() << "no row " << table.toStdString() << " " << value;
            return r;
        }
        for (int i = 0; i < q.columnCount(); ++i) r.values.insert(q.columnName(i), q.value(i));
        return r;
    }
    // Hides the rows() of BusinessTest, which a test must then call by its qualified name. The
    // order column is also the key passed to row(), so it must be numeric and unique; a repeated
    // value would return the same first record again.
    QList<Row> rows(const QString& table, const QString& where, const QString& order, const Params& p = {})
    {
        QList<Row> out;
        Query q(db(), QStringLiteral("SELECT %3 FROM %1 WHERE %2 ORDER BY %3").arg(table, where, order));
        q.bind(p);
        q.exec();
        // The keys are collected before row() runs its own queries, so none of those starts while
        // this result is still being read.
        QList<double> keys;
        while (q.next()) keys << q.value(0).toDouble();
        for (double k : keys) out << row(table, order, k);
        return out;
    }

    // The target columns hold the source columns of the same name (a text cut to the
    // target's width).
    static void expectCopied(const Row& target, const Row& source, const QStringList& columns)
    {
        // A missing column ends the function through ASSERT_TRUE, leaving the later columns
        // unchecked; a differing value only records a failure and the loop goes on.
        for (const QString& c : columns) {
            SCOPED_TRACE(c.toStdString());
            ASSERT_TRUE(target.defs.contains(c)) << "no target column";
            ASSERT_TRUE(source.defs.contains(c)) << "no source column";
            // The source value is converted by the target's definition, so a number held as text
            // in the source still matches a numeric target.
            QVariant want = Row::as(source.values.value(c), target.defs.value(c));
            const FieldDef& t = target.defs.value(c);
            if (t.type() == u'V' && want.typeId() == QMetaType::QString) want = want.toString().left(t.width);
            EXPECT_EQ(target[c], want) << show(target[c]) << " / " << show(want);
        }
    }
    static std::string show(const QVariant& v)
    {
        if (!v.isValid()) return "NULL";
        return (v.typeId() == QMetaType::QDateTime ? canonicalDateText(v.toDateTime()) : v.toString()).toStdString();
    }
    // Exact values; an invalid value expects NULL (a column the conversion does not write).
    static void expectValues(const Row& target, const QList<QPair<QString, QVariant>>& values)
    {
        for (const auto& [c, v] : values) {
            SCOPED_TRACE(c.toStdString());
            ASSERT_TRUE(target.defs.contains(c)) << "no target column";
            // The expected value takes the column's kind first, so a test may write 5 for an F
            // column. Text is not cut to the width here, unlike in expectCopied().
            const QVariant want = Row::as(v, target.defs.value(c));
            EXPECT_EQ(target[c], want) << show(target[c]) << " / " << show(want);
        }
    }
    static void expectNewTracking(const Row& target, const QString& kodu)
    {
        // Matches the code, an underscore and exactly twelve digits. The code enters the pattern
        // unescaped, so it must hold no characters special to a regular expression.
        const QRegularExpression re(QStringLiteral("^%1_[0-9]{12}$").arg(kodu));
        EXPECT_TRUE(re.match(target[QStringLiteral("TAKIPREFNO")].toString()).hasMatch())
            << target[QStringLiteral("TAKIPREFNO")].toString().toStdString();
    }
    double counter(const char* flag)
    {
        // A NULL number reads as 0, the same as a stored zero.
        return value("SELECT FLAGNO FROM NOLAR WHERE FLAG=:F", {{"F", flag}}).toDouble();
    }
};

} // namespace vx::testing
