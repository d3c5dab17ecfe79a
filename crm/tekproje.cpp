/*
 * Runs the project card: one TEKPROJE record, its steps as an editable grid, and lists of its
 * quotations, open orders and activities. MasterShow builds the queries and field handlers, then
 * sets m_ready, which keeps the handlers quiet until then. After that detay_refresh is the hub:
 * scrolling, a new record, a cancel and a delete go through it to read the details of the current
 * PRJNO. Step changes wait in a cache, are written in dSetBeforePost with the project, and are
 * dropped on cancel or close. Free functions at the start hold the value checks and the printed
 * summary.
 */
#include "crm/tekproje.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/rtfreader.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/gorusmeler.h"
#include "crm/tekprojegantt.h"
#include "crm/teklif_richedit.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dbrichedit.h"
#include "framework/detaillink.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "reporting/mrs.h"
#include "framework/bellektablosu.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

const QString kPRJNO = QStringLiteral("PRJNO");

// Writes a number as plain digits for conditions. The default format of QString::number would turn
// 1234567 into 1.23457e+06, which matches no record exactly.
QString sayi(double v)
{
    return QString::number(v, 'f', 0);
}

// A closed data set, a missing field and a null all give 0, which the callers treat as "no
// record".
double alanSayi(const DataSet& d, const char* field)
{
    const Field* f = d.Active() ? d.FindField(QLatin1String(field)) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// The whole days between two dates; null when either is missing.
QVariant gunFarki(const Field& bas, const Field& bit)
{
    if (bas.isNull() || bit.isNull()) return QVariant();
    // Times of day are ignored and the end day is not counted: 1 March to 4 March gives 3, the
    // same day 0, and an end before the start a negative number.
    return double(bas.asDateTime().date().daysTo(bit.asDateTime().date()));
}

// The object name is plain Latin-1, while captions hold Turkish letters and are read as UTF-8.
QToolButton* dugme(QWidget* parent, const char* name, const char* caption, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

} // namespace

// --- Checks ---------------------------------------------------------------------------------

void yuzdeKontrol(const QVariant& Deger)
{
    // An empty percentage is allowed. Both limits pass, so 0 and 100 are accepted and 100.5 is
    // refused.
    if (Deger.isNull() || !Deger.isValid()) return;
    const double v = Deger.toDouble();
    if (v < 0 || v > 100) {
        u4Uyari(QStringLiteral("Lütfen 0-100 arasında bir değer giriniz"));
        Abort();
    }
}

// Accepts an empty mark or X. The text is trimmed and raised to capitals before the test, so " x "
// is stored as "X" and passes.
void bittiKontrol(Field& Bitti)
{
    const QString v = Bitti.asString().trimmed().toUpper();
    // The field is written just when its text differs, so a correct value does not count as a
    // change.
    if (Bitti.asString() != v) Bitti.setValue(v);
    if (v.isEmpty() || v == QLatin1String("X")) return;
    u4Uyari(QStringLiteral("Lütfen bitti mi alanına \"X\" giriniz veya boş geçiniz"));
    Abort();
}

// --- Summary --------------------------------------------------------------------------------

ProjeOzet projeOzetOku(Database& db, double PrjNo)
{
    ProjeOzet o;
    // Each sum has its own subselect. Joining hours and plan rows would repeat every hours row
    // once per plan row and inflate both totals. Each planned count is multiplied by 9, so counts
    // of 2 and 3 give 45.
    Query q(db, QStringLiteral("select (select sum(SURE) from TEKPRJSH where PRJNO=:PRJNO) as TOPLAM,"
                               "(select sum(MIKTAR*9) from TEKPRJPLN where PRJNO=:PRJNO) as MIKTAR,"
                               "TAHSAAT from TEKPROJE where PRJNO=:PRJNO"));
    q.bind(kPRJNO, PrjNo);
    q.exec();
    if (q.next()) {
        // A project without hours or plan rows has a null sum, which is read as 0.
        o.TOPLAM = q.value(QStringLiteral("TOPLAM")).toDouble();
        o.MIKTAR = q.value(QStringLiteral("MIKTAR")).toDouble();
        o.TAHSAAT = q.value(QStringLiteral("TAHSAAT")).toDouble();
    }
    return o;
}

void projeOzetTablosu(const ProjeOzet& o, DataSet& t)
{
    // The fields are added on the first call alone, so the same table can be filled again for
    // another project.
    if (t.fieldCount() == 0) {
        t.addField(QStringLiteral("TAHSURE"), u'F');
        t.addField(QStringLiteral("ACIKLAMA"), u'V', 50);
        t.addField(QStringLiteral("PLANSURE"), u'F');
        t.addField(QStringLiteral("ACIKLAMA2"), u'V', 50);
    }
    if (!t.Active()) t.Open();
    t.clearRows();
    // The table has two halves that share the estimate in the first row. With an estimate of 100,
    // 40 hours worked and 54 planned, the rows are 100 and 100, then 40 and 54.
    t.appendRow({o.TAHSAAT, QStringLiteral("Tahmini Çal. Süresi"), o.TAHSAAT, QStringLiteral("Tahmini Çal. Süresi")});
    t.appendRow({o.TOPLAM, QStringLiteral("Toplam Çal. Süresi"), o.MIKTAR, QStringLiteral("Planlanan Süre")});
    t.First();
}

// Adds the date fields of the table definition to a data set that is not open yet, so they have
// the date type before the query runs. Fields already there are kept.
void projeTarihAlanlari(const QString& Tablo, DataSet& Veri, Database& db)
{
    for (const FieldDef& d : readFieldDefs(db, Tablo))
        if (d.type() == u'D' && !Veri.FindField(d.name)) Veri.addField(d.name, u'D');
}

void projeOzetYazdir(Database& db, double PrjNo, QWidget* Sahip)
{
    QueryDataSet proje(&db, QStringLiteral("Select * from TEKPROJE where PRJNO=:PRJNO"));
    proje.Parameters = {{kPRJNO, PrjNo}};
    projeTarihAlanlari(QStringLiteral("TEKPROJE"), proje, db);
    proje.Open();
    // Steps that share a planned start are ordered by their number, which keeps the printed order
    // stable.
    QueryDataSet adim(&db, QStringLiteral("select * from TEKPROJEH where PRJNO=:PRJNO order by TAHBASTAR,REFNO"));
    adim.Parameters = {{kPRJNO, PrjNo}};
    projeTarihAlanlari(QStringLiteral("TEKPROJEH"), adim, db);
    adim.Open();
    DataSet tablo;
    projeOzetTablosu(projeOzetOku(db, PrjNo), tablo);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Proje Özet");
    r.DizaynKodu = QStringLiteral("tekproje_ozet");
    // The request holds addresses of data sets that live in this function, so they are valid until
    // it returns and must not be kept longer.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &proje},
                 {QStringLiteral("frxDBDataset2"), &tablo},
                 {QStringLiteral("frxDBDataset3"), &adim}};
    r.Owner = Sahip;
    raporYazdirSeam()(r);
}

