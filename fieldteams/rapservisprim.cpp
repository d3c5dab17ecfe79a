/*
 * Shows and prints a year's service bonus, for one person or for all, on a form with a query page
 * and a list page. "Liste" runs the yearly query, fills the grid, and derives from the same rows
 * the tables and pictures that the printout needs. It also stores the choices it ran with, and the
 * report reads those and the kept datasets, so the print matches the list. sayfa() keeps the
 * visible page and the enabled buttons in step. MasterShow() sets the starting values and has to
 * run after construction.
 */
#include "fieldteams/rapservisprim.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/numericparameter.h"
#include "fieldteams/servisanaliz.h"
#include "fieldteams/servisprimhesap.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/plainform.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kCikis = QStringLiteral("Çı&kış");
const QString kGeri = QStringLiteral("&Geri");

} // namespace

// The query and list pages are the form's own tab control: `sayfa` turns them and greys the
// buttons.
Tfrapservisprim::Tfrapservisprim(QWidget* parent)
    : ReportForm("frapservisprim", QStringLiteral("Servis Prim Raporu"), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("&Liste")).runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::rapor("btnRapor", QStringLiteral("&Rapor")).runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::excel("btnExcel", QStringLiteral("Excel Dökümü ")).runs([this] { btnExcelClick(); })
                    .into(&btnExcel),
                ReportButton::cikis("btnCikis", kCikis).afterSeparator().runs([this] { btnCikisClick(); })
                    .into(&btnCikis)});
    enterListe = false;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // With the tab bar hidden the user can't switch pages directly, so the button states set in
    // sayfa() can't drift from the page shown.
    PageControl1->tabBar()->hide();
    Sorgu = new QWidget;
    Sorgu->setObjectName(QStringLiteral("Sorgu"));
    Liste = new QWidget;
    Liste->setObjectName(QStringLiteral("Liste"));
    PageControl1->addTab(Sorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(Liste, QStringLiteral("Liste"));

    auto* grid = new QGridLayout(Sorgu);
    int row = 0;
    edtTarih = new TaDateEdit(Sorgu, "edtTarih");
    chkGenel = new QCheckBox(QStringLiteral("Genel"), Sorgu);
    chkGenel->setObjectName(QStringLiteral("chkGenel"));
    edtPersonel = new TaComboEdit(Sorgu);
    edtPersonel->setObjectName(QStringLiteral("edtPersonel"));
    edtPersonel->XlTable = QStringLiteral("PERS");
    edtPersonel->XlKey = edtPersonel->XlOrder = QStringLiteral("PKODU");
    addCaptionRow(grid, row, QStringLiteral("Tarih"), edtTarih);
    addCaptionRow(grid, row, QString(), chkGenel);
    addCaptionRow(grid, row, QStringLiteral("Personel Kodu"), edtPersonel);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);

    cxGrid1 = new DataGrid(Liste);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    auto* ll = new QVBoxLayout(Liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(cxGrid1);

    body()->addWidget(PageControl1, 1);
    resize(1000, 420);

    connect(chkGenel, &QCheckBox::clicked, this, guarded([this] { chkGenelClick(); }));
}

Tfrapservisprim::~Tfrapservisprim()
{
    // qrySorgu is destroyed with the form's own members, while the grid, a child widget, is
    // deleted later by the QWidget base. Detaching here keeps the grid from holding a dead dataset
    // in between.
    cxGrid1->setDataSet(nullptr);
}

void Tfrapservisprim::MasterShow()
{
    setListColour(*this);
    edtTarih->setDate(QDate(session().OturumTarihi.date().year(), 1, 1));
    chkGenel->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called by hand to grey the personnel
    // field.
    chkGenelClick();
    sayfa(false);
}

void Tfrapservisprim::sayfa(bool liste)
{
    PageControl1->setCurrentWidget(liste ? Liste : Sorgu);
    btnRapor->setEnabled(liste);
    btnExcel->setEnabled(liste);
    btnListe->setEnabled(!liste);
    // The same button leaves the list page or closes the form, as btnCikisClick() decides by the
    // current page, so its caption has to follow.
    btnCikis->setText(liste ? kGeri : kCikis);
}

void Tfrapservisprim::chkGenelClick()
{
    edtPersonel->setEnabled(!chkGenel->isChecked());
}

