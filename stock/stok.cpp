/*
 * Drives the stock card: its entry pages, the lists on them, the checks before a save and the
 * commands of its menu. The card is the live dataset stok, taken through its record cycle by the
 * base TfKodKarti, whose hooks are extended here with stock rules. The rows of a package live in
 * Temp2: Data2Temp2 reads them for the current card and Temp2Data2 writes them back just before
 * the card is posted. PaketKorumasi silences their event handlers while code fills or recalculates
 * them. openStok sets StokTipi, on which MasterShow depends for the screen, the module and the
 * visible pages.
 */
#include "stock/stok.h"

#include "accounts/sublist.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/dbcontrols.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "reporting/formyazdir.h"
#include "reporting/txtdokum.h"
#include "framework/dbrichedit.h"
#include "stock/barkodbas.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"
#include "stock/stokbirim.h"
#include "stock/stokfiyatg.h"
#include "stock/stokkart.h"

#include <QAction>
#include <algorithm>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

// A number as the general format writes it: no fixed decimals, no thousands separator.
QString generalNumber(double v)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as "0,3".
    // 1234.5 shows as "1234,5", with the Turkish decimal comma.
    QLocale tr(QLocale::Turkish, QLocale::Turkey);
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    return tr.toString(v, 'g', 15);
}

// Each pair is a caption in UTF-8 and a field name; the field name doubles as the column's source.
GridDef fixedColumns(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    GridDef g;
    for (const auto& [caption, field] : columns) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(caption);
        c.fieldName = QLatin1String(field);
        c.source = c.fieldName;
        g.columns << c;
    }
    return g;
}

// Takes the columns from the stored layout of that code. The title and field list that come back
// with them are not needed here.
GridDef layoutColumns(Database& db, const char* code)
{
    GridDef g;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&g, QLatin1String(code), baslik, alanlar, db);
    return g;
}

// The first call on a page creates the layout and later calls reuse it, so the parts of a page
// stack from top to bottom in the order in which they are added.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* l = qobject_cast<QVBoxLayout*>(page->layout());
    if (!l) {
        l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
    }
    return l;
}

// The part of a page that holds its screen design, above the page's grid.
QWidget* screenHost(QWidget* page, const char* name, int height)
{
    // The object name is more than a label: MasterShow finds the host again by it to place the
    // screen design, so a name changed here must change there too.
    auto* w = new QWidget(page);
    w->setObjectName(QLatin1String(name));
    w->setMinimumHeight(height);
    pageLayout(page)->addWidget(w);
    return w;
}

QToolButton* pageButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    return b;
}

// Serves both price lists; FCINS is bound to "A" for purchase or "S" for sale.
const QString kFieldPrices = QStringLiteral("select * from STOKF where STOKKOD=:STOKKOD and FCINS=:FCINS order by FCINS, TARIH");

} // namespace

const FormDeclaration& Tfstok::declaration()
{
    // One shared instance for the program. declareStok works on a copy of it when it adds the menu
    // openings.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstok"),
                                   .table = QStringLiteral("STOK"),
                                   .module = QStringLiteral("M_STOK_KARTLARI"),
                                   .screen = QStringLiteral("0400"),
                                   .caption = QStringLiteral("Stok Kartları"),
                                   .returnField = QStringLiteral("STOKKOD"),
                                   .newRecordTables = {QStringLiteral("STOK")}};
    return d;
}

// The datasets start without a connection; MasterShow supplies it before they are used. stok is
// registered with the base before the pages are built.
Tfstok::Tfstok(QWidget* parent)
    : TfKodKarti(parent, declaration()), stok(nullptr, QStringLiteral("STOK")), qryAlternatif(nullptr),
      qryStokAdi(nullptr)
{
    useLiveMaster(stok);
    buildPages();
}

// Child widgets are deleted by the QWidget destructor, after the members of this class are gone.
// The lists are therefore emptied and the grid lets go of Temp2 while the datasets still exist.
Tfstok::~Tfstok()
{
    for (SubList* l : {birimler.get(), barkodlar.get(), alisFiyatlari.get(), satisFiyatlari.get(), arz1.get(), arz2.get(),
                       arz3.get()})
        if (l) l->clear();
    gridPaket->setDataSet(nullptr);
}

