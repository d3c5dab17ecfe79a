/*
 * Turns the ranges entered on a form into one SQL statement over the slips and hands the rows to
 * the pivot viewer. The constructor lays out the date and code boxes, kriter() copies them into a
 * plain struct, arizaKodSorgusu makes the statement and its bound values from that struct, and
 * btnListeClick opens the dataset and passes it on. The column names selected in the statement
 * have to match the field list given to the pivot.
 */
#include "fieldteams/arizakodanaliz.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/servisanaliz.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

QueryFilter arizaKodSorgusu(const Dialect& d, const ArizaKodKriter& k)
{
    QueryFilter f;
    // Each name serves twice: as the parameter looked up and as the placeholder in the WHERE text
    // below.
    for (const char* durum : {"BITKOD", "BEKKOD", "ARTKOD"})
        f.params.push_back({QLatin1String(durum), u4ParamOku(QLatin1String(durum))});
    // The ranges leave their conditions in f.sql, which the assignment below puts after its own
    // WHERE, so they have to be added first.
    boundRange(f, QStringLiteral("A.GTARIH"), QStringLiteral("BTARIH"), k.Tarih1, k.Tarih2);
    boundRange(f, QStringLiteral("T.SISTEM"), QStringLiteral("SISTEM"), k.Sistem1, k.Sistem2, BlankUpper::Open);
    boundRange(f, QStringLiteral("T.UKODU"), QStringLiteral("UKODU"), k.Urun1, k.Urun2, BlankUpper::Open);
    boundRange(f, QStringLiteral("T.MARKA"), QStringLiteral("MARKA"), k.Marka1, k.Marka2, BlankUpper::Open);
    boundRange(f, QStringLiteral("T.MOD"), QStringLiteral("MODEL"), k.Model1, k.Model2, BlankUpper::Open);
    // COALESCE keeps a missing description from making the whole label null: code 12 without one
    // reads "12 - ". A slip whose ISLAH is null is left out, since <> against null is not true.
    f.sql = QStringLiteral("SELECT A.KODU, COALESCE(A.ARZKOD,'') || ' - ' || COALESCE(O.ACIKLAMA,'') AS ARZKOD, "
                           "%1 AS YIL, %2 AS AY, A.AFIS, T.SISTEM, T.UKODU, T.MARKA, T.MOD FROM ARZ A "
                           "LEFT JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO "
                           "LEFT JOIN OKOD O ON O.FALAN='ARZKOD' AND O.OKOD=A.ARZKOD "
                           "WHERE A.ISLAH<>:BITKOD AND A.ISLAH<>:BEKKOD AND A.ISLAH<>:ARTKOD")
                .arg(d.yearOf(QStringLiteral("A.GTARIH")), monthLabelSql(d, QStringLiteral("A.GTARIH"))) +
            f.sql;
    return f;
}

TfArizaKodAnaliz::TfArizaKodAnaliz(QWidget* parent)
    : ServisSorguFormu(parent, "fArizaKodAnaliz", QStringLiteral("Arıza Kod Analizi"), QStringLiteral("Çı&kış"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    std::tie(edtTarih1, edtTarih2) = panel->addDates(QStringLiteral("Servis Tarihi"), "edtTarih1", "edtTarih2");
    // The four code ranges look up the same OKOD table; FALAN picks the family of codes a pair of
    // boxes offers.
    const auto aralik = [&](const char* baslik, const char* a, const char* b, const char* aile) {
        return panel->addRange(QString::fromUtf8(baslik), a, b,
                               {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                .filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(aile))});
    };
    std::tie(edtSistem1, edtSistem2) = aralik("Sistem", "edtSistem1", "edtSistem2", "KAZAN");
    std::tie(edtUrun1, edtUrun2) = aralik("Ürün", "edtUrun1", "edtUrun2", "BRULOR");
    std::tie(edtMarka1, edtMarka2) = aralik("Marka", "edtMarka1", "edtMarka2", "PANEL");
    std::tie(edtModel1, edtModel2) = aralik("Model", "edtModel1", "edtModel2", "BOYLER");

    resize(560, 300);
}

// Defined here because unique_ptr needs the full DataSet type to delete m_sorgu, and the header
// only declares it.
TfArizaKodAnaliz::~TfArizaKodAnaliz() = default;

void TfArizaKodAnaliz::MasterShow()
{
    setListColour(*this);
}

ArizaKodKriter TfArizaKodAnaliz::kriter() const
{
    ArizaKodKriter k;
    k.Tarih1 = edtTarih1->date();
    k.Tarih2 = edtTarih2->date();
    k.Sistem1 = edtSistem1->text();
    k.Sistem2 = edtSistem2->text();
    k.Urun1 = edtUrun1->text();
    k.Urun2 = edtUrun2->text();
    k.Marka1 = edtMarka1->text();
    k.Marka2 = edtMarka2->text();
    k.Model1 = edtModel1->text();
    k.Model2 = edtModel2->text();
    return k;
}

void TfArizaKodAnaliz::btnListeClick()
{
    const QueryFilter q = arizaKodSorgusu(dbDeri().connection().dialect(), kriter());
    auto sorgu = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    sorgu->Parameters = q.params;
    sorgu->addField(QStringLiteral("YIL"), u'I');
    sorgu->addField(QStringLiteral("AFIS"), u'F').DisplayFormat = QStringLiteral(",0");
    sorgu->Open();
    // The form keeps the dataset because pivotAc gets a bare pointer. The earlier result is
    // replaced only once Open has succeeded.
    m_sorgu = std::move(sorgu);
    pivotAc(m_sorgu.get(), windowTitle(),
            {{"KODU", "Kod", dgPage},
             {"ARZKOD", "Arıza Kodu", dgRow},
             {"YIL", "Yıl", dgPage},
             {"AY", "Ay", dgPage},
             {"AFIS", "Servis Fişi", dgRow, dsSummary, ftCount},
             {"SISTEM", "Sistem", dgPage},
             {"UKODU", "Ürün", dgPage},
             {"MARKA", "Marka", dgPage},
             {"MOD", "Model", dgPage}},
            this);
}

// The form deletes itself when closed, so the returned pointer is good only until then.
TfArizaKodAnaliz* ArizaKodAnalizAc()
{
    auto* f = openMdiForm<TfArizaKodAnaliz>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
