/*
 * Runs the entry form of customer activities: a GORUSMELER row with its products, documents and
 * description, and the printing and conversions that start from it. The products live in the
 * memory dataset promosyon; prm_yukle fills it and prm_kaydet writes it back during the save.
 * detay_refresh renews everything shown beside the row. m_ready holds the change handlers back
 * until MasterShow is nearly done, and m_detayYukleniyor silences them while code fills the
 * fields. Callers enter through aktiviteAc, and FormClose tells the caller which activity to show.
 */
#include "crm/gorusmeler.h"

#include "accounts/carikart2.h"
#include "accounts/sublist.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/rtfreader.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/calendartext.h"
#include "framework/accountcardowner.h"
#include "framework/aktivitesahibi.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dbrichedit.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/icons.h"
#include "framework/ilksutun.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "reporting/formyazdir.h"
#include "service/btakip.h"
#include "stockdocs/irsaliye.h"
#include "framework/bellektablosu.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

// Serves as field name, as number sequence and as the REFFTUR value of stored reminders, so a
// change here would also cut the link to existing UYARI rows.
const QString kGORUSNO = QStringLiteral("GORUSNO");

QString param(const char* name)
{
    return u4ParamOku(QLatin1String(name));
}

// Writes a key held as double without decimals or exponent: 1234567 gives "1234567". The log
// conditions and the NOTYAZ key are built from it.
QString sayi(double v)
{
    return QString::number(v, 'f', 0);
}

} // namespace

const FormDeclaration& Tfgorusmeler::declaration()
{
    // Built once, on the first call. declareGorusmeler works on a copy, so the menu openings added
    // there do not show up here.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfgorusmeler"),
                                   .table = QStringLiteral("GORUSMELER"),
                                   .module = QStringLiteral("M_PZR_AKTBILGI"),
                                   .screen = QStringLiteral("0082"),
                                   .caption = QStringLiteral("Görüşme/Aktivite"),
                                   .returnField = QString(),
                                   .queryFirst = true,
                                   .newRecordTables = {}};
    return d;
}

// The lookup queries start without a connection. addLookups gives one to those whose table exists,
// and the refresh methods skip the others.
Tfgorusmeler::Tfgorusmeler(QWidget* parent)
    : TForm1(parent), gorusmeler(nullptr, QStringLiteral("GORUSMELER")),
      kart(nullptr, QStringLiteral("select * from KART where KODU=:KODU")),
      pazprjm(nullptr, QStringLiteral("select PAZPRJMNO,PROJEADI from PAZPRJM where PAZPRJMNO=:NO")),
      teklifq(nullptr, QStringLiteral("select FISNO,EVRAKNO from TEKLIF where FISNO=:NO")),
      firsatq(nullptr, QStringLiteral("select FISNO,EVRAKNO from FIRSAT where FISNO=:NO")),
      tekproje(nullptr, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE where PRJNO=:NO"))
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Müşteri Görüşme Takibi"));
    useLiveMaster(gorusmeler);
    // What the caller is positioned on when the form closes.
    gorusmeler.BeforeClose = [this](DataSet& d) {
        // Taken before the dataset closes, because number() returns 0 once it is inactive.
        // FormClose reads the value afterwards.
        m_ekrandaki = d.Active() && !d.IsEmpty() ? number("GORUSNO") : 0;
    };

    // The field names are also the column names of STOKHAR_PRM: prm_yukle reads each field from
    // its query by name. A field added here must also go into that SELECT, and into the INSERT of
    // prm_kaydet if it is to be stored.
    promosyon.addField(QStringLiteral("REFNO"), u'F').DisplayLabel = QStringLiteral("Ref.No");
    promosyon.addField(QStringLiteral("PRMREFNO"), u'F').DisplayLabel = QStringLiteral("Görüşme No");
    promosyon.addField(QStringLiteral("URUN"), u'V', 30).DisplayLabel = QStringLiteral("Ürün");
    promosyon.addField(QStringLiteral("ADET"), u'F').DisplayLabel = QStringLiteral("Adet");
    promosyon.addField(QStringLiteral("PRM"), u'C', 1).DisplayLabel = QStringLiteral("Prm");
    promosyon.FieldByName(QStringLiteral("ADET")).DisplayFormat = QStringLiteral("0.##");
    promosyon.Open();
    // A row draws its number as it starts: an abandoned row leaves a gap.
    promosyon.OnNewRecord = [this](DataSet& d) {
        d.FieldByName(QStringLiteral("REFNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("PRMREFNO"), QStringLiteral("STOKHAR_PRM"), QStringLiteral("REFNO"),
                                    *Baglanti));
        // The activity already has its number at this point, since dSetNewRecord draws it when the
        // record starts.
        d.FieldByName(QStringLiteral("PRMREFNO")).setValue(number("GORUSNO"));
        d.FieldByName(QStringLiteral("ADET")).setValue(1);
        d.FieldByName(QStringLiteral("PRM")).setValue(QStringLiteral("H"));
    };
    promosyon.FieldByName(QStringLiteral("URUN")).OnValidate = [this](Field&) {
        // Rows read from the table are not checked again, so a product that no longer exists does
        // not stop an old activity from loading.
        if (!m_detayYukleniyor) urunKontrol();
    };
    buildPages();
    buildMenu();
    promosyon.BeforeInsert = [this](DataSet& d) { ilkSutunaGit(*DBGrid2, d); };
    // Product rows are not part of the master record, so their changes are noted separately.
    // unsavedChanges adds this flag to the answer of the base class.
    const auto degisti = [this](DataSet&) {
        if (!m_detayYukleniyor) m_urunDegisti = true;
    };
    promosyon.AfterPost = degisti;
    promosyon.AfterDelete = degisti;
}

Tfgorusmeler::~Tfgorusmeler()
{
    // promosyon is a member and is destroyed before the child grid, so the grid must let go of it
    // first.
    DBGrid2->setDataSet(nullptr);
}

