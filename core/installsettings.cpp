/*
 * Reads and writes the installation's INI file, opening it anew for each call instead of keeping
 * values in memory. Every access asks InstallSettings::path() for the file, so an override set
 * with setPath must come before the first read that should see it. Passwords pass through encipher
 * on the way in and decipher on the way out, both with the three cipher numbers held in the same
 * file. Changing those numbers therefore makes passwords already stored unreadable until they are
 * set again.
 */
#include "core/installsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

// Guards pathOverride(). It is not recursive, so code that holds it must not call path() or
// setPath().
QMutex& pathMutex()
{
    static QMutex m;
    return m;
}

QString& pathOverride()
{
    static QString p;
    return p;
}

const QString kMultiplier = QStringLiteral("Cipher/Multiplier");
const QString kAddend = QStringLiteral("Cipher/Addend");
const QString kStartKey = QStringLiteral("Cipher/StartKey");
const QString kDbLogin = QStringLiteral("Database/Login");
const QString kDbPassword = QStringLiteral("Database/Password");
const QString kBoundLogins = QStringLiteral("DatabaseLogins");
const QString kSysDefPassword = QStringLiteral("SystemDefinition/Password");
const QString kAdminPassword = QStringLiteral("Administrator/InitialPassword");
const QString kRateUrl = QStringLiteral("ExchangeRates/Url");
const QString kCalculator = QStringLiteral("Programs/Calculator");
const QString kInternet = QStringLiteral("Programs/Internet");
const QString kCustomerServiceUrl = QStringLiteral("WebServices/CustomerServiceUrl");
const QString kSmsSurveyUrl = QStringLiteral("WebServices/SmsSurveyUrl");
const QString kSmsSurveyVendor = QStringLiteral("WebServices/SmsSurveyVendor");

// Unlike the DatabaseLogin that databaseLogin() returns, the one in here must never be handed out
// without decipher.
struct BoundLogin {
    QString server, database;
    DatabaseLogin login; // password enciphered, as in the file
};

// A missing key gives the fallback, but a key with an unusable value throws: 65535 is accepted,
// while 65536, "-1" and an empty value are refused. Going on with the default would run the cipher
// with other numbers than the file asks for and yield wrong passwords without any error.
std::uint16_t keyWord(const QString& key, std::uint16_t fallback)
{
    QSettings s(InstallSettings::path(), QSettings::IniFormat);
    if (!s.contains(key)) return fallback;
    bool ok = false;
    const uint v = s.value(key).toString().trimmed().toUInt(&ok);
    if (!ok || v > 0xFFFF)
        throw std::runtime_error(
            QStringLiteral("Kurulum ayarı geçersiz: %1 (%2)").arg(key, QDir::toNativeSeparators(InstallSettings::path())).toStdString());
    return std::uint16_t(v);
}

// The fallback stands in only for a missing key; a key present with an empty value returns the
// empty text. A value typed by hand that contains a comma must be quoted, because QSettings
// otherwise reads it as a list, which toString turns into an empty text.
QString readText(const QString& key, const QString& fallback = QString())
{
    QSettings s(InstallSettings::path(), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

// setValue reports no failure, so a full disk or a read-only file shows only in the status after
// sync. Every writer here ends with this call.
void sync(QSettings& s)
{
    s.sync();
    if (s.status() != QSettings::NoError)
        throw std::runtime_error(
            QStringLiteral("Kurulum ayarları yazılamadı: %1").arg(QDir::toNativeSeparators(s.fileName())).toStdString());
}

void writeValues(const QList<std::pair<QString, QString>>& values)
{
    const QString file = InstallSettings::path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    for (const auto& [key, value] : values) s.setValue(key, value);
    sync(s);
}

// QSettings numbers array entries from 1 in the file, so index 0 is read from "DatabaseLogins/1".
// A file without the array gives a count of 0 and an empty list.
QList<BoundLogin> readBoundLogins()
{
    QSettings s(InstallSettings::path(), QSettings::IniFormat);
    QList<BoundLogin> r;
    const int n = s.beginReadArray(kBoundLogins);
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        r.append({s.value(QStringLiteral("Server")).toString(), s.value(QStringLiteral("Database")).toString(),
                  {s.value(QStringLiteral("Login")).toString(), s.value(QStringLiteral("Password")).toString()}});
    }
    s.endArray();
    return r;
}

// toUpper does not follow the system language, so "i" becomes "I" even on a Turkish system and
// "demo" matches "DEMO". The server is compared as text: "host" and "host:5432" are two different
// entries.
bool boundTo(const BoundLogin& b, const QString& server, const QString& database)
{
    return b.server.toUpper() == server.toUpper() && b.database.toUpper() == database.toUpper();
}

} // namespace

QString InstallSettings::path()
{
    {
        // The returned copy is made before the lock is released, so a setPath in another thread
        // cannot change the text while it is being copied.
        QMutexLocker lock(&pathMutex());
        if (!pathOverride().isEmpty()) return pathOverride();
    }
    const QString home = QDir::fromNativeSeparators(qEnvironmentVariable("VX5_HOME")).trimmed();
    if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("vx5.conf"));
    // AppConfigLocation of "Vorta"/"Vortanix5", built by hand so that it does not depend on
    // the names the running program (a test, vxsetup) gave its QCoreApplication.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vorta/Vortanix5/vx5.conf");
}

// An empty name removes the override, and path() goes back to VX5_HOME or the user's configuration
// folder.
void InstallSettings::setPath(const QString& file)
{
    QMutexLocker lock(&pathMutex());
    pathOverride() = file;
}