void Tfrapservisprim::btnListeClick()
{
    if (!chkGenel->isChecked() && edtPersonel->text().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Personel Kodu Giriniz"));
        return;
    }
    // Read before any member changes: a blank or non-numeric PRIMTUTAR aborts here, and the
    // previous list keeps the values its printout needs.
    const double primTutar = requiredNumericParameter(QStringLiteral("PRIMTUTAR"));
    m_genel = chkGenel->isChecked();
    // An empty code stands for all personnel, so text left in the disabled field does not narrow a
    // general report.
    m_pkodu = m_genel ? QString() : edtPersonel->text().trimmed();
    // Only the year of this date reaches the query and the printout; an empty field falls back to
    // the session date.
    m_tarih = edtTarih->date().isValid() ? edtTarih->date() : session().OturumTarihi.date();
    m_primTutar = primTutar;

    Database& db = dbDeri().connection();
    const QueryFilter q = yillikPrimSorgusu(db.dialect(), m_tarih.year(), m_pkodu, primTutar);
    // The grid still shows the previous run's dataset, which is destroyed when qrySorgu is
    // reassigned further down, so it is detached first.
    cxGrid1->setDataSet(nullptr);
    auto sorgu = std::make_unique<QueryDataSet>(&db, q.sql);
    sorgu->Parameters = q.params;
    // Each month has two columns: a whole-number count under the month's name, and its points
    // under AYLIKTOPLAM plus that name. The grid shows the counts, while the points feed the month
    // totals.
    for (int m = 1; m <= 12; ++m) {
        sorgu->addField(u4AyAdi(m), u'I');
        sorgu->addField(QStringLiteral("AYLIKTOPLAM") + u4AyAdi(m), u'F');
    }
    sorgu->addField(QStringLiteral("TOPLAM"), u'I');
    for (const char* a : {"PRIMPUAN", "PTOPLAM", "YTOPLAM"}) sorgu->addField(QLatin1String(a), u'F');
    sorgu->Open();
    u4AlanFormatla(*sorgu);

    // The money per code, and per month after all codes.
    primGrafikTablosu(kodlar);
    // The table is a member that lives from one run to the next, so its rows and fields are
    // cleared before the fields are declared again. The same goes for resimler below.
    aylar.Close();
    aylar.clearFields();
    aylar.addField(QStringLiteral("AYLAR"), u'V', 20);
    aylar.addField(QStringLiteral("TUTAR"), u'F').DisplayFormat = QStringLiteral(",0.00");
    aylar.Open();
    // Index 0 is January, hence the m - 1 wherever a month number from 1 to 12 is used.
    QList<double> ayPuan(12, 0.0);
    QStringList kodEtiket;
    QList<double> kodTutar;
    // One pass over the rows serves both charts: each row is one bar of the code chart, and its
    // monthly points are added to the twelve sums for the month chart.
    for (int r = 0; r < sorgu->RecordCount(); ++r) {
        const QString alan = sorgu->rowValue(r, sorgu->FieldByName(QStringLiteral("PRIMALAN"))).toString();
        const double ytoplam = sorgu->rowValue(r, sorgu->FieldByName(QStringLiteral("YTOPLAM"))).toDouble();
        primGrafikSatiri(kodlar, alan, ytoplam);
        kodEtiket << alan.left(3);
        kodTutar << ytoplam;
        for (int m = 1; m <= 12; ++m)
            ayPuan[m - 1] += sorgu->rowValue(r, sorgu->FieldByName(QStringLiteral("AYLIKTOPLAM") + u4AyAdi(m))).toDouble();
    }
    QStringList ayEtiket;
    QList<double> ayTutar;
    for (int m = 1; m <= 12; ++m) {
        const QString ad = ayAdiTr(m).toLower();
        // The query gives points per month, not money, so the rate is applied here: 12.5 points at
        // a rate of 40 make 500.
        aylar.appendRow({ad, ayPuan[m - 1] * primTutar});
        ayEtiket << ad.left(3);
        ayTutar << ayPuan[m - 1] * primTutar;
    }
    kodlar.First();
    aylar.First();
    resimler.Close();
    resimler.clearFields();
    resimler.addField(QStringLiteral("GRAFIK1"), u'B');
    resimler.addField(QStringLiteral("GRAFIK2"), u'B');
    resimler.Open();
    // Both pictures go into a single row, in the order the two fields were declared.
    resimler.appendRow({cubukGrafik(ayEtiket, ayTutar, QStringLiteral("Aylara Göre")),
                        cubukGrafik(kodEtiket, kodTutar, QStringLiteral("Prim Kodlarına Göre"))});
    resimler.First();

    GridDef def;
    const auto sutun = [&](const QString& baslik, const QString& alan, int genislik, bool toplam = false) {
        GridColumnDef c;
        c.caption = baslik;
        c.fieldName = alan;
        c.width = genislik;
        c.totalled = toplam;
        def.columns << c;
    };
    sutun(QStringLiteral("Prim Kodları"), QStringLiteral("PRIMALAN"), 160);
    sutun(QStringLiteral("Puanı"), QStringLiteral("PRIMPUAN"), 50);
    // The month columns are not marked as totalled, because their footer shows points rather than
    // the sum of the counts above it; the hooks set below supply that text.
    for (int m = 1; m <= 12; ++m) sutun(u4AyAdi(m), u4AyAdi(m), 70);
    sutun(QStringLiteral("PrimKodları Top."), QStringLiteral("TOPLAM"), 90, true);
    sutun(QStringLiteral("Toplam Puan"), QStringLiteral("PTOPLAM"), 90, true);
    sutun(QStringLiteral("Toplam Tutar"), QStringLiteral("YTOPLAM"), 110, true);
    def.footerVisible = true;
    cxGrid1->setGridDef(def);
    // The dataset is handed to the member before the grid gets it, so it lives on after this
    // method returns.
    qrySorgu = std::move(sorgu);
    cxGrid1->setDataSet(qrySorgu.get());
    // Under each month the points of that month.
    for (int m = 1; m <= 12; ++m) {
        const QString metin = formatNumber(ayPuan[m - 1], QStringLiteral(",0.##"));
        // The text is captured by value because metin ends with each turn of the loop while the
        // hook stays with the grid. It is a whole-list figure, so cells with a group index of 0 or
        // more are left blank instead of repeating it.
        cxGrid1->setFooterTextHook(u4AyAdi(m), [metin](const FooterCell& c) { return c.group < 0 ? metin : QString(); });
    }
    cxGrid1->setFooterVisible(true);
    cxGrid1->footerTotals();
    // The page is turned last, so a run that stops earlier leaves the user on the query page with
    // the print and Excel buttons disabled.
    sayfa(true);
}

