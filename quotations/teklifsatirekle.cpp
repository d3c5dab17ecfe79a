/*
 * Carries one converted document into the open quotation: header fields go to teklif, then its
 * stock line goes to tekhar, which is posted before the line calculation runs. Field names a
 * dataset lacks are skipped. No step here posts the header itself.
 */
#include "quotations/teklif.h"

#include "core/dataset/field.h"

namespace vx {

bool Tfteklif::SatirEkleTeklif(const ConvertedLine& Satir)
{
    const FieldMap& b = Satir.header;
    const FieldMap& l = Satir.line;
    // 1: only what differs is written, each write running the header's rules.
    const auto baslik = [this](const char* alan, const QVariant& deger, bool metin) {
        Field* f = teklif.FindField(QLatin1String(alan));
        if (!f) return;
        // Text is compared trimmed, so "A1 " against "A1" writes nothing; an empty field against a
        // null value also counts as unchanged.
        const bool ayni = metin ? f->asString().trimmed() == deger.toString().trimmed()
                                : (f->isNull() ? !deger.isValid() || deger.isNull() : f->value() == deger);
        if (ayni) return;
        if (teklif.State() == DataSetState::Browse) teklif.Edit();
        f->setValue(deger);
    };
    baslik("FISTURU", b.text(QStringLiteral("FISTURU")), true);
    baslik("TARIH", b.date(QStringLiteral("TARIH")), false);
    for (const char* a : {"EVRAKNO", "KODU", "ADRESKOD"}) baslik(a, b.text(QLatin1String(a)), true);
    baslik("GORUSNO", b.number(QStringLiteral("GORUSNO")), false);
    // 2: the empty line a new quotation starts with takes the first one
    const Field* kod = tekhar.FindField(QStringLiteral("STOKKOD"));
    // The current line is reused only while it is being inserted with a blank STOKKOD; otherwise a
    // new one is appended, so a filled line is not overwritten.
    if (tekhar.State() != DataSetState::Insert || !kod || !kod->asString().trimmed().isEmpty()) tekhar.Append();
    const auto satir = [this](const char* alan, const QVariant& deger) {
        if (Field* f = tekhar.FindField(QLatin1String(alan))) f->setValue(deger);
    };
    satir("STOKKOD", l.text(QStringLiteral("STOKKOD")));
    satir("ACIKLAMA", l.text(QStringLiteral("ACIKLAMA")).left(255));
    satir("BIRIM", l.text(QStringLiteral("BIRIM")));
    satir("MIKTAR", l.number(QStringLiteral("MIKTAR")));
    satir("FIYAT", l.number(QStringLiteral("FIYAT")));
    tekhar.Post();
    if (hesap) hesapAdimi(&TeklifHesap::SatirHesapla);
    return true;
}

} // namespace vx
