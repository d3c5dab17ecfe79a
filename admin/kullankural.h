#pragma once
#include "framework/detaillink.h"

#include <QString>

namespace vx {

class Database;
class DataSet;

// The rules of the users form that do not need its window.

// The fixed condition of the user list: a user other than "99" sees only his own row.
QString kullanSabitFiltre(Database& db, const QString& kullanici);
// The longest password the box takes: half the width of SIFRE, rounded down.
int kullanSifreBoyu(int sifreGenisligi);
// Before a user row is saved: a blank code gives "Eksik bilgi girdiniz", a code with a
// blank inside "Boşluk kullanmayınız", and a new user without a password "Eksik bilgi
// girdiniz"; each stops the save.
void kullanKaydetKontrol(DataSet& kullan, const QString& yeniSifre);
// In the write: a typed password is stored as its hash; an empty box keeps an existing
// user's password and is refused ("Eksik bilgi girdiniz") for a new one.
void kullanSifreYaz(DataSet& kullan, const QString& yeniSifre);
// Before a user row is deleted, in the delete's transaction: "99" stops silently; for any
// other user his module rights, sub-rights, authority codes and cash boxes go. His mail
// accounts stay.
void kullanSilmeOncesi(Database& db, const QString& kno);
// The side tables of a user, each on his code KNO: his authority codes and cash boxes go
// with him, his mail accounts stay (their password never shows in a grid).
const DetailDeclaration& kullanYetkiKodlari();
const DetailDeclaration& kullanKasaKodlari();
const DetailDeclaration& kullanMailHesaplari();
// After a new user is saved: every module right "E", his sub-rights anew.
void kullanYeniSonrasi(const QString& kno);
// The administrator's code: he maintains every user and every side row.
bool kullanYonetici(const QString& kullanici);

} // namespace vx
