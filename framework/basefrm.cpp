/*
 * Gives the forms their starting size and font, and applies the list background on each show
 * unless a descendant has switched m_bindFormShow off.
 */
#include "framework/basefrm.h"

#include "framework/datasetmodel.h"
#include "framework/guarded.h"

#include "core/session.h"
#include "framework/listcolour.h"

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
    setListColour(*this);
}

void TfBaseForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_bindFormShow) runGuarded([this] { FormShow(); });
}

} // namespace vx