// --- The card -------------------------------------------------------------------------------

const FormDeclaration& Tftekproje::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tftekproje"),
                                   .table = QStringLiteral("TEKPROJE"),
                                   .module = QStringLiteral("M_TEKLIF_PROJE"),
                                   .screen = QStringLiteral("0661"),
                                   .caption = QStringLiteral("Proje"),
                                   .returnField = QStringLiteral("PRJNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("1501")}};
    return d;
}

Tftekproje::Tftekproje(QWidget* parent)
    : TForm1(parent), tekproje(nullptr, QStringLiteral("TEKPROJE")), adimlar(nullptr, QStringLiteral("TEKPROJEH")),
      kart(nullptr, QStringLiteral("select * from KART where KODU=:KODU")),
      calsaat(nullptr, QStringLiteral("select PRJNO,SUM(SURE) as CALSAAT from TEKPRJSH GROUP BY PRJNO")),
      teklifler(nullptr), alinanSip(nullptr), verilenSip(nullptr), aktiviteler(nullptr)
{
    takeDeclaration(declaration());
    useLiveMaster(tekproje);
    // Posted steps stay in memory until dSetBeforePost applies them; without this each step would
    // be written at once, and cancelling the project could not undo it.
    adimlar.CachedUpdates = true;
    // Money, stock, production and service records that carry the number keep the project.
    const auto guard = [](const char* table, const char* message) {
        return DeleteGuard{QLatin1String(table), kPRJNO, QString::fromUtf8(message), QString()};
    };
    deleteGuards = {guard("CARIHAR", "Cari hareket kayıtları var!"),
                    guard("KASAH", "Kasa hareket kayıtları var!"),
                    guard("BANKAH", "Banka hareket kayıtları var!"),
                    guard("KKM", "Kredi hareket kayıtları var!"),
                    guard("CEKB", "Çek hareket kayıtları var!"),
                    guard("EMIR", "Üretim işemri hareket kayıtları var!"),
                    guard("STOKHAR", "Stok hareket kayıtları var!"),
                    guard("ARZ", "Servis fiş kayıtları var!")};
    m_adim = std::make_unique<DeclaredDetail>(tekproje, adimlar);
    adimlar.OnNewRecord = [this](DataSet& d) {
        // The step is numbered as soon as it is added, on the connection the card itself works on.
        d.FieldByName(QStringLiteral("REFNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("TEKPRJHNO"), QStringLiteral("TEKPROJEH"), QStringLiteral("REFNO"),
                                    *Baglanti));
    };
    // Checks the finished mark of a step on its way into the cache. It repeats the trimming and
    // capitals of bittiKontrol, so the page changes just when that check is about to refuse the
    // value.
    adimlar.BeforePost = [this](DataSet& d) {
        Field* b = d.FindField(QStringLiteral("BITTI"));
        if (!b) return;
        const QString v = b->asString().trimmed().toUpper();
        if (!v.isEmpty() && v != QLatin1String("X")) {
            // The steps page and grid are brought up first, because bittiKontrol shows its message
            // and then aborts.
            PageDetay->setCurrentWidget(tsAdimlar);
            DBGrid2->setFocus();
        }
        bittiKontrol(*b);
    };
    buildPages();
    buildMenu();
}

Tftekproje::~Tftekproje()
{
    // The Gantt window was opened for this card, so it is deleted while the card's data sets still
    // exist.
    if (gantt) delete gantt.data();
    // The grids are child widgets and outlive the member data sets during destruction, so they are
    // detached here.
    for (DataGrid* g : {DBGrid2, grdTeklif, grdAlinan, grdVerilen, grdAktivite}) g->setDataSet(nullptr);
}

