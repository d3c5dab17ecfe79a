#include "messaging/registerforms.h"

#include "core/worddocument.h"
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

// The values of an open's `ek` by name.
struct Ek {
    const QVariantMap& e;
    QStringList liste(const char* ad) const { return e.value(QLatin1String(ad)).toStringList(); }
    QString metin(const char* ad) const { return e.value(QLatin1String(ad)).toString(); }
    double sayi(const char* ad) const { return e.value(QLatin1String(ad)).toDouble(); }
    bool evet(const char* ad) const { return e.value(QLatin1String(ad)).toBool(); }
};

// The fax composer by name: in `ek` the recipients "Kodlar", "Adlar" and "Numaralar" (parallel),
// "KartTip", "Belge" the document to send, "Aktivite", "TeklifNo", "PazPrjNo" and "SipNo".
QWidget* faksAc(const FormOptions& o)
{
    const Ek e{o.ek};
    return sendfaxAc(e.liste("Kodlar"), e.liste("Adlar"), e.liste("Numaralar"), e.metin("KartTip"), e.metin("Belge"),
                     e.metin("Aktivite"), e.sayi("TeklifNo"), e.sayi("PazPrjNo"), e.sayi("SipNo"), o.owner);
}

// The mail composer by name (answered on the program's own route, none otherwise): in `ek` the
// recipients "Kodlar", "Adlar" and "Adresler" (parallel), "Gonderen" the sender account, "Konu",
// "KartTipi", "Govde" the body, "AktiviteKodu", "TeklifNo", "PazPrjNo", "SipNo", "HtmlDosya" the
// HTML body file, "EkDosya" the file to attach and "Hemen" to send at once.
QWidget* mailAc(const FormOptions& o)
{
    const Ek e{o.ek};
    return mailsendAc(e.liste("Kodlar"), e.liste("Adlar"), e.liste("Adresler"), e.metin("Gonderen"), e.metin("Konu"),
                      e.metin("KartTipi"), e.metin("Govde"), e.metin("AktiviteKodu"), nullptr, e.sayi("TeklifNo"),
                      e.sayi("PazPrjNo"), e.sayi("SipNo"), o.owner, e.metin("HtmlDosya"), e.metin("EkDosya"),
                      e.evet("Hemen"));
}

// The SMS composer by name: in `ek` the recipients "Kodlar", "Adlar" and "Numaralar" (parallel),
// "KartTip", "Aktivite", "Mesaj" the text, "TeklifNo", "PazPrjNo", "SipNo" and "Hemen" to send at once.
QWidget* smsAc(const FormOptions& o)
{
    const Ek e{o.ek};
    return sendsmsAc(e.liste("Kodlar"), e.liste("Adlar"), e.liste("Numaralar"), e.metin("KartTip"), e.metin("Aktivite"),
                     e.metin("Mesaj"), e.sayi("TeklifNo"), e.sayi("PazPrjNo"), e.sayi("SipNo"), o.owner,
                     e.evet("Hemen"));
}

// The menu codes that open these forms, each under its own right.
void declareMenuForms()
{
    declareMenuForm(QStringLiteral("TfMailCenter"), {opening(QStringLiteral("3001"), QStringLiteral("M_ILET_MAIL"))},
                    [](const FormOptions&) -> QWidget* { return MailCenterAc(); });
}

} // namespace

void registerMessagingForms()
{
    // The menu's message to type, to no one chosen yet.
    const QStringList blank{QString()};
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfsendsms"),
                              .menuOpenings = {opening(QStringLiteral("3002"), QStringLiteral("M_ILET_SMS"),
                                                       {{QStringLiteral("Kodlar"), blank},
                                                        {QStringLiteral("Adlar"), blank},
                                                        {QStringLiteral("Numaralar"), blank},
                                                        {QStringLiteral("KartTip"), QStringLiteral("K")}})}},
                             smsAc});
    // MAILYONTEM "Vorta BYS": the composer; "Outlook": the local store's message window.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfmailsend")}, mailAc});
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
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfsendfax")}, faksAc});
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
