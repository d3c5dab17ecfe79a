/*
 * Asks for the filters of the repeated service calls on one page and shows the result on another,
 * with the customers or systems above and the slips of the current row below. tbListeClick turns
 * the entries into criteria, checks them, fills qryMaster and keeps the criteria in m_son; the
 * slips, the layout code and the reports then work from m_son and not from the entry fields.
 * Moving in qryMaster reloads qryDetay as long as m_izle is set. MasterShow must follow the
 * constructor, since it sets the defaults and fills the lists that need the database.
 */
#include "fieldteams/arztekrarsor.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "stock/stoksorguliste.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

// The filter is SQL text on the looked-up table, as in SELEMAN='E' for the technicians.
QueryLookup tablo(const char* ad, const char* anahtar, const char* filtre = "")
{
    return QueryLookup{.field = QString(), .table = QLatin1String(ad), .key = QLatin1String(anahtar),
                       .filter = QLatin1String(filtre)};
}

// An open end gives an empty text, so the title and the report show that side of the range blank.
QString gun(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

Tfarztekrarsor::Tfarztekrarsor(QWidget* parent)
    : ReportForm("Tfarztekrarsor", QStringLiteral("Tekrarlanan Servisler"), Shape::Flush, parent)
{
    // The pages are the form's own: the list's columns follow the report's shape.
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("&Liste")).runs([this] { tbListeClick(); })
                    .into(&tbListe),
                ReportButton::rapor("tbRapor").afterSeparator().runs([this] { tbRaporClick(); }).into(&tbRapor),
                ReportButton::own("tbDetayliRapor", QStringLiteral("Detaylı Rapor"), QStyle::SP_FileDialogContentsView,
                                  [this] { tbDetayliRaporClick(); }).into(&tbDetayliRapor),
                ReportButton::excel("tbExcel", QStringLiteral("Excel")).runs([this] { tbExcelClick(); }).into(&tbExcel),
                ReportButton::listeDizayni("tbDizayn").runs([this] { tbDizaynClick(); }).into(&tbDizayn),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    // "Sorgu"
    auto* sorgu = new QWidget(this);
    sorgu->setObjectName(QStringLiteral("Sorgu"));
    panel = new QueryPanel(sorgu);
    // addRange returns the two fields as a pair, the lower end first, and std::tie puts them
    // straight into the members.
    std::tie(edKodu1, edKodu2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKodu1", "edKodu2", tablo("KART", "KODU"));
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Gidilen Tarih"), "edTarih1", "edTarih2");
    std::tie(edUrun1, edUrun2) = panel->addRange(QStringLiteral("Ürün"), "edUrun1", "edUrun2", stokOzelKodArama("BRULOR"));
    std::tie(edMarka1, edMarka2) = panel->addRange(QStringLiteral("Marka"), "edMarka1", "edMarka2", stokOzelKodArama("PANEL"));
    std::tie(edModel1, edModel2) = panel->addRange(QStringLiteral("Model"), "edModel1", "edModel2", stokOzelKodArama("BOYLER"));
    std::tie(edTekn1, edTekn2) =
        panel->addRange(QStringLiteral("Teknisyen 1"), "edTekn1", "edTekn2", tablo("PERS", "PKODU", "SELEMAN='E'"));
    std::tie(edSistem1, edSistem2) = panel->addRange(QStringLiteral("Sistem"), "edSistem1", "edSistem2", stokOzelKodArama("KAZAN"));
    std::tie(edArzKod1, edArzKod2) = panel->addRange(QStringLiteral("Arıza Kodu"), "edArzKod1", "edArzKod2", stokOzelKodArama("ARZKOD"));
    std::tie(edBolge1, edBolge2) = panel->addRange(QStringLiteral("Bölge Kodu"), "edBolge1", "edBolge2", stokOzelKodArama("CAR_BOLKOD"));
    std::tie(edSemt1, edSemt2) = panel->addRange(QStringLiteral("Semt"), "edSemt1", "edSemt2", tablo("SEMT", "SEMT"));
    std::tie(edSehir1, edSehir2) = panel->addRange(QStringLiteral("Şehir"), "edSehir1", "edSehir2", tablo("SEHIR", "SEHIR"));
    std::tie(edDurum1, edDurum2) = panel->addRange(QStringLiteral("Durum"), "edDurum1", "edDurum2", stokOzelKodArama("SIS_DRM"));
    edTip = panel->addCode(QStringLiteral("Tip"), "edTip", stokOzelKodArama("CIHAZTIP"));
    edSerBolge = panel->addCode(QStringLiteral("Ser.Bölge Kodu"), "edSerBolge", stokOzelKodArama("BOLGE"));

    auto* sayilar = new QWidget(sorgu);
    auto* sh = new QHBoxLayout(sayilar);
    sh->setContentsMargins(12, 0, 12, 0);
    edServisAdedi = new QLineEdit(sayilar);
    edServisAdedi->setObjectName(QStringLiteral("edServisAdedi"));
    // Three characters at most; what they contain is checked by arzTekrarKontrol when the list is
    // run.
    edServisAdedi->setMaxLength(3);
    edServisAdedi->setFixedWidth(50);
    edPeriyod = new QLineEdit(sayilar);
    edPeriyod->setObjectName(QStringLiteral("edPeriyod"));
    edPeriyod->setMaxLength(3);
    edPeriyod->setFixedWidth(50);
    sh->addWidget(new QLabel(QStringLiteral("Servis Adedi"), sayilar));
    sh->addWidget(edServisAdedi);
    sh->addWidget(new QLabel(QStringLiteral("'den fazla olanlar"), sayilar));
    sh->addSpacing(16);
    sh->addWidget(edPeriyod);
    sh->addWidget(new QLabel(QStringLiteral("ay içerisinde"), sayilar));
    sh->addStretch();

    auto* sekil = new QGroupBox(QStringLiteral("Rapor Şekli"), sorgu);
    auto* sekilL = new QHBoxLayout(sekil);
    rbSistemKarti = new QRadioButton(QStringLiteral("&Sistem Kartı"), sekil);
    rbSistemKarti->setObjectName(QStringLiteral("rbSistemKarti"));
    rbCariKart = new QRadioButton(QStringLiteral("&Cari Kart"), sekil);
    rbCariKart->setObjectName(QStringLiteral("rbCariKart"));
    // The group keeps the two choices exclusive, so it is enough to ask rbSistemKarti alone.
    auto* grup = new QButtonGroup(this);
    grup->addButton(rbSistemKarti);
    grup->addButton(rbCariKart);
    sekilL->addWidget(rbSistemKarti);
    sekilL->addWidget(rbCariKart);
    sekilL->addStretch();

    chkTakipKodlari = new QCheckBox(QStringLiteral("Takip Kodları"), sorgu);
    chkTakipKodlari->setObjectName(QStringLiteral("chkTakipKodlari"));
    lstTakipKodlari = new QListWidget(sorgu);
    lstTakipKodlari->setObjectName(QStringLiteral("lstTakipKodlari"));
    lstTakipKodlari->setMaximumHeight(110);

    const QString ck = QStringLiteral("C.Kart"), sf = QStringLiteral("Ser.Fişi");
    // The form's own condition members are passed by address: MasterShow fills them with fields
    // and kriter() reads them.
    auto* serbest = serbestKosullar(sorgu, {{ck, &kart1}, {ck, &kart2}, {QStringLiteral("Sis.Kart"), &sis}, {sf, &fis1}, {sf, &fis2}});

    auto* sol = new QVBoxLayout;
    sol->addWidget(panel);
    sol->addStretch();
    auto* sag = new QVBoxLayout;
    sag->addWidget(sayilar);
    sag->addWidget(sekil);
    sag->addWidget(chkTakipKodlari);
    sag->addWidget(lstTakipKodlari);
    sag->addLayout(serbest);
    sag->addStretch();
    auto* sorguL = new QHBoxLayout(sorgu);
    sorguL->addLayout(sol, 1);
    sorguL->addLayout(sag, 1);

    // "Liste"
    auto* liste = new QWidget(this);
    liste->setObjectName(QStringLiteral("Liste"));
    auto* ayrac = new QSplitter(Qt::Vertical, liste);
    cxGrid1 = new DataGrid(ayrac);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid2 = new DataGrid(ayrac);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    ayrac->addWidget(cxGrid1);
    ayrac->addWidget(cxGrid2);
    ayrac->setStretchFactor(0, 3);
    ayrac->setStretchFactor(1, 2);
    auto* ll = new QVBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(ayrac);
    auto* yeni = new QAction(QStringLiteral("Yeni Ticket"), cxGrid1);
    yeni->setObjectName(QStringLiteral("YeniTicket"));
    auto* kayitli = new QAction(QStringLiteral("Kayıtlı Ticket'lar"), cxGrid1);
    kayitli->setObjectName(QStringLiteral("KayitliTicketlar"));
    cxGrid1->addAction(yeni);
    cxGrid1->addAction(kayitli);
    // With this policy a right click on the grid shows the two actions just added to it.
    cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    PageControl1 = new QStackedWidget(this);
    // The order matters: page 0 is the query and page 1 the list, and listeSayfasinda and the page
    // changes use these numbers.
    PageControl1->addWidget(sorgu);
    PageControl1->addWidget(liste);
    body()->addWidget(PageControl1, 1);
    resize(980, 680);

    // toggled comes when the button goes on and when it goes off, so choosing rbCariKart is
    // noticed here as well.
    connect(rbSistemKarti, &QRadioButton::toggled, this, guarded([this] { rdModClick(); }));
    connect(chkTakipKodlari, &QCheckBox::toggled, this, guarded([this] { chkTakipKodlariClick(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DblClick(); }));
    connect(cxGrid2, &DataGrid::activated, this, guarded([this] { cxGrid2DblClick(); }));
    connect(yeni, &QAction::triggered, this, guarded([this] { YeniTicketClick(); }));
    connect(kayitli, &QAction::triggered, this, guarded([this] { KayitliTicketlarClick(); }));
    // Runs as the current row of qryMaster changes. m_izle keeps it quiet while tbListeClick
    // refills the set and while the query page is shown.
    qryMaster.AfterScroll = [this](DataSet&) {
        if (m_izle) detayYukle();
    };
}

Tfarztekrarsor::~Tfarztekrarsor()
{
    // Cleared first, so that a scroll during the teardown starts no query. The grids are then
    // detached because, as child widgets, they outlive the two datasets, which are members of the
    // form.
    m_izle = false;
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

void Tfarztekrarsor::MasterShow()
{
    setListColour(*this);
    PageControl1->setCurrentIndex(0);
    // These four work on a list and stay off until tbListeClick has made one.
    for (QToolButton* b : {tbRapor, tbDetayliRapor, tbExcel, tbDizayn}) b->setEnabled(false);
    // kriter() reads neither of these fields, so they are hidden, and their captions with them
    // below.
    edTip->setVisible(false);
    edSerBolge->setVisible(false);
    if (auto* g = qobject_cast<QGridLayout*>(panel->layout()))
        for (TaComboEdit* e : {edTip, edSerBolge}) {
            // The panel keeps no pointer to the caption here, so it is found as the item in column
            // 0 of the field's row. indexOf gives -1 for a field that is not directly in this
            // layout; its caption is then left alone.
            const int at = g->indexOf(e);
            int r = 0, c = 0, rs = 0, cs = 0;
            if (at >= 0) g->getItemPosition(at, &r, &c, &rs, &cs);
            if (QLayoutItem* cap = at >= 0 ? g->itemAtPosition(r, 0) : nullptr)
                if (cap->widget()) cap->widget()->setVisible(false);
        }
    // The session's date comes first, the computer's date only when that is not valid. With
    // 14.05.2024 the range runs from 01.01.2024 to 14.05.2024.
    const QDate bugun = session().OturumTarihi.date().isValid() ? session().OturumTarihi.date() : QDate::currentDate();
    edTarih1->setDate(QDate(bugun.year(), 1, 1));
    edTarih2->setDate(bugun);
    // The same values as the defaults in ArzTekrarKriter: more than 3 calls, so at least 4, within
    // one month.
    edServisAdedi->setText(QStringLiteral("3"));
    edPeriyod->setText(QStringLiteral("1"));
    rbCariKart->setChecked(true);
    Database& db = dbDeri().connection();
    // The third argument is the field chosen at first, the same one ArzTekrarKriter starts with.
    kart1.doldur(db, QStringLiteral("KART"), QStringLiteral("ADRES"));
    kart2.doldur(db, QStringLiteral("KART"), QStringLiteral("TELEFON"));
    sis.doldur(db, QStringLiteral("TEKNIKT"), QStringLiteral("SERINO"));
    fis1.doldur(db, QStringLiteral("ARZ"), QStringLiteral("KODU"));
    fis2.doldur(db, QStringLiteral("ARZ"), QStringLiteral("ISLAH"));
    // Emptied first, so that another MasterShow does not list the states twice.
    lstTakipKodlari->clear();
    // With "Takip Kodları" on, slips in the states A, B and * are left out, because no item stands
    // for them.
    Query q(db, QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN='ISLAH' AND OKOD NOT IN ('A','B','*') ORDER BY OKOD"));
    q.exec();
    while (q.next()) {
        auto* it = new QListWidgetItem(q.text(QStringLiteral("OKOD")) + QStringLiteral(" (") + q.text(QStringLiteral("ACIKLAMA")) +
                                           u')',
                                       lstTakipKodlari);
        // The bare code is kept beside the shown text, so that kriter() need not cut it out of
        // "code (description)".
        it->setData(Qt::UserRole, q.text(QStringLiteral("OKOD")));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows its check box only once it has a check state; the states start ticked.
        it->setCheckState(Qt::Checked);
    }
    chkTakipKodlari->setChecked(false);
    // Called directly, since setting a button or box to the state it already has sends no signal:
    // on a new form rbSistemKarti and chkTakipKodlari are off from the start, and the fields would
    // stay enabled.
    rdModClick();
    chkTakipKodlariClick();
    u4FormDiziEkle(metaObject());
}

// Per customer the system fields are emptied as well as disabled, so no old text waits in them.
// `sis` is only disabled and may keep its value; arzTekrarKosulYap ignores it unless the list is
// per system.
void Tfarztekrarsor::rdModClick()
{
    const bool sistem = rbSistemKarti->isChecked();
    for (TaComboEdit* e : {edUrun1, edUrun2, edMarka1, edMarka2, edModel1, edModel2, edSistem1, edSistem2, edDurum1,
                           edDurum2, edTip}) {
        e->setEnabled(sistem);
        if (!sistem) e->clear();
    }
    sis.setEnabled(sistem);
}

void Tfarztekrarsor::chkTakipKodlariClick()
{
    // The ticks stay as they are while the list is disabled. kriter() still collects them, and
    // takipKodlari decides whether they are used.
    lstTakipKodlari->setEnabled(chkTakipKodlari->isChecked());
}

// Leaves periyod and servisAdedi at their defaults, since their texts are not checked yet;
// tbListeClick puts the checked numbers in.
ArzTekrarKriter Tfarztekrarsor::kriter() const
{
    ArzTekrarKriter k;
    k.sistemKarti = rbSistemKarti->isChecked();
    k.kodu1 = edKodu1->text();
    k.kodu2 = edKodu2->text();
    k.gtarih1 = edTarih1->date();
    k.gtarih2 = edTarih2->date();
    k.urun1 = edUrun1->text();
    k.urun2 = edUrun2->text();
    k.marka1 = edMarka1->text();
    k.marka2 = edMarka2->text();
    k.model1 = edModel1->text();
    k.model2 = edModel2->text();
    k.tekn1 = edTekn1->text();
    k.tekn2 = edTekn2->text();
    k.sistem1 = edSistem1->text();
    k.sistem2 = edSistem2->text();
    k.arzkod1 = edArzKod1->text();
    k.arzkod2 = edArzKod2->text();
    k.bolge1 = edBolge1->text();
    k.bolge2 = edBolge2->text();
    k.semt1 = edSemt1->text();
    k.semt2 = edSemt2->text();
    k.sehir1 = edSehir1->text();
    k.sehir2 = edSehir2->text();
    k.durum1 = edDurum1->text();
    k.durum2 = edDurum2->text();
    k.takipKodlari = chkTakipKodlari->isChecked();
    for (int i = 0; i < lstTakipKodlari->count(); ++i)
        if (lstTakipKodlari->item(i)->checkState() == Qt::Checked)
            k.durumlar << lstTakipKodlari->item(i)->data(Qt::UserRole).toString();
    k.kart1 = kart1.kosul();
    k.kart2 = kart2.kosul();
    k.sis = sis.kosul();
    k.fis1 = fis1.kosul();
    k.fis2 = fis2.kosul();
    return k;
}

bool Tfarztekrarsor::listeSayfasinda() const
{
    return PageControl1->currentIndex() == 1;
}

QString Tfarztekrarsor::listeKodu() const
{
    // Taken from the last run, so m_son must be set before this is asked for a new list.
    return m_son.sistemKarti ? QStringLiteral("L_ARZTEKRAR_T") : QStringLiteral("L_ARZTEKRAR_K");
}

void Tfarztekrarsor::tbListeClick()
{
    ArzTekrarKriter k = kriter();
    // Leaves the method with its message when an entry is wrong, before anything on the form has
    // changed.
    const ArzTekrarSayilari n = arzTekrarKontrol(edPeriyod->text(), edServisAdedi->text(), k.takipKodlari, k.durumlar);
    // Shows the number as it was understood: "+6" becomes "6".
    edPeriyod->setText(QString::number(n.periyod));
    k.periyod = n.periyod;
    k.servisAdedi = n.servisAdedi;
    m_son = k;
    // Off until both grids are bound again; a scroll while qryMaster is being filled would
    // otherwise load slips for a half-built list.
    m_izle = false;
    Database& db = dbDeri().connection();
    // Both grids let go first, because satirlariOku may clear and rebuild the fields they show.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
    arzTekrarOku(qryMaster, db, k);

    GridDef ust, alt;
    QString baslik, saha;
    u4GridKolonTemizle(ust);
    u4GridKolonTemizle(alt);
    // The columns of the upper statement are fixed, so `saha` is not used further. For the lower
    // list the layout's columns go into m_detayKolonlari, from which arzTekrarFisleri makes its
    // select.
    u4cxListeSahaYap(&ust, nullptr, listeKodu(), baslik, saha);
    u4cxListeSahaYap(&alt, nullptr, QStringLiteral("L_ARZ"), baslik, m_detayKolonlari);
    if (m_detayKolonlari.trimmed().isEmpty()) m_detayKolonlari = QStringLiteral("*");
    // XFIRMA is added by the statement and not by the layout L_ARZ, so its column is made by hand.
    GridColumnDef firma;
    firma.caption = QStringLiteral("Firma");
    firma.fieldName = firma.source = QStringLiteral("XFIRMA");
    firma.typeCode = QStringLiteral("V");
    firma.width = 180;
    // Third from the left, or last when the layout has fewer than two columns: with one column it
    // goes to position 1.
    alt.columns.insert(qMin<qsizetype>(2, alt.columns.size()), firma);
    cxGrid1->setGridDef(ust);
    cxGrid1->setEditable(false);
    cxGrid2->setGridDef(alt);
    cxGrid2->setEditable(false);
    cxGrid1->setDataSet(&qryMaster);
    // Loaded by hand for the first row, because m_izle was off while qryMaster moved to it.
    detayYukle();
    cxGrid2->setDataSet(&qryDetay);
    m_izle = true;

    setWindowTitle(QStringLiteral("Tekrarlanan Servisler Listesi ") + gun(k.gtarih1) + QStringLiteral(" - ") + gun(k.gtarih2));
    PageControl1->setCurrentIndex(1);
    for (QToolButton* b : {tbRapor, tbDetayliRapor, tbExcel, tbDizayn}) b->setEnabled(true);
    // A new run goes through "Geri", back to the query page.
    tbListe->setEnabled(false);
    tbCikis->setText(QStringLiteral("Geri"));
    tbCikis->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cxGrid1->setFocus();
}

void Tfarztekrarsor::detayYukle()
{
    // With an empty upper list the query still runs, with an empty code, so that qryDetay is open
    // and has its fields for the grid and the detailed report.
    const bool bos = qryMaster.RecordCount() == 0;
    const QString kodu = bos ? QString() : qryMaster.FieldByName(QStringLiteral("KODU")).asString();
    // SISNO is a field of qryMaster only when the list is per system; otherwise arzTekrarFisleri
    // does not use the value.
    const QString sisno =
        bos || !qryMaster.FindField(QStringLiteral("SISNO")) ? QString() : qryMaster.FieldByName(QStringLiteral("SISNO")).asString();
    arzTekrarFisleriOku(qryDetay, dbDeri().connection(), m_son, m_detayKolonlari, kodu, sisno);
}

// Takes back what tbListeClick did to the buttons and the title. The entries keep their values, so
// a filter can be changed and the list run again.
void Tfarztekrarsor::sorguSayfasi()
{
    m_izle = false;
    PageControl1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Tekrarlanan Servisler"));
    for (QToolButton* b : {tbRapor, tbDetayliRapor, tbExcel, tbDizayn}) b->setEnabled(false);
    tbListe->setEnabled(true);
    tbCikis->setText(QStringLiteral("Çıkış"));
    tbCikis->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void Tfarztekrarsor::tbCikisClick()
{
    // One button with two meanings: on the list it goes back to the query, and only there does it
    // close the form.
    if (listeSayfasinda()) {
        sorguSayfasi();
        return;
    }
    closeForm(*this);
}

RaporYazdirIstegi Tfarztekrarsor::raporIstegi(bool detayli)
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Tekrarlanan Servis Raporu");
    // The detailed report has the design code without the 2.
    r.DizaynKodu = detayli ? QStringLiteral("tekrarlananservisraporu") : QStringLiteral("tekrarlananservisraporu2");
    r.Veriler = {{QStringLiteral("frxDBmaster"), &qryMaster}};
    // The detailed report gets the live qryDetay, not a copy. While it steps through qryMaster,
    // AfterScroll loads the slips of each row into that same dataset, which is why satirlariOku
    // keeps its fields.
    if (detayli) r.Veriler.push_back({QStringLiteral("frxDBDetay"), &qryDetay});
    // Per customer the system columns are left out.
    r.Parametreler = {{QStringLiteral("SISTEMKARTI"), m_son.sistemKarti},
                      {QStringLiteral("CARIKART"), !m_son.sistemKarti},
                      {QStringLiteral("tarih"), gun(m_son.gtarih1) + QStringLiteral(" - ") + gun(m_son.gtarih2)}};
    r.Owner = this;
    return r;
}

void Tfarztekrarsor::tbRaporClick()
{
    raporYazdirSeam()(raporIstegi(false));
}

void Tfarztekrarsor::tbDetayliRaporClick()
{
    raporYazdirSeam()(raporIstegi(true));
}

void Tfarztekrarsor::tbExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    // Only the upper list is exported.
    formSeams().cxGridExcelAc(cxGrid1);
}

void Tfarztekrarsor::tbDizaynClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    // Opens the layout of the list last run, per system or per customer. This form reads the
    // layout in tbListeClick.
    formSeams().Tfrapharm_lst(this, QStringLiteral("Tekrarlanan Servisler"), listeKodu(), QStringLiteral("01"), QStringLiteral("L"));
}

void Tfarztekrarsor::cxGrid1DblClick()
{
    if (qryMaster.RecordCount() == 0) return;
    // Only the customer is passed, also when the row stands for a system.
    openDeclaredForm(QStringLiteral("Tfcarikartser"),
                     {.kod = qryMaster.FieldByName(QStringLiteral("KODU")).asString()});
}

void Tfarztekrarsor::cxGrid2DblClick()
{
    // AFIS is what identifies the slip to open, so without that field there is nothing to do.
    if (qryDetay.RecordCount() == 0 || !qryDetay.FindField(QStringLiteral("AFIS"))) return;
    // AFIS is passed as a number, not as text.
    openDeclaredForm(QStringLiteral("Tfarz_b"),
                     oneRecord(QStringLiteral("AFIS"), qryDetay.FieldByName(QStringLiteral("AFIS")).asFloat(), {.owner = this}));
}

void Tfarztekrarsor::YeniTicketClick()
{
    if (qryMaster.RecordCount() == 0) return;
    // Starts a new record with the row's customer already given.
    openDeclaredForm(QStringLiteral("Tfsikayet"),
                     {.yeni = true, .kod = qryMaster.FieldByName(QStringLiteral("KODU")).asString(), .owner = this});
}

void Tfarztekrarsor::KayitliTicketlarClick()
{
    if (qryMaster.RecordCount() == 0) return;
    const QString kodu = qryMaster.FieldByName(QStringLiteral("KODU")).asString();
    // Shows the customer's tickets without regard to the list's date range or system.
    openDeclaredForm(QStringLiteral("Tfsikayet"), {.filtre = QStringLiteral("KODU=:KODU"),
                                                  .parametreler = {{QStringLiteral("KODU"), kodu}},
                                                  .owner = this});
}

Tfarztekrarsor* arztekrarsorAc()
{
    auto* f = openMdiForm<Tfarztekrarsor>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
