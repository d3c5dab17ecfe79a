/*
 * Runs one campaign: a criteria page picks the accounts to address, and a target page lists them,
 * ticks them and sends to them. The opener fills the campaign's name, activity and right code and
 * then calls MasterShow, which prepares the grids and chooses the page. Building targets writes
 * them to the database, and grid_refresh reads them back into hedefler; moving through that list
 * reloads the contacts and activities below it. The last target worked on is stored with the
 * campaign, so the list can reopen on it.
 */
#include "crm/aktyonet.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/aktyonet2.h"
#include "crm/freeconditioncombos.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "messaging/mailcenter.h"
#include "reporting/mrsetiketsor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The tick column of a target: "E" means ticked, and clearing a tick writes an empty text.
const QString kSEC = QStringLiteral("SEC");
const QString kKODU = QStringLiteral("KODU");

QToolButton* dugme(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(90);
    return b;
}

Database& db()
{
    return dbDeri().connection();
}

} // namespace

// Builds both pages and connects the buttons but reads no data, because the campaign's name and
// mode are set only after construction. The member datasets of contacts, activities and recipients
// get their connection here in the initialiser list, the target list further down.
Tfaktyonet::Tfaktyonet(QWidget* parent)
    : QWidget(parent), kisiler(&dbDeri().connection()), gorusmeler(&dbDeri().connection()),
      alicilar(&dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfaktyonet"));
    setWindowTitle(QStringLiteral("Kampanya Yönetimi"));
    // Closing deletes the form, so a pointer kept by an opener must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // --- Criteria -------------------------------------------------------------------
    TabSorgu = new QWidget;
    TabSorgu->setObjectName(QStringLiteral("TabSorgu"));
    auto* sl = new QVBoxLayout(TabSorgu);
    auto* sbar = new BilgiGirisBar(TabSorgu);
    btnOlustur = sbar->addBarButton("btnOlustur", QStringLiteral("Kampanya Oluştur "), QStyle::SP_DialogApplyButton);
    btnVazgec = sbar->addBarButton("btnVazgec", QStringLiteral("Vazgeç"), QStyle::SP_DialogCancelButton);
    sl->addWidget(sbar);
    auto* govde = new QHBoxLayout;
    auto* ar = new QGridLayout;
    int satir = 0;
    // Makes a code edit with a lookup on the given table. For the shared code table OKOD a family
    // has to be given, or the lookup would offer the codes of every family: "SEKTORTIP" gives the
    // filter FALAN='SEKTORTIP'. Tables of their own, such as KART or PERS, pass none.
    const auto kod = [&](const char* name, const QString& table, const QString& key, const char* falan) {
        auto* e = new TaComboEdit(TabSorgu);
        e->setObjectName(QLatin1String(name));
        e->XlTable = table;
        e->XlKey = e->XlOrder = key;
        if (falan) e->XlFilter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan));
        return e;
    };
    const QString okod = QStringLiteral("OKOD");
    // Adds one criteria row and moves to the next grid line. With b null only the first edit is
    // made and e2 is left as it was.
    const auto aralik = [&](const QString& caption, const char* a, const char* b, QLineEdit*& e1, QLineEdit*& e2,
                            const QString& table, const QString& key, const char* falan = nullptr) {
        ar->addWidget(new QLabel(caption, TabSorgu), satir, 0);
        e1 = kod(a, table, key, falan);
        ar->addWidget(e1, satir, 1);
        if (b) {
            e2 = kod(b, table, key, falan);
            ar->addWidget(e2, satir, 2);
        }
        ++satir;
    };
    // Stands in for the second edit of the single-code rows, since the parameter is a reference
    // and needs a variable to bind to.
    QLineEdit* yok = nullptr;
    aralik(QStringLiteral("Firma Kodu"), "edtKodu1", "edtKodu2", edtKodu1, edtKodu2, QStringLiteral("KART"), kKODU);
    aralik(QStringLiteral("Semt"), "edtSemt1", "edtSemt2", edtSemt1, edtSemt2, QStringLiteral("SEMT"), QStringLiteral("SEMT"));
    aralik(QStringLiteral("Sehir"), "edtSehir1", "edtSehir2", edtSehir1, edtSehir2, QStringLiteral("SEHIR"),
           QStringLiteral("SEHIR"));
    aralik(QStringLiteral("Sektör Kod"), "edtSektor", nullptr, edtSektor, yok, okod, okod, "SEKTORTIP");
    aralik(QStringLiteral("Satılabilecek Ür."), "edtUrun", nullptr, edtUrun, yok, okod, okod, "PURUNKOD");
    aralik(QStringLiteral("Özel Kod 1"), "edtOzel11", "edtOzel12", edtOzel11, edtOzel12, okod, okod, "POKOD1");
    aralik(QStringLiteral("Özel Kod 2"), "edtOzel21", "edtOzel22", edtOzel21, edtOzel22, okod, okod, "POKOD2");
    aralik(QStringLiteral("Özel Kod 3"), "edtOzel31", "edtOzel32", edtOzel31, edtOzel32, okod, okod, "POKOD3");
    aralik(QStringLiteral("Grup Kodu 1"), "edtGrup11", "edtGrup12", edtGrup11, edtGrup12, okod, okod, "POKOD4");
    aralik(QStringLiteral("Grup Kodu 2"), "edtGrup21", "edtGrup22", edtGrup21, edtGrup22, okod, okod, "POKOD5");
    aralik(QStringLiteral("Temsilci"), "edtTemsilci1", "edtTemsilci2", edtTemsilci1, edtTemsilci2, QStringLiteral("PERS"),
           QStringLiteral("PKODU"));
    aralik(QStringLiteral("Müş.Segmenti"), "edtDurum1", "edtDurum2", edtDurum1, edtDurum2, okod, okod, "PZRDURUM");
    // A free condition of field, sign and value. The two combos stay empty here; MasterShow fills
    // them, because their choices are read from the database.
    const auto serbest = [&](QComboBox*& alan, QComboBox*& isaret, QLineEdit*& deger, const char* name) {
        ar->addWidget(new QLabel(QStringLiteral("Müşteri"), TabSorgu), satir, 0);
        alan = new QComboBox(TabSorgu);
        isaret = new QComboBox(TabSorgu);
        deger = new QLineEdit(TabSorgu);
        deger->setObjectName(QLatin1String(name));
        auto* h = new QHBoxLayout;
        h->addWidget(alan, 2);
        h->addWidget(isaret, 1);
        h->addWidget(deger, 3);
        ar->addLayout(h, satir, 1, 1, 2);
        ++satir;
    };
    serbest(cmbAlan1, cmbIsaret1, edtDeger1, "edtDeger1");
    serbest(cmbAlan2, cmbIsaret2, edtDeger2, "edtDeger2");
    auto* not1 = new QLabel(QStringLiteral("Yetkili kişiler; bağlı oldukları cari kart bilgileri sorgulanarak listelenir."),
                            TabSorgu);
    not1->setStyleSheet(QStringLiteral("color: navy"));
    // The note sits between the second and third condition because only the third one applies to
    // contact persons.
    ar->addWidget(not1, satir++, 0, 1, 3);
    serbest(cmbAlan3, cmbIsaret3, edtDeger3, "edtDeger3");
    govde->addLayout(ar, 3);

    auto* sag = new QVBoxLayout;
    auto* grup = new QGroupBox(QStringLiteral("Müş.Grubu"), TabSorgu);
    auto* gl = new QVBoxLayout(grup);
    chkAday = new QCheckBox(QStringLiteral("Aday"), grup);
    chkCari = new QCheckBox(QStringLiteral("Cari"), grup);
    chkBayi = new QCheckBox(QStringLiteral("Bayi"), grup);
    chkKisiler = new QCheckBox(QStringLiteral("Kişiler"), grup);
    for (QCheckBox* c : {chkAday, chkCari, chkBayi, chkKisiler}) gl->addWidget(c);
    chkAday->setChecked(true);
    sag->addWidget(grup);
    auto* ozellik = new QGroupBox(QStringLiteral("Kampanya Özellikleri"), TabSorgu);
    auto* ol = new QGridLayout(ozellik);
    lblKampanya = new QLabel(ozellik);
    lblAktivite = new QLabel(ozellik);
    lblYetki = new QLabel(ozellik);
    lblKampanya->setObjectName(QStringLiteral("lblKampanya"));
    ol->addWidget(new QLabel(QStringLiteral("Kampanya Adı"), ozellik), 0, 0);
    ol->addWidget(lblKampanya, 0, 1);
    ol->addWidget(new QLabel(QStringLiteral("Aktivite"), ozellik), 1, 0);
    ol->addWidget(lblAktivite, 1, 1);
    ol->addWidget(new QLabel(QStringLiteral("Yetki Kodu"), ozellik), 2, 0);
    ol->addWidget(lblYetki, 2, 1);
    chkListeSil = new QCheckBox(QStringLiteral("Mevcut listeyi sil"), ozellik);
    chkListeSil->setObjectName(QStringLiteral("chkListeSil"));
    ol->addWidget(chkListeSil, 3, 0, 1, 2);
    sag->addWidget(ozellik);
    sag->addStretch(1);
    govde->addLayout(sag, 1);
    sl->addLayout(govde);

    auto* aktivite = new QGroupBox(QStringLiteral("Aktivite"), TabSorgu);
    auto* al = new QHBoxLayout(aktivite);
    chkAktiviteYok = new QCheckBox(QStringLiteral("Aktivite yapılmayan müşteriler"), aktivite);
    chkAktiviteYok->setObjectName(QStringLiteral("chkAktiviteYok"));
    edtSure = new QSpinBox(aktivite);
    edtSure->setObjectName(QStringLiteral("edtSure"));
    edtSure->setRange(0, 99);
    cmbBirim = new QComboBox(aktivite);
    cmbBirim->setObjectName(QStringLiteral("cmbBirim"));
    cmbBirim->addItems({QStringLiteral("Gün"), QStringLiteral("Hafta"), QStringLiteral("Ay"), QStringLiteral("Yıl")});
    // Index 2 is "Ay", so the period counts in months unless the user chooses otherwise. The
    // unit's text, not its index, goes into the criteria.
    cmbBirim->setCurrentIndex(2);
    edtIrtibat = kod("edtIrtibat", okod, okod, "IRTIBAT");
    edtAktivite = kod("edtAktivite", okod, okod, "AKTIVITE");
    al->addWidget(chkAktiviteYok);
    al->addWidget(edtSure);
    al->addWidget(cmbBirim);
    al->addWidget(edtIrtibat);
    al->addWidget(edtAktivite);
    al->addWidget(new QLabel(QStringLiteral("çalışması yapılmamış müşteriler"), aktivite));
    al->addStretch(1);
    sl->addWidget(aktivite);
    sl->addStretch(1);

    // --- Targets --------------------------------------------------------------------
    TabIslemler = new QWidget;
    TabIslemler->setObjectName(QStringLiteral("TabIslemler"));
    auto* il = new QVBoxLayout(TabIslemler);
    auto* tbar = new BilgiGirisBar(TabIslemler);
    btnCikis = tbar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    il->addWidget(tbar);
    auto* ust = new QHBoxLayout;
    lblBaslik = new QLabel(TabIslemler);
    lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    lblBaslik->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblKayitSay = new QLabel(QStringLiteral("0"), TabIslemler);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    ust->addWidget(lblBaslik);
    ust->addStretch(1);
    ust->addWidget(new QLabel(QStringLiteral("Listelenen Kayıt :"), TabIslemler));
    ust->addWidget(lblKayitSay);
    il->addLayout(ust);
    auto* orta = new QHBoxLayout;
    auto* liste = new QVBoxLayout;
    cxGrid = new DataGrid(TabIslemler);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    liste->addWidget(cxGrid, 3);
    PageDetay = new QTabWidget(TabIslemler);
    PageDetay->setObjectName(QStringLiteral("PageDetay"));
    grdKisiler = new DataGrid;
    grdKisiler->setObjectName(QStringLiteral("grdKisiler"));
    grdAktivite = new DataGrid;
    grdAktivite->setObjectName(QStringLiteral("grdAktivite"));
    PageDetay->addTab(grdKisiler, QStringLiteral("Kişiler"));
    PageDetay->addTab(grdAktivite, QStringLiteral("Aktivite"));
    liste->addWidget(PageDetay, 2);
    orta->addLayout(liste, 1);
    auto* yan = new QVBoxLayout;
    auto* gonder = new QGroupBox(TabIslemler);
    auto* gg = new QVBoxLayout(gonder);
    btnMail = dugme(gonder, "btnMail", QStringLiteral("E-Mail"));
    btnFaks = dugme(gonder, "btnFaks", QStringLiteral("Faks"));
    btnSms = dugme(gonder, "btnSms", QStringLiteral("Sms"));
    btnEtiket = dugme(gonder, "btnEtiket", QStringLiteral("Etiket"));
    for (QToolButton* b : {btnMail, btnFaks, btnSms, btnEtiket}) gg->addWidget(b);
    yan->addWidget(gonder);
    auto* duzen = new QGroupBox(TabIslemler);
    auto* dg = new QVBoxLayout(duzen);
    btnCikar = dugme(duzen, "btnCikar", QStringLiteral("Çıkar"));
    btnEkle = dugme(duzen, "btnEkle", QStringLiteral("Ekle"));
    btnTSec = dugme(duzen, "btnTSec", QStringLiteral("T.Seç"));
    btnTKaldir = dugme(duzen, "btnTKaldir", QStringLiteral("T.Kaldır"));
    btnMailKontrol = dugme(duzen, "btnMailKontrol", QStringLiteral("Mail Kontrol"));
    for (QToolButton* b : {btnCikar, btnEkle, btnTSec, btnTKaldir, btnMailKontrol}) dg->addWidget(b);
    yan->addWidget(duzen);
    yan->addStretch(1);
    orta->addLayout(yan);
    il->addLayout(orta, 1);

    PageControl1->addTab(TabSorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(TabIslemler, QStringLiteral("İşlemler"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    resize(1100, 720);

    // The buttons of both pages are connected through this helper, so each handler runs inside
    // guarded, like the grid signals below.
    const auto on = [this](QToolButton* b, std::function<void()> h) {
        connect(b, &QToolButton::clicked, this, guarded(std::move(h)));
    };
    on(btnOlustur, [this] { btnOlusturClick(); });
    on(btnVazgec, [this] { btnVazgecClick(); });
    on(btnCikis, [this] { btnCikisClick(); });
    on(btnMail, [this] { HedeflereGonder(u'M'); });
    on(btnFaks, [this] { HedeflereGonder(u'F'); });
    on(btnSms, [this] { HedeflereGonder(u'S'); });
    on(btnEtiket, [this] { HedeflereGonder(u'E'); });
    on(btnCikar, [this] { CikarClick(); });
    on(btnEkle, [this] { EkleClick(); });
    on(btnTSec, [this] { SecimAyarla(QStringLiteral("E")); });
    on(btnTKaldir, [this] { SecimAyarla(QString()); });
    on(btnMailKontrol, [this] { MailKontrolClick(); });
    connect(cxGrid, &DataGrid::activated, this, guarded([this] { cxGridDblClick(); }));
    connect(grdKisiler, &DataGrid::activated, this, guarded([this] { grdKisilerDblClick(); }));
    connect(grdAktivite, &DataGrid::activated, this, guarded([this] { grdAktiviteDblClick(); }));
    // Both objects are watched because Qt delivers key presses to the view that has the focus, but
    // mouse events to its viewport.
    cxGrid->view()->installEventFilter(this);
    cxGrid->view()->viewport()->installEventFilter(this);

    // The target list: only a tick is changed here, and it is written at once; rows are
    // added by the list's own commands, never typed in.
    hedefler.Connection = &dbDeri().connection();
    // Aborts an insert started through the dataset. Loading is not affected, since grid_refresh
    // appends its rows with the events suspended.
    hedefler.BeforeInsert = [](DataSet&) { Abort(); };
    // Writes the changed tick with the update statement for PAZPRJH. m_yazim is read when the post
    // happens, not here, so MasterShow must have prepared it before the first tick.
    hedefler.BeforePost = [this](DataSet& d) { u4UpdateSQLCalistir(*d.Connection, m_yazim.ModifySQL, d); };
    hedefler.BeforeDelete = [this](DataSet& d) { u4UpdateSQLCalistir(*d.Connection, m_yazim.DeleteSQL, d); };
    // Each move to another target reloads both detail lists with its code.
    hedefler.AfterScroll = [this](DataSet&) { detay_refresh(); };
}

Tfaktyonet::~Tfaktyonet()
{
    // The member datasets are destroyed before QWidget deletes the child grids. Detaching the
    // grids first keeps them from pointing at datasets that are gone, and clearing the hook keeps
    // a late scroll from reloading details during destruction.
    hedefler.AfterScroll = nullptr;
    cxGrid->setDataSet(nullptr);
    grdKisiler->setDataSet(nullptr);
    grdAktivite->setDataSet(nullptr);
}

// Needs the public campaign fields to be set beforehand: the heading, the labels and the choice of
// page are taken from them. The grid layouts and update statements made here must exist before
// grid_refresh runs, which is why the page is chosen last.
void Tfaktyonet::MasterShow()
{
    Database& d = db();
    setListColour(*this);
    // The name of the logged-in user for the heading, found by the session's user number.
    AdSoyad = d.scalar(QStringLiteral("SELECT ADSOYAD FROM PERS WHERE KNO=:KNO"),
                       {{QStringLiteral("KNO"), session().KullaniciKodu}})
                  .toString();
    baslikYaz();
    const FreeConditionBuilder serbest(d, QStringLiteral("KART"));
    // The last argument differs per row: ADRES, TELEFON and KODU, so the three conditions do not
    // all start on the same field.
    fillFreeConditionCombos(cmbAlan1, cmbIsaret1, serbest, QStringLiteral("ADRES"));
    fillFreeConditionCombos(cmbAlan2, cmbIsaret2, serbest, QStringLiteral("TELEFON"));
    fillFreeConditionCombos(cmbAlan3, cmbIsaret3, serbest, QStringLiteral("KODU"));
    lblKampanya->setText(KampanyaAdi);
    lblAktivite->setText(Aktivite);
    lblYetki->setText(YetkiKodu);
    chkListeSil->setChecked(false);

    // "Seç", then the account list's columns; its computed columns are read with the rows.
    GridDef shape;
    GridColumnDef sec;
    sec.caption = QStringLiteral("Seç");
    sec.fieldName = sec.source = kSEC;
    sec.width = 40;
    shape.columns << sec;
    GridDef kart;
    QString baslik, saha;
    u4cxListeSahaYapBag(&kart, nullptr, QStringLiteral("L_KART"), baslik, saha, d);
    // Emptied first, so that a second call does not collect the computed columns twice.
    m_hesaplanan.clear();
    for (const GridColumnDef& c : kart.columns) {
        // An expression that differs from the plain field name marks a computed column. Its text
        // is collected with a leading comma, so that grid_refresh can put the whole string
        // straight behind its last select column; the alias "K" must therefore match the one KART
        // has in that statement.
        const QString ifade = detail::listeSahaIfadesi(c.fieldName, QStringLiteral("K"), false);
        if (ifade != c.fieldName) m_hesaplanan += QStringLiteral(", ") + ifade;
    }
    shape.columns += kart.columns;
    cxGrid->setGridDef(shape);
    u4UpdateSQLYapBag(QStringLiteral("PAZPRJH"), m_yazim, d);
    GridDef kisi, aktivite;
    u4cxListeSahaYapBag(&kisi, nullptr, QStringLiteral("L_KARTYETKILI"), baslik, saha, d);
    grdKisiler->setGridDef(kisi);
    u4cxListeSahaYapBag(&aktivite, nullptr, QStringLiteral("L_GORUSMELER"), baslik, saha, d);
    grdAktivite->setGridDef(aktivite);
    // Mode 0 goes straight to the existing targets and loads them. With another value the criteria
    // page opens and nothing is listed until the campaign is built.
    sayfaGoster(Mod == 0);
    if (Mod == 0) grid_refresh();
}

// Shows exactly one of the two pages. Both tabs are made visible before switching, and the
// unwanted one is hidden only when it is no longer current. For the target page: both shown, index
// 1 current, tab 0 hidden.
void Tfaktyonet::sayfaGoster(bool hedefSayfasi)
{
    PageControl1->setTabVisible(1, true);
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentIndex(hedefSayfasi ? 1 : 0);
    PageControl1->setTabVisible(hedefSayfasi ? 0 : 1, false);
}

// Reads the campaign afresh by name at each call instead of keeping it, so a campaign deleted
// meanwhile is noticed; number 0 stands for none found.
CampaignHeader Tfaktyonet::KampanyaAlanOku()
{
    return readCampaignByName(db(), KampanyaAdi);
}

void Tfaktyonet::baslikYaz()
{
    // Each part is cut to a fixed length, 40, 10 and 15 characters, so a long name cannot push the
    // others out of the heading.
    lblBaslik->setText(KampanyaAdi.left(40) + QStringLiteral(" - ") + Aktivite.left(10) + QStringLiteral(" - ") +
                       AdSoyad.left(15));
}

// Copies the page into plain values, so that building the targets does not depend on the widgets.
// The texts are passed as typed, without trimming.
CampaignCriteria Tfaktyonet::kriter() const
{
    CampaignCriteria k;
    k.kodu1 = edtKodu1->text();
    k.kodu2 = edtKodu2->text();
    k.semt1 = edtSemt1->text();
    k.semt2 = edtSemt2->text();
    k.sehir1 = edtSehir1->text();
    k.sehir2 = edtSehir2->text();
    k.sektor = edtSektor->text();
    k.urun = edtUrun->text();
    k.ozel11 = edtOzel11->text();
    k.ozel12 = edtOzel12->text();
    k.ozel21 = edtOzel21->text();
    k.ozel22 = edtOzel22->text();
    k.ozel31 = edtOzel31->text();
    k.ozel32 = edtOzel32->text();
    // The numbering shifts here: the edits of "Grup Kodu 1" go to grkod21 and grkod22, those of
    // "Grup Kodu 2" to grkod31 and grkod32.
    k.grkod21 = edtGrup11->text();
    k.grkod22 = edtGrup12->text();
    k.grkod31 = edtGrup21->text();
    k.grkod32 = edtGrup22->text();
    k.temsilci1 = edtTemsilci1->text();
    k.temsilci2 = edtTemsilci2->text();
    k.durum1 = edtDurum1->text();
    k.durum2 = edtDurum2->text();
    k.aday = chkAday->isChecked();
    k.cari = chkCari->isChecked();
    k.bayi = chkBayi->isChecked();
    k.kisiler = chkKisiler->isChecked();
    k.musteri1 = {freeConditionField(cmbAlan1), cmbIsaret1->currentText(), edtDeger1->text()};
    k.musteri2 = {freeConditionField(cmbAlan2), cmbIsaret2->currentText(), edtDeger2->text()};
    k.yetkili = {freeConditionField(cmbAlan3), cmbIsaret3->currentText(), edtDeger3->text()};
    k.hicAktiviteYok = chkAktiviteYok->isChecked();
    // Asking for accounts with no activity at all rules out a period, so the number typed is
    // ignored and 0 is passed.
    k.sure = k.hicAktiviteYok ? 0 : edtSure->value();
    k.birim = cmbBirim->currentText();
    k.irtibat = edtIrtibat->text();
    k.aktivite = edtAktivite->text();
    return k;
}

// Writes the targets to the database and then switches to the page that lists them. The criteria
// are read before anything else, and the period edit is then set to the 0 they already use, so the
// screen shows what was applied.
void Tfaktyonet::btnOlusturClick()
{
    const CampaignCriteria k = kriter();
    if (k.hicAktiviteYok) edtSure->setValue(0);
    const CampaignHeader h = KampanyaAlanOku();
    if (h.no == 0) return; // the campaign is gone: no targets without one
    // The tick "Mevcut listeyi sil" is passed on as the wish to drop the existing targets first;
    // the period is given the session's date, not the computer's clock.
    buildCampaignTargets(db(), h.no, k, chkListeSil->isChecked(), session().OturumTarihi.date());
    u4Uyari(QStringLiteral("Kampanya oluşturuldu."));
    baslikYaz();
    sayfaGoster(true);
    grid_refresh();
}

void Tfaktyonet::btnVazgecClick()
{
    close();
}

// Gives an empty text while the list is closed or has no row, so the detail reloads can call it at
// any time without a check of their own.
QString Tfaktyonet::hedefKodu() const
{
    return hedefler.Active() && !hedefler.IsEmpty() ? hedefler.FieldByName(kKODU).asString() : QString();
}

// Remembers the current target with its campaign. The campaign number comes from the row itself,
// which saves a lookup by name; without a current row the stored code is left as it is.
void Tfaktyonet::AktifKodKaydet()
{
    if (!hedefler.Active() || hedefler.IsEmpty()) return;
    storeActiveTarget(db(), hedefler.FieldByName(QStringLiteral("PAZPRJMNO")).asFloat(), hedefKodu());
}

// Rereads the target list and returns to the remembered row. The order matters: the position is
// stored while the old rows are still there, the grid is let go before the fields are rebuilt, and
// it is attached again only when rows and formats are complete.
void Tfaktyonet::grid_refresh()
{
    AktifKodKaydet();
    Database& d = db();
    cxGrid->setDataSet(nullptr);
    hedefler.Close();
    // The columns depend on the statement, so the old field definitions go before new ones are
    // made from the query.
    hedefler.clearFields();
    // The target's own columns come before K.*, which decides which value a name held by both
    // tables gets. The account's parent firm is read by a subquery, so an account without a parent
    // is still listed. %1 takes the computed columns gathered in MasterShow, or nothing.
    Query q(d, QStringLiteral("select PH.PAZPRJMNO,PH.SEC,PH.KODU,PH.USTKODU,K.*, (select FIRMA from KART X where "
                              "X.KODU=K.USTKODU) as XYETKILIFIRMA%1 from PAZPRJM PM,PAZPRJH PH,KART K where "
                              "PM.PAZPRJMNO=PH.PAZPRJMNO and PM.PROJEADI=:PROJEADI and PH.KODU=K.KODU "
                              "order by PH.USTKODU,K.KODU")
                   .arg(m_hesaplanan));
    q.bind(QStringLiteral("PROJEADI"), KampanyaAdi);
    q.exec();
    {
        // No detail list is read while the rows come in: the statement still reads on this connection.
        const auto sessiz = hedefler.suspendEvents();
        // A name read twice (the target's and the account's) is the target's: the first column.
        defineFieldsFromQuery(hedefler, q);
        // Only the tick may be edited; the account's columns are for display, since this list
        // writes to PAZPRJH and not to KART.
        for (int i = 0; i < hedefler.fieldCount(); ++i) hedefler.field(i).ReadOnly = hedefler.field(i).FieldName != kSEC;
        hedefler.Open();
        QList<int> kolonlar;
        // Positions are looked up once by name before the loop. A field the query does not return
        // gives a negative position, and its value is then left null.
        for (int i = 0; i < hedefler.fieldCount(); ++i) kolonlar << q.columnIndex(hedefler.field(i).FieldName);
        // Keeps attached controls from following every appended row; the matching call comes right
        // after the loop.
        hedefler.DisableControls();
        while (q.next()) {
            DataSet::Row r;
            r.reserve(kolonlar.size());
            for (int c : kolonlar) r.push_back(c < 0 ? QVariant() : q.value(c));
            hedefler.appendRow(r);
        }
        hedefler.EnableControls();
    }
    u4AlanFormatla(hedefler);
    // The campaign number is a floating value and is shown without decimals.
    if (Field* f = hedefler.FindField(QStringLiteral("PAZPRJMNO"))) f->DisplayFormat = QStringLiteral("0");
    cxGrid->setDataSet(&hedefler);
    // Draws the tick column as a check box that is set where the value is "E".
    cxGrid->model()->setCheckField(kSEC, QStringLiteral("E"));
    // Read from the campaign after the reload, because AktifKodKaydet or EkleClick has just stored
    // it there.
    const QString aktif = KampanyaAlanOku().aktifKod.trimmed();
    hedefler.First();
    // The match ignores case and accepts the beginning of a code, so a stored "ab1" also finds
    // "AB1" or, if there is none before it, "AB10".
    if (!aktif.isEmpty()) hedefler.Locate(kKODU, aktif, loCaseInsensitive | loPartialKey);
    lblKayitSay->setText(QString::number(hedefler.RecordCount()));
    // Called directly, so the details also fit the list when the positioning caused no scroll, as
    // with no rows at all.
    detay_refresh();
}

void Tfaktyonet::detay_refresh()
{
    kisiler_refresh();
    gorusmeler_refresh();
}

// The contacts are themselves accounts in KART, tied to the target by USTKODU. The grid is
// detached while the dataset is closed and reopened, so it does not draw from a list in change.
void Tfaktyonet::kisiler_refresh()
{
    grdKisiler->setDataSet(nullptr);
    kisiler.Close();
    kisiler.SQL = QStringLiteral("select * from KART where USTKODU=:USTKODU");
    kisiler.Parameters = {{QStringLiteral("USTKODU"), hedefKodu()}};
    kisiler.Open();
    grdKisiler->setDataSet(&kisiler);
}

void Tfaktyonet::gorusmeler_refresh()
{
    grdAktivite->setDataSet(nullptr);
    gorusmeler.Close();
    QString sql = QStringLiteral("select * from GORUSMELER where KODU=:KODU");
    // Adds the user's rights as a further condition, so activities the user may not see are
    // missing here; an empty filter adds nothing, not even the "and".
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.isEmpty()) sql += QStringLiteral(" and ") + yetki;
    // Newest first; activities of the same day are ordered by number, the highest on top.
    gorusmeler.SQL = sql + QStringLiteral(" order by TARIH desc,GORUSNO desc");
    gorusmeler.Parameters = {{kKODU, hedefKodu()}};
    // Sets the type of TARIH before opening. This method runs at every scroll, so the check keeps
    // the field from being added a second time.
    if (!gorusmeler.FindField(QStringLiteral("TARIH"))) gorusmeler.addField(QStringLiteral("TARIH"), u'D');
    gorusmeler.Open();
    if (Field* f = gorusmeler.FindField(QStringLiteral("GORUSNO"))) f->DisplayFormat = QStringLiteral("0");
    grdAktivite->setDataSet(&gorusmeler);
}

// Ticks or clears every target of the campaign with one call to the database and then rereads the
// list, instead of posting row by row. "E" ticks, an empty text clears.
void Tfaktyonet::SecimAyarla(const QString& Sec)
{
    const CampaignHeader h = KampanyaAlanOku();
    setAllTargets(db(), h.no, Sec);
    grid_refresh();
}

// Flips the tick of the current row. Only "E" counts as ticked, so any other stored value becomes
// "E" at the next click. Post runs the update through BeforePost, so the change is in the database
// when this returns.
void Tfaktyonet::SecDegistir()
{
    if (!hedefler.Active() || hedefler.IsEmpty()) return;
    const bool secili = hedefler.FieldByName(kSEC).asString() == QStringLiteral("E");
    hedefler.Edit();
    hedefler.FieldByName(kSEC).setValue(secili ? QString() : QStringLiteral("E"));
    try {
        hedefler.Post();
    } catch (...) {
        // If the write fails, the row leaves the edit state with its old tick, so the screen does
        // not show a choice that was not stored; the error then goes on to the caller.
        hedefler.Cancel();
        throw;
    }
}

void Tfaktyonet::CikarClick()
{
    if (!hedefler.Active() || hedefler.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kayıt listeden silinsin mi?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    // The row is removed from the database by BeforeDelete, so no reload is needed; only the count
    // and the details of the new current row are brought up to date.
    hedefler.Delete();
    lblKayitSay->setText(QString::number(hedefler.RecordCount()));
    detay_refresh();
}

// Lets the user pick one more account and makes it the current target. Ends without a change when
// the campaign is not found, when nothing was picked or when the target was not added.
void Tfaktyonet::EkleClick()
{
    const CampaignHeader h = KampanyaAlanOku();
    if (h.no == 0) return;
    QString kodu;
    // Offers only accounts that are not targets yet. The number is a double, and 'f' with 0
    // decimals writes it out in full: 1234567 stays "1234567", while the default format would give
    // "1.23457e+06" in the filter.
    u4listAc(QStringLiteral("KART"),
             QStringLiteral("KODU not in (select KODU from PAZPRJH where PAZPRJMNO=%1)").arg(QString::number(h.no, 'f', 0)),
             QString(), kKODU, QString(), QString(), nullptr, QString(), QString(), QString(), kodu);
    if (kodu.trimmed().isEmpty()) return;
    if (!addCampaignTarget(db(), h.no, kodu)) return;
    // Stored before the list is closed. With the list closed, AktifKodKaydet inside grid_refresh
    // returns at once and cannot overwrite this code with the row that was current before.
    storeActiveTarget(db(), h.no, kodu);
    cxGrid->setDataSet(nullptr);
    hedefler.Close(); // the new row becomes the current one, not the one left
    grid_refresh();
}

void Tfaktyonet::MailKontrolClick()
{
    if (u4Mesaj(QStringLiteral("Listede seçilenlerin mail adreslerinin kontrolü yapılsın mı?"), QStringLiteral("Uyarı"), 1) !=
        mrYes)
        return;
    const CampaignHeader h = KampanyaAlanOku();
    struct Kart {
        QString kodu, ckp;
    };
    // The cards are collected first and opened after the block, so the query is finished before
    // any form starts to use the same connection.
    QList<Kart> hatali;
    {
        // Covers each ticked target's own card and the cards of the contacts below it.
        Query q(db(), QStringLiteral("select K.KODU,K.EMAIL,K.EMAIL2,K.CKP from PAZPRJH P,KART K where "
                                     "P.PAZPRJMNO=:PAZPRJMNO and P.SEC='E' and (P.KODU=K.KODU or P.KODU=K.USTKODU)"));
        q.bind(QStringLiteral("PAZPRJMNO"), h.no);
        q.exec();
        // A blank address counts as correct, since an account need not have one; only a filled
        // address is checked, without its outer spaces.
        const auto gecerli = [](const QString& a) { return a.trimmed().isEmpty() || u4EmailKontrol(a.trimmed()); };
        while (q.next())
            if (!gecerli(q.value(1).toString()) || !gecerli(q.value(2).toString()))
                hatali.push_back({q.value(0).toString(), q.value(3).toString()});
    }
    // Opens a card form for each collected row so that the user can correct the address there; a
    // row with both addresses wrong is collected once.
    for (const Kart& k : hatali)
        openDeclaredForm(
            QStringLiteral("Tfcarikart2"),
            oneRecord(QStringLiteral("KODU"), k.kodu, {.owner = this, .ek = {{QStringLiteral("kartTipi"), k.ckp}}}));
    u4Uyari(QStringLiteral("Mail adreslerinin kontrolü tamamlanmıştır"));
}

// Sends to the ticked targets by mail (M), fax (F), SMS (S) or labels (E). The recipients are read
// from the database, not from the grid, which works because every tick is written at once.
void Tfaktyonet::HedeflereGonder(QChar Tur)
{
    if (!hedefler.Active() || hedefler.IsEmpty()) return;
    bool yetkililer = false;
    // The question about adding the contacts is skipped when "Kişiler" is ticked on the criteria
    // page, and they are then not added.
    if (!chkKisiler->isChecked())
        yetkililer = u4Mesaj(QStringLiteral("Yetkili kişilerde aktiviteye ilave edilsin mi?"), QStringLiteral("Uyarı"), 1) ==
                     mrYes;
    const CampaignHeader h = KampanyaAlanOku();
    // Opened into a member dataset, not a local one, because the label form below gets a pointer
    // to it and may go on reading after this method ends.
    openCampaignRecipients(alicilar, h.no, h.aktivite, yetkililer);
    if (alicilar.IsEmpty()) {
        u4Uyari(QStringLiteral("Seçili kayıt yok veya kısıt kontrolü uygulanıyor"));
        return;
    }
    // Labels are printed from the dataset itself, so the number lists are not needed.
    if (Tur == u'E') {
        mrsetiketsorAc(&alicilar, QStringLiteral("KART"));
        return;
    }
    const RecipientLists l = recipientLists(alicilar, Tur);
    const QString kart = QStringLiteral("K");
    // The kind's composer with the recipients; each names the numbers, the card kind and the
    // activity its own way.
    const auto gonder = [&](const char* form, const char* adresler, const char* kartTipi, const char* aktivite) {
        // Codes, names and campaign number go under the same keys to each composer; the other
        // three keys vary by form and are passed in. They have to match what the receiving form
        // looks up.
        openDeclaredForm(QLatin1String(form), {.owner = this,
                                               .ek = {{QStringLiteral("Kodlar"), l.kodlar},
                                                      {QStringLiteral("Adlar"), l.adlar},
                                                      {QLatin1String(adresler), l.numaralar},
                                                      {QLatin1String(kartTipi), kart},
                                                      {QLatin1String(aktivite), h.aktivite},
                                                      {QStringLiteral("PazPrjNo"), h.no}}});
    };
    if (Tur == u'M') {
        // The mail centre is opened before the composer; fax and SMS open theirs directly.
        MailCenterAc();
        gonder("Tfmailsend", "Adresler", "KartTipi", "AktiviteKodu");
    } else if (Tur == u'F') {
        gonder("Tfsendfax", "Numaralar", "KartTip", "Aktivite");
    } else if (Tur == u'S') {
        gonder("Tfsendsms", "Numaralar", "KartTip", "Aktivite");
    }
}

// Opens the target's account card; the card type comes from the row, since targets can be of
// different kinds.
void Tfaktyonet::cxGridDblClick()
{
    if (!hedefler.Active() || hedefler.IsEmpty()) return;
    openDeclaredForm(
        QStringLiteral("Tfcarikart2"),
        oneRecord(QStringLiteral("KODU"), hedefKodu(),
                  {.owner = this,
                   .ek = {{QStringLiteral("kartTipi"), hedefler.FieldByName(QStringLiteral("CKP")).asString()}}}));
}

void Tfaktyonet::grdKisilerDblClick()
{
    if (!kisiler.Active() || kisiler.IsEmpty()) return;
    // The rows of this grid are contacts, so the card type is the fixed "Y" rather than a value
    // from the row.
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kisiler.FieldByName(kKODU).asString(),
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("Y")}}}));
}

