/*
 * Collects search criteria for service slips, runs one query and sends its rows down one of two
 * paths. ArizaAnalizi picks the path: off, the rows are printed through the report seam with a bar
 * chart; on, they go to the pivot viewer with a list of fields and roles. tbListeClick drives it:
 * kriter copies the controls into a plain struct, arzAnalizOku fills qry from it, and raporIstegi
 * or the field lists build on qry. ArizaAnalizi has to be set before MasterShow, which takes the
 * title and the device check box from it; rarzanalizsorAc keeps that order.
 */
#include "fieldteams/rarzanalizsor.h"

#include "core/cubeseam.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "stock/stoksorguliste.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

// Renders off screen: each row becomes a bar, labelled from ACIKLAMA and sized by TOPLAM, the
// chart goes into a view that is never shown, and the view is grabbed as a picture. It builds
// widgets, so it needs a running QApplication and its GUI thread.
QByteArray arzAnalizGrafigi(DataSet& aylik)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Toplam Servis Sayısı"));
    auto* set = new QBarSet(QStringLiteral("Toplam"));
    QStringList adlar;
    double enBuyuk = 0;
    for (int r = 0; r < aylik.RecordCount(); ++r) {
        const double n = aylik.rowValue(r, aylik.FieldByName(QStringLiteral("TOPLAM"))).toDouble();
        *set << n;
        enBuyuk = qMax(enBuyuk, n);
        adlar << aylik.rowValue(r, aylik.FieldByName(QStringLiteral("ACIKLAMA"))).toString().trimmed();
    }
    set->setLabelColor(Qt::black);
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(adlar);
    auto* y = new QValueAxis;
    // Leaves 15 percent of room above the tallest bar: a top count of 200 gives an axis up to 230.
    // With no rows, or only zero counts, the axis runs to 1, since a range from 0 to 0 has no
    // height to draw in.
    y->setRange(0, enBuyuk > 0 ? enBuyuk * 1.15 : 1);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to axes its chart already holds, so addSeries and addAxis come
    // first.
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    // Drawn at twice the printed size: the fonts twice theirs too.
    QFont yazi = chart->font();
    yazi.setPointSize(16);
    x->setLabelsFont(yazi);
    y->setLabelsFont(yazi);
    set->setLabelFont(yazi);
    yazi.setBold(true);
    yazi.setPointSize(18);
    chart->setTitleFont(yazi);
    // Widens the range set above to round tick values, so it has to come after setRange.
    y->applyNiceNumbers();
    // The view takes over the chart, and the chart its series and axes, so all of them are freed
    // when the function returns.
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(1436, 520); // twice the printed size, so the axes keep their labels
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    view.grab().save(&buf, "PNG");
    return out;
}