std::uint16_t InstallSettings::cipherMultiplier() { return keyWord(kMultiplier, kDefaultMultiplier); }
std::uint16_t InstallSettings::cipherAddend() { return keyWord(kAddend, kDefaultAddend); }
std::uint16_t InstallSettings::cipherStartKey() { return keyWord(kStartKey, kDefaultStartKey); }

TSecurity InstallSettings::cipher() { return TSecurity(cipherMultiplier(), cipherAddend()); }

QString InstallSettings::encipher(const QString& clear) { return cipher().Sifrele(clear, cipherStartKey()); }
QString InstallSettings::decipher(const QString& hex) { return cipher().SifreCoz(hex, cipherStartKey()); }

DatabaseLogin InstallSettings::databaseLogin()
{
    return {readText(kDbLogin, QStringLiteral("99")), decipher(readText(kDbPassword))};
}

// The first matching entry wins; a firm without its own entry uses the general login.
DatabaseLogin InstallSettings::databaseLogin(const QString& server, const QString& database)
{
    for (const BoundLogin& b : readBoundLogins())
        if (boundTo(b, server, database)) return {b.login.name, decipher(b.login.password)};
    return databaseLogin();
}

void InstallSettings::setDatabaseLogin(const DatabaseLogin& login)
{
    writeValues({{kDbLogin, login.name}, {kDbPassword, encipher(login.password)}});
}

void InstallSettings::setDatabaseLogin(const QString& server, const QString& database, const DatabaseLogin& login)
{
    QList<BoundLogin> all = readBoundLogins();
    // Enciphering comes before the file is touched, so an invalid cipher number throws while the
    // old entries are still in place. The other entries keep their enciphered text as read and are
    // written back unchanged.
    const BoundLogin entry{server, database, {login.name, encipher(login.password)}};
    auto it = std::find_if(all.begin(), all.end(), [&](const BoundLogin& b) { return boundTo(b, server, database); });
    if (it != all.end()) *it = entry;
    else all.append(entry);

    const QString file = path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    // The whole array is written again, so its old keys are removed first and none of them can
    // survive beside the new ones.
    s.remove(kBoundLogins);
    s.beginWriteArray(kBoundLogins, int(all.size()));
    for (int i = 0; i < all.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("Server"), all[i].server);
        s.setValue(QStringLiteral("Database"), all[i].database);
        s.setValue(QStringLiteral("Login"), all[i].login.name);
        s.setValue(QStringLiteral("Password"), all[i].login.password);
    }
    s.endArray();
    sync(s);
}

QString InstallSettings::systemDefinitionPassword() { return decipher(readText(kSysDefPassword)); }
void InstallSettings::setSystemDefinitionPassword(const QString& password) { writeValues({{kSysDefPassword, encipher(password)}}); }

QString InstallSettings::initialAdminPassword() { return decipher(readText(kAdminPassword)); }
void InstallSettings::setInitialAdminPassword(const QString& password) { writeValues({{kAdminPassword, encipher(password)}}); }

QString InstallSettings::exchangeRateUrl()
{
    return readText(kRateUrl, QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.html"));
}

// Text that is not a number and negative values give the default instead of an error; 0 is a valid
// setting and is returned as 0.
qint64 InstallSettings::storedFileLimit()
{
    bool ok = false;
    const qint64 n = readText(QStringLiteral("Documents/StoredFileLimit"), QString::number(kDefaultStoredFileLimit))
                         .trimmed()
                         .toLongLong(&ok);
    return ok && n >= 0 ? n : kDefaultStoredFileLimit;
}

void InstallSettings::setStoredFileLimit(qint64 bytes)
{
    QSettings s(InstallSettings::path(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Documents/StoredFileLimit"), QString::number(bytes));
    sync(s);
}

int InstallSettings::backupsKept()
{
    bool ok = false;
    const int n = readText(QStringLiteral("Backup/Keep"), QStringLiteral("5")).trimmed().toInt(&ok);
    // " 7 " gives 7 and "0" gives 0, while "-3" and "abc" give 5.
    return ok && n >= 0 ? n : 5;
}

void InstallSettings::setBackupsKept(int n) { writeValues({{QStringLiteral("Backup/Keep"), QString::number(n)}}); }

QString InstallSettings::calculatorProgram() { return readText(kCalculator, QStringLiteral("gnome-calculator")); }

QString InstallSettings::internetAddress() { return readText(kInternet, QStringLiteral("https://www.google.com.tr")); }

QString InstallSettings::customerServiceUrl() { return readText(kCustomerServiceUrl, QString()); }

QString InstallSettings::smsSurveyUrl() { return readText(kSmsSurveyUrl, QString()); }

QString InstallSettings::smsSurveyVendor() { return readText(kSmsSurveyVendor, QString()); }

QString InstallSettings::printCommand() { return readText(QStringLiteral("Printing/Command"), QStringLiteral("lp -o raw")); }
QString InstallSettings::printQueue() { return readText(QStringLiteral("Printing/Queue"), QString()); }
QString InstallSettings::printerPort() { return readText(QStringLiteral("Printing/Port"), QStringLiteral("/dev/lp0")); }
// Tells a port set in the file from the default: with no key, printerPort() still returns
// "/dev/lp0" but this is false.
bool InstallSettings::printerPortNamed() { return !readText(QStringLiteral("Printing/Port"), QString()).trimmed().isEmpty(); }

void InstallSettings::setPrinting(const QString& command, const QString& queue, const QString& port)
{
    writeValues({{QStringLiteral("Printing/Command"), command}, {QStringLiteral("Printing/Queue"), queue},
                 {QStringLiteral("Printing/Port"), port}});
}

} // namespace vx
