/*
 * Puts one checking layer between code that asks the user something and the host that really shows
 * it. dialogHost() hands out that layer; on each call it looks up the host held by the seam,
 * reports a question asked during an open transaction, counts the dialog as open and forwards the
 * call. AskerScope objects on the caller's stack supply the routine named in the report. The
 * exception handler at the end shows its text by the same path, through u4Uyari.
 */
#include "core/ui/dialoghost.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/diaglog.h"
#include "core/dmderi.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

// A box of kind 2 has one button, so it is answered OK. Kinds 1, 3 and 4 all get mrCancel, even
// the Yes/No box, so callers should test for mrYes.
class NullHost : public DialogHost {
public:
    int message(const QString&, const QString&, int kind) override { return kind == 2 ? mrOk : mrCancel; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

// Only the pointer is kept, so the name must outlive the scope, as text from source_location does.
thread_local const char* t_askerFunction = nullptr;
thread_local int t_askerLine = 0;
// A count because dialogs nest: a message box over a modal form makes it 2, and closing the box
// leaves 1.
int g_openDialogs = 0;

struct OpenDialog {
    OpenDialog() { ++g_openDialogs; }
    // Runs on exceptions too, so an Abort() inside a modal dialog still lowers the count.
    ~OpenDialog() { --g_openDialogs; }
};

// Between the callers and the installed host: a question while the firm connection holds a
// transaction open is reported, then shown as asked.
class TransactionCheck : public DialogHost {
public:
    int message(const QString& text, const QString& caption, int kind) override
    {
        // A warning (one "Tamam") is how a handler refuses inside a save; only questions wait.
        if (kind != 2) check(QStringLiteral("soru: ") + text);
        OpenDialog open;
        return installed().message(text, caption, kind);
    }
    bool input(const QString& caption, const QString& prompt, QString& value, bool password) override
    {
        check(QStringLiteral("giriş: ") + caption + QStringLiteral(" / ") + prompt);
        OpenDialog open;
        return installed().input(caption, prompt, value, password);
    }
    bool inputBox(const InputRequest& r, QString& value) override
    {
        check(QStringLiteral("giriş: ") + r.caption + QStringLiteral(" / ") + r.prompt);
        OpenDialog open;
        return installed().inputBox(r, value);
    }
    int modal(const QString& name, const std::function<int()>& show) override
    {
        check(QStringLiteral("pencere: ") + name);
        OpenDialog open;
        return installed().modal(name, show);
    }

private:
    static DialogHost& installed() { return dialogHostSeam()(); }
    static void check(const QString& what)
    {
        Database* db = dbDeri().DBConn.get();
        if (!db || !db->inTransaction()) return;
        const QString asker = t_askerFunction ? QStringLiteral("%1:%2").arg(QString::fromUtf8(t_askerFunction)).arg(t_askerLine)
                                              : QStringLiteral("(bilinmiyor)");
        qCWarning(lcUi).noquote() << "question asked while the firm connection's transaction is open:" << asker << "|"
                                  << what;
        // The report does not stop the question; the caller still forwards it afterwards.
        installed().questionInTransaction(what, asker);
    }
};

} // namespace

// When u4InputBoxTip warns through u4Uyari, the inner scope leaves the input box's caller in
// place.
AskerScope::AskerScope(const char* function, int line) : m_previousFunction(t_askerFunction), m_previousLine(t_askerLine)
{
    // The outermost asker is the routine that matters.
    if (!t_askerFunction) {
        t_askerFunction = function;
        t_askerLine = line;
    }
}

AskerScope::~AskerScope()
{
    t_askerFunction = m_previousFunction;
    t_askerLine = m_previousLine;
}

bool dialogOpen()
{
    return g_openDialogs > 0;
}

Seam<DialogHost&()>& dialogHostSeam()
{
    // Declared before the seam, so it is destroyed after it.
    static NullHost nullHost;
    static Seam<DialogHost&()> seam("dialogHost", []() -> DialogHost& { return nullHost; });
    return seam;
}

DialogHost& dialogHost()
{
    static TransactionCheck check;
    return check;
}

void setDialogHost(DialogHost* host)
{
    // Only the pointer is captured, so the host must live until it is replaced or reset.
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
        // SilentAbort is caught first, or its "silent abort" text would be shown to the user.
        std::rethrow_exception(e);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
        u4Uyari(exceptionMessage(std::current_exception()));
    }
}

} // namespace vx