void Tfaktyonet::grdAktiviteDblClick()
{
    if (!gorusmeler.Active() || gorusmeler.IsEmpty()) return;
    const double no = gorusmeler.FieldByName(QStringLiteral("GORUSNO")).asFloat();
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), no, {.kod = gorusmeler.FieldByName(kKODU).asString(),
                      .owner = this}));
}

// Rereads only the contacts. The target list is not reloaded, so the user's place in it is kept,
// and its rows show the account as it was read before.
void Tfaktyonet::accountCardClosed(const QString&, const QString&)
{
    kisiler_refresh();
}

// Whatever the closed activity form reports, the activities of the current target are read again,
// under the same rights filter.
void Tfaktyonet::gorusmeKapandi(bool, const QString&, double, double)
{
    gorusmeler_refresh();
}

void Tfaktyonet::btnCikisClick()
{
    // The form may have been opened without a calling list, and then only the closing remains. The
    // list is refreshed before close, as the form is deleted afterwards.
    const QPointer<Tfaktyonet2> liste = Cagiran;
    if (liste) liste->gridrefresh();
    close();
}

// Stores the current target on the way out, whichever way the form is closed. The flag is set
// before the attempt, so a repeated close event neither stores again nor repeats an error.
void Tfaktyonet::closeEvent(QCloseEvent* e)
{
    if (!m_kapandi) {
        m_kapandi = true;
        guarded([this] { AktifKodKaydet(); })();
    }
    QWidget::closeEvent(e);
}

