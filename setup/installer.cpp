/*
 * Installs the program in two rows: first a reachable PostgreSQL server of version 15 or above,
 * which the embedded engine skips, then the program files, the database login and the firms'
 * databases. run() drives the steps in a fixed order; serverStep leaves the administrator's
 * connection in m_admin, and the login and firm steps work through it. Steps look at what is in
 * place before they act and report it through keep(), so a run can be repeated over an earlier
 * one. Failures travel up as exceptions, mostly SetupError with a text for the user. runUnattended
 * drives the same class from two output streams.
 */
#include "setup/installer.h"

#include "core/firmlist.h"
#include "core/programrole.h"
#include "core/surumyukselt.h"
#include "core/version.h"
#include "core/db/database.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <filesystem>
#include <unistd.h>

namespace vx {

namespace {

constexpr auto kShortcutName = "Vorta Zavid Eduvera Zivadoravo";

QString lastLines(const QString& text, int n)
{
    // Trimming first keeps trailing blank lines from using up the quota: with n = 2, "a\nb\nc\n"
    // gives b and c. They are joined with CR LF, as in the messages they are put into.
    QStringList lines = text.trimmed().split(u'\n');
    if (lines.size() > n) lines = lines.mid(lines.size() - n);
    return lines.join(QStringLiteral("\r\n"));
}

QString generatedPassword()
{
    // The 57 characters leave out I, O, l, 0 and 1, which are easily confused; 24 independent
    // draws give about 140 bits. Only letters and digits occur, so the password needs no escaping
    // in SQL or in a connection string.
    static const QString chars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString pw;
    for (int i = 0; i < 24; ++i) pw += chars.at(QRandomGenerator::system()->bounded(int(chars.size())));
    return pw;
}

// An argument of a desktop entry's Exec key, quoted where it needs it, then escaped as a
// string value of the entry.
QString execArgument(const QString& arg)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:+,@-]+$"));
    QString a = arg;
    // An empty argument does not match the pattern either, so it becomes a pair of quotes instead
    // of vanishing from the command line.
    if (!plain.match(a).hasMatch()) {
        QString q;
        for (QChar c : a) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') q += u'\\';
            q += c;
        }
        a = u'"' + q + u'"';
    }
    // This second layer must follow the quoting, because it also doubles the backslashes the
    // quoting put in: a b$c becomes "a b\$c" and then "a b\\$c". A percent sign is doubled because
    // a single one starts a field code in Exec.
    a.replace(u'\\', QStringLiteral("\\\\"));
    a.replace(u'%', QStringLiteral("%%"));
    return a;
}

QString desktopValue(const QString& v)
{
    QString s = v;
    // Backslashes go first; after the newline step this would double the backslash of the \n just
    // written. Percent signs stay single, since field codes exist only in Exec.
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'\n', QStringLiteral("\\n"));
    return s;
}

// Totals of one copyTree call with all its subfolders. An existing file adds to "same" only when
// overwriting and to "kept" only when not.
struct CopyCount {
    int copied = 0;
    int same = 0;
    int kept = 0;
};

// Replaces the target only once the whole file is there: a copy that stops leaves the old
// file or none, never a part.
void copyFileAtomic(const QString& src, const QString& dst)
{
    // The partial copy lies beside the target so that the rename stays within one file system. One
    // left by an interrupted run is removed first, because QFile::copy refuses an existing
    // destination.
    const QString part = dst + QStringLiteral(".vxpart");
    QFile::remove(part);
    QFile in(src);
    if (!in.copy(part))
        throw SetupError(QStringLiteral("Dosya kopyalanamadı: %1\r\n\r\n%2").arg(QDir::toNativeSeparators(dst), in.errorString()));
    {
        // copyTree recognises an unchanged file by size and time, so the copy has to carry the
        // source's time. If the file cannot be opened here the copy still counts; it only looks
        // different to the next run and is copied again.
        QFile f(part);
        if (f.open(QIODevice::ReadWrite)) f.setFileTime(QFileInfo(src).lastModified(), QFileDevice::FileModificationTime);
    }
    std::error_code ec;
    // The standard rename replaces an existing target in one step, where QFile::rename would
    // refuse it.
    std::filesystem::rename(part.toStdString(), dst.toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        throw SetupError(QStringLiteral("Dosya kopyalanamadı: %1\r\n\r\n%2")
                             .arg(QDir::toNativeSeparators(dst), QString::fromStdString(ec.message())));
    }
}

void makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw SetupError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)));
}

