#include "service/statusicon.h"

#include "framework/u4popup.h"

#include <QLabel>
#include <QPainter>

namespace vx {

QLabel* serviceStatusIcon(QWidget* parent, const char* name, int image, const QColor& colour, const QString& hint)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(hint);
    if (image < 0 || !u4ResimYukle(image, l)) {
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
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, hint.left(1));
        painter.end();
        l->setPixmap(p);
    }
    l->setFixedSize(16, 16);
    l->hide();
    return l;
}

} // namespace vx
