/*
 * Supplies the common parts of the admin windows: a toolbar with a themed gradient, its buttons, a
 * read-only list grid and a list background. A window makes its bar first, then passes it to
 * addToolButton once per button, which also sets the bar as parent. Colours come from the
 * session's theme.
 */
#include "admin/toolwindow.h"

#include "core/session.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace vx {

namespace {

class EntryToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;

protected:
    // The base class is not called, so the gradient replaces the style's own bar drawing. The
    // theme is read at each paint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const TemaRenk& t = session().TemaRenkleri;
        u4GradyanBoya(p, this, t.BILGIGIRIS1, t.BILGIGIRIS2, 0, 1);
    }
};

} // namespace

QToolBar* makeEntryToolBar(QWidget* parent)
{
    auto* bar = new EntryToolBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    return bar;
}

QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& text, int image)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    u4ResimYukle(image, b);
    bar->addWidget(b);
    return b;
}

QTableWidget* makeListGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

void setListBackground(QWidget* window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(colorRefToRgb(session().TemaRenkleri.LISTEZEMIN)));
    window->setPalette(pal);
    // A child widget fills itself with its Window colour only when this is on.
    window->setAutoFillBackground(true);
}

} // namespace vx
