/*
 * Builds, loads, checks, saves and closes one order: a header dataset (sipm) and its lines (siph)
 * on a master-detail form. The constructor describes tables, lookups and change handlers to the
 * base; MasterShow then binds and opens them, and detay_refresh reloads what hangs on the current
 * order. Typing goes through the change handlers and the grid's column events, which fill prices,
 * rates and totals. A save runs belgeKontrolu, then dSetBeforePost and dSetAfterPost.
 * SatirIsleniyor is the shared switch: while true, the handlers and line rules stand aside, so
 * code that writes fields itself must raise it or expect them to run.
 */
#include "orders/siparis.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/rtfreader.h"
#include "core/ui/u4fmsg.h"
#include "stockdocs/onaymaili.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dbrichedit.h"
#include "framework/dokyonet.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/ortakbelge.h"
#include "orders/satirortak.h"
#include "orders/siparisteslimat.h"
#include "orders/teklifstoksecim.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// The approval states as stored in SIPONAY: btnOnayTalebiClick takes an order from Yeni Kayıt to
// Onay Bekliyor, and only Sevkedilebilir passes siponay_kont. The texts are compared exactly, so
// changing one here cuts off the orders already stored with it.
const QString kSevkedilebilir = QStringLiteral("Sevkedilebilir");
const QString kYeniKayit = QStringLiteral("Yeni Kayıt");
const QString kOnayBekliyor = QStringLiteral("Onay Bekliyor");
const QString kAlinan = QStringLiteral("Alınan");

// The stock columns the lines show.
const QString kStokSutunlari = QStringLiteral("STOKKOD,CINSI,CINSI2,USTOKKOD,URETICIKOD,SATICIKOD,OK1,OK2,OK3,OK4,"
                                              "B001,B002,B003,B004,B005,B006,B007,B008,B009,B010,B011,B012,MARKA,UKODU,"
                                              "DEPOKOD");

// The line columns with a "..." button: the table and key of their list, the code family of
// those of OKOD; those but KULLANICI have their typed codes checked.
struct SatirKodu {
    // Where a row below names no family, aile is an empty text and not null, so *k->aile and
    // QLatin1String(k->aile) need no test.
    const char *alan, *tablo, *anahtar, *aile = "";
};
const SatirKodu kSatirKodlari[] = {
    {"STOKKOD", "STOK", "STOKKOD"},        {"BIRIM", "STOKBIRIM", "BIRIM"},       {"DOVKOD", "DOVIZ", "DOVKOD"},
    {"KULLANICI", "KART", "KODU"},         {"RENKKOD", "RENK", "RENKKOD"},        {"RAFKODU", "STOKRAF", "RAFKODU"},
    {"PRJNO", "TEKPROJE", "PRJNO"},        {"OZELKOD", "OKOD", "OKOD", "STHAR"},  {"ISLEMKOD", "OKOD", "OKOD", "ISLEM"},
    {"MARKA", "OKOD", "OKOD", "PANEL"},    {"MODEL", "OKOD", "OKOD", "BOYLER"},   {"DONEM", "OKOD", "OKOD", "DONEM"},
    {"URUN", "OKOD", "OKOD", "BRULOR"}};
