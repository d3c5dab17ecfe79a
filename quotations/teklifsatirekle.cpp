#include "quotations/teklif.h"

#include "core/dataset/field.h"

namespace vx {

bool Tfteklif::SatirEkleTeklif(const QString& FisTuru, const QString& EvrakNo, const QDateTime& Tarih,
                               const QString& Kodu, const QString& AdresKod, const QString& StokKod,
                               const QString& Aciklama, const QString&, const QString& Birim, const QString&,
                               double Miktar, double Fiyat, double GorusNo)
{
    // 1: only what differs is written, each write running the header's rules.
    const auto baslik = [this](const char* alan, const QVariant& deger, bool metin) {
        Field* f = teklif.FindField(QLatin1String(alan));
        if (!f) return;
        const bool ayni = metin ? f->asString().trimmed() == deger.toString().trimmed()
                                : (f->isNull() ? !deger.isValid() || deger.isNull() : f->value() == deger);
        if (ayni) return;
        if (teklif.State() == DataSetState::Browse) teklif.Edit();
        f->setValue(deger);
    };
    baslik("FISTURU", FisTuru, true);
    baslik("TARIH", Tarih, false);
    baslik("EVRAKNO", EvrakNo, true);
    baslik("KODU", Kodu, true);
    baslik("ADRESKOD", AdresKod, true);
    baslik("GORUSNO", GorusNo, false);
    // 2: the empty line a new quotation starts with takes the first one
    const Field* kod = tekhar.FindField(QStringLiteral("STOKKOD"));
    if (tekhar.State() != DataSetState::Insert || !kod || !kod->asString().trimmed().isEmpty()) tekhar.Append();
    const auto satir = [this](const char* alan, const QVariant& deger) {
        if (Field* f = tekhar.FindField(QLatin1String(alan))) f->setValue(deger);
    };
    satir("STOKKOD", StokKod);
    satir("ACIKLAMA", Aciklama.left(255));
    satir("BIRIM", Birim);
    satir("MIKTAR", Miktar);
    satir("FIYAT", Fiyat);
    tekhar.Post();
    if (hesap) SatirHesapla();
    return true;
}

} // namespace vx
