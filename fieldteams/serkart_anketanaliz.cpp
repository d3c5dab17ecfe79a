/*
 * Lets the user choose a scope, a survey period and a question form, then turns the survey
 * analysis of that choice into a printed sheet, a PDF for mail or an Excel export. The widgets are
 * the only store of the choice: kriter() reads them and yap() hands the result to anketAnaliziYap
 * and refills the technicians' grid. AnketKarneBaskisi then spreads the analysis over six data
 * sets with the charts as pictures, and istek() names them for the print seam. The form needs
 * MasterShow() after construction, because the constructor only builds and connects, while the
 * scope, dates and enabled edits are settled there.
 */
#include "fieldteams/serkart_anketanaliz.h"

#include "fieldteams/chartpicture.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace vx {

namespace {

// Draws one bar per question, labelled with its SIRANO. The caller passes only the questions to be
// shown. Values and labels are filled in the same loop because bar n belongs to category n;
// QBarCategoryAxis drops a repeated label, so the SIRANO values must differ or later bars lose
// their labels.
QByteArray soruGrafigi(const QList<AnketSoruPuani>& Sorular)
{
    auto* chart = new QChart;
    auto* set = new QBarSet(QStringLiteral("Puan Ort."));
    QStringList adlar;
    for (const AnketSoruPuani& s : Sorular) {
        *set << s.PUANORT;
        adlar << QString::number(s.SIRANO);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(adlar);
    auto* y = new QValueAxis;
    // The scale is fixed instead of fitted to the data, so that charts of different runs can be
    // compared by eye; a score above 100 would be cut off.
    y->setRange(0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Qt attaches an axis to a series only once both belong to the chart, so addSeries and addAxis
    // have to come first.
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    return chartPng(chart, {1436, 296});
}

// Declares the columns and opens the set so that rows can be appended. Text columns ('V') get a
// width of 200 and the other types 0: {"KODU", 'V'} becomes 200 wide, {"ARZCNT", 'I'} has no
// width.
void alanlar(DataSet& d, std::initializer_list<std::pair<const char*, QChar>> list)
{
    for (const auto& [ad, tip] : list) d.addField(QLatin1String(ad), tip, tip == u'V' ? 200 : 0);
    d.Open();
}

} // namespace

// Draws the plain and the weighted average as two lines over the months. Used for the overall
// trend and again for each question that has a trend of its own.
QByteArray anketTrendGrafigi(const QList<AnketTrendSatiri>& Satirlar, const QString& Baslik)
{
    auto* chart = new QChart;
    chart->setObjectName(Baslik); // the caption prints above the picture
    auto* puan = new QLineSeries;
    puan->setName(QStringLiteral("Puan Ort."));
    auto* ort = new QLineSeries;
    ort->setName(QStringLiteral("Ağırlıklı Ort."));
    QStringList aylar;
    for (qsizetype i = 0; i < Satirlar.size(); ++i) {
        // The x value is the row's index because a category axis centres category i on i: the
        // third month is drawn at 2.0, above the third label. The YILAY texts must be distinct,
        // since a repeated one is dropped by the axis and the labels after it would shift.
        puan->append(double(i), Satirlar[i].PUANORT);
        ort->append(double(i), Satirlar[i].AGIRLIKLIORT);
        aylar << Satirlar[i].YILAY;
    }
    chart->addSeries(puan);
    chart->addSeries(ort);
    auto* x = new QBarCategoryAxis;
    x->append(aylar);
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* s : {puan, ort}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chartPng(chart, {780, 252}); // twice the printed size, so the axes keep their labels
}

// Fills the data sets at once, so istek() only has to point at them. Rows are given by position: a
// column added to or moved in an alanlar list needs the same change in the matching appendRow.
AnketKarneBaskisi::AnketKarneBaskisi(const AnketAnalizKriter& k, const AnketAnalizi& a) : m_k(k), m_a(a)
{
    const AnketGenelBilgi& g = a.Genel;
    alanlar(genel, {{"KODU", u'V'}, {"FIRMA", u'V'}, {"SEHIR", u'V'}, {"TEMSILCI", u'V'}, {"BOLGEKOD", u'V'},
                    {"TEKN", u'V'}, {"TEKNADI", u'V'}, {"ARZCNT", u'I'}, {"ARZGCNT", u'I'}, {"ARZSCNT", u'I'},
                    {"ARZCCNT", u'I'}, {"ARZRCNT", u'I'}, {"ANKETCNT", u'I'}, {"KAPSAMCNT", u'I'}, {"GRAFIK", u'B'}});
    // One row holds the general figures. KAPSAMCNT is not in the analysis but summed here from
    // ARZGCNT and ARZSCNT, so 30 and 12 print as 42. The last value is the overall trend picture.
    genel.appendRow({g.KODU, g.FIRMA, g.SEHIR, g.TEMSILCI, g.BOLGEKOD, g.TEKN, g.TEKNADI, g.ARZCNT, g.ARZGCNT, g.ARZSCNT,
                     g.ARZCCNT, g.ARZRCNT, g.ANKETCNT, g.ARZGCNT + g.ARZSCNT,
                     anketTrendGrafigi(a.Trend, QStringLiteral("Müşteri Memnuniyet Oranı"))});
    alanlar(trend, {{"YILAY", u'V'}, {"PUANORT", u'F'}, {"ADET", u'I'}, {"AGIRLIKLIORT", u'F'}});
    for (const AnketTrendSatiri& r : a.Trend) trend.appendRow({r.YILAY, r.PUANORT, r.ADET, r.AGIRLIKLIORT});
    alanlar(teknisyen, {{"YSKODU", u'V'}, {"TEKN", u'V'}, {"ADSOYAD", u'V'}, {"PUANORT", u'F'}, {"ANKETCNT", u'I'},
                        {"SERVISCNT", u'I'}});
    for (const AnketTeknisyenPuani& t : a.Teknisyenler)
        teknisyen.appendRow({t.YSKODU, t.TEKN, t.ADSOYAD, t.PUANORT, t.ANKETCNT, t.SERVISCNT});
    alanlar(soru, {{"SIRANO", u'I'}, {"SORU", u'V'}, {"PUANORT", u'F'}, {"GOSTER", u'V'}});
    alanlar(soruTrend, {{"SIRANO", u'I'}, {"SORU", u'V'}, {"GRAFIK", u'B'}});
    QList<AnketSoruPuani> gosterilen;
    for (const AnketSoruPuani& s : a.Sorular) {
        // A question that the criteria don't list counts as shown; a listed one follows its tick.
        bool goster = true;
        for (const AnketAnalizSorusu& q : k.Sorular)
            if (q.SiraNo == s.SIRANO) goster = q.Goster;
        // Inside the loop this local heading hides the data set member of the same name, which is
        // filled after the loop.
        const QString baslik = QString::number(s.SIRANO) + QStringLiteral(". ") + s.SORU;
        // An unticked question still gets its row, marked "H"; the tick only decides the flag and
        // whether the question has a bar in the chart. With questions 1, 2 and 3 and the second
        // unticked, soru has three rows and the chart two bars.
        soru.appendRow({s.SIRANO, baslik, s.PUANORT, goster ? QStringLiteral("E") : QStringLiteral("H")});
        if (goster) gosterilen << s;
        // The trend picture depends on the analysis having a trend for the question, not on its
        // "show" tick, so a question marked "H" can still have one.
        if (a.SoruTrendleri.contains(s.SIRANO))
            soruTrend.appendRow({s.SIRANO, baslik, anketTrendGrafigi(a.SoruTrendleri.value(s.SIRANO), baslik)});
    }
    alanlar(baslik, {{"GRAFIK", u'B'}});
    baslik.appendRow({soruGrafigi(gosterilen)});
    // The appends are done, so each set goes back to its first row for the reader that follows.
    for (DataSet* d : {&genel, &trend, &teknisyen, &soru, &soruTrend, &baslik}) d->First();
}

// The request points at this object's own data sets and doesn't copy them, so the object must stay
// alive until the print call has returned. The const_cast is there because the request takes
// non-const data sets while this method is const.
RaporYazdirIstegi AnketKarneBaskisi::istek() const
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Anket İstatistikleri");
    r.DizaynKodu = QStringLiteral("serkart_AnketAnaliz");
    auto* self = const_cast<AnketKarneBaskisi*>(this);
    r.Veriler = {{QStringLiteral("frxDB11"), &self->genel},     {QStringLiteral("frxDB22"), &self->trend},
                 {QStringLiteral("frxDB33"), &self->teknisyen}, {QStringLiteral("frxDB44"), &self->soru},
                 {QStringLiteral("frxDB55"), &self->soruTrend}, {QStringLiteral("frxBaslik"), &self->baslik}};
    // Servis2 is the day after the last one covered, hence the step back: a period from 1 March
    // with Servis2 on 1 April prints as 01.03 to 31.03, each with its year. Without a valid start
    // the text stays empty.
    const QString donem = m_a.Donem.Servis1.isValid()
                              ? m_a.Donem.Servis1.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                                    m_a.Donem.Servis2.date().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))
                              : QString();
    // The labels each scope shows (the rest are hidden).
    bool firma = false, sehir = false, temsilci = false, bolge = false, tekn = false;
    // The country-wide scope leaves every flag false. A scope added later without a case here
    // would print none of these labels.
    switch (m_k.Kapsam) {
    case AnketKapsam::YetkiliServis:
        firma = sehir = temsilci = bolge = true;
        break;
    case AnketKapsam::Teknisyen:
        firma = sehir = temsilci = bolge = tekn = true;
        break;
    case AnketKapsam::Bolge:
        bolge = true;
        break;
    case AnketKapsam::Sehir:
        sehir = true;
        break;
    case AnketKapsam::ServisSorumlusu:
        temsilci = true;
        break;
    case AnketKapsam::Turkiye:
        break;
    }
    r.Parametreler = {{QStringLiteral("BASLIK"), anketAnalizBasligi(m_k.Kapsam)},
                      {QStringLiteral("DONEM"), donem},
                      {QStringLiteral("GFIRMA"), firma},
                      {QStringLiteral("GSEHIR"), sehir},
                      {QStringLiteral("GTEMSILCI"), temsilci},
                      {QStringLiteral("GBOLGE"), bolge},
                      {QStringLiteral("GTEKN"), tekn}};
    return r;
}