// Finds the entry of a line column, whatever the case of the name. A null answer means the column
// has no list, and both the change handler and the button click take it as nothing to do.
const SatirKodu* satirKodu(const QString& alan)
{
    for (const SatirKodu& k : kSatirKodlari)
        if (alan.compare(QLatin1String(k.alan), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}
} // namespace

// One row per order kind: its name, caption, module right, screen and approval parameter. The
// Konsinye kinds share screen and parameter with the plain kind of the same direction but have a
// right of their own. The list is built once and lives as long as the program, so pointers into it
// stay valid.
const QList<SiparisTuruBilgi>& siparisTurleri()
{
    static const QList<SiparisTuruBilgi> t{
        {QStringLiteral("Alınan"), QStringLiteral("Alınan Siparişler"), QStringLiteral("M_SIP_ESKI"),
         QStringLiteral("0099"), QStringLiteral("SIPONAY")},
        {QStringLiteral("Verilen"), QStringLiteral("Verilen Siparişler"), QStringLiteral("M_SIP_ESKIA"),
         QStringLiteral("0100"), QStringLiteral("SIPONAYV")},
        {QStringLiteral("Konsinye alınan"), QStringLiteral("Konsinye Alınan Siparişler"), QStringLiteral("M_SIP_ESKIA1"),
         QStringLiteral("0099"), QStringLiteral("SIPONAY")},
        {QStringLiteral("Konsinye verilen"), QStringLiteral("Konsinye Verilen Siparişler"),
         QStringLiteral("M_SIP_ESKIA2"), QStringLiteral("0100"), QStringLiteral("SIPONAYV")},
    };
    return t;
}

// The kind must match letter for letter. An empty or unknown kind gives null, which callers test
// before they use it; belgeKontrolu refuses a save on it.
const SiparisTuruBilgi* siparisTuru(const QString& Tur)
{
    for (const SiparisTuruBilgi& t : siparisTurleri())
        if (t.tur == Tur) return &t;
    return nullptr;
}

Tfsiparis::Tfsiparis(QWidget* parent)
    : Tfmastdet2(parent), sipm(nullptr, QStringLiteral("SIPM")), siph(nullptr, QStringLiteral("SIPH")), stok(nullptr),
      kart(nullptr), kartadres(nullptr), doviz(nullptr), pers(nullptr), kartyetkili(nullptr), teknikt(nullptr),
      proje(nullptr), gorusmeler(nullptr),
      cikti(*this, {.motor = &m_motor,
                    .baslik = &sipm,
                    .satirlar = &siph,
                    .kart = &kart,
                    .kartOkunur = false,
                    .hazir = [this] { return sipm.Active() && !sipm.IsEmpty(); },
                    .dosyaAdi = [this] { return dosyaAdi(); },
                    .no = [this] { return QVariant(belgeNo()); },
                    .mail = [this] { return hazirlayanMail(); },
                    // The account query is no table: the Word template names it "KART".
                    .wordVerileri = {{QStringLiteral("KART"), &kart}}})
{
    setObjectName(QStringLiteral("fsiparis"));
    // The account query reads up to three cards at once, and each lookup picks its own by code:
    // with KODU C1 and NAKLFIRMA N1, FIRMA comes from C1's row and NAKLADRES from N1's. A column
    // used in adlar must therefore be in the select list of its query in aramalar, and a change of
    // one of the codes has to read the queries again, which is why NAKLFIRMA, KULLANICI, SIPALAN,
    // SIPVEREN and ADRESKOD are named among the header changes.
    belge = {.tablo = QStringLiteral("SIPM"),
             .anahtar = QStringLiteral("SIPNO"),
             .belgeSutunu = QStringLiteral("SIPNO"),
             .silmeLogu = QStringLiteral("SIPM"),
             .aramalar = {{&kart, QStringLiteral("select KODU,FIRMA,ADRES,SEMT,SEHIR,YETKILI,TELEFON from KART where "
                                                 "KODU=:KODU or KODU=:NAKLFIRMA or KODU=:KULLANICI")},
                          {&pers, QStringLiteral("select PKODU,ADSOYAD,GOREV from PERS where PKODU=:SIPALAN")},
                          {&kartyetkili, QStringLiteral("select KODU,FIRMA,GOREVI,EMAIL from KART where USTKODU=:KODU and "
                                                        "KODU=:SIPVEREN")},
                          {&kartadres, QStringLiteral("select * from KARTADRES where KODU=:KODU and ADRESKOD=:ADRESKOD")},
                          {&teknikt, QStringLiteral("select KODU,SISNO,MARKA,MOD from TEKNIKT where KODU=:KODU")}},
             .adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA"},
                       {"MDOVADI", "Döviz Adı", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI"},
                       {"GGOREVI", "Görevi", 50, "SIPVEREN", &kartyetkili, "KODU", "GOREVI"},
                       {"GEMAIL", "E-Mail", 100, "SIPVEREN", &kartyetkili, "KODU", "EMAIL"},
                       {"GADI", "Adı", 100, "SIPVEREN", &kartyetkili, "KODU", "FIRMA"},
                       {"HGOREVI", "Görevi", 50, "SIPALAN", &pers, "PKODU", "GOREV"},
                       {"NAKLADRES", "Nakliye Adresi", 255, "NAKLFIRMA", &kart, "KODU", "ADRES"},
                       {"NAKLSEMT", "Nakliye Semt", 50, "NAKLFIRMA", &kart, "KODU", "SEMT"},
                       {"NAKLSEHIR", "Nakliye Şehir", 50, "NAKLFIRMA", &kart, "KODU", "SEHIR"},
                       {"KULLFIRMAAD", "Kullanıcı Firma", 150, "KULLANICI", &kart, "KODU", "FIRMA"},
                       {"KULLADRES", "Kullanıcı Adresi", 255, "KULLANICI", &kart, "KODU", "ADRES"},
                       {"KULLSEMT", "Kullanıcı Semt", 50, "KULLANICI", &kart, "KODU", "SEMT"},
                       {"KULLSEHIR", "Kullanıcı Şehir", 50, "KULLANICI", &kart, "KODU", "SEHIR"},
                       {"KULLYETKILI", "Kullanıcı Yetkili", 100, "KULLANICI", &kart, "KODU", "YETKILI"},
                       {"KULLTELEFON", "Kullanıcı Telefon", 50, "KULLANICI", &kart, "KODU", "TELEFON"},
                       {"SEVKADRES", "Sevk Adresi", 255, "ADRESKOD", &kartadres, "ADRESKOD", "ADRES"},
                       {"SEVKSEMT", "Sevk Semt", 50, "ADRESKOD", &kartadres, "ADRESKOD", "SEMT"},
                       {"SEVKSEHIR", "Sevk Şehir", 50, "ADRESKOD", &kartadres, "ADRESKOD", "SEHIR"},
                       {"MARKA", "Marka", 50, "SISNO", &teknikt, "SISNO", "MARKA"},
                       {"MODEL", "Model", 50, "SISNO", &teknikt, "SISNO", "MOD"}},
             .tablolar = {{&siph, "SIPH"}, {&sipm, "SIPM"}},
             .sorgular = {{&doviz, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")},
                          {&proje, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")},
                          {&stok, QStringLiteral("select ") + kStokSutunlari + QStringLiteral(" from STOK where 1=2")},
                          {&gorusmeler, {}, false}},
             // The order number is a whole number; the screen gives number edits the amount decimals.
             .tamSayiEditleri = {"SIPNO"},
             .baslikBoyu = 205,
             // Once the screens are built (a refused code keeps the old value).
             .baslikDegisimleri = {{{"KODU"}, [this](Field& x) { sipmKODUChange(x); }},
                                   {{"DOVKOD"}, [this](Field& x) { sipmDOVKODChange(x); }},
                                   {{"EVRAKNO"}, [this](Field& x) { sipmEVRAKNOChange(x); }},
                                   {{"NAKLFIRMA", "KULLANICI", "SIPALAN", "SIPVEREN", "ADRESKOD"}, {}, AramaOkuma::Once}},
             .satirDegisimleri = {{{"STOKKOD", "DOVKOD", "RENKKOD", "ISLEMKOD", "MARKA", "MODEL", "URUN", "BIRIM",
                                    "DONEM", "OZELKOD", "PRJNO", "RAFKODU"},
                                   [this](Field& x) { siphAlanDegisti(x); }}}};
    useLiveMaster(sipm);
    // Read by detay_refresh once the delivered quantities are written, deleted by the order
    // after its links; the grid takes the order's own layout.
    declareDetail(siph, DetailDeclaration{.table = QStringLiteral("SIPH"),
                                          .link = dictionaryLink(QStringLiteral("SIPH")),
                                          .deletedWithHeader = false,
                                          .followsHeader = false,
                                          .shapesGrid = false});
    // SIRANO, not SIPHNO, sets the order of the lines, so KayitTasi can move a line without
    // touching its identity.
    siph.OrderBy = QStringLiteral("SIRANO");
    siph.OnNewRecord = [this](DataSet&) { siphNewRecord(); };
    // Lines written by code are posted with the rules off: they may be half filled, and a refusal
    // in the middle of a loop would leave the rest undone.
    siph.BeforePost = [this](DataSet&) {
        if (!SatirIsleniyor) satirKurallari(true);
    };
    siph.AfterDelete = [this](DataSet&) { sipHesapla(); };
    // Worked out from the line's own fields: 10 ordered and 4 delivered give KALAN 6. FIYATTL is
    // the price itself in the first session currency and price times DOVKUR in others: 100 at a
    // rate of 30 gives 3000, and a rate of 0 gives 0.
    siph.OnCalcFields = [](DataSet& d) {
        const double miktar = d.FieldByName(QStringLiteral("MIKTAR")).asFloat();
        d.FieldByName(QStringLiteral("KALAN")).setValue(miktar - d.FieldByName(QStringLiteral("TESLIMEDILEN")).asFloat());
        const double fiyat = d.FieldByName(QStringLiteral("FIYAT")).asFloat();
        const bool yerel = d.FieldByName(QStringLiteral("DOVKOD")).asString() == session().DovizKodlari[0];
        d.FieldByName(QStringLiteral("FIYATTL"))
            .setValue(yerel ? fiyat : fiyat * d.FieldByName(QStringLiteral("DOVKUR")).asFloat());
    };

    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    tsIndirimler = addEntryPage("tsIndirimler", "İndirimler");
    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    tsSevkiyat = addEntryPage("tsSevkiyat", "Sevkiyat");
    tsAktivite = addEntryPage("tsAktivite", "Aktivite");
    tsDokuman = addEntryPage("tsDokuman", "Döküman Yönetimi");
    tsDiger = addEntryPage("tsDiger", "Diğer");

    grdAktivite = belgeYanSayfalari(dSource, sipm, tsAciklama, "reSipAcik", "SIPACIK", tsAktivite, tsDokuman,
                                    QStringLiteral("SIPNO;KODU"), QStringLiteral("SIPNO;KODU"))
                      .aktivite;

    // "Onay Talebi" on the tool bar, beside the record buttons.
    btnOnayTalebi = belgeAracDugmesi(ToolBar1, "btnOnayTalebi", "Onay Talebi");
    if (QLayout* l = ToolBar1->layout()) l->addWidget(btnOnayTalebi);
    btnOnayTalebi->hide();
    connect(btnOnayTalebi, &QToolButton::clicked, this, guarded([this] { btnOnayTalebiClick(); }));

    // Moving lines, above the grid.
    QBoxLayout* row = satirDugmeSeridi(*this);
    QWidget* bar = row->parentWidget();
    btnYukari = belgeAracDugmesi(bar, "btnYukari", "Bir satır yukarı (Ctrl+Yukarı)");
    btnAsagi = belgeAracDugmesi(bar, "btnAsagi", "Bir satır aşağı (Ctrl+Aşağı)");
    btnYukari->setText(QStringLiteral("▲"));
    btnAsagi->setText(QStringLiteral("▼"));
    btnYukari->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    btnAsagi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(btnYukari, &QToolButton::clicked, this, guarded([this] { KayitTasi(-1); }));
    connect(btnAsagi, &QToolButton::clicked, this, guarded([this] { KayitTasi(1); }));
    row->addWidget(btnYukari);
    row->addWidget(btnAsagi);
    // The stock texts into the line's long description, and its editor.
    btnAciklamaEkle = belgeAracDugmesi(bar, "btnAciklamaEkle", "Uzun açıklama ekle");
    btnAciklamaEditor = belgeAracDugmesi(bar, "btnAciklamaEditor", "Açıklama editör");
    row->addWidget(btnAciklamaEkle);
    row->addWidget(btnAciklamaEditor);
    row->addStretch(1);
    yanKomutlariKur();

    // Qt gives a view a new selection model on setModel, so this connection holds only while the
    // grid keeps its model.
    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& cur, const QModelIndex& prev) { gridCurrentChanged(cur, prev); }));
}

Tfsiparis::~Tfsiparis()
{
    // The data source lets go of its dataset before the members of this form are destroyed, so it
    // is not left pointing at one that is gone.
    dSourceh.setDataSet(nullptr);
}


QString Tfsiparis::bas(const char* alan) const
{
    return alanMetni(sipm, alan);
}

QString Tfsiparis::sat(const char* alan) const
{
    return alanMetni(siph, alan);
}

// Ends the current action: the message, then the cursor to the column at fault, then Abort, which
// throws, so nothing after a call runs. An empty text means the message has already been shown; a
// null column leaves the cursor alone.
void Tfsiparis::reddet(const QString& metin, const char* sutun)
{
    if (!metin.isEmpty()) u4Uyari(metin);
    if (sutun) sutunaGit(QLatin1String(sutun));
    Abort();
}

// --- Set-up ------------------------------------------------------------------------------