// Runs in the constructor, before any connection exists, so it only creates widgets and wires
// buttons. Columns, data sources and permissions follow in MasterShow. On a page with a list, the
// button bar or the design host is added before the SubList so that it stands above it.
void Tfstok::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Genel"));
    tsBirim = addEntryPage("tsBirim", "Birim");
    tsBarkod = addEntryPage("tsBarkod", "Barkod");
    tsAlisFiyat = addEntryPage("tsAlisFiyat", "Alış Fiyatı");
    tsSatisFiyat = addEntryPage("tsSatisFiyat", "Satış Fiyatı");
    tsDiger = addEntryPage("tsDiger", "Diğer");
    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    tsAciklama2 = addEntryPage("tsAciklama2", "Açıklama 2");
    tsDokYonet = addEntryPage("tsDokYonet", "Döküman Yönetimi");
    tsAlternatif = addEntryPage("tsAlternatif", "Alternatif");
    tsPaket = addEntryPage("tsPaket", "Paket Elemanları");
    tsArz1 = addEntryPage("tsArz1", "Arıza Kodları 1");
    tsArz2 = addEntryPage("tsArz2", "Arıza Kodları 2");
    tsArz3 = addEntryPage("tsArz3", "Arıza Kodları 3");

    // Buttons above a page's list.
    auto bar = [](QWidget* page, std::initializer_list<QToolButton*> buttons) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(2, 2, 2, 2);
        for (QToolButton* b : buttons) row->addWidget(b);
        row->addStretch(1);
        pageLayout(page)->addLayout(row);
    };
    btnBirimler = pageButton(tsBirim, "btnBirimler", "Birimler");
    bar(tsBirim, {btnBirimler});
    birimler = std::make_unique<SubList>(tsBirim, "gridBirim");
    btnBarkod = pageButton(tsBarkod, "btnBarkod", "Barkod");
    bar(tsBarkod, {btnBarkod});
    barkodlar = std::make_unique<SubList>(tsBarkod, "gridBarkod");

    QWidget* alis = screenHost(tsAlisFiyat, "pnlAlisFiyat", 100);
    btnAlisFiyatlari = pageButton(alis, "btnAlisFiyatlari", "Alış Fiyatları");
    alisFiyatlari = std::make_unique<SubList>(tsAlisFiyat, "gridAlisFiyat");
    QWidget* satis = screenHost(tsSatisFiyat, "pnlSatisFiyat", 100);
    btnSatisFiyatlari = pageButton(satis, "btnSatisFiyatlari", "Satış Fiyatları");
    satisFiyatlari = std::make_unique<SubList>(tsSatisFiyat, "gridSatisFiyat");

    reStokDetay = new DBRichEdit(tsAciklama);
    reStokDetay->setObjectName(QStringLiteral("reStokDetay"));
    pageLayout(tsAciklama)->addWidget(reStokDetay);
    reStokDetay2 = new DBRichEdit(tsAciklama2);
    reStokDetay2->setObjectName(QStringLiteral("reStokDetay2"));
    pageLayout(tsAciklama2)->addWidget(reStokDetay2);
    for (DBRichEdit* e : {reStokDetay, reStokDetay2}) e->setTabChangesFocus(true);

    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &stok;
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("STOKKOD");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("STOKKOD");
    pageLayout(tsDokYonet)->addWidget(DokYonet1);

    const std::tuple<QWidget*, QToolButton**, QToolButton**, const char*> faultPages[] = {
        {tsArz1, &btnArzKodEkle1, &btnArzKodCokluEkle1, "STARZKOD1"},
        {tsArz2, &btnArzKodEkle2, &btnArzKodCokluEkle2, "STARZKOD2"},
        {tsArz3, &btnArzKodEkle3, &btnArzKodCokluEkle3, "STARZKOD3"}};
    for (const auto& [page, ekle, coklu, falan] : faultPages) {
        // The last character of the list name numbers the buttons: "STARZKOD2" gives
        // btnArzKodEkle2 and btnArzKodCokluEkle2.
        const QString n = QString::fromLatin1(falan).right(1);
        *ekle = pageButton(page, ("btnArzKodEkle" + n).toLatin1().constData(), "Arıza Kod Ekle");
        *coklu = pageButton(page, ("btnArzKodCokluEkle" + n).toLatin1().constData(), "Arıza Kod Ekle (Çoklu)");
        bar(page, {*ekle, *coklu});
        // A QString of its own, captured by value, so the click handlers still hold the list name
        // after the loop has ended.
        const QString liste = QLatin1String(falan);
        connect(*ekle, &QToolButton::clicked, this, guarded([this, liste] { ArzKodEkle(liste); }));
        connect(*coklu, &QToolButton::clicked, this, guarded([this, liste] { ArzKodCokluEkle(liste); }));
    }
    arz1 = std::make_unique<SubList>(tsArz1, "gridArz1");
    arz2 = std::make_unique<SubList>(tsArz2, "gridArz2");
    arz3 = std::make_unique<SubList>(tsArz3, "gridArz3");
    buildPackagePage();

    connect(btnBirimler, &QToolButton::clicked, this, guarded([this] { btnBirimlerClick(); }));
    connect(btnBarkod, &QToolButton::clicked, this, guarded([this] { btnBarkodClick(); }));
    connect(btnAlisFiyatlari, &QToolButton::clicked, this, guarded([this] { mAlisFiyatClick(); }));
    connect(btnSatisFiyatlari, &QToolButton::clicked, this, guarded([this] { mSatisFiyatClick(); }));
}

void Tfstok::buildPackagePage()
{
    screenHost(tsPaket, "pnlPaket", 50);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    btnPaketSatirIptal = pageButton(tsPaket, "btnPaketSatirIptal", "Satır İptal");
    btnStokKartAc = pageButton(tsPaket, "btnStokKartAc", "Stok Kart Aç");
    row->addWidget(btnPaketSatirIptal);
    row->addWidget(btnStokKartAc);
    row->addStretch(1);
    pageLayout(tsPaket)->addLayout(row);
    gridPaket = new DataGrid(tsPaket);
    gridPaket->setObjectName(QStringLiteral("gridPaket"));
    gridPaket->groupPanel()->hide();
    pageLayout(tsPaket)->addWidget(gridPaket, 1);
    auto* totals = new QHBoxLayout;
    lblToplamFiyat = new QLabel(tsPaket);
    lblToplamFiyat->setObjectName(QStringLiteral("lblToplamFiyat"));
    lblToplamAlisFiyat = new QLabel(tsPaket);
    lblToplamAlisFiyat->setObjectName(QStringLiteral("lblToplamAlisFiyat"));
    totals->addWidget(lblToplamFiyat);
    totals->addSpacing(30);
    totals->addWidget(lblToplamAlisFiyat);
    totals->addStretch(1);
    pageLayout(tsPaket)->addLayout(totals);

    connect(btnPaketSatirIptal, &QToolButton::clicked, this, guarded([this] { paketSatirIptal(); }));
    connect(btnStokKartAc, &QToolButton::clicked, this, guarded([this] { paketStokKartAc(); }));
    // The context limits Ctrl+Delete to the grid and its child widgets, so the key deletes no
    // package row while the focus is elsewhere on the card.
    auto* del = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), gridPaket);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, guarded([this] { paketSatirIptal(); }));
}