// Builds the widgets and connects them, but loads no questions and picks no scope; MasterShow()
// does that once the caller has set the mode.
Tfserkart_anketanaliz::Tfserkart_anketanaliz(QWidget* parent)
    : ReportForm("Tfserkart_anketanaliz", QStringLiteral("Anket İstatistikleri"), Shape::Flush, parent)
{
    setToolBar({ReportButton::rapor("btnRapor", QStringLiteral("&Rapor"))
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { btnRaporClick(); }).into(&btnRapor),
                ReportButton::own("btnMail", QStringLiteral("&Mail Gönder"), QStyle::SP_DirLinkIcon, [this] { btnMailClick(); })
                    .into(&btnMail),
                ReportButton::excel("BtnExcel", QStringLiteral("Pers. Puanları Excel Dökümü"))
                    .withIcon(QStyle::SP_FileIcon)
                    .runs([this] { BtnExcelClick(); }).into(&BtnExcel),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { btnCikisClick(); })
                    .into(&btnCikis)});

    // The scope: six choices, each with its own edit.
    auto* kapsamKutu = new QGroupBox(QStringLiteral("Kapsam"), this);
    m_kapsamGrid = new QGridLayout(kapsamKutu);
    auto* grup = new QButtonGroup(this);
    const auto secenek = [&](const char* ad, const QString& baslik) {
        auto* r = new QRadioButton(baslik, kapsamKutu);
        r->setObjectName(QLatin1String(ad));
        grup->addButton(r);
        return r;
    };
    // Makes a lookup edit on one table. The key column also sets the order, and an empty filter,
    // as for the city, means no restriction is given.
    const auto edit = [&](const char* ad, const char* tablo, const char* filtre, const char* anahtar) {
        auto* e = new TaComboEdit(kapsamKutu);
        e->setObjectName(QLatin1String(ad));
        e->XlTable = QLatin1String(tablo);
        e->XlFilter = QLatin1String(filtre);
        e->XlKey = e->XlOrder = QLatin1String(anahtar);
        e->setMinimumWidth(180);
        return e;
    };
    rdbtnTurkiye = secenek("rdbtnTurkiye", QStringLiteral("Türkiye Genel"));
    rdbtnBolge = secenek("rdbtnBolge", QStringLiteral("Bölge"));
    edtBolge = edit("edtBolge", "OKOD", "FALAN='BOLGE'", "OKOD");
    rdbtnSehir = secenek("rdbtnSehir", QStringLiteral("Şehir"));
    edtSehir = edit("edtSehir", "SEHIR", "", "SEHIR");
    rdbtnSSorumlu = secenek("rdbtnSSorumlu", QStringLiteral("Servis Sorumlusu"));
    edtSSorumlu = edit("edtSSorumlu", "PERS", "AKTIF='E'", "PKODU");
    rdbtnYetSer = secenek("rdbtnYetSer", QStringLiteral("Yetkili Servis"));
    edtYetSer = edit("edtYetSer", "KART", "CKP='S'", "KODU");
    rdbtnTeknisyen = secenek("rdbtnTeknisyen", QStringLiteral("Teknisyen"));
    edtTeknisyen = edit("edtTeknisyen", "PERS", "AKTIF='E'", "PKODU");
    m_kapsamGrid->addWidget(rdbtnTurkiye, 0, 0);
    m_kapsamGrid->addWidget(rdbtnBolge, 1, 0);
    m_kapsamGrid->addWidget(edtBolge, 1, 1);
    m_kapsamGrid->addWidget(rdbtnSehir, 2, 0);
    m_kapsamGrid->addWidget(edtSehir, 2, 1);
    m_kapsamGrid->addWidget(rdbtnSSorumlu, 3, 0);
    m_kapsamGrid->addWidget(edtSSorumlu, 3, 1);
    m_kapsamGrid->addWidget(rdbtnYetSer, 4, 0);
    m_kapsamGrid->addWidget(edtYetSer, 4, 1);
    m_kapsamGrid->addWidget(rdbtnTeknisyen, 5, 0);
    m_kapsamGrid->addWidget(edtTeknisyen, 5, 1);

    auto* tipKutu = new QGroupBox(QStringLiteral("Rapor Tipi"), this);
    auto* tipGrid = new QVBoxLayout(tipKutu);
    rdKarne = new QRadioButton(QStringLiteral("Karne"), tipKutu);
    rdKarne->setObjectName(QStringLiteral("rdKarne"));
    rdRapor = new QRadioButton(QStringLiteral("Rapor"), tipKutu);
    rdRapor->setObjectName(QStringLiteral("rdRapor"));
    rdKarne->setChecked(true);
    tipGrid->addWidget(rdKarne);
    tipGrid->addWidget(rdRapor);

    auto* donemKutu = new QGroupBox(QStringLiteral("Anket Dönemi"), this);
    auto* donemGrid = new QGridLayout(donemKutu);
    edtDonemTar1 = new QDateEdit(donemKutu);
    edtDonemTar1->setObjectName(QStringLiteral("edtDonemTar1"));
    // The "01" is literal text, so the start always reads as the first of the month whatever day
    // the edit holds. The dateChanged handler below brings the real date into line with it.
    edtDonemTar1->setDisplayFormat(QStringLiteral("01.MMMM.yyyy"));
    edtDonemTar2 = new QDateEdit(donemKutu);
    edtDonemTar2->setObjectName(QStringLiteral("edtDonemTar2"));
    for (QDateEdit* e : {edtDonemTar1, edtDonemTar2}) {
        e->setCalendarPopup(true);
        e->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        e->setDate(QDate::currentDate());
    }
    edtDonemTar2->setDisplayFormat(QStringLiteral("dd.MMMM.yyyy"));
    donemGrid->addWidget(new QLabel(QStringLiteral("Başlangıç"), donemKutu), 0, 0);
    donemGrid->addWidget(edtDonemTar1, 0, 1);
    donemGrid->addWidget(new QLabel(QStringLiteral("Bitiş"), donemKutu), 1, 0);
    donemGrid->addWidget(edtDonemTar2, 1, 1);
    donemGrid->addWidget(new QLabel(QStringLiteral("Anket Form Kodu"), donemKutu), 2, 0);
    EdtSoruFormNo = new TaComboEdit(donemKutu);
    EdtSoruFormNo->setObjectName(QStringLiteral("EdtSoruFormNo"));
    EdtSoruFormNo->XlTable = QStringLiteral("SORUFORM");
    EdtSoruFormNo->XlFilter = QStringLiteral("AKTIF='E'");
    EdtSoruFormNo->XlKey = EdtSoruFormNo->XlOrder = QStringLiteral("FORMNO");
    donemGrid->addWidget(EdtSoruFormNo, 2, 1);

    auto* soruKutu = new QGroupBox(QStringLiteral("Sorular (Raporda Göster / Trend Grafiği)"), this);
    auto* soruYer = new QVBoxLayout(soruKutu);
    auto* kaydirma = new QScrollArea(soruKutu);
    kaydirma->setWidgetResizable(true);
    pnlSorular = new QWidget;
    pnlSorular->setObjectName(QStringLiteral("pnlSorular"));
    m_sorular = new QVBoxLayout(pnlSorular);
    m_sorular->setSpacing(2);
    // The stretch stays the last item and pushes the question rows to the top;
    // EdtSoruFormNoChange() inserts its rows in front of it.
    m_sorular->addStretch(1);
    kaydirma->setWidget(pnlSorular);
    soruYer->addWidget(kaydirma);

    // The technicians' scores of the last build, for the Excel export.
    cxGridPersonel = new DataGrid(this);
    cxGridPersonel->setObjectName(QStringLiteral("cxGridPersonel"));
    cxGridPersonel->hide();

    auto* sol = new QVBoxLayout;
    sol->addWidget(kapsamKutu);
    sol->addWidget(tipKutu);
    sol->addWidget(donemKutu);
    sol->addStretch(1);
    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(8, 8, 8, 8);
    govde->addLayout(sol);
    govde->addWidget(soruKutu, 1);
    QVBoxLayout* root = body();
    root->setSpacing(-1); // the style's gaps
    root->addLayout(govde, 1);
    root->addWidget(cxGridPersonel);
    resize(900, 520);

    // The signals are connected last, so the dates set above trigger no handler. A radio button's
    // clicked signal comes from the user and not from setChecked, which is why MasterShow() calls
    // the handlers itself.
    connect(rdbtnTurkiye, &QRadioButton::clicked, this, guarded([this] { rdbtnTurkiyeClick(); }));
    connect(rdbtnBolge, &QRadioButton::clicked, this, guarded([this] { rdbtnBolgeClick(); }));
    connect(rdbtnSehir, &QRadioButton::clicked, this, guarded([this] { rdbtnSehirClick(); }));
    connect(rdbtnSSorumlu, &QRadioButton::clicked, this, guarded([this] { rdbtnSSorumluClick(); }));
    connect(rdbtnYetSer, &QRadioButton::clicked, this, guarded([this] { rdbtnYetSerClick(); }));
    connect(rdbtnTeknisyen, &QRadioButton::clicked, this, guarded([this] { rdbtnTeknisyenClick(); }));
    for (QRadioButton* r : {rdKarne, rdRapor})
        connect(r, &QRadioButton::clicked, this, guarded([this] { rdgrpRaporTipClick(); }));
    connect(edtDonemTar2, &QDateEdit::dateChanged, this, guarded([this] { edtDonemTar2Change(); }));
    // Moves any chosen start to the first of its month, so 17 March becomes 1 March. setDate
    // raises the signal again, but the second pass finds the date already right and stops.
    connect(edtDonemTar1, &QDateEdit::dateChanged, this, guarded([this](const QDate& d) {
                const QDate ilk(d.year(), d.month(), 1);
                if (d != ilk) edtDonemTar1->setDate(ilk);
            }));
    // Fires on each change of the text, so typing a code reloads the questions at every key.
    connect(EdtSoruFormNo, &QLineEdit::textChanged, this, guarded([this] { EdtSoruFormNoChange(); }));
}

