/*
 * Runs the definition-source parser, its cross-checks and its generated text on blocks and rows
 * held in strings, so no source folder is needed. Each test feeds a fresh Source through
 * parseBlocks, then parseRows where rows matter, then validate, and afterwards inspects the
 * tables, the rows or the error list. The file names passed in are labels that come back at the
 * front of the messages. Parsing and validation add to the same list, so the tests look for whole
 * messages in it rather than at fixed positions.
 */
#include "sysdef/compiler/sysdefsource.h"

#include <gtest/gtest.h>

using vx::sysdef::Source;

namespace {

// Validates even when parsing has already reported faults, so the returned list can hold messages
// from both steps. The text must be UTF-8.
QStringList errorsOf(const char* text, bool lenient = false)
{
    Source s;
    s.parseBlocks(QString::fromUtf8(text), "t.vxd", "t");
    s.validate(lenient);
    return s.errors();
}

} // namespace

// GRUP looks up KART itself, so a table may refer to itself. The block also carries a whole-line
// comment and one trailing a column.
TEST(SysdefCompiler, ReadsABlockIntoDictionaryRows)
{
    Source s;
    s.parseBlocks(QString::fromUtf8(R"(
# cards
table KART "Cari kartlar" log
  KODU   V20  "Cari Kodu"  notnull
  UNVAN  V100 "Ünvanı" nolist   # inferred: width
  GRUP   V10  lookup KART.KODU filter "GRUP='X' AND ""A""=1"
  BAKIYE F
  pk KODU
  index IX_KART_UNVAN: UNVAN desc, GRUP
end
table KARTH master KART
  REFNO F notnull
  KODU  V20
  pk PK_KARTH_X: REFNO
end)"),
                  "accounts.vxd", "accounts");
    // Cross-checks run only once all blocks are in, since a block may name tables from another, as
    // KARTH names KART.
    s.validate(false);
    ASSERT_TRUE(s.errors().isEmpty()) << qPrintable(s.errors().join('\n'));
    const auto* t = s.table("KART");
    // An assertion rather than an expectation: it ends the test before a null table is
    // dereferenced below.
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->log);
    EXPECT_EQ(t->displayName, "Cari kartlar");
    EXPECT_EQ(t->columns.size(), 4);
    EXPECT_EQ(t->columns[1].caption, "Ünvanı");
    EXPECT_FALSE(t->columns[1].list);
    EXPECT_EQ(t->columns[2].lookupTable, "KART");
    // Inside a quoted filter a doubled quote stands for one, so `""A""` is stored as `"A"`.
    EXPECT_EQ(t->columns[2].filter, "GRUP='X' AND \"A\"=1");
    // BAKIYE is declared as a bare `F`; this type gets width 8 by itself, whereas a `V` without a
    // width is refused.
    EXPECT_EQ(t->columns[3].width, 8);
    // The primary key counts as an index and comes first here. Without a code of its own it is
    // named after the table, giving PK_KART; KARTH states one, and PK_KARTH_X is kept.
    ASSERT_EQ(t->indexes.size(), 2);
    EXPECT_EQ(t->indexes[0].code, "PK_KART");
    EXPECT_EQ(t->indexes[1].columns, (QList<QPair<QString, bool>>{{"UNVAN", true}, {"GRUP", false}}));
    EXPECT_EQ(s.table("KARTH")->master, "KART");
    EXPECT_EQ(s.table("KARTH")->indexes[0].code, "PK_KARTH_X");
}

