/*
 * Turns a document's header, lines and account card into print, design, Excel and Word output, and
 * opens the mail, SMS and fax composers for its account. The methods returning a function only
 * build a menu handler; the work happens when it runs, and it reads the public `tanim` at that
 * moment. Print, Excel and Word pass through hazirla(), which settles the header and reads the
 * card, and then istek(), which packs the request. Designs choose their header themselves, and the
 * composers use only the readiness check and a fresh read of KART.
 */
#include "framework/belgecikti.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/formoptions.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "framework/baseformdbm.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace vx {

// An unknown code is no error: the result then holds the given code and empty texts. The code is
// the caller's, not read back from KART.
HesapIletisim hesapIletisimOku(Database& db, const QString& Kodu)
{
    HesapIletisim h;
    h.kodu = Kodu;
    Query q(db, QStringLiteral("select FIRMA,EMAIL,CEPTEL,FAX,CKP from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), Kodu);
    q.exec();
    if (q.next()) {
        h.firma = q.text(QStringLiteral("FIRMA"));
        h.email = q.text(QStringLiteral("EMAIL"));
        h.ceptel = q.text(QStringLiteral("CEPTEL"));
        h.fax = q.text(QStringLiteral("FAX"));
        h.ckp = q.text(QStringLiteral("CKP"));
    }
    return h;
}

// The composer takes lists, so the one account goes in as lists of one entry. An account without
// an address still yields one entry, an empty text.
void hesabaMail(QWidget* Sahip, const HesapIletisim& h, const QString& Konu, double TeklifNo, double SipNo)
{
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = Sahip,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{h.kodu}},
                             {QStringLiteral("Adlar"), QStringList{h.firma}},
                             {QStringLiteral("Adresler"), QStringList{h.email}},
                             {QStringLiteral("Konu"), Konu},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")},
                             {QStringLiteral("TeklifNo"), TeklifNo},
                             {QStringLiteral("SipNo"), SipNo}}});
}

void hesabaSms(QWidget* Sahip, const HesapIletisim& h, const QString& Metin, double TeklifNo, double SipNo)
{
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = Sahip,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{h.kodu}},
                             {QStringLiteral("Adlar"), QStringList{h.firma}},
                             {QStringLiteral("Numaralar"), QStringList{h.ceptel}},
                             {QStringLiteral("KartTip"), QStringLiteral("K")},
                             {QStringLiteral("Mesaj"), Metin},
                             {QStringLiteral("TeklifNo"), TeklifNo},
                             {QStringLiteral("SipNo"), SipNo}}});
}

void hesabaFaks(QWidget* Sahip, const HesapIletisim& h, double TeklifNo, double SipNo)
{
    openDeclaredForm(QStringLiteral("Tfsendfax"),
                     {.owner = Sahip,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{h.kodu}},
                             {QStringLiteral("Adlar"), QStringList{h.firma}},
                             {QStringLiteral("Numaralar"), QStringList{h.fax}},
                             {QStringLiteral("KartTip"), QStringLiteral("K")},
                             {QStringLiteral("TeklifNo"), TeklifNo},
                             {QStringLiteral("SipNo"), SipNo}}});
}

// The handlers capture `this` and the form is held by reference, so both must outlive the menu
// entries that call them.
BelgeCiktilari::BelgeCiktilari(TfBaseFormDBM& form, BelgeCiktiTanimi t) : tanim(std::move(t)), m_form(form) {}

// The caller's account wins over the header. A closed header or one without KODU gives an empty
// code. The header asked is `tanim.baslik`, even when kayitliBaslik supplies another one for the
// output.
QString BelgeCiktilari::kodu() const
{
    if (tanim.kartKodu) return tanim.kartKodu();
    const Field* f = tanim.baslik && tanim.baslik->Active() ? tanim.baslik->FindField(QStringLiteral("KODU")) : nullptr;
    if (!f) return QString();
    return tanim.koduKirpilir ? f->asString().trimmed() : f->asString();
}

// Closed before the parameters change, so that Open() runs the statement for the present account
// and not the one of the last output.
void BelgeCiktilari::kartOku()
{
    if (!tanim.kartOkunur || !tanim.kart) return;
    tanim.kart->Close();
    tanim.kart->Parameters = tanim.kartParametreleri ? tanim.kartParametreleri() : Params{{QStringLiteral("KODU"), kodu()}};
    tanim.kart->Open();
}

// The order matters: `hazir` may refuse before `once` has any effect, and the header is fetched
// after `once`, so it sees what that step changed. A kayitliBaslik that returns null stops the
// output before the card is read.
bool BelgeCiktilari::hazirla(CiktiTuru tur)
{
    if (tanim.hazir && !tanim.hazir()) return false;
    if (tanim.once) tanim.once();
    m_baslik = tanim.kayitliBaslik ? tanim.kayitliBaslik(tur) : tanim.baslik;
    if (!m_baslik && tanim.kayitliBaslik) return false;
    kartOku();
    return true;
}

