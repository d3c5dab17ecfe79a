/*
 * Reads a user's mail account rows from MAILACCOUNT into a MailHesap. Both lookups share oku,
 * which fills the POP3 and SMTP halves from the current row, so a query must stand on a row when
 * it is called. A missing account raises in the lookup by name and gives false in the lookup of
 * the first one.
 */
#include "messaging/mailhesap.h"

#include "core/mailsifre.h"
#include "core/db/dberror.h"
#include "core/db/query.h"

namespace vx {

namespace {

MailHesap oku(const Query& q)
{
    MailHesap h;
    h.hesap = q.text(QStringLiteral("POP3ACCOUNT"));
    // One stored password, deciphered once, serves both servers, as does the user name.
    const QString sifre = mailSifreCoz(q.text(QStringLiteral("POP3PASS")));
    // Certificates are checked unless the account turned it off.
    const bool kontrol = q.text(QStringLiteral("CERTCHECK")) != QLatin1String("H");
    h.pop3.host = q.text(QStringLiteral("POP3SERVER")).trimmed();
    h.pop3.port = q.value(QStringLiteral("POP3PORT")).toInt();
    h.pop3.guvenlik = mailGuvenlik(q.text(QStringLiteral("POP3SECURITY")));
    h.pop3.sertifikaKontrol = kontrol;
    h.pop3.kimlik = true;
    h.pop3.kullanici = q.text(QStringLiteral("POP3USER"));
    h.pop3.sifre = sifre;
    h.smtp.host = q.text(QStringLiteral("SMTPSERVER")).trimmed();
    h.smtp.port = q.value(QStringLiteral("SMTPPORT")).toInt();
    h.smtp.guvenlik = mailGuvenlik(q.text(QStringLiteral("SMTPSECURITY")));
    h.smtp.sertifikaKontrol = kontrol;
    // POP3 always logs in, SMTP only when SMTPLOGIN is "E"; user and password are filled in either
    // way.
    h.smtp.kimlik = q.text(QStringLiteral("SMTPLOGIN")) == QLatin1String("E");
    h.smtp.kullanici = h.pop3.kullanici;
    h.smtp.sifre = sifre;
    h.mailCopy = q.text(QStringLiteral("MAILCOPY"));
    return h;
}

} // namespace

MailHesap mailHesapOku(Database& db, const QString& kullanici, const QString& hesap)
{
    Query q(db, QStringLiteral("SELECT * FROM MAILACCOUNT WHERE KNO = :K AND POP3ACCOUNT = :A"));
    q.bind(QStringLiteral("K"), kullanici).bind(QStringLiteral("A"), hesap);
    q.exec();
    if (!q.next()) throw DbError(QStringLiteral("E-Posta hesabı bulunamadı: ") + hesap);
    return oku(q);
}

bool mailIlkHesap(Database& db, const QString& kullanici, MailHesap& out)
{
    Query q(db, QStringLiteral("SELECT * FROM MAILACCOUNT WHERE KNO = :K ORDER BY REFNO"));
    q.bind(QStringLiteral("K"), kullanici);
    q.exec();
    if (!q.next()) return false;
    // out is written only when a row was found, so on false the caller's value is unchanged.
    out = oku(q);
    return true;
}

} // namespace vx