// Puts the form in its starting state. YetkiliServisModu must be set before the call, as it
// decides which scopes are offered and which one is selected.
void Tfserkart_anketanaliz::MasterShow()
{
    setListColour(*this);
    if (YetkiliServisModu) {
        // Check the button before calling kapsamSec(), which reloads the questions and looks at
        // the checked button to do so.
        rdbtnYetSer->setChecked(true);
        kapsamSec(rdbtnYetSer);
    } else {
        // No authorised-service scope: the technician takes its place.
        rdbtnYetSer->hide();
        edtYetSer->hide();
        // Adding a widget that is already in the grid moves it, so the technician row goes up from
        // row 5 to row 4, into the place of the hidden pair.
        m_kapsamGrid->addWidget(rdbtnTeknisyen, 4, 0);
        m_kapsamGrid->addWidget(edtTeknisyen, 4, 1);
        rdbtnTurkiye->setChecked(true);
        kapsamSec(rdbtnTurkiye);
    }
    edtDonemTar1->setDate(QDate::currentDate());
    // Called directly because the edits may already hold today's date, and setting the same date
    // raises no signal. With "Karne" checked it settles both ends: on 17 March the period becomes
    // 1 to 31 March.
    edtDonemTar2Change();
    // Locks the start edit while "Karne" is chosen.
    rdgrpRaporTipClick();
}

