/*
 * Finds the mounted file systems a program can be installed on, formats one as a line of text and
 * picks the entry to preselect. defaultDrive returns an index into the list fixedDrives built, so
 * the list must keep its order between the two calls.
 */
#include "setup/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>

namespace vx {

QString driveItemText(const DriveItem& d)
{
    // Both divisions round down: 5767168 bytes are 5.5 MB and show as 5.
    const qint64 mb = d.freeBytes / 1024 / 1024;
    return d.root + QStringLiteral(" [") + d.label + QStringLiteral("] (") + QLocale(QLocale::Turkish, QLocale::Turkey).toString(mb)
           + QStringLiteral(" MB)");
}

QList<DriveItem> fixedDrives()
{
    static const QSet<QByteArray> removable = {"tmpfs",  "devtmpfs", "squashfs", "iso9660", "udf",     "proc",
                                               "sysfs",  "cgroup",   "cgroup2",  "devpts",  "mqueue",  "autofs",
                                               "fuse.portal", "nsfs", "ramfs",   "efivarfs", "tracefs", "debugfs"};
    QList<DriveItem> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (!s.isValid() || !s.isReady() || s.isReadOnly() || removable.contains(s.fileSystemType())) continue;
        // Apart from the root, a volume needs a device node under /dev/, which drops network
        // shares such as server:/export.
        if (root != QLatin1String("/") && !s.device().startsWith("/dev/")) continue;
        if (!QFileInfo(root).isDir()) continue;
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev"))
            || root.startsWith(QLatin1String("/run")) || root.startsWith(QLatin1String("/snap")))
            continue;
        out << DriveItem{root, s.name(), s.bytesAvailable()};
    }
    return out;
}

int defaultDrive(const QList<DriveItem>& drives, const QString& optRoot)
{
    // The match is exact, so optRoot has to be a mount point as QStorageInfo spells it.
    for (qsizetype i = 0; i < drives.size(); ++i)
        if (drives[i].root == optRoot) return int(i);
    return drives.isEmpty() ? -1 : 0;
}

} // namespace vx