// Copies a folder tree; with `overwrite` an existing file is replaced unless it is the same
// (size and time), without it every existing file is kept.
void copyTree(const QString& src, const QString& dst, bool overwrite, CopyCount& n)
{
    makeFolder(dst);
    const QDir dir(src);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
        const QString target = QDir(dst).filePath(e.fileName());
        if (e.isDir()) {
            copyTree(e.absoluteFilePath(), target, overwrite, n);
            continue;
        }
        const QFileInfo t(target);
        if (t.exists()) {
            if (!overwrite) {
                ++n.kept;
                continue;
            }
            // Any difference in size or time leads to replacement, even when the installed file is
            // the newer one. A folder standing at the target's name is not skipped: it goes on to
            // copyFileAtomic, where the rename fails with an error.
            if (t.isFile() && t.size() == e.size() && t.lastModified() == e.lastModified()) {
                ++n.same;
                continue;
            }
        }
        copyFileAtomic(e.absoluteFilePath(), target);
        ++n.copied;
    }
}

// Compares the text only and resolves nothing, so this machine's own host name or network address
// counts as remote, and serverStep then refuses to install a server for it.
bool localHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || host == QLatin1String("::1");
}

ConnectionInfo serverConnection(const SetupOptions& o, const QString& user, const QString& password)
{
    ConnectionInfo ci;
    ci.engine = Engine::PostgreSQL;
    ci.host = o.host;
    ci.port = o.port;
    ci.user = user;
    ci.password = password;
    // The maintenance database is there on a fresh server, before any firm's database exists, so
    // both the administrator and the program's login can be tried against it.
    ci.database = QStringLiteral("postgres");
    ci.connectTimeoutSec = 5;
    return ci;
}

// Turns every failure to connect into false and a text. Without keepOpen the connection closes on
// return, which makes the call a pure test of the login; with it, *keepOpen changes only on
// success.
bool tryOpen(const ConnectionInfo& ci, std::unique_ptr<Database>* keepOpen, QString* error)
{
    try {
        auto db = std::make_unique<Database>(ci);
        db->open();
        if (keepOpen) *keepOpen = std::move(db);
        return true;
    } catch (...) {
        if (error) *error = exceptionMessage(std::current_exception());
        return false;
    }
}

QString firmText(const SetupFirm& f)
{
    return QStringLiteral("Firma \"%1\" (%2)").arg(f.name, f.database);
}

} // namespace

