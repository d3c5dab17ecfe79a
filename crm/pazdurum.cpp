/*
 * Shows twelve statistics of cards and activities as grids on two tabs, some with a button for a
 * cube or a print. One number from 1 to 12 ties a statistic together: its title and button, its
 * SQL, its grid layout, and its slot in Tablolar, where the index is the number less one.
 * mastershow sets the layouts, then sorgula loads the data. The report button passes on the loaded
 * sets of the first eleven, while a cube reads its statistic again.
 */
#include "crm/pazdurum.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/raporyazdir.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "framework/u4pencere.h"
#include "reporting/ultimdbreport.h"
#include "stock/stoksorguliste.h"

#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

enum class Dugme { Yok, Kup, Yazdir };
struct TabloTanimi {
    const char* baslik;
    Dugme dugme;
};
const TabloTanimi kTablolar[12] = {{"Aday/Cari Kart Sayısı", Dugme::Kup},
                                   {"Yıl Bazında Aday/Cari Kart Sayısı", Dugme::Yok},
                                   {"Aday/Cari Pazarlama Durum", Dugme::Yok},
                                   {"Aday/Cari Temsilci Dağılımı", Dugme::Kup},
                                   {"Aday/Cari Segment Dağılımı", Dugme::Yok},
                                   {"Aday/Cari Sektör Dağılımı", Dugme::Yok},
                                   {"Aktivite Pazarlama Durum Dağılımı", Dugme::Yok},
                                   {"Aktivite Kodu Durum Dağılımı", Dugme::Yok},
                                   {"M.Temsilcisi Aktivite Dağılımı", Dugme::Yok},
                                   {"Aday/Cari Geçiş Dağılımı", Dugme::Yazdir},
                                   {"M.Temsilcisi Aday/Cari Geçiş Dağılımı", Dugme::Kup},
                                   {"Aktivite Yapılmayan Aday Müşteriler", Dugme::Yazdir}};

// The prospects without an activity. Where a large pass compares exact text first, the
// activities are met by their stored code (a cheap hash), and the few left are looked up again
// as the codes compare, so an activity whose code is spelt otherwise still counts.
QString adaySarti(const Dialect& d)
{
    QString s = QStringLiteral(" WHERE CKP=:CKP AND NOT EXISTS (SELECT 1 FROM GORUSMELER WHERE %1=%2)")
                    .arg(d.bulkGroupKey(QStringLiteral("GORUSMELER.KODU")), d.bulkGroupKey(QStringLiteral("KART.KODU")));
    // This second test can only remove cards: one kept by the first because its code is spelt
    // differently in the activity drops out here.
    if (d.groupsExactFirst())
        s += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM GORUSMELER G WHERE G.KODU=KART.KODU)");
    return s;
}

QString baslik(int N)
{
    return QString::fromUtf8(kTablolar[N - 1].baslik);
}

} // namespace

