/*
 * Works out where the program keeps its files. Paths are built anew on each call and nothing is
 * cached; only forceDirectories creates anything. A value from home() wins over the standard
 * locations, and the functions that take a shared folder build on whatever the caller passes, so
 * they serve the fallback folder as well.
 */
#include "framework/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace vx {

namespace {

QString home()
{
    // Trimmed, so a variable holding only blanks counts as not set.
    return QDir::fromNativeSeparators(qEnvironmentVariable("VX5_HOME")).trimmed();
}

// "/opt/vx//" becomes "/opt/vx", so the callers can append "/state" and the like; a lone "/" stays
// as it is.
QString stripSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

QString configBase()
{
    const QString h = home();
    if (!h.isEmpty()) return stripSlash(h);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vorta");
}

} // namespace

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString systemFolder()
{
    return configBase() + QStringLiteral("/system");
}

QString userDataFolder()
{
    const QString h = home();
    if (!h.isEmpty()) return stripSlash(h);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorta");
}

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The location can be named without existing on disk, hence the check for a real folder.
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

QString stateFolder()
{
    const QString h = home();
    if (!h.isEmpty()) return stripSlash(h) + QStringLiteral("/state");
    // ~/.local/state, the XDG state home, as Qt 6.4 has no location for it.
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    return (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : xdg) + QStringLiteral("/Vorta");
}

QString sharedFolder()
{
    const QString h = home();
    if (!h.isEmpty()) return stripSlash(h) + QStringLiteral("/S_GENEL");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorta/S_GENEL");
}

QString sharedFolderFallback()
{
    return QDir::tempPath() + QStringLiteral("/Vorta/S_GENEL");
}

QString mailTempFolder(const QString& shared, const QString& userCode)
{
    return shared + QStringLiteral("/MailTemp/") + userCode + QLatin1Char('/');
}

QString firmDataFolder(const QString& shared)
{
    return shared + QStringLiteral("/DATA");
}

QString demoFirmPath(const QString& shared)
{
    return firmDataFolder(shared) + QStringLiteral("/DEMO.db");
}

void forceDirectories(const QString& path)
{
    if (QFileInfo(path).isDir()) return;
    // Looks at the disk again after mkpath, so success means that the folder is there.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw std::runtime_error(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)).toStdString());
}

} // namespace vx
