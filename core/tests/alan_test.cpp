/*
 * Checks how dataset fields are built from YSAHA rows, how decimals follow the field name, how a
 * blank required field stops a save, and how generated insert, update and delete statements write
 * a table. For each test, SetUp creates the tables in a temporary firm database, describes one
 * table, TESTT, and gives the session its decimal counts. u4AlanlariYap turns those rows into
 * fields, and the scripted dialog host records the message of a refused save.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

class AlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL2"});
        // Row 3 repeats row 2 in other letter case, row 6 has a label of blanks, and the types of
        // rows 7 and 8 yield no field.
        struct Row {
            int sira;
            const char* sadi;
            const char* tip;
            int boy;
            const char* notnull;
            const char* sacik;
        } rows[] = {
            {1, "KODU", "V", 20, "E", "Kod"}, {2, "MIKTAR", "F", 8, "H", "Miktar"}, {3, "Miktar", "F", 8, "H", ""},
            {4, "FIYAT", "F", 8, "H", "Fiyat"}, {5, "DOVKUR", "F", 8, "H", "Kur"}, {6, "ADET", "I", 4, "E", "   "},
            {7, "ACIK", "v", 20, "H", "küçük tip"}, {8, "GARIP", "X", 1, "H", "tanımsız tip"}, {9, "TARIH", "D", 8, "H", "Tarih"},
        };
        for (const Row& r : rows)
            firm.db().exec("INSERT INTO YSAHA (DOSYA, SIRA, SADI, TIP, BOY, \"notnull\", SACIK) VALUES ('TESTT', :S, :A, :T, :B, :N, :C)",
                           {{"S", r.sira}, {"A", r.sadi}, {"T", r.tip}, {"B", r.boy}, {"N", r.notnull}, {"C", r.sacik}});
        // The four counts differ, so a format shows which one was used: 3 gives ",0.000" and 4
        // gives ",0.0000".
        scope.session().TutarOndalik = 2;
        scope.session().MiktarOndalik = 3;
        scope.session().FiyatOndalik = 4;
        scope.session().DovizTutarOndalik = 0;
    }
    // Must stay above scope, whose initialiser takes firm.db(); members are built in declaration
    // order.
    vx::testing::TempFirm firm;
    vx::testing::SessionScope scope{firm.db()};
    vx::testing::ScriptedDialogHost host;
};

} // namespace

TEST_F(AlanTest, FieldsComeFromTheDictionaryWithFormatsByName)
{
    MemDataSet d;
    u4AlanlariYap("TESTT", d);
    // "Miktar" and "MIKTAR" are one field name to a dataset: the first row wins.
    EXPECT_EQ(d.fieldNames(), (QStringList{"KODU", "MIKTAR", "FIYAT", "DOVKUR", "ADET", "TARIH"}));
    ASSERT_TRUE(d.FindField("KODU"));
    EXPECT_FALSE(d.FindField("ACIK"));
    EXPECT_FALSE(d.FindField("GARIP"));
    EXPECT_EQ(d.FieldByName("KODU").Size, 20);
    EXPECT_TRUE(d.FieldByName("KODU").Required);
    EXPECT_EQ(d.FieldByName("KODU").ComponentName, "TESTTKODU");
    // With zero decimals the point stays, as in DOVKUR's ",0."; the whole number ADET has none.
    struct Case {
        const char* field;
        const char* display;
        const char* edit;
    } cases[] = {{"MIKTAR", ",0.000", "#.###"}, {"FIYAT", ",0.0000", "#.####"}, {"DOVKUR", ",0.", "#."}, {"ADET", ",0", "#"}};
    for (const Case& c : cases) {
        EXPECT_EQ(d.FieldByName(c.field).DisplayFormat, c.display) << c.field;
        EXPECT_EQ(d.FieldByName(c.field).EditFormat, c.edit) << c.field;
    }
    EXPECT_EQ(d.FieldByName("ADET").DisplayLabel, "   ");
}

TEST_F(AlanTest, NameComparisonIsExact)
{
    // "Miktar" is another field than "MIKTAR" only where names are compared exactly.
    EXPECT_EQ(u4AlanOndalik("Miktar"), 2);
    EXPECT_EQ(u4AlanOndalik("MIKTAR"), 3);
}

TEST_F(AlanTest, FirstBlankRequiredFieldStopsTheSave)
{
    MemDataSet d;
    u4AlanlariYap("TESTT", d);
    d.Open();
    d.Append();
    d.FieldByName("KODU").setValue("   ");
    // ADET is required and still unset here, yet only KODU is reported: the check ends at the
    // first blank field.
    EXPECT_THROW(u4BosAlanKontrol(d), SilentAbort);
    EXPECT_EQ(host.texts(), QStringList{"Kod alanı boş geçilemez"});
    d.FieldByName("KODU").setValue("A");
    d.FieldByName("ADET").setValue(0); // "0" is a value
    EXPECT_NO_THROW(u4BosAlanKontrol(d));
}

TEST_F(AlanTest, GeneratedStatementsWriteTheTable)
{
    Database& db = firm.db();
    TUpdateSQL u;
    u4UpdateSQLYap("PARL2", u);
    EXPECT_TRUE(u.InsertSQL.startsWith("insert into " + db.dialect().quoteIdent("PARL2") + " (")) << u.InsertSQL.toStdString();
    EXPECT_TRUE(u.DeleteSQL.contains("=:OLD_KNO"));
    TableDataSet t(&db, "PARL2");
    t.Open();
    t.Append();
    t.FieldByName("KNO").setValue("1");
    t.FieldByName("PARGRP").setValue("G");
    t.FieldByName("PARKOD").setValue("K'1");
    t.FieldByName("PARDATA").setValue("x");
    // The statement takes its values from the row being edited, so Cancel afterwards drops that
    // row without a second insert.
    EXPECT_EQ(u4UpdateSQLCalistir(db, u.InsertSQL, t), 1);
    t.Cancel();
    t.Close();
    t.Open();
    t.Edit();
    t.FieldByName("PARKOD").setValue("K2");
    EXPECT_EQ(u4UpdateSQLCalistir(db, u.ModifySQL, t), 1);
    EXPECT_EQ(db.scalar("SELECT PARKOD FROM PARL2").toString(), "K2");
    t.Cancel();
    t.Close();
    t.Open();
    EXPECT_EQ(u4UpdateSQLCalistir(db, u.DeleteSQL, t), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM PARL2").toInt(), 0);
    // A blank table name leaves the three statements as they were.
    TUpdateSQL blank{"a", "b", "c"};
    u4UpdateSQLYap("  ", blank);
    EXPECT_EQ(blank.InsertSQL, "a");
}