// With no button checked the answer is the country-wide scope, the same as for rdbtnTurkiye, which
// therefore needs no test of its own.
AnketKapsam Tfserkart_anketanaliz::kapsam() const
{
    if (rdbtnBolge->isChecked()) return AnketKapsam::Bolge;
    if (rdbtnSehir->isChecked()) return AnketKapsam::Sehir;
    if (rdbtnSSorumlu->isChecked()) return AnketKapsam::ServisSorumlusu;
    if (rdbtnYetSer->isChecked()) return AnketKapsam::YetkiliServis;
    if (rdbtnTeknisyen->isChecked()) return AnketKapsam::Teknisyen;
    return AnketKapsam::Turkiye;
}

// Enables only the edit that belongs to the chosen button. The country-wide button has no pair
// here, so all five edits are disabled. Text left in a disabled edit does no harm, since kriter()
// reads only the edit of the current scope. The question list is rebuilt as well, which puts its
// ticks back to their defaults.
void Tfserkart_anketanaliz::kapsamSec(QRadioButton* r)
{
    const std::pair<QRadioButton*, TaComboEdit*> ciftler[] = {{rdbtnBolge, edtBolge},
                                                              {rdbtnSehir, edtSehir},
                                                              {rdbtnSSorumlu, edtSSorumlu},
                                                              {rdbtnYetSer, edtYetSer},
                                                              {rdbtnTeknisyen, edtTeknisyen}};
    for (const auto& [rb, e] : ciftler) {
        e->setEnabled(rb == r);
        if (rb == r) e->setFocus();
    }
    // The technician scope lists only the technician questions.
    EdtSoruFormNoChange();
}

