// The sub-lists of the account card: what hangs on the account, each reloaded by its
// refresh method, and the three tables edited on the card and saved with it.
#include "accounts/carikart2.h"

#include "accounts/fixedcolumns.h"
#include "admin/kartadres.h"
#include "admin/karttelefon.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"

#include <QBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

// "Sözleşmeli Sistemler": the account's systems under contracts that are not closed.
const char* const kSozSistemSQL = "select KODU,SISNO,BTAKIPMNO"
                                  ",(select SISTEM from TEKNIKT T where T.KODU=:KODU and T.SISNO=A.SISNO"
                                  ") as BILGTURU"
                                  ",(select MARKA from TEKNIKT T where T.KODU=:KODU and T.SISNO=A.SISNO"
                                  ") as MARKA"
                                  ",(select MOD from TEKNIKT T where T.KODU=:KODU and T.SISNO=A.SISNO"
                                  ") as MOD"
                                  ",(select SERINO from TEKNIKT T where T.KODU=:KODU and T.SISNO=A.SISNO"
                                  ") as SERINO"
                                  ",(select BITTAR from BTAKIPM B where B.BTAKIPMNO=A.BTAKIPMNO"
                                  ") as BITTAR"
                                  " from BTAKIPMGH A where"
                                  " KODU=:KODU"
                                  " AND COALESCE( (select KAPALI FROM BTAKIPM where BTAKIPM.BTAKIPMNO=A.BTAKIPMNO) ,'')<>'E'";

} // namespace

// Gives an empty string when dSet is closed or has no row, so callers can test the result instead
// of the dataset.
QString Tfcarikart2::currentCode() const
{
    return dSet.Active() && !dSet.IsEmpty() ? dSet.FieldByName(QStringLiteral("KODU")).asString() : QString();
}

// Adds a button to the bar at the top of a page and creates the bar on the first call for that
// page. The page must already have a QVBoxLayout with at least one item in it, because itemAt(0)
// is used directly. That is why buildSubLists makes the lists before the buttons.
QToolButton* Tfcarikart2::pageButton(QWidget* page, const char* name, const char* caption)
{
    auto* l = qobject_cast<QVBoxLayout*>(page->layout());
    auto* bar = l ? qobject_cast<QHBoxLayout*>(l->itemAt(0)->layout()) : nullptr;
    if (!bar) {
        bar = new QHBoxLayout;
        bar->setContentsMargins(2, 0, 2, 0);
        bar->addStretch(1);
        // At index 0 the bar is what itemAt(0) finds on the next call, so further buttons join it
        // instead of starting another.
        l->insertLayout(0, bar);
    }
    auto* b = new QToolButton(page);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setAutoRaise(true);
    // A caption with a picture of its own keeps its text beside it.
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The stretch stays last, which keeps the buttons packed to the left in call order. The first
    // button goes in at index 0 of a bar holding only the stretch, the second at index 1.
    bar->insertWidget(bar->count() - 1, b);
    return b;
}

