#pragma once
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

namespace vx {

// One footer cell as the grid hands it over: its section, its text (empty: none) and
// whether it reads from the left (the record count) or from the right (a total).
struct FooterText {
    QRect cell;
    QString text;
    bool fromLeft = false;
};

// Where and how a footer text is drawn.
struct FooterDraw {
    QRect rect;
    QString text;
    QFont font;
    Qt::Alignment align;
};

// A text wider than its cell runs on over the empty cells beside it (a total to the left,
// the count to the right); when even that is too narrow the font gets smaller, and only
// then is the text elided, with "…" at its end. A total is never drawn with a digit cut off.
QList<FooterDraw> layOutFooter(const QList<FooterText>& cells, const QFont& font);

} // namespace vx
