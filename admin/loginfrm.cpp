/*
 * Logs a user in to a firm's database and then sets up the main window for him. LoginFrmAc() shows
 * the dialog, whose attempt() finds the firm's connection in the stored lists or asks for it,
 * opens the database, has an upgrade run if the version calls for one, and then checks the user.
 * The shared session object is partly written while an attempt is still undecided, so LoginFrmAc()
 * keeps a copy and puts it back unless the login is accepted. Steps that reach beyond the dialog,
 * such as the upgrade or ending the program, go through loginSeams().
 */
#include "admin/loginfrm.h"

#include "admin/firmaac.h"
#include "core/password.h"
#include "admin/surumdegis.h"
#include "core/u4kilit.h"
#include "core/u4tema.h"
#include "core/db/database.h"
#include "core/db/databaselock.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/version.h"
#include "framework/folders.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4pencere.h"
#include "framework/vxapplication.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// A password kept in the old reversible form is replaced by its hash after a good login.
void rehashOldPassword(Database& db, const QString& kno, const QString& stored, const QString& typed)
{
    // An empty password stays empty and an $argon2 hash stays as it is. Any other stored form has
    // just been matched against the typed text, so hashing that text keeps the same password
    // valid.
    if (stored.isEmpty() || stored.startsWith(QLatin1String("$argon2"))) return;
    db.exec(QStringLiteral("UPDATE KULLAN SET SIFRE = :S WHERE KNO = :KNO"),
            {{QStringLiteral("S"), passwordHash(typed)}, {QStringLiteral("KNO"), kno}});
}

enum class UpgradeGate { Refused, Current, Upgrade, FirstUpgrade };

// The version test of the login. A database without a firm record, or one whose first
// upgrade was interrupted, gets its first upgrade; a refusal has been shown.
UpgradeGate upgradeGate(Database& db)
{
    // Both tests come before the reads below, because a database without SERVIS has no version to
    // compare.
    if (firstUpgradePending(db) || !db.tableExists(QStringLiteral("SERVIS"))) return UpgradeGate::FirstUpgrade;
    Session& s = session();
    const QString versno = u4ServisAlanOku(QStringLiteral("VERSNO")).trimmed();
    // The index starts at 0 but the parameter names at 1: DOVKOD1 and DOVAD1 go to element 0,
    // DOVKOD4 and DOVAD4 to element 3. The session gets these values even when the version is
    // refused further down.
    for (int i = 0; i < 4; ++i) {
        s.DovizKodlari[i] = u4ParamOku(QStringLiteral("DOVKOD%1").arg(i + 1));
        s.DovizAdlari[i] = u4ParamOku(QStringLiteral("DOVAD%1").arg(i + 1));
    }
    s.TelefonFormati = u4ParamOku(QStringLiteral("TELFORMAT"));
    // The versions are compared as text, character by character, not as numbers. Equality passes
    // both limit tests and gives Current at the end.
    if (versno > QLatin1String(kProgramVersion)) {
        u4Mesaj(QStringLiteral("Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz"), QStringLiteral("Uyarı"), 2);
        return UpgradeGate::Refused;
    }
    if (versno < QLatin1String(kLowestUpgradableVersion)) {
        u4Mesaj(QStringLiteral("Önce Sürüm 4 son sürümüne geçiniz"), QStringLiteral("Uyarı"), 2);
        return UpgradeGate::Refused;
    }
    return versno < QLatin1String(kProgramVersion) ? UpgradeGate::Upgrade : UpgradeGate::Current;
}