// A closed dataset or a missing field gives an empty string, which lets callers ask without
// testing first.
QString Tfgorusmeler::text(const char* field) const
{
    const Field* f = gorusmeler.Active() ? gorusmeler.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// Closed dataset, missing field and null all give 0. The callers read 0 as "no link" or "no
// activity".
double Tfgorusmeler::number(const char* field) const
{
    const Field* f = gorusmeler.Active() ? gorusmeler.FindField(QLatin1String(field)) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

void Tfgorusmeler::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    // Under the entry controls: the products and the documents of the activity.
    PageDetay = new QTabWidget(TabSheet1);
    PageDetay->setObjectName(QStringLiteral("PageDetay"));
    tsUrunler = new QWidget;
    tsUrunler->setObjectName(QStringLiteral("tsUrunler"));
    PageDetay->addTab(tsUrunler, QStringLiteral("Tanıtılan Ürünler"));
    auto* ul = new QVBoxLayout(tsUrunler);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    btnUrunSil = new QToolButton(tsUrunler);
    btnUrunSil->setObjectName(QStringLiteral("btnUrunSil"));
    btnUrunSil->setText(QStringLiteral("Ürün Sil"));
    btnUrunSil->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnUrunSil->setIcon(btnUrunSil->style()->standardIcon(QStyle::SP_TrashIcon));
    bar->addWidget(btnUrunSil);
    bar->addStretch(1);
    ul->addLayout(bar);
    DBGrid2 = new DataGrid(tsUrunler);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    ul->addWidget(DBGrid2, 1);
    tsDokYonet = new QWidget;
    tsDokYonet->setObjectName(QStringLiteral("tsDokYonet"));
    PageDetay->addTab(tsDokYonet, QStringLiteral("Döküman Yönetimi"));
    auto* dl = new QVBoxLayout(tsDokYonet);
    dl->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &gorusmeler;
    // The two lists are paired by position, so they must keep the same order and length.
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("GORUSNO;KODU");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("GORUSNO;KODU");
    dl->addWidget(DokYonet1);
    PageDetay->setMinimumHeight(130);
    if (auto* l = qobject_cast<QBoxLayout*>(TabSheet1->layout())) {
        // The detail pages take the spare height. Stretch 0 for the first item keeps the entry
        // controls from growing with the window.
        l->addWidget(PageDetay, 1);
        l->setStretch(0, 0);
    }

    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    auto* al = new QVBoxLayout(tsAciklama);
    al->setContentsMargins(0, 0, 0, 0);
    reGorusDetay = new DBRichEdit(tsAciklama);
    reGorusDetay->setObjectName(QStringLiteral("reGorusDetay"));
    reGorusDetay->setDataSource(&dSource);
    reGorusDetay->setDataField(QStringLiteral("GORUSDETAY"));
    al->addWidget(reGorusDetay);

    // Created hidden. MasterShow places it beside the account code and notIsareti decides whether
    // it shows.
    imgNot = new QLabel(this);
    imgNot->setObjectName(QStringLiteral("imgNot"));
    imgNot->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    imgNot->setToolTip(QStringLiteral("Açıklama"));
    imgNot->setFixedSize(18, 18);
    imgNot->hide();

    connect(btnUrunSil, &QToolButton::clicked, this, guarded([this] { btnUrunSilClick(); }));
    // Ctrl+Delete is caught in two places: the event filter sees it while the view has the focus,
    // OnEditKeyDown while a cell editor is open. In the second case the typed text is committed
    // first, so that the question and the removal act on a finished cell.
    DBGrid2->view()->installEventFilter(this);
    DBGrid2->OnEditKeyDown = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete || !(e->modifiers() & Qt::ControlModifier)) return false;
        DBGrid2->commitEditor();
        btnUrunSilClick();
        return true;
    };
}

void Tfgorusmeler::buildMenu()
{
    ppGorusme = addOperationsMenu("ppGorusme", sbIslemler);
    // The actions are kept in members because MasterShow later hides the conversions the user has
    // no right to and, for other kinds of activity, the Word entry.
    auto entry = [this](const char* caption, const QKeySequence& key, std::function<void()> run, const char* name) {
        QAction* a = addOperation(ppGorusme, caption, key, std::move(run));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    CariKart1 = entry("Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); }, "CariKart1");
    EPostaGoruntule1 = entry("E-Posta Görüntüle", QKeySequence(), [this] { EPostaGoruntule1Click(); }, "EPostaGoruntule1");
    FormBas1 = entry("Form Bas", QKeySequence(Qt::Key_F4), [this] { FormBas1Click(); }, "FormBas1");
    WordDokumu1 = entry("Word Dökümü", QKeySequence(Qt::Key_F12), [this] { WordDokumu1Click(); }, "WordDokumu1");
    ppGorusme->addSeparator();
    TeklifGecis1 = entry("Teklif Geçiş", QKeySequence(Qt::ALT | Qt::Key_F7), [this] { Teklif_Ekle(); }, "TeklifGecis1");
    SiparisGecis1 = entry("Sipariş Geçiş", QKeySequence(Qt::CTRL | Qt::Key_F7), [this] { Siparis_Ekle(); }, "SiparisGecis1");
    IrsaliyeGecis1 = entry("İrsaliye Geçiş", QKeySequence(Qt::Key_F7),
                           [this] { irsaliye_ekle(QStringLiteral("Satış")); }, "IrsaliyeGecis1");
    KonsinyeIrsaliyeGecis1 = entry("Konsinye İrsaliye Geçiş", QKeySequence(),
                                   [this] { irsaliye_ekle(QStringLiteral("Konsinye çıkış")); }, "KonsinyeIrsaliyeGecis1");
    ppGorusme->addSeparator();
    FormDizayn1 = entry("Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { FormDizayn1Click(); }, "FormDizayn1");
    GirisPaneli->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GirisPaneli, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppGorusme->popup(GirisPaneli->mapToGlobal(p)); }));
}

// --- Set-up -----------------------------------------------------------------------------

void Tfgorusmeler::AnahtarAlanlariAyarla()
{
    AnahtarAlanlar = QStringList{kGORUSNO};
}

void Tfgorusmeler::adjustPolicy(RecordCyclePolicy& p)
{
    // The activity row is locked from the start of an edit to its save, cancel, delete or
    // close; the revision copies are written by the handlers, in their order.
    p.locks = true;
    p.revisionCopy = false;
}

