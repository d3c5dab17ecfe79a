#pragma once
#include "admin/kullanh.h"
#include "framework/passwordbox.h"

class QLineEdit;

namespace vx {

// A mail account of a user. The password is kept enciphered; the password box shows it
// deciphered while the row is edited and the save enciphers what was typed.
class Tfmailaccount : public TfKullaniciYan {
    Q_OBJECT
public:
    explicit Tfmailaccount(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QLineEdit* edtPop3Pass = nullptr;
    void MasterShow() override;
    void KayitOku() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;
    void sahibiYenile() override;

private:
    CipheredPasswordBox m_pass;
};

Tfmailaccount* mailaccountAc(bool YeniKayitModu, const QString& KullaniciKodu, const QString& SabitFiltre,
                             const QString& ListeGizle);

} // namespace vx
