/*
 * Fits each non-empty footer text by widening its rectangle, then shrinking the font, then
 * eliding. The cells must come in left-to-right order, since neighbours are found by index.
 */
#include "framework/footerlayout.h"

#include <QFontMetrics>

namespace vx {

QList<FooterDraw> layOutFooter(const QList<FooterText>& cells, const QFont& font)
{
    QList<FooterDraw> out;
    const QFontMetrics fm(font);
    constexpr int kPad = 4;
    for (int i = 0; i < cells.size(); ++i) {
        const FooterText& c = cells[i];
        if (c.text.isEmpty()) continue;
        QRect r = c.cell;
        // Padding counts on both sides: a text 60 pixels wide needs 68.
        const int need = fm.horizontalAdvance(c.text) + 2 * kPad;
        // Takes whole cells and stops at the first one with text, or as soon as the width is
        // enough.
        for (int j = i - 1; !c.fromLeft && r.width() < need && j >= 0 && cells[j].text.isEmpty(); --j)
            r.setLeft(cells[j].cell.left());
        for (int j = i + 1; c.fromLeft && r.width() < need && j < cells.size() && cells[j].text.isEmpty(); ++j)
            r.setRight(cells[j].cell.right());
        r.adjust(kPad, 1, -kPad, 0);
        FooterDraw d{r, c.text, font, (c.fromLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter};
        if (fm.horizontalAdvance(d.text) > r.width()) {
            // A font sized in pixels (some platforms) shrinks by pixels.
            const bool pixels = d.font.pointSizeF() <= 0;
            // Stops at 8 pixels or 6 points; a 9 point font gets there in six steps of 0.5.
            while ((pixels ? d.font.pixelSize() > 8 : d.font.pointSizeF() > 6)
                   && QFontMetrics(d.font).horizontalAdvance(d.text) > r.width()) {
                if (pixels) d.font.setPixelSize(d.font.pixelSize() - 1);
                else d.font.setPointSizeF(d.font.pointSizeF() - 0.5);
            }
            // Returns the text unchanged if it fits by now.
            d.text = QFontMetrics(d.font).elidedText(d.text, Qt::ElideRight, r.width());
        }
        out << d;
    }
    return out;
}

} // namespace vx
