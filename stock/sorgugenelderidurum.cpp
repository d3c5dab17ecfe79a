/*
 * Prints one row per stock card with entries, exits and net quantity for four kinds of depot, plus
 * a total. The table kTurler drives both halves: genelDepoDurumSorgusu makes the SQL columns and
 * parameters from it, and ToolButton3Click declares the matching numeric fields. The form only
 * supplies the item range and card type through suzgec.
 */
#include "stock/sorgugenelderidurum.h"

#include "core/dataset/dbdataset.h"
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
// Each row yields one bound YER value and three result columns. The column names are also what the
// print design receives, so renaming one changes the report's data.
const DepoTuru kTurler[] = {{"D", "MIKTAR1G", "MIKTAR1C", "DEPO"},
                            {"U", "MIKTAR2G", "MIKTAR2C", "URETIM"},
                            {"F", "MIKTAR3G", "MIKTAR3C", "FASON"},
                            {"I", "MIKTAR4G", "MIKTAR4C", "ISKARTA"}};

} // namespace

StockReportSql genelDepoDurumSorgusu(const GenelDepoDurumSuzgeci& s)
{
    const QString q = QStringLiteral("H.MIKTAR * H.BCARPAN");
    QString sql = QStringLiteral("SELECT S.STOKKOD");
    QStringList turler;
    Params p{{QStringLiteral("G"), QStringLiteral("G")}, {QStringLiteral("C"), QStringLiteral("C")}};
    for (const DepoTuru& t : kTurler) {
        const QString yer = QStringLiteral(":YER") + QLatin1String(t.yer);
        turler << yer;
        p.emplace_back(QStringLiteral("YER") + QLatin1String(t.yer), QLatin1String(t.yer));
        sql += QStringLiteral(", SUM(CASE WHEN D.YER = %1 AND H.GC = :G THEN %2 END) AS %3").arg(yer, q, QLatin1String(t.giris));
        sql += QStringLiteral(", SUM(CASE WHEN D.YER = %1 AND H.GC = :C THEN %2 END) AS %3").arg(yer, q, QLatin1String(t.cikis));
        // One signed sum instead of subtracting the two above: with 12 in and no exits, the exit
        // column is NULL and 12 - NULL would be NULL, while this gives 12.
        sql += QStringLiteral(", SUM(CASE WHEN D.YER = %1 AND H.GC = :G THEN %2 WHEN D.YER = %1 AND H.GC = :C THEN -%2 END) AS %3")
                   .arg(yer, q, QLatin1String(t.net));
    }
    const QString hepsi = turler.join(QStringLiteral(", "));
    // Covers only the kinds in kTurler; movements in a depot with another YER, or with none, are
    // left out of TOPLAM.
    sql += QStringLiteral(", SUM(CASE WHEN D.YER IN (%1) AND H.GC = :G THEN %2 WHEN D.YER IN (%1) AND H.GC = :C THEN -%2 END)"
                          " AS TOPLAM")
               .arg(hepsi, q);
    // Starting from STOK keeps cards without movements. The filters below test only S columns; a
    // condition on H or D in this WHERE would remove those cards.
    sql += QStringLiteral(" FROM STOK S LEFT JOIN STOKHAR H ON H.STOKKOD = S.STOKKOD"
                          " LEFT JOIN DEPO D ON D.DEPOKOD = H.DEPOKOD WHERE 1 = 1");
    QueryFilter f;
    f.range(QStringLiteral("S.STOKKOD"), QStringLiteral("STOKKOD1"), QStringLiteral("STOKKOD2"), s.stokKod1, s.stokKod2);
    f.equals(QStringLiteral("S.STOKTIPI"), QStringLiteral("STOKTIPI"), s.stokTipi);
    sql += f.sql + QStringLiteral(" GROUP BY S.STOKKOD ORDER BY S.STOKKOD");
    p.insert(p.end(), f.params.begin(), f.params.end());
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
    // Filled by position, so the order must follow the struct: from, to, card type.
    return {Edit1->text(), Edit2->text(), Edit3->text()};
}

void Tfsdepodurum::ToolButton3Click()
{
    const StockReportSql q = genelDepoDurumSorgusu(suzgec());
    auto rapor = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    rapor->Parameters = q.params;
    for (const DepoTuru& t : kTurler)
        for (const char* f : {t.giris, t.cikis, t.net}) rapor->addField(QLatin1String(f), u'F');
    rapor->addField(QStringLiteral("TOPLAM"), u'F');
    rapor->Open();
    // The result stays open after printing, until the next run replaces it or the form is
    // destroyed.
    m_rapor = std::move(rapor);
    printDesign(QString::fromLatin1(kGenelDepoDurumDizayn), *m_rapor);
}

} // namespace vx