// Gives an empty text for a closed table or a missing field, so callers need no test of their own.
QString Tftekproje::text(const char* field) const
{
    const Field* f = tekproje.Active() ? tekproje.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// Returns 0 when no project is loaded.
double Tftekproje::prjNo() const
{
    return alanSayi(tekproje, "PRJNO");
}

// For project 25 and the field TEKPRJSH.PRJNO this gives TEKPRJSH.PRJNO='25'.
QString Tftekproje::projeKosulu(const QString& Alan) const
{
    return Alan + QStringLiteral("='") + sayi(prjNo()) + QLatin1Char('\'');
}

// Creates the pages, buttons and grids and connects their signals. The list grids get their data
// sets later, in MasterShow, once the queries are ready.
void Tftekproje::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    TabDiger = addEntryPage("TabDiger", "Diğer");
    TabAciklama = addEntryPage("TabAciklama", "Açıklama");
    auto* al = new QVBoxLayout(TabAciklama);
    al->setContentsMargins(0, 0, 0, 0);
    reProjeAcik = new DBRichEdit(TabAciklama);
    reProjeAcik->setObjectName(QStringLiteral("reProjeAcik"));
    reProjeAcik->setDataSource(&dSource);
    reProjeAcik->setDataField(QStringLiteral("PROJEACIK"));
    al->addWidget(reProjeAcik);

    PageDetay = new QTabWidget(TabSheet1);
    PageDetay->setObjectName(QStringLiteral("PageDetay"));
    // Each page gets a vertical layout here. The grid and bar helpers cast the page's layout to
    // that type without a test, so they may be given just pages made by this helper.
    const auto sayfa = [this](const char* name, const char* caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        PageDetay->addTab(w, QString::fromUtf8(caption));
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return w;
    };
    const auto grid = [](QWidget* page, const char* name) {
        auto* g = new DataGrid(page);
        g->setObjectName(QLatin1String(name));
        static_cast<QVBoxLayout*>(page->layout())->addWidget(g, 1);
        return g;
    };
    const auto bar = [](QWidget* page) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(2, 2, 2, 2);
        static_cast<QVBoxLayout*>(page->layout())->addLayout(h);
        return h;
    };
    tsAdimlar = sayfa("tsAdimlar", "Proje Adımları");
    // The two editing buttons sit in their own panel, which dSourceStateChange disables as a
    // whole. The Gantt button stays outside it, so it can be used while the project is merely
    // viewed.
    pnlAdim = new QWidget(tsAdimlar);
    pnlAdim->setObjectName(QStringLiteral("pnlAdim"));
    auto* ab = new QHBoxLayout(pnlAdim);
    ab->setContentsMargins(2, 2, 2, 2);
    btnSatirIptal = dugme(pnlAdim, "btnSatirIptal", "Satır iptal", QStyle::SP_TrashIcon);
    btnAciklamaEditor = dugme(pnlAdim, "btnAciklamaEditor", "Açıklama editör", QStyle::SP_FileDialogDetailedView);
    btnGantt = dugme(tsAdimlar, "btnGantt", "Gantt Grafik", QStyle::SP_FileDialogListView);
    ab->addWidget(btnSatirIptal);
    ab->addWidget(btnAciklamaEditor);
    ab->addStretch(1);
    auto* ust = bar(tsAdimlar);
    ust->addWidget(pnlAdim, 1);
    ust->addWidget(btnGantt);
    DBGrid2 = grid(tsAdimlar, "DBGrid2");

    // A page of a list with its "open" and "new" buttons above it.
    auto listeSayfasi = [&](QWidget*& page, const char* name, const char* caption, QToolButton*& ac, const char* acName,
                            const char* acCaption, QToolButton*& yeni, const char* yeniName, const char* yeniCaption,
                            DataGrid*& g, const char* gridName) {
        // The page, button and grid arguments are references to the card's members, so this helper
        // fills those members as it builds the page.
        page = sayfa(name, caption);
        auto* b = bar(page);
        ac = dugme(page, acName, acCaption, QStyle::SP_DialogOpenButton);
        yeni = dugme(page, yeniName, yeniCaption, QStyle::SP_FileIcon);
        b->addWidget(ac);
        b->addWidget(yeni);
        b->addStretch(1);
        g = grid(page, gridName);
    };
    listeSayfasi(tsTeklif, "tsTeklif", "Teklifler", btnTeklifAc, "btnTeklifAc", "Teklif Aç", btnYeniTeklif,
                 "btnYeniTeklif", "Yeni Teklif", grdTeklif, "grdTeklif");
    listeSayfasi(tsAlinanSip, "tsAlinanSip", "Alınan Açık Siparişler", btnSipAcA, "btnSipAcA", "Sipariş Aç", btnYeniSipA,
                 "btnYeniSipA", "Yeni Sipariş", grdAlinan, "grdAlinan");
    listeSayfasi(tsVerilenSip, "tsVerilenSip", "Verilen Açık Siparişler", btnSipAcV, "btnSipAcV", "Sipariş Aç",
                 btnYeniSipV, "btnYeniSipV", "Yeni Sipariş", grdVerilen, "grdVerilen");

    tsAktivite = sayfa("tsAktivite", "Aktivite");
    auto* ak = bar(tsAktivite);
    btnYeniAktivite = dugme(tsAktivite, "btnYeniAktivite", "Yeni Aktivite", QStyle::SP_FileIcon);
    ak->addWidget(btnYeniAktivite);
    ak->addStretch(1);
    grdAktivite = grid(tsAktivite, "grdAktivite");

    tsDokYonet = sayfa("tsDokYonet", "Döküman Yönetimi");
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &tekproje;
    // The two field lists are matched by position, so a change to one needs the same change in the
    // other.
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("PRJNO;KODU");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("PRJNO;KODU");
    static_cast<QVBoxLayout*>(tsDokYonet->layout())->addWidget(DokYonet1);

    PageDetay->setMinimumHeight(200);
    if (auto* l = qobject_cast<QBoxLayout*>(TabSheet1->layout())) {
        // The detail pages take the spare height of the tab, while the entry panel above keeps its
        // own.
        l->addWidget(PageDetay, 1);
        l->setStretch(0, 0);
    }

    imgNot = new QLabel(this);
    imgNot->setObjectName(QStringLiteral("imgNot"));
    imgNot->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    imgNot->setToolTip(QStringLiteral("Açıklama"));
    imgNot->setFixedSize(18, 18);
    // The icon stays hidden until notIsareti finds a description; MasterShow moves it beside the
    // project code.
    imgNot->hide();

    connect(btnSatirIptal, &QToolButton::clicked, this, guarded([this] { btnSatirIptalClick(); }));
    connect(btnAciklamaEditor, &QToolButton::clicked, this, guarded([this] { btnAciklamaEditorClick(); }));
    connect(DBGrid2->view(), &QAbstractItemView::doubleClicked, this, guarded([this](const QModelIndex& i) {
        if (i.column() == DBGrid2->columnOf(QStringLiteral("ACIKLAMA2"))) btnAciklamaEditorClick();
    }));
    connect(btnGantt, &QToolButton::clicked, this, guarded([this] { btnGanttClick(); }));
    connect(btnTeklifAc, &QToolButton::clicked, this, guarded([this] { btnTeklifAcClick(); }));
    connect(btnYeniTeklif, &QToolButton::clicked, this, guarded([this] { btnYeniTeklifClick(); }));
    connect(btnSipAcA, &QToolButton::clicked, this, guarded([this] { sipAc(true); }));
    connect(btnYeniSipA, &QToolButton::clicked, this, guarded([this] { yeniSip(true); }));
    connect(btnSipAcV, &QToolButton::clicked, this, guarded([this] { sipAc(false); }));
    connect(btnYeniSipV, &QToolButton::clicked, this, guarded([this] { yeniSip(false); }));
    connect(btnYeniAktivite, &QToolButton::clicked, this, guarded([this] { btnYeniAktiviteClick(); }));
    // Activating a row of a list does the same as its open button.
    connect(grdTeklif, &DataGrid::activated, this, guarded([this] { btnTeklifAcClick(); }));
    connect(grdAlinan, &DataGrid::activated, this, guarded([this] { sipAc(true); }));
    connect(grdVerilen, &DataGrid::activated, this, guarded([this] { sipAc(false); }));
    connect(grdAktivite, &DataGrid::activated, this, guarded([this] { aktiviteAc(); }));
    // Handles Ctrl+Delete while a cell editor is open; eventFilter handles the same keys when the
    // grid itself has the focus.
    DBGrid2->OnEditKeyDown = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete || !(e->modifiers() & Qt::ControlModifier)) return false;
        // The editor is closed before the row is removed, so it cannot write into a row that is
        // gone.
        DBGrid2->commitEditor();
        runGuarded([this] { btnSatirIptalClick(); });
        return true;
    };
    // This connects the grid's view to eventFilter, which would otherwise not see its key presses.
    DBGrid2->view()->installEventFilter(this);
}

