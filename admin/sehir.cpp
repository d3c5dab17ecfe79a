#include "admin/sehir.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

TfSehir::TfSehir(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("TfSehir"));
    setWindowTitle(QStringLiteral("Şehir Kodları"));
    DonusAlani = QStringLiteral("SEHIR");
}

void TfSehir::MasterShow()
{
    DosyaAdi = QStringLiteral("SEHIR");
    ModulKodu = QStringLiteral("M_TNM_SEHIR");
    EkranKodu = QStringLiteral("0909");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("SEHIR"), Kod}});
}

void TfSehir::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    ortakKodKilidi();
}

void TfSehir::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    ortakKodKilidi();
}

TfSehir* sehirAc(bool sorgu, bool yeni, const QString& filtre, const QString& kod)
{
    auto* f = kodFormuOlustur<TfSehir>(sorgu, yeni, filtre, QString(), kod, QStringLiteral("SEHIR"), QStringLiteral("Şehir"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