// Runs a program to its end and returns its exit code, or -1 when it crashed. Only a failure to
// start throws; judging a nonzero code is left to the caller. An empty env means the installer's
// own environment, and error output is merged into the normal output.
int runProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env, QString& output,
               const std::function<void()>& pump)
{
    QProcess p;
    p.setProcessEnvironment(env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        throw SetupError(QStringLiteral("%1 programı çalıştırılamıyor.\r\n\r\nHata Kodu : %2\r\n%3")
                             .arg(program)
                             .arg(int(p.error()))
                             .arg(p.errorString()));
    // Waiting in slices of 100 ms lets pump run while the program works. waitForFinished also
    // returns false for a process that has already ended, so without the state check the loop
    // could go on for ever.
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        if (pump) pump();
    }
    output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

Installer::Installer(SetupOptions options) : m_o(std::move(options))
{
    // Programs are started through this member, so replacing it redirects them all. The lambda
    // reads pump at the time of the call, so pump may be set after construction; it also holds
    // this, which ties it to this very object.
    runProgram = [this](const QString& program, const QStringList& args, const QProcessEnvironment& env, QString& out) {
        return runProcess(program, args, env, out, pump);
    };
}

Installer::~Installer() = default;

// The position in the list is the row number given to mark(): 0 for the database, 1 for the
// program.
QStringList Installer::rowTexts(SetupEngine engine)
{
    return {engine == SetupEngine::Server ? QStringLiteral("PostgreSQL 15") : QStringLiteral("SQLite (gömülü veritabanı)"),
            QStringLiteral("Vorta BYS")};
}

void Installer::line(const QString& text)
{
    if (onLine) onLine(text);
}

// Besides reporting the text, this collects it: run() counts m_kept for its closing sentence, so a
// thing found in place should be reported here and not through line().
void Installer::keep(const QString& text)
{
    m_kept << text;
    line(QStringLiteral("Korundu: ") + text);
}

// pump runs after the mark is set, so a window can show it before the next long step begins.
void Installer::mark(int row, const QString& m)
{
    if (onMark) onMark(row, m);
    if (pump) pump();
}

// Fails on any nonzero exit code, so the value returned is 0. The message holds the whole command
// line and the last 15 lines of output, which is why a password must not be passed as an argument;
// firmStep hands it over in the environment.
int Installer::runChecked(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QString out;
    const int rc = runProgram(program, args, env, out);
    if (rc != 0)
        throw SetupError(QStringLiteral("%1 programı hata ile sonlandı (çıkış kodu %2).\r\n\r\n%3")
                             .arg((QStringList{program} + args).join(u' '))
                             .arg(rc)
                             .arg(lastLines(out, 15)));
    return rc;
}

void Installer::run()
{
    m_kept.clear();
    // The installation's own settings file, for this run only.
    struct SettingsPath {
        explicit SettingsPath(const QString& f) { InstallSettings::setPath(f); }
        ~SettingsPath() { InstallSettings::setPath(QString()); }
    } settings(m_o.settingsFile());
    // Empties both passwords however run() ends, by return or by exception. A second run() on the
    // same object therefore starts without the administrator's password.
    struct Forget {
        QString& a;
        QString& b;
        ~Forget()
        {
            a.fill(u'\0');
            a.clear();
            b.fill(u'\0');
            b.clear();
        }
    } forget{m_o.adminPassword, m_loginPassword};

    // Runs before the first mark, so a wrong option stops the run with nothing installed. A step
    // that throws later leaves its row at "B", because "X" is set only after the step returns.
    checkOptions();
    mark(0, QStringLiteral("B"));
    serverStep();
    mark(0, QStringLiteral("X"));
    mark(1, QStringLiteral("B"));
    programStep();
    // The connection has to last until here, since the role and the firms' databases are made
    // through it.
    m_admin.reset();
    mark(1, QStringLiteral("X"));
    line(m_kept.isEmpty() ? QStringLiteral("Kurulum tamamlandı.")
                          : QStringLiteral("Kurulum tamamlandı; yerinde bulunup korunanlar: %1.").arg(m_kept.size()));
}

void Installer::checkOptions()
{
    if (m_o.prefix.trimmed().isEmpty() || QDir::isRelativePath(m_o.prefix))
        throw SetupError(QStringLiteral("Kurulum klasörü belirtilmedi (tam yol olmalı)."));
    if (!QFileInfo(m_o.medium).isDir())
        throw SetupError(QStringLiteral("Kurulum ortamı bulunamadı: %1").arg(QDir::toNativeSeparators(m_o.medium)));
    // The role name matters only with a server; the embedded engine has no login. 63 is the
    // longest identifier PostgreSQL keeps in full.
    static const QRegularExpression roleName(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    if (m_o.engine == SetupEngine::Server && !roleName.match(m_o.programLogin).hasMatch())
        throw SetupError(QStringLiteral("Geçersiz program kullanıcısı adı: \"%1\"").arg(m_o.programLogin));
    // The same list is built again in programStep, so names taken from the medium are checked here
    // as strictly as those from the options, before any step has changed something.
    for (const SetupFirm& f : firmsToInstall()) {
        if (!validDatabaseName(f.database))
            throw SetupError(QStringLiteral("Geçersiz veritabanı adı: \"%1\" (harfle başlayan harf, rakam ya da _, en çok 63)")
                                 .arg(f.database));
        if (f.name.contains(u';') || f.name.startsWith(u'*') || f.name.trimmed().isEmpty())
            throw SetupError(QStringLiteral("Geçersiz firma adı: \"%1\"").arg(f.name));
    }
    checkWritable(m_o.prefix, QStringLiteral("Kurulum klasörü"));
    // The shortcut is written only when the medium has a Prg folder, so without one the desktop
    // folder need not be writable.
    if (QFileInfo(QDir(m_o.setupFolder()).filePath(QStringLiteral("Prg"))).isDir())
        checkWritable(m_o.desktopFolder, QStringLiteral("Masaüstü klasörü"));
}

// Fails before anything is installed when a folder cannot be made where it is asked for.
void Installer::checkWritable(const QString& folder, const QString& what)
{
    // Climbs to the nearest ancestor that exists and tests that one: for /opt/a/b with only /opt
    // present, /opt must be a folder and writable. Nothing is created by the test.
    QString p = QDir::cleanPath(folder);
    while (!QFileInfo::exists(p) && p != QLatin1String("/") && !p.isEmpty()) p = QFileInfo(p).absolutePath();
    const QFileInfo fi(p);
    QString cause;
    if (!fi.isDir()) cause = QStringLiteral("%1 bir klasör değil").arg(QDir::toNativeSeparators(p));
    else if (!fi.isWritable()) cause = QStringLiteral("%1 klasörüne yazma izni yok").arg(QDir::toNativeSeparators(p));
    if (!cause.isEmpty())
        throw SetupError(QStringLiteral("%1 yazılamıyor: %2\r\n\r\n%3").arg(what, QDir::toNativeSeparators(folder), cause));
}

// --- Row 0: the database server --------------------------------------------------------

bool Installer::connectAdmin(QString* error)
{
    // On success m_admin owns the open connection; a failed attempt leaves it as it was.
    return tryOpen(serverConnection(m_o, m_o.adminUser, m_o.adminPassword), &m_admin, error);
}

void Installer::serverStep()
{
    if (m_o.engine == SetupEngine::Embedded) {
        line(QStringLiteral("Gömülü veritabanı (SQLite): sunucu gerekmiyor."));
        return;
    }
    // A server that answers is used as it is. One that does not is installed only when the options
    // allow it and the host is this machine; every other case throws, so m_admin is set when the
    // version is read below.
    const QString where = m_o.host + u':' + QString::number(m_o.port);
    QString error;
    if (connectAdmin(&error)) {
        keep(QStringLiteral("PostgreSQL sunucusu %1 çalışıyor; kurulmadı").arg(where));
    } else if (!m_o.installServer) {
        throw SetupError(QStringLiteral("PostgreSQL sunucusuna bağlanılamadı (%1).\r\n\r\n%2").arg(where, error));
    } else {
        if (!localHost(m_o.host))
            throw SetupError(QStringLiteral("PostgreSQL sunucusuna bağlanılamadı (%1); sunucu bu makinede değil, kurulamaz.\r\n\r\n%2")
                                 .arg(where, error));
        installAndStartServer();
        bool ok = false;
        // Tries twice a second and once more at the end: 10 seconds make 21 attempts with 20
        // pauses, and 0 still makes one. Time spent inside the attempts comes on top of the
        // pauses.
        for (int i = 0; i <= m_o.serverStartWaitSeconds * 2 && !ok; ++i) {
            ok = connectAdmin(&error);
            if (!ok && i < m_o.serverStartWaitSeconds * 2) {
                if (pump) pump();
                QThread::msleep(500);
            }
        }
        if (!ok)
            throw SetupError(QStringLiteral("PostgreSQL sunucusu başlatıldı, ancak bağlanılamadı (%1).\r\n\r\n%2").arg(where, error));
    }
    // The number is the major version times 10000 plus the minor: 15.4 reports 150004 and passes,
    // 14.9 reports 140009 and fails. An answer that is not a number reads as 0 and is refused too.
    const int version = m_admin->scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt();
    if (version < 150000)
        throw SetupError(QStringLiteral("PostgreSQL 15 ya da üstü gerekli; %1 sunucusunun sürümü: %2").arg(where).arg(version));
}

void Installer::installAndStartServer()
{
    const bool root = ::geteuid() == 0;
    // Without root rights the command goes through sudo. With -n sudo fails at once instead of
    // asking for a password, as nothing here could answer it.
    auto command = [&](const QString& program, const QStringList& args) {
        return root ? std::make_pair(program, args) : std::make_pair(QStringLiteral("sudo"), QStringList{"-n", program} + args);
    };
    QString out;
    // Uses runProgram and not runChecked, because dpkg-query ends with an error for an unknown
    // package, which is a normal answer here. A removed package with its settings left behind
    // reports another status and counts as not installed.
    runProgram(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("postgresql-15")},
               {}, out);
    if (out.contains(QLatin1String("install ok installed"))) {
        keep(QStringLiteral("PostgreSQL 15 paketi kurulu"));
    } else {
        line(QStringLiteral("PostgreSQL 15 kuruluyor (apt-get)..."));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        auto [p1, a1] = command(QStringLiteral("apt-get"), {QStringLiteral("update"), QStringLiteral("-qq")});
        runChecked(p1, a1, env);
        auto [p2, a2] = command(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-qq"),
                                                            QStringLiteral("--no-install-recommends"),
                                                            QStringLiteral("postgresql-15"), QStringLiteral("postgresql-contrib-15")});
        runChecked(p2, a2, env);
        line(QStringLiteral("PostgreSQL 15 kuruldu."));
    }
    line(QStringLiteral("PostgreSQL 15 sunucusu başlatılıyor..."));
    auto [p3, a3] = command(QStringLiteral("pg_ctlcluster"), {QStringLiteral("15"), QStringLiteral("main"), QStringLiteral("start")});
    runChecked(p3, a3);
}

