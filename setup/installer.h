#pragma once
#include "setup/setupoptions.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

class Database;

// The installation without its window: the server step (row 0 of the progress list) and
// the program step (row 1). Each step checks what is already in place and keeps it, so a
// second run changes only what differs, and a run that stopped can be run again.
// A failing step raises a SetupError naming the step and its cause.
class Installer {
public:
    explicit Installer(SetupOptions options);
    ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    // Row texts of the progress list.
    static QStringList rowTexts(SetupEngine engine);

    // Row marks: "B" while the row runs, "X" when it is done.
    std::function<void(int row, const QString& mark)> onMark;
    // One line of progress for the user.
    std::function<void(const QString& line)> onLine;
    // Lets the window's events run during long waits.
    std::function<void()> pump;
    // Runs an outside program to its end; its exit code, with stdout and stderr together
    // in `output`. Raises a SetupError when the program cannot be started.
    using RunFn = std::function<int(const QString& program, const QStringList& args,
                                    const QProcessEnvironment& env, QString& output)>;
    RunFn runProgram;

    void run();

    // What the run found in place and left as it was.
    const QStringList& kept() const { return m_kept; }
    const SetupOptions& options() const { return m_o; }

    // The firms this run sets up: the options' list, the medium's firma.txt, then every
    // shipped file of the engine that no line names; one empty firm "VORTA" when none.
    QList<SetupFirm> firmsToInstall() const;
    // The desktop entry's text.
    QString desktopEntry() const;
    QString desktopEntryPath() const;

private:
    void checkOptions();
    void checkWritable(const QString& folder, const QString& what);
    void serverStep();
    bool connectAdmin(QString* error);
    void installAndStartServer();
    void programStep();
    void copyProgram();
    void installSmsComponent();
    void writeDesktopEntry();
    void copySupportFiles();
    void programLoginStep();
    void firmStep(const SetupFirm& firm);
    void bringToVersion(const SetupFirm& firm, bool fresh);
    void addToFirmList(const QList<SetupFirm>& firms);

    void line(const QString& text);
    void keep(const QString& text);
    void mark(int row, const QString& m);
    int runChecked(const QString& program, const QStringList& args, const QProcessEnvironment& env = {});
    QString shippedFile(const QString& database) const;

    SetupOptions m_o;
    std::unique_ptr<Database> m_admin;
    QString m_loginPassword; // the program login's password, in clear only while the run lasts
    QStringList m_kept;
};

// The default program runner: QProcess, waiting while `pump` runs.
int runProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env, QString& output,
               const std::function<void()>& pump);

// The unattended run: progress on `out`, the error on `err`; the exit code of vxsetup.
int runUnattended(const SetupOptions& options, FILE* out, FILE* err);

} // namespace vx
