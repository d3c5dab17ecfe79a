#include "admin/stokfiyatkod.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

Tfstokfiyatkod::Tfstokfiyatkod(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfstokfiyatkod"));
    setWindowTitle(QStringLiteral("İskonto Oranları"));
    DonusAlani = QStringLiteral("FIYATKOD");
}

void Tfstokfiyatkod::MasterShow()
{
    DosyaAdi = QStringLiteral("STOKFIYATKOD");
    ModulKodu = QStringLiteral("M_TNM_STOKFIYATKOD");
    EkranKodu = QStringLiteral("0413");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("FIYATKOD"), Kod}});
}

Tfstokfiyatkod* stokfiyatkodAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod)
{
    auto* f = kodFormuOlustur<Tfstokfiyatkod>(sorgu, yeni, filtre, QString(), kod, QStringLiteral("STOKFIYATKOD"), QStringLiteral("Stok Fiyat Kodları"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
