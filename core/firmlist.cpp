/*
 * Keeps the lists of firms and users in text files and turns a chosen firm into connection
 * settings. A firm is one line "name;database;server", with a leading star when it is not to be
 * offered, and a firm or user that is looked up moves to the top of its list. FirmList's lookups
 * and additions change only Lines and Users in memory, so read comes first and write must follow
 * to keep a change. firmLineRefusal tests the parts meant for a line, and firmConnection
 * interprets them for connecting.
 */
#include "core/firmlist.h"

#include "core/db/dberror.h"
#include "core/db/turkish.h"
#include "core/installsettings.h"
#include "core/u4crypto.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace vx {

namespace {

QStringList readLines(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives the same empty list as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray raw = f.readAll();
    // Lists written by older installations are in the Turkish Windows code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Converting into a QString here runs the decoder, and hasError means something only after
    // that. One bad byte sequence sends the whole file through the older code page.
    QString text = utf8(raw);
    if (utf8.hasError()) {
        text = fromCp1254(raw);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The closing line break leaves an empty last part, and only that one is dropped; blank lines
    // further up stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Written beside the list and renamed over it: another program starting at the same time
// reads the old list or the new one, never a half-written or empty one.
void writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    const auto fail = [&] {
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(path, f.errorString()).toStdString());
    };
    if (!f.open(QIODevice::WriteOnly)) fail();
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    if (f.write(text.toUtf8()) < 0 || !f.commit()) fail();
}

// Only A-Z ignore case when firm names are matched.
QString asciiUpper(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return r;
}

QString withoutStar(const QString& s)
{
    return s.startsWith(u'*') ? s.mid(1) : s;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// A file name of its own in the data folder: no folder part, no "." or ".." and no
// hidden name, no control character.
bool plainFileName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.')) return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace

// "ABC;DB1;srv:5433" gives ABC, DB1 and srv:5433; "ABC;DB1" leaves the server empty. A third ";"
// stays in the server, and a line with no ";" clears all three, the name too.
void splitFirmLine(const QString& satir, QString& ad, QString& database, QString& server)
{
    const QString s = withoutStar(satir);
    const qsizetype a = s.indexOf(u';');
    if (a < 0) {
        ad.clear();
        database.clear();
        server.clear();
        return;
    }
    ad = s.left(a);
    const qsizetype b = s.indexOf(u';', a + 1);
    database = b < 0 ? s.mid(a + 1) : s.mid(a + 1, b - a - 1);
    server = b < 0 ? QString() : s.mid(b + 1);
}

void FirmList::read(const QString& klasor)
{
    Lines = readLines(klasor + QStringLiteral("/firma.txt"));
    // Runs backwards so that a removal does not shift the lines still to be tested.
    for (qsizetype i = Lines.size() - 1; i >= 0; --i)
        if (Lines[i].trimmed().isEmpty() && !Lines[i].contains(u';')) Lines.removeAt(i);
    Users = readLines(klasor + QStringLiteral("/users.txt"));
}

void FirmList::write(const QString& klasor) const
{
    QDir().mkpath(klasor);
    // Each file is replaced on its own: if this one fails, the exception leaves firma.txt
    // untouched; if the second fails, the new user list is already in place.
    writeLines(klasor + QStringLiteral("/users.txt"), Users);
    writeLines(klasor + QStringLiteral("/firma.txt"), Lines);
}

QStringList FirmList::offeredFirms() const
{
    QStringList out;
    for (const QString& l : Lines) {
        if (l.startsWith(u'*')) continue;
        const qsizetype a = l.indexOf(u';');
        out << (a < 0 ? QString() : l.left(a));
    }
    return out;
}

QString FirmList::moveUserToTop(const QString& yazilan)
{
    for (qsizetype i = 0; i < Users.size(); ++i) {
        // Letter case by Turkish rules, and nothing else: the collation would also pass over
        // characters it ignores, and hand back another user's code.
        if (turkishUpper(Users[i]) == turkishUpper(yazilan)) {
            Users.move(i, 0);
            // The stored spelling is returned, not the typed one; a user not found is put first as
            // typed.
            return Users.first();
        }
    }
    Users.prepend(yazilan);
    return yazilan;
}

bool FirmList::findFirm(const QString& yazilan, QString& database, QString& server)
{
    const QString aranan = asciiUpper(withoutStar(yazilan));
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (asciiUpper(withoutStar(Lines[i]).section(u';', 0, 0)) != aranan) continue;
        QString ad;
        splitFirmLine(Lines[i], ad, database, server);
        Lines.removeAt(i);
        // The name goes back as typed, so a starred firm found by its plain name loses its star
        // and is offered from then on.
        Lines.prepend(yazilan + u';' + database + u';' + server);
        return true;
    }
    database.clear();
    server.clear();
    return false;
}

void FirmList::addFirm(const QString& yazilan, const QString& database, const QString& server)
{
    Lines.prepend(yazilan + u';' + database + u';' + server);
}

void addDemoFirm(const QString& klasor)
{
    FirmList l;
    l.read(klasor);
    bool var = false;
    // A starred DEMO counts as present, so a hidden demo firm is not added again.
    for (const QString& satir : l.Lines)
        var |= asciiUpper(withoutStar(satir).section(u';', 0, 0)) == QLatin1String("DEMO");
    if (var && !l.Users.isEmpty()) return;
    if (!var) l.Lines.append(QStringLiteral("DEMO;DEMO;SQLITE"));
    if (l.Users.isEmpty()) l.Users << QStringLiteral("99");
    l.write(klasor);
}

bool isEmbeddedServer(const QString& server)
{
    return server.trimmed().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0;
}

ConnectionInfo firmConnection(const QString& database, const QString& server, const QString& dataFolder)
{
    ConnectionInfo ci;
    if (isEmbeddedServer(server)) {
        ci.engine = Engine::SQLite;
        // A folder part or an absolute name would lead filePath out of the data folder, so the
        // name is tested before the path is built.
        if (!plainFileName(database.trimmed()))
            throw DbError(QStringLiteral("Veritabanı adı geçersiz: \"%1\"").arg(database.trimmed()));
        ci.database = QDir(dataFolder).filePath(database.trimmed() + QStringLiteral(".db"));
        return ci;
    }
    ci.engine = Engine::PostgreSQL;
    const QString s = server.trimmed();
    const qsizetype colon = s.lastIndexOf(u':');
    // "db1:5433" gives host db1 and port 5433; "db1", "db1:" and "db1:x" all give 5432, since
    // toInt returns 0 for text that is no number.
    ci.host = colon > 0 ? s.left(colon) : s;
    ci.port = colon > 0 ? s.mid(colon + 1).toInt() : 5432;
    if (ci.port <= 0) ci.port = 5432;
    ci.database = turkishLower(database.trimmed());
    // The login is looked up with the server text including its port and the database name before
    // lower-casing.
    const DatabaseLogin login = InstallSettings::databaseLogin(s, database.trimmed());
    ci.user = login.name;
    ci.password = login.password;
    return ci;
}

QString firmLineRefusal(const QString& name, const QString& database, const QString& server)
{
    // The server may hold ";" because splitFirmLine gives it the whole rest of the line.
    if (name.contains(u';') || database.contains(u';') || hasLineBreak(name) || hasLineBreak(database)
        || hasLineBreak(server))
        return QStringLiteral("Firma adı ve veritabanı adı \";\" ya da satır sonu içeremez");
    if (isEmbeddedServer(server) && !database.trimmed().isEmpty() && !plainFileName(database.trimmed()))
        return QStringLiteral("Veritabanı adı klasör içeremez, yalnızca bir ad olmalıdır");
    return QString();
}

} // namespace vx