void Tfserkart_anketanaliz::rdbtnTurkiyeClick() { kapsamSec(rdbtnTurkiye); }
void Tfserkart_anketanaliz::rdbtnBolgeClick() { kapsamSec(rdbtnBolge); }
void Tfserkart_anketanaliz::rdbtnSehirClick() { kapsamSec(rdbtnSehir); }
void Tfserkart_anketanaliz::rdbtnSSorumluClick() { kapsamSec(rdbtnSSorumlu); }
void Tfserkart_anketanaliz::rdbtnYetSerClick() { kapsamSec(rdbtnYetSer); }
void Tfserkart_anketanaliz::rdbtnTeknisyenClick() { kapsamSec(rdbtnTeknisyen); }

void Tfserkart_anketanaliz::rdgrpRaporTipClick()
{
    // "Karne" is one month: the start follows the end.
    edtDonemTar1->setEnabled(rdRapor->isChecked());
    // Takes the month from the end date: an end of 30 April gives a start of 1 April. Under
    // "Rapor" the start is left as it stands and can be edited.
    if (rdKarne->isChecked()) edtDonemTar1->setDate(QDate(edtDonemTar2->date().year(), edtDonemTar2->date().month(), 1));
}

// Keeps the end on the last day of its month, with daysInMonth() taking care of leap years: 10
// February becomes the 28th or 29th. setDate enters this method again through the signal; that
// inner pass finds nothing to move, and both passes give the start the same value.
void Tfserkart_anketanaliz::edtDonemTar2Change()
{
    const QDate d = edtDonemTar2->date();
    const QDate son(d.year(), d.month(), d.daysInMonth());
    if (d != son) edtDonemTar2->setDate(son);
    if (rdKarne->isChecked()) edtDonemTar1->setDate(QDate(son.year(), son.month(), 1));
}