// Returns the SQL and its parameters without running them; a number outside 1 to 12 gives an empty
// query.
StockReportSql pazDurumSorgusu(const Dialect& d, int Tablo, const AcikDurumlar& Acik)
{
    // A count per value of a text column is grouped first on the value's own bytes (a cheap
    // pass on every engine), then the few spellings again under the column's case-blind
    // comparison. Groups of equal size and an empty group come in the same order on both engines.
    const auto ilkGrup = [&d](const QString& alan, const QString& kaynak, bool durumla = false) {
        // The source text lands between FROM and GROUP BY, so it may carry its own WHERE, as gecen
        // does below.
        const QString k = d.bulkGroupKey(alan), durum = d.bulkGroupKey(QStringLiteral("ISLAH"));
        return durumla ? QStringLiteral("(SELECT %1 AS E,%2 AS S,COUNT(*) AS N FROM %3 GROUP BY %1,%2) X").arg(k, durum, kaynak)
                       : QStringLiteral("(SELECT %1 AS E,COUNT(*) AS N FROM %2 GROUP BY %1) X").arg(k, kaynak);
    };
    const QString e = d.caselessText(QStringLiteral("X.E"));
    // The outer query sums the inner counts; COUNT(*) there would count spellings. With ABC on 30
    // rows and abc on 5, the inner query gives two groups and the outer one a single row of 35,
    // labelled by MIN with one of the spellings.
    const auto dagilim = [&](const char* alan, const QString& kaynak) {
        return QStringLiteral("SELECT MIN(X.E) AS %1,SUM(X.N) AS ADET FROM %2 GROUP BY %3 ORDER BY SUM(X.N) DESC, %4")
            .arg(QLatin1String(alan), ilkGrup(QLatin1String(alan), kaynak), e, d.ascNullsFirst(e));
    };
    // A value with 4 activities in the three given states and 6 in others gives ACIK 4 and ADET
    // 10. Rows are ordered by the value, not by the count as in dagilim.
    const auto acikSayisi = [&](const char* alan) -> StockReportSql {
        // The state is grouped on as well; the open states are met with the few groups.
        return {QStringLiteral("SELECT MIN(X.E) AS %1,sum((CASE WHEN %2 in (:AKTYENIKOD,:AKTBEKKOD,:AKTBITKOD) then X.N else 0 end))"
                               " AS ACIK,SUM(X.N) AS ADET FROM %3 group by %4 ORDER BY %5")
                    .arg(QLatin1String(alan), d.caselessText(QStringLiteral("X.S")),
                         ilkGrup(QLatin1String(alan), QStringLiteral("GORUSMELER"), true),
                         e, d.ascNullsFirst(e)),
                {{QStringLiteral("AKTYENIKOD"), Acik.Yeni},
                 {QStringLiteral("AKTBEKKOD"), Acik.Bekleyen},
                 {QStringLiteral("AKTBITKOD"), Acik.Biten}}};
    };
    const QString giris = d.yearOf(QStringLiteral("RECINSTAR"));
    const QString gecisYil = d.yearOf(QStringLiteral("RECGECTAR")), gecisAy = d.monthOf(QStringLiteral("RECGECTAR"));
    const QString gecen = QStringLiteral("KART WHERE RECGECTAR IS NOT NULL");
    switch (Tablo) {
    // A code outside the four named still forms its own row, with an empty title, so the counts
    // add up to all cards.
    case 1:
        return {QStringLiteral("select (CASE %1 when 'K' then 'Cari Kart' when 'P' then 'Aday Müşteri' when 'Y' then 'Kişiler'"
                               " when 'B' then 'Bayiler' END) AS CKP,SUM(X.N) AS ADET from %2 group by %1 order by %3")
                    .arg(e, ilkGrup(QStringLiteral("CKP"), QStringLiteral("KART")), d.ascNullsFirst(e)),
                {}};
    case 2:
        // A card without an entry date last, as the descending order of the original server put it.
        return {QStringLiteral("select %1 AS YIL,COUNT(*) AS ADET from KART GROUP BY %1"
                               " ORDER BY (CASE WHEN %1 IS NULL THEN 1 ELSE 0 END), %1 DESC")
                    .arg(giris),
                {}};
    case 3: return {dagilim("PAZDURUM", QStringLiteral("KART")), {}};
    case 4: return {dagilim("TEMSILCI", QStringLiteral("KART")), {}};
    case 5: return {dagilim("DURUM", QStringLiteral("KART")), {}};
    case 6: return {dagilim("SEKTORKOD", QStringLiteral("KARTSEKTOR")), {}};
    case 7: return {dagilim("PAZDURUM", QStringLiteral("GORUSMELER")), {}};
    case 8: return acikSayisi("AKTIVITE");
    case 9: return acikSayisi("GORUSEN");
    // The limit counts months that have conversions, so gaps between them can stretch the list
    // over more than a year.
    case 10:
        // Cards never converted stay out: their empty group would come first in a descending
        // order on PostgreSQL and push a month out of the twelve.
        return {QStringLiteral("select %1 AS YIL,%2 AS AY,COUNT(*) AS ADET FROM %3"
                               " GROUP by %1,%2 order by %1 desc,%2 desc LIMIT 12")
                    .arg(gecisYil, gecisAy, gecen),
                {}};
    case 11: return {dagilim("TEMSILCI", gecen), {}};
    // The one statistic that lists cards instead of counting them. It binds the :CKP that
    // adaySarti leaves open.
    case 12:
        return {QStringLiteral("SELECT KODU,FIRMA FROM KART") + adaySarti(d) + QStringLiteral(" ORDER BY KODU"),
                {{QStringLiteral("CKP"), QStringLiteral("P")}}};
    default: return {};
    }
}