void Tfgorusmeler::addLookups(Database& db)
{
    auto lookup = [this, &db](const char* name, const char* label, int size, const char* key, QueryDataSet& from,
                              const char* table, const char* fromKey, const char* result) {
        // A missing table means no lookup field and a query without connection. kartRefresh and
        // lookupsRefresh test the connection for this reason.
        if (!db.tableExists(QLatin1String(table))) return;
        from.Connection = &db;
        Field& f = gorusmeler.addLookupField(QLatin1String(name), u'V', size, QLatin1String(key), &from,
                                             QLatin1String(fromKey), QLatin1String(result));
        f.DisplayLabel = QString::fromUtf8(label);
        f.ReadOnly = true;
    };
    // FIRMA and TELEFON share the one kart query. In the other rows a number leads to a name:
    // TEKLIFNO 125 shows the EVRAKNO of the TEKLIF row whose FISNO is 125.
    lookup("FIRMA", "Adı", 150, "KODU", kart, "KART", "KODU", "FIRMA");
    lookup("TELEFON", "Telefon", 150, "KODU", kart, "KART", "KODU", "TELEFON");
    lookup("PAZPRJADI", "Proje Adı", 50, "PAZPRJMNO", pazprjm, "PAZPRJM", "PAZPRJMNO", "PROJEADI");
    lookup("TEKLIFADI", "Teklif Adı", 50, "TEKLIFNO", teklifq, "TEKLIF", "FISNO", "EVRAKNO");
    lookup("FIRSATADI", "Fırsat Adı", 50, "FIRSATNO", firsatq, "FIRSAT", "FISNO", "EVRAKNO");
    lookup("PRJKOD", "Proje Adı", 100, "PRJNO", tekproje, "TEKPROJE", "PRJNO", "PRJKOD");
}

// Fields, lookups and the product grid are prepared before the base MasterShow runs; handlers and
// control settings follow it. m_ready is set near the end, so the field changes made on the way do
// not start the handlers.
void Tfgorusmeler::MasterShow()
{
    resize(780, 640);
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    gorusmeler.Connection = &db;
    // Product grid columns
    GridDef sekil;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&sekil, QStringLiteral("L_STOKHAR_PRM"), baslik, alanlar, db);
    DBGrid2->setGridDef(sekil);
    DBGrid2->setDataSet(&promosyon);
    // The grid starts read-only. dSourceStateChange opens it when the activity goes into edit.
    DBGrid2->setEditable(false);
    // Fields of the table, then the names looked up for the codes and numbers.
    if (gorusmeler.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, gorusmeler, db);
    // Skipped when FIRMA is already there, so that a further call does not add the lookup fields
    // twice.
    if (!gorusmeler.FindField(QStringLiteral("FIRMA"))) addLookups(db);
    for (const char* f : {"GORUSNO", "PAZPRJMNO", "TEKLIFNO", "FIRSATNO", "SIPNO", "SKREFNO", "PRJNO", "BTAKIPMNO",
                          "ROOT_REFNO", "MAILID"})
        if (Field* x = gorusmeler.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    // The product column's lookup and check
    DBGrid2->setColumnButton(QStringLiteral("URUN"), [this] { DBGrid2EditButtonClick(); });
    TForm1::MasterShow();
    setWindowTitle(QStringLiteral("Müşteri Görüşme Takibi"));
    for (const char* f : {"BASSAAT", "BITSAAT"})
        if (Field* x = gorusmeler.FindField(QLatin1String(f))) x->OnChange = [this](Field&) {
            // Loading a record also changes the time fields. Only a change during an edit may
            // write CALSAAT, otherwise merely showing a row would try to modify it.
            if (m_ready && !m_detayYukleniyor && !cycle().loading() && duzenleniyor(gorusmeler)) calismaSuresi();
        };
    if (Field* x = gorusmeler.FindField(QStringLiteral("GORUSDETAY")))
        x->OnChange = [this](Field&) {
            // The marker is display only, so it follows every change of the text, whether typed or
            // set by code.
            if (m_ready) notIsareti();
        };
    if (Field* x = gorusmeler.FindField(QStringLiteral("KODU")))
        x->OnChange = [this](Field&) {
            // The name and telephone come from kart, which must be queried again for the new code.
            if (m_ready && !m_detayYukleniyor) lookupsRefresh();
        };
    for (const char* f : {"PAZPRJMNO", "TEKLIFNO", "FIRSATNO", "PRJNO"})
        if (Field* x = gorusmeler.FindField(QLatin1String(f))) x->OnChange = [this](Field&) {
            // A changed link number needs its name fetched anew. While dSetNewRecord fills all the
            // links this stays quiet, and one refresh at the end covers them together.
            if (m_ready && !m_detayYukleniyor) lookupsRefresh();
        };

    // Rights of the conversions; the consignment waybill needs none.
    const std::pair<QAction*, const char*> haklar[] = {
        {IrsaliyeGecis1, "M_IRSALIYE"}, {SiparisGecis1, "M_SIP_ESKI"}, {TeklifGecis1, "M_TEKLIF"}};
    // Without the INS right a conversion loses both its menu entry and its key.
    for (const auto& [a, modul] : haklar)
        if (!u4AltYetkiKontrol(QLatin1String(modul), QStringLiteral("INS"), false)) {
            a->setVisible(false);
            a->setShortcut(QKeySequence());
        }
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("GORUSULEN"))))
        e->OnExit = [this, e] {
            // The person is checked against the account of the activity, and only in edit; leaving
            // the control while browsing asks nothing.
            if (duzenleniyor(gorusmeler)) u4YetkiliKodKontrol(*e, text("KODU"), QStringLiteral("0299"), this);
        };
    // Numbers are whole; the screen gives every number edit the amount decimals. The links
    // are shown left-aligned.
    for (const char* f : {"GORUSNO", "PAZPRJMNO", "TEKLIFNO", "FIRSATNO", "SIPNO", "PRJNO"}) {
        // The pointer is null when the screen does not contain the control. Both casts then give
        // null and the field is passed over.
        QWidget* w = u4EkranKontrolBul(GirisPaneli, QLatin1String(f));
        if (auto* e = qobject_cast<DBNumberEdit*>(w)) e->setDecimals(0);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && qstrcmp(f, "GORUSNO") != 0 && qstrcmp(f, "SIPNO") != 0)
            e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The entry controls keep their height above the products and documents.
    pnlArzGirisZemin->setMinimumHeight(300);
    // The note marker: right of the account code, at its top.
    if (QWidget* kodu = u4EkranKontrolBul(GirisPaneli, QStringLiteral("KODU"))) {
        // geometry() is relative to the parent of the KODU control, so the marker must share that
        // parent before it is moved.
        imgNot->setParent(kodu->parentWidget());
        imgNot->move(kodu->geometry().right() + 1, kodu->geometry().top());
    }
    imgNot->hide();
    // The shown activity decides the kind. With no row to look at, the kind the caller asked for
    // is used.
    const QString tur = gorusmeler.Active() && !gorusmeler.IsEmpty() ? text("AKTTUR") : VarsayilanAktTur;
    WordDokumu1->setVisible(tur == QLatin1String("S"));
    if (!WordDokumu1->isVisible()) WordDokumu1->setShortcut(QKeySequence());
    if (btnDropDown->isHidden()) placeOperationsButton();
    // Must come before the refresh below, because lookupsRefresh returns at once while this is
    // false.
    m_ready = true;
    // With the list in front the products and documents are not loaded yet; TabSheet1Show does
    // that when the entry page appears.
    if (!listTabVisible()) detay_refresh();
    else lookupsRefresh();
}