// Called from MasterShow rather than the constructor. MasterShow then hides the price commands the
// user has no right to, so the actions must exist by that point.
void Tfstok::buildMenu()
{
    auto add = [this](const char* name, const char* caption, const QKeySequence& key, std::function<void()> h) {
        QAction* a = addOperation(ppMenu, caption, key, std::move(h));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mStokDurum = add("mStokDurum", "Stok Durum", QKeySequence(Qt::Key_F8), [this] {
        openDeclaredForm(QStringLiteral("Tfstokbilgi"),
                         {.kod = stokKod(), .ek = {{QStringLiteral("KartGizle"), QStringLiteral("1")}}});
    });
    KopyasnOlutur1 = add("KopyasnOlutur1", "Kopyasını Oluştur", QKeySequence(Qt::Key_F3), [this] { KopyasnOlutur1Click(); });
    mAlisFiyat = add("mAlisFiyat", "Alış Fiyatı", QKeySequence(), [this] { mAlisFiyatClick(); });
    mSatisFiyat = add("mSatisFiyat", "Satış Fiyatı", QKeySequence(), [this] { mSatisFiyatClick(); });
    mTxtDokum = add("mTxtDokum", "Txt Dökümü", QKeySequence(), [this] { mTxtDokumClick(); });
    mTxtDizayn = add("mTxtDizayn", "Txt Form Dizaynı", QKeySequence(), [this] { mTxtDizaynClick(); });
    mBarkodBas = add("mBarkodBas", "Barkod Bas", QKeySequence(), [this] { mBarkodBasClick(); });
    // The clipboard of the page's description.
    for (DBRichEdit* e : {reStokDetay, reStokDetay2}) {
        // The editor's own actions form its context menu. Both editors use the same three keys,
        // and WidgetShortcut lets a key act only in the editor that has the focus, so the two sets
        // do not collide.
        e->setContextMenuPolicy(Qt::ActionsContextMenu);
        const std::tuple<const char*, QKeySequence, void (DBRichEdit::*)()> items[] = {
            {"Kes", QKeySequence(Qt::CTRL | Qt::Key_X), &DBRichEdit::kes},
            {"Kopyala", QKeySequence(Qt::CTRL | Qt::Key_C), &DBRichEdit::kopyala},
            {"Yapıştır", QKeySequence(Qt::CTRL | Qt::Key_V), &DBRichEdit::yapistir}};
        for (const auto& [caption, key, slot] : items) {
            auto* a = new QAction(QString::fromUtf8(caption), e);
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetShortcut);
            // slot is a structured binding, which a lambda could not capture directly before
            // C++20; hence the copy s.
            connect(a, &QAction::triggered, e, guarded([e, s = slot] { (e->*s)(); }));
            e->addAction(a);
        }
    }
    if (btnDropDown->isHidden()) placeOperationsButton();
}

