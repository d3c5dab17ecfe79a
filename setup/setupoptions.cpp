/*
 * Builds the options of one setup run in three layers: defaults, then the response file, then the
 * command line. A later layer replaces single values of the earlier one, while firms add up. Text
 * values pass through small converters that raise a SetupError naming the key and the rejected
 * text, so a bad value stops the run before anything is installed. The folder getters work from
 * medium and prefix on each call, so they follow a later change of either.
 */
#include "setup/setupoptions.h"

#include "framework/folders.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace vx {

QString SetupOptions::setupFolder() const { return QDir(medium).filePath(QStringLiteral("Setup")); }
QString SetupOptions::programFolder() const { return QDir(prefix).filePath(QStringLiteral("Prg")); }
QString SetupOptions::sharedFolder() const { return QDir(prefix).filePath(QStringLiteral("S_GENEL")); }
QString SetupOptions::dataFolder() const { return firmDataFolder(sharedFolder()); }
QString SetupOptions::settingsFile() const { return QDir(prefix).filePath(QStringLiteral("vx5.conf")); }
QString SetupOptions::stateFolder() const { return QDir(prefix).filePath(QStringLiteral("state")); }

// The embedded engine ignores host and port; otherwise host "db1" and port 5433 give "db1:5433".
QString SetupOptions::serverField() const
{
    if (engine == SetupEngine::Embedded) return QStringLiteral("SQLITE");
    return host + u':' + QString::number(port);
}

// The root is cleaned before it is compared, so "/usr/.." also counts as the system volume.
// Another root such as "/mnt/disk" gives "/mnt/disk/VX".
QString prefixForRoot(const QString& root)
{
    // Add-on programs of the system volume go under /opt.
    if (QDir::cleanPath(root) == QLatin1String("/")) return QStringLiteral("/opt/VX");
    return QDir(root).filePath(QStringLiteral("VX"));
}

namespace {

// An empty or unknown word raises instead of counting as no, so a typing error can't silently
// switch a setting.
bool yesNo(const QString& key, const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("evet") || v == QLatin1String("1") || v == QLatin1String("true"))
        return true;
    if (v == QLatin1String("no") || v == QLatin1String("hayır") || v == QLatin1String("0") || v == QLatin1String("false"))
        return false;
    throw SetupError(QStringLiteral("%1 için geçersiz değer: \"%2\" (yes ya da no olmalı)").arg(key, value));
}

// Both bounds are inclusive. Empty text, trailing letters and numbers too large for an int fail in
// toInt, which then returns 0; `ok` must be tested as well, because 0 is a valid value where `low`
// is 0.
int number(const QString& key, const QString& value, int low, int high)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        throw SetupError(QStringLiteral("%1 için geçersiz değer: \"%2\" (%3-%4 arası bir sayı olmalı)")
                             .arg(key, value)
                             .arg(low)
                             .arg(high));
    return n;
}

SetupEngine engineOf(const QString& key, const QString& value)
{
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("SQLITE")) return SetupEngine::Embedded;
    if (v == QLatin1String("POSTGRESQL") || v == QLatin1String("PG")) return SetupEngine::Server;
    throw SetupError(QStringLiteral("%1 için geçersiz değer: \"%2\" (SQLITE ya da POSTGRESQL olmalı)").arg(key, value));
}

// "Acme;acme_db" gives the name "Acme" and the database "acme_db"; "Acme" alone uses the name for
// both. An empty name or a second semicolon raises.
SetupFirm firmOf(const QString& key, const QString& value)
{
    const QStringList parts = value.split(u';');
    SetupFirm f;
    f.name = parts.value(0).trimmed();
    f.database = parts.size() > 1 ? parts.value(1).trimmed() : f.name;
    if (f.name.isEmpty() || parts.size() > 2)
        throw SetupError(QStringLiteral("%1 için geçersiz firma: \"%2\" (ad;veritabanı olmalı)").arg(key, value));
    return f;
}

// Relative paths count from the working directory. An empty path stays empty, since resolving it
// would turn it into the working directory itself.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