void Tfgorusmeler::qryAfterOpen()
{
    TForm1::qryAfterOpen();
    if (Field* f = qry ? qry->FindField(kGORUSNO) : nullptr) f->DisplayFormat = QStringLiteral("0");
}

void Tfgorusmeler::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageDetay->setCurrentWidget(tsUrunler);
    // prm_yukle replaces the product rows with the stored ones. In new-record mode that would
    // throw away products typed but not saved yet.
    if (!YeniKayitModu) detay_refresh();
}

void Tfgorusmeler::btnyeniClick()
{
    TForm1::btnyeniClick();
    // Follows the base call, so it overrides the products page that TabSheet1Show selects.
    PageDetay->setCurrentWidget(tsDokYonet);
}

// --- The detail area --------------------------------------------------------------------

void Tfgorusmeler::kartRefresh()
{
    // There is no connection when KART does not exist in this database.
    if (!kart.Connection) return;
    kart.Close();
    // Uses the code as it stands in the record, saved or not. The print methods call this first,
    // so that the account data fits the code on the screen.
    kart.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    kart.Open();
}

void Tfgorusmeler::lookupsRefresh()
{
    if (!m_ready) return;
    kartRefresh();
    const std::pair<QueryDataSet*, const char*> adlar[] = {
        {&pazprjm, "PAZPRJMNO"}, {&teklifq, "TEKLIFNO"}, {&firsatq, "FIRSATNO"}, {&tekproje, "PRJNO"}};
    for (const auto& [q, alan] : adlar) {
        if (!q->Connection) continue;
        q->Close();
        // An unset link gives 0 here. The query then finds no row with that number and the name
        // turns blank, instead of keeping the name of the previous activity.
        q->Parameters = {{QStringLiteral("NO"), number(alan)}};
        q->Open();
    }
    // Opening the queries again does not change the master record, so the controls showing
    // looked-up names are told to read their fields once more. Controls not on the screen are
    // skipped by the cast.
    for (const char* name : {"FIRMA", "TELEFON", "PAZPRJADI", "TEKLIFADI", "FIRSATADI", "PRJKOD"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

void Tfgorusmeler::prm_yukle()
{
    m_detayYukleniyor = true;
    // Resets the flag on every way out. If a failing query left it set, product checks and change
    // tracking would stay off.
    struct Son {
        bool& b;
        ~Son() { b = false; }
    } son{m_detayYukleniyor};
    // A row in the middle of an edit belongs to the old set and is dropped before the rows are
    // cleared.
    if (duzenleniyor(promosyon)) promosyon.Cancel();
    promosyon.DisableControls();
    {
        // Suspends the dataset's events for this block only, so that clearing and filling do not
        // run the handlers meant for the user's own changes.
        auto sessiz = promosyon.suspendEvents();
        promosyon.clearRows();
        // A record being inserted may still report empty, so the edit state is tested too.
        if (gorusmeler.Active() && (!gorusmeler.IsEmpty() || duzenleniyor(gorusmeler))) {
            Query q(*Baglanti, QStringLiteral("select REFNO,PRMREFNO,URUN,ADET,PRM from STOKHAR_PRM where "
                                              "PRMREFNO=:PRMREFNO order by REFNO"));
            q.bind(QStringLiteral("PRMREFNO"), number("GORUSNO"));
            q.exec();
            while (q.next()) {
                // Values are placed by field position but fetched by name, so the column order of
                // the SELECT does not matter.
                DataSet::Row r(promosyon.fieldCount());
                for (int i = 0; i < promosyon.fieldCount(); ++i) r[i] = q.value(promosyon.field(i).FieldName);
                promosyon.appendRow(r);
            }
        }
        promosyon.First();
    }
    promosyon.EnableControls();
    // The rows now equal the stored ones, so nothing is left to save.
    m_urunDegisti = false;
}

// Replaces all stored products of the activity: delete by number, then insert what is in memory.
// Of the rows 11, 12 and 13 with 12 removed on the screen, 11 and 13 are written again under their
// old REFNO. dSetBeforePost calls this within the save's transaction; outside one, a failing
// insert would leave the activity with part of its products.
void Tfgorusmeler::prm_kaydet()
{
    Database& db = *Baglanti;
    const double no = number("GORUSNO");
    // The loop below reads finished rows, so a row still in edit is posted first.
    if (duzenleniyor(promosyon)) promosyon.Post();
    db.exec(QStringLiteral("delete from STOKHAR_PRM where PRMREFNO=:PRMREFNO"), {{QStringLiteral("PRMREFNO"), no}});
    const int refno = promosyon.FieldByName(QStringLiteral("REFNO")).index();
    const int urun = promosyon.FieldByName(QStringLiteral("URUN")).index();
    const int adet = promosyon.FieldByName(QStringLiteral("ADET")).index();
    const int prm = promosyon.FieldByName(QStringLiteral("PRM")).index();
    for (int r = 0; r < promosyon.RecordCount(); ++r)
        db.exec(QStringLiteral("insert into STOKHAR_PRM (REFNO,PRMREFNO,URUN,ADET,PRM) values "
                               "(:REFNO,:PRMREFNO,:URUN,:ADET,:PRM)"),
                {{QStringLiteral("REFNO"), promosyon.rowValue(r, refno)},
                 {QStringLiteral("PRMREFNO"), no},
                 {QStringLiteral("URUN"), promosyon.rowValue(r, urun)},
                 {QStringLiteral("ADET"), promosyon.rowValue(r, adet)},
                 {QStringLiteral("PRM"), promosyon.rowValue(r, prm)}});
}

void Tfgorusmeler::notIsareti()
{
    const QString detay = gorusmeler.Active() && !(gorusmeler.IsEmpty() && !duzenleniyor(gorusmeler))
                              ? text("GORUSDETAY")
                              : QString();
    // The text is stored as RTF, which is not blank even when nothing was written. Only the plain
    // text tells whether there is a note.
    imgNot->setVisible(!rtfPlainText(detay).trimmed().isEmpty());
}

// Product rows that exist only in memory are lost here, because prm_yukle reads the table again.
// Call it only when the screen may return to the stored state.
void Tfgorusmeler::detay_refresh()
{
    lookupsRefresh();
    DokYonet1->Yenile();
    prm_yukle();
    notIsareti();
}

// CALSAAT is derived from BASSAAT and BITSAAT, so a value set in it by hand is overwritten at the
// next change of either time. Without a CALSAAT field nothing happens.
void Tfgorusmeler::calismaSuresi()
{
    Field* c = gorusmeler.FindField(QStringLiteral("CALSAAT"));
    if (!c) return;
    c->setValue(durationValue(durationMinutes(gorusmeler.FieldByName(QStringLiteral("BASSAAT")).value(),
                                              gorusmeler.FieldByName(QStringLiteral("BITSAAT")).value())));
}

// --- Product grid -----------------------------------------------------------------------

void Tfgorusmeler::DBGrid2EditButtonClick()
{
    // Products can change only while the activity is in edit, as their rows are stored by its
    // save.
    if (!duzenleniyor(gorusmeler)) return;
    Field& f = promosyon.FieldByName(QStringLiteral("URUN"));
    const QString once = f.asString();
    QString sonuc = once;
    u4listAc(QStringLiteral("STOK"), QString(), QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD"), QString(), QString(),
             &promosyon, once, QString(), QString(), sonuc);
    // A cancelled or blank choice, or the same product again, leaves the row untouched and does
    // not count as a change.
    if (sonuc.trimmed().isEmpty() || sonuc == once) return;
    // While browsing, an empty grid gets a new row and a filled one is put in edit. A row already
    // being typed takes the product as it is.
    if (promosyon.State() == DataSetState::Browse) {
        if (promosyon.IsEmpty()) promosyon.Append();
        else promosyon.Edit();
    }
    f.setValue(sonuc);
}

void Tfgorusmeler::urunKontrol()
{
    const QString kod = promosyon.FieldByName(QStringLiteral("URUN")).asString();
    // A blank product passes the check.
    if (kod.trimmed().isEmpty()) return;
    QString sonuc;
    u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(), QStringLiteral("0"),
                 kod, sonuc);
    // The abort stops the validation, so the refused code is not accepted into the row.
    if (sonuc == QLatin1String("0")) Abort();
}

void Tfgorusmeler::btnUrunSilClick()
{
    // An empty grid has nothing to remove, unless its first row is just being typed.
    if (!promosyon.Active() || (promosyon.IsEmpty() && !duzenleniyor(promosyon))) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // The rows are written with the activity: a removed row goes at its next save.
    if (!duzenleniyor(gorusmeler)) gorusmeler.Edit();
    // A row still being inserted is not among the rows yet, so it is cancelled rather than
    // deleted.
    if (promosyon.State() == DataSetState::Insert) promosyon.Cancel();
    else promosyon.Delete();
}

bool Tfgorusmeler::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            runGuarded([this] { btnUrunSilClick(); });
            // Returning true keeps the view from handling the same key press itself.
            return true;
        }
    }
    return TForm1::eventFilter(o, e);
}