// --- Row 1: the program, its settings and the firms ------------------------------------

void Installer::programStep()
{
    // The order matters: the program files come before the firms because bringToVersion reads
    // VXSys.db from the program folder, the shared folder before addToFirmList writes into it, and
    // the login before the databases that are created for it.
    makeFolder(m_o.prefix);
    const QString prg = QDir(m_o.setupFolder()).filePath(QStringLiteral("Prg"));
    if (QFileInfo(prg).isDir()) {
        copyProgram();
        installSmsComponent();
        writeDesktopEntry();
    } else {
        line(QStringLiteral("Kurulum ortamında program klasörü yok; program kopyalanmadı."));
    }
    copySupportFiles();
    makeFolder(m_o.sharedFolder());
    if (m_o.engine == SetupEngine::Embedded) makeFolder(m_o.dataFolder());
    if (m_o.engine == SetupEngine::Server) programLoginStep();
    // Each firm is finished and listed before the next begins, so a failure leaves the earlier
    // ones installed.
    for (const SetupFirm& f : firmsToInstall()) firmStep(f);
}

void Installer::copyProgram()
{
    CopyCount n;
    // With overwriting on, a run over an older installation updates it. Files that are no longer
    // on the medium stay where they are.
    copyTree(QDir(m_o.setupFolder()).filePath(QStringLiteral("Prg")), m_o.programFolder(), true, n);
    if (n.copied)
        line(QStringLiteral("Program dosyaları: %1 kopyalandı (%2)").arg(n.copied).arg(QDir::toNativeSeparators(m_o.programFolder())));
    if (n.same) keep(QStringLiteral("%1 program dosyası aynı").arg(n.same));
}

