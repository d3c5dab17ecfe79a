/*
 * Shows the cash-flow forecast in a window with one options tab and three result tabs, for days,
 * weeks and months. The list button turns the date and the ticked boxes into a query, runs it once
 * and fills three data sets, each shown by its own grid. The window is in either the options or
 * the result state, expressed by which tabs are visible; the buttons are enabled and the exit
 * button is renamed to match. Box settings are loaded when the window is prepared and written back
 * only by the save button's handler. The grids point at data sets held by the form, so they are
 * detached before those sets are cleared or destroyed.
 */
#include "finance/nakitakislst.h"

#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "finance/listwindow.h"
#include "finance/odemepln_haftalik.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// mastershow reads and BitBtn1Click writes the box letters under this pair of names, so both must
// use the same one.
const QString kGrup = QStringLiteral("NAKITAKISI");
const QString kAnahtar = QStringLiteral("CHKLIST");

// These values are tab indexes, so they must match the order in which the constructor adds the
// pages.
enum Sayfa { Secenekler, Gunluk, Haftalik, Aylik };

// The boxes in the order the page lists them, with the stored box each one is.
struct KutuTanimi {
    NakitAkisSecenek::Kutu kutu;
    const char* ad;
    const char* baslik;
    // A hidden box is still created, ticked, loaded and saved; it just takes no place on the page.
    bool gizli;
};
// The order here affects the page alone, since kutu gives the stored position: CekGelir is listed
// fourth but stored at index 11. Each stored box must appear once, because secenekler() reads the
// whole array of check boxes and would meet an unset pointer otherwise.
const KutuTanimi kKutular[] = {
    {NakitAkisSecenek::Kasa, "CheckBox1", "Kasa bakiyeleri eklenecekmi ? ", false},
    {NakitAkisSecenek::Banka, "CheckBox2", "Banka bakiyeleri eklenecekmi ? ", false},
    {NakitAkisSecenek::Tahmini, "CheckBox3", "Tahmini gelir/giderler eklenecekmi ? ", false},
    {NakitAkisSecenek::CekGelir, "CheckBox12", "Çek gelir (Portfoy,Takas,Teminat)", false},
    {NakitAkisSecenek::CekGider, "CheckBox13", "Çek gider (Cirolu)", false},
    {NakitAkisSecenek::SenetGelir, "CheckBox4", "Senet gelir (Portfoy,Takas,Teminat)", false},
    {NakitAkisSecenek::SenetGider, "CheckBox5", "Senet gider (Cirolu)", false},
    {NakitAkisSecenek::SatisFatura, "CheckBox6", "Satış faturaların kapanmayan kısmı (gelir)", false},
    {NakitAkisSecenek::AlisFatura, "CheckBox7", "Alış faturaların kapanmayan kısmı (gider)", false},
    {NakitAkisSecenek::CariAlacak, "CheckBox8", "Cari hareket den (F) ile girilen alacaklar", true},
    {NakitAkisSecenek::CariBorc, "CheckBox9", "Cari hareket den (F) ile girilen borçlar", true},
    {NakitAkisSecenek::KkAlis, "CheckBox10", "Kredi kartı alış slip hareketleri", false},
    {NakitAkisSecenek::KkSatis, "CheckBox11", "Kredi kartı satış slip hareketleri", false},
};

// The page text serves as both object name and tab title, and is decoded as UTF-8 for its Turkish
// letters. Each call appends a tab, so the order of the calls fixes the tab indexes.
DataGrid* sonucGridi(QTabWidget* tabs, const char* sayfa, const char* ad)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromUtf8(sayfa));
    auto* grid = new DataGrid(page);
    grid->setObjectName(QLatin1String(ad));
    grid->groupPanel()->hide();
    grid->setEditable(false);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid);
    tabs->addTab(page, QString::fromUtf8(sayfa));
    return grid;
}

} // namespace

