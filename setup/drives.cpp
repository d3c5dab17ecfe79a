#include "setup/drives.h"

#include "core/u4crypto.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>

namespace vx {

QString driveItemText(const DriveItem& d)
{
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
    for (qsizetype i = 0; i < drives.size(); ++i)
        if (drives[i].root == optRoot) return int(i);
    return drives.isEmpty() ? -1 : 0;
}

QString rtfPlainText(const QByteArray& data)
{
    if (!data.startsWith("{\\rtf")) return QString::fromUtf8(data);
    // Groups whose text is not part of the document.
    static const QSet<QByteArray> skipped = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                             "header",  "footer",   "listtable",  "listoverridetable", "themedata",
                                             "datastore", "latentstyles", "xmlnstbl", "rsidtbl", "generator"};
    struct Group {
        bool skip = false;
        int uc = 1;
    };
    QList<Group> stack{Group{}};
    QString out;
    QByteArray bytes; // \'hh bytes, decoded together
    int skipChars = 0;
    auto flush = [&] {
        if (!bytes.isEmpty()) out += fromCp1254(bytes);
        bytes.clear();
    };
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '{') {
            flush();
            stack.append(stack.last());
            continue;
        }
        if (c == '}') {
            flush();
            if (stack.size() > 1) stack.removeLast();
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        Group& g = stack.last();
        if (c != '\\') {
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (!g.skip) {
                flush();
                out += QChar::fromLatin1(c);
            }
            continue;
        }
        if (i + 1 >= n) break;
        const char d = data[i + 1];
        if (d == '\'') {
            if (i + 3 < n && !g.skip) {
                if (skipChars > 0) --skipChars;
                else bytes += QByteArray::fromHex(data.mid(i + 2, 2)).left(1);
            }
            i += 3;
            continue;
        }
        if (d == '*') {
            g.skip = true;
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            if (!g.skip) {
                flush();
                if (d == '~') out += QChar(0xA0);
                else if (d == '\\' || d == '{' || d == '}') out += QChar::fromLatin1(d);
            }
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(data[j]))) ++j;
        const QByteArray word = data.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (data[k] == '-' || std::isdigit(static_cast<unsigned char>(data[k])))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(data[k]))) ++k;
        }
        const bool hasArg = k > j;
        const int arg = hasArg ? data.mid(j, k - j).toInt() : 0;
        if (k < n && data[k] == ' ') ++k;
        i = k - 1;
        if (skipped.contains(word)) {
            g.skip = true;
            continue;
        }
        if (g.skip) continue;
        if (word == "uc") {
            g.uc = arg;
        } else if (word == "u") {
            flush();
            out += QChar(char16_t(arg < 0 ? arg + 65536 : arg));
            skipChars = g.uc;
        } else if (word == "par" || word == "line") {
            flush();
            out += u'\n';
        } else if (word == "tab") {
            flush();
            out += u'\t';
        }
    }
    flush();
    return out.trimmed();
}

} // namespace vx
