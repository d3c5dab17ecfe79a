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

NullHost g_nullHost;
DialogHost* g_host = nullptr;

} // namespace

DialogHost& dialogHost()
{
    return g_host ? *g_host : g_nullHost;
}

void setDialogHost(DialogHost* host)
{
    g_host = host;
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