void Tfsiparis::MasterShow()
{
    Database& db = verileriBagla();
    // Module and screen of the order kind.
    EkranKodu = declaration().screen;
    if (const SiparisTuruBilgi* t = siparisTuru(SiparisTuru)) turuUygula(*t);

    satirAlanlariniKur();
    sorgulariAc();
    baslikAramalariniKur();

    // The pages' screens.
    sayfaEkranlari({{tsIndirimler, "0102"}, {tsDiger, "0104"}, {tsSevkiyat, "0101"}});
    tekAcikDugmeleri();

    satirIzgarasiniKur();
    // Number 0 together with SIPNO>0 in the condition matches no row, so the activity list starts
    // empty.
    gorusmeler.Parameters = {{QStringLiteral("SIPNO"), 0}};
    aktiviteListesi(*grdAktivite, gorusmeler, QStringLiteral("SIPNO=:SIPNO and SIPNO>0"));

    // One order shown alone, within the form's own filter; it names the kind when none was given.
    if (tekBelgeSec(GosterilecekSipNo) && tekBelge()) {
        // The kind is read from the stored order itself, ahead of the base's MasterShow, so that
        // module and screen are settled by then. A kind handed over by the caller is kept.
        const QString tur = db.scalar(QStringLiteral("select FISTURU from SIPM where ") + SabitFiltre, SabitParametreler).toString();
        if (SiparisTuru.isEmpty() && siparisTuru(tur)) {
            SiparisTuru = tur;
            turuUygula(*siparisTuru(tur));
        }
    }
    // Read before the base's MasterShow because a record begun from there on takes it as FKDV. A
    // text that is not a whole number gives 0.
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();

    Tfmastdet2::MasterShow();
    if (const SiparisTuruBilgi* t = siparisTuru(SiparisTuru)) setWindowTitle(t->baslik);
    iskontoAlanlariniBagla(tsIndirimler, [this] { sipHesapla(this); });
    yetkiKoduListesi();
    if (auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("SIPVEREN"))))
        connect(e, &QLineEdit::editingFinished, this, guarded([this, e] { siparisVereniKontrol(*e); }));
    kayitDegisince([this] { baslikAramalariniYenile(); });
    // List rows by their closed state.
    listeRenkleri({{"KAPALI", QColor(128, 0, 0)}, {"KAPALI", QColor(0, 128, 0), Qt::white, "K"}});

    komutlariKur();
    // From here on dSetNewRecord, dSetAfterCancel and TabSheet1Show may reload the lines. While
    // the form was being built they skipped detay_refresh, whose grid and lookups were not all in
    // place.
    m_hazir = true;

    // One order asked for: no new one, and it must be there.
    if (tekBelge()) {
        btnyeni->setVisible(false);
        if (!tekBelgeYoksaUyar()) detay_refresh();
    }
    // A new order takes the defaults it was opened with.
    if (YeniKayitModu) detay_refresh(); // the empty lines of the new order
    if (YeniKayitModu && sipm.State() == DataSetState::Insert) {
        // KODU goes first: its change handler may fill FVADE from the account, and a valid
        // VarsayilanTarih then overwrites that together with TARIH and SEVKTAR.
        if (!VarsayilanKodu.isEmpty()) sipm.FieldByName(QStringLiteral("KODU")).setValue(VarsayilanKodu);
        if (VarsayilanTarih.isValid())
            for (const char* a : {"TARIH", "FVADE", "SEVKTAR"}) sipm.FieldByName(QLatin1String(a)).setValue(VarsayilanTarih);
        sipm.FieldByName(QStringLiteral("AFIS")).setValue(VarsayilanAfis);
    }
    if (!listTabVisible() && !YeniKayitModu) detay_refresh();
    btnOnayTalebi->setVisible(onEntryPage() && VarsayilanOnay != kSevkedilebilir);
    if (AcilistaHesapla) sipHesapla(this);
}

// The lines' lookups and computed numbers, before their grid takes its columns.
void Tfsiparis::satirAlanlariniKur()
{
    // The item lookups all find their row in stok by STOKKOD, and stok holds only the columns of
    // kStokSutunlari. A new item column therefore has to be added there as well, or its lookup
    // finds no source field.
    aramaAlani(siph, "STOKADI", "Cinsi", 255, "STOKKOD", &stok, "STOKKOD", "CINSI");
    aramaAlani(siph, "CINSI2", "Cinsi 2", 255, "STOKKOD", &stok, "STOKKOD", "CINSI2");
    aramaAlani(siph, "USTOKKOD", "Ür.St.Kod", 30, "STOKKOD", &stok, "STOKKOD", "USTOKKOD");
    // The twelve information fields of the item card, under the card's captions.
    for (int i = 1; i <= 12; ++i) {
        // For i = 7 this gives field B007 with caption Bilgi 7. The byte arrays keep the
        // characters alive while aramaAlani reads them.
        const QByteArray ad = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        const QByteArray baslik = QStringLiteral("Bilgi %1").arg(i).toUtf8();
        aramaAlani(siph, ad.constData(), baslik.constData(), 50, "STOKKOD", &stok, "STOKKOD", ad.constData());
    }
    aramaAlani(siph, "SMARKA", "Marka", 150, "STOKKOD", &stok, "STOKKOD", "MARKA");
    aramaAlani(siph, "SUKODU", "UKodu", 150, "STOKKOD", &stok, "STOKKOD", "UKODU");
    aramaAlani(siph, "SATICIKOD", "Satıcı Kodu", 50, "STOKKOD", &stok, "STOKKOD", "SATICIKOD");
    aramaAlani(siph, "DOVADI", "P.B.", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI");
    aramaAlani(siph, "PRJKOD", "Proje Kodu", 100, "PRJNO", &proje, "PRJNO", "PRJKOD");
    // The computed numbers, with the money decimals.
    const QString ondalik(session().TutarOndalik, u'0');
    for (const auto& [ad, baslik] : {std::pair{"KALAN", "Kalan"}, std::pair{"FIYATTL", "Fiyat TL"}}) {
        if (siph.FindField(QLatin1String(ad))) continue;
        Field& f = siph.addCalcField(QLatin1String(ad), u'F');
        f.DisplayLabel = QString::fromUtf8(baslik);
        f.DisplayFormat = QStringLiteral(",0.") + ondalik;
        f.EditFormat = QStringLiteral("#.") + ondalik;
    }
}

// The texts of TEKACIK1..8 from their code families.
void Tfsiparis::tekAcikDugmeleri()
{
    for (int i = 1; i <= 8; ++i)
        if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(tsDiger, QStringLiteral("TEKACIK%1").arg(i)))) {
            // i is captured by value, so each button keeps its own number after the loop ends.
            // Clearing OnExit leaves no handler to run when the edit is left.
            e->OnClickButton = [this, i] { TekAcikClick(i); };
            e->OnExit = nullptr;
        }
}

// The module, screen and default approval of the order kind.
void Tfsiparis::turuUygula(const SiparisTuruBilgi& t)
{
    ModulKodu = t.modul;
    EkranKodu = t.ekran;
    VarsayilanOnay = u4ParamOku(t.onayParametresi);
}

// The contact who placed the order: one of the account's contacts, or a new contact card.
void Tfsiparis::siparisVereniKontrol(QLineEdit& e)
{
    if (e.text().trimmed().isEmpty()) return;
    u4YetkiliKodKontrol(YetkiliKodEdit{QStringLiteral("KART"), QStringLiteral("USTKODU=:KODU"), e.text(), bas("KODU"),
                                       [p = &e] { p->setFocus(); }},
                        EkranKodu, this);
}

void Tfsiparis::satirIzgarasiniKur()
{
    GridDef shape;
    QString baslik, sahalar;
    // The columns come from the list definition L_SIPDET, so one that is named in the code may be
    // absent; the button, read-only and description columns are asked for with columnOf first, and
    // a negative answer skips them.
    u4ListeSahaYapBag(&shape, QStringLiteral("L_SIPDET"), baslik, sahalar, *Baglanti);
    DBGrid2->setGridDef(shape);
    for (const SatirKodu& k : kSatirKodlari)
        if (DBGrid2->columnOf(QLatin1String(k.alan)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(k.alan), [this, alan = QString::fromLatin1(k.alan)] { DBGrid2EditButtonClick(alan); });
    // The values a state column offers.
    for (const auto& [sutun, degerler] : {std::pair{"DURUM", QStringList{"S", "Y", "D"}}, std::pair{"REZERVE", QStringList{"H", "E"}},
                                          std::pair{"KAPALI", QStringList{"E", "H", "K"}}})
        DBGrid2->setColumnChoices(QLatin1String(sutun), [degerler](int, const QString&) { return degerler; });
    // Shown, not typed into: their cells open no editor.
    for (const char* a : {"AFIS", "TUTAR", "TUTARTL", "SIPHNO", "STOKADI", "TESLIMEDILEN", "KAPALI", "KALAN", "FIYATTL"})
        if (const int c = DBGrid2->columnOf(QLatin1String(a)); c >= 0)
            DBGrid2->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(DBGrid2));
    // The long description: a picture in the cell, the floating editor over it.
    if (const int c = DBGrid2->columnOf(QStringLiteral("STOKACIK")); c >= 0)
        DBGrid2->view()->setItemDelegateForColumn(c, new StokAcikHucresi(DBGrid2));
}

void Tfsiparis::TabSheet1Show()
{
    // An order another user is editing still shows, in browse mode.
    try {
        Tfmastdet2::TabSheet1Show();
    } catch (const SilentAbort&) {
        PageGiris->setCurrentWidget(TabGiris1);
    }
    if (!YeniKayitModu && sipm.Active() && !sipm.IsEmpty() && m_hazir) detay_refresh();
    btnOnayTalebi->setVisible(VarsayilanOnay != kSevkedilebilir);
}

void Tfsiparis::TabSheet2Show()
{
    Tfmastdet2::TabSheet2Show();
    btnOnayTalebi->hide();
}

// --- Totals, lines -----------------------------------------------------------------------

void Tfsiparis::sipHesapla(QObject*)
{
    // Totals go into the header, so nothing happens unless it is already in edit or insert: just
    // showing an order does not change it. The flag is up during the sum so that the fields it
    // writes set off no handlers.
    if (!sipm.Active() || !siph.Active()) return;
    if (!kayitDuzenleniyor(sipm)) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    BelgeToplamHesapla(sipm, siph, VarsayilanKdv, QStringLiteral("99"));
}

