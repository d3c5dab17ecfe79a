#pragma once
#include "core/firmlist.h"
#include "core/seam.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class Database;

// The connection dialog of a firm that is not in the list.
class Tfaliasgir : public QDialog {
    Q_OBJECT
public:
    explicit Tfaliasgir(QWidget* parent = nullptr);
    QLabel* lblAlias;
    QLineEdit* Edit2; // "Database Adı"
    QLineEdit* Edit1; // "Sql Server Adı"
    void ToolButton2Click() { done(QDialog::Accepted); }
    void ToolButton3Click() { done(QDialog::Rejected); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// The login dialog "Kullanıcı Bilgileri".
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);
    ~TLoginForm() override;

    QComboBox* edtFirma;
    QComboBox* edtUserName;
    QLineEdit* edtPassWord;
    QPushButton* BtnTamam;
    QPushButton* BtnVazgec;
    QLabel* lbl_prgadi;
    FirmList Liste;
    Tfaliasgir* aliasDialog = nullptr; // while the connection dialog is open

    void FormShow();
    // One login attempt; true when a user was accepted (the dialog then closes).
    bool BtnTamamClick();
    void BtnVazgecClick() { reject(); }
    bool FirmaBaglantiSor(QString& firm, QString& database, QString& server);
    void GirisAlanlariniAc(bool enabled);

    // The connection the attempt opened; handed to the data module on success.
    std::unique_ptr<Database> takeConnection();
    bool accepted() const { return m_accepted; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool attempt();
    std::unique_ptr<Database> m_conn;
    bool m_accepted = false;
};

// What the login calls outside itself (core/seam.h); the defaults are the real ones.
struct LoginSeams {
    LoginSeams();
    // Runs the database upgrade for the user; true when it finished.
    Seam<bool(const QString& userCode)> runUpgrade;
    // Ends the program (an upgrade running elsewhere, an upgrade not finished).
    Seam<void()> endProgram;
    // Ctrl+F11: the firm creation dialog; returns the new firm's name or "".
    Seam<QString()> createFirm;
    // Shows the login dialog modally.
    Seam<int(TLoginForm&)> showDialog;
    // Runs once a user is accepted, on the new connection: the user's stale record locks
    // are deleted and the colour theme is loaded.
    Seam<void()> sessionStarted;
};
LoginSeams& loginSeams();

// The login sequence; afterwards KullaniciKodu is set, or blank when nobody logged in.
// A cancelled change of user keeps the previous firm and user connected.
void LoginFrmAc(bool first);

// Whether a typed password matches the stored one: a salted hash, or a password kept in
// the old reversible cipher (by databases of earlier versions); empty matches empty.
bool passwordMatches(const QString& stored, const QString& typed);


} // namespace vx
