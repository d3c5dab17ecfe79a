#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/seam.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace vx {

class Database;

// Yes when the session's firm database (dbDeri().DBConn) has the table (or view).
bool u4TabloVarmi(const QString& TableName);

// --- Default data around the upgrade ----------------------------------------------
// Before the tables are compared the upgrade runs u4SurumOncesiDuzelt; after the system
// tables and views are copied, varsayilanVerileriYukle (the seeding, rights, boards,
// chart of accounts and fixes, in their order). oncekiSurum is SERVIS.VERSNO as it stood
// before the run, blank when there was none. Errors after the rebuild stop the upgrade
// before the version is stamped.
enum class VarsayilanVeriAsamasi { SurumOncesi, SurumSonrasi };
// Its default runs those routines; a test installs another (a run of the schema alone).
Seam<void(VarsayilanVeriAsamasi asama, const QString& oncekiSurum)>& defaultDataSeam();

// The database upgrade without its window: compares every table of the definition file
// with the firm's dictionary and schema, rebuilds the changed ones keeping their rows,
// copies the system tables and views, seeds the default data and stamps the version.
class SurumDegisim {
public:
    using LogFn = std::function<void(const QString& line, bool label, bool box)>;
    using ProgressFn = std::function<void(int position, int maximum)>;

    SurumDegisim(Database& db, QString sysPath, QString logPath, QString userCode, LogFn log = {},
                 ProgressFn progress = {});
    ~SurumDegisim();
    SurumDegisim(const SurumDegisim&) = delete;
    SurumDegisim& operator=(const SurumDegisim&) = delete;

    // The label alone (the row copy shows its step without logging it); the window
    // also lets pending events run here.
    std::function<void(const QString& text)> EtiketYaz;
    // The list of changed tables for the user to edit (/VERS); no cancels the run.
    std::function<bool(QStringList& tables)> DegisenTablolariGoster;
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
    const QStringList& logSatirlari() const { return m_log; }
    // Past the file check with the definition file open: the run has changed things.
    bool basladi() const { return m_basladi; }
    // The user cancelled the list of changed tables.
    bool listeIptal() const { return m_listeIptal; }
    const QString& kullaniciKodu() const { return m_user; }

    // The connection to the definition file, opened on first use.
    Database& SysBaglanti();

private:
    void servisDamgala();
    void logKaydet();
    void ilerleme(int position, int maximum);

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

// "Sürüm Güncelleme": the upgrade window the login opens modally. Its result is mrOk
// only after a finished run.
class Tfsurumdegis : public QDialog {
    Q_OBJECT
public:
    // On the session's connection, with VXSys.db from the program folder.
    explicit Tfsurumdegis(const QString& KullaniciKodu, QWidget* parent = nullptr);
    Tfsurumdegis(Database& db, const QString& sysPath, const QString& logPath, const QString& KullaniciKodu,
                 QWidget* parent = nullptr);
    ~Tfsurumdegis() override;

    QToolButton* tbBaslat;
    QToolButton* tbCikis;
    QLabel* lblTableName;
    QProgressBar* prGenelBar;
    QPlainTextEdit* memoLog;

    void FormShow();
    void tbBaslatClick();
    void tbCikisClick();
    bool tamamlandi() const { return m_tamam; }
    SurumDegisim& surum() { return *m_surum; }

    static QString tanimDosyasi(); // VXSys.db beside the program
    static QString logDosyasi();   // SurumLog.txt in the user's local data folder

    void done(int r) override; // FormClose

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // FormKeyDown

private:
    void build();
    std::unique_ptr<SurumDegisim> m_surum;
    bool m_tamam = false;
    bool m_calisiyor = false;
};

// Shows the upgrade window through the dialog host; its modal result.
int surumdegisAc(const QString& KullaniciKodu);

// "Versiyon değişikliğine uğrayan tablolar": the computed list (Memo2) for the user to edit (Memo1).
class Tfverstable : public QDialog {
    Q_OBJECT
public:
    explicit Tfverstable(QWidget* parent = nullptr);

    QToolButton* tbDefault;
    QToolButton* tbDevam;
    QToolButton* tbCikis;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;

    void FormShow();
    void tbDefaultClick();
    void tbDevamClick();
    void tbCikisClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows Tfverstable with the list; on mrOk the list becomes the lines of Memo1.
bool verstableGoster(QStringList& tables);

// The first program argument, upper-cased, is "/VERS".
bool versParametresi();

} // namespace vx