// Reloads what belongs to the current order, step by step: delivered quantities are brought up to
// date in the table, then the lines are read, then the items the lines name, and last documents,
// activities and header lookups. Reading the lines before the update would show old quantities.
void Tfsiparis::detay_refresh()
{
    Database& db = *Baglanti;
    const QVariant sipno = sipm.Active() && !sipm.IsEmpty() ? sipm.FieldByName(QStringLiteral("SIPNO")).value() : QVariant(0);
    // The update below sums MIKTAR*BCARPAN over a line's stock movements: 2 units of 12 and 5 of 1
    // give 29. Movements with a REFNOK other than 0 are left out. VERILEN returns to 0. No
    // movements gives NULL, and the -1 in the comparison makes two NULLs equal, so such a line is
    // not written again.
    const bool yeni = sipm.State() == DataSetState::Insert;
    // One statement for the order's lines (a new order has none stored yet).
    // Lines already holding their values are not written again: a reload of an order nobody
    // delivered from writes nothing.
    if (!yeni && !sipno.isNull() && sipno.toDouble() > 0) {
        // Each line's delivered sum is read once, for the comparison and the new value.
        db.exec(QStringLiteral("UPDATE SIPH SET VERILEN=0, TESLIMEDILEN=T.TESLIM FROM (SELECT H.SIPHNO, (SELECT "
                               "SUM(S.MIKTAR*S.BCARPAN) FROM STOKHAR S WHERE S.SIPHNO=H.SIPHNO AND COALESCE(S.REFNOK,0)=0) "
                               "AS TESLIM FROM SIPH H WHERE H.SIPNO=:SIPNO) T WHERE SIPH.SIPHNO=T.SIPHNO AND "
                               "(COALESCE(SIPH.VERILEN,0)<>0 OR COALESCE(SIPH.TESLIMEDILEN,-1)<>COALESCE(T.TESLIM,-1))"),
                {{QStringLiteral("SIPNO"), sipno}});
    }
    declaredDetail()->refresh();
    // Item lookups and documents of the order.
    stokqryupd();
    if (auto* dok = findChild<TDokYonet*>(QStringLiteral("DokYonet1"))) {
        // A document list that cannot be read must not stop the rest of the reload, so a database
        // error ends here.
        try {
            dok->Yenile();
        } catch (const DbError&) {
        }
    }
    gorusmeler_refresh();
    baslikAramalariniYenile();
    notIsaretiYenile();
}

void Tfsiparis::gorusmeler_refresh()
{
    gorusmeler.Close();
    gorusmeler.Parameters = {
        {QStringLiteral("SIPNO"), sipm.Active() && !sipm.IsEmpty() ? sipm.FieldByName(QStringLiteral("SIPNO")).asFloat() : 0.0}};
    gorusmeler.Open();
}

// stok was opened without rows, so the items of the lines are read into it here; this has to run
// again whenever a line names another item. The raised flag keeps the change handlers still
// meanwhile.
void Tfsiparis::stokqryupd()
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    KontrollerKapali geri(siph);
    satirStoklariniOku(stok, siph, kStokSutunlari, &m_okunanStoklar);
}

// Runs when a line is appended or inserted with events on. The flag stays up, since filling DOVKOD
// or RAFKODU would otherwise start the code checks of siphAlanDegisti.
void Tfsiparis::siphNewRecord()
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    DataSet& s = siph;
    // A new line: its number, the header's fields, and zero quantities.
    const double no = u4NumaraAl(QStringLiteral("SIPHNO"), QStringLiteral("SIPH"), QStringLiteral("SIPHNO"));
    // Both take the same fresh number. From then on SIPHNO stays with the line, while SIRANO is
    // exchanged when lines move.
    s.FieldByName(QStringLiteral("SIPHNO")).setValue(no);
    s.FieldByName(QStringLiteral("SIRANO")).setValue(no);
    for (const char* a : {"FISTURU", "DOVKUR", "DOVKOD", "TARIH", "KODU"})
        s.FieldByName(QLatin1String(a)).setValue(sipm.FieldByName(QLatin1String(a)).value());
    const QDateTime termin = sipm.FieldByName(QStringLiteral("TERMINTAR")).asDateTime();
    s.FieldByName(QStringLiteral("TERMINTAR"))
        .setValue(termin.isValid() ? termin : sipm.FieldByName(QStringLiteral("TARIH")).asDateTime());
    s.FieldByName(QStringLiteral("MIKTAR")).setValue(1);
    for (const char* a : {"TESLIMEDILEN", "VERILEN", "ISKONTO", "ISKONTO2", "ISKONTO3", "INDIRIM"})
        s.FieldByName(QLatin1String(a)).setValue(0);
    s.FieldByName(QStringLiteral("DURUM")).setValue(QStringLiteral("S"));
    s.FieldByName(QStringLiteral("KAPALI")).setValue(QStringLiteral("H"));
    s.FieldByName(QStringLiteral("REZERVE")).setValue(QStringLiteral("H"));
    s.FieldByName(QStringLiteral("KDV")).setValue(VarsayilanKdv);
    s.FieldByName(QStringLiteral("KDVDAH")).setValue(u4ParamOku(QStringLiteral("KDVDAHEH")));
    s.FieldByName(QStringLiteral("MD")).setValue(QStringLiteral("M"));
    s.FieldByName(QStringLiteral("RAFKODU")).setValue(QString());
    s.FieldByName(QStringLiteral("PRJNO")).setValue(VarsayilanPrjNo);
    if (DBGrid2->view()->model() && DBGrid2->view()->model()->columnCount() > 0) sutunaGit(DBGrid2->model()->fieldOf(0) ? DBGrid2->model()->fieldOf(0)->FieldName : QString());
}

// Two kinds of check: a missing item, a zero quantity or a wrong DURUM stops the post through
// Abort, with the cursor on the column; a wrong KAPALI or REZERVE is corrected and the post goes
// on. bildir only decides whether the stopping checks show their message.
void Tfsiparis::satirKurallari(bool bildir)
{
    DataSet& s = siph;
    const auto reddetSutun = [&](bool ret, const char* mesaj, const char* sutun) {
        if (!ret) return;
        if (bildir) u4Mesaj(QString::fromUtf8(mesaj), QStringLiteral("Uyarı"), 2);
        reddet(QString(), sutun);
    };
    reddetSutun(sat("STOKKOD").trimmed().isEmpty(), "Stok kodu alanı boş geçilemez", "STOKKOD");
    reddetSutun(s.FieldByName(QStringLiteral("MIKTAR")).asFloat() == 0, "Miktar alanı boş geçilemez", "MIKTAR");
    reddetSutun(!QStringList{"S", "D", "Y"}.contains(sat("DURUM")), "Durum bilgisini yanlış girdiniz!", "DURUM");
    // A wrong value is put right ("H") and said; an empty REZERVE is "H".
    QScopedValueRollback ic(SatirIsleniyor, true);
    // KAPALI "e" quietly becomes "E", "X" becomes "H" with the warning, and an empty KAPALI also
    // warns. REZERVE has bosH set, so empty turns into "H" without a word.
    const auto duzelt = [&](const char* alan, const QStringList& gecerli, bool bosH, const QString& uyari) {
        const QString v = bosH && sat(alan).trimmed().isEmpty() ? QStringLiteral("H") : sat(alan).toUpper();
        if (!gecerli.contains(v)) {
            s.FieldByName(QLatin1String(alan)).setValue(QStringLiteral("H"));
            u4Uyari(uyari);
        } else if (v != sat(alan)) {
            s.FieldByName(QLatin1String(alan)).setValue(v);
        }
    };
    duzelt("KAPALI", {"E", "H", "K"}, false,
           QStringLiteral("Kapalı alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"));
    duzelt("REZERVE", {"E", "H"}, true,
           QStringLiteral("Rezerve alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" veya \"H\" giriniz."));
}

// Prices the line through sonFiyatiYaz by account, item and kind; a result of -1 ends it there.
// With kdvDahilBol the line also takes the item's VAT rate, and a price marked VAT included is
// brought down to net: 120 at 20 percent becomes 120 / 1.2 = 100. The 100.0 matters, as kdv / 100
// in whole numbers would be 0.
void Tfsiparis::sonFiyat(bool kdvDahilBol)
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    const double fiyat = sonFiyatiYaz(siph, bas("KODU"), sat("STOKKOD"), sat("FISTURU"));
    if (fiyat == -1 || !kdvDahilBol) return;
    const int kdv = Baglanti->scalar(QStringLiteral("select KDV from STOK where STOKKOD=:STOKKOD"),
                                     {{QStringLiteral("STOKKOD"), sat("STOKKOD")}})
                        .toInt();
    siph.FieldByName(QStringLiteral("KDV")).setValue(kdv);
    if (sat("KDVDAH") == QLatin1String("E")) siph.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat / (1 + kdv / 100.0));
}

