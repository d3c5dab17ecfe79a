#include "messaging/registerforms.h"

#include "core/openroutines.h"
#include "framework/openform.h"
#include "framework/u4menu.h"
#include "messaging/sendsms.h"
#include "messaging/smshesap.h"
#include "messaging/smssor.h"

namespace vx {

void registerMessagingForms()
{
    sendsmsAcSeam() = [](const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen) {
        sendsmsAc(Kodlar, Adlar, Numaralar, KartTip, Aktivite, Mesaj, TeklifNo, PazPrjNo, SipNo, Owner, Hemen);
    };
    declareForm<Tfsmshesap>();
    registerFormClass(QStringLiteral("Tfsmssor"), [] {
        auto* f = new Tfsmssor;
        f->FormShow();
        return f;
    });
}

} // namespace vx
