#include "messaging/registerforms.h"

#include "core/openroutines.h"
#include "framework/menutimers.h"
#include "framework/openform.h"
#include "framework/u4menu.h"
#include "core/params.h"
#include "messaging/mailsendyerel.h"
#include "messaging/faxcenter.h"
#include "messaging/msgekr.h"
#include "messaging/sendfax.h"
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
    sendfaxAcSeam() = [](const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Belge, const QString& Aktivite, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner) {
        sendfaxAc(Kodlar, Adlar, Numaralar, KartTip, Belge, Aktivite, TeklifNo, PazPrjNo, SipNo, Owner);
    };
    // With MAILYONTEM "Outlook" a mail goes through the local store and its message window;
    // the program's own composer takes the other route.
    mailsendAcSeam() = [](const QStringList& Kodlar, const QStringList&, const QStringList& Adresler, const QString&,
                          const QString& Konu, const QString&, const QString& Govde, const QString& AktiviteKodu,
                          Field*, double TEKLIFNO, double PAZPRJMNO, double SIPNO, QWidget*, const QString& HtmlDosya,
                          const QString& EkDosya, bool HemenGonder) -> QWidget* {
        if (u4ParamOku(QStringLiteral("MAILYONTEM")) == QLatin1String("Outlook"))
            mailsendYerelAc(Kodlar, Adresler, Konu, Govde, AktiviteKodu, TEKLIFNO, PAZPRJMNO, SIPNO, HtmlDosya, EkDosya,
                            HemenGonder);
        return nullptr;
    };
    declareForm<Tfsmshesap>();
    // The menu (3006) and the message timer open the message window by name.
    registerFormClass(QStringLiteral("Tfmsgekr"), [] {
        auto* f = new Tfmsgekr;
        f->FormShow();
        return f;
    });
    registerFormClass(QStringLiteral("TfFaxCenter"), [] {
        auto* f = new TfFaxCenter;
        f->mastershow();
        return f;
    });
    timerSeams().msg_refresh = [](QWidget* Form) {
        if (auto* f = qobject_cast<Tfmsgekr*>(Form)) f->msg_refresh();
    };
    registerFormClass(QStringLiteral("Tfsmssor"), [] {
        auto* f = new Tfsmssor;
        f->FormShow();
        return f;
    });
}

} // namespace vx
