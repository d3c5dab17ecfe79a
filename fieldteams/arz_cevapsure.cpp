#include "fieldteams/arz_cevapsure.h"

#include "core/cubeseam.h"
#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/servisanaliz.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

QueryFilter cevapSureSorgusu(const Dialect& d, const CevapSureKriter& k)
{
    const QString bas = k.RandevuTarihi ? QStringLiteral("COALESCE(A.RTARIH,A.BTARIH)") : QStringLiteral("A.BTARIH");
    QueryFilter f;
    f.params = {{QStringLiteral("GTARIH0"), bosTarih()}};
    boundRange(f, bas, QStringLiteral("BTARIH"), k.Tarih1, k.Tarih2);
    f.equals(QStringLiteral("A.ISLAH"), QStringLiteral("ISLAH"), k.TakipKodu.trimmed());
    f.equals(QStringLiteral("A.YSKODU"), QStringLiteral("YSKODU"), k.YetkiliServis.trimmed());
    if (!k.BolgeKodu.trimmed().isEmpty())
        f.add(QStringLiteral("A.YSKODU IN (SELECT KART.KODU FROM KART WHERE KART.BOLGEKOD=:BOLGEKOD)"),
              {{QStringLiteral("BOLGEKOD"), k.BolgeKodu.trimmed()}});

    // Marked days up to a day: the running count, or all of them after the calendar's last one.
    const auto kadar = [&](const char* kum, const QString& gun) {
        return QStringLiteral("COALESCE(%1.N, CASE WHEN %2 > (SELECT SON FROM SINIR) THEN (SELECT TOPLAM FROM SINIR) "
                              "ELSE 0 END)")
            .arg(QLatin1String(kum), gun);
    };
    const QString basGun = d.dateOnly(bas), gGun = d.dateOnly(QStringLiteral("A.GTARIH"));
    const QString isaretli = d.greater(kadar("KG", gGun) + QStringLiteral(" - ") + kadar("KS", basGun), QStringLiteral("0"));
    const QString isGunu = QStringLiteral("(%1 + 1 - %2)").arg(d.daysBetween(bas, QStringLiteral("A.GTARIH")), isaretli);
    const QString fark = QStringLiteral("CASE WHEN R.W BETWEEN 0 AND 5 THEN CAST(R.W AS VARCHAR(2)) || %1 ELSE %2 END")
                             .arg(d.quoteLiteral(QStringLiteral(".Gün")), d.quoteLiteral(QStringLiteral("Diğer")));
    f.sql = QStringLiteral(
                "WITH RECURSIVE ISARET(D) AS (SELECT DISTINCT %1 FROM CALGUN C WHERE C.ISGUN='E'), "
                "SINIR(ILK, SON, TOPLAM) AS (SELECT MIN(D), MAX(D), COUNT(*) FROM ISARET), "
                "GUN(D) AS (SELECT ILK FROM SINIR WHERE ILK IS NOT NULL UNION ALL "
                "SELECT %2 FROM GUN G, SINIR S WHERE G.D < S.SON), "
                "KUM(D, N) AS (SELECT G.D, COUNT(I.D) OVER (ORDER BY G.D) FROM GUN G LEFT JOIN ISARET I ON I.D=G.D) "
                "SELECT R.ISLAH, R.YSKODU, %3 AS YIL, %4 AS AY, %5 AS FARK, COUNT(*) AS ADET FROM "
                "(SELECT A.ISLAH, A.YSKODU, %6 AS S, %7 AS W FROM ARZ A "
                "LEFT JOIN KUM KG ON KG.D=%8 LEFT JOIN KUM KS ON KS.D=%9 WHERE A.GTARIH > :GTARIH0")
                .arg(d.dateOnly(QStringLiteral("C.TARIH")), d.addDays(QStringLiteral("G.D"), QStringLiteral("1")),
                     d.yearOf(QStringLiteral("R.S")), monthLabelSql(d, QStringLiteral("R.S")), fark, bas, isGunu, gGun,
                     basGun) +
            f.sql + QStringLiteral(") R GROUP BY 1, 2, 3, 4, 5");
    return f;
}

