#include "admin/stoklot.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

TfStokLot::TfStokLot(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("TfStokLot"));
    setWindowTitle(QStringLiteral("Lot Numaraları"));
    DonusAlani = QStringLiteral("LOTNO");
}

void TfStokLot::MasterShow()
{
    DosyaAdi = QStringLiteral("STOKLOT");
    ModulKodu = QStringLiteral("M_STOKLOT");
    EkranKodu = QStringLiteral("0418");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    const auto [lot, stok] = ikiParca(Kod);
    onDegerYaz({{QStringLiteral("LOTNO"), lot}, {QStringLiteral("STOKKOD"), stok}});
}

void TfStokLot::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    if (hareketVar(vt(), QStringLiteral("STOKHAR"), QStringLiteral("LOTNO"), dSet.FieldByName("LOTNO").asString())) {
        u4Uyari(QStringLiteral("Lot numarasına ait stok hareket var"));
        Abort();
    }
}

TfStokLot* StokLotAc(bool yeni, const QString& filtre, const QString& liste, const QString& kod)
{
    auto* f = kodFormuOlustur<TfStokLot>(false, yeni, filtre, liste, kod, QStringLiteral("STOKLOT"), QStringLiteral(""));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