void Tftekproje::buildMenu()
{
    ppProje = addOperationsMenu("ppProje", sbIslemler);
    // Adds one menu entry with its shortcut and gives the action an object name, by which it can
    // be found.
    auto entry = [this](const char* caption, const QKeySequence& key, std::function<void()> run, const char* name) {
        QAction* a = addOperation(ppProje, caption, key, std::move(run));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    CariKart1 = entry("Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); }, "CariKart1");
    PrjCariHar1 = entry("Proje Cari Hareket Listesi", QKeySequence(Qt::Key_F7), [this] { PrjCariHar1Click(); },
                        "PrjCariHar1");
    PrjServis1 = entry("Proje Servis Listesi", QKeySequence(Qt::Key_F8),
                       [this] { projeRaporu(QStringLiteral("R_ARIZALIS"), QStringLiteral("M_ARIZALIS"), QStringLiteral("ARZ"), QString()); },
                       "PrjServis1");
    PrjAlinan1 = entry("Proje Alınan Ürünler", QKeySequence(Qt::Key_F9),
                       [this] {
                           // The received and the delivered goods use the same report and differ
                           // in the GC condition alone.
                           projeRaporu(QStringLiteral("R_MALZEME_HAREKET_RAP"), QStringLiteral("M_MALZEME_HAREKET_RAP"),
                                       QStringLiteral("STOKHAR"), QStringLiteral(" and GC='G'"));
                       },
                       "PrjAlinan1");
    PrjVerilen1 = entry("Proje Verilen Ürünler", QKeySequence(Qt::Key_F10),
                        [this] {
                            projeRaporu(QStringLiteral("R_MALZEME_HAREKET_RAP"), QStringLiteral("M_MALZEME_HAREKET_RAP"),
                                        QStringLiteral("STOKHAR"), QStringLiteral(" and GC='C'"));
                        },
                        "PrjVerilen1");
    PrjCalisma1 = entry("Proje Çalışma Saatleri", QKeySequence(), [this] { PrjCalisma1Click(); }, "PrjCalisma1");
    PrjOzet1 = entry("Proje Özet", QKeySequence(), [this] { PrjOzet1Click(); }, "PrjOzet1");
    // A right click on the entry panel opens the same menu as the operations button.
    GirisPaneli->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GirisPaneli, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppProje->popup(GirisPaneli->mapToGlobal(p)); }));
}

void Tftekproje::AnahtarAlanlariAyarla()
{
    AnahtarAlanlar = QStringList{kPRJNO};
}

// Adds the read-only columns that show the customer's contact data and the hours worked. Their
// values come from kart and calsaat and are not stored in TEKPROJE.
void Tftekproje::EkAlanlariYap()
{
    Database& db = *Baglanti;
    const auto lookup = [this](const char* name, const char* label, int size, const char* key, QueryDataSet& from,
                               const char* fromKey, const char* result) {
        // A field that already exists is left alone, so calling this again adds no second copy.
        if (tekproje.FindField(QLatin1String(name))) return;
        Field& f = tekproje.addLookupField(QLatin1String(name), u'V', size, QLatin1String(key), &from,
                                           QLatin1String(fromKey), QLatin1String(result));
        f.DisplayLabel = QString::fromUtf8(label);
        f.ReadOnly = true;
    };
    kart.Connection = &db;
    calsaat.Connection = &db;
    // A database without the table gets no lookup fields, rather than fields whose source query
    // would fail.
    if (db.tableExists(QStringLiteral("KART"))) {
        lookup("FIRMA", "Firma", 50, "KODU", kart, "KODU", "FIRMA");
        lookup("TELEFON", "Telefon", 30, "KODU", kart, "KODU", "TELEFON");
        lookup("FAX", "Faks", 30, "KODU", kart, "KODU", "FAX");
        lookup("EMAIL", "E-Mail", 50, "KODU", kart, "KODU", "EMAIL");
    }
    if (db.tableExists(QStringLiteral("TEKPRJSH"))) {
        calsaat.Close();
        // The totals cover all projects at once and can be opened here. kart holds a single
        // customer and is opened later, when the project's KODU is known.
        calsaat.Open();
        lookup("CALSAAT", "Süre", 255, "PRJNO", calsaat, "PRJNO", "CALSAAT");
    }
}

