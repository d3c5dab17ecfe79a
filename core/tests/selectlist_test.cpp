/*
 * Checks that a select list is cut at its top-level commas, with the items trimmed, and that an
 * unclosed bracket or quote is reported while the items are still returned.
 */
#include "core/selectlist.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(SelectList, SplitsAtTheCommasOutsideQuotesAndBrackets)
{
    struct Case {
        const char* list;
        QStringList items;
        bool balanced;
    } cases[] = {
        {"", {}, true},
        {"KODU", {"KODU"}, true},
        {" KODU , ADI ", {"KODU", "ADI"}, true},
        {"A,(SELECT X FROM Y WHERE Z IN (1,2)) AS B,'a,b'", {"A", "(SELECT X FROM Y WHERE Z IN (1,2)) AS B", "'a,b'"}, true},
        {"'(' AS P,KODU", {"'(' AS P", "KODU"}, true},
        {"A,", {"A", ""}, true},
        {"A,(B", {"A", "(B"}, false},
        {"A,'b", {"A", "'b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Starts as the opposite of the wanted value, so a call that does not write the flag
        // fails.
        bool balanced = !c.balanced;
        EXPECT_EQ(splitSelectList(QString::fromUtf8(c.list), &balanced), c.items);
        EXPECT_EQ(balanced, c.balanced);
    }
}
