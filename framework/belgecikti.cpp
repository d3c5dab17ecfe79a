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

BelgeCiktilari::BelgeCiktilari(TfBaseFormDBM& form, BelgeCiktiTanimi t) : tanim(std::move(t)), m_form(form) {}

QString BelgeCiktilari::kodu() const
{
    const Field* f = tanim.baslik && tanim.baslik->Active() ? tanim.baslik->FindField(QStringLiteral("KODU")) : nullptr;
    if (!f) return QString();
    return tanim.kodlarKirpilir ? f->asString().trimmed() : f->asString();
}

void BelgeCiktilari::kartOku()
{
    if (!tanim.kartOkunur || !tanim.kart) return;
    tanim.kart->Close();
    tanim.kart->Parameters = {{QStringLiteral("KODU"), kodu()}};
    tanim.kart->Open();
}

bool BelgeCiktilari::hazirla()
{
    if (tanim.hazir && !tanim.hazir()) return false;
    if (tanim.once) tanim.once();
    kartOku();
    return true;
}

BelgeCiktisi BelgeCiktilari::istek(const QString& tasarim)
{
    return istek(tasarim, true);
}

BelgeCiktisi BelgeCiktilari::istek(const QString& tasarim, bool excelIcin)
{
    BelgeCiktisi c{.tasarim = tasarim,
                   .satirlar = tanim.satirlar,
                   .baslik = tanim.baslik,
                   .kart = tanim.kart,
                   .kartKodu = kodu(),
                   .form = &m_form,
                   .sahipVerileri = tanim.sahipVerileri};
    if (!excelIcin && tanim.adlarExceldeOkunur) return c;
    if (tanim.dosyaAdi) c.dosyaAdi = tanim.dosyaAdi();
    if (tanim.no && tanim.excelNo) c.no = tanim.no().toDouble();
    if (tanim.mail)
        c.mail = tanim.mail();
    else if (tanim.kart && tanim.kart->Active() && !tanim.kart->IsEmpty())
        c.mail = tanim.kart->FieldByName(QStringLiteral("EMAIL")).asString();
    return c;
}

std::function<void()> BelgeCiktilari::yazdir(const QString& tasarim)
{
    return [this, tasarim] {
        if (hazirla() && tanim.motor && tanim.motor->yazdir) tanim.motor->yazdir(istek(tasarim, false));
    };
}

std::function<void()> BelgeCiktilari::formDizayn(const QString& tasarim, bool excel)
{
    return [this, tasarim, excel] {
        kartOku();
        const QString ad = excel && tanim.dosyaAdi ? tanim.dosyaAdi() : QString();
        QString no;
        if (excel && tanim.no) {
            const QVariant v = tanim.no();
            no = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 0) : v.toString();
        }
        rapharm_maslisAc(tasarim, QStringLiteral("F"), tanim.satirlar, tanim.baslik, tanim.kart, QStringLiteral("KODU"),
                         kodu(), &m_form, excel ? tanim.excelDizaynTipi : 0, ad, no, 0, false);
    };
}

std::function<void()> BelgeCiktilari::excel(const QString& tasarim)
{
    return [this, tasarim] {
        if (!hazirla()) return;
        if (tanim.motor && tanim.motor->excel) tanim.motor->excel(istek(tasarim));
        if (tanim.dokumanlar) tanim.dokumanlar->Yenile();
    };
}

std::function<void()> BelgeCiktilari::word()
{
    return [this] {
        if (!hazirla()) return;
        const BelgeCiktisi c = istek(QString());
        WordDokumAlSeam()(tanim.baslik, tanim.satirlar, tanim.kart, QStringLiteral("KODU"), c.kartKodu, c.dosyaAdi,
                          tanim.no ? tanim.no() : QVariant(), 0, &m_form, nullptr, QString(), false, c.mail);
        if (tanim.dokumanlar) tanim.dokumanlar->Yenile();
    };
}

std::function<void()> BelgeCiktilari::cariKart(const QString& tip)
{
    return [this, tip] {
        const QString k = kodu();
        if (k.trimmed().isEmpty() && !tanim.bosKodKartAcar) return;
        const QString kartTipi = !tip.isEmpty()
                                     ? tip
                                     : u4DegerOku(QStringLiteral("KART"), QStringLiteral("CKP"),
                                                  QStringLiteral("KODU=") + m_form.Baglanti->dialect().quoteLiteral(k));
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
        const QString kod = s->FieldByName(QStringLiteral("STOKKOD")).asString();
        if (tanim.kodlarKirpilir && kod.trimmed().isEmpty()) return;
        openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = tanim.kodlarKirpilir ? kod.trimmed() : kod});
    };
}

std::function<void()> BelgeCiktilari::stokFiyati(bool& koruma, std::function<void(double)> sonra)
{
    return [this, &koruma, sonra = std::move(sonra)] {
        DataSet* s = tanim.satirlar;
        if (!s || !s->Active() || s->IsEmpty() || !tanim.motor || !tanim.motor->fiyatSec) return;
        const auto secilen = tanim.motor->fiyatSec(*m_form.Baglanti, s->FieldByName(QStringLiteral("STOKKOD")).asString());
        if (!secilen) return;
        if (s->State() != DataSetState::Edit && s->State() != DataSetState::Insert) s->Edit();
        {
            QScopedValueRollback ic(koruma, true);
            s->FieldByName(QStringLiteral("FIYAT")).setValue(secilen->first);
            s->FieldByName(QStringLiteral("DOVKOD")).setValue(secilen->second);
        }
        if (sonra) sonra(secilen->first);
    };
}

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

} // namespace vx
