#pragma once
#include "core/u4crypto.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace vx {

// The installation settings: one file for the machine, kept outside the firm databases,
// read afresh on every call so that an edit takes effect at the next use.
//
// File: $VX5_HOME/vx5.conf when VX5_HOME is set, else vx5.conf in the application config
// folder of organisation "Vorta", application "Vortanix5" (~/.config/Vorta/Vortanix5/vx5.conf).
// Format: QSettings IniFormat, UTF-8. A missing key takes the default given here.
//
//   [Cipher]            key triple of TSecurity; changing it makes every stored secret unreadable
//   Multiplier=52845    16-bit words, 0..65535
//   Addend=22719
//   StartKey=12345
//
//   [Database]          login with which the program connects to every firm database
//   Login=99
//   Password=           enciphered (TSecurity with the triple above); default empty
//
//   [DatabaseLogins]    optional pairs bound to one server and database (compared in upper
//   size=1              case); such a pair wins over [Database] for that firm
//   1\Server=...
//   1\Database=...
//   1\Login=...
//   1\Password=...      enciphered
//
//   [SystemDefinition]
//   Password=           password of the system-definition file, enciphered; default empty
//
//   [Administrator]
//   InitialPassword=    password of user "99" when an upgrade creates him, enciphered;
//                       default empty, which stores an empty password
//
//   [ExchangeRates]
//   Url=https://www.tcmb.gov.tr/kurlar/today.html     the central bank's daily rate page
//
//   [Programs]
//   Calculator=gnome-calculator
//   Internet=https://www.google.com.tr
//
//   [Backup]
//   Keep=5              older backups of a job kept under dated names beside the current one
//
//   [WebServices]       outside SOAP services; no defaults, empty until the installation sets them
//   CustomerServiceUrl= endpoint of the customer's database service
//   SmsSurveyUrl=       endpoint of the SMS survey service
//   SmsSurveyVendor=    the survey vendor's web address; its namespace is this + "/SmsSurvey"
//
//   [Documents]
//   StoredFileLimit=52428800   bytes; a larger file is refused before it is read into a
//                       document's stored file (0: no limit but the database's)
//
//   [Printing]          the character routes of the line printer
//   Command=lp -o raw   copies the page file to the printer; run without a shell, the file last
//   Queue=              a queue name, handed to the command as "-d <queue>"; empty: its default
//   Port=/dev/lp0       the parallel-port device of the direct route; documents take it only
//                       when the file names one, else the command
//
// Accessors return secrets in clear; none of them is ever logged or put into an error text.
// A key triple word that is not a number in 0..65535 raises an error naming the key.

struct DatabaseLogin {
    QString name;
    QString password;
};

class InstallSettings {
public:
    static constexpr std::uint16_t kDefaultMultiplier = 52845;
    static constexpr std::uint16_t kDefaultAddend = 22719;
    static constexpr std::uint16_t kDefaultStartKey = 12345;

    static QString path();
    // Points every reader and writer at another file; an empty name restores the default.
    static void setPath(const QString& file);

    static std::uint16_t cipherMultiplier();
    static std::uint16_t cipherAddend();
    static std::uint16_t cipherStartKey();
    static TSecurity cipher();
    // TSecurity with the installation's triple: for every stored secret of the system.
    static QString encipher(const QString& clear);
    static QString decipher(const QString& hex);

    static DatabaseLogin databaseLogin();
    // The pair bound to this server and database when there is one, else the default pair.
    static DatabaseLogin databaseLogin(const QString& server, const QString& database);
    static void setDatabaseLogin(const DatabaseLogin& login);
    // Adds a bound pair, or replaces the one bound to the same server and database.
    static void setDatabaseLogin(const QString& server, const QString& database, const DatabaseLogin& login);

    static QString systemDefinitionPassword();
    static void setSystemDefinitionPassword(const QString& password);

    static QString initialAdminPassword();
    static void setInitialAdminPassword(const QString& password);

    static QString exchangeRateUrl();
    static QString calculatorProgram();
    // The page the "İnternet" button opens.
    static QString internetAddress();

    // How many older backups of a job stay beside its current one (0 keeps none).
    static int backupsKept();
    static void setBackupsKept(int n);

    static constexpr qint64 kDefaultStoredFileLimit = 50LL * 1024 * 1024;
    static qint64 storedFileLimit();
    static void setStoredFileLimit(qint64 bytes);

    static QString customerServiceUrl();
    static QString smsSurveyUrl();
    static QString smsSurveyVendor();

    static QString printCommand();
    static QString printQueue();
    static QString printerPort();
    // Whether the file names a port device: documents then go straight to it.
    static bool printerPortNamed();
    static void setPrinting(const QString& command, const QString& queue, const QString& port);
};

} // namespace vx