// Reacts to a code typed or picked in a line. Writes made under SatirIsleniyor pass by, which also
// keeps the fields it fills itself from calling it again. An unknown code ends in Abort, except
// for PRJNO; BIRIM is not checked here but priced again.
void Tfsiparis::siphAlanDegisti(Field& f)
{
    if (SatirIsleniyor) return;
    const QString a = f.FieldName.toUpper();
    const QString kod = f.asString();
    if (a == QLatin1String("STOKKOD")) {
        if (!kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), kod)) Abort();
        sonFiyat(true);
        if (u4ParamOku(QStringLiteral("SIPSATACIK")) == QLatin1String("E")) {
            const QString cinsi = Baglanti->scalar(QStringLiteral("select CINSI from STOK where STOKKOD=:STOKKOD"),
                                                   {{QStringLiteral("STOKKOD"), kod}})
                                      .toString();
            QScopedValueRollback ic(SatirIsleniyor, true);
            kesikYaz(siph.FieldByName(QStringLiteral("ACIKLAMA")), cinsi);
        }
        stokqryupd();
    } else if (a == QLatin1String("BIRIM")) {
        sonFiyat(false);
    } else if (a == QLatin1String("PRJNO")) {
        // The new-record offer is made; the typed number stays either way.
        if (f.isNull() || f.asFloat() == 0) return;
        kodMevcut(QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO"), kod);
    } else if (const SatirKodu* k = satirKodu(a)) {
        // For OZELKOD this gives the condition FALAN=:FALAN bound to STHAR, so the same code under
        // another family does not count. RENKKOD has no family and is looked up without a
        // condition.
        const QString aile = QLatin1String(k->aile);
        if (!kodMevcut(QLatin1String(k->tablo), QLatin1String(k->anahtar), kod,
                       aile.isEmpty() ? QString() : QStringLiteral("FALAN=:FALAN"), aile))
            Abort();
    }
}

void Tfsiparis::sutunaGit(const QString& alan)
{
    // Moving the cursor to the refused column leaves no column of the line.
    QScopedValueRollback gidiliyor(m_sutunaGidiliyor, true);
    satirSutununaGit(*DBGrid2, siph, alan);
}

// Turns a change of grid cell into column exit and enter. Moving up or down within one column does
// nothing. The exit work acts on siph's current line, so it runs only when the row stayed the
// same; after a change of row it could hit another line.
void Tfsiparis::gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    if (m_sutunaGidiliyor || !cur.isValid() || !prev.isValid() || cur.column() == prev.column()) return;
    const Field* eski = DBGrid2->model()->fieldOf(prev.column());
    const Field* yeni = DBGrid2->model()->fieldOf(cur.column());
    if (eski && cur.row() == prev.row()) DBGrid2ColExit(eski->FieldName);
    if (yeni) DBGrid2ColEnter(yeni->FieldName);
    const bool aciklama = yeni && yeni->FieldName.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0;
    if (aciklama && StokAcikIzinli)
        stokAcikPaneliniAc(*DBGrid2, siph, cur, *pnlStokAcik, *reStokAcik, *btnStokAcikKapat);
    else if (!aciklama && pnlStokAcik) pnlStokAcik->hide();
}

// Keeps the VAT-included mark as it was on entering the cell, so that the exit can tell a real
// change to E from merely passing through.
void Tfsiparis::DBGrid2ColEnter(const QString& alan)
{
    if (alan.compare(QLatin1String("KDVDAH"), Qt::CaseInsensitive) == 0 && siph.Active() && !siph.IsEmpty())
        EskiKdvDah = sat("KDVDAH");
}

// Finishes a cell: normalises the value, fills what depends on it and brings the totals up to
// date. Hidden columns, read-only grids and columns the grid lacks are left alone.
void Tfsiparis::DBGrid2ColExit(const QString& alanAdi)
{
    const int c = DBGrid2->columnOf(alanAdi);
    if (c < 0 || DBGrid2->view()->isColumnHidden(c) || !DBGrid2->model()->Editable || !siph.Active()) return;
    const QString a = alanAdi.toUpper();
    if (a == QLatin1String("STOKACIK")) {
        stokAcikKapat();
        return;
    }
    DataSet& s = siph;
    if (s.IsEmpty() && !kayitDuzenleniyor(s)) return;
    Database& db = *Baglanti;
    if (a == QLatin1String("KDVDAH")) {
        duzenlemeyeAl(s);
        const QString k = sat("KDVDAH").toUpper();
        {
            QScopedValueRollback ic(SatirIsleniyor, true);
            if (k != sat("KDVDAH")) s.FieldByName(QStringLiteral("KDVDAH")).setValue(k);
        }
        if (k != QLatin1String("E") && k != QLatin1String("H")) {
            u4Uyari(QStringLiteral("Lütfen E(Evet) veya H(Hayır) giriniz"));
            Abort();
        }
        Field& fiyat = s.FieldByName(QStringLiteral("FIYAT"));
        // The price becomes net only on the change to E: 118 at KDV 18 gives 118 / 1.18 = 100.
        // Storing k in EskiKdvDah below keeps a second exit from dividing again. Turning E back
        // into H leaves the price as it is.
        if (fiyat.asFloat() != 0 && k == QLatin1String("E") && EskiKdvDah != QLatin1String("E")) {
            QScopedValueRollback ic(SatirIsleniyor, true);
            fiyat.setValue(fiyat.asFloat() / (1 + s.FieldByName(QStringLiteral("KDV")).asFloat() / 100));
        }
        EskiKdvDah = k;
    }
    if (a == QLatin1String("STOKKOD") || a == QLatin1String("STOKADI")) {
        duzenlemeyeAl(s);
        {
            QScopedValueRollback ic(SatirIsleniyor, true);
            QString birim, pcns;
            double satfiyat = 0;
            {
                Query q(db, QStringLiteral("select BIRIM,SATFIYAT,SATPCNS from STOK where STOKKOD=:STOKKOD"));
                q.bind(QStringLiteral("STOKKOD"), sat("STOKKOD"));
                q.exec();
                if (q.next()) {
                    birim = q.text(QStringLiteral("BIRIM"));
                    satfiyat = q.value(QStringLiteral("SATFIYAT")).toDouble();
                    pcns = q.text(QStringLiteral("SATPCNS"));
                }
            }
            // Only gaps are filled, so a unit, price or rate typed earlier survives. The currency
            // is set together with the item's price and before the rate, because the rate is
            // looked up for the line's currency.
            if (sat("BIRIM").trimmed().isEmpty()) s.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
            if (s.FieldByName(QStringLiteral("FIYAT")).asFloat() == 0) {
                s.FieldByName(QStringLiteral("FIYAT")).setValue(satfiyat);
                s.FieldByName(QStringLiteral("DOVKOD")).setValue(pcns);
            }
            if (s.FieldByName(QStringLiteral("DOVKUR")).asFloat() == 0)
                s.FieldByName(QStringLiteral("DOVKUR"))
                    .setValue(u4GunlukKurOku(sat("DOVKOD"), s.FieldByName(QStringLiteral("TARIH")).asDateTime()));
            hesapIskontolari(db, bas("KODU"), s);
        }
        // The flag is down again here, so the post runs satirKurallari: a line without item or
        // with quantity 0 is refused at this point.
        s.Post();
    }
    // A currency without a rate takes the day's.
    if (a == QLatin1String("DOVKOD") && s.FieldByName(QStringLiteral("DOVKUR")).asFloat() == 0) {
        duzenlemeyeAl(s);
        {
            QScopedValueRollback ic(SatirIsleniyor, true);
            s.FieldByName(QStringLiteral("DOVKUR"))
                .setValue(u4GunlukKurOku(sat("DOVKOD"), s.FieldByName(QStringLiteral("TARIH")).asDateTime()));
        }
        s.Post();
    }
    static const QStringList toplam{"MIKTAR", "FIYAT", "KDV", "BIRIM", "DOVKUR", "DOVKOD",
                                    "ISKONTO", "ISKONTO2", "ISKONTO3", "KDVDAH"};
    if (toplam.contains(a)) sipHesapla(this);
}

// Opens the code list of the column and writes the choice back. The write runs with the flag down,
// so a picked code goes through siphAlanDegisti like a typed one: a new STOKKOD also brings price
// and item texts.
void Tfsiparis::DBGrid2EditButtonClick(const QString& alan)
{
    if (!siph.Active()) return;
    const SatirKodu* k = satirKodu(alan);
    if (!k) return;
    // A unit of the line's item; a code of its family.
    const QString filtre = *k->aile ? QStringLiteral("FALAN='") + QLatin1String(k->aile) + u'\''
                           : alan.compare(QLatin1String("BIRIM"), Qt::CaseInsensitive) == 0 ? QStringLiteral("STOKKOD=:STOKKOD")
                                                                                          : QString();
    // For OZELKOD the filter reads FALAN='STHAR'; for BIRIM it is STOKKOD=:STOKKOD, and siph is
    // handed along for the parameter.
    QString secilen;
    u4listAc(QLatin1String(k->tablo), filtre, QString(), QLatin1String(k->anahtar), QString(), QString(), &siph,
             siph.FieldByName(alan).asString(), QString(), QString(), secilen);
    if (secilen.isEmpty()) return;
    duzenlemeyeAl(siph);
    siph.FieldByName(alan).setValue(secilen);
}

