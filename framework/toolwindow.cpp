/*
 * Builds the preconfigured tool bar, buttons and list that small windows are put together from;
 * each piece belongs to the parent it is given.
 */
#include "framework/toolwindow.h"

#include "core/session.h"
#include "framework/gradientbar.h"
#include "framework/u4popup.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace vx {

QToolBar* makeEntryToolBar(QWidget* parent)
{
    auto* bar = new BilgiGirisBar(parent);
    // The same name for each bar, so a lookup by name is unambiguous only with one bar per window.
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
    // Buttons stand in the order of the calls.
    bar->addWidget(b);
    return b;
}

QTableWidget* makeListGrid(QWidget* parent, const char* name)
{
    // Starts without rows and columns; the caller sets both.
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}


} // namespace vx