// Rebuilds the question rows for the current form code and scope. Ticks are not carried over: each
// new row starts as shown in the report and without a trend.
void Tfserkart_anketanaliz::EdtSoruFormNoChange()
{
    for (const SoruSatiri& s : Sorular) {
        // The check box's parent is the row widget; deleting it also deletes both boxes and the
        // label and takes the row out of the layout. The pointers in Sorular are dead from here
        // on, so the list is cleared right after the loop.
        delete s.Goster->parentWidget();
    }
    Sorular.clear();
    const QString form = EdtSoruFormNo->text().trimmed();
    // Without a form code the list stays empty, and so does the question list of the criteria.
    if (form.isEmpty()) return;
    QString sql = QStringLiteral("SELECT SIRANO, SORU FROM SORUFORH WHERE FORMNO=:F AND AKTIF='E'");
    if (rdbtnTeknisyen->isChecked()) sql += QStringLiteral(" AND TEKNSORU='E'");
    Query q(dbDeri().connection(), sql + QStringLiteral(" ORDER BY SIRANO"));
    q.bind(QStringLiteral("F"), form);
    q.exec();
    int i = 0;
    while (q.next()) {
        auto* satir = new QWidget(pnlSorular);
        satir->setFixedHeight(22);
        auto* l = new QHBoxLayout(satir);
        l->setContentsMargins(2, 0, 2, 0);
        SoruSatiri s{q.value(QStringLiteral("SIRANO")).toInt(), q.text(QStringLiteral("SORU")), new QCheckBox(satir),
                     new QCheckBox(satir)};
        s.Goster->setChecked(true);
        s.Goster->setToolTip(QStringLiteral("Raporda göster"));
        s.Trend->setToolTip(QStringLiteral("Trend grafiği"));
        auto* etiket = new QLabel(QString::number(s.SiraNo) + QStringLiteral(". ") + s.Soru, satir);
        QFont f = etiket->font();
        f.setBold(true);
        etiket->setFont(f);
        l->addWidget(s.Goster);
        l->addWidget(s.Trend);
        l->addWidget(etiket, 1);
        // Counting the index up from 0 keeps the rows in SIRANO order and ahead of the closing
        // stretch.
        m_sorular->insertWidget(i++, satir);
        Sorular << s;
    }
}