TEST(SysdefCompiler, RefusesBadBlocksNamingFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"table A\n  X Q5\n  pk X\nend\n", "t.vxd:2: unknown type letter 'Q'"},
        {"table A\n  X V\n  pk X\nend\n", "t.vxd:2: column X needs a width"},
        {"table A\n  X V5\n  X I\n  pk X\nend\n", "t.vxd:3: duplicate column X"},
        {"table A\n  X V5\nend\n", "t.vxd:1: table A has no pk"},
        {"table A\n  X V5\n  pk Y\nend\n", "t.vxd:3: PK_A names column Y that table A lacks"},
        {"table A\n  X V5 lookup B.Y\n  pk X\nend\n", "t.vxd:2: lookup to undefined table B"},
        {"table A\n  X V5 sometimes\n  pk X\nend\n", "t.vxd:2: unknown flag 'sometimes'"},
        {"table A\n  X V5\n  pk X\n", "t.vxd:1: table A has no 'end'"},
        {"table A\n  X V5\n  pk X\nend\ntable A\n  Y V5\n  pk Y\nend\n", "t.vxd:5: duplicate table A (first defined at t.vxd:1)"},
        {"table A\n  X V5\n  pk X\n  index IX: X\nend\ntable B\n  Y V5\n  pk Y\n  index IX: Y\nend\n",
         "t.vxd:9: index code IX is used again (also in A)"},
    };
    for (const Case& c : cases) {
        const QStringList e = errorsOf(c.text);
        // Looks for the expected message among all those raised, so a case may produce further
        // errors without failing.
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.error))) << c.text << "\n got: " << qPrintable(e.join(" | "));
    }
    // Lenient validation accepts the lookup to the undefined table B that the strict run above
    // refuses.
    EXPECT_TRUE(errorsOf("table A\n  X V5 lookup B.Y\n  pk X\nend\n", true).isEmpty());
}

TEST(SysdefCompiler, ReadsDefaultsChecksShownColumnsAndLinks)
{
    Source s;
    s.parseBlocks(QString::fromUtf8(R"(
table HESAP
  KOD    V10 notnull
  AD     V50
  GRUP   V5
  pk KOD
end
table FIS
  FISNO  F   notnull
  TARIH  D   "Tarih"  default today
  TUR    C1  default "A"
  ORAN   F   default -1.5
  DOVKOD V3  default param DOVKOD
  HES1   V10 lookup HESAP.KOD filter "GRUP='X'" shows AD as HESAPADI, GRUP
  HES2   V10 lookup HESAP.KOD
  pk FISNO
  exists HES2, HES1
end
table FISH master FIS
  SIRA   F   notnull
  FISNO  F
  pk SIRA
  link FISNO
end)"),
                  "t.vxd", "t");
    s.validate(false);
    ASSERT_TRUE(s.errors().isEmpty()) << qPrintable(s.errors().join('\n'));
    const auto* f = s.table("FIS");
    ASSERT_TRUE(f);
    using D = vx::sysdef::ColumnDef::Default;
    EXPECT_EQ(f->column("TARIH")->defaultKind, D::WorkingDate);
    EXPECT_EQ(f->column("TARIH")->caption, "Tarih");
    // A quoted text and a bare number both become Constant, and both are kept as text: `"A"` as A,
    // `-1.5` as -1.5.
    EXPECT_EQ(f->column("TUR")->defaultKind, D::Constant);
    EXPECT_EQ(f->column("TUR")->defaultValue, "A");
    EXPECT_EQ(f->column("ORAN")->defaultValue, "-1.5");
    EXPECT_EQ(f->column("DOVKOD")->defaultKind, D::Parameter);
    EXPECT_EQ(f->column("DOVKOD")->defaultValue, "DOVKOD");
    EXPECT_EQ(f->column("HES1")->filter, "GRUP='X'");
    // Without `as`, a shown column keeps its own name on the form, so GRUP pairs with GRUP while
    // AD becomes HESAPADI.
    EXPECT_EQ(f->column("HES1")->shows, (QList<QPair<QString, QString>>{{"AD", "HESAPADI"}, {"GRUP", "GRUP"}}));
    // The order written in `exists` is kept, not the column order: HES2 is checked before HES1
    // although HES1 is declared first.
    EXPECT_EQ(f->exists, (QStringList{"HES2", "HES1"}));
    EXPECT_EQ(s.table("FISH")->link, QStringList{"FISNO"});
    // The rows the program compiles in: defaults in column order, checks in their order.
    EXPECT_EQ(s.rules().split('\n').filter("ColumnRule::"),
              (QStringList{R"({"FIS", "TARIH", ColumnRule::WorkingDate, "", "", "", ""},)",
                           R"({"FIS", "TUR", ColumnRule::Constant, "A", "", "", ""},)",
                           R"({"FIS", "ORAN", ColumnRule::Constant, "-1.5", "", "", ""},)",
                           R"({"FIS", "DOVKOD", ColumnRule::Parameter, "DOVKOD", "", "", ""},)",
                           R"({"FIS", "HES2", ColumnRule::Exists, "", "HESAP", "KOD", ""},)",
                           R"({"FIS", "HES1", ColumnRule::Exists, "", "HESAP", "KOD", "GRUP='X'"},)",
                           R"({"FIS", "HES1", ColumnRule::Shows, "AD=HESAPADI", "HESAP", "KOD", "GRUP='X'"},)",
                           R"({"FIS", "HES1", ColumnRule::Shows, "GRUP=GRUP", "HESAP", "KOD", "GRUP='X'"},)",
                           R"({"FISH", "FISNO", ColumnRule::Link, "FIS.FISNO", "", "", ""},)"}));
}

