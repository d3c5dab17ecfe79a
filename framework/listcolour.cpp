/*
 * Puts the theme's list colour into a widget's palette, either behind the widget or under its
 * rows.
 */
#include "framework/listcolour.h"

#include "core/session.h"
#include "framework/datasetmodel.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace vx {

QColor listColour()
{
    return colorOfRef(session().TemaRenkleri.LISTEZEMIN);
}

void setListColour(QWidget& w)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Window, listColour());
    w.setPalette(p);
    // Without it a child widget leaves its Window colour unpainted.
    w.setAutoFillBackground(true);
}

void setListRowsColour(QWidget& view)
{
    QPalette p = view.palette();
    p.setColor(QPalette::Base, listColour());
    view.setPalette(p);
}

} // namespace vx