// Excel and Word come this way, so the file name, number and mail address are filled in for them
// even when adlarExceldeOkunur is set.
BelgeCiktisi BelgeCiktilari::istek(const QString& tasarim)
{
    return istek(tasarim, true);
}

BelgeCiktisi BelgeCiktilari::istek(const QString& tasarim, bool excelIcin)
{
    BelgeCiktisi c{.tasarim = tasarim,
                   .satirlar = tanim.satirlar,
                   .baslik = m_baslik ? m_baslik : tanim.baslik,
                   .kart = tanim.kart,
                   .kartKodu = kodu(),
                   .form = &m_form,
                   .sahipVerileri = tanim.sahipVerileri,
                   .rapNo = tanim.rapNo,
                   .kartAnahtari = tanim.kartAnahtari};
    // A print stops here when names belong to Excel and Word only, so the callbacks below, which
    // may do work of their own, are not called for it.
    if (!excelIcin && tanim.adlarExceldeOkunur) return c;
    if (tanim.dosyaAdi) c.dosyaAdi = tanim.dosyaAdi();
    if (tanim.no && tanim.excelNo) c.no = tanim.no().toDouble();
    // The caller's address comes first, even an empty one; the card's EMAIL is used only without
    // that callback and with a record on the card.
    if (tanim.mail)
        c.mail = tanim.mail();
    else if (tanim.kart && tanim.kart->Active() && !tanim.kart->IsEmpty())
        c.mail = tanim.kart->FieldByName(QStringLiteral("EMAIL")).asString();
    return c;
}

// hazirla() is tested first, so `once` and the card read take place even when no print engine is
// set.
std::function<void()> BelgeCiktilari::yazdir(const QString& tasarim)
{
    return [this, tasarim] {
        if (hazirla() && tanim.motor && tanim.motor->yazdir) tanim.motor->yazdir(istek(tasarim, false));
    };
}

// Opens the design list without running `once`. The header is kept in a local, so `m_baslik` stays
// as the last output left it. `hazir` counts here only with tasarimdaHazir.
std::function<void()> BelgeCiktilari::formDizayn(const QString& tasarim, bool excel)
{
    return [this, tasarim, excel] {
        if (tanim.tasarimdaHazir && tanim.hazir && !tanim.hazir()) return;
        DataSet* baslik = tanim.kayitliBaslik ? tanim.kayitliBaslik(CiktiTuru::Dizayn) : tanim.baslik;
        if (!baslik && tanim.kayitliBaslik) return;
        kartOku();
        const QString ad = excel && tanim.dosyaAdi ? tanim.dosyaAdi() : QString();
        QString no;
        if (excel && tanim.no) {
            const QVariant v = tanim.no();
            // A double is written in fixed form without decimals, so 1234567.0 becomes "1234567"
            // with no exponent; other types keep their own text.
            no = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 0) : v.toString();
        }
        rapharm_maslisAc(tasarim, QStringLiteral("F"), tanim.satirlar, baslik, tanim.kart, tanim.kartAnahtari,
                         kodu(), &m_form, excel ? tanim.excelTasarimModu : 0, ad, no,
                         tanim.digerNo ? tanim.digerNo() : 0, false);
    };
}

std::function<void()> BelgeCiktilari::excel(const QString& tasarim)
{
    return [this, tasarim] {
        if (!hazirla(CiktiTuru::Excel)) return;
        if (tanim.motor && tanim.motor->excel) tanim.motor->excel(istek(tasarim));
        // The list is read again whether or not an engine ran, since this handler gets no result
        // back from it.
        if (tanim.dokumanlar) tanim.dokumanlar->Yenile();
    };
}

// An empty function makes the other overload fall back to `tanim.wordVerileri`.
std::function<void()> BelgeCiktilari::word()
{
    return word({});
}

std::function<void()> BelgeCiktilari::cariKart(const QString& tip)
{
    return [this, tip] {
        const QString k = kodu();
        // Only the test trims: the code is passed on as kodu() gave it.
        if (k.trimmed().isEmpty() && !tanim.bosKodKartAcar) return;
        const QString kartTipi = !tip.isEmpty()
                                     ? tip
                                     : u4DegerOku(QStringLiteral("KART"), QStringLiteral("CKP"), QStringLiteral("KODU=:KODU"),
                                                  Params{{QStringLiteral("KODU"), k}});
        openDeclaredForm(
            QStringLiteral("Tfcarikart2"),
            oneRecord(QStringLiteral("KODU"), k, {.owner = &m_form, .ek = {{QStringLiteral("kartTipi"), kartTipi}}}));
    };
}

std::function<void()> BelgeCiktilari::stokBilgi()
{
    return [this] {
        DataSet* s = tanim.satirlar;
        if (!s || !s->Active() || s->IsEmpty()) return;
        QString kod = s->FieldByName(QStringLiteral("STOKKOD")).asString();
        // The trim and the blank test belong together: without stokKoduKirpilir the code goes on
        // unchanged, even when blank.
        if (tanim.stokKoduKirpilir && (kod = kod.trimmed()).isEmpty()) return;
        openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = kod});
    };
}