int decimalParam(const QString& kod)
{
    bool ok = false;
    // Blanks around the number are allowed, but text that is not a whole number counts as 0: " 2 "
    // gives 2, while "2,5" and an empty value give 0.
    const int n = u4ParamOku(kod).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// --- Tfaliasgir ---------------------------------------------------------------------

Tfaliasgir::Tfaliasgir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("faliasgir"));
    setWindowTitle(QStringLiteral("Firma bağlantı bilgileri"));
    auto* tb = new QToolBar(this);
    tb->addAction(QStringLiteral("     Tamam     "), this, &Tfaliasgir::ToolButton2Click);
    tb->addAction(QStringLiteral("Çıkış"), this, &Tfaliasgir::ToolButton3Click);
    lblAlias = new QLabel(this);
    QFont bold = lblAlias->font();
    bold.setBold(true);
    lblAlias->setFont(bold);
    Edit2 = new QLineEdit(this);
    Edit1 = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Firma Adı"), lblAlias);
    form->addRow(QStringLiteral("Database Adı"), Edit2);
    form->addRow(QStringLiteral("Sql Server Adı"), Edit1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(tb);
    v->addLayout(form);
    // Takes the larger of the layout's size and 360 by 150, separately for width and height: a
    // hint of 400 by 120 gives 400 by 150.
    setFixedSize(sizeHint().expandedTo(QSize(360, 150)));
}

void Tfaliasgir::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape are handled before QDialog sees them, so they run the same code as the two
    // toolbar buttons.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return ToolButton2Click();
    if (e->key() == Qt::Key_Escape) return ToolButton3Click();
    QDialog::keyPressEvent(e);
}

void Tfaliasgir::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), listColour());
}

// --- TLoginForm ---------------------------------------------------------------------

TLoginForm::TLoginForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Kullanıcı Bilgileri"));
    lbl_prgadi = new QLabel(this);
    QFont f = lbl_prgadi->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lbl_prgadi->setFont(f);
    lbl_prgadi->setAlignment(Qt::AlignCenter);
    edtFirma = new QComboBox(this);
    edtFirma->setEditable(true);
    edtUserName = new QComboBox(this);
    edtUserName->setEditable(true);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setEchoMode(QLineEdit::Password);
    BtnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    // With auto-default off, a focused button does not claim Enter for itself; the key goes on to
    // keyPressEvent(), which starts the login.
    BtnTamam->setAutoDefault(false);
    BtnVazgec->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Firma"), edtFirma);
    form->addRow(QStringLiteral("Kullanıcı"), edtUserName);
    form->addRow(QStringLiteral("Şifre"), edtPassWord);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnTamam);
    buttons->addWidget(BtnVazgec);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 18);
    v->addWidget(lbl_prgadi);
    v->addSpacing(12);
    v->addLayout(form);
    v->addSpacing(8);
    v->addLayout(buttons);
    setFixedSize(QSize(420, 230));
    connect(BtnTamam, &QPushButton::clicked, this, guarded([this] { BtnTamamClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, guarded(this, &TLoginForm::BtnVazgecClick));
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    setListColour(*this);
}

// Fills the form from the stored lists and has to run before the dialog is shown; the showDialog
// seam does this. The first user is preselected, and since attempt() moves the typed user to the
// top before it writes the lists, that is the one who last got that far.
void TLoginForm::FormShow()
{
    edtPassWord->setFocus();
    lbl_prgadi->setText(QStringLiteral("Vorta Zavid Eduvera Zivadoravo"));
    Liste.read(session().GenelKlasor);
    edtUserName->clear();
    edtUserName->addItems(Liste.Users);
    if (!Liste.Users.isEmpty()) edtUserName->setCurrentIndex(0);
    edtFirma->clear();
    edtFirma->addItems(Liste.offeredFirms());
    if (edtFirma->count() > 0) edtFirma->setCurrentIndex(0);
}

// The two buttons are switched together with the fields, so that neither a second login nor a
// cancel can be clicked while an upgrade runs. The casts give the list one element type, which the
// range loop needs.
void TLoginForm::GirisAlanlariniAc(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(edtFirma), static_cast<QWidget*>(edtUserName),
                       static_cast<QWidget*>(edtPassWord), static_cast<QWidget*>(BtnTamam),
                       static_cast<QWidget*>(BtnVazgec)})
        w->setEnabled(enabled);
}