void Tftekproje::MasterShow()
{
    resize(860, 700);
    // A connection set by the caller is kept; otherwise the application's main one is used.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    tekproje.Connection = &db;
    if (tekproje.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, tekproje, db);
    if (Field* f = tekproje.FindField(kPRJNO)) f->DisplayFormat = QStringLiteral("0");
    for (QueryDataSet* q : {&teklifler, &alinanSip, &verilenSip, &aktiviteler}) q->Connection = &db;

    // Activities, with the user's record authority
    QString akt = QStringLiteral("select * from GORUSMELER where PRJNO=:PRJNO");
    // The filter text becomes part of the condition, so it has to be added before the order
    // clause; an empty filter adds nothing.
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) akt += QStringLiteral(" and ") + yetki;
    aktiviteler.SQL = akt + QStringLiteral(" order by TARIH desc,GORUSNO desc");
    // Quotations through their lines; the list layout's columns besides the number and kind
    GridDef sekil;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&sekil, QStringLiteral("L_TEKLIF"), baslik, alanlar, db);
    QStringList secim;
    // FISNO and FISTURU are always selected, because opening a quotation needs them, so they are
    // left out of the layout's own list. A layout of "FISNO, TARIH" gives "select
    // FISNO,FISTURU,TARIH".
    for (const QString& a : alanlar.split(u',', Qt::SkipEmptyParts)) {
        const QString t = a.trimmed();
        if (t.compare(QLatin1String("FISNO"), Qt::CaseInsensitive) && t.compare(QLatin1String("FISTURU"), Qt::CaseInsensitive))
            secim << t;
    }
    // The project number is on the quotation lines. The subselect lists a quotation once, even
    // when several of its lines belong to the project.
    teklifler.SQL = QStringLiteral("select FISNO,FISTURU") + (secim.isEmpty() ? QString() : QStringLiteral(",") + secim.join(u',')) +
                    QStringLiteral(" from TEKLIF where FISNO in (select FISNO from TEKHAR where PRJNO=:PRJNO) order by TARIH desc");
    if (!sekil.columns.isEmpty()) grdTeklif->setGridDef(sekil);
    // An order whose KAPALI is null counts as open. The kind is filled in at %1, so both order
    // lists share this text.
    const QString sip = QStringLiteral("select *,(select CINSI from STOK where STOK.STOKKOD=SIPH.STOKKOD) as STOKADI from "
                                       "SIPH where PRJNO=:PRJNO AND COALESCE(KAPALI,'H')='H' and FISTURU='%1' order by TARIH desc");
    alinanSip.SQL = sip.arg(QStringLiteral("Alınan"));
    verilenSip.SQL = sip.arg(QStringLiteral("Verilen"));

    // The steps are prepared before the base shows the form; the field settings, columns and
    // handlers below need the step fields to exist.
    m_adim->prepare(db);
    TForm1::MasterShow();
    setWindowTitle(declaration().caption);
    m_adim->follow();
    for (const char* f : {"REFNO", "PRJNO"})
        if (Field* x = adimlar.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    m_adim->shapeGrid(*DBGrid2);
    DBGrid2->setDataSet(&adimlar);
    // The grid starts read-only; dSourceStateChange opens it while the project is being edited.
    DBGrid2->setEditable(false);
    // The name is a string literal, so the handler can keep the pointer after this loop has ended.
    for (const char* f : {"DURUMKOD", "ILGILI"})
        if (DBGrid2->columnOf(QLatin1String(f)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(f), [this, f] {
                if (qstrcmp(f, "DURUMKOD") == 0) DurumKodButton();
                else IlgiliButton();
            });
    // A step's description shows as the note icon, a step without one as an empty cell; it is
    // not typed over in the grid: a double click on it opens the description editor.
    DBGrid2->setColumnImageWhenSet(QStringLiteral("ACIKLAMA2"), {-1, QStyle::SP_FileDialogContentsView});
    DBGrid2->model()->ReadOnlyFields.insert(QStringLiteral("ACIKLAMA2"));

    // The other page from its own screen design on the project's data source
    QString ekle, zorunlu;
    u4EkranYap(this, QStringLiteral("0662"), &dSource, TabDiger, ekle, zorunlu, false);

    // Field handlers
    for (const char* f : {"TAHBASTAR", "TAHBITTAR", "BASTAR", "BITTAR"})
        if (Field* x = tekproje.FindField(QLatin1String(f))) x->OnChange = [this](Field&) {
            // Days are recalculated just for changes made during editing, not while records are
            // being loaded or the form is still being set up.
            if (m_ready && !m_yukleniyor && duzenleniyor(tekproje)) gunHesapla();
        };
    // The project and its steps share one percentage check, run before the new value is accepted.
    if (Field* x = tekproje.FindField(QStringLiteral("ISYUZDE"))) x->OnValidate = [](Field& f) { yuzdeKontrol(f.value()); };
    if (Field* x = adimlar.FindField(QStringLiteral("ISYUZDE"))) x->OnValidate = [](Field& f) { yuzdeKontrol(f.value()); };
    // Builds a handler that refuses an unknown code. The strings are captured by value, because
    // the handler runs long after this function has returned.
    const auto kodKontrol = [](const QString& tablo, const QString& alan, const QString& kosul, const QString& deger) {
        return [=](Field& f) {
            const QString kod = f.asString();
            // Clearing the code is allowed and needs no lookup.
            if (kod.trimmed().isEmpty()) return;
            QString sonuc;
            u4KodKontrol(tablo, alan, kosul, deger, QString(), QStringLiteral("0"), kod, sonuc);
            // A result of "0" means that the code was not accepted, so the change is aborted.
            if (sonuc == QLatin1String("0")) Abort();
        };
    };
    // The same code group limits the list that DurumKodButton offers, so a picked code also passes
    // this check.
    if (Field* x = adimlar.FindField(QStringLiteral("DURUMKOD")))
        x->OnValidate = kodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"),
                                   QStringLiteral("TEKPRJHDRM"));
    if (Field* x = adimlar.FindField(QStringLiteral("ILGILI")))
        x->OnValidate = kodKontrol(QStringLiteral("PERS"), QStringLiteral("PKODU"), QString(), QString());
    for (const char* f : {"PROJEACIK", "PRJNO"})
        if (Field* x = tekproje.FindField(QLatin1String(f))) x->OnChange = [this](Field&) {
            // The icon follows the description as it is typed, once the form is ready.
            if (m_ready) notIsareti();
        };
    if (Field* x = tekproje.FindField(QStringLiteral("KODU"))) x->OnChange = [this](Field&) {
        if (!m_ready) return;
        // kart holds just the customer of the current project, so a new code needs the query run
        // again; the contact columns read from it.
        kart.Close();
        kart.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
        kart.Open();
    };

    // Open orders need the old order module's right
    if (!u4ModulYetkiKontrol(QStringLiteral("M_SIP_ESKI"), false)) {
        // Removing a tab does not delete its page. The grids on it stay valid, so siparis_refresh
        // can go on filling their lists.
        PageDetay->removeTab(PageDetay->indexOf(tsAlinanSip));
        PageDetay->removeTab(PageDetay->indexOf(tsVerilenSip));
        tsAlinanSip->hide();
        tsVerilenSip->hide();
    }
    for (auto [g, layout] : {std::pair{grdAlinan, "L_SIPDET"}, std::pair{grdVerilen, "L_SIPDET"},
                             std::pair{grdAktivite, "L_GORUSMELER"}}) {
        GridDef s;
        QString b, a;
        u4ListeSahaYapBag(&s, QLatin1String(layout), b, a, db);
        if (!s.columns.isEmpty()) g->setGridDef(s);
    }
    grdTeklif->setDataSet(&teklifler);
    grdAlinan->setDataSet(&alinanSip);
    grdVerilen->setDataSet(&verilenSip);
    grdAktivite->setDataSet(&aktiviteler);

    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, kPRJNO))) e->setDecimals(0);
    if (QWidget* kod = u4EkranKontrolBul(GirisPaneli, QStringLiteral("PRJKOD"))) {
        // The position is taken from the code field's geometry, which is relative to that field's
        // parent, so the icon must have the same parent. Changing the parent also hides it until
        // notIsareti decides.
        imgNot->setParent(kod->parentWidget());
        imgNot->move(kod->geometry().right() + 1, kod->geometry().top());
    }
    if (btnDropDown->isHidden()) placeOperationsButton();
    // Moving to another project reloads its details. The loading flag stops a scroll raised during
    // that reload from starting a second one.
    tekproje.AfterScroll = [this](DataSet&) {
        if (m_ready && !m_yukleniyor) detay_refresh();
    };
    // This must come before the next call: dSourceStateChange and detay_refresh return early while
    // the flag is off.
    m_ready = true;
    dSourceStateChange();
    if (!listTabVisible()) notIsareti();
    // When the list page is shown first, the details wait until the entry page is opened, unless a
    // new record was asked for.
    if (!listTabVisible() || YeniKayitModu) detay_refresh();
}

