/*
 * Answers a dialog request by building the box on the stack, running it with exec() and handing
 * back its outcome; modal() only runs the function it is given, and a missing one counts as
 * cancel.
 */
#include "framework/qtdialoghost.h"

#include "framework/u4fmsgform.h"
#include "framework/u4inputbox.h"

namespace vx {

int QtDialogHost::message(const QString& text, const QString& caption, int kind)
{
    Tfu4fmsg dlg(text, caption, kind);
    return dlg.exec();
}

bool QtDialogHost::input(const QString& caption, const QString& prompt, QString& value, bool password)
{
    Tfu4inputboxfrm dlg(caption, prompt, value, password);
    // Only OK reaches the assignment below.
    if (dlg.exec() != mrOk) return false;
    value = dlg.value();
    return true;
}

bool QtDialogHost::inputBox(const InputRequest& r, QString& value)
{
    Tfu4inputboxfrm dlg(r, value);
    if (dlg.exec() != mrOk) return false;
    value = dlg.value();
    return true;
}

int QtDialogHost::modal(const QString&, const std::function<int()>& show)
{
    return show ? show() : int(mrCancel);
}

} // namespace vx