// Works on its own copy of the options: a key that the file lacks keeps the value passed in, and
// the caller's options stay unchanged when a bad value raises.
SetupOptions readResponseFile(const QString& path, SetupOptions o)
{
    // QSettings treats a missing file as an empty one without reporting an error, so existence has
    // to be tested first.
    if (!QFileInfo(path).isFile()) throw SetupError(QStringLiteral("Cevap dosyası bulunamadı: ") + path);
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) throw SetupError(QStringLiteral("Cevap dosyası okunamadı: ") + path);
    // Relative folders in the file count from the file's own folder, not the working directory:
    // Medium=.. in /media/cd/setup.ini means /media.
    const QDir base = QFileInfo(path).absoluteDir();
    auto text = [&](const QString& key, QString& target) {
        if (ini.contains(key)) target = ini.value(key).toString();
    };
    auto folder = [&](const QString& key, QString& target) {
        if (ini.contains(key)) target = QDir::cleanPath(base.absoluteFilePath(ini.value(key).toString()));
    };
    folder(QStringLiteral("Setup/Medium"), o.medium);
    folder(QStringLiteral("Setup/Prefix"), o.prefix);
    folder(QStringLiteral("Setup/DesktopFolder"), o.desktopFolder);
    if (ini.contains(QStringLiteral("Setup/Engine")))
        o.engine = engineOf(QStringLiteral("Setup/Engine"), ini.value(QStringLiteral("Setup/Engine")).toString());
    if (ini.contains(QStringLiteral("Server/Install")))
        o.installServer = yesNo(QStringLiteral("Server/Install"), ini.value(QStringLiteral("Server/Install")).toString());
    if (ini.contains(QStringLiteral("Server/StartWait")))
        o.serverStartWaitSeconds =
            number(QStringLiteral("Server/StartWait"), ini.value(QStringLiteral("Server/StartWait")).toString(), 0, 3600);
    text(QStringLiteral("Server/Host"), o.host);
    if (ini.contains(QStringLiteral("Server/Port")))
        o.port = number(QStringLiteral("Server/Port"), ini.value(QStringLiteral("Server/Port")).toString(), 1, 65535);
    text(QStringLiteral("Server/AdminUser"), o.adminUser);
    text(QStringLiteral("Server/AdminPassword"), o.adminPassword);
    text(QStringLiteral("Server/ProgramLogin"), o.programLogin);
    ini.beginGroup(QStringLiteral("Firms"));
    QStringList groups = ini.childGroups();
    // Sorts by number, because as text "10" would come before "2". A group whose name is no number
    // compares as 0 and so goes ahead of the positive ones.
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (const QString& g : groups) {
        const QString name = ini.value(g + QStringLiteral("/Name")).toString().trimmed();
        const QString database = ini.value(g + QStringLiteral("/Database")).toString().trimmed();
        // A missing Name key reads as empty text and is refused here too.
        if (name.isEmpty())
            throw SetupError(QStringLiteral("Firms/%1/Name boş olamaz").arg(g));
        o.firms << SetupFirm{name, database.isEmpty() ? name : database};
    }
    ini.endGroup();
    return o;
}

QString setupUsage()
{
    return QStringLiteral(
        "Kullanım: vxsetup [--unattended] [--response DOSYA] [--medium KLASÖR] [--prefix KLASÖR]\n"
        "                  [--engine SQLITE|POSTGRESQL] [--server HOST:PORT] [--admin-user AD]\n"
        "                  [--no-server-install] [--desktop KLASÖR] [--firm AD[;VERİTABANI]]...\n"
        "Yönetici şifresi yalnız cevap dosyasından okunur ([Server] AdminPassword).\n");
}

SetupCommandLine parseSetupArguments(const QStringList& arguments, const QString& defaultMedium)
{
    QCommandLineParser p;
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption unattended(QStringLiteral("unattended"));
    const QCommandLineOption response(QStringLiteral("response"), QString(), QStringLiteral("file"));
    const QCommandLineOption medium(QStringLiteral("medium"), QString(), QStringLiteral("dir"));
    const QCommandLineOption prefix(QStringLiteral("prefix"), QString(), QStringLiteral("dir"));
    const QCommandLineOption engine(QStringLiteral("engine"), QString(), QStringLiteral("name"));
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("host:port"));
    const QCommandLineOption adminUser(QStringLiteral("admin-user"), QString(), QStringLiteral("name"));
    const QCommandLineOption noInstall(QStringLiteral("no-server-install"));
    const QCommandLineOption desktop(QStringLiteral("desktop"), QString(), QStringLiteral("dir"));
    const QCommandLineOption firm(QStringLiteral("firm"), QString(), QStringLiteral("name"));
    p.addOptions({unattended, response, medium, prefix, engine, server, adminUser, noInstall, desktop, firm});
    // parse() only reports failure, whereas process() would print the message and end the program
    // itself; this way the caller decides how the error is shown.
    if (!p.parse(arguments)) throw SetupError(QStringLiteral("Geçersiz argüman: ") + p.errorText() + u'\n' + setupUsage());
    if (!p.positionalArguments().isEmpty())
        throw SetupError(QStringLiteral("Bilinmeyen argüman: ") + p.positionalArguments().first() + u'\n' + setupUsage());

    SetupCommandLine c;
    c.unattended = p.isSet(unattended);
    SetupOptions& o = c.options;
    // Defaults must be set before the response file is read, since its result replaces the whole
    // structure and carries them over only for keys it lacks.
    o.medium = defaultMedium;
    o.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Read ahead of the other options wherever --response stands on the command line, so that
    // explicit arguments win over the file.
    if (p.isSet(response)) o = readResponseFile(p.value(response), o);
    if (p.isSet(medium)) o.medium = absolute(p.value(medium));
    if (p.isSet(prefix)) o.prefix = absolute(p.value(prefix));
    if (p.isSet(desktop)) o.desktopFolder = absolute(p.value(desktop));
    if (p.isSet(engine)) o.engine = engineOf(QStringLiteral("--engine"), p.value(engine));
    if (p.isSet(server)) {
        const QString s = p.value(server);
        // "db1:5433" splits into host "db1" and port 5433. Plain "db1" leaves the port from the
        // earlier layers in place, and "db1:" raises because the port text is empty.
        const qsizetype colon = s.lastIndexOf(u':');
        o.host = colon > 0 ? s.left(colon) : s;
        if (colon > 0) o.port = number(QStringLiteral("--server"), s.mid(colon + 1), 1, 65535);
    }
    if (p.isSet(adminUser)) o.adminUser = p.value(adminUser);
    // The argument can only switch the server installation off; without it the response file's
    // choice or the default stands.
    if (p.isSet(noInstall)) o.installServer = false;
    // --firm may be repeated; its firms follow those of the response file in the order given, and
    // duplicates are not filtered out here.
    for (const QString& f : p.values(firm)) o.firms << firmOf(QStringLiteral("--firm"), f);
    return c;
}

} // namespace vx
