/*
 * Creates a firm's database on a chosen server, or the login under which the program works there.
 * Both actions read the server name, get an open administrator connection from connectServer and
 * do their work on it; a null connection ends the action, since the user has already cancelled or
 * seen the error. Creating a firm closes the dialog with success, while creating a login leaves it
 * open so that a firm can follow. Ac runs the whole dialog modally and hands back the new firm's
 * name.
 */
#include "admin/firmaac.h"

#include "core/firmlist.h"
#include "framework/plainform.h"
#include "framework/gradientbar.h"
#include "core/programrole.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/folders.h"
#include "framework/guarded.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {
// Serves twice: as the database to connect to when no firm is given, and as the user name offered
// in the login question. PostgreSQL servers customarily have both under this name.
constexpr auto kAdminDatabase = "postgres";
}

Tffirmaac::Tffirmaac(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ffirmaac"));
    setWindowTitle(QStringLiteral("Firma ve Kullanıcı Oluşturma Ekranı"));
    resize(430, 170);
    setListColour(*this);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    const QSize buttonSize(110, 44);
    ToolButton5 = bar->addTextButton("ToolButton5", QStringLiteral("&Firma Oluştur"), buttonSize);
    btnKullanici = bar->addTextButton("btnKullanici", QStringLiteral("&SQL Kullanıcısı Aç"), buttonSize);
    ToolButton4 = bar->addTextButton("ToolButton4", QStringLiteral("Çıkış"), buttonSize);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    edtFirma = new QLineEdit(panel);
    edtFirma->setObjectName(QStringLiteral("edtFirma"));
    edtServerName = new QLineEdit(panel);
    edtServerName->setObjectName(QStringLiteral("edtServerName"));
    grid->addWidget(new QLabel(QStringLiteral("Firma Adı"), panel), 0, 0);
    grid->addWidget(edtFirma, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("SQL Server Adı"), panel), 1, 0);
    grid->addWidget(edtServerName, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    stackBarOverPanel(*this, bar, panel);

    connect(ToolButton5, &QToolButton::clicked, this, guarded([this] { ToolButton5Click(); }));
    connect(btnKullanici, &QToolButton::clicked, this, guarded([this] { btnKullaniciClick(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
    connect(edtServerName, &QLineEdit::textChanged, this, guarded([this] { serverChanged(); }));
}

Tffirmaac::~Tffirmaac() = default;

// A file of the embedded engine has no logins of its own.
void Tffirmaac::serverChanged()
{
    // After a login has been created the button stays off for the life of the dialog, whatever
    // server is typed next.
    btnKullanici->setEnabled(!m_userCreated && !isEmbeddedServer(edtServerName->text().trimmed()));
}

// Returns an open server or null. Cancelling either question gives null silently, while an error
// is shown here, so callers add no message of their own. An empty firm connects through
// kAdminDatabase.
std::unique_ptr<DatabaseServer> Tffirmaac::connectServer(const QString& firm)
{
    const QString serverName = edtServerName->text().trimmed();
    std::unique_ptr<DatabaseServer> server;
    try {
        const ConnectionInfo ci = firmConnection(firm.isEmpty() ? QString::fromLatin1(kAdminDatabase) : firm, serverName,
                                                 firmDataFolder(session().GenelKlasor));
        // Built without credentials just to learn whether this kind of server has logins; if it
        // has, the object is replaced below by one that carries the answers.
        server = std::make_unique<DatabaseServer>(DatabaseServer::serverOf(ci, QString(), QString()));
        if (server->hasLogins()) {
            // The administrator's login is asked every time and kept nowhere.
            QString user = QString::fromLatin1(kAdminDatabase), password;
            if (!dialogHost().input(QStringLiteral("Bağlantı"), QStringLiteral("Kullanıcı Adı"), user, false)) return nullptr;
            if (!dialogHost().input(QStringLiteral("Bağlantı"), QStringLiteral("Şifre"), password, true)) return nullptr;
            // The user name is trimmed but the password is not, since blanks may belong to it.
            server = std::make_unique<DatabaseServer>(DatabaseServer::serverOf(ci, user.trimmed(), password));
        } else {
            // A server without logins keeps its databases in this folder, which has to exist
            // before the opening.
            forceDirectories(firmDataFolder(session().GenelKlasor));
        }
        server->open();
    } catch (...) {
        u4Uyari(QStringLiteral("Bağlantı kurulamadı\r\n") + exceptionMessage(std::current_exception()));
        return nullptr;
    }
    return server;
}

// Returns true only when the database was created. Each earlier exit leaves the dialog open with
// the typed values, so the user can correct them and try again.
bool Tffirmaac::ToolButton5Click()
{
    setResult(0);
    const QString serverName = edtServerName->text().trimmed();
    const QString firm = edtFirma->text().trimmed();
    if (serverName.isEmpty() || firm.isEmpty()) {
        u4Uyari(QStringLiteral("Eksik bilgi girilmiş"));
        return false;
    }
    auto server = connectServer(firm);
    if (!server) return false;
    // Asked after the connection is open, so the user confirms only for a server that could be
    // reached.
    if (u4Mesaj(QStringLiteral("Server Adı = ") + serverName + QStringLiteral("\r\n") + QStringLiteral("Database Adı = ") + firm
                    + QStringLiteral("\r\n\r\n") + QStringLiteral("Devam etmek istediğinize emin misiniz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        return false;
    try {
        // The program's login owns the new database, so that its upgrade may build it.
        const DatabaseLogin login = InstallSettings::databaseLogin(serverName, firm);
        // The role must exist before create names it as owner. A role already there is used as it
        // is, so a second firm with the same login does not make it again; a server without logins
        // skips this step.
        if (server->hasLogins() && !programRoleExists(*server->admin(), login.name))
            createProgramRole(*server->admin(), login.name, login.password);
        server->create(firm, login.name);
    } catch (...) {
        u4Uyari(QStringLiteral("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n")
                + exceptionMessage(std::current_exception()));
        return false;
    }
    u4Uyari(QStringLiteral("Firma oluşturuldu"));
    m_created = firm;
    accept();
    return true;
}

bool Tffirmaac::btnKullaniciClick()
{
    const QString serverName = edtServerName->text().trimmed();
    if (serverName.isEmpty()) {
        u4Uyari(QStringLiteral("SQL Server adı girilmemiş"));
        return false;
    }
    // No firm is passed because a login belongs to the whole server and not to one database.
    auto server = connectServer(QString());
    if (!server) return false;
    try {
        // The button is disabled for an embedded server, but the check also covers a direct call.
        // Thrown inside the try, it is reported like any other failure.
        if (!server->hasLogins()) throw DbError(QStringLiteral("Bu sunucunun kullanıcıları yoktur"));
        const DatabaseLogin login = InstallSettings::databaseLogin();
        // Made plain, the administrator's own login would lock the administrator out.
        if (login.name.compare(server->admin()->info().user, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("Program kullanıcısı sunucu yöneticisiyle aynı olamaz"));
        createProgramRole(*server->admin(), login.name, login.password);
    } catch (...) {
        u4Uyari(QStringLiteral("Kullanıcı oluşturulurken bir hata oluştu.\r\nBu kullanıcı önceden tanımlanmış olabilir\r\n")
                + exceptionMessage(std::current_exception()));
        return false;
    }
    u4Uyari(QStringLiteral("Kullanıcı oluşturuldu"));
    // Remembered so that serverChanged does not enable the button again when the server name is
    // edited.
    m_userCreated = true;
    btnKullanici->setEnabled(false);
    return true;
}

void Tffirmaac::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, [this] { ToolButton5Click(); }, [this] { ToolButton4Click(); })) QDialog::keyPressEvent(e);
}

// Returns an empty string when the dialog is cancelled or an error interrupts it. The name is
// copied out while the dialog still exists, as it is local to the guarded block.
QString Tffirmaac::Ac()
{
    QString created;
    runGuarded([&] {
        Tffirmaac d;
        if (dialogHost().modal(QStringLiteral("Tffirmaac"), [&] { return d.exec() == QDialog::Accepted ? mrOk : mrCancel; }) == mrOk)
            created = d.createdFirm();
    });
    return created;
}

} // namespace vx
