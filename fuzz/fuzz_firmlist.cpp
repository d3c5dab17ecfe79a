// firma.txt and users.txt as they are read at login.
#include "core/firmlist.h"
#include "fuzz/fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    // The file is closed when f leaves scope, so the bytes are on disk before the reader opens it.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One directory serves the whole process; each run overwrites both files, and Truncate in put
    // drops the tail of a longer earlier input.
    static QTemporaryDir dir;
    vx::fuzz::Input in(data, size);
    const QString typedFirm = in.text();
    const QString typedUser = in.text();
    // The order of these reads fixes the input layout: only users.txt, taken last, can contain NUL
    // bytes.
    put(dir.filePath(QStringLiteral("firma.txt")), in.part());
    put(dir.filePath(QStringLiteral("users.txt")), in.rest());

    vx::FirmList list;
    list.read(dir.path());
    list.offeredFirms();
    for (const QString& line : list.Lines) {
        QString name, database, server;
        vx::splitFirmLine(line, name, database, server);
        vx::isEmbeddedServer(server);
    }
    QString database, server;
    list.findFirm(typedFirm, database, server);
    list.moveUserToTop(typedUser);
    return 0;
}