void Tftekproje::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageDetay->setCurrentWidget(tsAdimlar);
    // A new record has had its details refreshed already in dSetNewRecord.
    if (!YeniKayitModu) detay_refresh();
    try {
        // The PRJDETAY setting chooses the first page. If it cannot be read, the error is ignored
        // and the steps page chosen above stays in front.
        const QString p = u4ParamOku(QStringLiteral("PRJDETAY"));
        if (p == QLatin1String("Aktivite")) PageDetay->setCurrentWidget(tsAktivite);
        else PageDetay->setCurrentWidget(tsAdimlar);
    } catch (...) {
    }
}

// --- Details --------------------------------------------------------------------------------

void Tftekproje::listeAc(QueryDataSet& q)
{
    // Until MasterShow has given the query a connection there is nothing to run it on.
    if (!q.Connection) return;
    q.Close();
    // The query is closed before its parameter changes, so the rows read next belong to the
    // current project.
    q.Parameters = {{kPRJNO, prjNo()}};
    q.Open();
}

// Reloads the quotations where their table exists; the document panel is refreshed in either case.
void Tftekproje::teklif_refresh()
{
    if (Baglanti && Baglanti->tableExists(QStringLiteral("TEKLIF"))) listeAc(teklifler);
    DokYonet1->Yenile();
}

// Both order lists read the same table, so one test covers them.
void Tftekproje::siparis_refresh()
{
    if (!Baglanti || !Baglanti->tableExists(QStringLiteral("SIPH"))) return;
    listeAc(alinanSip);
    listeAc(verilenSip);
}

void Tftekproje::Aktivite_Refresh()
{
    if (Baglanti && Baglanti->tableExists(QStringLiteral("GORUSMELER"))) listeAc(aktiviteler);
}

void Tftekproje::notIsareti()
{
    // An empty table shows no note, except while the first record is being entered.
    const QString d = tekproje.Active() && !(tekproje.IsEmpty() && !duzenleniyor(tekproje)) ? text("PROJEACIK") : QString();
    // The description is rich text, so it is reduced to plain text first. A description with
    // formatting but no words then counts as empty.
    imgNot->setVisible(!rtfPlainText(d).trimmed().isEmpty());
}

// Reloads everything that depends on the current project: steps, customer, hours, lists and the
// note icon. It does nothing until MasterShow has finished.
void Tftekproje::detay_refresh()
{
    if (!m_ready || !tekproje.Active()) return;
    m_yukleniyor = true;
    // This small guard switches the loading flag off on each way out, including an exception in
    // one of the queries.
    struct Son {
        bool& b;
        ~Son() { b = false; }
    } son{m_yukleniyor};
    // Step changes left over from another record are dropped here, but those of a project still
    // being edited are kept.
    if (adimlar.Active() && adimlar.CachedUpdates && adimlar.UpdatesUncommitted() && !duzenleniyor(tekproje))
        adimlar.CancelUpdates();
    m_adim->refresh();
    kart.Close();
    kart.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    kart.Open();
    // The hours are totals per project and take no parameter, so a refresh is enough to bring in
    // newly entered time.
    if (calsaat.Connection) calsaat.Refresh();
    // The controls showing lookup values are reset, since those values can change without the
    // project record itself changing. A field that the screen design leaves out is skipped.
    for (const char* name : {"FIRMA", "TELEFON", "FAX", "EMAIL", "CALSAAT"})
        for (QWidget* page : {GirisPaneli, TabDiger})
            if (auto* c = dynamic_cast<DataAware*>(u4EkranKontrolBul(page, QLatin1String(name)))) c->link().reset();
    teklif_refresh();
    siparis_refresh();
    Aktivite_Refresh();
    notIsareti();
}

// Fills the planned and the actual duration from their pairs of dates. A start on 1 March and an
// end on 11 March give 10; if either date is missing, the duration becomes null.
void Tftekproje::gunHesapla()
{
    const auto set = [this](const char* to, const char* bas, const char* bit) {
        Field* f = tekproje.FindField(QLatin1String(to));
        if (!f) return;
        f->setValue(gunFarki(tekproje.FieldByName(QLatin1String(bas)), tekproje.FieldByName(QLatin1String(bit))));
    };
    set("TAHGUN", "TAHBASTAR", "TAHBITTAR");
    set("GUN", "BASTAR", "BITTAR");
}

// --- The record -----------------------------------------------------------------------------

void Tftekproje::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    // The number must be set before detay_refresh, which uses it to select the details; a new
    // number gives empty lists.
    tekproje.FieldByName(kPRJNO).setValue(
        u4NumaraAlBag(QStringLiteral("TEKPRJNO"), QStringLiteral("TEKPROJE"), kPRJNO, *Baglanti));
    detay_refresh();
}

void Tftekproje::saveQuestions()
{
    TForm1::saveQuestions();
    // A step still being typed is checked before the save starts.
    DBGrid2->commitEditor();
    // Posting runs the step's BeforePost check, so a wrong finished mark stops the save here.
    if (duzenleniyor(adimlar)) adimlar.Post();
}

void Tftekproje::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    // The durations are worked out once more, so the stored values match the dates however these
    // were set.
    gunHesapla();
    // The open step is posted into the cache first; otherwise ApplyUpdates would write the other
    // steps without it.
    if (duzenleniyor(adimlar)) adimlar.Post();
    // The steps go in the project's transaction.
    if (adimlar.Active() && adimlar.UpdatesPending()) adimlar.ApplyUpdates();
}

void Tftekproje::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    if (cycle().loading()) return;
}

