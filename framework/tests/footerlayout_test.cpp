// The grid footer's texts: each is drawn whole, over the empty cells beside it when its
// own is too narrow, smaller when even that is not enough, and only then elided at its end.
#include "framework/footerlayout.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace vx;

namespace {

TEST(FooterLayout, TextsAreDrawnWholeOrVisiblyCut)
{
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const QString total = QStringLiteral("250.801.272,85");
    const QString count = QStringLiteral("200.002 kayıt");
    const int narrow = fm.horizontalAdvance(QStringLiteral("0.801.272")); // a cell that would cut digits
    const auto cell = [](int left, int width) { return QRect(left, 0, width, 20); };
    struct Case {
        const char* what;
        QList<FooterText> cells;
        QString shown;      // the text drawn for the last filled cell
        bool fullFont;      // drawn in the grid's own font
        int left;           // where its rectangle starts (-1: not checked)
    } cases[] = {
        {"a total that fits", {{cell(0, 60), {}}, {cell(60, 300), total}}, total, true, 64},
        {"a total runs on to the left over empty cells",
         {{cell(0, 200), count, true}, {cell(200, 60), {}}, {cell(260, narrow), total}}, total, true, 204},
        {"the count runs on to the right", {{cell(0, narrow / 2), count, true}, {cell(narrow / 2, 300), {}}}, count, true, 4},
        {"a filled neighbour stops it: smaller, whole",
         {{cell(0, 60), QStringLiteral("1,00")}, {cell(60, fm.horizontalAdvance(total) * 9 / 10 + 8), total}}, total, false, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<FooterDraw> d = layOutFooter(c.cells, font);
        ASSERT_FALSE(d.isEmpty());
        const FooterDraw& last = d.back();
        EXPECT_EQ(last.text, c.shown);
        EXPECT_EQ(last.font == font, c.fullFont);
        EXPECT_LE(QFontMetrics(last.font).horizontalAdvance(last.text), last.rect.width()) << "nothing is clipped";
        if (c.left >= 0) EXPECT_EQ(last.rect.left(), c.left);
        for (const FooterDraw& x : d) EXPECT_LE(QFontMetrics(x.font).horizontalAdvance(x.text), x.rect.width());
    }

    // No room at all: the end is replaced by "…", never a number that reads as another.
    const QList<FooterDraw> d = layOutFooter({{cell(0, 30), QStringLiteral("1,00")}, {cell(30, 30), total}}, font);
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[1].text.endsWith(QChar(0x2026))) << d[1].text.toStdString();
    EXPECT_TRUE(total.startsWith(d[1].text.chopped(1))) << "the digits kept are the leading ones";
}

} // namespace
