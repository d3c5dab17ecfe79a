#pragma once
#include "core/seam.h"
#include "messaging/mailstore.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>
#include <initializer_list>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QTabWidget;

namespace vx {

class Database;

// What the mail task needs of the mail centre: the centre fills the seam when it opens.
// Without a centre the task refreshes nothing.
struct MailMerkezi {
    std::function<void(bool)> gonderAlEtkin;                            // "&Gönder / Al" on or off
    std::function<void(const QString& hesap, int klasor)> dugumYenile; // dbtreedata_KayitEkleDuzenle
    std::function<void()> listeYenile;                                   // mail_refresh
    std::function<QString()> seciliHesap;                                // the account of the selected node
    std::function<int()> seciliKlasor;                                   // its folder number, 0 for none
};
// MailCenterAc: opens the centre when it is not open and answers its hooks.
Seam<MailMerkezi()>& mailCenterAcSeam();

// Logs one sent mail as an activity of the account KODU: the new GORUSNO, 0 when nothing
// was written (MAILAKTIVITE not "E", a blank activity or account code). Runs in the
// caller's transaction.
double MailAktiviteKaydet(const QString& KODU, const QString& AKTIVITE, const QString& SUBJECT,
                          const QString& Adres, const QString& Govde, double TEKLIFNO, double PAZPRJMNO, double MAILID,
                          double SIPNO);
double mailAktiviteKaydetBag(Database& db, const QString& KODU, const QString& AKTIVITE, const QString& SUBJECT,
                             const QString& Adres, const QString& Govde, double TEKLIFNO, double PAZPRJMNO,
                             double MAILID, double SIPNO);

// The account code of a mail address: a card's EMAIL or EMAIL2, else a contact's; blank when none.
QString AdresKodu(Database& db, const QString& Adres);

// Marks the SISKONTM row that a queued mail's XWHERE names ("COL = value", joined by AND,
// on columns of SISKONTM's dictionary); any other condition is refused with an error.
void sisKontmIsaretle(Database& db, const QString& XWHERE);

// The Part's classification of a server failure: "E-Posta sunucusuna bağlanılamıyor",
// "Hatalı kullanıcı adı veya şifresi", or the error's own text.
QString mailBaglantiHatasi(const std::exception& e);

// The progress of one task row, told by the send and receive runs.
struct MailGorevDurumu {
    std::function<void(const QString& harf)> durum;  // "S", "R", "E", "F"
    std::function<void(int yuzde)> yuzde;
    std::function<void(const QString&)> mesaj;       // column "Açıklama"
    std::function<void(const QString&)> hata;        // one line of "Hatalar"
    std::function<bool()> durdur;                    // the window goes: stop at the next mail
};

// Sends an account's queued mail (on the caller's thread and connection).
void mailGonderHesap(Database& db, const QString& kullanici, const QString& hesap, MailGorevDurumu& d);
// Receives an account's new mail from its POP3 server into the inbox.
void mailAlHesap(Database& db, const QString& kullanici, const QString& hesap, MailGorevDurumu& d);

class MailAlmaIsi;

// "Gönderme / Alma İşlemleri": one row per account and direction.
class Tfmailtask : public QWidget {
    Q_OBJECT
public:
    explicit Tfmailtask(QWidget* parent = nullptr);
    ~Tfmailtask() override;

    bool Gonder = false, Al = false;
    QTabWidget* pcMain;
    QTableWidget* sgTask;
    QLabel* lblMessage;
    QProgressBar* prBar;
    QPlainTextEdit* memoHata;

    void mastershow();
    void MailAl(int row);
    void MailGonder(int row);
    // True while the receiving worker runs.
    bool calisiyor() const;

signals:
    void bitti();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class MailAlmaIsi;
    void gorevleriCalistir(bool gonder, bool al, bool kapanis, Database& db);
    MailGorevDurumu satirDurumu(int row);
    // The row's end: "F" unless it failed, 100 percent, the centre's folders of the account refreshed.
    void satirBitti(int row, const QString& hesap, std::initializer_list<int> klasorler);
    void hataEkle(const QString& text);
    void isBitti();
    QString hucre(int row, int col) const;
    void hucreYaz(int row, int col, const QString& text);
    MailMerkezi m_merkez;
    QPointer<QThread> m_is;
    std::atomic<bool> m_durdur{false};
};

Tfmailtask* mailtaskAc(bool Gonder, bool Al);

} // namespace vx