bool TLoginForm::FirmaBaglantiSor(QString& firm, QString& database, QString& server)
{
    Tfaliasgir dlg(this);
    // The dialog lives on the stack, so this pointer is valid only while the dialog runs and is
    // cleared straight afterwards.
    aliasDialog = &dlg;
    dlg.lblAlias->setText(firm);
    dlg.Edit1->setText(server.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : server);
    dlg.Edit2->setText(database);
    const int r = dialogHost().modal(QStringLiteral("Tfaliasgir"), [&] { return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    aliasDialog = nullptr;
    if (r == mrOk) {
        server = dlg.Edit1->text();
        database = dlg.Edit2->text();
    } else {
        firm.clear();
        database.clear();
        server.clear();
    }
    return !firm.trimmed().isEmpty() && !database.trimmed().isEmpty() && !server.trimmed().isEmpty();
}

void TLoginForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnTamamClick();
        return;
    }
    // The modifiers must be Ctrl alone; Ctrl+Shift+F11 goes to QDialog. An empty name from
    // createFirm leaves the firm box untouched, and a returned name is only put in the box, so the
    // user still has to log in.
    if (e->key() == Qt::Key_F11 && e->modifiers() == Qt::ControlModifier) {
        if (loginSeams().createFirm) {
            const QString firma = loginSeams().createFirm();
            if (!firma.isEmpty()) edtFirma->setEditText(firma);
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

// Hands the connection to the caller and leaves the form without one, so it can be taken once. Ask
// accepted() first: a refused attempt may also have left an open connection here.
std::unique_ptr<Database> TLoginForm::takeConnection()
{
    return std::move(m_conn);
}

bool TLoginForm::BtnTamamClick()
{
    if (attempt()) {
        m_accepted = true;
        accept();
        return true;
    }
    return false;
}

// One login attempt, from the typed fields to a filled session. True means that m_conn holds the
// open connection of an accepted user; on false the dialog stays open for another try, except
// where reject() was called because of an upgrade. The steps depend on their order: connection
// data first, then the version, then the user, whose row is read only from a database at the
// current version.
bool TLoginForm::attempt()
{
    Session& s = session();
    // C1
    if (edtFirma->currentText().trimmed().isEmpty() || edtUserName->currentText().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Firma ve Kullanıcı bilgileri girilmelidir"));
        return false;
    }
    // A firm line is one line of "name;database;server".
    if (const QString refusal = firmLineRefusal(edtFirma->currentText(), QString(), QString());
        !refusal.isEmpty()) {
        u4Uyari(refusal);
        return false;
    }
    // C2
    const QString kullanici = Liste.moveUserToTop(edtUserName->currentText());
    // The box is refilled so that it shows the new order, with the user of this attempt on top.
    // Clearing it is harmless to the login, which goes on with the name kept in kullanici.
    edtUserName->clear();
    edtUserName->addItems(Liste.Users);
    edtUserName->setCurrentIndex(0);
    // C3
    QString firmaYazilan = edtFirma->currentText();
    QString database, server;
    // A known firm brings its database and server from the list. An unknown one is asked for, and
    // its complete line is tested before it joins the list, because the test further up saw the
    // name alone.
    if (!Liste.findFirm(firmaYazilan, database, server)) {
        QString firm = firmaYazilan;
        if (!FirmaBaglantiSor(firm, database, server)) return false;
        if (const QString refusal = firmLineRefusal(firm, database, server); !refusal.isEmpty()) {
            u4Uyari(refusal);
            return false;
        }
        Liste.addFirm(firmaYazilan, database, server);
    }
    // C4
    if (database.trimmed().isEmpty() || server.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Firma bulunamadı"));
        return false;
    }
    // A line of the file may name an embedded database outside the data folder.
    if (const QString refusal = firmLineRefusal(QString(), database, server); !refusal.isEmpty()) {
        u4Uyari(refusal);
        return false;
    }
    // C5: the lists are written before the connection is tried.
    Liste.write(s.GenelKlasor);
    // C6
    m_conn.reset();
    // One leading star is dropped for the session's firm name, so "*ABC" becomes "ABC"; the list
    // keeps the name with its star.
    const QString firmaAdi = firmaYazilan.startsWith(u'*') ? firmaYazilan.mid(1) : firmaYazilan;
    const QString sifre = edtPassWord->text();

    // C7-C11 under one guard: any error disconnects and is shown in the "Hata" box.
    QString adi;
    try {
        const ConnectionInfo ci = firmConnection(database, server, firmDataFolder(s.GenelKlasor));
        // An embedded firm that is new gets its file in the data folder.
        if (ci.engine == Engine::SQLite) QDir().mkpath(QFileInfo(ci.database).absolutePath());
        m_conn = std::make_unique<Database>(ci);
        // The connection is open before the data module is pointed at it. The swap object is
        // created inside this block, so when an error is thrown it is destroyed first and the
        // module has left this connection before a catch below closes it.
        m_conn->open();
        // The routines of the session read through the data module: point it at this
        // attempt; until a user is accepted it goes back to the connection it had.
        ConnectionSwap swap(m_conn.get());
        // C8
        s.OturumTarihi = u4SunucuTarih();
        s.SaltOkunurRenk = 0xC4C0BD;
        if (fmenu) {
            // Starting a running QTimer begins its interval again, so each attempt that gets here
            // starts a full hour, 3600000 ms.
            fmenu->TimerSaat->setInterval(3600000);
            fmenu->TimerSaat->start();
        }
        // A differing date only brings a warning; the login goes on with the server's date as the
        // session date.
        if (QDate::currentDate() != s.OturumTarihi.date())
            u4Mesaj(QStringLiteral("Sistem tarihiniz, ana makina tarihinden farklı"), QStringLiteral("Uyarı"), 2);
        // C9
        UpgradeGate gate = upgradeGate(*m_conn);
        // Leaving here does not close the connection. The swap object points the data module back,
        // and m_conn stays open until the next attempt resets it or the form goes.
        if (gate == UpgradeGate::Refused) return false;
        // C10: one upgrade at a time; a login that waited finds it done.
        DatabaseLock upgradeLock(*m_conn, QString::fromLatin1(kUpgradeLockName));
        if (gate != UpgradeGate::Current) {
            const auto running = [this] {
                u4Uyari(QStringLiteral("Şu an sürüm değişikliği yapılıyor programa giremezsiniz"));
                loginSeams().endProgram();
                reject();
                return false;
            };
            if (!upgradeLock.acquire()) return running();
            // The first answer was read without the lock and may be out of date. If another login
            // finished the upgrade meanwhile, this reading gives Current, and both the SURUMDEG
            // test and the upgrade are skipped.
            gate = upgradeGate(*m_conn);
            if (gate == UpgradeGate::Refused) return false;
            // An interrupted first upgrade is taken up again whatever its flag says.
            if (gate == UpgradeGate::Upgrade) {
                QString surumdeg;
                // A database error while reading the flag is swallowed and leaves it empty, which
                // counts as no upgrade running, so the login goes on to the upgrade.
                try {
                    surumdeg = u4ServisAlanOku(QStringLiteral("SURUMDEG")).trimmed();
                } catch (const DbError&) {
                }
                if (surumdeg == QLatin1String("E")) return running();
            }
        }
        if (gate != UpgradeGate::Current) {
            GirisAlanlariniAc(false);
            // A new firm record takes the firm's name.
            s.FirmaAdi = firmaAdi;
            // A seam without a function counts as a failed upgrade. A failure ends the program and
            // closes the dialog, so the fields are enabled again only after success.
            const bool ok = loginSeams().runUpgrade && loginSeams().runUpgrade(kullanici);
            if (!ok) {
                loginSeams().endProgram();
                reject();
                return false;
            }
            GirisAlanlariniAc(true);
        }
        // Released before the user is checked, so that a message box waiting for an answer does
        // not hold up other logins. This line is also reached when the version was current and the
        // lock was not acquired.
        upgradeLock.release();
        // C11
        Query k(*m_conn, QStringLiteral("SELECT KNO, ADI, SIFRE, AKTIF, WEBKULL FROM KULLAN WHERE KNO = :KNO"));
        // No stored code holds a NUL, and the data layer refuses one.
        const bool aranabilir = !kullanici.contains(QChar(0));
        if (aranabilir) k.bind(QStringLiteral("KNO"), kullanici).exec();
        QString refusal;
        QWidget* focus = edtUserName;
        // The first test that fails gives the message. That the code is a web user's or is
        // inactive is therefore told only after the right password. When the name cannot be
        // searched, next() is not called, because the query was not run.
        if (!aranabilir || !k.next()) {
            refusal = QStringLiteral("Kullanıcı bulunamadı");
        } else if (!passwordMatches(k.text(QStringLiteral("SIFRE")), sifre)) {
            refusal = QStringLiteral("Kullanıcı şifresi yanlış");
            focus = edtPassWord;
        } else if (!k.text(QStringLiteral("WEBKULL")).trimmed().isEmpty()) {
            refusal = QStringLiteral("Web kullanıcı kodu kullanmayınız");
        } else if (k.text(QStringLiteral("AKTIF")).trimmed() != QLatin1String("E")) {
            refusal = QStringLiteral("Kullanıcı aktif değildir");
        }
        if (!refusal.isEmpty()) {
            u4Mesaj(refusal, QStringLiteral("Uyarı"), 2);
            edtPassWord->clear();
            focus->setFocus();
            return false;
        }
        adi = k.text(QStringLiteral("ADI"));
        // A password kept in the old reversible form is stored as a hash from now on.
        rehashOldPassword(*m_conn, k.text(QStringLiteral("KNO")), k.text(QStringLiteral("SIFRE")), sifre);
        // Reached only by an accepted user: from now on the data module stays on the new
        // connection, and the parameter reads below come from the new firm. LoginFrmAc() later
        // gives the module ownership as well.
        swap.keep();
    } catch (const SilentAbort&) {
        // An abort closes the connection without a further message, unlike the handler below,
        // which shows the error.
        m_conn.reset();
        return false;
    } catch (...) {
        // The text is taken while the exception is still being handled, and the connection is
        // closed before the box opens, so none stays open while the user reads.
        const QString msg = exceptionMessage(std::current_exception());
        m_conn.reset();
        u4Mesaj(QStringLiteral("\r\n") + msg, QStringLiteral("Hata"), 2);
        return false;
    }
    // C12: the session starts on this connection.
    u4AktifDonemOku();
    s.FirmaAdi = firmaAdi;
    s.KullaniciKodu = kullanici;
    s.KullaniciAdi = adi;
    s.KullaniciSifresi = sifre;
    s.TutarOndalik = decimalParam(QStringLiteral("CAR_DEC"));
    s.FiyatOndalik = decimalParam(QStringLiteral("BFIYAT_DEC"));
    s.DovizTutarOndalik = decimalParam(QStringLiteral("CAR_DOVDEC"));
    s.MiktarOndalik = decimalParam(QStringLiteral("STK_MIKDEC"));
    if (loginSeams().sessionStarted) loginSeams().sessionStarted();
    return true;
}

// Tells whether the typed password fits the stored one, which may be empty, an $argon2 hash or the
// older reversible form. An empty stored value accepts only an empty entry, and nothing is
// trimmed, so blanks count.
bool passwordMatches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty()) return typed.isEmpty();
    if (stored.startsWith(QLatin1String("$argon2"))) return verifyPassword(stored, typed);
    // A stored value that cannot be deciphered counts as a wrong password instead of ending the
    // login with an error.
    try {
        return InstallSettings::decipher(stored) == typed;
    } catch (...) {
        return false;
    }
}

// The default actions of the login, each under a name. They keep the dialog code apart from the
// upgrade form, the application object and the modal host, and attempt() tests runUpgrade and
// sessionStarted before it calls them, so those two may be empty.
LoginSeams::LoginSeams()
    : runUpgrade("login.runUpgrade",
                    [](const QString& kullanici) {
                        Tfsurumdegis f(kullanici, fmenu);
                        dialogHost().modal(QStringLiteral("Tfsurumdegis"),
                                           [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
                        // Success is what the upgrade form reports about its work, not the way its
                        // window was closed.
                        return f.finished();
                    }),
      endProgram("login.endProgram",
                        [] {
                            if (VxApplication* app = VxApplication::instance()) app->Terminate();
                        }),
      createFirm("login.createFirm", [] { return Tffirmaac::Ac(); }),
      showDialog("login.showDialog",
             [](TLoginForm& f) {
                 return dialogHost().modal(QStringLiteral("TLoginForm"), [&f] {
                     f.FormShow();
                     return f.exec() == QDialog::Accepted ? mrOk : mrCancel;
                 });
             }),
      sessionStarted("login.sessionStarted", [] {
          u4KilitleriTemizle();
          u4TemaOku();
      })
{
}

// One shared object, made at the first call; a change to it is seen by all later callers.
LoginSeams& loginSeams()
{
    static LoginSeams s;
    return s;
}

// Runs the login dialog at program start and on a change of user. With first false and a main
// window present, the open windows are closed beforehand, and one refusal ends the change before
// the login dialog appears. After an accepted login the connection moves to the data module, and
// the menus, panels and timers are set for the new user. Without a main window only the connection
// and the session change.
void LoginFrmAc(bool first)
{
    Session& s = session();
    // A full copy, because attempt() writes the server date, currencies and other fields before it
    // knows whether the user is accepted.
    const Session before = s;
    if (!first && fmenu) {
        // A change of user closes the open windows through their own close handling; a
        // window that refuses (unsaved changes kept) keeps the session as it is.
        if (fmenu->findForm(QStringLiteral("fkisayolmenu"))) seams().KisayolKaydet();
        const QList<QMdiSubWindow*> children = fmenu->MDIChildren();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            QPointer<QMdiSubWindow> child = children[i];
            if (child && !child->close()) return;
        }
        fmenu->MainMenu1->clear();
    }
    TLoginForm dlg(fmenu);
    loginSeams().showDialog(dlg);
    if (dlg.accepted()) {
        // Ownership has to move before dlg is destroyed, since the data module already works on
        // this connection and the form would otherwise close it.
        dbDeri().setConnection(dlg.takeConnection());
    } else {
        // Nobody logged in: the previous firm and user stay as they were.
        s = before;
        return;
    }
    if (s.KullaniciKodu.trimmed().isEmpty()) return;
    if (fmenu) {
        fmenu->fillSessionPanels();
        seams().kisayolmenuAc();
        seams().treemenuAc();
        seams().u4menuyap(true);
        // The quick-new items follow the rights of the user now logged in.
        seams().ppYeniDoldur();
        const bool sms = u4ModulYetkiKontrol(QStringLiteral("M_ILET_SMS"), false);
        fmenu->tbSMS->setVisible(sms);
        fmenu->tbsSMS->setVisible(sms);
        // Seconds become milliseconds: 30 gives 30000. A blank or non-numeric parameter gives 0
        // and ends in the stop() below.
        const int sure = u4ParamOku(QStringLiteral("MESAJ_SURE")).trimmed().toInt() * 1000;
        fmenu->Timer1->setInterval(sure);
        // A blank or zero interval would fire without a pause: the timer stays off.
        if (u4ParamOku(QStringLiteral("MESAJ")) == QLatin1String("E") && sure > 0) fmenu->Timer1->start();
        else fmenu->Timer1->stop();
        fmenu->Timer_Uyari->start();
        // Stopped and started again so that the new user gets a full five minutes, 300000 ms,
        // before the first tick and not the rest of the previous user's interval.
        fmenu->timerUniConn->stop();
        fmenu->timerUniConn->setInterval(300000);
        fmenu->timerUniConn->start();
        fmenu->timerTicket->stop();
        fmenu->timerTicket->setInterval(300000);
        fmenu->timerTicket->start();
    }
}

} // namespace vx
