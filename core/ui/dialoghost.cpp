#include "core/ui/dialoghost.h"

#include "core/db/dberror.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

class NullHost : public DialogHost {
public:
    int message(const QString&, const QString&, int kind) override { return kind == 2 ? mrOk : mrCancel; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

} // namespace

Seam<DialogHost&()>& dialogHostSeam()
{
    static NullHost nullHost;
    static Seam<DialogHost&()> seam("dialogHost", []() -> DialogHost& { return nullHost; });
    return seam;
}

DialogHost& dialogHost()
{
    return dialogHostSeam()();
}

void setDialogHost(DialogHost* host)
{
    if (host) dialogHostSeam().install([host]() -> DialogHost& { return *host; });
    else dialogHostSeam().reset();
}

void Abort()
{
    throw SilentAbort();
}

QString exceptionMessage(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const DbError& d) {
        return d.message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Bilinmeyen hata");
    }
}

void ApplicationEvents1Exception(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
        u4Uyari(exceptionMessage(std::current_exception()));
    }
}

} // namespace vx