TfArz_CevapSure::TfArz_CevapSure(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fArz_CevapSure"));
    setWindowTitle(QStringLiteral("Servis Cevap Verme Süresi"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    btnListe = bar->addBarButton("btnListe", QStringLiteral("&Liste"), QStyle::SP_FileDialogDetailedView);
    bar->addSeparator();
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton);

    auto* panel = new QueryPanel(this);
    std::tie(edtTarih1, edtTarih2) = panel->addDates(QStringLiteral("Servis Tarihi"), "edtTarih1", "edtTarih2");
    edtYetSer = panel->addCode(QStringLiteral("Yetkili Servis"), "edtYetSer",
                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                                .filter = QStringLiteral("CKP='S'")});
    edtTakipKodu = panel->addCode(QStringLiteral("Takip Kodu"), "edtTakipKodu",
                                  {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                   .filter = QStringLiteral("FALAN='ISLAH'")});
    edtBolge = panel->addCode(QStringLiteral("Ser.Bölge Kodu"), "edtBolge",
                              {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                               .filter = QStringLiteral("FALAN='BOLGE'")});
    auto* secim = new QWidget(panel);
    auto* sl = new QHBoxLayout(secim);
    sl->setContentsMargins(0, 0, 0, 0);
    rdBildirilen = new QRadioButton(QStringLiteral("Bildirilen Tarih"), secim);
    rdBildirilen->setObjectName(QStringLiteral("rdBildirilen"));
    rdRandevu = new QRadioButton(QStringLiteral("Randevu Tarihi"), secim);
    rdRandevu->setObjectName(QStringLiteral("rdRandevu"));
    auto* grup = new QButtonGroup(this);
    grup->addButton(rdBildirilen);
    grup->addButton(rdRandevu);
    rdBildirilen->setChecked(true);
    sl->addWidget(rdBildirilen);
    sl->addWidget(rdRandevu);
    sl->addStretch(1);
    panel->addRow(QString(), secim);

    queryWindowBody(*this, bar)->addWidget(panel);
    resize(520, 260);

    connect(btnListe, &QToolButton::clicked, this, guarded([this] { btnListeClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
}

TfArz_CevapSure::~TfArz_CevapSure() = default;

void TfArz_CevapSure::MasterShow()
{
    setListColour(*this);
}

CevapSureKriter TfArz_CevapSure::kriter() const
{
    CevapSureKriter k;
    k.Tarih1 = edtTarih1->date();
    k.Tarih2 = edtTarih2->date();
    k.YetkiliServis = edtYetSer->text();
    k.TakipKodu = edtTakipKodu->text();
    k.BolgeKodu = edtBolge->text();
    k.RandevuTarihi = rdRandevu->isChecked();
    return k;
}

void TfArz_CevapSure::btnListeClick()
{
    const QueryFilter q = cevapSureSorgusu(dbDeri().connection().dialect(), kriter());
    auto sorgu = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    sorgu->Parameters = q.params;
    sorgu->addField(QStringLiteral("YIL"), u'I');
    sorgu->addField(QStringLiteral("ADET"), u'I').DisplayFormat = QStringLiteral(",0");
    sorgu->Open();
    m_sorgu = std::move(sorgu);
    pivotAc(m_sorgu.get(), windowTitle(),
            {{"ISLAH", "Takip Kodu", dgPage},
             {"YSKODU", "Yet.Servis", dgPage},
             {"YIL", "Yıl", dgPage},
             {"AY", "Ay", dgPage},
             {"FARK", "Cevap Süresi", dgRow},
             {"ADET", "Adet", dgRow, dsSummary, ftSum}},
            this);
}

void TfArz_CevapSure::btnCikisClick()
{
    closeForm(*this);
}

void TfArz_CevapSure::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, [this] { btnListeClick(); }, [this] { btnCikisClick(); })) QWidget::keyPressEvent(e);
}

TfArz_CevapSure* Arz_CevapSureAc()
{
    auto* f = openMdiForm<TfArz_CevapSure>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