// --- The record -------------------------------------------------------------------------

void Tfgorusmeler::dSetNewRecord()
{
    // GORUSNO is drawn when the record starts and not at the save, because the product rows
    // entered meanwhile already carry it.
    TForm1::dSetNewRecord();
    // Fields the table does not have are passed over, so the list of defaults below may name
    // optional columns.
    auto set = [this](const char* field, const QVariant& v) {
        if (Field* f = gorusmeler.FindField(QLatin1String(field))) f->setValue(v);
    };
    // Each value set below would otherwise set off its own refresh through the handlers of KODU
    // and the link fields.
    m_detayYukleniyor = true;
    // A new activity and its number.
    YeniKayit = true;
    set("GORUSNO", u4NumaraAlBag(kGORUSNO, QStringLiteral("GORUSMELER"), kGORUSNO, *Baglanti));
    // The times.
    const QDateTime simdi = timeValue(QTime::currentTime());
    set("BASSAAT", simdi);
    set("BITSAAT", simdi);
    set("CALSAAT", durationValue(0));
    set("KODU", VarsayilanKodu);
    QString pkodu;
    u4PersKodu(pkodu);
    set("GORUSEN", pkodu);
    // The documents the activity was opened from.
    set("TEKLIFNO", VarsayilanTeklifNo);
    set("FIRSATNO", VarsayilanFirsatNo);
    set("SIPNO", VarsayilanSipNo);
    set("SKREFNO", VarsayilanSkRefNo);
    set("PRJNO", VarsayilanPrjNo);
    set("BTAKIPMNO", VarsayilanBtakipmNo);
    set("ACIKLAMA", VarsayilanAciklama);
    // Activity kind.
    set("AKTIVITE", VarsayilanAktivite.trimmed().isEmpty() ? param("DEFAKTKOD") : VarsayilanAktivite);
    set("AKTTUR", VarsayilanAktTur);
    // The user's authority code when the parameter asks for it.
    if (param("YETKIKODUOTM") == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    m_detayYukleniyor = false;
    // Fetches the names for all the defaults at once and clears the products of the activity shown
    // before.
    detay_refresh();
}

bool Tfgorusmeler::unsavedChanges()
{
    // Posting first lets AfterPost raise m_urunDegisti, so a row still being typed counts as a
    // change in the answer below.
    if (duzenleniyor(promosyon)) promosyon.Post();
    return TForm1::unsavedChanges() || m_urunDegisti;
}

void Tfgorusmeler::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    // The grid follows the state of the activity: a product changed while browsing would have no
    // save to carry it.
    DBGrid2->setEditable(duzenleniyor(gorusmeler));
}

void Tfgorusmeler::dSetBeforeEdit()
{
    TForm1::dSetBeforeEdit();
    // Set to true by dSetNewRecord. dSetAfterPost reads it to tell a first save, which it logs,
    // from a later one.
    YeniKayit = false;
}

void Tfgorusmeler::saveQuestions()
{
    TForm1::saveQuestions();
    // A product row still being typed is part of the save.
    DBGrid2->commitEditor();
    // The order matters: committing the editor moves the typed text into the row, and only then
    // can the row be posted with it.
    if (duzenleniyor(promosyon)) promosyon.Post();
}

