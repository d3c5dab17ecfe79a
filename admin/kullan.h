#pragma once
#include <QString>

namespace vx {

class Database;
class DataSet;

// The rules of the users form that do not need its window.

// The fixed condition of the user list: a user other than "99" sees only his own row.
QString kullanSabitFiltre(Database& db, const QString& kullanici);
// The longest password the box takes: half the width of SIFRE, rounded down.
int kullanSifreBoyu(int sifreGenisligi);
// Before a user row is saved: a typed password is stored as its hash; an empty box keeps
// an existing user's password and is refused ("Eksik bilgi girdiniz") for a new one.
void kullanSifreYaz(DataSet& kullan, const QString& yeniSifre);
// Mail-account passwords stay recoverable: deciphered for editing, enciphered to store.
QString mailSifreCoz(const QString& saklanan);
QString mailSifreSifrele(const QString& acik);
// Before a user row is deleted, in the delete's transaction: "99" stops silently; for any
// other user his module rights, sub-rights, authority codes and cash boxes go. His mail
// accounts stay.
void kullanSilmeOncesi(Database& db, const QString& kno);
// After a new user is saved: every module right "E", his sub-rights anew.
void kullanYeniSonrasi(const QString& kno);

} // namespace vx

#include "framework/baseformdbm.h"

class QLineEdit;

namespace vx {

// "Kullanıcı Tanımları": the users; one other than "99" sees and edits only his own row.
class Tfkullan : public TfBaseFormDBM {
    Q_OBJECT
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    // The new-password box: never filled from the row.
    QLineEdit* edtPassword = nullptr;
    void MasterShow() override;
    void KayitOku() override;

protected:
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;

private:
    bool m_yeni = false;
};

Tfkullan* kullanAc();

} // namespace vx