// Gives an empty text when the card is closed or has no such field, so callers need no check of
// their own.
QString Tfstok::text(const char* field) const
{
    const Field* f = stok.Active() ? stok.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// An empty result means that no card is open; the commands below test for it before they act.
QString Tfstok::stokKod() const
{
    return stok.Active() && !stok.IsEmpty() ? text("STOKKOD") : QString();
}

bool Tfstok::pageShown(QWidget* page) const
{
    return PageGiris->isTabVisible(PageGiris->indexOf(page));
}

void Tfstok::setPageShown(QWidget* page, bool shown)
{
    PageGiris->setTabVisible(PageGiris->indexOf(page), shown);
}

// --- Set-up -------------------------------------------------------------------------

void Tfstok::MasterShow()
{
    // Screen and module code come from the card type and must be set first, because the permission
    // checks further down use ModulKodu. The order of the whole method matters: connection,
    // fields, handlers and sub-page designs come before the base MasterShow, permissions and grid
    // columns after it, and m_ready last of all before the first loads.
    const StockType type = stockTypeOf(StokTipi);
    EkranKodu = type.screen;
    ModulKodu = type.module;
    // Gives stok its connection, which the next line dereferences.
    kartTablosuHazirla(stok);
    Database& db = *stok.Connection;
    Baglanti = &db;
    qryAlternatif.Connection = &db;
    qryAlternatif.SQL = QStringLiteral(
        "select STOKKOD,CINSI from STOK where STOKKOD=:STOKKODA1 or STOKKOD=:STOKKODA2 or STOKKOD=:STOKKODA3");
    qryStokAdi.Connection = &db;
    qryStokAdi.SQL = QStringLiteral("select STOKKOD,CINSI from STOK where 1=0");
    // The field checks here and below keep a second call from defining the same fields twice.
    if (Temp2.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("STOKPAKET"), Temp2, db);
    if (!stok.FindField(QStringLiteral("STOKKODA1ADI")))
        for (int i = 1; i <= 3; ++i) {
            // STOKKODA1ADI shows the CINSI of the qryAlternatif row whose STOKKOD equals
            // STOKKODA1, and likewise for 2 and 3. The names are thus only as fresh as the last
            // alternatifAdlari.
            Field& f = stok.addLookupField(QStringLiteral("STOKKODA%1ADI").arg(i), u'V', 30,
                                           QStringLiteral("STOKKODA%1").arg(i), &qryAlternatif,
                                           QStringLiteral("STOKKOD"), QStringLiteral("CINSI"));
            f.DisplayLabel = QStringLiteral("Alternatif Stok Adı %1").arg(i);
        }
    if (!Temp2.FindField(QStringLiteral("STOKADI"))) {
        // qryStokAdi starts with a condition that matches nothing; stokqryupd replaces it with a
        // query for the codes in the package.
        Field& f = Temp2.addLookupField(QStringLiteral("STOKADI"), u'V', 50, QStringLiteral("ALTSTOKKOD"), &qryStokAdi,
                                        QStringLiteral("STOKKOD"), QStringLiteral("CINSI"));
        f.DisplayLabel = QStringLiteral("Cinsi");
    }
    stok.FieldByName(QStringLiteral("STOKKOD")).OnChange = [this](Field& f) { STOKKODChange(f); };
    Temp2.OnNewRecord = [this](DataSet& d) {
        // Rows that arrive while Data2Temp2 fills Temp2 bring their own values and must not get
        // the defaults of a new row.
        if (PaketKorumasi) return;
        // The shares are read-only to the user: the defaults go in with the events held.
        const auto quiet = d.suspendEvents();
        d.FieldByName(QStringLiteral("STOKKOD")).setValue(text("STOKKOD"));
        d.FieldByName(QStringLiteral("MIKTAR")).setValue(1);
        for (const char* f : {"FIYAT", "ORAN", "ALISFIYAT", "ALISORAN"}) d.FieldByName(QLatin1String(f)).setValue(0);
    };
    // The four fields the user fills in. ORAN and ALISORAN are worked out from the rows and have
    // no handler.
    for (const char* f : {"ALTSTOKKOD", "MIKTAR", "FIYAT", "ALISFIYAT"})
        Temp2.FieldByName(QLatin1String(f)).OnChange = [this](Field& x) { paketAlanDegisti(x); };

    // Sub-page designs; only the main design's required fields are enforced.
    QString ekleme, zorunlu;
    // The last three designs go into the host panels made by buildPages and are found by object
    // name; the first two take the whole page.
    const std::pair<const char*, QWidget*> designs[] = {
        {"0401", tsDiger},
        {"0402", tsAlternatif},
        {"0403", tsAlisFiyat->findChild<QWidget*>(QStringLiteral("pnlAlisFiyat"))},
        {"0404", tsSatisFiyat->findChild<QWidget*>(QStringLiteral("pnlSatisFiyat"))},
        {"0399", tsPaket->findChild<QWidget*>(QStringLiteral("pnlPaket"))}};
    for (const auto& [code, page] : designs) u4EkranYap(this, QLatin1String(code), &dSource, page, ekleme, zorunlu, false);
    reStokDetay->setDataSource(&dSource);
    reStokDetay->setDataField(QStringLiteral("STOKDETAY"));
    reStokDetay2->setDataSource(&dSource);
    reStokDetay2->setDataField(QStringLiteral("STOKDETAY2"));

    TfKodKarti::MasterShow();

    setWindowTitle(type.caption);
    const std::pair<QToolButton*, const char*> priceButtons[] = {{btnAlisFiyatlari, "GIRPCNS"},
                                                                 {btnSatisFiyatlari, "SATPCNS"}};
    for (const auto& [button, field] : priceButtons) {
        QWidget* host = button->parentWidget();
        // The button stands two pixels to the right of the currency field it belongs to, or in the
        // panel's corner when the design has no such field.
        if (QWidget* c = u4EkranKontrolBul(host, QLatin1String(field)))
            button->move(c->geometry().right() + 2, c->y());
        else
            button->move(4, 4);
    }

    // These two rights decide about the price pages, the menu commands, the package columns and
    // the totals below the package. A new place that shows prices has to follow them as well.
    AlisFiyatGorur = u4AltYetkiKontrol(ModulKodu, QStringLiteral("STOK_AFIYAT"), false);
    SatisFiyatGorur = u4AltYetkiKontrol(ModulKodu, QStringLiteral("STOK_SFIYAT"), false);
    buildMenu();
    setPageShown(tsAlisFiyat, AlisFiyatGorur);
    mAlisFiyat->setVisible(AlisFiyatGorur);
    setPageShown(tsSatisFiyat, SatisFiyatGorur);
    mSatisFiyat->setVisible(SatisFiyatGorur);

    birimler->setColumns(fixedColumns({{"Birim", "BIRIM"}, {"Çarpan", "BCARPAN"}, {"Ana Birim", "MBIRIM"}}));
    const GridDef prices = fixedColumns({{"A/S", "FCINS"}, {"M.Kodu", "KODU"}, {"Fiyat", "FIYAT"},
                                         {"P.Cinsi", "DOVKOD"}, {"Tarih", "TARIH"}, {"Açıklama", "ACIKLAMA"}});
    alisFiyatlari->setColumns(prices);
    satisFiyatlari->setColumns(prices);
    barkodlar->setLayout(QStringLiteral("L_STOKBARKOD"), db);
    for (SubList* l : {arz1.get(), arz2.get(), arz3.get()}) l->setLayout(QStringLiteral("L_STOKARZKOD2"), db);

    GridDef paket = layoutColumns(db, "L_STOKPAKET");
    // Without the sale right ORAN and FIYAT leave the grid, without the purchase right ALISORAN
    // and ALISFIYAT. Only the columns go; the fields stay in Temp2 and are still calculated and
    // saved.
    paket.columns.erase(std::remove_if(paket.columns.begin(), paket.columns.end(),
                                       [this](const GridColumnDef& c) {
                                           const QString f = c.fieldName.toUpper();
                                           if (f == QLatin1String("ORAN") || f == QLatin1String("FIYAT"))
                                               return !SatisFiyatGorur;
                                           if (f == QLatin1String("ALISORAN") || f == QLatin1String("ALISFIYAT"))
                                               return !AlisFiyatGorur;
                                           return false;
                                       }),
                        paket.columns.end());
    gridPaket->setGridDef(paket);
    gridPaket->setColumnButton(QStringLiteral("ALTSTOKKOD"), [this] { paketStokSec(); });
    for (const char* f : {"ORAN", "ALISORAN"}) Temp2.FieldByName(QLatin1String(f)).ReadOnly = true;
    lblToplamFiyat->setVisible(SatisFiyatGorur);
    lblToplamAlisFiyat->setVisible(AlisFiyatGorur);

    // The two pages exclude each other: a package has items, any other card has alternatives.
    setPageShown(tsPaket, StokTipi == QLatin1String("P"));
    setPageShown(tsAlternatif, StokTipi != QLatin1String("P"));
    // The list offers just the type the card was opened with, so the type cannot be switched on
    // the screen. Anything other than P or H is offered as M.
    if (auto* c = qobject_cast<DBComboBox*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("STOKTIPI")))) {
        if (StokTipi == QLatin1String("P")) c->setItems({QStringLiteral("Paket")}, {QStringLiteral("P")});
        else if (StokTipi == QLatin1String("H")) c->setItems({QStringLiteral("Hizmet")}, {QStringLiteral("H")});
        else c->setItems({QStringLiteral("Malzeme")}, {QStringLiteral("M")});
    }
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);

    // A null field means that the record as a whole changed. The alternative names then follow, as
    // they do after a change to a STOKKODA field. On the entry page each change also reloads the
    // current page, which keeps its list with the card. Until m_ready is set nothing is loaded,
    // because the lists have no columns yet.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!m_ready) return;
        if (!f || f->FieldName.startsWith(QLatin1String("STOKKODA"), Qt::CaseInsensitive)) alternatifAdlari();
        if (onEntryPage()) loadCurrentPage();
    };
    m_ready = true;
    gridPaket->setDataSet(&Temp2);
    // Written only now that the OnChange handler of STOKKOD is in place and the base has opened
    // the card.
    if (!YeniKod.trimmed().isEmpty()) onDegerYaz(*this, {{QStringLiteral("STOKKOD"), YeniKod}});
    // TabSheet1Show returns early until m_ready is set, so a card opened without its list loads
    // its package rows here.
    if (ListeGizle == QLatin1String("1")) Detail_Refresh();
    KopyasnOlutur1->setVisible(StokTipi != QLatin1String("P"));
    alternatifAdlari();
    dSourceStateChange();
}

// Refuses a code that already belongs to a card. The mode and the answer are the reverse of
// mustExist in stokKayitKontrol, which passes "0" and stops on "0".
void Tfstok::STOKKODChange(Field& f)
{
    QString sonuc;
    u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(), QStringLiteral("1"),
                 f.asString(), sonuc);
    if (sonuc == QLatin1String("1")) Abort();
}

void Tfstok::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    stokNewRecord();
}

