#include "admin/odemesekli.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/db/database.h"
#include "core/u4log.h"

namespace vx {

Tfodemesekli::Tfodemesekli(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfodemesekli"));
    DonusAlani = QStringLiteral("ODEMESEKLI");
}

void Tfodemesekli::MasterShow()
{
    DosyaAdi = QStringLiteral("ODEMESEKLI");
    ModulKodu = QStringLiteral("");
    EkranKodu = QStringLiteral("0067");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("ODEMESEKLI"), Kod}});
}

void Tfodemesekli::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const QString kod = dSet.FieldByName("ODEMESEKLI").asString();
    u4LogBilgiEkle(QStringLiteral("ODEMESEKLI"), QStringLiteral("D"),
                   QStringLiteral("ODEMESEKLI=") + vt().dialect().quoteLiteral(kod), QString(), QString());
}

Tfodemesekli* odemesekliAc(bool yeni, const QString& filtre, const QString& liste, const QString& kod)
{
    auto* f = kodFormuOlustur<Tfodemesekli>(false, yeni, filtre, liste, kod, QStringLiteral("ODEMESEKLI"), QStringLiteral(""));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