void Tftekproje::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    if (adimlar.Active()) {
        // The step being typed is given up first and then the cached ones, so the refresh below
        // starts from the stored steps.
        if (duzenleniyor(adimlar)) adimlar.Cancel();
        adimlar.CancelUpdates();
    }
    detay_refresh();
}

void Tftekproje::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    Database& db = *Baglanti;
    // The number is taken while the record is still there and is used for all the statements
    // below.
    const Params p{{kPRJNO, prjNo()}};
    // Inside the delete's transaction: the project's own rows, then the links of its lines.
    for (const char* sql : {"delete from TEKPROJEH where PRJNO=:PRJNO", "delete from TEKPRJPLN where PRJNO=:PRJNO",
                            "delete from TEKPRJSH where PRJNO=:PRJNO", "update SIPH set PRJNO=0 where PRJNO=:PRJNO",
                            "update TEKHAR set PRJNO=0 where PRJNO=:PRJNO"}) {
        const QString s = QLatin1String(sql);
        // Picks the table name out of the statement by counting words from 0: "delete from
        // TEKPROJEH" has it at 2, "update SIPH" at 1. A new statement must keep one of these two
        // forms.
        const QString tablo = s.section(u' ', s.startsWith(QLatin1String("delete")) ? 2 : 1, s.startsWith(QLatin1String("delete")) ? 2 : 1);
        // A table that this database lacks is skipped, so it cannot make the delete fail.
        if (db.tableExists(tablo)) db.exec(s, p);
    }
}

void Tftekproje::dSetAfterDelete()
{
    TForm1::dSetAfterDelete();
    // Cached steps of the deleted project must not be written by a later save.
    if (adimlar.Active()) adimlar.CancelUpdates();
    detay_refresh();
}

void Tftekproje::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    if (!m_ready) return;
    // Steps can be changed just while the project is being edited, because they are saved along
    // with it.
    const bool edit = duzenleniyor(tekproje);
    btnSatirIptal->setEnabled(edit);
    btnAciklamaEditor->setEnabled(edit);
    pnlAdim->setEnabled(edit);
    DBGrid2->setEditable(edit);
    // A project being entered is not stored yet, so no quotation or order may be started for its
    // number.
    const bool yeni = tekproje.State() == DataSetState::Insert;
    btnYeniTeklif->setEnabled(!yeni);
    btnYeniSipA->setEnabled(!yeni);
    btnYeniSipV->setEnabled(!yeni);
}

// Steps waiting in the cache count as unsaved work even when the project record itself has not
// changed.
bool Tftekproje::unsavedChanges()
{
    if (adimlar.Active()) {
        adimlar.UpdateRecord();
        if (adimlar.Modified() || adimlar.UpdatesPending()) return true;
    }
    return TForm1::unsavedChanges();
}

bool Tftekproje::FormClose()
{
    // The base may refuse to close. The step changes are dropped and the Gantt window closed just
    // after it has agreed.
    if (!TForm1::FormClose()) return false;
    if (adimlar.Active()) adimlar.CancelUpdates();
    if (gantt) gantt->close();
    return true;
}

void Tftekproje::resizeEvent(QResizeEvent* e)
{
    TForm1::resizeEvent(e);
    // The detail pages grow with the window but keep at least 200 pixels: a height of 700 gives
    // 335, and below 565 the minimum applies. A resize can arrive before the pages exist, hence
    // the test.
    if (PageDetay) PageDetay->setMinimumHeight(std::max(200, height() - 365));
}

// --- Step grid ------------------------------------------------------------------------------

void Tftekproje::btnSatirIptalClick()
{
    if (!duzenleniyor(tekproje) || !adimlar.Active()) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // A step that was never posted is cancelled. A posted one is deleted in the cache, so
    // cancelling the project brings it back.
    if (adimlar.State() == DataSetState::Insert) adimlar.Cancel();
    else if (!adimlar.IsEmpty()) adimlar.Delete();
}

// Lets the user pick a step's status code from a list.
void Tftekproje::DurumKodButton()
{
    Field& f = adimlar.FieldByName(QStringLiteral("DURUMKOD"));
    QString sonuc = f.asString();
    u4listAc(QStringLiteral("OKOD"), QStringLiteral("falan='TEKPRJHDRM'"), QStringLiteral("OKOD"), QStringLiteral("OKOD"),
             QString(), QString(), &adimlar, f.asString(), QString(), QString(), sonuc);
    // An empty or unchanged choice ends here, so the step is not marked as changed for nothing.
    if (sonuc.trimmed().isEmpty() || sonuc == f.asString()) return;
    // The field can be set just in a row being edited or added; an empty grid gets a new row.
    if (adimlar.State() == DataSetState::Browse) adimlar.IsEmpty() ? adimlar.Append() : adimlar.Edit();
    f.setValue(sonuc);
}

// Works like DurumKodButton, but picks from the personnel table without an extra condition.
void Tftekproje::IlgiliButton()
{
    Field& f = adimlar.FieldByName(QStringLiteral("ILGILI"));
    QString sonuc = f.asString();
    u4listAc(QStringLiteral("PERS"), QString(), QStringLiteral("PKODU"), QStringLiteral("PKODU"), QString(), QString(),
             &adimlar, f.asString(), QString(), QString(), sonuc);
    if (sonuc.trimmed().isEmpty() || sonuc == f.asString()) return;
    if (adimlar.State() == DataSetState::Browse) adimlar.IsEmpty() ? adimlar.Append() : adimlar.Edit();
    f.setValue(sonuc);
}

void Tftekproje::btnAciklamaEditorClick()
{
    if (!duzenleniyor(tekproje) || !adimlar.Active()) return;
    // Without any step there is no row to hold the text, unless a first one is just being entered.
    if (adimlar.IsEmpty() && !duzenleniyor(adimlar)) return;
    // The editor gets the step data set and the field name, so it works on the current step
    // directly.
    teklif_RichEditAc({.ek = {{QStringLiteral("Veri"), datasetOption(adimlar)},
                              {QStringLiteral("AlanAdi"), QStringLiteral("ACIKLAMA2")},
                              {QStringLiteral("MemoModu"), true}}});
}

void Tftekproje::btnGanttClick()
{
    // An existing Gantt window is brought to the front again instead of a second one being opened.
    if (!gantt) gantt = ganttGrafikAc(this);
    gantt->show();
    gantt->raise();
}

// --- Detail tabs ----------------------------------------------------------------------------

