#pragma once
#include "core/seam.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

class Database;

// Yes when the session's firm database (dbDeri().DBConn) has the table (or view).
bool u4TabloVarmi(const QString& TableName);

// A first upgrade (a database without SERVIS) marks the database with a table of its own
// before it changes anything and drops the mark when it stamps the version, in the same
// transaction: a mark found later is a first upgrade that was interrupted, and the next
// login runs it again.
inline constexpr auto kFirstUpgradeMark = "VX_FIRST_UPGRADE";
bool firstUpgradePending(Database& db);
// The name under which upgrades of one database are serialised (DatabaseLock).
inline constexpr auto kUpgradeLockName = "vx.upgrade";

// --- Default data around the upgrade ----------------------------------------------
// Before the tables are compared the upgrade runs u4SurumOncesiDuzelt; after the system
// tables and views are copied, loadDefaultData (the seeding, rights, boards,
// chart of accounts and fixes, in their order). oncekiSurum is SERVIS.VERSNO as it stood
// before the run, blank when there was none. Errors after the rebuild stop the upgrade
// before the version is stamped.
enum class DefaultDataStage { BeforeRebuild, AfterRebuild };
// Its default runs those routines; a test installs another (a run of the schema alone).
Seam<void(DefaultDataStage asama, const QString& oncekiSurum)>& defaultDataSeam();

// The database upgrade without its window: compares every table of the definition file
// with the firm's dictionary and schema, rebuilds the changed ones keeping their rows,
// copies the system tables and views, seeds the default data and stamps the version.
class DatabaseUpgrade {
public:
    using LogFn = std::function<void(const QString& line, bool label, bool box)>;
    using ProgressFn = std::function<void(int position, int maximum)>;

    DatabaseUpgrade(Database& db, QString sysPath, QString logPath, QString userCode, LogFn log = {},
                 ProgressFn progress = {});
    ~DatabaseUpgrade();
    DatabaseUpgrade(const DatabaseUpgrade&) = delete;
    DatabaseUpgrade& operator=(const DatabaseUpgrade&) = delete;

    // The label alone (the row copy shows its step without logging it); the window
    // also lets pending events run here.
    std::function<void(const QString& text)> showStep;
    // The list of changed tables for the user to edit (/VERS); no cancels the run.
    std::function<bool(QStringList& tables)> editChangedTables;
    // The firm name for a firm record that the upgrade appends (its key is required).
    QString FirmaAdi;

    // The whole run; yes when it finished. Errors after the rebuild reach the caller.
    bool Baslat();

    void LogYaz(const QString& Mesaj, bool Etiket, bool Kutu);
    void SistemTablosuKontrol(const QString& Tablo, QString& Mesaj, bool& Hata);
    void TabloKarsilastir(const QString& Tablo, const QString& LogDosya);
    bool SurumFarklariniUygula();
    void TabloOlustur(const QString& SozlukAdi, const QString& Tablo, bool LogTablosu);
    void VeriAktar(const QString& Kaynak, const QString& Hedef);
    void SysDegerOku(const QString& Tablo, const QString& Ifade, QString& Deger, const QString& Sart);
    int SysKayitSayisi(const QString& Tablo, const QString& Sart);

    QStringList DegisenTablolar;
    const QStringList& logLines() const { return m_log; }
    // Past the file check with the definition file open: the run has changed things.
    bool started() const { return m_basladi; }
    // The user cancelled the list of changed tables.
    bool listCancelled() const { return m_listeIptal; }
    const QString& kullaniciKodu() const { return m_user; }

    // The connection to the definition file, opened on first use.
    Database& SysBaglanti();

private:
    void stampFirmRecord();
    void saveLog();
    void progress(int position, int maximum);

    Database& m_db;
    QString m_sysPath;
    QString m_logPath;
    QString m_user;
    LogFn m_logFn;
    ProgressFn m_progressFn;
    std::unique_ptr<Database> m_sys;
    QStringList m_log;
    bool m_basladi = false;
    bool m_listeIptal = false;
};

// The oldest version that can be upgraded (the program's own is core/version.h).
inline constexpr auto kLowestUpgradableVersion = "4.99999998";

} // namespace vx