// Fills the defaults of a new card. The user's own authority code goes in only when the parameter
// YETKIKODUOTM is "E", the three currencies take the session's first one, and a KDV parameter that
// is no whole number gives 0. Detail_Refresh then replaces the package rows of the card shown
// before.
void Tfstok::stokNewRecord()
{
    auto set = [this](const char* field, const QVariant& v) { stok.FieldByName(QLatin1String(field)).setValue(v); };
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    const QString yerel = session().DovizKodlari[0];
    for (const char* f : {"MALPCNS", "SATPCNS", "GIRPCNS"}) set(f, yerel);
    set("STOKTIPI", StokTipi.isEmpty() ? QStringLiteral("M") : StokTipi);
    set("KDV", u4ParamOku(QStringLiteral("KDV")).trimmed().toInt());
    Detail_Refresh();
}

// --- Save ---------------------------------------------------------------------------

void Tfstok::saveQuestions()
{
    // The base asks its questions first. Only a SilentAbort gets the extra message; it is thrown
    // on so that the save really stops, and other exceptions pass through untouched.
    TfKodKarti::saveQuestions();
    try {
        stokKayitKontrol();
    } catch (const SilentAbort&) {
        // A refused check ends the save as a failed write would.
        u4Uyari(cycle().policy().texts.saveFailed);
        throw;
    }
}

// Each check ends the save with Abort at the first failure. The plain comparisons come first, then
// the lookups in the database, and the package rows last.
void Tfstok::stokKayitKontrol()
{
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    const QString eksik = missingFieldsText(stok, {QStringLiteral("STOKKOD"), QStringLiteral("STOKTIPI"), QStringLiteral("FIREDEPO"),
                                                   QStringLiteral("MALPCNS"), QStringLiteral("GIRPCNS"), QStringLiteral("SATPCNS")},
                                            QStringLiteral("Eksik bilgi girdiniz"), true);
    if (!eksik.isEmpty()) {
        u4Uyari(eksik);
        Abort();
    }
    const QString kod = text("STOKKOD");
    const QString a1 = text("STOKKODA1"), a2 = text("STOKKODA2"), a3 = text("STOKKODA3");
    // STOKKOD has just been checked as filled, so an empty alternative cannot match it here.
    if (kod == a1 || kod == a2 || kod == a3) {
        u4Uyari(QStringLiteral("Bir stok kartı kendisinin alternatifi olamaz"));
        Abort();
    }
    // Empty alternatives are not compared with each other: "X" with two empty fields passes, while
    // an empty first field with "Y" and "Y" is refused.
    if ((!a1.isEmpty() && (a1 == a2 || a1 == a3)) || (!a2.isEmpty() && a2 == a3)) {
        u4Uyari(QStringLiteral("Alternatif stok kodları aynı olamaz"));
        Abort();
    }
    // Stops the save at the first field whose code is not found in the given table column.
    auto mustExist = [this](const char* table, const char* column, std::initializer_list<const char*> fields) {
        for (const char* f : fields) {
            QString sonuc;
            u4KodKontrol(QLatin1String(table), QLatin1String(column), QString(), QString(), QString(),
                         QStringLiteral("0"), text(f), sonuc);
            if (sonuc == QLatin1String("0")) Abort();
        }
    };
    mustExist("STOK", "STOKKOD", {"STOKKODA1", "STOKKODA2", "STOKKODA3"});
    const std::initializer_list<const char*> accounts = {"MUHKODUA", "MUHKODUS", "MUHKODUIA", "MUHKODUIV"};
    mustExist("MHHESAPPLAN", "HESAPKODU", accounts);
    // A filled account code must pass u4HesapKodKontrol as well as exist; an empty one is left
    // alone.
    for (const char* f : accounts)
        if (!text(f).isEmpty() && !u4HesapKodKontrol(text(f), true)) Abort();
    mustExist("MHMASRAF", "MASMERKOD", {"MASMERKODA", "MASMERKODS", "MASMERKODIA", "MASMERKODIV"});
    // A SAPKODU shared with another card is allowed, but only after a yes. The card itself is
    // excluded from the search, so saving it again raises no question.
    if (const QString sap = text("SAPKODU"); !sap.trimmed().isEmpty()) {
        const QString other =
            Baglanti
                ->scalar(QStringLiteral("select STOKKOD from STOK where STOKKOD<>:STOKKOD and SAPKODU=:SAPKODU"),
                         {{QStringLiteral("STOKKOD"), kod}, {QStringLiteral("SAPKODU"), sap}})
                .toString();
        if (!other.isEmpty()
            && u4Mesaj(u'"' + sap + QStringLiteral("\" kodu \"") + other
                           + QStringLiteral("\" stok kartında mevcut\r\nDevam etmek istiyor musunuz?"),
                       QStringLiteral("Uyarı"), 1)
                   != mrYes)
            Abort();
    }
    // Checks the rows as they stand in Temp2, since they are not written until stokBeforePost.
    if (StokTipi == QLatin1String("P") && !paketKontrol(*Baglanti, Temp2)) Abort();
}

void Tfstok::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    stokBeforePost();
}

// Runs right before the post, when the checks have passed. The package rows are written first and
// then read back, so that the grid shows what the table holds.
void Tfstok::stokBeforePost()
{
    stokBirimDefteri(*Baglanti, text("STOKKOD"), text("BIRIM"));
    stok.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
    alternatifAdlari();
    Temp2Data2();
    Data2Temp2();
}

// The query has to be closed and opened again for new parameter values to take effect on the
// lookup names.
void Tfstok::alternatifAdlari()
{
    qryAlternatif.Close();
    qryAlternatif.Parameters = {{QStringLiteral("STOKKODA1"), text("STOKKODA1")},
                                {QStringLiteral("STOKKODA2"), text("STOKKODA2")},
                                {QStringLiteral("STOKKODA3"), text("STOKKODA3")}};
    qryAlternatif.Open();
}

// --- Delete -------------------------------------------------------------------------

void Tfstok::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    stokBeforeDelete();
}

// The result of the check is not used, so it can only stop the deletion by throwing, and then no
// deletion entry is written. Both calls come before the delete because the code and CINSI are read
// from the row while it still exists.
void Tfstok::stokBeforeDelete()
{
    const QString kod = text("STOKKOD");
    stokSilmeKontrol(*Baglanti, kod);
    stokSilmeKaydi(*Baglanti, kod, text("CINSI"));
}

// Edits to the package rows sit in Temp2, outside the cancelled record, so they are dropped by
// reading the stored rows again.
void Tfstok::dSetAfterCancel()
{
    TfKodKarti::dSetAfterCancel();
    Detail_Refresh();
}

