#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace vx {

// A failed installation step: the message says which step and why; nothing after it runs.
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class SetupEngine { Embedded, Server };

struct SetupFirm {
    QString name;
    QString database;
};

// What one installation does. The installation folder (prefix) holds the program in Prg/,
// the installation settings vx5.conf, the shared folder S_GENEL/ with the firm list and,
// for the embedded engine, the firm files in S_GENEL/DATA; the desktop entry starts the
// program with VX5_HOME set to the prefix.
//
// The medium is the folder the setup runs from:
//   Setup/Prg     the program folder, copied whole
//   Setup/Vorta   supporting files, copied into the prefix without replacing any
//   Setup/Data    shipped firms: N.db (embedded engine), N.dump (pg_dump -Fc, server);
//                 firma.txt ("name;database" lines) names them or asks for empty ones
//   logo.jpg, Sozlesme.rtf
struct SetupOptions {
    QString medium;
    QString prefix;
    QString desktopFolder;
    SetupEngine engine = SetupEngine::Embedded;
    // A server that cannot be reached is installed and started; off, it is an error.
    bool installServer = true;
    int serverStartWaitSeconds = 30;
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    // The server administrator: used for this run only, never written anywhere.
    QString adminUser = QStringLiteral("postgres");
    QString adminPassword;
    QString programLogin = QStringLiteral("99");
    QList<SetupFirm> firms;

    QString setupFolder() const;    // medium/Setup
    QString programFolder() const;  // prefix/Prg
    QString sharedFolder() const;   // prefix/S_GENEL
    QString dataFolder() const;     // the embedded engine's firm files
    QString settingsFile() const;   // prefix/vx5.conf
    QString stateFolder() const;    // prefix/state: the upgrade's log
    // The server field of a firm line: "SQLITE" or host:port.
    QString serverField() const;
};

// The installation folder the location page derives from a drive root.
QString prefixForRoot(const QString& root);

// The response file of an unattended run (INI, UTF-8):
//   [Setup]   Medium, Prefix, DesktopFolder, Engine (SQLITE or POSTGRESQL)
//   [Server]  Install (yes/no), StartWait (seconds), Host, Port, AdminUser, AdminPassword,
//             ProgramLogin
//   [Firms]   1\Name=..., 1\Database=... (the name when left out), 2\Name=...
// Keys left out keep the value of `base`. A bad value raises a SetupError naming the key.
SetupOptions readResponseFile(const QString& path, SetupOptions base);

// The command line of vxsetup. Unattended runs take --unattended; other options override
// the response file's values. Raises a SetupError for a bad argument.
struct SetupCommandLine {
    bool unattended = false;
    SetupOptions options;
};
SetupCommandLine parseSetupArguments(const QStringList& arguments, const QString& defaultMedium);
QString setupUsage();

} // namespace vx
