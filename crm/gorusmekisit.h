#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>

namespace vx {

// "Aktivite Kısıt": the activities an account must not be approached with, one row per
// account and activity.
class Tfgorusmekisit : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfgorusmekisit(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString CariKod;          // the opener's account: the list's filter and a new row's KODU
    QString Metin;            // kept for the opener, not read
    QPointer<QWidget> Sahip;  // the account card that opened the form
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    // The opening account card reloads its restrictions.
    bool FormClose() override;
};

// The fixed filter of an account's restrictions: the caller's condition and the code, bound.
void gorusmekisitFiltre(FormOptions& o, const QString& CariKod);

Tfgorusmekisit* gorusmekisitAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, QWidget* Sahip,
                               const QString& ListeSecenek, const QString& CariKod, const QString& Metin);
// The registry's entry: `kod` the opener's account, `owner` the card that reloads its list.
void declareGorusmekisit();

} // namespace vx
