/*
 * Checks the schema definition under sysdef against three things: the files generated from it, a
 * newly created database and the SQL written in the code. The tests read one definition, parsed on
 * first use and shared for the rest of the process, so they may run in any order or alone. The
 * generated files are compared as whole texts, the database table by table through its catalogue,
 * and the SQL by scanning string literals for table names.
 */
#include "core/db/query.h"
#include "core/db/schema.h"
#include "sysdef/compiler/sysdefsource.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace vx;

namespace {

const QString kSource = QStringLiteral(VX_SOURCE_DIR);

sysdef::Source& source()
{
    // Static, so the definition is parsed once and the returned reference stays valid for later
    // tests.
    static sysdef::Source s;
    static bool loaded = false;
    if (!loaded) {
        s.load(kSource + "/sysdef");
        loaded = true;
    }
    return s;
}

} // namespace

TEST(Schema, DefinitionSourceCompilesWithoutErrors)
{
    EXPECT_TRUE(source().errors().isEmpty()) << qPrintable(source().errors().join('\n'));
    EXPECT_GT(source().tables().size(), 100);
}

TEST(Schema, ListingIsUpToDate)
{
    QFile f(kSource + "/sysdef/TABLES.md");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "sysdef/TABLES.md is missing: run `ninja sysdef_listing`";
    // Compared inside EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints the hint and not
    // both whole texts.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()) == source().listing())
        << "sysdef/TABLES.md is out of date: run `ninja sysdef_listing`";
}

// The program's compiled column rules are those the schema states.
TEST(Schema, ColumnRulesAreUpToDate)
{
    QFile f(kSource + "/core/dict/columnrules.inc");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "core/dict/columnrules.inc is missing: run `ninja sysdef_listing`";
    EXPECT_TRUE(QString::fromUtf8(f.readAll()) == source().rules())
        << "core/dict/columnrules.inc is out of date: run `ninja sysdef_listing`";
}

// Every table and key of the definition file exists as defined on an empty database.
TEST(Schema, EmptyDatabaseGetsTheWholeDefinition)
{
    vx::testing::TempFirm firm;
    Database& db = firm.db();
    firm.createAllTables();
    for (const sysdef::TableDef& t : source().tables()) {
        if (t.view) {
            // The fields of a view: in the dictionary, no table.
            EXPECT_TRUE(t.indexes.isEmpty()) << qPrintable(t.name);
            EXPECT_FALSE(db.tableExists(t.name)) << qPrintable(t.name);
            continue;
        }
        // ASSERT ends the test at the first missing table, as the column and index checks below
        // would have nothing to read.
        ASSERT_TRUE(db.tableExists(t.name)) << qPrintable(t.name);
        QStringList cols;
        for (const auto& c : t.columns) cols << c.name;
        // Both are lists, so the order of the columns counts as well as their names.
        EXPECT_EQ(db.columnNames(t.name), cols) << qPrintable(t.name);
        const QList<Database::IndexInfo> idx = db.indexes(t.name);
        for (const sysdef::IndexDef& i : t.indexes) {
            QStringList want;
            for (const auto& c : i.columns) want << c.first;
            // A primary key is matched only here, by its columns in order; the loop below passes
            // it by.
            bool found = i.kind == IndexSchema::Primary && db.primaryKey(t.name) == want;
            for (const Database::IndexInfo& have : idx) {
                if (have.columns != want) continue;
                if (i.kind == IndexSchema::Primary) continue;
                // A unique index is matched by columns and uniqueness under whatever name it has;
                // a plain one must also bear the name in its code.
                if (i.kind == IndexSchema::Unique) found |= have.unique && !have.primary;
                else found |= have.name == i.code;
            }
            EXPECT_TRUE(found) << qPrintable(t.name + ": " + i.code);
        }
    }
}

// Code and shipped SQL may only name tables the definition defines.
TEST(Schema, SqlInTheCodeNamesOnlyDefinedTables)
{
    QSet<QString> defined;
    for (const auto& t : source().tables()) {
        defined << t.name;
        if (t.log) defined << t.name + "_LOG";
    }
    for (const auto& r : source().rows()) {
        const qsizetype col = r.header.indexOf("VIEWADI");
        if (r.table != "YVIEW" || col < 0) continue;
        // Upper case, because the scan below captures only upper-case names and the set lookup is
        // case-sensitive.
        for (const QStringList& row : r.rows) defined << row[col].toUpper();
    }
    // Holding tables the upgrade makes and the engines' own catalogues.
    const QSet<QString> allowed{"TEMPTABLE", "TEMPPARL", "SQLITE_MASTER", "INFORMATION_SCHEMA", "PG_INDEX", "PG_CLASS",
                                "PG_NAMESPACE", "PG_ATTRIBUTE", "PG_OPERATOR", "PG_COLLATION", "PRAGMA_TABLE_INFO",
                                "PRAGMA_INDEX_LIST", "PRAGMA_INDEX_INFO", "LATERAL", "SELECT", "IF", "DBO"};
    // One C++ string literal, with escaped quotes kept inside it. Adjacent literals match
    // separately, so a keyword and its table name must stand in the same one to be seen.
    static const QRegularExpression sqlText(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    // The keyword matches in any case, the name only in capitals: "select * from ABC" gives ABC,
    // while prose such as "from the list" gives nothing.
    static const QRegularExpression tableRef(
        QStringLiteral("\\b(?i:from|join|into|update|table)\\s+([A-Z][A-Z0-9_]*)\\b"));
    QStringList unknown;
    QDirIterator it(kSource, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains("/tests/") || path.contains("/bench/") || path.contains("/build") || path.contains("/smsgateway/")
            || path.contains("/sysdef/compiler/"))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString code = QString::fromUtf8(f.readAll());
        for (auto m = sqlText.globalMatch(code); m.hasNext();) {
            const QString lit = m.next().captured(1);
            for (auto t = tableRef.globalMatch(lit); t.hasNext();) {
                const QString name = t.next().captured(1);
                if (!defined.contains(name) && !allowed.contains(name))
                    unknown << QDir(kSource).relativeFilePath(path) + ": " + name;
            }
        }
    }
    EXPECT_TRUE(unknown.isEmpty()) << qPrintable(unknown.join('\n'));
}