void Tftekproje::btnTeklifAcClick()
{
    if (!teklifler.Active() || teklifler.IsEmpty()) return;
    const double fisno = alanSayi(teklifler, "FISNO");
    // A number of 0 means that no quotation could be read from the row.
    if (fisno <= 0) return;
    // The quotation is selected by its number and opened with the kind stored in its row.
    teklifAc(false, false, QStringLiteral("FISNO=") + sayi(fisno), prjNo(), QStringLiteral("1"), QString(),
             session().OturumTarihi, this, teklifler.FieldByName(QStringLiteral("FISTURU")).asString());
}

void Tftekproje::btnYeniTeklifClick()
{
    // The same condition disables the button in dSourceStateChange; it is repeated for calls that
    // come another way.
    if (tekproje.State() == DataSetState::Insert) return;
    teklifAc(false, true, QString(), prjNo(), QString(), text("KODU"), session().OturumTarihi, this,
             QStringLiteral("Verilen"));
}

void Tftekproje::sipAc(bool Alinan)
{
    // The flag picks the list here and the order kind below, and the two must agree.
    QueryDataSet& q = Alinan ? alinanSip : verilenSip;
    if (!q.Active() || q.IsEmpty()) return;
    const double sipno = alanSayi(q, "SIPNO");
    if (sipno <= 0) return;
    siparisAc(false, false, false, sipno, QString(), this, prjNo(),
              Alinan ? QStringLiteral("Alınan") : QStringLiteral("Verilen"), false);
}

void Tftekproje::yeniSip(bool Alinan)
{
    if (tekproje.State() == DataSetState::Insert) return;
    // There is no order number yet, so 0 is passed, together with the project's customer and
    // number.
    siparisAc(true, false, false, 0, text("KODU"), this, prjNo(),
              Alinan ? QStringLiteral("Alınan") : QStringLiteral("Verilen"), false);
}

void Tftekproje::btnYeniAktiviteClick()
{
    // The new activity starts with the project's number and customer code already given.
    gorusmelerAc(false, true, QString(), 0, QString(), QString(), QString(), this, 0, prjNo(), 0, 0, 0, 0, QString(),
                 text("KODU"));
}

void Tftekproje::aktiviteAc()
{
    if (!aktiviteler.Active() || aktiviteler.IsEmpty()) return;
    // Opens the selected activity by its number, along with the project it belongs to.
    gorusmelerAc(false, false, QStringLiteral("GORUSNO=") + sayi(alanSayi(aktiviteler, "GORUSNO")), 0, QString(),
                 QString(), QString(), this, 0, prjNo(), 0, 0, 0, 0, QStringLiteral("1"), text("KODU"));
}

// --- Pop-up ---------------------------------------------------------------------------------

void Tftekproje::CariKart1Click()
{
    const QString kodu = text("KODU");
    // Without a customer code there is no card to open.
    if (kodu.trimmed().isEmpty()) return;
    openDeclaredForm(
        QStringLiteral("Tfcarikart2"),
        oneRecord(QStringLiteral("KODU"), kodu,
                  {.kod = kodu, .owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

// Opens a report limited to the current project. Ek is added as it stands, so it must bring its
// own " and": for STOKHAR and project 25 the condition becomes STOKHAR.PRJNO='25' and GC='G'.
void Tftekproje::projeRaporu(const QString& Rapor, const QString& Modul, const QString& Tablo, const QString& Ek)
{
    // Without a project the condition would ask for number 0, so no report is opened.
    if (!tekproje.Active() || tekproje.IsEmpty()) return;
    // The reports join the project card too: the number is named with its table.
    mrsshwAc(Rapor, Modul, projeKosulu(Tablo + QStringLiteral(".PRJNO")) + Ek);
}

void Tftekproje::PrjCariHar1Click()
{
    // The listing reads the movements of the project through its view; nothing is built here.
    projeRaporu(QStringLiteral("R_TEKPRJ_MASRAF"), QStringLiteral("M_TEKPRJ_MASRAF"), QStringLiteral("TEKPROJEMASRAF"),
                QString());
}

void Tftekproje::PrjCalisma1Click()
{
    if (!tekproje.Active() || tekproje.IsEmpty()) return;
    // The condition names the table of the lines, because the hours are recorded there per
    // project.
    mrsshwAc(QStringLiteral("R_TEKPRJSM_LISTE"), QStringLiteral("M_TEKPRJSM_LISTE"), projeKosulu(QStringLiteral("TEKPRJSH.PRJNO")));
}

void Tftekproje::PrjOzet1Click()
{
    if (!tekproje.Active() || tekproje.IsEmpty()) return;
    projeOzetYazdir(*Baglanti, prjNo(), this);
}

// Catches Ctrl+Delete in the steps grid and treats it as the cancel-row button. Returning true
// keeps the key from the grid; other events go to the base.
bool Tftekproje::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            runGuarded([this] { btnSatirIptalClick(); });
            return true;
        }
    }
    return TForm1::eventFilter(o, e);
}

// --- Opener ---------------------------------------------------------------------------------

namespace {

// The owner is the calling form the card tells, not the window's parent.
Tftekproje* projeAc(const FormOptions& o)
{
    return openForm<Tftekproje>(
        {.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre, .parametreler = o.parametreler, .liste = o.liste},
        [&](Tftekproje& f) { f.CagiranForm = o.owner; });
}

} // namespace

// Packs its arguments into the options that projeAc takes, so a direct call and the declared form
// open the card the same way.
Tftekproje* tekprojeAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& ListeSecenek)
{
    return projeAc({.sorgu = SorguModu, .yeni = YeniKayit, .filtre = SabitFiltre, .liste = ListeSecenek, .owner = Sahip});
}

// Closes the window on Escape and reports the key as handled. For other keys it returns false, and
// the caller goes on with its own handling.
bool projePenceresiTusu(QWidget* Pencere, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) return false;
    e->accept();
    Pencere->close();
    return true;
}

bool projeSorgusu(const QString& Baslik, QString& Kosul, QString& Top)
{
    return u4SorguEkrani(QStringLiteral("TEKPROJE"), Baslik, Kosul, Top);
}

// Registers the card with its opener, so it can also be opened through its declaration.
void declareTekproje()
{
    declareForm(DeclaredForm{Tftekproje::declaration(), [](const FormOptions& o) -> QWidget* { return projeAc(o); }, {}});
}

} // namespace vx
