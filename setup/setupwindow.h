#pragma once
#include "setup/drives.h"
#include "setup/setupoptions.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;

namespace vx {

// The setup's one window: the agreement, the install type and location, and the progress
// list, as three pages without tabs.
class SetupWindow : public QDialog {
    Q_OBJECT
public:
    // `options` carries the medium and any values given on the command line.
    explicit SetupWindow(SetupOptions options, QWidget* parent = nullptr);

    QStackedWidget* pages;
    QLabel* logo;
    // Agreement page
    QTextEdit* agreement;
    QRadioButton* rbKabul;
    QRadioButton* rbRet;
    QPushButton* btnCikis;
    QPushButton* btnIleri;
    // Location page
    QRadioButton* rbSunucu;
    QRadioButton* rbGomulu;
    QGroupBox* gbYer;
    QButtonGroup* drivesGroup;
    QLabel* lblProgram;
    QLabel* lblVeri;
    QGroupBox* gbSunucu;
    QLineEdit* edtSunucu;
    QLineEdit* edtYonetici;
    QLineEdit* edtSifre;
    QPushButton* btnGeri;
    QPushButton* btnYukle;
    // Progress page
    QTableWidget* progress;
    QPlainTextEdit* log;
    QPushButton* btnBitti;

    void setDrives(const QList<DriveItem>& drives, int chosen);
    void btnIleriClick();
    void btnGeriClick();
    void btnYukleClick();
    void btnBittiClick() { accept(); }
    // Shows the progress page with the rows of the engine, the first one running.
    void startProgress(SetupEngine engine);
    void setMark(int row, const QString& mark);
    // The options the pages hold now; raises a SetupError for a bad server address.
    SetupOptions chosenOptions() const;
    bool running() const { return m_running; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* agreementPage();
    QWidget* locationPage();
    QWidget* progressPage();
    void driveChosen(int index);
    void typeChosen();
    void showFolders();

    SetupOptions m_o;
    QList<DriveItem> m_drives;
    QVBoxLayout* m_driveLayout = nullptr;
    bool m_running = false;
};

} // namespace vx