// Adds one line converted from another document. Header fields are aligned first, since
// siphNewRecord copies kind, date, account and currency from the header into the appended line.
// The answer is true whenever it returns; a refusal leaves by Abort instead.
bool Tfsiparis::SatirEkleSiparis(const ConvertedLine& Satir)
{
    const FieldMap& b = Satir.header;
    const FieldMap& l = Satir.line;
    // The header takes the line's account, currency and dates where they differ.
    const auto hizala = [this](const char* alan, const QVariant& v, bool metin) {
        Field& f = sipm.FieldByName(QLatin1String(alan));
        // Equal values are left alone, so the header is not put into edit and its change handlers
        // do not run. Texts are compared without outer blanks: "C1 " equals "C1".
        const bool ayni = metin ? f.asString().trimmed() == v.toString().trimmed() : f.value() == v;
        if (ayni) return;
        duzenlemeyeAl(sipm);
        f.setValue(metin ? QVariant(v.toString().trimmed()) : v);
    };
    hizala("FISTURU", b.text(QStringLiteral("FISTURU")), true);
    hizala("TARIH", b.date(QStringLiteral("TARIH")), false);
    for (const char* a : {"EVRAKNO", "TAKIPREFNO", "KODU", "ADRESKOD"}) hizala(a, b.text(QLatin1String(a)), true);
    hizala("GORUSNO", b.number(QStringLiteral("GORUSNO")), false);
    duzenlemeyeAl(sipm);
    // The new line.
    siph.Append();
    const auto yaz = [this](const char* a, const QVariant& v) { siph.FieldByName(QLatin1String(a)).setValue(v); };
    // STOKKOD is first and sets off price and VAT rate; the quantity below then replaces the 1 a
    // new line starts with.
    for (const char* a : {"STOKKOD", "STBARKOD", "RAFKODU"}) yaz(a, l.text(QLatin1String(a)));
    for (const char* a : {"MIKTAR", "KSIPHNO"}) yaz(a, l.number(QLatin1String(a)));
    yaz("KULLANICI", l.text(QStringLiteral("KULLANICI")));
    siph.Post();
    DBGrid2->view()->viewport()->update();
    return true;
}

// Exchanges the line with its neighbour. SIRANO is swapped and the rows are put in that order by
// taking out the upper one and inserting it one place lower, which serves both directions. Moving
// row 1 of A, B, C down: A is copied and deleted, leaving B, C, and goes back in before C, giving
// B, A, C.
void Tfsiparis::KayitTasi(int Yon)
{
    const int hedef = tasimaHedefi(siph, Yon);
    if (hedef == 0) return;
    const int r = siph.RecNo();
    duzenlemeyeAl(sipm);
    QScopedValueRollback ic(SatirIsleniyor, true);
    // With events on, Delete would recompute the totals and Append would give the line a new
    // number and starting values.
    DataSet::EventSuspension sessiz(siph);
    const QVariant no = siph.FieldByName(QStringLiteral("SIPHNO")).value();
    degerleriDegistir(siph, QStringLiteral("SIRANO"), r, hedef);
    // In SIRANO order again: the upper of the two lines goes below the other.
    const int ust = std::min(r, hedef);
    siph.setRecNo(ust);
    QList<std::pair<QString, QVariant>> degerler;
    for (int i = 0; i < siph.fieldCount(); ++i)
        if (const Field& f = siph.field(i); f.isData()) degerler.append({f.FieldName, f.value()});
    siph.Delete();
    // After the delete the neighbour stands at ust and the next line at ust + 1. With 3 lines and
    // ust 2, only 2 are left, 3 is past the end, and the line is appended.
    if (ust + 1 <= siph.RecordCount()) {
        siph.setRecNo(ust + 1);
        siph.Insert();
    } else {
        siph.Append();
    }
    for (const auto& [ad, deger] : degerler) siph.FieldByName(ad).setValue(deger);
    siph.Post();
    siph.Locate(QStringLiteral("SIPHNO"), no);
}

// --- Header fields -----------------------------------------------------------------------

void Tfsiparis::sipmKODUChange(Field& f)
{
    if (SatirIsleniyor) return;
    // Abort refuses the new account; otherwise the lookups are read for it before the due date is
    // worked out.
    if (!kodMevcut(QStringLiteral("KART"), QStringLiteral("KODU"), f.asString())) Abort();
    baslikAramalariniYenile();
    Field& vade = sipm.FieldByName(QStringLiteral("FVADE"));
    if (!vade.isNull() && vade.asDateTime().isValid()) return;
    const QVariant v = Baglanti->scalar(QStringLiteral("select VALOR from KART where KODU=:KODU"),
                                        {{QStringLiteral("KODU"), f.asString()}});
    const double valor = v.isNull() ? 0 : v.toString().trimmed().toDouble();
    const QDateTime tarih = sipm.FieldByName(QStringLiteral("TARIH")).asDateTime();
    // VALOR 30 sets the due date 30 days after the order date; 0 or none takes the session date. A
    // negative value, or a missing order date with VALOR above 0, leaves it empty.
    if (valor > 0 && tarih.isValid()) vade.setValue(tarih.addDays(qint64(valor)));
    else if (valor == 0) vade.setValue(session().OturumTarihi);
}

void Tfsiparis::sipmDOVKODChange(Field& f)
{
    if (SatirIsleniyor) return;
    if (!kodMevcut(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), f.asString())) Abort();
    // A rate other than 0 counts as given and is kept; the rate filled in is that of the order
    // date, not of today.
    if (sipm.FieldByName(QStringLiteral("DOVKUR")).asFloat() == 0)
        sipm.FieldByName(QStringLiteral("DOVKUR"))
            .setValue(u4GunlukKurOku(f.asString(), sipm.FieldByName(QStringLiteral("TARIH")).asDateTime()));
}

// Completing the number writes into the field that raised this event; the flag stops the write
// from coming back here.
void Tfsiparis::sipmEVRAKNOChange(Field& f)
{
    if (SatirIsleniyor) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    evrakNoTamamla(f, QStringLiteral("SIPEVRFMT"), QStringLiteral("SIPM"));
}

// --- Header events -----------------------------------------------------------------------

void Tfsiparis::adjustPolicy(RecordCyclePolicy& p)
{
    Tfmastdet2::adjustPolicy(p);
    // Two users never edit one order at once.
    p.table = QStringLiteral("SIPM");
    p.keyFields = {QStringLiteral("SIPNO")};
    p.locks = true;
}

// Gives a new order its number and starting values, with the handlers off. The base part runs in
// any case; when the flag is already up, the values are left to the code that raised it.
void Tfsiparis::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    if (SatirIsleniyor) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    DataSet& m = sipm;
    // Stays up until the first save or an edit: belgeKontrolu uses it for the dispatch bar, and
    // dSetAfterPost for the insert entry in the log.
    YeniKayitGirildi = true;
    m.FieldByName(QStringLiteral("FISTURU")).setValue(SiparisTuru);
    m.FieldByName(QStringLiteral("SIPNO")).setValue(u4NumaraAl(QStringLiteral("SIPNO"), QStringLiteral("SIPM"),
                                                               QStringLiteral("SIPNO")));
    // Dates, an open order, zero totals.
    for (const char* a : {"TARIH", "TERMINTAR"}) m.FieldByName(QLatin1String(a)).setValue(session().OturumTarihi);
    m.FieldByName(QStringLiteral("KAPALI")).setValue(QStringLiteral("H"));
    for (const char* a : {"TOPTUTAR", "FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5", "SISKONTO",
                          "KDVFARK", "KDVTOP", "GENTOP", "GENTOPC"})
        m.FieldByName(QLatin1String(a)).setValue(0);
    m.FieldByName(QStringLiteral("FKDV")).setValue(VarsayilanKdv);
    m.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    m.FieldByName(QStringLiteral("ISLAH")).setValue(u4ParamOku(QStringLiteral("SEVKYENIKOD")));
    // The dispatch team of the order kind.
    const bool verilen = SiparisTuru == QLatin1String("Verilen") || SiparisTuru == QLatin1String("Konsinye verilen");
    bool ok = false;
    const int ekip = u4ParamOku(verilen ? QStringLiteral("SEVKVERILENSIP") : QStringLiteral("SEVKALINANSIP")).trimmed().toInt(&ok);
    // Only a whole number above 0 is taken; otherwise EKIPNO is not written. It is stored as text,
    // the form in which the shipment board passes it to its query.
    if (ok && ekip > 0) m.FieldByName(QStringLiteral("EKIPNO")).setValue(QString::number(ekip));
    // Approval and state.
    m.FieldByName(QStringLiteral("SIPONAY")).setValue(VarsayilanOnay);
    m.FieldByName(QStringLiteral("SIPDURUM")).setValue(u4ParamOku(QStringLiteral("SIPDURUM")));
    yetkiKoduVarsayilani(*Baglanti, m);
    if (m_hazir) detay_refresh();
}

void Tfsiparis::dSetBeforeEdit()
{
    Tfmastdet2::dSetBeforeEdit();
    YeniKayitGirildi = false;
}

