/*
 * Gathers filtered activities and hands them to the pivot cube. aktAnalizSorgusu builds the
 * statement, aktAnalizAlanlari describes the cube's fields, and the form joins the two when its
 * button is pressed. The field names in the description must match the columns the statement
 * returns.
 */
#include "crm/aktanalizsor.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/boundrange.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include <tuple>

namespace vx {

StockReportSql aktAnalizSorgusu(const AktAnalizIstegi& r)
{
    QueryFilter f;
    boundRange(f, QStringLiteral("A.KODU"), QStringLiteral("KODU"), r.Kod1, r.Kod2, BlankUpper::Highest);
    boundRange(f, QStringLiteral("A.TARIH"), QStringLiteral("TARIH"), r.Tarih1, r.Tarih2);
    // The join's :FALAN stands before the filter's placeholders in the statement, and its value is
    // put first in the same order.
    Params p{{QStringLiteral("FALAN"), QStringLiteral("AKTISLAH")}};
    p.insert(p.end(), f.params.begin(), f.params.end());
    // An inner join: an activity whose state is no "AKTISLAH" code is left out.
    return {QStringLiteral("SELECT A.GORUSNO, A.KODU, A.GORUSEN, A.AKTIVITE, A.HANGI_YOLLA, "
                           "A.ISLAH || ' - ' || B.ACIKLAMA AS TAKIPKODU "
                           "FROM GORUSMELER A INNER JOIN OKOD B ON A.ISLAH=B.OKOD AND B.FALAN=:FALAN WHERE 1=1")
                + f.sql,
            p};
}

KupAlanlari aktAnalizAlanlari()
{
    KupAlanlari k;
    // The five lists run in parallel by index, so a field is added through this helper only;
    // appending to one list alone would shift the captions and roles of the others.
    const auto alan = [&k](const char* ad, const char* baslik, TDimSumType rol, TDimGroup yer) {
        k.alanlar << QLatin1String(ad);
        k.basliklar << QString::fromUtf8(baslik);
        k.roller << rol;
        k.yerler << yer;
        k.islevler << ftCount;
    };
    alan("KODU", "Kod", dsDimension, dgPage);
    alan("GORUSEN", "Görüşen", dsDimension, dgPage);
    alan("AKTIVITE", "Aktivite", dsDimension, dgCol);
    alan("TAKIPKODU", "Takip Kodu", dsDimension, dgPage);
    alan("HANGI_YOLLA", "İrtibat şekli", dsDimension, dgRow);
    // The activity number is the measure: with ftCount each record adds one, whatever its number.
    alan("GORUSNO", "Aktivite", dsSummary, dgRow);
    return k;
}

Tfaktanalizsor::Tfaktanalizsor(QWidget* parent)
    : StockQueryForm("faktanalizsor", QStringLiteral("Aktivite Analizi Raporu"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    std::tie(edKod1, edKod2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKod1", "edKod2",
                                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    resize(520, 220);
}

Tfaktanalizsor::~Tfaktanalizsor() = default;

AktAnalizIstegi Tfaktanalizsor::istek() const
{
    return {edKod1->text(), edKod2->text(), edTarih1->date(), edTarih2->date()};
}

// Presets the whole calendar year of the session date: a session on 15.03.2024 gives 01.01.2024 to
// 31.12.2024.
void Tfaktanalizsor::MasterShow()
{
    const int yil = session().OturumTarihi.date().year();
    edTarih1->setDate(QDate(yil, 1, 1));
    edTarih2->setDate(QDate(yil, 12, 31));
}

void Tfaktanalizsor::ToolButton3Click()
{
    Database& db = dbDeri().connection();
    // Loaded into a new dataset first, so an error or an empty result leaves the previous analysis
    // untouched.
    auto sorgu = std::make_unique<DataSet>();
    loadRows(*sorgu, db, aktAnalizSorgusu(istek()), {QStringLiteral("GORUSNO")});
    if (sorgu->RecordCount() == 0) {
        u4Uyari(QStringLiteral("Şartlara uygun kayıt bulunamadı"));
        return;
    }
    m_sorgu = std::move(sorgu);
    const KupAlanlari k = aktAnalizAlanlari();
    // The cube gets a plain pointer; the dataset stays owned by this form.
    cubeAnalizAcSeam()(m_sorgu.get(), windowTitle(), k.alanlar, k.basliklar, k.roller, k.yerler, k.islevler, this);
}

} // namespace vx
