#pragma once
#include "core/rtfreader.h"

#include <QList>
#include <QString>

namespace vx {

// A fixed file system of the machine, as the location page lists it.
struct DriveItem {
    QString root;
    QString label;
    qint64 freeBytes = 0;
};

// "root [label] (free MB MB)": free space in whole MB with thousands separators.
QString driveItemText(const DriveItem& d);
// The mounted, writable local file systems, in the system's order.
QList<DriveItem> fixedDrives();
// The item preselected: the file system holding /opt, else the first; -1 when none.
int defaultDrive(const QList<DriveItem>& drives, const QString& optRoot);

// The licence agreement is read with the core's rich-text reader (rtfPlainText).

} // namespace vx
