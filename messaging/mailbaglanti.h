#pragma once
#include <QString>

#include <exception>
#include <memory>

namespace vmime::net {
class service;
class session;
} // namespace vmime::net

namespace vx {

// How a mail account reaches its server: MAILACCOUNT.SMTPSECURITY / POP3SECURITY.
enum class MailGuvenlik { Yok, StartTls, Ssl };
MailGuvenlik mailGuvenlik(const QString& stored);

// One server of an account, with the password in clear (never logged).
struct MailSunucu {
    QString host;
    int port = 0; // 0: the protocol's default
    MailGuvenlik guvenlik = MailGuvenlik::Yok;
    bool sertifikaKontrol = true;
    bool kimlik = false; // authenticate with user and password
    QString kullanici, sifre;
    int zamanAsimi = 30; // seconds without an answer
};

// What went wrong on a server, told apart by the library's exception types.
enum class MailHataTuru { Baglanti, Giris, Sertifika, ZamanAsimi, Komut, Diger };
MailHataTuru mailHataTuru(const std::exception& e);

namespace detail {
// Sets up the mail library once per process.
void mailKutuphanesiHazirla();
std::shared_ptr<vmime::net::session> mailOturumu();
// Applies the server's address, security, certificate check, login and time-out to a
// transport or store the session made for protocol ("smtp", "pop3"; "s" appended for SSL).
void servisAyarla(vmime::net::service& s, const MailSunucu& sunucu);
// The URL protocol of a server: "smtp"/"smtps", "pop3"/"pop3s".
std::string protokol(const char* temel, const MailSunucu& sunucu);
} // namespace detail

} // namespace vx
