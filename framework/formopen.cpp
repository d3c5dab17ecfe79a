#include "framework/formopen.h"

#include "framework/menu.h"

#include <QMdiSubWindow>

namespace vx::detail {

void showMdiForm(QWidget* form, QWidget* owner)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (fmenu) {
        fmenu->addMdiChild(form);
        form->show();
        return;
    }
    // Without a main window (tests, tools) the form is a window of its owner.
    if (owner) form->setParent(owner, Qt::Window);
    form->show();
}

} // namespace vx::detail