// The save's steps, inside its transaction: a refusal rolls it back whole.
void Tfgorusmeler::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    Database& db = *Baglanti;
    // The state is read before the post. It decides whether there is an earlier version of the row
    // to copy to the log.
    const bool yeni = gorusmeler.State() == DataSetState::Insert;
    const double no = number("GORUSNO");
    const Field& tarih = gorusmeler.FieldByName(QStringLiteral("TARIH"));
    // Period and authority.
    if (!u4DonemKontrol(tarih.isNull() ? QDateTime() : tarih.asDateTime())) Abort();
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    // The codes that must exist.
    const struct {
        // alan is the link field of the activity, sql the query that must find a row, anahtar the
        // name its number is bound to, and metin the message of the refusal.
        const char* alan;
        const char* sql;
        const char* anahtar;
        const char* metin;
    } baglar[] = {
        {"TEKLIFNO", "select KODU from TEKLIF where KODU=:KODU AND FISNO=:FISNO", "FISNO",
         "Teklif no bulunamadı veya farklı cari koda ait"},
        {"FIRSATNO", "select KODU from FIRSAT where KODU=:KODU AND FISNO=:FISNO", "FISNO",
         "Fırsat no bulunamadı veya farklı cari koda ait"},
        {"SIPNO", "select KODU from SIPM where KODU=:KODU AND SIPNO=:SIPNO", "SIPNO",
         "Sipariş no bulunamadı veya farklı cari koda ait"},
    };
    for (const auto& b : baglar) {
        const double n = number(b.alan);
        // 0 means that no document is linked, and there is nothing to check.
        if (n == 0) continue;
        Query q(db, QLatin1String(b.sql));
        q.bind(QStringLiteral("KODU"), text("KODU"));
        q.bind(QLatin1String(b.anahtar), n);
        q.exec();
        // The query asks for number and account together. Quotation 125 of account A is therefore
        // refused on an activity of account B, just like a number that does not exist.
        if (!q.next()) throw SaveRefused(QString::fromUtf8(b.metin));
    }
    // The duration is computed only when both times are on the screen; otherwise the CALSAAT
    // already in the record is kept.
    if (u4EkranKontrolBul(GirisPaneli, QStringLiteral("BASSAAT")) && u4EkranKontrolBul(GirisPaneli, QStringLiteral("BITSAAT")))
        calismaSuresi();
    // A new activity has no stored row to copy
    if (!yeni) u4LogKaydetBag(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO=") + db.dialect().quoteLiteral(sayi(no)),
                              QString(), QStringLiteral("U"), 0, false, db);
    // The user's reminders of this activity go.
    if (db.tableExists(QStringLiteral("UYARI")))
        db.exec(QStringLiteral("delete from UYARI where KNO=:KNO AND REFFTUR=:REFFTUR AND REFFNO=:REFFNO"),
                {{QStringLiteral("KNO"), session().KullaniciKodu},
                 {QStringLiteral("REFFTUR"), kGORUSNO},
                 {QStringLiteral("REFFNO"), no}});
    // The account's marketing state follows its latest activity that carries one
    const QString pazdurum = text("PAZDURUM");
    // An activity without a marketing state leaves the account as it is, whatever its date.
    if (param("AKTKARTISLE") == QLatin1String("E") && !pazdurum.trimmed().isEmpty()) {
        const QVariant d = db.scalar(QStringLiteral("select PAZDURUMD from KART where KODU=:KODU"),
                                     {{QStringLiteral("KODU"), text("KODU")}});
        const QDateTime kartTarihi = d.isNull() ? QDateTime() : d.toDateTime();
        const QDateTime aktTarihi = tarih.isNull() ? QDateTime() : tarih.asDateTime();
        // A card dated 10 May takes the state of an activity of 12 May, and an equal date is
        // written too. A card dated 12 May is not set back by an activity of 10 May. A card
        // without a date takes the state at once.
        if (!kartTarihi.isValid() || !(kartTarihi > aktTarihi))
            db.exec(QStringLiteral("update KART SET PAZDURUM=:PAZDURUM, PAZDURUMD=:PAZDURUMD where KODU=:KODU"),
                    {{QStringLiteral("PAZDURUM"), pazdurum},
                     {QStringLiteral("PAZDURUMD"), aktTarihi.isValid() ? QVariant(aktTarihi) : QVariant()},
                     {QStringLiteral("KODU"), text("KODU")}});
    }
    // The products are written after all the checks above, so a refused save does not get this
    // far.
    prm_kaydet();
    // The card may just have been updated, so it is read again.
    kartRefresh();
    // The row is not posted yet, so the route number is stored with it. 0 means that the activity
    // was not opened from a route.
    if (RootNo != 0) gorusmeler.FieldByName(QStringLiteral("ROOT_REFNO")).setValue(RootNo);
}

void Tfgorusmeler::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    // Posts made while the record cycle is loading are not saves by the user, so they are neither
    // remembered nor logged.
    if (cycle().loading()) return;
    const double no = number("GORUSNO");
    // Remembered for cagiraniYenile, which hands it to the caller. It also stands in for the shown
    // activity when the dataset is empty at closing.
    if (YeniKayitModu || !SabitFiltre.trimmed().isEmpty()) SonGorusNo = no;
    // A new row can be logged only now that it is stored. An edit was logged in dSetBeforePost,
    // while the old row could still be copied.
    if (YeniKayit)
        u4LogKaydetBag(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO=") + Baglanti->dialect().quoteLiteral(sayi(no)),
                       QString(), QStringLiteral("I"), 0, false, *Baglanti);
    m_urunDegisti = false;
}

void Tfgorusmeler::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    // Reads the stored products again, which also undoes product rows added or removed during the
    // edit.
    detay_refresh();
}

// The delete's steps, inside its transaction.
void Tfgorusmeler::dSetBeforeDelete()
{
    Database& db = *Baglanti;
    const Field& tarih = gorusmeler.FieldByName(QStringLiteral("TARIH"));
    // A refused period stops the delete before the base class or any statement below has acted.
    if (!u4DonemKontrol(tarih.isNull() ? QDateTime() : tarih.asDateTime())) Abort();
    TForm1::dSetBeforeDelete();
    // The deleted row to the log.
    const double no = number("GORUSNO");
    // The log needs the row as it is stored, so it is written before the row goes.
    u4LogKaydetBag(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO=") + db.dialect().quoteLiteral(sayi(no)), QString(),
                   QStringLiteral("D"), 0, false, db);
    // Its documents and notes go with it.
    if (db.tableExists(QStringLiteral("BELGE")))
        db.exec(QStringLiteral("delete from BELGE where GORUSNO=:GORUSNO"), {{kGORUSNO, no}});
    // Notes have no number column for the activity and are found by a text key: activity 125 has
    // "GORUS~125".
    if (db.tableExists(QStringLiteral("NOTYAZ")))
        db.exec(QStringLiteral("delete from NOTYAZ where YAZIKODU=:YAZIKODU"),
                {{QStringLiteral("YAZIKODU"), QStringLiteral("GORUS~") + sayi(no)}});
    // Here the reminders of all users go. The save removes only those of the current user, by
    // adding KNO to the condition.
    if (db.tableExists(QStringLiteral("UYARI")))
        db.exec(QStringLiteral("delete from UYARI where REFFTUR='GORUSNO' and REFFNO=:REFFNO"),
                {{QStringLiteral("REFFNO"), no}});
    db.exec(QStringLiteral("delete from STOKHAR_PRM where PRMREFNO=:PRMREFNO"), {{QStringLiteral("PRMREFNO"), no}});
}