Tfrarzanalizsor::Tfrarzanalizsor(QWidget* parent) : ReportForm("Tfrarzanalizsor", QString(), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("&Liste")).runs([this] { tbListeClick(); })
                    .into(&tbListe),
                ReportButton::cikis("tbCikis", QStringLiteral("Çı&kış")).afterSeparator().into(&tbCikis)});

    panel = queryPanel();
    const QueryLookup kart{.field = QString(), .table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QString()};
    std::tie(edKodu1, edKodu2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKodu1", "edKodu2", kart);
    std::tie(edBTarih1, edBTarih2) = panel->addDates(QStringLiteral("Bildirilen Tarih"), "edBTarih1", "edBTarih2");
    std::tie(edGTarih1, edGTarih2) = panel->addDates(QStringLiteral("Servis Tarihi"), "edGTarih1", "edGTarih2");
    std::tie(edOzel1a, edOzel1b) = panel->addRange(QStringLiteral("Cari Özel Kod 1"), "edOzel1a", "edOzel1b", stokOzelKodArama("MOZELKOD1"));
    std::tie(edOzel2a, edOzel2b) = panel->addRange(QStringLiteral("Cari Özel Kod 2"), "edOzel2a", "edOzel2b", stokOzelKodArama("MOZELKOD2"));
    std::tie(edOzel3a, edOzel3b) = panel->addRange(QStringLiteral("Cari Özel Kod 3"), "edOzel3a", "edOzel3b", stokOzelKodArama("MOZELKOD3"));
    std::tie(edTakip1, edTakip2) = panel->addRange(QStringLiteral("Takip Kodu"), "edTakip1", "edTakip2", stokOzelKodArama("ISLAH"));
    std::tie(edArzKod1, edArzKod2) = panel->addRange(QStringLiteral("Arıza Kodu"), "edArzKod1", "edArzKod2", stokOzelKodArama("ARZKOD"));
    std::tie(edDurum1, edDurum2) = panel->addRange(QStringLiteral("Durum"), "edDurum1", "edDurum2", stokOzelKodArama("SIS_DRM"));
    // The stored captions are device words; the form names them as the system card does.
    m_cihazBasliklari = {QStringLiteral("Sistem"), QStringLiteral("Ürün"), QStringLiteral("Marka"), QStringLiteral("Model")};
    // These four captions serve again in tbListeClick as pivot headings, where their order must
    // match SISTEM, UKODU, MARKA and MOD.
    std::tie(edSistem1, edSistem2) = panel->addRange(m_cihazBasliklari[0], "edSistem1", "edSistem2", stokOzelKodArama("KAZAN"));
    std::tie(edUrun1, edUrun2) = panel->addRange(m_cihazBasliklari[1], "edUrun1", "edUrun2", stokOzelKodArama("BRULOR"));
    std::tie(edMarka1, edMarka2) = panel->addRange(m_cihazBasliklari[2], "edMarka1", "edMarka2", stokOzelKodArama("PANEL"));
    std::tie(edModel1, edModel2) = panel->addRange(m_cihazBasliklari[3], "edModel1", "edModel2", stokOzelKodArama("BOYLER"));
    edAlanKod = panel->addCode(QStringLiteral("Cih.Bölge Kodu"), "edAlanKod", stokOzelKodArama("CAR_BOLKOD"));

    const QString ck = QStringLiteral("C.Kart");
    // Creates the four rows and writes their controls into the members; kart1, kart2, sistem and
    // fis hold null pointers until this call. MasterShow fills their lists later.
    auto* serbest = serbestKosullar(this, {{ck, &kart1}, {ck, &kart2}, {QStringLiteral("Sis.Kart"), &sistem},
                                            {QStringLiteral("Ser.Fişi"), &fis}});

    chkCihaz = new QCheckBox(QStringLiteral("&Cihaza Göre"), this);
    chkCihaz->setObjectName(QStringLiteral("chkCihaz"));

    body()->addLayout(serbest);
    body()->addWidget(chkCihaz);
    body()->addStretch();
    resize(640, 720);
}

Tfrarzanalizsor::~Tfrarzanalizsor() = default;

// Puts the form in the state its mode needs. The constructor can't do this, as ArizaAnalizi is
// still false there. The field lists of the free conditions are loaded here too, the two card rows
// starting on different fields.
void Tfrarzanalizsor::MasterShow()
{
    setListColour(*this);
    chkCihaz->setVisible(ArizaAnalizi);
    chkCihaz->setChecked(false);
    setWindowTitle(ArizaAnalizi ? QStringLiteral("Arıza Analiz Raporu") : QStringLiteral("Aylık Servis Analiz Raporu"));
    Database& db = dbDeri().connection();
    kart1.doldur(db, QStringLiteral("KART"), QStringLiteral("ADRES"));
    kart2.doldur(db, QStringLiteral("KART"), QStringLiteral("TELEFON"));
    sistem.doldur(db, QStringLiteral("TEKNIKT"), QStringLiteral("SERINO"));
    fis.doldur(db, QStringLiteral("ARZ"), QStringLiteral("KODU"));
}

ArzAnalizKriter Tfrarzanalizsor::kriter() const
{
    ArzAnalizKriter k;
    k.ariza = ArizaAnalizi;
    // The box counts only in the fault analysis; in the monthly one it is hidden and the flag is
    // false whatever its state.
    k.cihazaGore = ArizaAnalizi && chkCihaz->isChecked();
    k.kodu1 = edKodu1->text();
    k.kodu2 = edKodu2->text();
    k.btarih1 = edBTarih1->date();
    k.btarih2 = edBTarih2->date();
    k.gtarih1 = edGTarih1->date();
    k.gtarih2 = edGTarih2->date();
    k.ozel1a = edOzel1a->text();
    k.ozel1b = edOzel1b->text();
    k.ozel2a = edOzel2a->text();
    k.ozel2b = edOzel2b->text();
    k.ozel3a = edOzel3a->text();
    k.ozel3b = edOzel3b->text();
    k.takip1 = edTakip1->text();
    k.takip2 = edTakip2->text();
    k.arzkod1 = edArzKod1->text();
    k.arzkod2 = edArzKod2->text();
    k.durum1 = edDurum1->text();
    k.durum2 = edDurum2->text();
    k.sistem1 = edSistem1->text();
    k.sistem2 = edSistem2->text();
    k.urun1 = edUrun1->text();
    k.urun2 = edUrun2->text();
    k.marka1 = edMarka1->text();
    k.marka2 = edMarka2->text();
    k.model1 = edModel1->text();
    k.model2 = edModel2->text();
    k.alankod = edAlanKod->text();
    k.kart1 = kart1.kosul();
    k.kart2 = kart2.kosul();
    k.sistem = sistem.kosul();
    k.fis = fis.kosul();
    return k;
}