TEST(SysdefCompiler, RefusesBadRulesNamingFileAndLine)
{
    // Every case follows the lookup table L of five lines.
    const QByteArray head = "table L\n  K V5\n  AD V9\n  pk K\nend\n";
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"table A\n  X D default\n  pk X\nend\n", "t.vxd:7: default needs a value"},
        {"table A\n  X D default tomorrow\n  pk X\nend\n", "t.vxd:7: default needs \"text\", a number, today or param NAME"},
        {"table A\n  X V5 shows AD\n  pk X\nend\n", "t.vxd:7: column X shows columns but has no lookup"},
        {"table A\n  X V5 lookup L.K shows NOSUCH\n  pk X\nend\n", "t.vxd:7: shows undefined column L.NOSUCH"},
        {"table A\n  X V5 lookup L.K shows AD as X\n  pk X\nend\n", "t.vxd:7: shown column X is a column of A already"},
        {"table A\n  X V5\n  pk X\n  exists X\nend\n", "t.vxd:9: exists names column X that has no lookup"},
        {"table A\n  X V5 lookup L.K\n  pk X\n  exists X, X\nend\n", "t.vxd:9: exists names column X twice"},
        {"table A\n  X V5\n  pk X\n  exists Y\nend\n", "t.vxd:9: exists names column Y that table A lacks"},
        {"table A\n  X V5\n  pk X\n  link X\nend\n", "t.vxd:9: link in table A, which has no master"},
        {"table A master L\n  X V5\n  Y V5\n  pk X\n  link X, Y\nend\n", "t.vxd:10: link of A has 2 columns where the key of L has 1"},
    };
    for (const Case& c : cases) {
        // The joined bytes are a temporary that lives until the end of this statement, so the
        // pointer stays valid for the whole call.
        const QStringList e = errorsOf((head + c.text).constData());
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.error))) << c.text << "\n got: " << qPrintable(e.join(" | "));
    }
}

TEST(SysdefCompiler, RowFilesKeepNullsEscapesAndRefuseBadRows)
{
    Source s;
    s.parseBlocks("table PARL\n  PARKOD V10\n  PARDATA V50\n  pk PARKOD\nend\n", "s.vxd", "s");
    s.parseRows("PARKOD\tPARDATA\n# comment\nA\tx\\ty\nB\t\\N\nC\t\nD\n", "data/PARL.tsv", "PARL");
    s.parseRows("PARKOD\tNOSUCH\nA\tb\n", "data/PARL.extra.tsv", "PARL");
    s.validate(false);
    // The file with the unknown column still counts as a row set; its fault shows up only in the
    // error list.
    ASSERT_EQ(s.rows().size(), 2);
    const auto& r = s.rows()[0].rows;
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0][1], "x\ty");
    // `\N` gives SQL NULL, while the empty cell after C gives an empty string that isn't null; the
    // two must stay distinct.
    EXPECT_TRUE(r[1][1].isNull());
    EXPECT_FALSE(r[2][1].isNull());
    EXPECT_TRUE(r[2][1].isEmpty());
    EXPECT_TRUE(s.errors().contains("data/PARL.tsv:6: 1 cells where the header has 2")) << qPrintable(s.errors().join('|'));
    EXPECT_TRUE(s.errors().contains("data/PARL.extra.tsv:1: PARL has no column NOSUCH"));
}

