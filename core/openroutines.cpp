#include "core/openroutines.h"

#include "core/cubeseam.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"

namespace vx {

Seam<Carikart2AcFn>& carikart2AcSeam()
{
    static Seam<Carikart2AcFn> seam("carikart2Ac");
    return seam;
}

Seam<SendsmsAcFn>& sendsmsAcSeam()
{
    static Seam<SendsmsAcFn> seam("sendsmsAc");
    return seam;
}

Seam<GorusmelerAcFn>& gorusmelerAcSeam()
{
    static Seam<GorusmelerAcFn> seam("gorusmelerAc");
    return seam;
}

Seam<SiparisAcFn>& siparisAcSeam()
{
    static Seam<SiparisAcFn> seam("siparisAc");
    return seam;
}

Seam<TalepyonetimAcFn>& talepyonetimAcSeam()
{
    static Seam<TalepyonetimAcFn> seam("talepyonetimAc");
    return seam;
}

QString talepCagiranFiltresi(const QString& Kodu, const QString& SisNo)
{
    const Dialect& d = dbDeri().connection().dialect();
    if (Kodu.trimmed().isEmpty()) return QString();
    QString f = QStringLiteral("KODU=") + d.quoteLiteral(Kodu);
    if (!SisNo.trimmed().isEmpty()) f += QStringLiteral(" and SISNO=") + d.quoteLiteral(SisNo);
    return f;
}

Seam<TekniktAcFn>& tekniktAcSeam()
{
    static Seam<TekniktAcFn> seam("tekniktAc");
    return seam;
}

Seam<FirsatAcFn>& firsatAcSeam()
{
    static Seam<FirsatAcFn> seam("firsatAc");
    return seam;
}

Seam<CekAcFn>& cekAcSeam()
{
    static Seam<CekAcFn> seam("cekAc");
    return seam;
}

Seam<CekmkartAcFn>& cekmkartAcSeam()
{
    static Seam<CekmkartAcFn> seam("cekmkartAc");
    return seam;
}

Seam<CaritopluhareketAcFn>& caritopluhareketAcSeam()
{
    static Seam<CaritopluhareketAcFn> seam("caritopluhareketAc");
    return seam;
}

Seam<Bnkh01AcFn>& bnkh01AcSeam()
{
    static Seam<Bnkh01AcFn> seam("bnkh01Ac");
    return seam;
}

Seam<FuretimharAcFn>& furetimharAcSeam()
{
    static Seam<FuretimharAcFn> seam("furetimharAc");
    return seam;
}

Seam<IrsaliyeAcFn>& irsaliyeAcSeam()
{
    static Seam<IrsaliyeAcFn> seam("irsaliyeAc");
    return seam;
}

Seam<KredikAcFn>& kredikAcSeam()
{
    static Seam<KredikAcFn> seam("kredikAc");
    return seam;
}

Seam<Arz_bAcFn>& arz_bAcSeam()
{
    static Seam<Arz_bAcFn> seam("arz_bAc");
    return seam;
}

Seam<PersAcFn>& persAcSeam()
{
    static Seam<PersAcFn> seam("persAc");
    return seam;
}

Seam<EkipTakipPlanAcFn>& EkipTakipPlanAcSeam()
{
    static Seam<EkipTakipPlanAcFn> seam("EkipTakipPlanAc");
    return seam;
}

Seam<TeklifRichEditAcFn>& teklif_RichEditAcSeam()
{
    static Seam<TeklifRichEditAcFn> seam("teklif_RichEditAc");
    return seam;
}

Seam<StokAcFn>& stokAcSeam()
{
    static Seam<StokAcFn> seam("stokAc");
    return seam;
}

Seam<StokharAcFn>& stokharAcSeam()
{
    static Seam<StokharAcFn> seam("stokharAc");
    return seam;
}

Seam<SorcekstreAcFn>& sorcekstreAcSeam()
{
    static Seam<SorcekstreAcFn> seam("sorcekstreAc");
    return seam;
}

Seam<CubeAnalizAcFn>& cubeAnalizAcSeam()
{
    static Seam<CubeAnalizAcFn> seam("cubeAnalizAc");
    return seam;
}

Seam<BankaAcFn>& bankaAcSeam()
{
    static Seam<BankaAcFn> seam("bankaAc");
    return seam;
}

Seam<KasamAcFn>& kasamAcSeam()
{
    static Seam<KasamAcFn> seam("kasamAc");
    return seam;
}

Seam<StokbilgiAcFn>& stokbilgiAcSeam()
{
    static Seam<StokbilgiAcFn> seam("stokbilgiAc");
    return seam;
}

Seam<Stex1sAcFn>& stex1sAcSeam()
{
    static Seam<Stex1sAcFn> seam("stex1sAc");
    return seam;
}

Seam<WordDokumAlFn>& WordDokumAlSeam()
{
    static Seam<WordDokumAlFn> seam("WordDokumAl");
    return seam;
}

Seam<IrsAnalizAcFn>& IrsAnalizAcSeam()
{
    static Seam<IrsAnalizAcFn> seam("IrsAnalizAc");
    return seam;
}

Seam<StokteklistAcFn>& stokteklistAcSeam()
{
    static Seam<StokteklistAcFn> seam("stokteklistAc");
    return seam;
}

Seam<KrediOdmPlnAcFn>& Kredi_OdmPlnAcSeam()
{
    static Seam<KrediOdmPlnAcFn> seam("Kredi_OdmPlnAc");
    return seam;
}

} // namespace vx