void Tfgorusmeler::dSetAfterDelete()
{
    TForm1::dSetAfterDelete();
    // The cursor now stands on another activity or on none, and the products and documents shown
    // must match it.
    detay_refresh();
}

// --- Operations -------------------------------------------------------------------------

void Tfgorusmeler::CariKart1Click()
{
    // Opened from an account card, the form would only open that card a second time.
    if (dynamic_cast<AccountCardLists*>(CagiranForm.data())) return;
    const QString kodu = text("KODU");
    if (kodu.trimmed().isEmpty()) return;
    // An account that is not found gives an empty card type, not an error.
    const QString ckp = Baglanti->scalar(QStringLiteral("select CKP from KART where KODU=:KODU"),
                                         {{QStringLiteral("KODU"), kodu}})
                            .toString();
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kodu,
                               {.kod = kodu, .owner = this, .ek = {{QStringLiteral("kartTipi"), ckp}}}));
}

void Tfgorusmeler::FormBas1Click()
{
    if (!gorusmeler.Active() || gorusmeler.IsEmpty()) return;
    degismeyenDuzenlemeyiBirak();
    // The account code may have changed since kart was last read, and the printout takes its
    // account data from there.
    kartRefresh();
    // Lives on the stack, so the pointer passed below is good only until FormYazdir returns.
    PrintOwner owner{this, {{QStringLiteral("GORUSMELER"), &gorusmeler}, {QStringLiteral("KART"), &kart}}};
    FormYazdir(QStringLiteral("F_AKTIVITE"), QStringLiteral("01"), &promosyon, &gorusmeler, &kart,
               QStringLiteral("KODU"), text("KODU"), &owner, QString(), 0);
}

void Tfgorusmeler::WordDokumu1Click()
{
    if (!gorusmeler.Active() || gorusmeler.IsEmpty()) return;
    degismeyenDuzenlemeyiBirak();
    kartRefresh();
    const QString kodu = text("KODU");
    // Stays blank when the account is not found or KART has no EMAIL column.
    const QString email = kart.Active() && !kart.IsEmpty() && kart.FindField(QStringLiteral("EMAIL"))
                              ? kart.FieldByName(QStringLiteral("EMAIL")).asString()
                              : QString();
    // The account code and the activity number are joined without a separator: "A1" and 125 give
    // "A1125".
    WordDokumAlSeam()(&gorusmeler, &promosyon, &kart, QStringLiteral("KODU"), kodu, kodu + sayi(number("GORUSNO")),
                      QVariant(number("GORUSNO")), 0, this, nullptr, QString(), false, email);
    // The documents beside the record are read again, so one added by the Word output shows up.
    detay_refresh();
}

void Tfgorusmeler::FormDizayn1Click()
{
    kartRefresh();
    rapharm_maslisAc(QStringLiteral("F_AKTIVITE"), QStringLiteral("F"), &promosyon, &gorusmeler, &kart,
                     QStringLiteral("KODU"), text("KODU"), this, 0, QString(), QString(), 0, false);
}

// --- Closing ----------------------------------------------------------------------------

void Tfgorusmeler::cagiraniYenile(double no)
{
    // The pointer is null when the activity was opened without a caller or the caller is gone.
    QWidget* o = CagiranForm.data();
    if (!o) return;
    // The refreshed list is moved to the activity just handled. A list that is closed, or a number
    // of 0, leaves the cursor where the refresh put it.
    const auto konumla = [no](DataSet* d) {
        if (d && d->Active() && no > 0) d->Locate(kGORUSNO, no);
    };
    // The first type that fits wins, so an owner that implements several of these interfaces is
    // told once. This kind receives both numbers and does its own positioning.
    if (auto* s = dynamic_cast<GorusmeSahibi*>(o)) {
        s->gorusmeKapandi(YeniKayitModu, SabitFiltre, SonGorusNo, no);
    } else if (auto* kartlar = dynamic_cast<AccountCardLists*>(o)) {
        kartlar->gorusmeler_refresh();
        // Other forms with account lists are refreshed but not positioned; only this class offers
        // the list to move in.
        if (auto* k = dynamic_cast<Tfcarikart2*>(o)) konumla(k->gorusmeler->data.get());
    } else if (auto* t = qobject_cast<Tfteklif*>(o)) {
        t->gorusmeler_refresh();
        konumla(&t->gorusmeler);
    } else if (auto* s = qobject_cast<Tfsiparis*>(o)) {
        s->gorusmeler_refresh();
        konumla(&s->gorusmeler);
    } else if (auto* a = dynamic_cast<AktiviteSahibi*>(o)) {
        a->Aktivite_Refresh();
        // As with the account card, only this one owner is positioned after the refresh.
        if (auto* b = qobject_cast<Tfbtakip*>(o)) konumla(b->gorusmeler->data.get());
    }
}

bool Tfgorusmeler::FormClose()
{
    // The unsaved-changes question comes first, so a record saved from it is the one the
    // caller shows; the base then gives the record lock back.
    if (!TForm1::FormClose()) return false;
    // The activity on the screen at closing comes first. Without one, the number of the last save
    // is used, which is 0 or less when there was none to remember.
    const double no = m_ekrandaki > 0 ? m_ekrandaki : SonGorusNo;
    try {
        cagiraniYenile(no);
    } catch (...) { // the caller's refresh never keeps this form open
    }
    return true;
}

void Tfgorusmeler::btnCikisClick()
{
    // Copied before the base call, because closing may destroy this form and its members must not
    // be read afterwards. The pointer also turns null if the caller itself goes meanwhile.
    QPointer<QWidget> cagiran = CagiranForm;
    TForm1::btnCikisClick();
    // Routes are refreshed only when the form is left by its exit button; cagiraniYenile has no
    // branch for this type.
    if (auto* rota = dynamic_cast<RotaAktiviteSahibi*>(cagiran.data())) rota->Aktivite_Refresh();
}