// `koruma` is captured by reference, so the flag must live as long as the handler.
std::function<void()> BelgeCiktilari::stokFiyati(bool& koruma, std::function<void(double)> sonra)
{
    return [this, &koruma, sonra = std::move(sonra)] {
        DataSet* s = tanim.satirlar;
        if (!s || !s->Active() || s->IsEmpty() || !tanim.motor || !tanim.motor->fiyatSec) return;
        const auto secilen = tanim.motor->fiyatSec(*m_form.Baglanti, s->FieldByName(QStringLiteral("STOKKOD")).asString());
        if (!secilen) return;
        // Edit mode starts only after a price was picked, so a cancelled choice leaves the line
        // untouched.
        if (s->State() != DataSetState::Edit && s->State() != DataSetState::Insert) s->Edit();
        {
            // The flag gets its former value back at the end of the block, also after an
            // exception. `sonra` therefore runs with the guard already lifted.
            QScopedValueRollback ic(koruma, true);
            s->FieldByName(QStringLiteral("FIYAT")).setValue(secilen->first);
            s->FieldByName(QStringLiteral("DOVKOD")).setValue(secilen->second);
        }
        if (sonra) sonra(secilen->first);
    };
}

// The page owns the new list and must not have a layout yet. Storing the list in
// `tanim.dokumanlar` is what makes later Excel and Word handlers refresh it.
TDokYonet* BelgeCiktilari::dokumanSayfasi(QWidget& sayfa, const QString& belgeAlanlari, int kenar)
{
    auto* d = new TDokYonet(&sayfa);
    d->setObjectName(QStringLiteral("DokYonet1"));
    d->DokMasterDataSet = tanim.baslik;
    d->DokMasterDataSetFields = QStringLiteral("FISNO;KODU");
    d->DokBelgeDataSetFields = belgeAlanlari;
    auto* l = new QVBoxLayout(&sayfa);
    l->setContentsMargins(kenar, kenar, kenar, kenar);
    l->addWidget(d);
    tanim.dokumanlar = d;
    return d;
}

// Checks `hazir` but skips `once`, and reads the account from the database, so it does not depend
// on `tanim.kart` being open.
void BelgeCiktilari::mail(const QString& Konu, double TeklifNo, double SipNo)
{
    if (tanim.hazir && !tanim.hazir()) return;
    hesabaMail(&m_form, hesapIletisimOku(*m_form.Baglanti, kodu()), Konu, TeklifNo, SipNo);
}

void BelgeCiktilari::sms(const QString& Metin, double TeklifNo, double SipNo)
{
    if (tanim.hazir && !tanim.hazir()) return;
    hesabaSms(&m_form, hesapIletisimOku(*m_form.Baglanti, kodu()), Metin, TeklifNo, SipNo);
}

void BelgeCiktilari::faks(double TeklifNo, double SipNo)
{
    if (tanim.hazir && !tanim.hazir()) return;
    hesabaFaks(&m_form, hesapIletisimOku(*m_form.Baglanti, kodu()), TeklifNo, SipNo);
}

std::function<void()> BelgeCiktilari::word(std::function<NamedDataSetList()> veriler)
{
    return [this, veriler = std::move(veriler)] {
        if (!hazirla(CiktiTuru::Word)) return;
        const BelgeCiktisi c = istek(QString());
        const NamedDataSetList ek = veriler ? veriler() : tanim.wordVerileri;
        const QString ad = tanim.wordDosyaAdi ? tanim.wordDosyaAdi() : c.dosyaAdi;
        // With a `veriler` callback its list is passed even when empty; without one an empty list
        // becomes null. `ek` is a local, so the pointer holds only during this call.
        WordDokumAlSeam()(c.baslik, tanim.satirlar, tanim.kart, tanim.kartAnahtari, c.kartKodu, ad,
                          tanim.no ? tanim.no() : QVariant(), 0, &m_form, veriler || !ek.isEmpty() ? &ek : nullptr,
                          QString(), false, c.mail);
        if (tanim.dokumanlar) tanim.dokumanlar->Yenile();
    };
}

// The handler keeps the bare pointer `alan`, so pass a string literal or other lasting text.
// Unlike cariKart(), an empty `tip` is passed on and not looked up.
std::function<void()> BelgeCiktilari::hesapKarti(const char* alan, const QString& tip)
{
    return [this, alan, tip] {
        const Field* f = tanim.baslik && tanim.baslik->Active() && !tanim.baslik->IsEmpty()
                             ? tanim.baslik->FindField(QLatin1String(alan))
                             : nullptr;
        const QString k = f ? f->asString().trimmed() : QString();
        if (k.isEmpty()) return;
        openDeclaredForm(QStringLiteral("Tfcarikart2"),
                         oneRecord(QStringLiteral("KODU"), k, {.owner = &m_form, .ek = {{QStringLiteral("kartTipi"), tip}}}));
    };
}

} // namespace vx
