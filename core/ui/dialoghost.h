#pragma once
#include "core/seam.h"

#include <QString>

#include <exception>
#include <functional>

namespace vx {

// What an input box asks: kind "E" one line, "M" several lines, "L" a code from a table.
struct InputRequest {
    QString caption;
    QString prompt;
    QChar kind = u'E';
    QString table;
    QString filter;
    QString keyField;
    bool required = false;
    bool password = false;
};

// Every message box, question, input box and modal dialog goes through the installed
// host: the program installs the Qt one, tests a scripted one that answers from a queue.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // A message box of kind 1 Evet/Hayır, 2 Tamam, 3 Evet/Hayır/Vazgeç, 4 Tamam/Vazgeç.
    // Returns 1 OK, 2 Cancel, 6 Yes or 7 No.
    virtual int message(const QString& text, const QString& caption, int kind) = 0;
    // An input box; false when cancelled. `value` holds the default and receives the answer.
    virtual bool input(const QString& caption, const QString& prompt, QString& value, bool password) = 0;
    // The input box of any kind; hosts without the other kinds ask for one line.
    virtual bool inputBox(const InputRequest& r, QString& value) { return input(r.caption, r.prompt, value, r.password); }
    // A modal dialog known by its name; `show` runs it for real and returns its result.
    virtual int modal(const QString& name, const std::function<int()>& show) = 0;
    // Told before a question, an input box or a dialog that comes while the firm connection
    // has a transaction open (its locks would wait on the user); `asker` names the routine.
    virtual void questionInTransaction(const QString& /*what*/, const QString& /*asker*/) {}
};

// Names the routine that asks the next questions, for the report of one asked inside a
// transaction; u4Mesaj and the input boxes set it from their caller.
class AskerScope {
public:
    explicit AskerScope(const char* function, int line);
    ~AskerScope();
    AskerScope(const AskerScope&) = delete;
    AskerScope& operator=(const AskerScope&) = delete;

private:
    const char* m_previousFunction;
    int m_previousLine;
};

// A dialog of the seam is open (the main window's timers wait for it to close).
bool dialogOpen();

// The dialog seam: the host installed. Its default answers "Cancel" to everything so that no
// code blocks without a user interface.
Seam<DialogHost&()>& dialogHostSeam();
// What callers show through: the installed host, behind the check that no question is
// asked while the firm connection's transaction is open (reported to the host and logged).
DialogHost& dialogHost();
// Installs a host (not owned); nullptr restores the default.
void setDialogHost(DialogHost* host);

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// A refusal that has already told the user why: every handler lets it pass silently.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// Stops the current operation after its message has been shown.
[[noreturn]] void Abort();

// The application-wide handler for an exception no handler caught: a silent abort is
// ignored, any other is shown with its message; the program goes on.
void ApplicationEvents1Exception(std::exception_ptr e);

// The text of an exception as the user sees it.
QString exceptionMessage(std::exception_ptr e);

} // namespace vx
