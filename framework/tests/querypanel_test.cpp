/*
 * Builds query panels on a temporary firm database and checks the edits, captions and lookups that
 * come out. The rows are added by direct calls in one test and from a list of declarations in
 * another, and both ways must give children that can be found by the names passed in. A lookup
 * comes either from the firm's dictionary, by way of a field, or from the table, key and filter
 * written at the call; the last test drops YSAHA to leave just the second way.
 */
#include "core/db/database.h"
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "framework/querypanel.h"
#include "testing/testfirm.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vx;

namespace {

class QueryPanelTest : public ::testing::Test {
protected:
    // Google Test makes a new fixture object for each test, so the firm and its tables are built
    // again and a test may drop a table without disturbing the others.
    void SetUp() override { firm.createTables({"YSAHA", "STOKHAR"}); }
    vx::testing::TempFirm firm;
};

TEST_F(QueryPanelTest, RowsTakeTheirLookupFromTheDictionaryOrAsGiven)
{
    QueryPanel panel(nullptr, &firm.db());
    const auto [from, to] = panel.addRange("Depo kod", "edit5", "edit6", {.field = "STOKHAR.DEPOKOD"});
    // Written in lower case, unlike the range's field, and still expected to give STOK by STOKKOD,
    // so letter case must not matter in the field.
    TaComboEdit* stock = panel.addCode("Stok Kodu", "Edit1", {.field = "stokhar.stokkod"});
    // The dictionary has no lookup for the address: the one given.
    TaComboEdit* address = panel.addCode("Sevk Yeri", "edSevkYer1",
                                         {.field = "STOKHAR.ADRESKOD", .table = "KARTADRES", .key = "ADRESKOD"});
    TaComboEdit* group =
        panel.addCode("Stok Gr.Kodu", "Edit7", {.table = "OKOD", .key = "OKOD", .filter = "falan='SGRUP'"});
    const auto [d1, d2] = panel.addDates("Tarih", "aDateEdit3", "aDateEdit4");
    QComboBox* choice = panel.addChoice("Tür", "cbTur", {"Hepsi", "Giriş", "Çıkış"});

    struct Case {
        TaComboEdit* edit;
        const char *name, *table, *key, *filter;
    } cases[] = {
        {from, "edit5", "DEPO", "DEPOKOD", ""},
        {to, "edit6", "DEPO", "DEPOKOD", ""},
        {stock, "Edit1", "STOK", "STOKKOD", ""},
        {address, "edSevkYer1", "KARTADRES", "ADRESKOD", ""},
        {group, "Edit7", "OKOD", "OKOD", "falan='SGRUP'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit->objectName(), c.name);
        EXPECT_EQ(c.edit->XlTable, c.table);
        EXPECT_EQ(c.edit->XlKey, c.key);
        // No order is passed in any of the rows; it has to follow the key.
        EXPECT_EQ(c.edit->XlOrder, c.key);
        EXPECT_EQ(c.edit->XlFilter, c.filter);
        EXPECT_EQ(panel.findChild<TaComboEdit*>(c.name), c.edit);
    }
    EXPECT_EQ(d1->objectName(), "aDateEdit3");
    EXPECT_FALSE(d2->date().isValid()) << "a date row starts blank";
    EXPECT_EQ(choice->count(), 3);
    QStringList captions;
    for (QLabel* l : panel.findChildren<QLabel*>()) captions << l->text();
    // Six captions for eight inputs: a range and a date pair have one label between their two
    // ends.
    EXPECT_EQ(captions, (QStringList{"Depo kod", "Stok Kodu", "Sevk Yeri", "Stok Gr.Kodu", "Tarih", "Tür"}));
}

TEST_F(QueryPanelTest, DeclaredRowsAreTheRowsAddedOneByOne)
{
    QueryPanel panel(nullptr, &firm.db());
    // A Range and a Dates row name two widgets with from and to; a Code and a Choice row name
    // theirs with from alone.
    panel.addCriteria({{.kind = QueryCriterion::Range, .caption = "Depo kod", .from = "edit5", .to = "edit6",
                        .lookup = {.field = "STOKHAR.DEPOKOD"}},
                       {.kind = QueryCriterion::Code, .caption = "Stok Gr.Kodu", .from = "Edit7",
                        .lookup = {.table = "OKOD", .key = "OKOD", .filter = "falan='SGRUP'"}},
                       {.kind = QueryCriterion::Dates, .caption = "Tarih", .from = "aDateEdit3", .to = "aDateEdit4"},
                       {.kind = QueryCriterion::Choice, .caption = "Tür", .from = "cbTur", .items = {"Hepsi", "Giriş"}}});
    for (const char* name : {"edit5", "edit6"}) {
        SCOPED_TRACE(name);
        auto* e = panel.findChild<TaComboEdit*>(name);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->XlTable, "DEPO") << "the dictionary's lookup";
    }
    auto* group = panel.findChild<TaComboEdit*>("Edit7");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->XlFilter, "falan='SGRUP'");
    EXPECT_TRUE(panel.findChild<TaDateEdit*>("aDateEdit3"));
    EXPECT_TRUE(panel.findChild<TaDateEdit*>("aDateEdit4"));
    auto* choice = panel.findChild<QComboBox*>("cbTur");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->count(), 2);
    QStringList captions;
    for (QLabel* l : panel.findChildren<QLabel*>()) captions << l->text();
    EXPECT_EQ(captions, (QStringList{"Depo kod", "Stok Gr.Kodu", "Tarih", "Tür"}));
}

TEST_F(QueryPanelTest, AFirmWithoutTheDictionaryKeepsTheLookupGiven)
{
    // Dropped before the panel exists, so the rows are built with no dictionary to read.
    firm.db().exec("DROP TABLE YSAHA");
    QueryPanel panel(nullptr, &firm.db());
    TaComboEdit* e = panel.addCode("Depo", "edit5", {.field = "STOKHAR.DEPOKOD", .table = "DEPO", .key = "DEPOKOD"});
    EXPECT_EQ(e->XlTable, "DEPO");
    // Neither source has a lookup here: the edit is still made, with an empty table.
    TaComboEdit* none = panel.addCode("Depo", "edit6", {.field = "STOKHAR.DEPOKOD"});
    EXPECT_TRUE(none->XlTable.isEmpty());
}

} // namespace