// Builds the sub-list pages, then their buttons, then the connections, each step needing the
// objects of the one before. tsKontrol, btnDropDown, sbTeklifYeni, sbFirsatYeni and sbSiparisYeni
// are used but not created here, so they must exist before the call.
void Tfcarikart2::buildSubLists()
{
    // The caption is what later altListe calls ask for the page by, so its spelling has to agree
    // with the button calls below and with TabSheet1Show.
    auto list = [this](const char* caption, const char* grid) {
        return std::make_unique<SubList>(altListe(QString::fromUtf8(caption)), grid);
    };
    gorusmeler = list("Aktivite", "grdGorusmeler");
    kisiler = list("Kişiler", "grdKisiler");
    adresler = list("Diğer Adresler", "grdAdresler");
    digertelefon = list("Diğer Telefonlar", "grdDigerTelefon");
    kisit = list("Kısıtlar", "grdKisit");
    teknikt = list("Sistem Kartları", "grdTeknikt");
    teklif = list("Satış Teklifleri", "grdTeklif");
    firsat = list("Satış Fırsatları", "grdFirsat");
    siparis = list("Açık Siparişler", "grdSiparis");
    sikayet = list("M.Şikayet Takibi", "grdSikayet");
    sozsistem = list("Sözleşmeli Sistemler", "grdSozSistem");

    GridDef aktivite = fixedColumns({{"TARIH", "Tarih", 65},
                                     {"AKTIVITE", "Aktivite", 80},
                                     {"HANGI_YOLLA", "İrtibat Şekli", 75},
                                     {"GORUSEN", "Görüşen", 87},
                                     {"GORUSULEN", "Gorüşülen", 80},
                                     {"ACIKLAMA", "Açıklama", 240},
                                     {"BASSAAT", "Baş.Saat", 50},
                                     {"BITSAAT", "Bit.Saat", 50}});
    for (GridColumnDef& c : aktivite.columns) {
        c.titleBold = true;
        c.titleColor = session().TemaRenkleri.LISTECAPTEXT;
    }
    gorusmeler->setColumns(aktivite);
    digertelefon->setColumns(fixedColumns({{"TELEFON", "Telefon", 184}, {"ACIKLAMA", "Açıklama", 358}}));
    kisit->setColumns(fixedColumns({{"AKTIVITE", "Aktivite", 125}}));
    sozsistem->setColumns(fixedColumns({{"SISNO", "Sis.No", 50},
                                        {"BILGTURU", "Sistem Tipi", 115},
                                        {"MARKA", "Marka", 115},
                                        {"MOD", "Model", 115},
                                        {"SERINO", "Seri No", 115},
                                        {"BITTAR", "Söz.Bit.Tarihi", 80}}));

    QWidget* dokPage = altListe(QStringLiteral("Döküman Yönetimi"));
    auto* dl = new QVBoxLayout(dokPage);
    dl->setContentsMargins(0, 0, 0, 0);
    belge = new TDokYonet(dokPage);
    belge->setObjectName(QStringLiteral("DokYonet1"));
    belge->DokMasterDataSet = &dSet;
    belge->DokBelgeDataSetFields = QStringLiteral("KODU;YETSER");
    belge->DokMasterDataSetFields = QStringLiteral("KODU;YETSER");
    dl->addWidget(belge);

    // The refresh methods load these three from the named tables and the kayit methods write them
    // back, so a row deleted in the grid leaves its table only with the card's save.
    tmpKartSektor = std::make_unique<EditedList>(altListe(QStringLiteral("Sektör")), "grdSektor", QStringLiteral("KARTSEKTOR"));
    tmpKartPazUrun = std::make_unique<EditedList>(altListe(QStringLiteral("Satılabilecek Ürünler")), "grdPazUrun",
                                                  QStringLiteral("KARTPAZURUN"));
    tmpKartSoru = std::make_unique<EditedList>(tsKontrol, "grdKartSoru", QStringLiteral("KARTSORU"));

    auto click = [this](QToolButton* b, void (Tfcarikart2::*handler)()) {
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    sbAktiviteYeni = pageButton(altListe(QStringLiteral("Aktivite")), "sbAktiviteYeni", "Yeni Aktivite");
    sbKisiYeni = pageButton(altListe(QStringLiteral("Kişiler")), "sbKisiYeni", "Yeni Kişi");
    sbAdresYeni = pageButton(altListe(QStringLiteral("Diğer Adresler")), "sbAdresYeni", "Yeni Adres");
    sbTelefonEkle = pageButton(altListe(QStringLiteral("Diğer Telefonlar")), "sbTelefonEkle", "Telefon Ekle");
    sbTelefonSil = pageButton(altListe(QStringLiteral("Diğer Telefonlar")), "sbTelefonSil", "Telefon Sil");
    sbKisitYeni = pageButton(altListe(QStringLiteral("Kısıtlar")), "sbKisitYeni", "Yeni Kısıt");
    sbTeklifAc = pageButton(altListe(QStringLiteral("Satış Teklifleri")), "sbTeklifAc", "Teklif Aç");
    sbFirsatAc = pageButton(altListe(QStringLiteral("Satış Fırsatları")), "sbFirsatAc", "Fırsat Aç");
    sbSiparisAc = pageButton(altListe(QStringLiteral("Açık Siparişler")), "sbSiparisAc", "Sipariş Aç");
    sbSikayetYeni = pageButton(altListe(QStringLiteral("M.Şikayet Takibi")), "sbSikayetYeni", "Yeni Şikayet");
    sbSektorSil = pageButton(altListe(QStringLiteral("Sektör")), "sbSektorSil", "Satır iptal");
    sbPurunSil = pageButton(altListe(QStringLiteral("Satılabilecek Ürünler")), "sbPurunSil", "Satır iptal");
    // This call also creates the bar of tsKontrol that is looked up next, so it has to come first.
    sbSoruSil = pageButton(tsKontrol, "sbSoruSil", "Satır iptal");
    // The menu button sits in this entry page's top right corner: the page's bar leaves it its room.
    if (auto* bar = qobject_cast<QHBoxLayout*>(tsKontrol->layout()->itemAt(0)->layout())) {
        bar->setContentsMargins(2, 0, btnDropDown->width() + 4, 0);
        // In a horizontal layout a strut sets the least height. For a menu button 24 high, 4 + 24
        // + 2 keeps the bar at least 30 high even when its own buttons are lower.
        bar->addStrut(4 + btnDropDown->height() + 2);
    }
    click(sbAktiviteYeni, &Tfcarikart2::sbAktiviteYeniClick);
    click(sbKisiYeni, &Tfcarikart2::sbKisiYeniClick);
    click(sbAdresYeni, &Tfcarikart2::sbAdresYeniClick);
    click(sbTelefonEkle, &Tfcarikart2::sbTelefonEkleClick);
    click(sbTelefonSil, &Tfcarikart2::sbTelefonSilClick);
    click(sbKisitYeni, &Tfcarikart2::sbKisitYeniClick);
    click(sbTeklifAc, &Tfcarikart2::teklifAc);
    click(sbTeklifYeni, &Tfcarikart2::sbTeklifYeniClick);
    click(sbFirsatAc, &Tfcarikart2::firsatAc);
    click(sbFirsatYeni, &Tfcarikart2::sbFirsatYeniClick);
    click(sbSiparisAc, &Tfcarikart2::siparisAc);
    click(sbSiparisYeni, &Tfcarikart2::sbSiparisYeniClick);
    click(sbSikayetYeni, &Tfcarikart2::sbSikayetYeniClick);
    connect(sbSektorSil, &QToolButton::clicked, this, guarded([this] { tmpKartSektor->deleteRow(); }));
    connect(sbPurunSil, &QToolButton::clicked, this, guarded([this] { tmpKartPazUrun->deleteRow(); }));
    // Deleting a control row needs the DEL right of this module. The Ctrl+Delete path in
    // keyPressEvent makes the same check and has to change with this one.
    connect(sbSoruSil, &QToolButton::clicked, this, guarded([this] {
                if (u4AltYetkiKontrol(ModulKodu, QStringLiteral("DEL"), true)) tmpKartSoru->deleteRow();
            }));

    // Sets what happens when a row is opened. sozsistem is given no handler.
    gorusmeler->onOpen([this] { gorusme_ac(); });
    kisiler->onOpen([this] { kisiAc(); });
    adresler->onOpen([this] { adresAc(); });
    digertelefon->onOpen([this] { telefonAc(); });
    kisit->onOpen([this] { kisitAc(); });
    teknikt->onOpen([this] { tekniktAc(); });
    teklif->onOpen([this] { teklifAc(); });
    firsat->onOpen([this] { firsatAc(); });
    siparis->onOpen([this] { siparisAc(); });
    sikayet->onOpen([this] { sikayetAc(); });

    // The notes mark beside the code; placed when the screen has been built.
    imgNot = new QLabel(QStringLiteral("Not"), this);
    imgNot->setObjectName(QStringLiteral("imgNot"));
    imgNot->setStyleSheet(QStringLiteral("QLabel { background: #fff3b0; border: 1px solid #c8a200; padding: 0 3px; }"));
    imgNot->setToolTip(QStringLiteral("Notlar"));
    imgNot->hide();
    buildActionButtons();
}

// --- Refresh methods -----------------------------------------------------------------

void Tfcarikart2::gorusmeler_refresh()
{
    // A row whose AKTTUR is null stays in: without COALESCE the comparison would be unknown and
    // the row would drop out. The text has to end inside the where clause, as the permission
    // filter is appended with "and".
    QString sql = QStringLiteral("select * from GORUSMELER where COALESCE(AKTTUR,'')<>'S' and  KODU=:KODU ");
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.trimmed().isEmpty()) sql += QStringLiteral(" and ") + yetki;
    sql += QStringLiteral(" order by TARIH desc,GORUSNO desc");
    gorusmeler->load(*Baglanti, QStringLiteral("GORUSMELER"), sql, {{QStringLiteral("KODU"), currentCode()}});
    gorusmeler->showTimes();
}

