#pragma once
#include "messaging/mailbaglanti.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vx {

// Answers of SmtpGonder other than 0 (sent). A refusal by the server answers the
// server's three-digit reply code (550 ...) instead of SmtpKomutHatasi.
namespace SmtpHata {
constexpr int AliciYok = 1;       // To, CC and BCC all blank: nothing was sent
constexpr int AdresHatasi = 2;    // a recipient is not an address: nothing was sent
constexpr int EkHatasi = 10;      // an attachment could not be read
constexpr int GovdeHatasi = 11;   // the HTML body file could not be read
constexpr int Baglanti = 20;      // the server could not be reached
constexpr int Sertifika = 21;     // the secure connection or its certificate failed
constexpr int Giris = 22;         // the server refused the login
constexpr int ZamanAsimi = 23;    // the server stopped answering
constexpr int KomutHatasi = 30;   // the server refused a command without a reply code
constexpr int KuyrukHatasi = 40;  // the message could not be written into the queue folder
constexpr int Diger = 99;
} // namespace SmtpHata

// One address of a recipient field, with the name written before it.
struct MailAdresi {
    QString ad, adres;
    QString metin() const; // "Ad <adres>", or the bare address
};
// A recipient field read as an address list by vmime: names, angle brackets, quoted names
// with commas, "," and ";" between entries. The first entry that is no address comes back
// in hatali (trimmed, as typed) and the list is then empty.
QList<MailAdresi> mailAdresleri(const QString& alan, QString* hatali = nullptr);
// The warning for an entry that is no address.
QString gecersizAdresMesaji(const QString& giris);

// What a mail is made of. The HTML body's relative pictures are looked for in htmlKlasor.
struct MailIcerik {
    QString gonderen;
    QStringList kime, bilgi, gizli;
    QString konu, govde, html, htmlKlasor;
    bool htmlOkunamadi = false;
    QStringList ekler;
    int oncelik = 3;
    bool alindi = false;
};
// The message as a mail file holds it (Bcc included), in Windows-1254 when every character
// fits, else in UTF-8. Each recipient text may hold several addresses; one that is no
// address answers SmtpHata::AdresHatasi. An attachment or body that cannot be read is shown
// and answers its error number of SmtpHata; 0 otherwise.
int mailOlustur(const MailIcerik& m, QByteArray& raw);

// Sends one mail and answers 0, or an error number of SmtpHata. Blank Cc and Bcc mean
// none, a blank port the protocol's default; Yetki "E" logs in with Hesap and Sifre;
// Oncelik 1 high, 3 normal, 4 low. With parameter MAILSERVERPATH set, the message is
// written into that folder as an .eml file instead. Attachment and body-file failures
// are shown ("Dosya eklemede hata oluştu", "Dosya alınamadı") and send nothing.
int SmtpGonder(const QString& Sunucu, const QString& Gonderen, const QString& Kime, const QString& Bilgi,
               const QString& Gizli, const QString& Konu, const QString& Govde, const QString& HtmlDosya,
               const QString& Port, const QString& Hesap, const QString& Sifre, const QString& Yetki,
               const QStringList* Ekler, int Oncelik, bool AlindiIstegi);

// SmtpGonder with the account's security settings (none when not given). A recipient text
// that is no address list answers SmtpHata::AdresHatasi before any connection, with
// gecersizAdresMesaji in hataMetni.
int smtpGonderGuvenli(const MailSunucu& sunucu, const QString& Gonderen, const QString& Kime, const QString& Bilgi,
                      const QString& Gizli, const QString& Konu, const QString& Govde, const QString& HtmlDosya,
                      const QStringList* Ekler, int Oncelik, bool AlindiIstegi, QString* hataMetni = nullptr);

// A whole message (as a mail file holds it) to every address of its To, Cc and Bcc, in one
// SMTP session; the Bcc header is dropped. 0 or an error number of SmtpHata.
int smtpHamGonder(const MailSunucu& sunucu, const QByteArray& raw, QString* hataMetni = nullptr);

} // namespace vx