// The deleted card's package rows would otherwise stay on screen beside whatever record is current
// now.
void Tfstok::dSetAfterDelete()
{
    TfKodKarti::dSetAfterDelete();
    Detail_Refresh();
}

void Tfstok::dSourceStateChange()
{
    TfKodKarti::dSourceStateChange();
    // Package rows are saved only together with the card, so they can be edited only while the
    // card itself is being edited or inserted.
    const DataSetState st = dSource.State();
    gridPaket->setEditable(st == DataSetState::Edit || st == DataSetState::Insert);
}

// --- Pages --------------------------------------------------------------------------

void Tfstok::TabSheet1Show()
{
    TfKodKarti::TabSheet1Show();
    if (!m_ready) return; // MasterShow loads the pages once it is done
    alternatifAdlari();
    // A new card is left out here because stokNewRecord has already refreshed its package rows.
    if (!YeniKayitModu && stok.Active()) Detail_Refresh();
}

// Lists are loaded when their page comes to the front, not all at once when the card opens.
void Tfstok::PageGirisChange()
{
    TfKodKarti::PageGirisChange();
    if (m_ready && onEntryPage()) loadCurrentPage();
}

// Also called from OnDataChange, so the visible list follows the card. Pages not named here need
// no load: their fields are bound to the card, and the package rows come through Data2Temp2. The
// description pages only take the focus.
void Tfstok::loadCurrentPage()
{
    QWidget* page = PageGiris->currentWidget();
    if (page == tsBirim) BirimListele();
    else if (page == tsBarkod) BarkodListele();
    else if (page == tsAlisFiyat || page == tsSatisFiyat) FiyatListele();
    else if (page == tsArz1) ArzKod1Listele();
    else if (page == tsArz2) ArzKod2Listele();
    else if (page == tsArz3) ArzKod3Listele();
    else if (page == tsDokYonet) DokListele();
    else if (page == tsAciklama) reStokDetay->setFocus();
    else if (page == tsAciklama2) reStokDetay2->setFocus();
}

// The unit editor is opened with this form as its owner and can ask here whether the unit list is
// in view and worth reloading.
bool Tfstok::birimSayfasiGorunuyor() const
{
    return onEntryPage() && PageGiris->currentWidget() == tsBirim;
}

// Without an open card stokKod is empty and the list is loaded for a blank code.
void Tfstok::BirimListele()
{
    birimler->load(*Baglanti, QStringLiteral("STOKBIRIM"), QStringLiteral("select * from STOKBIRIM where STOKKOD=:STOKKOD"),
                   {{QStringLiteral("STOKKOD"), stokKod()}});
}

void Tfstok::BarkodListele()
{
    barkodlar->load(*Baglanti, QStringLiteral("STOKBARKOD"),
                    QStringLiteral("select * from STOKBARKOD where STOKKOD=:STOKKOD"),
                    {{QStringLiteral("STOKKOD"), stokKod()}});
}

// Loads both lists whichever price page is in front, so one call serves a change of either kind.
void Tfstok::FiyatListele()
{
    alisFiyatlari->load(*Baglanti, QStringLiteral("STOKF"), kFieldPrices,
                        {{QStringLiteral("STOKKOD"), stokKod()}, {QStringLiteral("FCINS"), QStringLiteral("A")}});
    satisFiyatlari->load(*Baglanti, QStringLiteral("STOKF"), kFieldPrices,
                         {{QStringLiteral("STOKKOD"), stokKod()}, {QStringLiteral("FCINS"), QStringLiteral("S")}});
}

namespace {

// FALAN keeps the three lists of a card apart, from STARZKOD1 to STARZKOD3, but all of them take
// their texts from the one code group STARZKOD.
void faultCodes(SubList& list, Database& db, const QString& kod, const char* falan)
{
    // A code missing from the code table still shows, without its text.
    list.load(db, QStringLiteral("STOKARZKOD"),
              QStringLiteral("select A.STOKKOD, A.FALAN, A.STARZKOD, A.ACIKLAMA, O.ACIKLAMA AS XACIKLAMA "
                             "from STOKARZKOD A left join OKOD O on O.FALAN='STARZKOD' and O.OKOD=A.STARZKOD "
                             "where A.STOKKOD=:STOKKOD and A.FALAN=:FALAN"),
              {{QStringLiteral("STOKKOD"), kod}, {QStringLiteral("FALAN"), QLatin1String(falan)}});
}

} // namespace

void Tfstok::ArzKod1Listele()
{
    faultCodes(*arz1, *Baglanti, stokKod(), "STARZKOD1");
}

void Tfstok::ArzKod2Listele()
{
    faultCodes(*arz2, *Baglanti, stokKod(), "STARZKOD2");
}

void Tfstok::ArzKod3Listele()
{
    faultCodes(*arz3, *Baglanti, stokKod(), "STARZKOD3");
}

void Tfstok::DokListele()
{
    DokYonet1->Yenile();
}

// --- Package items ------------------------------------------------------------------

void Tfstok::Detail_Refresh()
{
    Data2Temp2();
}

// The inner block ends the guard before PaketOranlari is called, since that returns at once while
// PaketKorumasi is set. The names are fetched after the rows, because stokqryupd collects the
// codes from Temp2.
void Tfstok::Data2Temp2()
{
    {
        PaketKorumasi = true;
        const auto off = qScopeGuard([this] { PaketKorumasi = false; });
        paketOku(*Baglanti, text("STOKKOD"), Temp2);
    }
    PaketOranlari();
    stokqryupd();
    Temp2.First();
}

// The shares are worked out first so that current values are stored. The caller follows this with
// Data2Temp2, which fills the reopened Temp2 again.
void Tfstok::Temp2Data2()
{
    PaketOranlari();
    paketYaz(*Baglanti, text("STOKKOD"), Temp2);
    Temp2.Close();
    Temp2.Open();
}

// Does nothing while PaketKorumasi is set, which also keeps it from being entered a second time
// while paketOranlari walks the rows. The guard clears the flag even if the calculation throws.
void Tfstok::PaketOranlari()
{
    if (PaketKorumasi || !Temp2.Active()) return;
    PaketKorumasi = true;
    const auto off = qScopeGuard([this] { PaketKorumasi = false; });
    const PackageTotals t = paketOranlari(Temp2);
    lblToplamFiyat->setText(QStringLiteral("Toplam Fiyat: ") + generalNumber(t.sale));
    lblToplamAlisFiyat->setText(QStringLiteral("Toplam Alış Fiyatı: ") + generalNumber(t.purchase));
}

