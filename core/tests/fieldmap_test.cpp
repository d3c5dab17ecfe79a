#include "core/fieldmap.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

// A source row; a column it lacks reads as no value.
FieldReader row(const QHash<QString, QVariant>& values)
{
    return [values](const QString& c) { return values.value(c); };
}

} // namespace

TEST(FieldMap, ATableTakesSourceColumnsConstantsAndComputedValuesAndLeavesMissingOnesEmpty)
{
    const QDateTime day(QDate(2024, 3, 15), QTime(0, 0));
    const FieldReader source = row({{"STOKKOD", "S1"}, {"SEVKNO", "E-7"}, {"MIKTAR", 3.5}, {"SIPHNO", 7001.0}});
    const FieldRules rules{
        FieldRule::from("STOKKOD"),
        FieldRule::from("EVRAKNO", "SEVKNO"),
        FieldRule::from("RAFKODU"), // the source has none
        FieldRule::constant("BIRIM", QStringLiteral("ADET")),
        FieldRule::constant("BCARPAN", 1.0),
        FieldRule::constant("TARIH", day),
        FieldRule::compute("SIPHNO", [](const FieldReader& s) { return QVariant(QString::number(s("SIPHNO").toDouble(), 'f', 0)); }),
        FieldRule::compute("TUTAR", [](const FieldReader& s) { return QVariant(s("MIKTAR").toDouble() * 2); }),
    };
    const FieldMap m = mapFields(rules, source, {{"DEPOKOD", "D1"}, {"BIRIM", "KG"}});

    struct Case {
        const char* column;
        bool named;
        QString text;
        double number;
    } cases[] = {
        {"STOKKOD", true, "S1", 0},     // a source column of the same name
        {"EVRAKNO", true, "E-7", 0},    // a source column of another name
        {"RAFKODU", false, "", 0},      // a column the source lacks
        {"BIRIM", true, "ADET", 0},     // a constant over a value given before
        {"BCARPAN", true, "1", 1},      // a numeric constant
        {"SIPHNO", true, "7001", 7001}, // computed from the source
        {"TUTAR", true, "7", 7},
        {"DEPOKOD", true, "D1", 0},     // given before, named by no rule
        {"FIYAT", false, "", 0},        // named nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(m.has(c.column), c.named);
        EXPECT_EQ(m.text(c.column), c.text);
        EXPECT_EQ(m.number(c.column), c.number);
    }
    EXPECT_EQ(m.date("TARIH"), day);
    EXPECT_FALSE(m.date("SEVKTAR").isValid());
    EXPECT_EQ(m.integer("BCARPAN"), 1);
    EXPECT_EQ(m.size(), 8);
    // As a column of each type letter takes it; a missing one as that type's empty value.
    EXPECT_EQ(m.typed("STOKKOD", u'V'), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(m.typed("RAFKODU", u'V'), QVariant(QString()));
    EXPECT_EQ(m.typed("TARIH", u'D'), QVariant(day));
    EXPECT_EQ(m.typed("SEVKTAR", u'D').typeId(), QMetaType::QDateTime);
    EXPECT_EQ(m.typed("BCARPAN", u'I'), QVariant(1));
    EXPECT_EQ(m.typed("FIYAT", u'F'), QVariant(0.0));
}

TEST(FieldMap, SameColumnsTakeTheSourceColumnOfTheirOwnName)
{
    const FieldRules rules = sameColumns({"KODU", "ADRESKOD"});
    ASSERT_EQ(rules.size(), 2);
    const FieldMap m = mapFields(rules, row({{"KODU", "C1"}, {"ADI", "Birinci"}}));
    EXPECT_EQ(m.text("KODU"), "C1");
    EXPECT_FALSE(m.has("ADRESKOD"));
    EXPECT_FALSE(m.has("ADI"));
}