// The steps build on each other: header checks, then the fields and quantities of the lines, then
// the risk limit and the line rules, and the totals last, once the rules have put the lines right.
// The first refusal ends the save through Abort.
void Tfsiparis::belgeKontrolu()
{
    // The checks of the save read only; those that ask come first of all, before any
    // transaction.
    Database& db = *Baglanti;
    DataSet& m = sipm;
    const QString tur = bas("FISTURU");
    // A new received order for an account barred from dispatch.
    if (YeniKayitGirildi && tur == kAlinan && u4SevkEngelKontrol(bas("KODU"))) Abort();
    u4BosAlanKontrol(m);
    if (!u4DonemKontrol(m.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(bas("YETKIKODU"), true)) Abort();
    if (!siparisTuru(tur)) reddet(QStringLiteral("Hatalı evrak türü"));
    // KAPALI in upper case.
    const QString kapali = bas("KAPALI").toUpper();
    if (kapali != bas("KAPALI")) {
        QScopedValueRollback ic(SatirIsleniyor, true);
        m.FieldByName(QStringLiteral("KAPALI")).setValue(kapali);
    }
    if (kapali != QLatin1String("E") && kapali != QLatin1String("H") && kapali != QLatin1String("K"))
        reddet(QStringLiteral("Sipariş durumunu\r\n\r\nlütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"));
    // A true answer means the number is taken. The order's own SIPNO goes along to tell it apart
    // from others.
    if (u4EvrakNoKontrol(db, bas("EVRAKNO"), tur, QStringLiteral("SIPM"), QStringLiteral("SIPNO"),
                         m.FieldByName(QStringLiteral("SIPNO")).asFloat())) {
        u4Mesaj(QStringLiteral("Aynı evrak no mevcut"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    if (!sistemHesabinda(db, bas("KODU"), bas("SISNO"))) reddet(QStringLiteral("Belirtilen sistem mevcut değil"));
    if (!siph.Active() || siph.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    // The lines' required fields and delivered quantities.
    const QStringList zorunlu = u4ParamOku(QStringLiteral("SIPHNOTNULL")).split(u';', Qt::SkipEmptyParts);
    // A refusal leaves the loop with siph on the line at fault, so the column reddet goes to is in
    // the right row.
    for (siph.First(); !siph.Eof(); siph.Next()) {
        const double teslim = siph.FieldByName(QStringLiteral("TESLIMEDILEN")).asFloat();
        const double verilen = siph.FieldByName(QStringLiteral("VERILEN")).asFloat();
        // Of 10 ordered with 7 delivered, VERILEN may be at most 3; 4 makes 11 and is refused.
        if (teslim + verilen > siph.FieldByName(QStringLiteral("MIKTAR")).asFloat())
            reddet(QStringLiteral("Teslim edilen miktar sipariş miktarını geçiyor"), "VERILEN");
        if (!sat("RAFKODU").isEmpty()) {
            if (!kodMevcut(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), sat("RAFKODU")))
                reddet(QString(), "RAFKODU");
        }
        const double prj = siph.FieldByName(QStringLiteral("PRJNO")).asFloat();
        if (prj != 0 && !u4ProjeNoKontrol(prj)) reddet(QString(), "PRJNO");
        for (const QString& ad : zorunlu) {
            // SIPHNOTNULL holds column names split by semicolons; blanks around a name are cut,
            // and a name the lines do not have is passed over.
            const Field* f = siph.FindField(ad.trimmed());
            if (f && f->asString().trimmed().isEmpty())
                reddet(u'"' + f->caption() + QStringLiteral("\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."),
                       f->FieldName.toLatin1().constData());
        }
    }
    // The account's risk limit.
    if (tur == kAlinan
        && !u4RiskKontrol(QStringLiteral("S"), bas("KODU"), m.FieldByName(QStringLiteral("GENTOP")).asFloat()))
        Abort();
    // The line rules: every line as it will be posted.
    for (siph.First(); !siph.Eof(); siph.Next()) {
        // Edit comes first, since the rules may correct KAPALI or REZERVE. The flag goes up only
        // for the post, whose BeforePost would otherwise run the same rules a second time.
        siph.Edit();
        satirKurallari(true);
        QScopedValueRollback ic(SatirIsleniyor, true);
        siph.Post();
    }
    // The totals are the lines' (they may refuse: more than two VAT rates).
    sipHesapla(this);
}

// A refused check may leave a line in edit. It is posted with the rules off, as they may be what
// refused it, and the typed values stay in the line for correction.
void Tfsiparis::kontrolReddedildi()
{
    if (kayitDuzenleniyor(siph)) {
        QScopedValueRollback ic(SatirIsleniyor, true);
        siph.Post();
    }
}

// Stamps the header's values into the lines and marks the order as changed, with the flag up. An
// account or date changed in the header thus reaches each line before the lines are written.
void Tfsiparis::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    if (SatirIsleniyor) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    DataSet& m = sipm;
    const QString sipno = tamSayiMetni(m.FieldByName(QStringLiteral("SIPNO")).asFloat());
    // Written on each save; a new order gets a second entry, I, in dSetAfterPost.
    u4LogKaydet(QStringLiteral("SIPM"), QStringLiteral("SIPNO=") + sipno, QString(), QStringLiteral("U"), 0, false);
    // The lines take the header's fields.
    for (siph.First(); !siph.Eof(); siph.Next()) {
        siph.Edit();
        for (const char* a : {"SIPNO", "FISTURU", "TARIH", "KODU", "ADRESKOD"})
            siph.FieldByName(QLatin1String(a)).setValue(m.FieldByName(QLatin1String(a)).value());
        // A date before 1900 counts as none and is replaced by the header's; a later date of the
        // line's own is kept.
        const QDateTime termin = siph.FieldByName(QStringLiteral("TERMINTAR")).asDateTime();
        if (!termin.isValid() || termin.date().year() < 1900)
            siph.FieldByName(QStringLiteral("TERMINTAR")).setValue(m.FieldByName(QStringLiteral("TERMINTAR")).value());
        siph.FieldByName(QStringLiteral("MD")).setValue(QStringLiteral("M"));
        siph.Post();
    }
    // The base applies the pending lines after the header, in this transaction.
    // A changed order is transferred again.
    m.FieldByName(QStringLiteral("AKTAR")).setValue(QString());
    m.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
    // Only an empty reference is filled, so an order keeps the one it has on later saves.
    if (bas("TAKIPREFNO").trimmed().isEmpty())
        m.FieldByName(QStringLiteral("TAKIPREFNO")).setValue(u4TakipRefNo(bas("KODU")));
}

// The order number is kept for FormClose, which hands it to the opener. The log entry must come
// before the flag is lowered, or a new order would leave no insert entry.
void Tfsiparis::dSetAfterPost()
{
    Tfmastdet2::dSetAfterPost();
    const double sipno = sipm.FieldByName(QStringLiteral("SIPNO")).asFloat();
    if (YeniKayitModu || GosterilecekSipNo > 0) SonSipNo = sipno;
    if (YeniKayitGirildi)
        u4LogKaydet(QStringLiteral("SIPM"), QStringLiteral("SIPNO=") + tamSayiMetni(sipno), QString(),
                    QStringLiteral("I"), 0, false);
    YeniKayitGirildi = false;
    // The lookups read again once the save has committed.
    Baglanti->afterCommit([this] {
        baslikAramalariniYenile(true);
        stokqryupd();
    });
}

void Tfsiparis::dSetAfterCancel()
{
    Tfmastdet2::dSetAfterCancel();
    if (m_hazir) detay_refresh();
}

// Lines are deleted here because the detail was declared with deletedWithHeader false. Notes are
// found by a text key: order 125 has SIPARIS~125, for which tamSayiMetni writes the number as a
// whole one.
void Tfsiparis::belgeyiSil(Database& db, double no)
{
    const QString sipno = tamSayiMetni(no);
    const Params p{{QStringLiteral("SIPNO"), no}};
    // The lines, their tracking and the notes go.
    declaredDetail()->deleteLines();
    db.exec(QStringLiteral("DELETE FROM SIPTAKIPH WHERE SIPNO=:SIPNO"), p);
    db.exec(QStringLiteral("DELETE FROM NOTYAZ WHERE YAZIKODU=:YAZIKODU"),
            {{QStringLiteral("YAZIKODU"), QStringLiteral("SIPARIS~") + sipno}});
    // Requests made into this order are free again.
    db.exec(QStringLiteral("UPDATE ARZ SET SIPREFNO=0, AKTAR='' WHERE SIPREFNO=:SIPNO"), p);
}

QString Tfsiparis::silmeBilgisi() const
{
    return QStringLiteral("Müş.Kod: ") + bas("KODU") + QStringLiteral(",Tarih: ")
           + sipm.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("dd.MM.yyyy"))
           + QStringLiteral(",Tutar: ") + sipm.FieldByName(QStringLiteral("GENTOP")).asString();
}

void Tfsiparis::dSetAfterDelete()
{
    Tfmastdet2::dSetAfterDelete();
    Baglanti->afterCommit([this] { detay_refresh(); });
}

void Tfsiparis::belgeKapandi(double, bool Yazildi)
{
    // A document closed unsaved (refused, or given up) changed nothing: the quantities to
    // deliver stay for the next try.
    if (Yazildi) detay_refresh();
}

// --- Approval and deliveries -------------------------------------------------------------

bool Tfsiparis::siponay_kont()
{
    // Only this one state passes, and the warning is given here, so callers just stop on false.
    if (bas("SIPONAY") == kSevkedilebilir) return true;
    u4Uyari(QStringLiteral("Sipariş onaylanmamış"));
    return false;
}

void Tfsiparis::btnOnayTalebiClick()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    // The state is written straight to the table and the order is loaded again afterwards, so
    // changes still being typed must be saved first.
    if (kayitDuzenleniyor(sipm)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (bas("SIPONAY") != kYeniKayit) {
        u4Uyari(QStringLiteral("Sipariş onay durum yeni kayıt değil"));
        return;
    }
    // Not while another user edits the order: the lock says who.
    const double sipno = belgeNo();
    const KilitliYazim y = kilitliYaz(*Baglanti, QStringLiteral("SIPM"), sipm, QStringLiteral("SIPNO"), [&] {
        Baglanti->exec(QStringLiteral("UPDATE SIPM SET SIPONAY=:SIPONAY WHERE SIPNO=:SIPNO"),
                       {{QStringLiteral("SIPONAY"), kOnayBekliyor}, {QStringLiteral("SIPNO"), sipno}});
    });
    if (y == KilitliYazim::Yazilamadi) u4Uyari(cycle().policy().texts.saveFailed);
    if (y != KilitliYazim::Yazildi) return;
    // The update went past sipm, so the record is read again to show the new state. The mail goes
    // last, when the state is stored.
    cycle().load({sipno});
    detay_refresh();
    SiparisOnayMail(this, sipno, 0);
}

// Runs Yaz on each line in turn, so Yaz writes into the line siph stands on and must neither post
// nor move the cursor itself. An order not approved is left alone. The header goes into edit, as
// the changed lines are stored with its save.
void Tfsiparis::satirlaraYaz(const std::function<void()>& Yaz)
{
    if (!siph.Active() || !siponay_kont()) return;
    duzenlemeyeAl(sipm);
    QScopedValueRollback ic(SatirIsleniyor, true);
    for (siph.First(); !siph.Eof(); siph.Next()) {
        siph.Edit();
        Yaz();
        siph.Post();
    }
    siph.First();
}

void Tfsiparis::SiparisTeslimat1Click()
{
    if (!siph.Active()) return;
    if (kayitDuzenleniyor(siph)) siph.Post();
    const std::optional<QList<TeslimatSatiri>> sonuc = siparis_teslimatAc(siph, this);
    if (!sonuc) return;
    duzenlemeyeAl(sipm);
    QScopedValueRollback ic(SatirIsleniyor, true);
    for (const TeslimatSatiri& t : *sonuc) {
        // Lines are found by SIPHNO, not by position, and one that is not there is passed over.
        // VERILEN set here is checked against the ordered quantity in belgeKontrolu and goes back
        // to 0 in detay_refresh.
        if (!siph.Locate(QStringLiteral("SIPHNO"), t.SIPHNO)) continue;
        siph.Edit();
        siph.FieldByName(QStringLiteral("VERILEN")).setValue(t.VERILEN);
        siph.Post();
    }
}

// Adds the picked items as if they were typed: the flag is down, so STOKKOD brings the price and
// the first post of a line goes through the line rules. Totals are worked out once at the end.
void Tfsiparis::UrunSecimi1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    const auto secilen = urunSecimiAc(*this, sipm, siph);
    if (!secilen) return;
    const bool aciklama = u4ParamOku(QStringLiteral("SIPSATACIK")) == QLatin1String("E");
    // A line for every item picked with a quantity.
    for (const SecilenStok& s : *secilen) {
        siph.Append();
        siph.FieldByName(QStringLiteral("STOKKOD")).setValue(s.STOKKOD);
        siph.FieldByName(QStringLiteral("MIKTAR")).setValue(s.TMIKTAR);
        siph.FieldByName(QStringLiteral("BIRIM")).setValue(s.BIRIM);
        siph.Post();
        if (aciklama) {
            QScopedValueRollback ic(SatirIsleniyor, true);
            siph.Edit();
            siph.FieldByName(QStringLiteral("ACIKLAMA")).setValue(s.CINSI);
            siph.Post();
        }
    }
    sipHesapla(this);
}

// --- The approval mail -------------------------------------------------------------------

void SiparisOnayMail(QWidget* Sahip, double SipNo, int Mod)
{
    // A received order's only.
    onayMailiYolla(Sahip, dbDeri().connection(), SipNo, Mod,
                   {.parametre = "SIPONAYMAIL",
                    .onayModulu = "M_SIPARIS_TAK21",
                    .onayYetkisi = "SIP_ONAY",
                    .adresParametresi = "SIPONAYMAILADR",
                    .baslik = QStringLiteral("select M.KODU,K.FIRMA,M.TARIH,M.EVRAKNO,M.ACIKLAMA,M.ODEMESEKLI,M.DOVKOD,"
                                             "M.FISTURU,M.SIPONAY,M.ARATUTAR,M.SIPACIK from SIPM M left join KART K on "
                                             "K.KODU=M.KODU where M.SIPNO=:SIPNO"),
                    .noAdi = "SIPNO",
                    .durum = "SIPONAY",
                    .aciklama = "SIPACIK",
                    .bekleyen = kOnayBekliyor,
                    .onaylanan = kSevkedilebilir,
                    .satirlar = QStringLiteral("select H.STOKKOD,S.CINSI,H.MIKTAR,H.BIRIM,H.NETFIYATD,H.NETTUTARD,H.DOVKOD "
                                               "from SIPH H left join STOK S on S.STOKKOD=H.STOKKOD where H.SIPNO=:SIPNO "
                                               "order by H.SIRANO"),
                    .ad = "sipariş",
                    .gider = [](const Query& q) { return q.text(QStringLiteral("FISTURU")) == kAlinan; }});
}

// --- Closing -----------------------------------------------------------------------------

bool Tfsiparis::FormClose()
{
    if (!Tfmastdet2::FormClose()) return false;
    // Lines are closed before the header they belong to. With both closed no record can be read,
    // so the opener gets the numbers kept in SonSipNo and GosterilecekSipNo.
    siph.Close();
    sipm.Close();
    // The opener's refresh never keeps this form open.
    try {
        // The opener is asked what it can do, not which form it is: one that takes orders back is
        // told the number, an account card reloads its order list, and other or absent openers are
        // passed over.
        if (auto* pano = dynamic_cast<SevkiyatSahibi*>(CagiranForm)) {
            if (YeniKayitModu) pano->YeniKayit_Refresh(SonSipNo);
            else pano->Kayit_Refresh(GosterilecekSipNo, SonSipNo);
        } else if (auto* kart = dynamic_cast<AccountCardLists*>(CagiranForm)) {
            kart->siparis_refresh();
        }
    } catch (...) {
    }
    return true;
}

// --- Opener ------------------------------------------------------------------------------

const FormDeclaration& Tfsiparis::declaration()
{
    // One shared description. Screen 0100 is only the general one; turuUygula replaces it by the
    // kind's, and siparisAc works on a copy when it sets the caption.
    static const FormDeclaration d{
        .formClass = QStringLiteral("Tfsiparis"),
        .table = QStringLiteral("SIPM"),
        .screen = QStringLiteral("0100"),
        .menuOpenings = {
            kindThroughQuery(QStringLiteral("1103"), QStringLiteral("M_SIP_ESKI"), QStringLiteral("Alınan")),
            kindThroughQuery(QStringLiteral("1104"), QStringLiteral("M_SIP_ESKIA"), QStringLiteral("Verilen")),
            kindThroughQuery(QStringLiteral("1105"), QStringLiteral("M_SIP_ESKIA1"), QStringLiteral("Konsinye alınan")),
            kindThroughQuery(QStringLiteral("1106"), QStringLiteral("M_SIP_ESKIA2"), QStringLiteral("Konsinye verilen")),
        }};
    return d;
}

// Both the menu and the overload with single arguments end here. Setup is called after the fields
// set from Options, so it can replace them. A kind not in the table serves as its own caption.
Tfsiparis* siparisAc(const FormOptions& Options, const std::function<void(Tfsiparis&)>& Setup)
{
    // The caller's condition, the user's authority and the kind, joined by "and".
    QString filtre = Options.filtre.trimmed();
    veEkle(filtre, u4YetkiFiltre(QString()).trimmed());
    if (!Options.tur.isEmpty())
        veEkle(filtre, QStringLiteral("FISTURU=") + dbDeri().connection().dialect().quoteLiteral(Options.tur));
    FormOptions o = Options;
    o.filtre = filtre;
    // The account goes to the form as VarsayilanKodu, so it is taken out of the options passed on.
    o.kod.clear();
    FormDeclaration d = Tfsiparis::declaration();
    const SiparisTuruBilgi* t = siparisTuru(Options.tur);
    d.caption = t ? t->baslik : Options.tur;
    return openForm<Tfsiparis>(d, o, [&](Tfsiparis& f) {
        f.GosterilecekSipNo = Options.no;
        f.VarsayilanKodu = Options.kod;
        f.CagiranForm = Options.owner;
        f.SiparisTuru = Options.tur;
        if (Setup) Setup(f);
    });
}

// Packs single arguments into options. PrjNo becomes the project of each new line and TopYenile
// asks for fresh totals on opening; both go in through Setup.
Tfsiparis* siparisAc(bool YeniKayit, bool SorguModu, bool, double SipNo, const QString& CariKod, QWidget* Sahip,
                     double PrjNo, const QString& FisTuru, bool TopYenile)
{
    return siparisAc(
        {.sorgu = SorguModu, .yeni = YeniKayit, .kod = CariKod, .owner = Sahip, .tur = FisTuru, .no = SipNo},
        [&](Tfsiparis& f) {
            f.VarsayilanPrjNo = PrjNo;
            f.AcilistaHesapla = TopYenile;
        });
}

void declareSiparis()
{
    declareForm(DeclaredForm{Tfsiparis::declaration(), [](const FormOptions& o) -> QWidget* { return siparisAc(o); }});
}

} // namespace vx
