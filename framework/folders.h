#pragma once
#include <QString>

namespace vx {

// Where the program keeps its files.
//
// Read-only files (VXSys.db, logo.jpg, logo2.jpg, vxhelp.chm) sit beside the executable.
// Writable folders follow the user's standard locations:
//   system folder  <config>/Vorta/system          per-user settings (<user>VortaView.ini)
//   shared folder  <data>/Vorta/S_GENEL           firm and user lists, MailTemp/<user>/
//   firm files     <shared folder>/DATA           SQLite firm databases (DEMO.db)
// with <config> and <data> the generic config and data locations (~/.config, ~/.local/share).
// When the environment variable VX5_HOME is set, all writable folders move under it:
// $VX5_HOME/system and $VX5_HOME/S_GENEL, for tests and portable installs. The installation
// settings file follows the same variable (InstallSettings::path).

// The executable's folder, with a trailing separator.
QString programFolder();
// The per-user settings folder, without a trailing separator.
QString systemFolder();
// The user's data folder, for files the user keeps (the voucher import's Log/): <data>/Vorta,
// or $VX5_HOME.
QString userDataFolder();
// Where save dialogs start: the user's documents folder, else the home folder.
QString documentsFolder();
// Logs the program keeps (SurumLog.txt): <state>/Vorta, or $VX5_HOME/state.
QString stateFolder();
// The shared folder, and the one used when it cannot be created.
QString sharedFolder();
QString sharedFolderFallback();
// Mail and fax attachments of a user, below the shared folder, with a trailing separator.
QString mailTempFolder(const QString& sharedFolder, const QString& userCode);
// The folder of the SQLite firm files, below the shared folder.
QString firmDataFolder(const QString& sharedFolder);
// The embedded demo firm.
QString demoFirmPath(const QString& sharedFolder);

// Creates the folder with its missing parents; raises an error naming it when that fails.
void forceDirectories(const QString& path);

} // namespace vx
