#include "admin/toolwindow.h"

#include "core/session.h"
#include "framework/u4popup.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace vx {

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
    window->setAutoFillBackground(true);
}

} // namespace vx