// Takes a snapshot of the widgets. Deger comes from the one edit that belongs to the scope and is
// passed on as typed, while the form code is trimmed.
AnketAnalizKriter Tfserkart_anketanaliz::kriter() const
{
    AnketAnalizKriter k;
    k.Kapsam = kapsam();
    switch (k.Kapsam) {
    case AnketKapsam::Bolge:
        k.Deger = edtBolge->text();
        break;
    case AnketKapsam::Sehir:
        k.Deger = edtSehir->text();
        break;
    case AnketKapsam::ServisSorumlusu:
        k.Deger = edtSSorumlu->text();
        break;
    case AnketKapsam::YetkiliServis:
        k.Deger = edtYetSer->text();
        break;
    case AnketKapsam::Teknisyen:
        k.Deger = edtTeknisyen->text();
        break;
    // The whole country needs no value, so Deger keeps its initial state.
    case AnketKapsam::Turkiye:
        break;
    }
    k.Karne = rdKarne->isChecked();
    k.Donem1 = edtDonemTar1->date();
    k.Donem2 = edtDonemTar2->date();
    k.FormNo = EdtSoruFormNo->text().trimmed();
    for (const SoruSatiri& s : Sorular) k.Sorular << AnketAnalizSorusu{s.SiraNo, s.Soru, s.Goster->isChecked(), s.Trend->isChecked()};
    return k;
}

// Runs the analysis on the current choices and refills the technicians' set for the grid. It reads
// the criteria itself; callers that also need them for the sheet call kriter() just before, with
// no change to the widgets in between.
AnketAnalizi Tfserkart_anketanaliz::yap()
{
    AnketAnalizi a = anketAnaliziYap(dbDeri().connection(), kriter());
    // The set is reused by every run, so its old rows and columns have to go before the columns
    // are declared again.
    qry33.Close();
    qry33.clearFields();
    const std::pair<const char*, const char*> sutunlar[] = {{"YSKODU", "Yetkili Servis"}, {"TEKN", "Teknisyen"},
                                                           {"ADSOYAD", "Adı Soyadı"},  {"PUANORT", "Puan Ort."},
                                                           {"ANKETCNT", "Anket Sayısı"}, {"SERVISCNT", "Servis Sayısı"}};
    for (const auto& [ad, baslik] : sutunlar) {
        // The three name columns are text and the rest numbers: PUANORT a fraction with two
        // decimals, the two counts whole numbers.
        const bool sayi = QByteArray(ad) != "YSKODU" && QByteArray(ad) != "TEKN" && QByteArray(ad) != "ADSOYAD";
        Field& f = qry33.addField(QLatin1String(ad), sayi ? (QByteArray(ad) == "PUANORT" ? u'F' : u'I') : u'V', 100);
        f.DisplayLabel = QString::fromUtf8(baslik);
        if (QByteArray(ad) == "PUANORT") f.DisplayFormat = QStringLiteral(",0.00");
    }
    qry33.Open();
    for (const AnketTeknisyenPuani& t : a.Teknisyenler)
        qry33.appendRow({t.YSKODU, t.TEKN, t.ADSOYAD, t.PUANORT, t.ANKETCNT, t.SERVISCNT});
    qry33.First();
    cxGridPersonel->setDataSet(&qry33);
    return a;
}

