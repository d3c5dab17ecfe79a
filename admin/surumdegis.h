#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/surumyukselt.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace vx {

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
    bool finished() const { return m_tamam; }
    DatabaseUpgrade& upgrade() { return *m_surum; }

    static QString definitionFile(); // VXSys.db beside the program
    static QString logFile();   // SurumLog.txt in the user's local data folder

    void done(int r) override; // FormClose

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // FormKeyDown

private:
    void build();
    std::unique_ptr<DatabaseUpgrade> m_surum;
    bool m_tamam = false;
    bool m_calisiyor = false;
};

// Shows the upgrade window through the dialog host; its modal result.
int openUpgradeWindow(const QString& KullaniciKodu);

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
bool showChangedTablesList(QStringList& tables);

// The first program argument, upper-cased, is "/VERS".
bool versArgument();

} // namespace vx