// The SMS component the program loads, and its command-line program, beside vx5: from the
// medium's program folder, else from beside vxsetup; then the component's registration entry.
void Installer::installSmsComponent()
{
    const QString prg = m_o.programFolder();
    const QString library = QDir(prg).filePath(QStringLiteral("libQuobitSMS.so.2"));
    const QString own = QCoreApplication::applicationDirPath();
    const QStringList sources = {own, QDir(own).filePath(QStringLiteral("../lib"))};
    int copied = 0;
    for (const QString& name : {QStringLiteral("libQuobitSMS.so.2"), QStringLiteral("quobitsms")}) {
        const QString target = QDir(prg).filePath(name);
        // A file already in the program folder is taken as it is, whether copyProgram has just
        // brought it or an earlier run did.
        if (QFileInfo(target).isFile()) continue;
        QString from;
        for (const QString& s : sources)
            if (const QFileInfo f(QDir(s).filePath(name)); f.isFile()) {
                // A library name of this kind is often a link to a file with a longer version
                // number; resolving it gives the real file, which is then copied under the name
                // looked for.
                from = f.canonicalFilePath();
                break;
            }
        if (from.isEmpty())
            throw SetupError(QStringLiteral("SMS bileşeni bulunamadı: %1\r\n\r\nKurulum ortamının program klasöründe olmalıdır.").arg(name));
        copyFileAtomic(from, target);
        ++copied;
    }
    if (copied) line(QStringLiteral("SMS bileşeni: %1 dosya kopyalandı").arg(copied));
    else keep(QStringLiteral("SMS bileşeni"));
    // Registered on every run, even when no file had to be copied.
    if (!u4DllKaydet(library, 1))
        throw SetupError(QStringLiteral("SMS bileşeni kaydedilemedi: %1").arg(QDir::toNativeSeparators(library)));
}

QString Installer::desktopEntryPath() const
{
    return QDir(m_o.desktopFolder).filePath(QLatin1String(kShortcutName) + QStringLiteral(".desktop"));
}

QString Installer::desktopEntry() const
{
    const QString exe = QDir(m_o.programFolder()).filePath(QStringLiteral("vx5"));
    // The program is started through env because a desktop entry has no key for environment
    // variables. With the prefix /opt/my app the first argument becomes "VX5_HOME=/opt/my app",
    // quotes included. One arg() call fills all four places in a single pass, so a percent sign in
    // a path is not taken for a place marker.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Exec=env %2 %3\n"
                          "Path=%4\n"
                          "Terminal=false\n"
                          "Categories=Office;\n")
        .arg(QLatin1String(kShortcutName), execArgument(QStringLiteral("VX5_HOME=") + m_o.prefix), execArgument(exe),
             desktopValue(m_o.programFolder()));
}

