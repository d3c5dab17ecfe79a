#include "admin/semt.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

Tfsemt::Tfsemt(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfsemt"));
    DonusAlani = QStringLiteral("SEMT");
}

void Tfsemt::MasterShow()
{
    DosyaAdi = QStringLiteral("SEMT");
    ModulKodu = QStringLiteral("M_TNM_SEMT");
    EkranKodu = QStringLiteral("0910");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    // "<district>;<city>"; without ";" the text is the city.
    const auto [semt, sehir] = ikiParca(Kod);
    if (Kod.contains(u';')) onDegerYaz({{QStringLiteral("SEMT"), semt}, {QStringLiteral("SEHIR"), sehir}});
    else onDegerYaz({{QStringLiteral("SEHIR"), Kod}});
}

void Tfsemt::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    ortakKodKilidi();
}

void Tfsemt::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    ortakKodKilidi();
}

Tfsemt* semtAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod)
{
    auto* f = kodFormuOlustur<Tfsemt>(sorgu, yeni, filtre, QString(), kod, QStringLiteral("SEMT"), QStringLiteral("Semt"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
