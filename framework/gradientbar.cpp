#include "framework/gradientbar.h"

#include "core/session.h"
#include "framework/u4pencere.h"

#include <QPainter>
#include <QToolButton>

namespace vx {

BilgiGirisBar::BilgiGirisBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
}

QToolButton* BilgiGirisBar::addBarButton(const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(66, 44);
    addWidget(b);
    return b;
}

QToolButton* BilgiGirisBar::addTextButton(const char* name, const QString& caption, QSize size)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedSize(qMax(size.width(), b->sizeHint().width() + 8), size.height());
    addWidget(b);
    return b;
}

void BilgiGirisBar::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        const TemaRenk& t = session().TemaRenkleri;
        u4GradyanBoya(p, this, t.BILGIGIRIS1, t.BILGIGIRIS2, 0, 1);
    }
    QToolBar::paintEvent(e);
}

} // namespace vx
