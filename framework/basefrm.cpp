#include "framework/basefrm.h"

#include "framework/datasetmodel.h"
#include "framework/guarded.h"

#include "core/session.h"

namespace vx {

TfBaseForm::TfBaseForm(QWidget* parent) : QWidget(parent)
{
    resize(696, 480);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

void TfBaseForm::FormShow()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colorOfRef(session().TemaRenkleri.LISTEZEMIN));
    setPalette(p);
    setAutoFillBackground(true);
}

void TfBaseForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_bindFormShow) runGuarded([this] { FormShow(); });
}

} // namespace vx
