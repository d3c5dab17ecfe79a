#pragma once
#include "messaging/mailbaglanti.h"

#include <QString>

namespace vx {

class Database;

// A user's mail account as the mail task reads it, the password deciphered.
struct MailHesap {
    QString hesap;
    MailSunucu pop3, smtp;
    QString mailCopy;
};

// The account (KNO, POP3ACCOUNT); raises when there is none.
MailHesap mailHesapOku(Database& db, const QString& kullanici, const QString& hesap);
// The first account of the user, for the local-store route's extra groups; false when none.
bool mailIlkHesap(Database& db, const QString& kullanici, MailHesap& out);

} // namespace vx