// Describes the grid's columns for the cube in five parallel lists. A skipped column is left out
// of all five, so an index means the same column throughout.
KupAlanlari pazDurumKupAlanlari(const GridDef& Kolonlar, const DataSet& Veri)
{
    KupAlanlari k;
    for (const GridColumnDef& c : Kolonlar.columns) {
        const Field* f = Veri.FindField(c.fieldName);
        const QChar tip = f ? f->DataType : QChar(u'V');
        if (tip == u'R' || tip == u'D') continue;
        k.alanlar << c.fieldName;
        k.basliklar << c.caption;
        // The first column kept goes to the rows, later ones to the page area. A text column
        // followed by a totalled count gives dgRow with dsDimension, then dgPage with dsSummary.
        k.yerler << (k.yerler.isEmpty() ? dgRow : dgPage);
        k.roller << (tip == u'F' || tip == u'I' || c.totalled ? dsSummary : dsDimension);
        // Only Count and Average are carried over; another kind of total, or none, becomes ftSum.
        k.islevler << (!c.totalled                          ? ftSum
                       : c.summary == Aggregate::Count     ? ftCount
                       : c.summary == Aggregate::Average   ? ftAverage
                                                           : ftSum);
    }
    return k;
}

Tfpazdurum::Tfpazdurum(QWidget* parent)
    : ReportForm("fpazdurum", QStringLiteral("Firma İstatistikleri"), Shape::Flush, parent)
{
    setToolBar({ReportButton::rapor("btnRapor", QStringLiteral("    Rapor    ")).runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::cikis("btnCikis").afterSeparator().into(&btnCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QGridLayout* sayfa = nullptr;
    for (int i = 0; i < 12; ++i) {
        // At 0 and 6 a new tab and layout replace the one sayfa points to, so the next six tiles
        // land there.
        if (i % 6 == 0) {
            auto* w = new QWidget(PageControl1);
            w->setObjectName(i == 0 ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
            PageControl1->addTab(w, i == 0 ? QStringLiteral("Aday/Cari") : QStringLiteral("Aktivite"));
            sayfa = new QGridLayout(w);
            sayfa->setContentsMargins(4, 4, 4, 4);
        }
        Tablo& t = Tablolar[i];
        auto* kutu = new QWidget(this);
        auto* kl = new QVBoxLayout(kutu);
        kl->setContentsMargins(0, 0, 0, 0);
        kl->setSpacing(2);
        auto* ust = new QWidget(kutu);
        ust->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        ust->setAutoFillBackground(true);
        auto* ul = new QHBoxLayout(ust);
        ul->setContentsMargins(4, 2, 4, 2);
        t.Baslik = boldLabel(baslik(i + 1), ust);
        t.Baslik->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        ul->addWidget(t.Baslik, 1);
        const Dugme d = kTablolar[i].dugme;
        if (d != Dugme::Yok) {
            t.Dugme = new QToolButton(ust);
            t.Dugme->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
            t.Dugme->setAutoRaise(true);
            t.Dugme->setIcon(style()->standardIcon(d == Dugme::Kup ? QStyle::SP_FileDialogContentsView : QStyle::SP_FileIcon));
            t.Dugme->setToolTip(d == Dugme::Kup ? QStringLiteral("Küp") : QStringLiteral("Yazdır"));
            // The click comes after the loop has ended, so the lambda holds its own copies of the
            // number and the button kind. Yok makes no button, which leaves yazdir as the one
            // alternative to the cube.
            const int n = i + 1;
            connect(t.Dugme, &QToolButton::clicked, this,
                    guarded([this, n, d] { d == Dugme::Kup ? kupAc(n) : yazdir(n); }));
            ul->addWidget(t.Dugme);
        }
        kl->addWidget(ust);
        t.Grid = new DataGrid(kutu);
        t.Grid->setObjectName(QStringLiteral("cxGrid%1").arg(i + 1));
        t.Grid->groupPanel()->hide(); // small counts: no room for grouping
        kl->addWidget(t.Grid, 1);
        // Three rows of two: i=7 goes to row 0, column 1 and i=11 to row 2, column 1.
        sayfa->addWidget(kutu, (i % 6) / 2, i % 2);
    }
    body()->addWidget(PageControl1, 1);
    resize(1000, 700);
}

Tfpazdurum::~Tfpazdurum()
{
    // The grids are child widgets, which Qt deletes in the base destructor, after the members are
    // gone. Detaching them here keeps them from reaching data sets that no longer exist.
    for (Tablo& t : Tablolar) t.Grid->setDataSet(nullptr);
}

void Tfpazdurum::mastershow()
{
    setListColour(*this);
    PageControl1->setCurrentIndex(0);
    for (int i = 0; i < 12; ++i) {
        GridDef sekil;
        QString b, saha;
        u4cxListeSahaYap(&sekil, nullptr, QStringLiteral("L_PAZDURUM%1").arg(i + 1), b, saha);
        Tablolar[i].Grid->setGridDef(sekil);
        Tablolar[i].Grid->setEditable(false);
    }
    // Comes last, so that each result is attached to a grid that already has its columns.
    sorgula();
}

void Tfpazdurum::sorgula()
{
    Database& db = dbDeri().connection();
    // Read once for the whole pass, so statistics 8 and 9 count the same states as open.
    const AcikDurumlar acik{u4ParamOku(QStringLiteral("AKTYENIKOD")), u4ParamOku(QStringLiteral("AKTBEKKOD")),
                            u4ParamOku(QStringLiteral("AKTBITKOD"))};
    const QStringList sayilar{QStringLiteral("ADET"), QStringLiteral("ACIK"), QStringLiteral("YIL"), QStringLiteral("AY")};
    for (int i = 0; i < 12; ++i) {
        Tablo& t = Tablolar[i];
        // The grid lets go of its data while loadRows refills the set, and gets it back once the
        // formats are in place.
        t.Grid->setDataSet(nullptr);
        const StockReportSql q = pazDurumSorgusu(db.dialect(), i + 1, acik);
        // Counts, years and months are numbers on both engines.
        QStringList numaralar;
        // Number columns are found in the SQL text: the alias must stand in capitals after AS,
        // with a comma or space behind it. Statistic 2 gives ADET and YIL, statistic 12 none. An
        // alias written otherwise would miss both the number loading and the format below.
        for (const QString& s : sayilar)
            if (q.sql.contains(QStringLiteral(" AS ") + s + u',') || q.sql.contains(QStringLiteral(" AS ") + s + u' '))
                numaralar << s;
        loadRows(t.Veri, db, q, numaralar);
        for (const QString& s : numaralar) t.Veri.FieldByName(s).DisplayFormat = QStringLiteral("0");
        t.Grid->setDataSet(&t.Veri);
        t.Veri.First();
    }
    // The list's own rows are the count: the large pass runs once.
    Tablolar[11].Baslik->setText(baslik(12) + QStringLiteral("  (Toplam:") + QString::number(Tablolar[11].Veri.RecordCount())
                                 + u')');
}

void Tfpazdurum::kupAc(int N)
{
    Tablo& t = Tablolar[N - 1];
    if (t.Veri.RecordCount() == 0) return;
    Database& db = dbDeri().connection();
    const AcikDurumlar acik{u4ParamOku(QStringLiteral("AKTYENIKOD")), u4ParamOku(QStringLiteral("AKTBEKKOD")),
                            u4ParamOku(QStringLiteral("AKTBITKOD"))};
    // The cube gets its own rows, not the grid's. They are loaded before they replace m_kup, so a
    // load that throws leaves the former set in place.
    auto kup = std::make_unique<DataSet>();
    // ADET is the one number column of the statistics with a cube button: 1, 4 and 11.
    loadRows(*kup, db, pazDurumSorgusu(db.dialect(), N, acik), {QStringLiteral("ADET")});
    m_kup = std::move(kup);
    const KupAlanlari k = pazDurumKupAlanlari(t.Grid->gridDef(), *m_kup);
    // The cube receives a bare pointer, so m_kup keeps the rows alive after this call, until
    // another cube is opened from here or the form is destroyed.
    cubeAnalizAcSeam()(m_kup.get(), baslik(N), k.alanlar, k.basliklar, k.roller, k.yerler, k.islevler, this);
}

void Tfpazdurum::yazdir(int N)
{
    // The label's text is used rather than baslik(N), so statistic 12 prints with the total that
    // sorgula added.
    cxGridYazdir(Tablolar[N - 1].Grid, Tablolar[N - 1].Baslik->text(), QString());
}

void Tfpazdurum::btnRaporClick()
{
    RaporYazdirIstegi r;
    r.RaporAdi = r.DizaynKodu = QStringLiteral("pazdurum");
    // Statistic 12 stays out of the report. The others are put back on their first row and passed
    // by address as frxDB1 to frxDB11, so the form must outlive their use.
    for (int i = 0; i < 11; ++i) {
        Tablolar[i].Veri.First();
        r.Veriler.push_back({QStringLiteral("frxDB%1").arg(i + 1), &Tablolar[i].Veri});
    }
    r.Owner = this;
    raporYazdirSeam()(r);
}

Tfpazdurum* pazdurumAc()
{
    auto* f = new Tfpazdurum;
    f->mastershow();
    stokRaporuGoster(*f);
    // The form is created without a parent, so it can have a frame only after stokRaporuGoster.
    // Where the parent is not an MDI window the cast gives null and nothing moves; otherwise x is
    // kept and y becomes 10.
    if (auto* cerceve = qobject_cast<QMdiSubWindow*>(f->parentWidget())) cerceve->move(cerceve->x(), 10);
    return f;
}

} // namespace vx
