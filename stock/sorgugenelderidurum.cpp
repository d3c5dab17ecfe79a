#include "stock/sorgugenelderidurum.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "framework/dblookupedit.h"
#include "framework/listcolour.h"
#include "stock/stoksorguliste.h"

#include <tuple>

namespace vx {

namespace {

struct DepoTuru {
    const char *yer, *giris, *cikis, *net;
};
const DepoTuru kTurler[] = {{"D", "MIKTAR1G", "MIKTAR1C", "DEPO"},
                            {"U", "MIKTAR2G", "MIKTAR2C", "URETIM"},
                            {"F", "MIKTAR3G", "MIKTAR3C", "FASON"},
                            {"I", "MIKTAR4G", "MIKTAR4C", "ISKARTA"}};

} // namespace

StockReportSql genelDepoDurumSorgusu(const GenelDepoDurumSuzgeci& s)
{
    // The lines are summed per item and warehouse first, so each line is read once and the
    // warehouse kinds are looked up per warehouse, not per line.
    QueryFilter satir, kart;
    satir.range(QStringLiteral("H.STOKKOD"), QStringLiteral("STOKKOD1"), QStringLiteral("STOKKOD2"), s.stokKod1, s.stokKod2);
    kart.range(QStringLiteral("S.STOKKOD"), QStringLiteral("STOKKOD1"), QStringLiteral("STOKKOD2"), s.stokKod1, s.stokKod2);
    kart.equals(QStringLiteral("S.STOKTIPI"), QStringLiteral("STOKTIPI"), s.stokTipi);
    const QString q = QStringLiteral("H.MIKTAR * H.BCARPAN");
    const QString ara = QStringLiteral("SELECT H.STOKKOD, H.DEPOKOD, SUM(CASE WHEN H.GC = :G THEN %1 END) AS G,"
                                       " SUM(CASE WHEN H.GC = :C THEN %1 END) AS C,"
                                       " SUM(CASE WHEN H.GC = :G THEN %1 WHEN H.GC = :C THEN -%1 END) AS N"
                                       " FROM STOKHAR H WHERE 1 = 1%2 GROUP BY H.STOKKOD, H.DEPOKOD")
                            .arg(q, satir.sql);
    QString sql = QStringLiteral("SELECT S.STOKKOD");
    QStringList turler;
    Params p{{QStringLiteral("G"), QStringLiteral("G")}, {QStringLiteral("C"), QStringLiteral("C")}};
    for (const DepoTuru& t : kTurler) {
        const QString yer = QStringLiteral(":YER") + QLatin1String(t.yer);
        turler << yer;
        p.emplace_back(QStringLiteral("YER") + QLatin1String(t.yer), QLatin1String(t.yer));
        for (const auto& [alan, ad] : {std::pair{"T.G", t.giris}, std::pair{"T.C", t.cikis}, std::pair{"T.N", t.net}})
            sql += QStringLiteral(", SUM(CASE WHEN D.YER = %1 THEN %2 END) AS %3").arg(yer, QLatin1String(alan), QLatin1String(ad));
    }
    sql += QStringLiteral(", SUM(CASE WHEN D.YER IN (%1) THEN T.N END) AS TOPLAM").arg(turler.join(QStringLiteral(", ")));
    sql += QStringLiteral(" FROM STOK S LEFT JOIN (") + ara
           + QStringLiteral(") T ON T.STOKKOD = S.STOKKOD LEFT JOIN DEPO D ON D.DEPOKOD = T.DEPOKOD WHERE 1 = 1") + kart.sql
           + QStringLiteral(" GROUP BY S.STOKKOD ORDER BY S.STOKKOD");
    p.insert(p.end(), kart.params.begin(), kart.params.end());
    return {sql, p};
}

Tfsdepodurum::Tfsdepodurum(QWidget* parent) : StockQueryForm("fsdepodurum", QStringLiteral("Genel Depo Durum Raporu"), parent)
{
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Stok Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    Edit3 = panel->addCode(QStringLiteral("Stok Tipi"), "Edit3", stokOzelKodArama("STK_KTIPI"));
    resize(520, 220);
}

Tfsdepodurum::~Tfsdepodurum() = default;

void Tfsdepodurum::FormShow()
{
    setListColour(*this);
}

GenelDepoDurumSuzgeci Tfsdepodurum::suzgec() const
{
    return {Edit1->text(), Edit2->text(), Edit3->text()};
}

void Tfsdepodurum::ToolButton3Click()
{
    QStringList sayilar;
    for (const DepoTuru& t : kTurler) sayilar << QLatin1String(t.giris) << QLatin1String(t.cikis) << QLatin1String(t.net);
    sayilar << QStringLiteral("TOPLAM");
    auto rapor = std::make_unique<DataSet>();
    loadRows(*rapor, dbDeri().connection(), genelDepoDurumSorgusu(suzgec()), sayilar);
    m_rapor = std::move(rapor);
    printDesign(QString::fromLatin1(kGenelDepoDurumDizayn), *m_rapor);
}

} // namespace vx