TEST(SysdefCompiler, RefusesDuplicateKeysAndMissingColumnsNamingFileAndLine)
{
    Source s;
    s.parseBlocks("table PARL\n  PARGRP V20 notnull\n  PARKOD V30 notnull\n  PARDATA V50\n  PARTIP C1 notnull\n"
                  "  pk PARGRP, PARKOD\nend\n"
                  "table YMENUSYS\n  ID I notnull\n  MENU_ADI V50\n  pk ID\nend\n"
                  "table YSAHA\n  DOSYA V30 notnull\n  SADI V30 notnull\n  pk DOSYA, SADI\nend\n",
                  "s.vxd", "s");
    s.parseRows("# parameters\nPARGRP\tPARKOD\tPARTIP\nGENEL\tKURAL\tV\nGENEL\tOTOKURAL\tV\ngenel\tkural\tV\nDOVIZ\tKURAL\tV\n",
                "data/PARL.tsv", "PARL");
    s.parseRows("PARGRP\tPARKOD\tPARTIP\n\nGENEL\tOTOKURAL\tS\n", "data/PARL.extra.tsv", "PARL");
    // ID is an integer column, so `1.0` equals the earlier `1` although the texts differ.
    s.parseRows("ID\tMENU_ADI\n1\tA\n2\tB\n1.0\tC\n", "data/YMENUSYS.tsv", "YMENUSYS");
    s.parseRows("PARKOD\tPARDATA\nX\ty\n", "data/PARL.nokey.tsv", "PARL");
    s.validate(false);
    const QStringList expected{
        "data/PARL.tsv:5: duplicate key PARGRP=genel,PARKOD=kural (first at data/PARL.tsv:3)",
        "data/PARL.extra.tsv:3: duplicate key PARGRP=GENEL,PARKOD=OTOKURAL (first at data/PARL.tsv:4)",
        "data/YMENUSYS.tsv:4: duplicate key ID=1.0 (first at data/YMENUSYS.tsv:2)",
        "data/PARL.nokey.tsv:1: PARL needs the column PARGRP (key)",
        "data/PARL.nokey.tsv:1: PARL needs the column PARTIP",
        "s.vxd:13: YSAHA lacks the column SIRA that the definition file needs",
    };
    for (const QString& e : expected) EXPECT_TRUE(s.errors().contains(e)) << qPrintable(e + "\nin:\n" + s.errors().join('\n'));
    // Five faults come from the row files: three duplicate keys and two missing columns. The sixth
    // expected message is one of YSAHA's 13, so the total is 18, and an additional false report
    // would fail here.
    EXPECT_EQ(s.errors().size(), 5 + 13) << qPrintable(s.errors().join(QChar(10))); // YSAHA lacks 13 of the columns
}

// A view block states a view's fields for the dictionary: columns, no keys.
TEST(SysdefCompiler, AViewBlockHasFieldsAndNoKeys)
{
    Source s;
    s.parseBlocks(QString::fromUtf8("view V \"Görünüm\"\n  A F \"Bir\"\n  B V10\nend\n"), "t.vxd", "t");
    s.validate(false);
    // A view passes without a `pk`, where a table without one is refused.
    ASSERT_TRUE(s.errors().isEmpty()) << qPrintable(s.errors().join('\n'));
    ASSERT_TRUE(s.table("V"));
    EXPECT_TRUE(s.table("V")->view);
    EXPECT_EQ(s.table("V")->columns.size(), 2);
    EXPECT_EQ(s.table("V")->displayName, "Görünüm");
    EXPECT_TRUE(errorsOf("view V\n  A F\n  pk A\nend\n").contains("t.vxd:1: view V has keys"));
    EXPECT_TRUE(s.listing().contains("| `V` view | Görünüm |"));
}
