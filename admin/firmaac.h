#pragma once
#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;
class QToolButton;

namespace vx {

class DatabaseServer;

// "Firma ve Kullanıcı Oluşturma Ekranı": a new, empty firm database on a server (the first
// login into it runs the upgrade), and the program's login on that server. The server's
// administrator logs in for each action; nothing of that login is kept.
class Tffirmaac : public QDialog {
    Q_OBJECT
public:
    explicit Tffirmaac(QWidget* parent = nullptr);
    ~Tffirmaac() override;

    QLineEdit* edtFirma;
    QLineEdit* edtServerName;
    QToolButton* ToolButton5;  // "&Firma Oluştur"
    QToolButton* btnKullanici; // "&SQL Kullanıcısı Aç"
    QToolButton* ToolButton4;  // "Çıkış"

    // Yes when the database was created (the dialog then closes with OK).
    bool ToolButton5Click();
    bool btnKullaniciClick();
    void ToolButton4Click() { reject(); }
    QString createdFirm() const { return m_created; }

    // Opens the dialog modally; the new firm's name, or "" when none was created.
    static QString Ac();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Connects as the administrator to the typed server; the message and null on failure,
    // null without a message when the login was cancelled.
    std::unique_ptr<DatabaseServer> connectServer(const QString& firm);
    void serverChanged();
    QString m_created;
    bool m_userCreated = false;
};

} // namespace vx
