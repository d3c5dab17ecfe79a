/*
 * Checks that table definitions, list layouts and screen designs are read correctly from the
 * dictionary tables, and that rows are written correctly through data sets, update objects and
 * generated statements. Each test creates the tables it needs in a temporary firm, fills them, and
 * compares what the functions under test return or leave in the database. The fixture owns that
 * firm, so no rows carry over from one test to the next. Two of the write tests close a circle: a
 * row written to YSAHA is read back as a field definition.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/dict/dml.h"
#include "core/dict/listlayout.h"
#include "core/dict/screendesign.h"
#include "core/dict/tabledef.h"
#include "core/u4alan.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::TempFirm;

namespace {

// A row of a table whose column names are not reserved.
void put(Database& db, const char* table, const Params& values)
{
    QStringList cols, marks;
    for (const auto& [n, v] : values) {
        cols << n;
        // Each value is bound by its column's name, so {"IKOD", "PK_T"} adds IKOD to the columns
        // and :IKOD to the markers. The names go in unquoted, which is why reserved ones are
        // excluded.
        marks << u':' + n;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), cols.join(u','), marks.join(u',')),
            values);
}

// Keeps the order of the definition, so a comparison checks the sorting of the indexes as well as
// their presence.
QStringList indexCodes(const TableDef& t)
{
    QStringList out;
    for (const IndexDef& ix : t.indexes) out << ix.code;
    return out;
}

QStringList codes(const ScreenDesign& d)
{
    QStringList out;
    for (const ScreenItem& i : d.items) out << i.code;
    return out;
}

class DictTest : public ::testing::Test {
protected:
    TempFirm firm;
    Database& db() { return firm.db(); }
};

} // namespace

TEST_F(DictTest, TableDefinitionOfARealTable)
{
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"});
    firm.copyDictionary({"KART", "STOKF", "SAYIM", "SAYIMM"});

    const TableDef kart = readTableDef(db(), "KART");
    EXPECT_TRUE(kart.listed);
    EXPECT_TRUE(kart.keepsRevisions);
    EXPECT_EQ(kart.title, "Cari Kartlar");
    EXPECT_EQ(kart.keyFields, QStringList{"KODU"});
    EXPECT_EQ(kart.fields.first().name, "KODU");
    // The name is given in lower case on purpose: the lookup ignores case. It returns a pointer,
    // so the test stops here if the field is not found.
    const FieldDef* kodu = kart.field("kodu");
    ASSERT_TRUE(kodu);
    EXPECT_EQ(kodu->type(), u'V');
    EXPECT_EQ(kodu->width, 20);
    EXPECT_TRUE(kodu->required);
    EXPECT_EQ(kodu->label(), "Cari Kodu");
    const FieldDef* ust = kart.field("USTKODU");
    ASSERT_TRUE(ust);
    EXPECT_FALSE(ust->required);
    EXPECT_TRUE(ust->hasLookup());
    EXPECT_EQ(ust->lookupTable + "." + ust->lookupField, "KART.KODU");
    EXPECT_EQ(kart.field("YETKIKODU")->lookupFilter, "FALAN='YETKIKODU'");
    EXPECT_FALSE(kart.field("FIRMA")->hasLookup());
    EXPECT_EQ(indexCodes(kart),
              (QStringList{"IX_KART_CEPTEL", "IX_KART_CEPTEL2", "IX_KART_CKP", "IX_KART_DURUM", "IX_KART_EMAIL",
                           "IX_KART_EMAIL2", "IX_KART_FAX", "IX_KART_FIRMA", "IX_KART_MUHKODU", "IX_KART_PAZDURUM",
                           "IX_KART_PERBASTAR", "IX_KART_SAPKODU", "IX_KART_TELEFON", "IX_KART_TELEFON2",
                           "IX_KART_TEMSILCI", "IX_KART_USTKODU", "IX_KART_VNUMARA", "PK_KART"}));
    // The codes are sorted, so PK_KART comes after all the IX_ codes and the primary index is the
    // last one.
    EXPECT_TRUE(kart.indexes.last().primary);
    EXPECT_TRUE(kart.indexes[0].foreign);
    EXPECT_FALSE(kart.indexes[0].unique);

    const TableDef stokf = readTableDef(db(), "STOKF");
    EXPECT_EQ(stokf.masterTable, "STOK");
    EXPECT_FALSE(stokf.keepsRevisions);
    EXPECT_EQ(stokf.field("FCINS")->type(), u'C');
    EXPECT_EQ(stokf.field("FCINS")->width, 1);
    EXPECT_EQ(stokf.field("FIYAT")->type(), u'F');
    const IndexDef& byCode = stokf.indexes[0];
    ASSERT_EQ(byCode.code, "IX_STOKF_STOKKOD");
    ASSERT_EQ(byCode.columns.size(), 3);
    EXPECT_EQ(byCode.columns[2].name, "TARIH");
    EXPECT_TRUE(byCode.columns[2].descending);
    EXPECT_FALSE(byCode.columns[0].descending);

    // The argument is the master and the result its details: SAYIM hangs under SAYIMM.
    EXPECT_EQ(readDetailTables(db(), "SAYIMM"), QStringList{"SAYIM"});
    const TableDef none = readTableDef(db(), "YOKBOYLE");
    EXPECT_FALSE(none.listed);
    EXPECT_TRUE(none.isEmpty());

    // Nothing is kept between reads: a changed caption shows at once.
    db().exec("UPDATE YSAHA SET SACIK = 'Kod' WHERE DOSYA = 'KART' AND SADI = 'KODU'");
    EXPECT_EQ(readTableDef(db(), "KART").field("KODU")->label(), "Kod");
}

TEST_F(DictTest, KeyFieldsAreTheRowsOfIndexCodesLikePK)
{
    firm.createTables({"YINDFIELD"});
    put(db(), "YINDFIELD", {{"INDFLDNO", 1}, {"IKOD", "PK_T"}, {"ALANADI", "A"}, {"DOSYA", "T"}});
    put(db(), "YINDFIELD", {{"INDFLDNO", 2}, {"IKOD", "IX_T"}, {"ALANADI", "B"}, {"DOSYA", "T"}});
    // Matches although it is in lower case and has no underscore, because the x fills the place of
    // the wildcard. The plain "PK" of the next row has no third character and so gives no key
    // field, and PK_U belongs to another table.
    put(db(), "YINDFIELD", {{"INDFLDNO", 3}, {"IKOD", "pkx"}, {"ALANADI", "C"}, {"DOSYA", "T"}});
    put(db(), "YINDFIELD", {{"INDFLDNO", 4}, {"IKOD", "PK"}, {"ALANADI", "D"}, {"DOSYA", "T"}});
    put(db(), "YINDFIELD", {{"INDFLDNO", 5}, {"IKOD", "PK_U"}, {"ALANADI", "E"}, {"DOSYA", "U"}});
    // "_" of "PK_%" stands for any one character.
    EXPECT_EQ(readKeyFields(db(), "T"), (QStringList{"A", "C"}));
}

TEST_F(DictTest, FirmListLayoutWinsOverTheDeliveredOne)
{
    firm.createTables({"YRAPHAR", "YRAPHARM"});
    // Builds one row of either layout table, always for the code L_TESTT. DEFRAP has to stay the
    // last pair, because the test later changes it through back().
    const auto row = [](int no, const char* rapno, const char* sectip, const char* sadi, const char* saha, int boy,
                        const char* toplam, const QVariant& getdec = QVariant()) {
        return Params{{"RAPHARNO", no},   {"RKODU", "L_TESTT"}, {"RAPNO", rapno},   {"SECTIP", sectip},
                      {"SECDIZ", "L"},    {"SADI", sadi},       {"SAHA", saha},     {"BOY", boy},
                      {"TOPLAM", toplam}, {"GETDEC", getdec},   {"DEFRAP", "H"}};
    };
    put(db(), "YRAPHARM", row(1, "01", "M", "Teslim Listesi", "", 0, ""));
    put(db(), "YRAPHARM", row(2, "01", "", "Kod", "KODU", 80, " "));
    put(db(), "YRAPHARM", row(3, "01", "", "Tutar", "(select sum(X) from Y) as xTutar", 100, "X", 2));
    // Zero decimals is a format of its own and must not be confused with a null GETDEC, which
    // means no format: this column gives 0, while "Kod" gives no value.
    put(db(), "YRAPHARM", row(4, "01", "", "Sıfır", "ADET", 40, "X", 0));

    // The code is asked for in lower case and comes back in upper case.
    ListLayout l = readListLayout(db(), "l_testt");
    EXPECT_TRUE(l.delivered);
    EXPECT_EQ(l.code, "L_TESTT");
    EXPECT_EQ(l.number, "01");
    EXPECT_TRUE(l.hasHeader);
    EXPECT_EQ(l.title, "Teslim Listesi");
    ASSERT_EQ(l.columns.size(), 3);
    struct Case {
        const char* caption;
        const char* bound;
        int width;
        bool totalled;
        // The -1 exists only in this table, standing for an empty optional through value_or(-1).
        int decimals; // -1: no format
    } cases[] = {{"Kod", "KODU", 80, false, -1}, {"Tutar", "XTUTAR", 100, true, 2}, {"Sıfır", "ADET", 40, true, 0}};
    for (int i = 0; i < 3; ++i) {
        const ListColumn& c = l.columns[i];
        EXPECT_EQ(c.caption, QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(c.boundField(), cases[i].bound);
        EXPECT_EQ(c.width, cases[i].width);
        EXPECT_EQ(c.totalled, cases[i].totalled) << cases[i].caption;
        EXPECT_EQ(c.decimals.value_or(-1), cases[i].decimals) << cases[i].caption;
    }

    // The firm's default layout "02" replaces the delivered one as a whole.
    Params header = row(10, "02", "M", "Firma Listesi", "", 0, "");
    // Marks layout "02" as the default. Only the title row carries the mark; the column row below
    // keeps 'H' and is still read with it.
    header.back().second = "E";
    put(db(), "YRAPHAR", header);
    put(db(), "YRAPHAR", row(11, "02", "", "Ad", "ADI", 120, ""));
    put(db(), "YRAPHAR", row(12, "01", "", "Başka", "BASKA", 10, "")); // another number of the firm
    l = readListLayout(db(), "L_TESTT");
    EXPECT_FALSE(l.delivered);
    EXPECT_EQ(l.number, "02");
    EXPECT_EQ(l.title, "Firma Listesi");
    // One column, not four: the delivered columns are not merged into the firm's layout.
    ASSERT_EQ(l.columns.size(), 1);
    EXPECT_EQ(l.columns[0].boundField(), "ADI");

    // Without a default mark the firm's "01" is taken.
    db().exec("UPDATE YRAPHAR SET DEFRAP = 'H'");
    l = readListLayout(db(), "L_TESTT");
    EXPECT_FALSE(l.delivered);
    ASSERT_EQ(l.columns.size(), 1);
    EXPECT_EQ(l.columns[0].boundField(), "BASKA");

    // Neither a default nor a "01" of the firm: the delivered "01", whatever the firm has.
    db().exec("DELETE FROM YRAPHAR WHERE RAPNO = '01'");
    l = readListLayout(db(), "L_TESTT");
    EXPECT_TRUE(l.delivered);
    EXPECT_EQ(l.columns.size(), 3);

    // An unknown code gives an empty layout rather than an exception.
    EXPECT_TRUE(readListLayout(db(), "L_YOK").isEmpty());
}

TEST_F(DictTest, FirmScreenDesignReplacesTheDeliveredOne)
{
    firm.createTables({"YITML", "YITMLKD"});
    // Builds one item of screen 0400; columns that only some items need are appended through the
    // last parameter.
    const auto item = [](const char* xitm, const char* xtyp, int xtab, Params more = {}) {
        Params p{{"XOBJ", "0400"}, {"XITM", xitm}, {"XTYP", xtyp}, {"XTAB", xtab}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    // The items are stored out of order (0000, 0003, 0001, 0002), so the expected order below has
    // to come from the reader. Item 0000 is the form itself and not a control on it.
    put(db(), "YITML", item("0000", "", 0, {{"XOBJNAME", "Cari Kart"}, {"XLEFT", 10}, {"XWIDTH", 600}, {"XTABLE", "KART"}}));
    put(db(), "YITML", item("0003", "dbcedit", 3, {{"XITMGET", "CKP"}, {"ITEMLIST", "Bir;;İki;"}, {"ITEMVALUE", "1;2"}}));
    put(db(), "YITML", item("0001", "label", 1, {{"XITMSAY", "Kod"}}));
    put(db(), "YITML", item("0002", " dbedit ", 2, {{"XITMGET", "KODU"}, {"XINDEX", "E"}, {"XNULL", "E"}, {"XITMTIP", "V"}}));

    ScreenDesign d = readScreenDesign(db(), "0400");
    EXPECT_EQ(d.sourceTable, "YITML");
    EXPECT_EQ(codes(d), (QStringList{"0000", "0001", "0002", "0003"}));
    ASSERT_TRUE(d.formRow());
    EXPECT_EQ(d.formRow()->formCaption, "Cari Kart");
    EXPECT_EQ(d.formRow()->formTable, "KART");
    EXPECT_EQ(d.formRow()->width, 600);
    const ScreenItem& kodu = d.items[2];
    // The stored kind " dbedit " is trimmed and put in upper case.
    EXPECT_EQ(kodu.kind, "DBEDIT");
    EXPECT_TRUE(kodu.key);
    EXPECT_TRUE(kodu.required);
    EXPECT_FALSE(kodu.readOnly);
    EXPECT_TRUE(kodu.visibleTo("ALİ")); // the delivered design has no user lists
    // Empty parts are dropped: "Bir;;İki;" gives two entries, which then line up with the two
    // values of "1;2".
    EXPECT_EQ(d.items[3].listItems, (QStringList{"Bir", "İki"}));
    EXPECT_EQ(d.items[3].listValues, (QStringList{"1", "2"}));
    EXPECT_EQ(d.items[1].caption, "Kod");

    put(db(), "YITMLKD", item("0005", "dbedit", 1, {{"XITMGET", "FIRMA"}, {"VISUSERS", "ali;veli"}, {"UPDUSERS", "99"}, {"XREADONLY", "E"}}));
    d = readScreenDesign(db(), "0400");
    EXPECT_EQ(d.sourceTable, "YITMLKD");
    EXPECT_EQ(codes(d), QStringList{"0005"});
    // The firm's design has no item 0000, and the delivered form row is not borrowed to fill the
    // gap.
    EXPECT_FALSE(d.formRow());
    const ScreenItem& firma = d.items[0];
    EXPECT_TRUE(firma.readOnly);
    // User codes compare in Turkish upper case: "veli" is "VELİ".
    EXPECT_TRUE(firma.visibleTo("VELİ"));
    EXPECT_TRUE(firma.visibleTo("ali"));
    EXPECT_FALSE(firma.visibleTo("VELI"));
    // The two user lists are independent: "99" may change the item without being in the list of
    // those who see it. The read-only mark of the item does not affect changeableBy() either.
    EXPECT_FALSE(firma.visibleTo("99"));
    EXPECT_TRUE(firma.changeableBy("99"));
    EXPECT_FALSE(firma.changeableBy("ALİ"));

    // With the last argument true the delivered design is read even though the firm has its own,
    // hence four items instead of one.
    EXPECT_EQ(codes(readScreenDesign(db(), "0400", true)).size(), 4);
    // The choice is made for each screen: the firm's rows for 0400 do not count for 0401, and a
    // screen with no rows in either table gets the delivered one.
    EXPECT_EQ(screenDesignTable(db(), "0401"), "YITML");
    db().exec("DELETE FROM YITMLKD");
    EXPECT_EQ(readScreenDesign(db(), "0400").sourceTable, "YITML");
}

TEST_F(DictTest, TableDataSetWritesATableWithAReservedColumnName)
{
    // YSAHA has a column NOTNULL, a reserved word on PostgreSQL.
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"});
    // YSAHA holds the field definitions themselves, so the row posted here describes a field ALAN
    // of a table TESTT, and readFieldDefs() can check the result without using the data set.
    TableDataSet t(&db(), "YSAHA");
    t.Filter = "DOSYA = :D";
    t.FilterParams = {{"D", "TESTT"}};
    t.Open();
    EXPECT_EQ(t.keyFields(), (QStringList{"DOSYA", "SADI"}));
    t.Append();
    t.FieldByName("DOSYA").setValue("TESTT");
    t.FieldByName("SADI").setValue("ALAN");
    t.FieldByName("TIP").setValue("V");
    t.FieldByName("BOY").setValue(12);
    t.FieldByName("NOTNULL").setValue("E");
    t.Post();
    QList<FieldDef> fields = readFieldDefs(db(), "TESTT");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_TRUE(fields[0].required);
    EXPECT_EQ(fields[0].width, 12);

    t.Edit();
    t.FieldByName("NOTNULL").setValue("H");
    t.FieldByName("SADI").setValue("ALAN2"); // a key change finds the row by its old key
    t.Post();
    // Reads the rows again from the database; a single record shows that the key change updated
    // the old row and did not add a second one.
    t.Refresh();
    ASSERT_EQ(t.RecordCount(), 1);
    fields = readFieldDefs(db(), "TESTT");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].name, "ALAN2");
    EXPECT_FALSE(fields[0].required);

    t.Delete();
    EXPECT_TRUE(readFieldDefs(db(), "TESTT").isEmpty());
}

TEST_F(DictTest, UpdateObjectStatementsWriteATableWithAReservedColumnName)
{
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"});
    TUpdateSQL u;
    // Fills the insert, modify and delete statements of the update object for YSAHA.
    u4UpdateSQLYapBag("YSAHA", u, db());
    TableDataSet t(&db(), "YSAHA");
    t.Filter = "DOSYA = 'TESTT'";
    t.Open();
    // The data set only supplies the field values here. It is never posted, so every change in the
    // database comes from the statements run on it.
    t.Append();
    t.FieldByName("DOSYA").setValue("TESTT");
    t.FieldByName("SADI").setValue("ALAN");
    t.FieldByName("NOTNULL").setValue("E");
    EXPECT_EQ(u4UpdateSQLCalistir(db(), u.InsertSQL, t), 1);
    // Drops the pending row, which the statement has already written; the refresh then loads it as
    // a stored record that can be edited.
    t.Cancel();
    t.Refresh();
    ASSERT_EQ(t.RecordCount(), 1);
    t.Edit();
    t.FieldByName("NOTNULL").setValue("H");
    EXPECT_EQ(u4UpdateSQLCalistir(db(), u.ModifySQL, t), 1);
    t.Cancel();
    EXPECT_FALSE(readFieldDefs(db(), "TESTT")[0].required);
    // The cancelled edit left the record with its old NOTNULL, but its key is unchanged, so the
    // delete still finds the row.
    EXPECT_EQ(u4UpdateSQLCalistir(db(), u.DeleteSQL, t), 1);
    EXPECT_TRUE(readFieldDefs(db(), "TESTT").isEmpty());

    // The query gets the same insert statement.
    Query q(db());
    u4InsertSQLYapBag("YSAHA", q, db());
    EXPECT_EQ(q.sql(), u.InsertSQL);
}

TEST_F(DictTest, RowStatementsMatchNullKeysAndRefuseWhatCannotBeWritten)
{
    const Dialect& d = db().dialect();
    // USER is reserved on PostgreSQL and part of the key.
    db().exec("CREATE TABLE TKEYS (A " + d.columnType(u'V', 5) + ", " + d.quoteIdent("USER") + " "
              + d.columnType(u'V', 5) + ", B INTEGER)");
    TableDef t;
    t.name = "TKEYS";
    // The order of the fields matters: the row values passed below are matched to them by
    // position, as A, USER, B.
    for (const char* n : {"A", "USER", "B"}) t.fields << FieldDef{QString::fromLatin1(n)};
    t.keyFields = {"A", "USER"};

    EXPECT_EQ(dml::run(db(), dml::insertRow(d, t, {QVariant(), "u1", 1})), 1);
    const auto count = [&](const char* where) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TKEYS WHERE ") + QLatin1String(where)).toInt();
    };
    EXPECT_EQ(count("A IS NULL AND B = 1"), 1);
    // The NULL key value of the row as read finds it.
    EXPECT_EQ(dml::run(db(), dml::updateRow(d, t, {QVariant(), "u1", 1}, {QVariant(), "u1", 2})), 1);
    EXPECT_EQ(count("B = 2"), 1);
    // Old and new values are equal, so there is nothing to set and the statement is empty.
    EXPECT_TRUE(dml::updateRow(d, t, {QVariant(), "u1", 2}, {QVariant(), "u1", 2}).isEmpty());
    EXPECT_EQ(dml::run(db(), dml::deleteRow(d, t, {QVariant(), "u1", 2})), 1);
    EXPECT_EQ(count("1 = 1"), 0);

    // These errors arise while the statement is being built, so the cases never run anything on
    // the database. The key cases change a copy of the definition and leave t intact for the
    // others.
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* message;
    } cases[] = {
        {"empty row", [&] { dml::insertRow(d, t, {QVariant(), QVariant(), QVariant()}); }, "Boş kayıt eklenemez: TKEYS"},
        {"no key", [&] { TableDef k = t; k.keyFields.clear(); dml::deleteRow(d, k, {"a", "b", 1}); },
         "TKEYS tablosunun anahtar alanı tanımlı değil"},
        {"key not a field", [&] { TableDef k = t; k.keyFields = {"C"}; dml::deleteRow(d, k, {"a", "b", 1}); },
         "TKEYS tablosunda anahtar alan yok: C"},
    };
    for (const Case& c : cases) {
        try {
            c.write();
            // Reached only if nothing was thrown.
            ADD_FAILURE() << c.what;
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.what;
        }
    }
}

TEST_F(DictTest, SeveralRowsGoInMultiRowInsertsByTheColumnsTheyFill)
{
    const Dialect& d = db().dialect();
    db().exec("CREATE TABLE TROWS (A INTEGER, " + d.quoteIdent("USER") + " " + d.columnType(u'V', 5)
              + ", B INTEGER DEFAULT 7)");
    TableDef t;
    t.name = "TROWS";
    for (const char* n : {"A", "USER", "B"}) t.fields << FieldDef{QString::fromLatin1(n)};
    QVector<dml::RowValues> rows;
    for (int i = 1; i <= 7; ++i) rows << dml::RowValues{i, QStringLiteral("u%1").arg(i), i <= 5 ? QVariant() : QVariant(i * 10)};
    // A run of rows leaving B out (its default applies), then a run filling it; at most
    // three rows (or seven values) a statement.
    const QVector<dml::Statement> s = dml::insertRows(d, t, rows, 3, 7);
    QList<int> values;
    for (const dml::Statement& st : s) values << int(st.values.size());
    // Rows 1 to 5 fill two columns: three rows reach the row limit with 6 values, and the other
    // two give 4. Rows 6 and 7 fill three columns and make 6 values; a third such row would make 9
    // and exceed the limit of seven.
    EXPECT_EQ(values, (QList<int>{6, 4, 6}));
    // The values are bound and do not appear in the statement text.
    for (const dml::Statement& st : s) EXPECT_FALSE(st.sql.contains(QLatin1String("u1"))) << st.sql.toStdString();
    int written = 0;
    for (const dml::Statement& st : s) written += dml::run(db(), st);
    EXPECT_EQ(written, 7);
    // Five rows take the default 7, and the last two bring 60 and 70, together 165.
    EXPECT_EQ(db().scalar("SELECT SUM(B) FROM TROWS").toInt(), 5 * 7 + 60 + 70);
    // Row 4 opens the second statement, so this shows that values stay with their rows across a
    // split.
    EXPECT_EQ(db().scalar("SELECT " + d.quoteIdent("USER") + " FROM TROWS WHERE A = 4").toString(), "u4");
    // A row with no value at all is refused, as it is by insertRow().
    EXPECT_THROW(dml::insertRows(d, t, {dml::RowValues{QVariant(), QVariant(), QVariant()}}), DbError);
    // Alternating fields make a statement each; a row shorter than the table leaves the rest out.
    db().exec("DELETE FROM TROWS");
    const QVector<dml::Statement> mixed = dml::insertRows(
        d, t, {dml::RowValues{1, QStringLiteral("a")}, dml::RowValues{2, QStringLiteral("b"), 5},
               dml::RowValues{3, QStringLiteral("c")}, dml::RowValues{4}});
    values.clear();
    written = 0;
    for (const dml::Statement& st : mixed) {
        values << int(st.values.size());
        written += dml::run(db(), st);
    }
    // Rows 1 and 3 fill the same columns but are not joined, because row 2 stands between them:
    // only neighbouring rows share a statement, and the order of the rows is kept.
    EXPECT_EQ(values, (QList<int>{2, 3, 2, 1}));
    EXPECT_EQ(written, 4);
    // Only row 2 gives B a value, 5; the other three take the default, which makes 26.
    EXPECT_EQ(db().scalar("SELECT SUM(B) FROM TROWS").toInt(), 7 + 5 + 7 + 7);
    // This is row 4, which has a value for A alone; USER has no default and stays null.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TROWS WHERE " + d.quoteIdent("USER") + " IS NULL").toInt(), 1);
}
