#include "messaging/registerforms.h"

#include "core/openroutines.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/openform.h"
#include "framework/u4menu.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QToolButton>
#include "core/params.h"
#include "messaging/mailcenter.h"
#include "messaging/mailsend.h"
#include "messaging/mailtask.h"
#include "messaging/mailsendyerel.h"
#include "messaging/faxcenter.h"
#include "messaging/msgekr.h"
#include "messaging/sendfax.h"
#include "messaging/sendsms.h"
#include "messaging/smshesap.h"
#include "messaging/smssor.h"
#include "messaging/worddokum.h"

namespace vx {

namespace {

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    declareMenuForm(QStringLiteral("TfMailCenter"), {opening(QStringLiteral("3001"), QStringLiteral("M_ILET_MAIL"))},
                    [](const FormOptions&) -> QWidget* { return MailCenterAc(); });
    // A message to type, to no one chosen yet.
    declareMenuForm(QStringLiteral("Tfsendsms"), {opening(QStringLiteral("3002"), QStringLiteral("M_ILET_SMS"))},
                    [](const FormOptions&) -> QWidget* {
                        return sendsmsAc({QString()}, {QString()}, {QString()}, QStringLiteral("K"), QString(), QString(), 0,
                                         0, 0, fmenu, false);
                    });
}

} // namespace

void registerMessagingForms()
{
    sendsmsAcSeam() = [](const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen) {
        sendsmsAc(Kodlar, Adlar, Numaralar, KartTip, Aktivite, Mesaj, TeklifNo, PazPrjNo, SipNo, Owner, Hemen);
    };
    // MAILYONTEM "Vorta BYS": the composer; "Outlook": the local store's message window.
    mailsendAcSeam() = [](const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Adresler,
                          const QString& Gonderen, const QString& Konu, const QString& KartTipi, const QString& Govde,
                          const QString& AktiviteKodu, Field* GovdeAlani, double TEKLIFNO, double PAZPRJMNO,
                          double SIPNO, QWidget* Sahip, const QString& HtmlDosya, const QString& EkDosya,
                          bool HemenGonder) -> QWidget* {
        return mailsendAc(Kodlar, Adlar, Adresler, Gonderen, Konu, KartTipi, Govde, AktiviteKodu, GovdeAlani, TEKLIFNO,
                          PAZPRJMNO, SIPNO, Sahip, HtmlDosya, EkDosya, HemenGonder);
    };
    // The mail task reaches the centre through these hooks; a call from another thread is
    // handed to the centre's own.
    mailCenterAcSeam() = [] {
        MailMerkezi m;
        QPointer<TfMailCenter> c = MailCenterAc();
        if (!c) return m;
        const auto ui = [c](std::function<void()> f) {
            if (!c) return;
            if (QThread::currentThread() == c->thread()) f();
            else QMetaObject::invokeMethod(c.data(), std::move(f), Qt::QueuedConnection);
        };
        m.gonderAlEtkin = [c, ui](bool on) { ui([c, on] { if (c) c->tbGonderAl->setEnabled(on); }); };
        m.dugumYenile = [c, ui](const QString& hesap, int klasor) {
            ui([c, hesap, klasor] { if (c) c->dugumYenile(hesap, klasor); });
        };
        m.listeYenile = [c, ui] { ui([c] { if (c) c->mail_refresh(); }); };
        m.seciliHesap = [c] { return c ? c->dugum(c->seciliId(), QStringLiteral("mailaccount")).toString() : QString(); };
        m.seciliKlasor = [c] { return c ? c->dugum(c->seciliId(), QStringLiteral("mailfolderid")).toInt() : 0; };
        return m;
    };
    sendfaxAcSeam() = [](const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Belge, const QString& Aktivite, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner) {
        sendfaxAc(Kodlar, Adlar, Numaralar, KartTip, Belge, Aktivite, TeklifNo, PazPrjNo, SipNo, Owner);
    };
    WordDokumAlSeam() = [](DataSet* MasterData, DataSet* DetayData, DataSet* CariData, const QString& KeyField,
                           const QString& CariKod, const QString& BelgeAdi, const QVariant& BelgeNo, double ProjeNo,
                           QWidget* Sahip, const NamedDataSetList* EkKap, const QString& PKodu, bool TeklifMalzeme,
                           const QString& MailAdres) {
        WordDokumAl(MasterData, DetayData, CariData, KeyField, CariKod, BelgeAdi, BelgeNo, ProjeNo, Sahip, EkKap, PKodu,
                    TeklifMalzeme, MailAdres);
    };
    declareForm<Tfsmshesap>();
    // The menu (3006) and the message timer open the message window by name.
    declareForm({.formClass = QStringLiteral("Tfmsgekr")}, [] {
        auto* f = new Tfmsgekr;
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("TfFaxCenter")}, [] {
        auto* f = new TfFaxCenter;
        f->mastershow();
        return f;
    });
    timerSeams().msg_refresh = [](QWidget* Form) {
        if (auto* f = qobject_cast<Tfmsgekr*>(Form)) f->msg_refresh();
    };
    declareForm({.formClass = QStringLiteral("Tfsmssor")}, [] {
        auto* f = new Tfsmssor;
        f->FormShow();
        return f;
    });
    declareMenuForms();
}

} // namespace vx