// Builds the query behind the STOKADI lookup from the codes now in the package. Rows with the
// codes X, empty and Y give "in (:K0,:K1)"; numbering by the parameters collected so far leaves no
// gap for the empty row.
void Tfstok::stokqryupd()
{
    PaketKorumasi = true;
    const auto off = qScopeGuard([this] { PaketKorumasi = false; });
    QStringList marks;
    Params params;
    if (Temp2.Active()) {
        const Field& alt = Temp2.FieldByName(QStringLiteral("ALTSTOKKOD"));
        for (int row = 0; row < Temp2.RecordCount(); ++row) {
            // The current row as it is being edited, the others as stored.
            const QString kod = Temp2.RecNo() == row + 1 ? alt.asString() : Temp2.rowValue(row, alt).toString();
            if (!kod.isEmpty()) params.emplace_back(QStringLiteral("K%1").arg(params.size()), kod);
        }
    }
    for (const auto& [name, v] : params) marks << u':' + name;
    qryStokAdi.Close();
    // An empty list in brackets would not be valid SQL, so a package without codes gets a
    // condition that is never true.
    qryStokAdi.SQL = marks.isEmpty() ? QStringLiteral("select STOKKOD,CINSI from STOK where 1=0")
                                     : QStringLiteral("select STOKKOD,CINSI from STOK where STOKKOD in (")
                                           + marks.join(u',') + u')';
    qryStokAdi.Parameters = params;
    qryStokAdi.Open();
    // No field of Temp2 has changed, so the grid is told to repaint in order to show the new
    // names.
    if (gridPaket) gridPaket->view()->viewport()->update();
}

// Reacts to what the user enters in a package row. A new item code is checked, brings its latest
// sale and purchase price and refreshes the names; the other fields only lead to new shares.
void Tfstok::paketAlanDegisti(Field& f)
{
    if (PaketKorumasi) return;
    if (f.FieldName.compare(QLatin1String("ALTSTOKKOD"), Qt::CaseInsensitive) != 0) {
        // After the edit: the shares walk every row, which the row being edited must not see.
        QTimer::singleShot(0, this, guarded([this] { PaketOranlari(); }));
        return;
    }
    const QString kod = f.asString();
    // Emptying the code leaves the prices of the row as they were.
    if (kod.isEmpty()) return;
    QString sonuc;
    u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(), QStringLiteral("0"),
                 kod, sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    // -1 stands for no price found, and the row then keeps the price it has.
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(QString(), kod, QString(), QStringLiteral("S"), fiyat, dov, birim, aciklama);
    PaketKorumasi = true;
    const auto off = qScopeGuard([this] { PaketKorumasi = false; });
    if (fiyat != -1) Temp2.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    // Reset before the second call: if a sale price of 12 was found but no purchase price, the 12
    // would otherwise end up in ALISFIYAT.
    fiyat = -1;
    u4SonFiyat(QString(), kod, QString(), QStringLiteral("Alış"), fiyat, dov, birim, aciklama);
    if (fiyat != -1) Temp2.FieldByName(QStringLiteral("ALISFIYAT")).setValue(fiyat);
    // The prices are in, so the handlers may react again. stokqryupd sets and clears the flag
    // itself; the scope guard above matters when something throws earlier.
    PaketKorumasi = false;
    stokqryupd();
}

// result starts as the present code, so a selection that changes nothing ends without touching the
// row.
void Tfstok::paketStokSec()
{
    if (!Temp2.Active()) return;
    const QString before = Temp2.FieldByName(QStringLiteral("ALTSTOKKOD")).asString();
    QString result = before;
    u4listAc(QStringLiteral("STOK"), QString(), QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD"), QString(), QString(),
             &Temp2, before, QString(), QString(), result);
    if (result == before) return;
    // A row already being edited or inserted stays in that state. Setting the code then runs
    // paketAlanDegisti, which brings in the prices.
    if (Temp2.State() == DataSetState::Browse) Temp2.Edit();
    Temp2.FieldByName(QStringLiteral("ALTSTOKKOD")).setValue(result);
}

void Tfstok::paketSatirIptal()
{
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    if (Temp2.Active() && !Temp2.IsEmpty()) Temp2.Delete();
    // The shares relate to the package as a whole, so they are worked out again once a row is
    // gone.
    PaketOranlari();
}

void Tfstok::paketStokKartAc()
{
    if (!Temp2.Active() || Temp2.IsEmpty()) return;
    const QString kod = Temp2.FieldByName(QStringLiteral("ALTSTOKKOD")).asString();
    if (!kod.isEmpty()) stokKartiAc(kod);
}

// --- Commands -----------------------------------------------------------------------