void Tfcarikart2::kisiler_refresh()
{
    QString kod = currentCode();
    // With no current card, an empty parameter could match contacts whose USTKODU is an empty
    // string, so a code that no card has is searched for instead.
    if (kod.isEmpty()) kod = QStringLiteral("xzxc"); // matches no card
    kisiler->load(*Baglanti, QStringLiteral("KART"), QStringLiteral("select * from KART where USTKODU=:USTKODU and CKP='Y' order by FIRMA"),
                  {{QStringLiteral("USTKODU"), kod}});
}

void Tfcarikart2::adresler_refresh()
{
    adresler->load(*Baglanti, QStringLiteral("KARTADRES"), QStringLiteral("select * from KARTADRES where KODU=:KODU order by ADRESKOD"),
                   {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::digertelefon_refresh()
{
    digertelefon->load(*Baglanti, QStringLiteral("KARTTELEFON"), QStringLiteral("select * from KARTTELEFON where KODU=:KODU"),
                       {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::kisit_refresh()
{
    kisit->load(*Baglanti, QStringLiteral("GORUSMEKISIT"), QStringLiteral("select * from GORUSMEKISIT where KODU=:KODU order by AKTIVITE"),
                {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::teknikt_refresh()
{
    if (!dSet.Active()) return;
    teknikt->load(*Baglanti, QStringLiteral("TEKNIKT"), QStringLiteral("SELECT * FROM TEKNIKT WHERE  KODU=:KODU order by SISNO"),
                  {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::teklif_refresh()
{
    // teklifSQL, like firsatSQL and siparisSQL below, has to work with KODU as its one parameter.
    teklif->load(*Baglanti, QStringLiteral("TEKLIF"), teklifSQL, {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::firsat_refresh()
{
    firsat->load(*Baglanti, QStringLiteral("FIRSAT"), firsatSQL, {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::siparis_refresh()
{
    siparis->load(*Baglanti, QStringLiteral("SIPM"), siparisSQL, {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::sikayet_refresh()
{
    sikayet->load(*Baglanti, QStringLiteral("SIKAYET"), QStringLiteral("select * from SIKAYET where KODU=:KODU order by TARIH desc"),
                  {{QStringLiteral("KODU"), currentCode()}});
}

// Reloads the complaints and moves to the one given; a RefNo of 0 means reload only. The reload
// comes first, so that a complaint just added can be found.
void Tfcarikart2::sikayetGoster(double RefNo)
{
    sikayet_refresh();
    if (RefNo != 0 && sikayet->data && sikayet->data->Active()) sikayet->data->Locate(QStringLiteral("REFNO"), RefNo);
}

// The one KODU value serves the outer filter and the four TEKNIKT subqueries. A system whose
// contract has a null KAPALI, or no BTAKIPM row at all, is still listed, because COALESCE replaces
// the null before the comparison with 'E'.
void Tfcarikart2::sozsistem_refresh()
{
    sozsistem->load(*Baglanti, QStringLiteral("BTAKIPMGH"), QLatin1String(kSozSistemSQL), {{QStringLiteral("KODU"), currentCode()}});
}

void Tfcarikart2::belge_refresh()
{
    // The BELGE table need not exist in the database; without it the document page is left
    // unloaded.
    if (Baglanti->tableExists(QStringLiteral("BELGE"))) belge->Yenile();
}

void Tfcarikart2::sektorkod_refresh()
{
    tmpKartSektor->load(*Baglanti, currentCode());
}

void Tfcarikart2::purunkod_refresh()
{
    tmpKartPazUrun->load(*Baglanti, currentCode());
}

void Tfcarikart2::KartSoru_refresh()
{
    tmpKartSoru->load(*Baglanti, currentCode());
}

// Reloads the sub-lists for the current card. m_listsReady keeps it from running before the lists
// exist, when their pointers would still be null. A new list needs its refresh call here, or it
// goes on showing the previous card's rows.
void Tfcarikart2::tumu_refresh()
{
    if (!m_listsReady) return;
    adresler_refresh();
    gorusmeler_refresh();
    kisiler_refresh();
    kisit_refresh();
    belge_refresh();
    teknikt_refresh();
    teklif_refresh();
    firsat_refresh();
    siparis_refresh();
    sikayet_refresh();
    sozsistem_refresh();
    sektorkod_refresh();
    purunkod_refresh();
    KartSoru_refresh();
    digertelefon_refresh();
}

// The reload comes first, so that a contact just added is among the rows when Locate looks for it.
// The search goes by name and the first argument is ignored, so with two contacts of the same name
// it may land on either.
void Tfcarikart2::accountCardClosed(const QString&, const QString& firma)
{
    kisiler_refresh();
    if (kisiler->data) kisiler->data->Locate(QStringLiteral("FIRMA"), firma);
}

// Shows or hides the notes mark by counting the card's rows in NOTYAZ. Without a code the count is
// 0 and no query is run. When the code field is not found, the mark keeps its place and only its
// visibility changes.
void Tfcarikart2::dSourceDataChange()
{
    if (!m_listsReady) return;
    const QString kodu = currentCode();
    const int cnt = kodu.isEmpty() ? 0
                                   : Baglanti
                                         ->scalar(QStringLiteral("select count(*) as CNT from NOTYAZ where YAZIKODU=:YAZIKODU"),
                                                  {{QStringLiteral("YAZIKODU"), kodu}})
                                         .toInt();
    QWidget* edit = u4EkranKontrolBul(GirisPaneli, QStringLiteral("KODU"));
    // move takes coordinates in the parent's space, so the mark must share the code field's
    // parent. setParent hides a widget, so setVisible has to come after it.
    if (edit && edit->parentWidget() != imgNot->parentWidget()) imgNot->setParent(edit->parentWidget());
    if (edit) {
        imgNot->adjustSize();
        // Puts the mark just right of the field, centred on its height. For a field at top 10 and
        // 24 high with a mark 18 high, y is 10 + (24 - 18) / 2 = 13. adjustSize has to run before
        // this, as it sets the height used here.
        imgNot->move(edit->geometry().right() + 4, edit->geometry().top() + (edit->height() - imgNot->height()) / 2);
    }
    imgNot->setVisible(cnt >= 1);
}

void Tfcarikart2::TabSheet1Show()
{
    TfKodTablosu::TabSheet1Show();
    // A new record has nothing stored to list, and a closed dSet has no current card.
    if (!YeniKayitModu && dSet.Active()) tumu_refresh();
    // CARDETAY can change this only to Kişiler or Sistem Kartları. Another value, or an exception
    // while reading it, leaves Aktivite in front.
    PageControl2->setCurrentWidget(altListe(QStringLiteral("Aktivite")));
    try {
        const QString page = u4ParamOku(QStringLiteral("CARDETAY"));
        if (page == QStringLiteral("Kişiler") || page == QStringLiteral("Sistem Kartları"))
            PageControl2->setCurrentWidget(altListe(page));
    } catch (...) {
    }
}

// --- The edited tables ---------------------------------------------------------------

void Tfcarikart2::soruMetni(const QString& soruKod)
{
    // The question's text is looked up by its code and SORU is kept read-only, so the flag is
    // lifted for this one assignment to the current row and set again after it.
    Field& soru = tmpKartSoru->data.FieldByName(QStringLiteral("SORU"));
    soru.ReadOnly = false;
    soru.setValue(u4DegerOku(QStringLiteral("OKOD"), QStringLiteral("ACIKLAMA"),
                             QStringLiteral("OKOD=:OKOD and falan='SORUKOD' "), Params{{QStringLiteral("OKOD"), soruKod}}));
    soru.ReadOnly = true;
}

// Checks the control rows and stops with Abort at the first bad one, with the cursor on that row.
// VARYOK may be empty, E or H after trimming, so an E with spaces around it passes and a
// lower-case e is refused with a warning.
void Tfcarikart2::kartSoruKontrol()
{
    DataSet& d = tmpKartSoru->data;
    if (!d.Active()) return;
    // Posts a row still being edited, so that the loop checks its values too.
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) d.Post();
    for (int row = 1; row <= d.RecordCount(); ++row) {
        d.setRecNo(row);
        const QString varyok = d.FieldByName(QStringLiteral("VARYOK")).asString().trimmed();
        if (!varyok.isEmpty() && varyok != QLatin1String("E") && varyok != QLatin1String("H")) {
            u4Uyari(QStringLiteral("Kontrol var/yok bilgilerinde 'E' veya 'H' kullanınız"));
            Abort();
        }
        // Both codes are looked up in OKOD with the field's own name as the FALAN value, so
        // SORUKOD is checked against the same group that soruMetni reads. A sonuc of "0" stops the
        // check.
        for (const char* f : {"SORUOKOD", "SORUKOD"}) {
            QString sonuc;
            u4KodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"), QLatin1String(f),
                         QString(), QStringLiteral("0"), d.FieldByName(QLatin1String(f)).asString(), sonuc);
            if (sonuc == QLatin1String("0")) Abort();
        }
    }
}

// Each writer replaces the card's stored rows; a row that cannot be written fails the
// card's save, which rolls back whole.
void Tfcarikart2::sektorkod_kayit()
{
    tmpKartSektor->write(*Baglanti, text("KODU"), {QStringLiteral("SEKTORKOD")});
}

void Tfcarikart2::purunkod_kayit()
{
    tmpKartPazUrun->write(*Baglanti, text("KODU"), {QStringLiteral("PURUNKOD")});
}

void Tfcarikart2::KartSoru_kayit()
{
    // Only rows with a SORUKOD pass the test at the end, so a line left without a question code is
    // not written.
    tmpKartSoru->write(*Baglanti, text("KODU"),
                       {QStringLiteral("SORUKOD"), QStringLiteral("SORU"), QStringLiteral("VARYOK"),
                        QStringLiteral("SORUOKOD"), QStringLiteral("ACIKLAMA"), QStringLiteral("TARIH")},
                       [](const DataSet& d) { return !d.FieldByName(QStringLiteral("SORUKOD")).asString().isEmpty(); });
}

// Lets Ctrl+Delete act on the grid that has the focus: the three edited lists lose their current
// row, and the phone list goes through sbTelefonSilClick. Other keys go to the base class, as does
// Ctrl+Delete when the focus is elsewhere.
void Tfcarikart2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
        QWidget* focus = QApplication::focusWidget();
        // While a cell is being edited the focus is on an editor inside the grid, so descendants
        // count as well as the grid itself.
        auto inside = [focus](QWidget* w) { return focus && w && (focus == w || w->isAncestorOf(focus)); };
        // Cleared only when none of the four grids has the focus. A deletion refused for lack of
        // the DEL right still counts as handled and does not reach the base class.
        bool used = true;
        runGuarded([&] {
            if (inside(tmpKartSektor->grid)) tmpKartSektor->deleteRow();
            else if (inside(tmpKartPazUrun->grid)) tmpKartPazUrun->deleteRow();
            else if (inside(tmpKartSoru->grid)) {
                if (u4AltYetkiKontrol(ModulKodu, QStringLiteral("DEL"), true)) tmpKartSoru->deleteRow();
            } else if (inside(digertelefon->grid)) sbTelefonSilClick();
            else used = false;
        });
        if (used) return;
    }
    TfKodTablosu::keyPressEvent(e);
}

// --- What the sub-lists open ---------------------------------------------------------

void Tfcarikart2::gorusme_ac()
{
    FormOptions o = oneRecord(QStringLiteral("GORUSNO"), gorusmeler->value("GORUSNO").toDouble());
    o.kod = gorusmeler->text("KODU");
    o.owner = this;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"), o);
}

void Tfcarikart2::sbAktiviteYeniClick()
{
    // A card in Insert state is not stored yet, so an activity would refer to an account that does
    // not exist. The same reason holds for the other handlers below that test for Insert.
    if (dSet.State() == DataSetState::Insert) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"), {.yeni = true, .kod = currentCode(), .owner = this});
}

void Tfcarikart2::kisiAc()
{
    // A contact is itself a row of KART, so it opens through the account card's own open routine.
    carikart2Ac(oneRecord(QStringLiteral("KODU"), kisiler->text("KODU"),
                          {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("Y")}}}));
}

void Tfcarikart2::sbKisiYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    carikart2Ac({.yeni = true,
                 .owner = this,
                 .ek = {{QStringLiteral("kartTipi"), QStringLiteral("Y")}, {QStringLiteral("ustKod"), currentCode()}}});
}

void Tfcarikart2::adresAc()
{
    kartadresAc(oneRecord(QStringLiteral("ADRESKOD"), adresler->text("ADRESKOD"), {.owner = this}), currentCode());
}

void Tfcarikart2::sbAdresYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    kartadresAc({.yeni = true, .owner = this}, currentCode());
}

void Tfcarikart2::telefonAc()
{
    // REFNO is read as a double, and the cast turns it back into a whole number for the key:
    // 1042.0 becomes 1042.
    karttelefonAc(byField(QStringLiteral("REFNO"), qint64(digertelefon->value("REFNO").toDouble())), currentCode(), 0);
}

void Tfcarikart2::sbTelefonEkleClick()
{
    karttelefonAc({.yeni = true}, currentCode(), 0);
}

// Deletes the phone straight from KARTTELEFON and reloads the list, while the edited lists wait
// for the card's save. Without a current row it does nothing.
void Tfcarikart2::sbTelefonSilClick()
{
    if (!digertelefon->hasRow()) return;
    Baglanti->exec(QStringLiteral("DELETE FROM KARTTELEFON where REFNO=:REFNO"),
                   {{QStringLiteral("REFNO"), digertelefon->value("REFNO").toDouble()}});
    digertelefon_refresh();
}

void Tfcarikart2::kisitAc()
{
    openDeclaredForm(QStringLiteral("Tfgorusmekisit"),
                     oneRecord(QStringLiteral("AKTIVITE"), kisit->text("AKTIVITE"), {.kod = currentCode(),
                      .owner = this}));
}

void Tfcarikart2::sbKisitYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    openDeclaredForm(QStringLiteral("Tfgorusmekisit"), {.yeni = true, .kod = currentCode(), .owner = this});
}

void Tfcarikart2::tekniktAc()
{
    openDeclaredForm(QStringLiteral("Tfteknikt"),
                     {.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                      .parametreler = {{QStringLiteral("KODU"), currentCode()},
                                       {QStringLiteral("SISNO"), teknikt->text("SISNO")}},
                      .liste = QStringLiteral("1"),
                      .owner = this});
}

void Tfcarikart2::teklifAc()
{
    // Nothing opens without a row or with a number that is not positive; an empty FISNO converts
    // to 0 and is caught as well. firsatAc and siparisAc use the same test.
    if (!teklif->hasRow() || teklif->value("FISNO").toDouble() <= 0) return;
    openDeclaredForm(QStringLiteral("Tfteklif"), oneRecord(QStringLiteral("FISNO"), teklif->value("FISNO").toDouble(),
                                                           {.owner = this, .tur = teklif->text("FISTURU")}));
}

void Tfcarikart2::sbTeklifYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    // A quotation started from the card gets the kind Verilen, while teklifAc passes on the kind
    // stored in the row.
    openDeclaredForm(QStringLiteral("Tfteklif"),
                     {.yeni = true, .kod = currentCode(), .owner = this, .tur = QStringLiteral("Verilen")});
}

void Tfcarikart2::firsatAc()
{
    if (!firsat->hasRow() || firsat->value("FISNO").toDouble() <= 0) return;
    openDeclaredForm(QStringLiteral("Tffirsat"),
                     oneRecord(QStringLiteral("FISNO"), firsat->value("FISNO").toDouble(), {.owner = this}));
}

void Tfcarikart2::sbFirsatYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    openDeclaredForm(QStringLiteral("Tffirsat"), {.yeni = true, .kod = currentCode(), .owner = this});
}

void Tfcarikart2::siparisAc()
{
    if (!siparis->hasRow() || siparis->value("SIPNO").toDouble() <= 0) return;
    // The order is passed by its number in no, together with its kind, instead of through
    // oneRecord as in teklifAc and firsatAc.
    openDeclaredForm(QStringLiteral("Tfsiparis"),
                     {.owner = this, .tur = siparis->text("FISTURU"), .no = siparis->value("SIPNO").toDouble()});
}

void Tfcarikart2::sbSiparisYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    openDeclaredForm(QStringLiteral("Tfsiparis"),
                     {.yeni = true, .kod = currentCode(), .owner = this, .tur = QStringLiteral("Alınan")});
}

void Tfcarikart2::sikayetAc()
{
    // REFNO picks the one complaint, and kod gives the form the account as well.
    openDeclaredForm(QStringLiteral("Tfsikayet"),
                     {.filtre = QStringLiteral("REFNO=:REFNO"),
                      .parametreler = {{QStringLiteral("REFNO"), sikayet->value("REFNO").toDouble()}},
                      .kod = currentCode(),
                      .owner = this});
}

void Tfcarikart2::sbSikayetYeniClick()
{
    if (dSet.State() == DataSetState::Insert) return;
    openDeclaredForm(QStringLiteral("Tfsikayet"), {.yeni = true, .kod = currentCode(), .owner = this});
}

} // namespace vx
