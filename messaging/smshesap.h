#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "framework/passwordbox.h"

class QLineEdit;

namespace vx {

// "SMS Hesapları": the gateway accounts. The password box shows the password deciphered
// while the row is edited; only a changed one is enciphered again.
class Tfsmshesap : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfsmshesap(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QLineEdit* edtSmsPass = nullptr;
    void MasterShow() override;
    void KayitOku() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;

private:
    CipheredPasswordBox m_pass;
};

Tfsmshesap* smshesapAc();

} // namespace vx
