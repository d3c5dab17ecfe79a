#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>

namespace vx {

class Tfaktyonet2;

// "Kampanya Yönetimi": the header of one campaign (PAZPRJM), always on its entry page.
class Tfaktyonetsorgu : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfaktyonetsorgu(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QPointer<Tfaktyonet2> Cagiran; // the campaign list, reloaded when this form is left

    void MasterShow() override;
    void btnyeniClick() override;
    void btnpostClick() override;
    void btnCikisClick() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;

private:
    void adAlaniAyarla(bool acik);
};

// The header form: new campaign, fixed WHERE ("PAZPRJMNO=<number>"), the calling list.
Tfaktyonetsorgu* aktyonetsorguAc(bool YeniKayit, const QString& SabitFiltre, Tfaktyonet2* Cagiran);

} // namespace vx
