#pragma once
#include "core/ui/dialoghost.h"

namespace vx {

// The program's dialog host: the message box Tfu4fmsg, the input box Tfu4inputboxfrm,
// and modal dialogs run as they are given. The only place that runs a dialog's loop.
class QtDialogHost : public DialogHost {
public:
    int message(const QString& text, const QString& caption, int kind) override;
    bool input(const QString& caption, const QString& prompt, QString& value, bool password) override;
    bool inputBox(const InputRequest& r, QString& value) override;
    int modal(const QString& name, const std::function<int()>& show) override;
};

} // namespace vx
