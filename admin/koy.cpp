#include "admin/koy.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

Tfkoy::Tfkoy(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfkoy"));
    DonusAlani = QStringLiteral("KOY");
}

void Tfkoy::MasterShow()
{
    DosyaAdi = QStringLiteral("KOY");
    ModulKodu = QStringLiteral("M_KOY");
    EkranKodu = QStringLiteral("1375");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("KOY"), Kod}});
}

Tfkoy* koyAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod)
{
    auto* f = kodFormuOlustur<Tfkoy>(sorgu, yeni, filtre, QString(), kod, QStringLiteral("KOY"), QStringLiteral("Köy"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
