#include "admin/stokraf.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

TfStokRaf::TfStokRaf(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("TfStokRaf"));
    setWindowTitle(QStringLiteral("Stok Raf"));
    DonusAlani = QStringLiteral("RAFKODU");
}

void TfStokRaf::MasterShow()
{
    DosyaAdi = QStringLiteral("STOKRAF");
    ModulKodu = QStringLiteral("M_STOKRAF");
    EkranKodu = QStringLiteral("0411");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    onDegerYaz({{QStringLiteral("RAFKODU"), Kod}});
}

void TfStokRaf::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    if (hareketVar(vt(), QStringLiteral("STOKHAR"), QStringLiteral("RAFKODU"), dSet.FieldByName("RAFKODU").asString())) {
        u4Uyari(QStringLiteral("Stok hareket kayıtları var!"));
        Abort();
    }
}

TfStokRaf* StokRafAc(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod)
{
    auto* f = kodFormuOlustur<TfStokRaf>(sorgu, yeni, filtre, liste, kod, QStringLiteral("STOKRAF"), QStringLiteral("Stok Raf Kodları"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
