/*
 * Prints stock balances per depot, item and account. The form collects its edits in suzgec,
 * depoBakiyeSorgusu turns them into SQL with parameters, and DepoBakiyeSorgula opens the result
 * into m_rapor. ToolButton3Click runs that query anew for each print and closes it afterwards, so
 * m_rapor is null before the first query and a closed data set after a print.
 */
#include "stock/sordepodurum2.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "framework/dblookupedit.h"
#include "framework/listcolour.h"
#include "reporting/modalform.h"
#include "stock/stoksorguliste.h"

#include <tuple>

namespace vx {

TfSorDepoDurum2* fSorDepoDurum2 = nullptr;

StockReportSql depoBakiyeSorgusu(const DepoBakiyeSuzgeci& s)
{
    // Without COALESCE a group with only exits would have NULL entries, its balance would be NULL
    // and HAVING would drop it. With 4 going out and nothing in, BAKIYE is 0 - 4 = -4 and the
    // group stays.
    const QString g = QStringLiteral("COALESCE(SUM(CASE WHEN H.GC = :G THEN H.MIKTAR * H.BCARPAN END), 0)");
    const QString c = QStringLiteral("COALESCE(SUM(CASE WHEN H.GC = :C THEN H.MIKTAR * H.BCARPAN END), 0)");
    // The conditions are appended after "WHERE 1 = 1", which keeps the statement valid when no
    // filter is filled. They are joined on after arg has run, so filter text takes no part in the
    // %1 and %2 replacement.
    QueryFilter f;
    f.range(QStringLiteral("H.DEPOKOD"), QStringLiteral("DEPO1"), QStringLiteral("DEPO2"), s.depo1, s.depo2);
    f.range(QStringLiteral("H.ADRESKOD"), QStringLiteral("SEVK1"), QStringLiteral("SEVK2"), s.sevk1, s.sevk2);
    f.range(QStringLiteral("H.KODU"), QStringLiteral("CARI1"), QStringLiteral("CARI2"), s.cari1, s.cari2);
    f.equals(QStringLiteral("H.STOKKOD"), QStringLiteral("STOKKOD"), s.stokKod);
    f.equals(QStringLiteral("S.SGRUP1"), QStringLiteral("SGRUP1"), s.stokGrup);
    // A balance left over by adding fractions counts as zero.
    const QString sql =
        QStringLiteral("SELECT H.DEPOKOD, H.STOKKOD, H.KODU, D.DEPOADI, S.CINSI, K.FIRMA, %1 AS GMIKTAR, %2 AS CMIKTAR,"
                       " %1 - %2 AS BAKIYE FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD"
                       " LEFT JOIN DEPO D ON D.DEPOKOD = H.DEPOKOD LEFT JOIN KART K ON K.KODU = H.KODU WHERE 1 = 1")
            .arg(g, c)
        + f.sql
        + QStringLiteral(" GROUP BY H.DEPOKOD, H.STOKKOD, H.KODU, D.DEPOADI, S.CINSI, K.FIRMA"
                         " HAVING ABS(%1 - %2) > 0.0000001 ORDER BY H.DEPOKOD, H.STOKKOD")
              .arg(g, c);
    Params p{{QStringLiteral("G"), QStringLiteral("G")}, {QStringLiteral("C"), QStringLiteral("C")}};
    // The filter's SQL and its parameters belong together; leaving these out would leave its
    // placeholders unbound.
    p.insert(p.end(), f.params.begin(), f.params.end());
    return {sql, p};
}

TfSorDepoDurum2::TfSorDepoDurum2(QWidget* parent)
    : StockQueryForm("fSorDepoDurum2", QStringLiteral("Depo Bakiye Listesi (Müşteri)"), parent)
{
    Edit1 = panel->addCode(QStringLiteral("Stok Kodu"), "Edit1", {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    std::tie(edit5, edit6) = panel->addRange(QStringLiteral("Depo kod"), "edit5", "edit6",
                                             {.table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD")});
    Edit7 = panel->addCode(QStringLiteral("Stok Gr.Kodu"), "Edit7", stokOzelKodArama("SGRUP"));
    std::tie(edSevk1, edSevk2) = panel->addRange(QStringLiteral("Sevk Yeri"), "edSevk1", "edSevk2",
                                                 {.table = QStringLiteral("KARTADRES"), .key = QStringLiteral("ADRESKOD")});
    std::tie(edCari1, edCari2) = panel->addRange(QStringLiteral("Cari Kodu"), "edCari1", "edCari2",
                                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    resize(560, 330);
}

TfSorDepoDurum2::~TfSorDepoDurum2() = default;

void TfSorDepoDurum2::FormShow()
{
    setListColour(*this);
}

DepoBakiyeSuzgeci TfSorDepoDurum2::suzgec() const
{
    DepoBakiyeSuzgeci s;
    s.stokKod = Edit1->text();
    s.depo1 = edit5->text();
    s.depo2 = edit6->text();
    s.stokGrup = Edit7->text();
    s.sevk1 = edSevk1->text();
    s.sevk2 = edSevk2->text();
    s.cari1 = edCari1->text();
    s.cari2 = edCari2->text();
    return s;
}

void TfSorDepoDurum2::DepoBakiyeSorgula()
{
    const StockReportSql q = depoBakiyeSorgusu(suzgec());
    // Built in a local and moved to m_rapor only once it is open, so a query that throws leaves
    // the earlier result untouched.
    auto rapor = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    rapor->Parameters = q.params;
    // Computed columns carry no declared type in SQLite, so the three amounts are set up as
    // numeric fields before Open.
    for (const char* f : {"GMIKTAR", "CMIKTAR", "BAKIYE"}) rapor->addField(QLatin1String(f), u'F');
    rapor->Open();
    m_rapor = std::move(rapor);
}

void TfSorDepoDurum2::ToolButton3Click()
{
    DepoBakiyeSorgula();
    printDesign(QString::fromLatin1(kDepoBakiyeMusteriDizayn), *m_rapor);
    // Only after printDesign has returned, since the print reads its rows from this data set.
    m_rapor->Close();
}

void SorDepoDurum2Ac()
{
    TfSorDepoDurum2 form;
    form.FormShow();
    showModal(QStringLiteral("TfSorDepoDurum2"), form, fSorDepoDurum2);
}

} // namespace vx
