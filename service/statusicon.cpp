/*
 * Supplies 16×16 status pictures, taken from the shared image list or drawn on the spot, either as
 * a pixmap or on a label that starts hidden.
 */
#include "service/statusicon.h"

#include "framework/u4popup.h"

#include <QLabel>
#include <QPainter>

namespace vx {

QPixmap serviceStatusPixmap(int image, const QColor& colour, const QString& hint)
{
    if (image >= 0) {
        const QList<QPixmap>& images = imgResim16();
        if (image < images.size() && !images[image].isNull()) return images[image];
    }
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPixelSize(10);
    f.setBold(true);
    painter.setFont(f);
    // An empty hint gives an empty text, so only the disc is drawn.
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, hint.left(1));
    painter.end();
    return p;
}

QLabel* serviceStatusIcon(QWidget* parent, const char* name, int image, const QColor& colour, const QString& hint)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(hint);
    // Passing -1 skips the image list, because no image was asked for or u4ResimYukle has just
    // failed to supply it.
    if (image < 0 || !u4ResimYukle(image, l)) l->setPixmap(serviceStatusPixmap(-1, colour, hint));
    l->setFixedSize(16, 16);
    l->hide();
    return l;
}

} // namespace vx