void Installer::writeDesktopEntry()
{
    const QString path = desktopEntryPath();
    const QByteArray text = desktopEntry().toUtf8();
    QFile old(path);
    // An entry with exactly the same bytes is left untouched, its permissions included.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == text) {
        keep(QStringLiteral("Masaüstü kısayolu %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    old.close();
    makeFolder(m_o.desktopFolder);
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed write
    // leaves the old entry whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        throw SetupError(QStringLiteral("Masaüstü kısayolu yazılamadı: %1\r\n\r\n%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    // Mode 0755, set after commit() because commit() puts a new file in place. Several desktops
    // start an entry lying on the desktop only when it is executable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    line(QStringLiteral("Masaüstü kısayolu yazıldı: %1").arg(QDir::toNativeSeparators(path)));
}

void Installer::copySupportFiles()
{
    const QString src = QDir(m_o.setupFolder()).filePath(QStringLiteral("Vorta"));
    // The folder is optional on the medium. Its content goes straight into the prefix, where files
    // that exist are kept even if they differ.
    if (!QFileInfo(src).isDir()) return;
    CopyCount n;
    copyTree(src, m_o.prefix, false, n);
    if (n.copied) line(QStringLiteral("Destek dosyaları: %1 kopyalandı").arg(n.copied));
    if (n.kept) keep(QStringLiteral("%1 destek dosyası (var olanlar değiştirilmez)").arg(n.kept));
}

void Installer::programLoginStep()
{
    const QString login = m_o.programLogin;
    DatabaseLogin stored;
    // Settings that cannot be read count as holding no login, so a new password is generated
    // instead of the run failing.
    try {
        stored = InstallSettings::databaseLogin();
    } catch (...) {
        stored = {};
    }
    const bool storedOk = stored.name == login && !stored.password.isEmpty();
    if (storedOk) {
        m_loginPassword = stored.password;
    } else {
        m_loginPassword = generatedPassword();
        // Stored before the role is touched: if creating the role fails, the next run finds this
        // password and uses it again. The other way round, a role could exist with a password that
        // is written nowhere.
        InstallSettings::setDatabaseLogin(DatabaseLogin{login, m_loginPassword});
        line(QStringLiteral("Program kullanıcısının şifresi üretildi ve kurulum ayarlarına şifreli yazıldı."));
    }
    // The file holds the enciphered password: only its owner reads it.
    QFile::setPermissions(m_o.settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    try {
        // The role is left alone only when the stored password belongs to it, it exists and a
        // trial login works. If one of these fails, createProgramRole makes the role or renews it
        // with the password now in the settings.
        if (storedOk && programRoleExists(*m_admin, login) && tryOpen(serverConnection(m_o, login, m_loginPassword), nullptr, nullptr)) {
            keep(QStringLiteral("Program kullanıcısı \"%1\" (sunucu rolü)").arg(login));
            return;
        }
        const bool created = createProgramRole(*m_admin, login, m_loginPassword);
        line(created ? QStringLiteral("Program kullanıcısı \"%1\" oluşturuldu.").arg(login)
                     : QStringLiteral("Program kullanıcısı \"%1\" vardı; şifresi ve yetkileri yenilendi.").arg(login));
    } catch (const SetupError&) {
        throw;
    } catch (...) {
        throw SetupError(QStringLiteral("Program kullanıcısı \"%1\" oluşturulamadı.\r\n\r\n%2")
                             .arg(login, exceptionMessage(std::current_exception())));
    }
}

// Finds the medium's file for a database: a dump for pg_restore or a ready SQLite file, depending
// on the engine. Upper and lower case do not matter, and the first match in name order wins. An
// empty result makes firmStep start with an empty database.
QString Installer::shippedFile(const QString& database) const
{
    const QString suffix = m_o.engine == SetupEngine::Server ? QStringLiteral("dump") : QStringLiteral("db");
    const QDir data(QDir(m_o.setupFolder()).filePath(QStringLiteral("Data")));
    for (const QFileInfo& fi : data.entryInfoList(QDir::Files, QDir::Name))
        if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0 && fi.completeBaseName().compare(database, Qt::CaseInsensitive) == 0)
            return fi.absoluteFilePath();
    return {};
}

QList<SetupFirm> Installer::firmsToInstall() const
{
    // Three sources in order of precedence: the options, the medium's firm list, then the data
    // files themselves. An entry is added only when its database is not yet present, ignoring
    // case: with ACME in the options, acme.dump adds no second firm, yet shippedFile still finds
    // it for ACME.
    QList<SetupFirm> out = m_o.firms;
    auto has = [&out](const QString& db) {
        for (const SetupFirm& f : out)
            if (f.database.compare(db, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const QString data = QDir(m_o.setupFolder()).filePath(QStringLiteral("Data"));
    FirmList shipped;
    shipped.read(data);
    for (const QString& l : shipped.Lines) {
        QString name, database, server;
        splitFirmLine(l, name, database, server);
        name = name.trimmed();
        // A line without a database uses the firm's name for it.
        database = database.trimmed().isEmpty() ? name : database.trimmed();
        if (!name.isEmpty() && !has(database)) out << SetupFirm{name, database};
    }
    const QString suffix = m_o.engine == SetupEngine::Server ? QStringLiteral("dump") : QStringLiteral("db");
    for (const QFileInfo& fi : QDir(data).entryInfoList(QDir::Files, QDir::Name))
        if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0 && !has(fi.completeBaseName()))
            out << SetupFirm{fi.completeBaseName(), fi.completeBaseName()};
    // With nothing named anywhere, one firm is still set up, so the result is never empty.
    if (out.isEmpty()) out << SetupFirm{QStringLiteral("VORTA"), QStringLiteral("VORTA")};
    return out;
}

void Installer::firmStep(const SetupFirm& firm)
{
    const QString shipped = shippedFile(firm.database);
    // Records that this run began the database. It is set before the work starts, so that a
    // half-made database is cleared away below, while one that was already there is never removed.
    bool created = false;
    const QString sqlitePath = QDir(m_o.dataFolder()).filePath(firm.database + QStringLiteral(".db"));
    try {
        if (m_o.engine == SetupEngine::Embedded) {
            if (QFileInfo::exists(sqlitePath)) {
                keep(firmText(firm) + QStringLiteral(": veritabanı dosyası mevcut"));
            } else if (!shipped.isEmpty()) {
                created = true;
                copyFileAtomic(shipped, sqlitePath);
                line(firmText(firm) + QStringLiteral(": veritabanı kurulum ortamından kopyalandı."));
            } else {
                // Nothing is created at this point; bringToVersion is the first to open the path.
                created = true;
                line(firmText(firm) + QStringLiteral(": boş veritabanı oluşturuluyor..."));
            }
        } else if (firmDatabaseExists(*m_admin, firm.database)) {
            keep(firmText(firm) + QStringLiteral(": veritabanı sunucuda mevcut"));
        } else {
            created = true;
            createFirmDatabase(*m_admin, firm.database, m_o.programLogin);
            if (!shipped.isEmpty()) {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                // libpq reads the password from the environment, which keeps it out of the process
                // list and out of the command line runChecked quotes in its errors.
                env.insert(QStringLiteral("PGPASSWORD"), m_o.adminPassword);
                env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
                // --role makes the restore act as the program's login, so the restored objects
                // belong to it, and --no-owner leaves out the owners recorded in the dump.
                // --exit-on-error turns the first failed statement into a failure of the firm
                // instead of a partly filled database.
                runChecked(QStringLiteral("pg_restore"),
                           {QStringLiteral("--no-owner"), QStringLiteral("--no-acl"), QStringLiteral("--exit-on-error"),
                            QStringLiteral("--role=") + m_o.programLogin, QStringLiteral("-h"), m_o.host, QStringLiteral("-p"),
                            QString::number(m_o.port), QStringLiteral("-U"), m_o.adminUser, QStringLiteral("-d"),
                            pgDbnameConninfo(firm.database.toLower()), shipped},
                           env);
                line(firmText(firm) + QStringLiteral(": veritabanı kurulum ortamından geri yüklendi."));
            } else {
                line(firmText(firm) + QStringLiteral(": boş veritabanı oluşturuldu."));
            }
        }
        // Databases already in place come through here too, so a repeated run also upgrades
        // existing firms.
        bringToVersion(firm, created);
    } catch (...) {
        // The bare throw raises the exception being handled once more to sort it by type, so this
        // works only inside a catch block. The text is taken before the clean-up, which may raise
        // exceptions of its own.
        const QString cause = [] {
            try {
                throw;
            } catch (const SetupError& e) {
                return e.message();
            } catch (...) {
                return exceptionMessage(std::current_exception());
            }
        }();
        // A firm this run began is taken away again, so the next run starts it afresh.
        if (created) {
            if (m_o.engine == SetupEngine::Embedded) {
                // The empty suffix is the database itself, the others are SQLite's side files. One
                // left behind could be applied to a new database made under the same name.
                for (const char* s : {"", "-wal", "-shm", "-journal"}) QFile::remove(sqlitePath + QLatin1String(s));
            } else {
                // A failed removal is ignored so that the user sees the first cause. It can go
                // through m_admin because that connection is on the postgres database, and
                // PostgreSQL does not drop the one in use.
                try {
                    dropFirmDatabase(*m_admin, firm.database);
                } catch (...) {
                }
            }
        }
        throw SetupError(QStringLiteral("%1 kurulamadı.\r\n\r\n%2").arg(firmText(firm), cause));
    }
    // Reached only when the database is complete, so a failed firm is not added to the list.
    addToFirmList({firm});
}

void Installer::bringToVersion(const SetupFirm& firm, bool fresh)
{
    const ConnectionInfo ci = firmConnection(firm.database, m_o.serverField(), m_o.dataFolder());
    auto conn = std::make_unique<Database>(ci);
    conn->open();
    // The upgrade works on the data module's connection and reads the session.
    const Session before = session();
    struct Restore {
        const Session& before;
        ~Restore()
        {
            dbDeri().releaseConnection();
            session() = before;
        }
    } restore{before};
    // The reference is taken before ownership moves to the data module. It stays valid because the
    // object itself does not move, and Restore gives the connection up only after the upgrade
    // object is destroyed.
    Database& db = *conn;
    dbDeri().setConnection(std::move(conn));

    // Without the SERVIS table the version is empty. An empty version passes all three comparisons
    // below and goes on to the upgrade, which is how an empty database gets its tables.
    const QString versno = db.tableExists(QStringLiteral("SERVIS")) ? u4ServisAlanOku(QStringLiteral("VERSNO")).trimmed() : QString();
    if (versno == QLatin1String(kProgramVersion)) {
        const QString text = firmText(firm) + QStringLiteral(": sürüm %1 güncel").arg(versno);
        // A database this run has just brought in is not counted among the things kept.
        fresh ? line(text) : keep(text);
        return;
    }
    // Versions are compared as text, character by character, so they must be written in a form
    // that sorts correctly: as text, 10 comes before 9. A newer database is left alone without an
    // error, and its firm is still listed.
    if (versno > QLatin1String(kProgramVersion)) {
        keep(firmText(firm) + QStringLiteral(": sürüm %1, programdan yeni; değiştirilmedi").arg(versno));
        return;
    }
    if (!versno.isEmpty() && versno < QLatin1String(kLowestUpgradableVersion))
        throw SetupError(QStringLiteral("Sürüm %1: önce Sürüm 4 son sürümüne geçiniz").arg(versno));
    const QString sysdef = QDir(m_o.programFolder()).filePath(QStringLiteral("VXSys.db"));
    if (!QFileInfo(sysdef).isFile()) throw SetupError(QStringLiteral("Tanım dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(sysdef)));
    makeFolder(m_o.stateFolder());
    session().FirmaAdi = firm.name;
    session().OturumTarihi = u4SunucuTarih();
    line(firmText(firm) + QStringLiteral(": sürüm güncellemesi çalışıyor..."));
    DatabaseUpgrade up(db, sysdef, QDir(m_o.stateFolder()).filePath(QStringLiteral("SurumLog.txt")), QStringLiteral("99"));
    // The step's text is dropped; the callback only lets pump run during a long upgrade.
    up.showStep = [this](const QString&) {
        if (pump) pump();
    };
    // The exception reaches firmStep, which removes the database if this run began it and
    // otherwise leaves it in place.
    if (!up.Baslat())
        throw SetupError(QStringLiteral("Sürüm güncellemesi tamamlanamadı.\r\n\r\n") + lastLines(up.logLines().join(u'\n'), 10));
    line(firmText(firm) + QStringLiteral(": veritabanı %1 sürümüne getirildi.").arg(QLatin1String(kProgramVersion)));
}

void Installer::addToFirmList(const QList<SetupFirm>& firms)
{
    FirmList list;
    list.read(m_o.sharedFolder());
    bool changed = false;
    for (const SetupFirm& f : firms) {
        bool listed = false;
        for (const QString& l : list.Lines) {
            QString name, database, server;
            splitFirmLine(l, name, database, server);
            // Firms are matched by name, ignoring case, and not by database.
            listed |= name.compare(f.name, Qt::CaseInsensitive) == 0;
        }
        if (listed) {
            keep(firmText(f) + QStringLiteral(": firma listesinde"));
            continue;
        }
        list.addFirm(f.name, f.database, m_o.serverField());
        changed = true;
    }
    if (list.Users.isEmpty()) {
        list.Users << QStringLiteral("99");
        changed = true;
    }
    // The file is written only when something was added. If writing fails the database is already
    // complete, so the next run finds it in place and comes back to the list.
    if (!changed) return;
    try {
        list.write(m_o.sharedFolder());
    } catch (const std::exception& e) {
        throw SetupError(QStringLiteral("Firma listesi yazılamadı.\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

// Returns 0 on success and 1 on any failure. Marks are printed as "[X] Vorta BYS" with the report
// lines indented below them; flushing after every line keeps a log read through a pipe up to date.
// No pump is set, as there is no window to serve.
int runUnattended(const SetupOptions& options, FILE* out, FILE* err)
{
    Installer in(options);
    const QStringList rows = Installer::rowTexts(options.engine);
    auto print = [out](const QString& s) {
        fputs((s + u'\n').toUtf8().constData(), out);
        fflush(out);
    };
    in.onMark = [&](int row, const QString& m) { print(QStringLiteral("[%1] %2").arg(m, rows.value(row))); };
    in.onLine = [&](const QString& s) { print(QStringLiteral("    ") + s); };
    try {
        in.run();
        return 0;
    } catch (const SetupError& e) {
        // message() is copied first because replace() changes the string in place; its CR LF
        // become plain line feeds for the terminal.
        fputs((QStringLiteral("Hata: ") + QString(e.message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n').toUtf8().constData(), err);
    } catch (...) {
        fputs((QStringLiteral("Hata: ") + exceptionMessage(std::current_exception()) + u'\n').toUtf8().constData(), err);
    }
    fflush(err);
    return 1;
}

} // namespace vx