void Tfrapservisprim::btnRaporClick()
{
    // Nothing has been listed yet, so there are no rows to print.
    if (!qrySorgu) return;
    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.DizaynKodu = QStringLiteral("servisprimgenel");
    qrySorgu->First();
    r.Veriler = {{QStringLiteral("frxDBDataset1"), qrySorgu.get()},
                 {QStringLiteral("frxDBDataset2"), &aylar},
                 {QStringLiteral("frxDBDataset3"), &kodlar},
                 {QStringLiteral("frxDBGrafik"), &resimler}};
    QString adSoyad;
    // The name is looked up only for a single person; a general report passes an empty PERSONEL
    // and an empty PKODU.
    if (!m_genel)
        adSoyad = dbDeri()
                      .connection()
                      .scalar(QStringLiteral("SELECT ADSOYAD FROM PERS WHERE PKODU=:PKODU"), {{QStringLiteral("PKODU"), m_pkodu}})
                      .toString();
    // Year, code and rate come from the stored run and not from the input fields or a new
    // parameter read, so a rate changed since then can't disagree with the amounts already in the
    // tables.
    r.Parametreler = {{QStringLiteral("YIL"), m_tarih.year()},
                      {QStringLiteral("BASLIK"), QString::number(m_tarih.year()) + QStringLiteral(" Yılı Servis Prim Analizi")},
                      {QStringLiteral("PERSONEL"), adSoyad},
                      {QStringLiteral("PKODU"), m_pkodu},
                      {QStringLiteral("PRIMTUTAR"), m_primTutar}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfrapservisprim::btnExcelClick()
{
    formSeams().cxGridExcelAc(cxGrid1);
}

void Tfrapservisprim::btnCikisClick()
{
    // On the list page the button only goes back. The rows and stored choices are kept, but
    // printing stays disabled until "Liste" runs again.
    if (PageControl1->currentWidget() == Liste) {
        sayfa(false);
        return;
    }
    closeForm(*this);
}

Tfrapservisprim* rapservisprimAc()
{
    auto* f = openMdiForm<Tfrapservisprim>(nullptr);
    // The constructor sets neither the date nor the starting page, so a form opened without this
    // call would lack its defaults and button states.
    f->MasterShow();
    return f;
}

} // namespace vx
