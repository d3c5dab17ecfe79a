#include "admin/kartadres.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

Tfkartadres::Tfkartadres(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfkartadres"));
    setWindowTitle(QStringLiteral("Adresler"));
    DonusAlani = QStringLiteral("ADRESKOD");
}

void Tfkartadres::MasterShow()
{
    DosyaAdi = QStringLiteral("KARTADRES");
    ModulKodu = QStringLiteral("M_TNM_KARTADRES");
    EkranKodu = QStringLiteral("0140");
    TfBaseFormDBM::MasterShow();
    if (!Kod.trimmed().isEmpty()) onDegerYaz({{QStringLiteral("ADRESKOD"), Kod}});
}

void Tfkartadres::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName("KODU").setValue(CariKod);
    dSet.FieldByName("SEHIR").setValue(u4ParamOku(QStringLiteral("CAR_SEHIR")));
}

void Tfkartadres::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (dSet.FieldByName("KODU").asString().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Eksik bilgi"));
        Abort();
    }
    QString sonuc;
    u4KodKontrol(QStringLiteral("SEMT"), QStringLiteral("SEMT"), QStringLiteral("SEHIR=:SEHIR"),
                 dSet.FieldByName("SEHIR").asString(), QString(), QStringLiteral("0"), dSet.FieldByName("SEMT").asString(),
                 sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    if (Field* f = dSet.FindField(QStringLiteral("AKTAR2"))) f->setValue(QString());
}

void Tfkartadres::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const QString kodu = dSet.FieldByName("KODU").asString(), adres = dSet.FieldByName("ADRESKOD").asString();
    u4LogBilgiEkle(QStringLiteral("KARTADRES"), QStringLiteral("D"),
                   QStringLiteral("KODU=") + vt().dialect().quoteLiteral(kodu) + QStringLiteral(" AND ADRESKOD=")
                       + vt().dialect().quoteLiteral(adres),
                   QString(), QStringLiteral(",Müş.K: ") + kodu + QStringLiteral(",Ad.No: ") + adres);
}

Tfkartadres* kartadresAc(bool sorgu, bool yeni, const QString& filtre, const QString& extra, const QString& cariKod,
                         const QString& adresKod, const QString& liste, QWidget* sahip)
{
    Q_UNUSED(extra);
    QString sabit = filtre;
    if (!cariKod.isEmpty()) {
        if (!sabit.trimmed().isEmpty()) sabit += QStringLiteral(" AND");
        sabit += QStringLiteral(" KODU=") + dbDeri().connection().dialect().quoteLiteral(cariKod);
    }
    auto* f = kodFormuOlustur<Tfkartadres>(sorgu, yeni, sabit, liste, adresKod, QStringLiteral("KARTADRES"),
                                          QStringLiteral("Adresler"));
    if (!f) return nullptr;
    f->CariKod = cariKod;
    f->Sahip = sahip;
    f->MasterShow();
    return f;
}

} // namespace vx