// Works on the rows already in qry, so it has to follow an arzAnalizOku that found some. The
// request holds the addresses of qry and grafik, which are members: the form must live as long as
// the request is in use.
RaporYazdirIstegi Tfrarzanalizsor::raporIstegi()
{
    // The field is dropped and added anew, or a second run would add GRAFIK to a dataset that
    // already has it.
    grafik.Close();
    grafik.clearFields();
    grafik.addField(QStringLiteral("GRAFIK"), u'R');
    grafik.Open();
    grafik.appendRow({arzAnalizGrafigi(qry)});
    grafik.First();
    qry.First();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Aylık Servis Analiz Raporu");
    r.DizaynKodu = QStringLiteral("arz_arzanaliz");
    r.Veriler = {{QStringLiteral("frxDB1"), &qry}, {QStringLiteral("frxGrafik"), &grafik}};
    r.Owner = this;
    return r;
}

void Tfrarzanalizsor::tbListeClick()
{
    // One snapshot of the controls serves both the query and the choice of pivot fields below, so
    // the two can't disagree about the device option.
    const ArzAnalizKriter k = kriter();
    if (arzAnalizOku(qry, dbDeri().connection(), k) == 0) {
        u4Uyari(QStringLiteral("Listelenecek kayıt bulunamadı"));
        return;
    }
    if (!ArizaAnalizi) {
        raporYazdirSeam()(raporIstegi());
        return;
    }
    // The field, heading, place, role and function lists run in parallel by index, so an entry
    // added to one needs its partner in the others. They end up with 8 entries, or 13 with the
    // device fields.
    QStringList alanlar{QStringLiteral("KODU"), QStringLiteral("TEKN"), QStringLiteral("TEKN2"), QStringLiteral("ARZKOD"),
                        QStringLiteral("TAKIPKODU"), QStringLiteral("YIL"), QStringLiteral("AY")};
    QStringList basliklar{QStringLiteral("Kod"),        QStringLiteral("Teknisyen 1"), QStringLiteral("Teknisyen 2"),
                          QStringLiteral("Arıza Kodu"), QStringLiteral("Takip Kodu"),  QStringLiteral("Yıl"),
                          QStringLiteral("Ay")};
    QList<TDimGroup> yerler{dgPage, dgPage, dgPage, dgPage, dgRow, dgCol, dgCol};
    if (k.cihazaGore) {
        alanlar << QStringLiteral("SISTEM") << QStringLiteral("UKODU") << QStringLiteral("MARKA") << QStringLiteral("MOD")
                << QStringLiteral("ALANKOD");
        basliklar << m_cihazBasliklari << QStringLiteral("Cih.Bölge");
        // Five places for the five device fields: the four captioned by m_cihazBasliklari and the
        // region code.
        for (int i = 0; i < 5; ++i) yerler << dgPage;
    }
    // The slip number has to be added last, because the loop below makes the last entry the
    // summary.
    alanlar << QStringLiteral("AFIS");
    basliklar << QStringLiteral("Servis Fişi");
    yerler << dgNone;
    QList<TDimSumType> roller;
    QList<TFunctionTipleri> ozetler;
    for (qsizetype i = 0; i < alanlar.size(); ++i) {
        // With 8 entries, indexes 0 to 6 become dimensions and index 7, AFIS, the counted summary.
        const bool ozet = i + 1 == alanlar.size();
        roller << (ozet ? dsSummary : dsDimension);
        ozetler << ftCount;
    }
    cubeAnalizAcSeam()(&qry, windowTitle(), alanlar, basliklar, roller, yerler, ozetler, this);
}

Tfrarzanalizsor* rarzanalizsorAc(bool ArizaAnalizi)
{
    auto* f = openMdiForm<Tfrarzanalizsor>(nullptr);
    f->ArizaAnalizi = ArizaAnalizi;
    f->MasterShow();
    return f;
}

} // namespace vx