// --- Open routine -----------------------------------------------------------------------

namespace {

// `kod` the account of a new activity, `owner` the form told on close; in `ek` "AktTur" the kind
// ("S" site visit), "Aktivite" and "Aciklama" the defaults, "RootNo" the route and the default
// contract, project, complaint, order, opportunity and quotation numbers ("BtakipmNo", "PrjNo",
// "SkRefNo", "SipNo", "FirsatNo", "TeklifNo").
Tfgorusmeler* aktiviteAc(const FormOptions& o)
{
    // The fixed filter narrowed by the user's authority.
    QString filtre = o.filtre;
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    // The caller's filter and the authority condition are joined: "KODU='A1'" and "YETKIKODU='X'"
    // give "KODU='A1' and YETKIKODU='X'". A blank side is left out, so no dangling "and" remains.
    if (!yetki.isEmpty()) filtre = filtre.trimmed().isEmpty() ? yetki : filtre + QStringLiteral(" and ") + yetki;
    // The query screen when asked.
    QString where, top;
    // Without o.sorgu the screen is not shown and both texts stay empty. Cancelling it opens
    // nothing and returns null.
    if (o.sorgu && !u4SorguEkrani(QStringLiteral("GORUSMELER"), QStringLiteral("Görüşme/Aktivite"), where, top))
        return nullptr;
    // The list hidden: only when a record is there.
    if (o.liste == QLatin1String("1")) {
        // One row is enough to know that something is there, hence the limit. The parameters must
        // be passed along, because the filter may contain placeholders.
        QString sql = QStringLiteral("SELECT GORUSNO FROM GORUSMELER");
        if (!filtre.trimmed().isEmpty()) sql += QStringLiteral("\n where ") + filtre;
        sql += QStringLiteral("\nLIMIT 1");
        // An empty result converts to 0, so it falls under the same test as a number below 1.
        if (dbDeri().connection().scalar(sql, o.parametreler).toDouble() < 1) {
            u4Uyari(QStringLiteral("Kayıt bulunamadı"));
            return nullptr;
        }
    }
    // An entry missing from ek gives an empty text or 0, which dSetNewRecord takes as "no
    // default". Callers therefore pass just the entries they need.
    const auto metin = [&o](const char* ad) { return o.ek.value(QLatin1String(ad)).toString(); };
    const auto sayi = [&o](const char* ad) { return o.ek.value(QLatin1String(ad)).toDouble(); };
    return openForm<Tfgorusmeler>(
        {.yeni = o.yeni, .filtre = filtre, .parametreler = o.parametreler, .liste = o.liste, .owner = nullptr},
        [&](Tfgorusmeler& f) {
            // The defaults are copied into the row by dSetNewRecord, so they must be set before a
            // new record starts. The owner travels in CagiranForm and the account in
            // VarsayilanKodu, not in the options given to openForm.
            if (o.sorgu) {
                f.SorguModu = true;
                f.SorguFiltre = where;
                f.SorguTop = top;
            }
            f.CagiranForm = o.owner;
            f.RootNo = sayi("RootNo");
            f.VarsayilanAktTur = metin("AktTur");
            f.VarsayilanAktivite = metin("Aktivite");
            f.VarsayilanAciklama = metin("Aciklama");
            f.VarsayilanBtakipmNo = sayi("BtakipmNo");
            f.VarsayilanPrjNo = sayi("PrjNo");
            f.VarsayilanSkRefNo = sayi("SkRefNo");
            f.VarsayilanSipNo = sayi("SipNo");
            f.VarsayilanFirsatNo = sayi("FirsatNo");
            f.VarsayilanTeklifNo = sayi("TeklifNo");
            f.VarsayilanKodu = o.kod;
        });
}

} // namespace

namespace {

// The positional routine's arguments as options.
FormOptions aktiviteSecenekleri(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double RootNo,
                                const QString& AktTur, const QString& Aktivite, const QString& Aciklama, QWidget* Sahip,
                                double BtakipmNo, double PrjNo, double SkRefNo, double SipNo, double FirsatNo,
                                double TeklifNo, const QString& ListeSecenek, const QString& CariKod)
{
    // The names in ek must match those aktiviteAc reads. A misspelt one is not reported; its value
    // would just be missing from the new activity.
    return {.sorgu = SorguModu,
            .yeni = YeniKayit,
            .filtre = SabitFiltre,
            .liste = ListeSecenek,
            .kod = CariKod,
            .owner = Sahip,
            .ek = {{QStringLiteral("AktTur"), AktTur},
                   {QStringLiteral("Aktivite"), Aktivite},
                   {QStringLiteral("Aciklama"), Aciklama},
                   {QStringLiteral("RootNo"), RootNo},
                   {QStringLiteral("BtakipmNo"), BtakipmNo},
                   {QStringLiteral("PrjNo"), PrjNo},
                   {QStringLiteral("SkRefNo"), SkRefNo},
                   {QStringLiteral("SipNo"), SipNo},
                   {QStringLiteral("FirsatNo"), FirsatNo},
                   {QStringLiteral("TeklifNo"), TeklifNo}}};
}

} // namespace

// The positional form of aktiviteAc. Six document numbers of the same type follow each other, so
// the compiler does not notice two that are swapped in a call.
Tfgorusmeler* gorusmelerAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double RootNo,
                           const QString& AktTur, const QString& Aktivite, const QString& Aciklama, QWidget* Sahip,
                           double BtakipmNo, double PrjNo, double SkRefNo, double SipNo, double FirsatNo,
                           double TeklifNo, const QString& ListeSecenek, const QString& CariKod)
{
    return aktiviteAc(aktiviteSecenekleri(SorguModu, YeniKayit, SabitFiltre, RootNo, AktTur, Aktivite, Aciklama, Sahip,
                                          BtakipmNo, PrjNo, SkRefNo, SipNo, FirsatNo, TeklifNo, ListeSecenek, CariKod));
}

void declareGorusmeler()
{
    // The menu's activities of the marketing and of the accounts, through the query-filter screen.
    FormDeclaration d = Tfgorusmeler::declaration();
    // Both entries start with the query screen and differ in the right they name. They are added
    // to the copy before it is registered.
    d.menuOpenings = {{QStringLiteral("1306"), QStringLiteral("M_PZR_AKTBILGI"), {.sorgu = true}},
                      {QStringLiteral("1608"), QStringLiteral("M_CARI_AKTIVITE"), {.sorgu = true}}};
    declareForm(DeclaredForm{d, aktiviteAc, {}});
}

} // namespace vx
