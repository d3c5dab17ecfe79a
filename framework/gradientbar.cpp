/*
 * Draws theme gradients behind widgets and builds the tool bars that use them. paintGradientUnder
 * attaches an event filter that paints on each paint event, ahead of the widget itself.
 * BilgiGirisBar attaches one to itself and adds flat buttons, and tamamCikisBar puts such a bar
 * together for small dialogs. The colours are read from the session at every paint, so a repaint
 * shows a changed theme.
 */
#include "framework/gradientbar.h"

#include "core/session.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>

namespace vx {

namespace {

class GradientPainter : public QObject {
public:
    // The widget is also the filter's parent, so the two are destroyed together.
    GradientPainter(QWidget& w, BarGradient gradient) : QObject(&w), m_gradient(gradient) { w.installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || o != parent()) return false;
        runGuarded([&] {
            auto* w = static_cast<QWidget*>(o);
            // The painter ends with this lambda, before the widget opens its own; Qt allows only
            // one active painter per widget.
            QPainter p(w);
            const TemaRenk& t = session().TemaRenkleri;
            if (m_gradient == BarGradient::MenuBar) u4GradyanBoya(p, w, t.MENUTBAR1, t.MENUTBAR2, 0, 1);
            else u4GradyanBoya(p, w, t.BILGIGIRIS1, t.BILGIGIRIS2, 0, 1);
        });
        // The widget's own painting on top, but for the main window's bar, whose style
        // would cover the gradient with its tool bar panel.
        return m_gradient == BarGradient::MenuBar;
    }

private:
    BarGradient m_gradient;
};

} // namespace

void paintGradientUnder(QWidget& w, BarGradient gradient)
{
    // Each call adds another filter, so call it once per widget.
    new GradientPainter(w, gradient);
}

BilgiGirisBar::BilgiGirisBar(QWidget* parent) : QToolBar(parent)
{
    paintGradientUnder(*this);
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
    // A caption hint of 90 in a 76×44 button gives 98×44.
    b->setFixedSize(qMax(size.width(), b->sizeHint().width() + 8), size.height());
    addWidget(b);
    return b;
}

BilgiGirisBar* tamamCikisBar(QWidget* parent, QToolButton*& tamam, QToolButton*& cikis, const char* tamamName,
                             const char* cikisName, const QString& tamamCaption)
{
    auto* bar = new BilgiGirisBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    const QSize buttonSize(76, 44);
    // The bar owns both buttons; connecting their clicks is left to the caller.
    tamam = bar->addTextButton(tamamName, tamamCaption, buttonSize);
    cikis = bar->addTextButton(cikisName, QStringLiteral("Çı&kış"), buttonSize);
    return bar;
}

} // namespace vx