// The options page and the result pages are the tab control's own: it shows and greys the
// buttons itself (`secenekSayfasi`, `tbListeClick`).
TfNakitAkisLst::TfNakitAkisLst(QWidget* parent)
    : ReportForm("fNakitAkisLst", QStringLiteral("Nakit Akış Listesi"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("tbListe").runs([this] { tbListeClick(); }).into(&tbListe),
                ReportButton::rapor("tbRapor1").afterSeparator().runs([this] { tbRapor1Click(); }).into(&tbRapor1),
                ReportButton::own("tbRapor2", QStringLiteral("Haftalık Rapor"), QStyle::SP_FileDialogContentsView,
                                  [this] { tbRapor2Click(); }).into(&tbRapor2),
                ReportButton::excel("tbRapor3", QStringLiteral("Excel")).runs([this] { tbRapor3Click(); })
                    .into(&tbRapor3),
                ReportButton::listeDizayni("tbListeDizayn").runs([this] { tbListeDizaynClick(); }).into(&tbListeDizayn),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* secenek = new QWidget(PageControl1);
    secenek->setObjectName(QStringLiteral("Seçenekler"));
    auto* g = new QGridLayout(secenek);
    g->setContentsMargins(16, 12, 16, 12);
    RaporTarihi = new TaDateEdit(secenek, "RaporTarihi");
    RaporTarihi->setMaximumWidth(140);
    int row = 0;
    addCaptionRow(g, row, QStringLiteral("Rapor Tarihi"), RaporTarihi);
    for (const KutuTanimi& k : kKutular) {
        auto* c = new QCheckBox(QString::fromUtf8(k.baslik), secenek);
        c->setObjectName(QLatin1String(k.ad));
        c->setChecked(true);
        // Stored under the enum value, not the page position, so loops over the stored letters
        // find the right box.
        kutular[k.kutu] = c;
        if (k.gizli) {
            c->hide();
            continue;
        }
        g->addWidget(c, row++, 1);
    }
    // Kept outside the array because it is not among the stored letters; it starts ticked each
    // time the window is created.
    cbKredi = new QCheckBox(QStringLiteral("Alınan Banka Kredileri"), secenek);
    cbKredi->setObjectName(QStringLiteral("CheckBox14"));
    cbKredi->setChecked(true);
    g->addWidget(cbKredi, row++, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Sorgu Ayarlarını &Kaydet"), secenek);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    g->addWidget(BitBtn1, row++, 1, Qt::AlignLeft);
    // The empty row below the last control takes the spare height and keeps the boxes together at
    // the top.
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
    PageControl1->addTab(secenek, QStringLiteral("Seçenekler"));
    cxGrid_N = sonucGridi(PageControl1, "Günlük", "cxGrid_N");
    cxGrid_H = sonucGridi(PageControl1, "Haftalık", "cxGrid_H");
    cxGrid_A = sonucGridi(PageControl1, "Aylık", "cxGrid_A");

    body()->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TfNakitAkisLst::BitBtn1Click));
}

TfNakitAkisLst::~TfNakitAkisLst()
{
    // The grids are child widgets, deleted by the Qt base class after this class's members are
    // gone. Without detaching they would still point at destroyed data sets.
    for (DataGrid* grid : {cxGrid_N, cxGrid_H, cxGrid_A}) grid->setDataSet(nullptr);
}

NakitAkisSecenek TfNakitAkisLst::secenekler() const
{
    NakitAkisSecenek s;
    for (int i = 0; i < NakitAkisSecenek::SakliKutuSayisi; ++i) s.kutu[i] = kutular[i]->isChecked();
    s.kredi = cbKredi->isChecked();
    return s;
}

bool TfNakitAkisLst::sonucta() const
{
    // The daily tab is visible just in the result state, so it doubles as the state flag.
    return PageControl1->isTabVisible(Gunluk);
}

DataGrid* TfNakitAkisLst::gorunenGrid() const
{
    switch (PageControl1->currentIndex()) {
    case Haftalik: return cxGrid_H;
    case Aylik: return cxGrid_A;
    // Covers the daily tab, and the options tab as well, so callers get a grid in either state.
    default: return cxGrid_N;
    }
}

// Prepares the form once before it is shown: grid layouts, report date, the options state and
// finally the stored box settings. It has to run after the constructor, which creates the widgets
// used here.
void TfNakitAkisLst::mastershow()
{
    setListColour(*this);
    const struct {
        DataGrid* grid;
        const char* liste;
    } listeler[] = {{cxGrid_N, "L_NAKITAKISI"}, {cxGrid_H, "L_NAKITAKISI_HAFTA"}, {cxGrid_A, "L_NAKITAKISI_AY"}};
    for (const auto& l : listeler) {
        GridDef shape;
        QString title, columns;
        u4cxListeSahaYap(&shape, nullptr, QString::fromLatin1(l.liste), title, columns);
        l.grid->setGridDef(shape);
        // Running balances read in the list's own order: no sorting, no column filters.
        l.grid->view()->horizontalHeader()->setSectionsClickable(false);
        l.grid->setFilterRowVisible(false);
        // Every cell of a row whose running balance is below zero on red.
        l.grid->setRowColorHook([](const RowValues& r) -> std::optional<RowColors> {
            // A balance of exactly zero keeps the normal colours.
            if (r.value(QStringLiteral("BAKIYE")).toDouble() >= 0) return std::nullopt;
            return RowColors{QColor(Qt::red), QColor(Qt::white)};
        });
    }
    RaporTarihi->setDate(session().OturumTarihi.date());
    secenekSayfasi();
    u4FormDiziEkle(metaObject());
    // Starts from the boxes as they stand, so blank or short stored text leaves the remaining
    // ticks as the constructor set them.
    NakitAkisSecenek s = secenekler();
    s.harflerdenOku(u4KulParamOku(kGrup, kAnahtar));
    for (int i = 0; i < NakitAkisSecenek::SakliKutuSayisi; ++i) kutular[i]->setChecked(s.kutu[i]);
}

