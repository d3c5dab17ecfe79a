#include "ledger/mhfisbasim.h"

#include "core/dataset/dbdataset.h"
#include "core/params.h"

namespace vx {

namespace {

// The columns every row of qmhfish carries, in the order of a union's parts.
QString satirSutunlari(const QString& kod, const QString& ad, const QString& tutar, const char* ana)
{
    return QStringLiteral("H.REFNO, H.FISNO, H.FISTURU, H.TARIH, H.SATIRNO, H.BA, %1 AS HESAPKODU, %5 H.DOVKOD, H.DOVKUR, "
                          "%3, %2 AS HESAPADI, CASE WHEN H.BA=0 THEN %1 ELSE '  ' || %1 END AS XHESAPKODU, %4 AS XANA")
        .arg(kod, ad, tutar, QLatin1String(ana),
             QLatin1String(ana) == QLatin1String("0") ? QStringLiteral("H.MASMERKOD, H.ACIKLAMA,")
                                                      : QStringLiteral("'' AS MASMERKOD, '' AS ACIKLAMA,"));
}

const QString kTutarlar = QStringLiteral("H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL, H.MIKTAR");

QString kendiSatirlari()
{
    return QStringLiteral("SELECT ") + satirSutunlari(QStringLiteral("H.HESAPKODU"), QStringLiteral("M.HESAPADI"), kTutarlar, "0")
           + QStringLiteral(" FROM MHFISH H LEFT OUTER JOIN MHHESAPPLANVIEW M ON M.HESAPKODU=H.HESAPKODU WHERE H.FISNO=:FISNO");
}

} // namespace

FisBasimSekli fisBasimSekli()
{
    if (u4ParamOku(QStringLiteral("MUH_FISBAS_UST")) == QLatin1String("Evet")) return FisBasimSekli::Satirlar;
    if (u4ParamOku(QStringLiteral("MUH_FISBAS_GRP")) == QLatin1String("Grup olarak")) return FisBasimSekli::Grup;
    return FisBasimSekli::Ozet;
}

QString fisBasimBaslikSql()
{
    return QStringLiteral("SELECT M.*, F.FISKOD AS XFISTURU FROM MHFISM M LEFT OUTER JOIN STKFISTIP F ON F.FISNO=M.FISTURU "
                          "WHERE M.FISNO=:FISNO");
}

QString fisBasimHesapPlaniSql()
{
    return QStringLiteral("SELECT * FROM MHHESAPPLANVIEW");
}

QString fisBasimSatirSql(FisBasimSekli sekil)
{
    // A main-account row sorts before the line of the same code (XANA), so a line on a main
    // account itself still comes after its heading.
    const QString sira = QStringLiteral(" ORDER BY SATIRNO, XHESAPKODU, XANA DESC");
    switch (sekil) {
    case FisBasimSekli::Satirlar: return kendiSatirlari() + sira;
    case FisBasimSekli::Grup:
        return QStringLiteral("SELECT ")
               + satirSutunlari(QStringLiteral("M.ANAHESAPKODU"), QStringLiteral("A.HESAPADI"), kTutarlar, "1")
               + QStringLiteral(" FROM MHFISH H JOIN MHHESAPPLAN M ON M.HESAPKODU=H.HESAPKODU "
                                "LEFT OUTER JOIN MHHESAPPLAN A ON A.HESAPKODU=M.ANAHESAPKODU WHERE H.FISNO=:FISNO UNION ALL ")
               + kendiSatirlari() + sira;
    case FisBasimSekli::Ozet:
        // One row per side and main account, on the first line (lowest REFNO) of the pair, with
        // the sums of the pair's lines; the main account is the chart's, so dotted codes of any
        // depth fall under it. The main code is read from the chart table itself: the chart
        // view gives the same column but works out every code's level on the way.
        return QStringLiteral("SELECT ")
               + satirSutunlari(QStringLiteral("G.ANAKOD"), QStringLiteral("A.HESAPADI"),
                                QStringLiteral("G.BORC, G.ALACAK, G.BORCTL, G.ALACAKTL, 0 AS MIKTAR"), "1")
               + QStringLiteral(" FROM (SELECT M.ANAHESAPKODU AS ANAKOD, S.BA AS BA, MIN(S.REFNO) AS ILKREFNO, "
                                "SUM(S.BORC) AS BORC, SUM(S.ALACAK) AS ALACAK, SUM(S.BORCTL) AS BORCTL, "
                                "SUM(S.ALACAKTL) AS ALACAKTL FROM MHFISH S JOIN MHHESAPPLAN M ON M.HESAPKODU=S.HESAPKODU "
                                "WHERE S.FISNO=:FISNO GROUP BY M.ANAHESAPKODU, S.BA) G JOIN MHFISH H ON H.REFNO=G.ILKREFNO "
                                "LEFT OUTER JOIN MHHESAPPLAN A ON A.HESAPKODU=G.ANAKOD UNION ALL ")
               + kendiSatirlari() + sira;
    }
    return kendiSatirlari() + sira;
}

void fisBasimVerisiAc(QueryDataSet& qmhhesapplanview, QueryDataSet& qmhfism, QueryDataSet& qmhfish, const QVariant& FisNo)
{
    qmhhesapplanview.Close();
    qmhhesapplanview.SQL = fisBasimHesapPlaniSql();
    qmhhesapplanview.Open();
    qmhfism.Close();
    qmhfism.SQL = fisBasimBaslikSql();
    qmhfism.Parameters = {{QStringLiteral("FISNO"), FisNo}};
    qmhfism.Open();
    qmhfish.Close();
    qmhfish.clearFields();
    qmhfish.SQL = fisBasimSatirSql(fisBasimSekli());
    qmhfish.Parameters = {{QStringLiteral("FISNO"), FisNo}};
    qmhfish.Open();
}

} // namespace vx