void Tfstok::KopyasnOlutur1Click()
{
    // An entry page holds the card in Edit even when nothing was typed, so that state alone is no
    // reason to refuse; only real changes are. The copy is made from the stored card and would
    // miss them.
    if (stok.State() == DataSetState::Insert || (stok.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    const QString kaynak = stokKod();
    if (kaynak.isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kopyasını oluşturmak istediğinize emin misiniz?"), QString(), 1) != mrYes) return;
    QString value = kaynak, yeni;
    u4InputBox(QStringLiteral("Kopya Oluştur"), QStringLiteral("Yeni Stokkodunu yazınız."), value, false, false, yeni);
    if (!kopyaKoduUygun(*Baglanti, yeni)) return;
    stokKopyala(*Baglanti, kaynak, yeni);
    u4Mesaj(QStringLiteral("Kopyalama işlemi tamamlanmıştır."), QString(), 2);
    // The list is read again so that the copy appears in it.
    if (listTabVisible() && qry && qry->Active() && !qry->IsEmpty()) requeryList(false);
    if (qry && qry->Active() && !qry->IsEmpty()) stokKartiAc(yeni);
}

void Tfstok::mAlisFiyatClick()
{
    // The editor receives this form as its owner, through which it can have the price lists
    // reloaded.
    if (!stokKod().isEmpty()) stokfiyatgAc(QStringLiteral("A"), stokKod(), this);
}

void Tfstok::mSatisFiyatClick()
{
    if (!stokKod().isEmpty()) stokfiyatgAc(QStringLiteral("S"), stokKod(), this);
}

void Tfstok::btnBirimlerClick()
{
    if (!stokKod().isEmpty()) stokbirimAc(stokKod(), this);
}

void Tfstok::mBarkodBasClick()
{
    barkodbasAc(stokKod());
}

void Tfstok::btnBarkodClick()
{
    if (stokKod().isEmpty()) return;
    stokbarkodAc(false, false, QString(), stokKod());
}

void Tfstok::ArzKodEkle(const QString& Falan)
{
    const QString kod = stokKod();
    if (kod.isEmpty()) return;
    stokarzkodAc(kod, Falan);
}

// Offers the clipboard text as the starting value, so a column of codes copied elsewhere can be
// accepted as it is. A blank answer adds nothing. All three lists are loaded again, whichever one
// was extended.
void Tfstok::ArzKodCokluEkle(const QString& Falan)
{
    if (stokKod().isEmpty()) return;
    QString value = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
    QString sonuc;
    u4InputBox(QStringLiteral("Ariza Kodları"), QStringLiteral("Eklenecek Arıza Kodları"), value, true, true, sonuc);
    if (sonuc.trimmed().isEmpty()) return;
    stokArzKodlariEkle(*Baglanti, stokKod(), Falan, sonuc);
    ArzKod1Listele();
    ArzKod2Listele();
    ArzKod3Listele();
}

void Tfstok::mTxtDokumClick()
{
    // The output is made from the stored card, so unsaved changes would be missing from it.
    if (stok.State() == DataSetState::Insert || (stok.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz."));
        return;
    }
    const QString kod = stokKod();
    if (kod.isEmpty()) return;
    // The entry page keeps the card open for editing: the output reads the card as stored.
    QueryDataSet kayit(Baglanti, QStringLiteral("select * from STOK where STOKKOD=:STOKKOD"));
    // kayit and owner are local and handed over by address, so they are valid only until this
    // method returns.
    kayit.Parameters = {{QStringLiteral("STOKKOD"), kod}};
    kayit.Open();
    // The layout's cells read the card as "STOK".
    const PrintOwner owner{this, {{QStringLiteral("STOK"), &kayit}}};
    TxtDokumAl(QStringLiteral("F_STOKTXT"), QString(), &kayit, &kayit, nullptr, QString(), QString(),
               stokTxtDosyaAdi(kod), &owner, false, true);
}

void Tfstok::mTxtDizaynClick()
{
    rapharm_maslisAc(QStringLiteral("F_STOKTXT"), QStringLiteral("F"), &stok, &stok, nullptr, QString(), QString(), this,
                     3, stokTxtDosyaAdi(stokKod()), QString(), 0, false);
}

// --- Open routine -------------------------------------------------------------------

namespace {

// Opens the card form for one type of card. Returns null when the user leaves the query screen
// without confirming, so callers must be ready for that.
Tfstok* openStok(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const Params& params,
                 const QString& ListeGizle, const QString& YeniKod, const QString& StokTipi)
{
    const StockType type = stockTypeOf(StokTipi);
    QString filtre = SabitFiltre.trimmed();
    // The brackets keep an OR in the caller's filter from reaching past the type condition: "a or
    // b" becomes "(a or b) AND" followed by the condition.
    filtre = filtre.isEmpty() ? type.condition : u'(' + filtre + QStringLiteral(") AND ") + type.condition;
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.trimmed().isEmpty())
        filtre += QStringLiteral(" and ") + yetki;
    QString where, top;
    if (SorguModu && !u4SorguEkrani(QStringLiteral("STOK"), type.caption, where, top)) return nullptr;
    // The callback hands over what MasterShow reads later, above all StokTipi and YeniKod.
    return openForm<Tfstok>({.yeni = YeniKayitModu, .filtre = filtre, .liste = ListeGizle}, [&](Tfstok& f) {
        f.StokTipi = StokTipi;
        f.YeniKod = YeniKod;
        f.SabitParametreler = params;
        if (SorguModu) {
            f.SorguModu = true;
            f.SorguFiltre = where;
            f.SorguTop = top;
        }
    });
}

} // namespace

// The arguments come in a different order from openStok: the parameters of the filter stand last
// here but follow the filter there.
Tfstok* stokAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
               const QString& YeniKod, const QString& StokTipi, const Params& Parametreler)
{
    return openStok(SorguModu, YeniKayitModu, SabitFiltre, Parametreler, ListeGizle, YeniKod, StokTipi);
}

// The type is looked up first because openStok adds the condition of the type to the filter; with
// the wrong type the card would not be found. The code itself travels as a bound parameter, and
// the list is hidden.
Tfstok* stokKartiAc(const QString& StokKod)
{
    Database& db = dbDeri().connection();
    const QString tip =
        db.scalar(QStringLiteral("select STOKTIPI from STOK where STOKKOD=:STOKKOD"), {{QStringLiteral("STOKKOD"), StokKod}})
            .toString();
    return openStok(false, false, QStringLiteral("STOKKOD=:VX_STOKKOD"), {{QStringLiteral("VX_STOKKOD"), StokKod}},
                    QStringLiteral("1"), QString(), tip);
}

void declareStok()
{
    // The menu's cards of a type ("StokTipi"), through the query-filter screen.
    FormDeclaration d = Tfstok::declaration();
    // Each menu entry opens through the query screen with its own module code and fixed card type.
    const auto tipi = [](const char* code, const char* module, const char* stokTipi) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true, .ek = {{QStringLiteral("StokTipi"), QLatin1String(stokTipi)}}}};
    };
    d.menuOpenings = {tipi("090301", "M_STOK_KARTLARI", "M"), tipi("090302", "M_STOK_HIZMET", "H"),
                      tipi("090303", "M_PAKET_KARTLARI", "P")};
    // A typed code that is not a card: a new card with that code.
    // By name: kod the code of a new card, "StokTipi" the card type ("M", "H", "P").
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 // Options that are not given keep their defaults; without
                                 // "StokTipi" the type text is empty, and stokNewRecord then
                                 // writes "M".
                                 return openStok(o.sorgu, o.yeni, o.filtre, o.parametreler, o.liste, o.kod,
                                                 o.ek.value(QStringLiteral("StokTipi")).toString());
                             },
                             [](const QString&, const QString& code, const QString&, QWidget*) -> QWidget* {
                                 // No type is known for a typed code, so the new card becomes an
                                 // "M" card by the same default.
                                 return stokAc(false, true, QString(), QString(), code, QString());
                             }});
}

} // namespace vx