// The sheet is a local that the request points into, so the print call has to happen before this
// method ends.
void Tfserkart_anketanaliz::btnRaporClick()
{
    const AnketAnalizKriter k = kriter();
    const AnketAnalizi a = yap();
    const AnketKarneBaskisi b(k, a);
    RaporYazdirIstegi r = b.istek();
    r.Owner = this;
    raporYazdirSeam()(r);
}

// Prints the same sheet to a PDF, then opens the mail form with that file attached. The order
// matters: the mail form is given only the path, so the file has to be written first.
void Tfserkart_anketanaliz::btnMailClick()
{
    const AnketAnalizKriter k = kriter();
    const AnketAnalizi a = yap();
    const AnketKarneBaskisi b(k, a);
    RaporYazdirIstegi r = b.istek();
    // mkpath creates missing parent folders too and succeeds when the folder is already there.
    QDir().mkpath(session().MailTempKlasoru);
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = QDir(session().MailTempKlasoru).filePath(anketKarneDosyaAdi(k.Kapsam, k.Deger));
    r.Owner = this;
    raporYazdirSeam()(r);
    QStringList kodlar, adresler;
    // Only the authorised-service scope has a natural recipient, looked up by its trimmed code. In
    // the other scopes the code and address lists go to the mail form empty.
    if (k.Kapsam == AnketKapsam::YetkiliServis) {
        kodlar << k.Deger.trimmed();
        adresler << dbDeri()
                        .connection()
                        .scalar(QStringLiteral("SELECT EMAIL FROM KART WHERE KODU=:K"), {{QStringLiteral("K"), kodlar.first()}})
                        .toString();
    }
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), kodlar},
                             {QStringLiteral("Adlar"), kodlar},
                             {QStringLiteral("Adresler"), adresler},
                             {QStringLiteral("Konu"), anketKarneKonusu(k.Kapsam)},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")},
                             {QStringLiteral("EkDosya"), r.Dosya}}});
}

// The permission is checked before the analysis, so a refusal costs no query. yap() then refills
// the grid, so the export follows the choices on screen and not those of an earlier report.
void Tfserkart_anketanaliz::BtnExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    yap();
    formSeams().cxGridExcelAc(cxGridPersonel);
}

void Tfserkart_anketanaliz::btnCikisClick()
{
    close();
}

// The grid is a child widget and outlives the form's own members during destruction, so it must
// let go of qry33 before that set disappears.
void Tfserkart_anketanaliz::FormClose()
{
    cxGridPersonel->setDataSet(nullptr);
}

void Tfserkart_anketanaliz::keyPressEvent(QKeyEvent* e)
{
    // Only a bare Esc closes the form; with Shift or another modifier it is handled like any other
    // key.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { btnCikisClick(); });
        return;
    }
    QWidget::keyPressEvent(e); // Esc alone, not the base's keys
}

// Detaches the grid before the base handles the event. Should the form stay open after all, the
// next yap() binds the grid again.
void Tfserkart_anketanaliz::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    ReportForm::closeEvent(e);
}

// Opens the form and hands over its mode. Both values are set before MasterShow(), which reads the
// mode. Outside service mode the code is still written to its edit, but that edit is hidden and
// its scope can't be chosen, so it has no effect.
Tfserkart_anketanaliz* serkart_anketanalizAc(bool YetkiliServisModu, const QString& YetkiliServisKodu)
{
    auto* f = openMdiForm<Tfserkart_anketanaliz>(nullptr);
    f->edtYetSer->setText(YetkiliServisKodu);
    f->YetkiliServisModu = YetkiliServisModu;
    f->MasterShow();
    return f;
}

} // namespace vx
