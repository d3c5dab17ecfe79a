#include "admin/stokkoli.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

TfStokKoli::TfStokKoli(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("TfStokKoli"));
    DonusAlani = QStringLiteral("KOLIKODU");
}

void TfStokKoli::MasterShow()
{
    DosyaAdi = QStringLiteral("KOLI");
    ModulKodu = QStringLiteral("M_STOKKOLI");
    EkranKodu = QStringLiteral("0409");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("KOLIKODU"), Kod}});
}

TfStokKoli* StokKoliAc(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod)
{
    auto* f = kodFormuOlustur<TfStokKoli>(sorgu, yeni, filtre, liste, kod, QStringLiteral("KOLI"), QStringLiteral("Stok Koli Kodları"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