// Gives the target grid its keys and the click on the tick. Returning true keeps the view from
// handling the event as well; everything else goes on to it unchanged.
bool Tfaktyonet::eventFilter(QObject* o, QEvent* e)
{
    const bool gorunum = o == cxGrid->view() || o == cxGrid->view()->viewport();
    if (gorunum && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The column is looked up by field name, so the test still holds when the columns are in
        // another order.
        const bool secSutunu = cxGrid->view()->currentIndex().column() == cxGrid->columnOf(kSEC);
        if (k->key() == Qt::Key_Space && secSutunu) {
            guarded([this] { SecDegistir(); })();
            return true;
        }
        if (k->key() == Qt::Key_Insert) {
            guarded([this] { EkleClick(); })();
            return true;
        }
        // Only together with Ctrl; a plain Delete is left to the view.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            guarded([this] { CikarClick(); })();
            return true;
        }
    }
    // Acts on the release, not the press: by then the view has handled the press and moved to the
    // clicked row, and SecDegistir works on the current row.
    if (o == cxGrid->view()->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = cxGrid->view()->indexAt(m->pos());
        if (i.isValid() && i.column() == cxGrid->columnOf(kSEC) && m->button() == Qt::LeftButton) {
            guarded([this] { SecDegistir(); })();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Escape closes the form from either page; closeEvent still stores the current target.
void Tfaktyonet::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Opens the form and passes on the campaign. MasterShow comes last, because it reads all the
// values set before it.
Tfaktyonet* aktyonetAc(const QString& KampanyaAdi, const QString& Aktivite, const QString& YetkiKodu,
                       Tfaktyonet2* Cagiran, int Mod)
{
    auto* f = openMdiForm<Tfaktyonet>(Cagiran);
    f->KampanyaAdi = KampanyaAdi;
    f->Aktivite = Aktivite;
    f->YetkiKodu = YetkiKodu;
    f->Cagiran = Cagiran;
    f->Mod = Mod;
    f->MasterShow();
    return f;
}

} // namespace vx
