#include "framework/listcolour.h"

#include "core/session.h"
#include "framework/datasetmodel.h"

#include <QPalette>
#include <QWidget>

namespace vx {

void setListColour(QWidget& w)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Window, colorOfRef(session().TemaRenkleri.LISTEZEMIN));
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

} // namespace vx