void TfNakitAkisLst::secenekSayfasi()
{
    // Shown before the result tabs are hidden, so the control is not left without a visible tab in
    // between.
    PageControl1->setTabVisible(Secenekler, true);
    for (int p : {Gunluk, Haftalik, Aylik}) PageControl1->setTabVisible(p, false);
    PageControl1->setCurrentIndex(Secenekler);
    tbCikis->setText(QStringLiteral("Çıkış"));
    for (QToolButton* b : {tbRapor1, tbRapor2, tbRapor3}) b->setEnabled(false);
    tbListe->setEnabled(true);
}

// Switches the window to the result state before running the query. If the query throws, the
// window is already in that state and the exit button, now "Geri", leads back to the options.
void TfNakitAkisLst::tbListeClick()
{
    if (!RaporTarihi->date().isValid()) {
        u4Uyari(QStringLiteral("Rapor tarihi giriniz"));
        return;
    }
    tbCikis->setText(QStringLiteral("Geri"));
    for (int p : {Gunluk, Haftalik, Aylik}) PageControl1->setTabVisible(p, true);
    PageControl1->setTabVisible(Secenekler, false);
    for (QToolButton* b : {tbRapor1, tbRapor2, tbRapor3}) b->setEnabled(true);
    tbListe->setEnabled(false);
    sorguac();
    // Hiding the options tab lets the tab control pick another page, so the daily one is selected
    // explicitly.
    PageControl1->setCurrentIndex(Gunluk);
}

// Detaches the grids first, so none of them is attached to a set while it is closed and loses its
// fields.
void TfNakitAkisLst::TmpDelete()
{
    // The previous run's results go before the next run fills them again.
    for (DataGrid* grid : {cxGrid_N, cxGrid_H, cxGrid_A}) grid->setDataSet(nullptr);
    for (DataSet* d : {&gunluk, &haftalik, &aylik}) {
        d->Close();
        d->clearFields();
    }
}

void TfNakitAkisLst::sorguac()
{
    TmpDelete();
    const Session& ses = session();
    NakitAkisSorgusu s;
    s.secenek = secenekler();
    s.raporTarihi = RaporTarihi->date();
    s.oturumTarihi = ses.OturumTarihi.date();
    // The first currency code of the session is taken as the local currency that loan instalments
    // are converted to.
    s.yerelDoviz = ses.DovizKodlari[0];
    s.ondalik = ses.TutarOndalik;
    // The database is read once and the three sets are derived from the same rows, so the daily,
    // weekly and monthly figures agree with each other.
    const std::vector<NakitSatiri> satirlar = nakitAkisi(dbDeri().connection(), s);
    gunlukSonucYaz(satirlar, gunluk);
    toplamSonucYaz(haftalikAkis(satirlar), QStringLiteral("XHAFTA"), haftalik);
    toplamSonucYaz(aylikAkis(satirlar), QStringLiteral("XAY"), aylik);
    // Formatting needs the fields created just above, and is done before the grids are attached.
    for (DataSet* d : {&gunluk, &haftalik, &aylik}) u4AlanFormatla(*d);
    cxGrid_N->setDataSet(&gunluk);
    cxGrid_H->setDataSet(&haftalik);
    cxGrid_A->setDataSet(&aylik);
}

// Stores the stored boxes' current ticks as letters; the loan box and the report date are not part
// of them.
void TfNakitAkisLst::BitBtn1Click()
{
    u4KulParamYaz(kGrup, kAnahtar, secenekler().harfler());
}

void TfNakitAkisLst::tbRapor1Click()
{
    cxGridYazdir(gorunenGrid(), windowTitle(), QString());
}

// Passes on the daily set whichever result tab is in front, unlike the print and export handlers,
// which use the grid in view.
void TfNakitAkisLst::tbRapor2Click()
{
    odemepln_haftalikAc(gunluk);
}

void TfNakitAkisLst::tbRapor3Click()
{
    exportGridWithRight(gorunenGrid());
}

// Returns at once if the permission check fails. The design opened is that of the daily list,
// whichever tab is in front.
void TfNakitAkisLst::tbListeDizaynClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_NAKIT_AKISLST"), true)) return;
    formSeams().Tfrapharm_lst(this, QStringLiteral("Nakit Akışı Listesi"), QStringLiteral("L_NAKITAKISI"),
                              QStringLiteral("01"), QStringLiteral("L"));
}

// Works in two steps: from the results it goes back to the options, and from the options it closes
// the form. Going back leaves the data sets filled until the next run or the closing of the
// window.
void TfNakitAkisLst::tbCikisClick()
{
    if (sonucta()) {
        secenekSayfasi();
        return;
    }
    closeForm(*this);
}

void TfNakitAkisLst::closeEvent(QCloseEvent* e)
{
    TmpDelete();
    ReportForm::closeEvent(e);
}

// Calls mastershow before showing the window, because the constructor alone leaves the grids
// without layouts and the result tabs visible.
TfNakitAkisLst* NakitAkisLstAc()
{
    auto* f = new TfNakitAkisLst;
    f->mastershow();
    showListWindow(f, QSize(1000, 620));
    return f;
}

} // namespace vx
