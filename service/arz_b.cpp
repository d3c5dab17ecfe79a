/*
 * Runs the service slip form over ARZ: it builds the pages and the operations menu, keeps the
 * lookups and status icons in step with the record, and carries out the checks and side effects of
 * a save or a delete. MasterShow completes what the constructor starts and then raises m_ready,
 * without which the field handlers do nothing. A save passes through saveQuestions, dSetBeforePost
 * and dSetAfterPost, which share m_acikDurumlar, m_kartSaveIcin and m_bakimSecilen; a delete
 * passes through deleteQuestions, dSetBeforeDelete and dSetAfterDelete in the same way. Effects on
 * systems and maintenance visits go through the replaceable object behind arzEtkileri(). Both
 * arz_bAc and the declared form open through servisFisiAc.
 */
#include "service/arz_b.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4not.h"
#include "service/arzetki.h"
#include "service/carikartser.h"
#include "service/statusicon.h"
#include "service/systemcardowner.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

ArzEtkileri g_varsayilan;
// Never null: it points at the default object until another is installed, which is why
// arzEtkileri() can return a reference without a test.
ArzEtkileri* g_etkiler = &g_varsayilan;

constexpr int kWidth = 760;
constexpr int kHeight = 600;
const QColor kFaturali(128, 0, 0); // maroon

QString param(const char* name)
{
    return u4ParamOku(QLatin1String(name));
}

} // namespace

ArzEtkileri& arzEtkileri()
{
    return *g_etkiler;
}

// Only the pointer is kept, so the caller owns `e` and must keep it alive while it is installed.
// Null is returned when the default was in place, and passing null puts the default back, so
// handing the returned value to a second call restores the earlier state in either case.
ArzEtkileri* installArzEtkileri(ArzEtkileri* e)
{
    ArzEtkileri* old = g_etkiler == &g_varsayilan ? nullptr : g_etkiler;
    g_etkiler = e ? e : &g_varsayilan;
    return old;
}

QString arzKosulu(double afis)
{
    // The cast keeps the number in plain digits: QString::number on a double gives six significant
    // digits by default, so 1234567 would come out as 1.23457e+06 and the condition would miss the
    // slip.
    return QStringLiteral("AFIS=") + QString::number(qint64(afis));
}

// Only the times of day count; the dates of both values are ignored. A departure earlier than the
// arrival is taken as the next day: 23:30 to 01:15 gives -80100 seconds, plus 86400 makes 6300, so
// 01:45. Equal times give 00:00, and an invalid value on either side gives an invalid result.
QDateTime arzCalismaSuresi(const QDateTime& vsaat, const QDateTime& asaat)
{
    if (!vsaat.isValid() || !asaat.isValid()) return {};
    int secs = vsaat.time().secsTo(asaat.time());
    if (secs < 0) secs += 24 * 3600;
    // The duration is stored as a time on a fixed day, the same day that dSetNewRecord puts under
    // SAAT, so only the time part carries meaning.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(secs));
}

const FormDeclaration& Tfarz_b::declaration()
{
    // Built once, on the first call, and shared by the constructor, MasterShow and declareArzB, so
    // the table, the screen number and the caption have one source.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_b"),
                                   .table = QStringLiteral("ARZ"),
                                   .module = QStringLiteral("M_SRV_SFISI"),
                                   .screen = QStringLiteral("0027"),
                                   .caption = QStringLiteral("Servis Fişi"),
                                   .returnField = QString(),
                                   .queryFirst = true,
                                   .menuOpenings = {MenuOpening{QStringLiteral("0203"), QStringLiteral("M_SRV_SFISI"),
                                                                {.sorgu = true}}},
                                   .newRecordTables = {}};
    return d;
}

// The lookup queries get their SQL here but no connection, because the opener may still set
// Baglanti; MasterShow assigns it. The SQL of m_sistemler is also left to MasterShow. None of
// these queries may be opened before that.
Tfarz_b::Tfarz_b(QWidget* parent)
    : TfBaseFormDBM(parent), stok(nullptr),
      m_kart(nullptr, QStringLiteral("select KODU,FIRMA,ACIKLAMA,YETKIKODU from KART where KODU=:KODU")),
      m_sistemler(nullptr), m_pers(nullptr, QStringLiteral("select PKODU,ADSOYAD from PERS")),
      m_arzkod(nullptr, QStringLiteral("select OKOD,ACIKLAMA from OKOD where FALAN='ARZKOD'")),
      m_proje(nullptr, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")),
      m_doviz(nullptr, QStringLiteral("select DOVKOD,DOVADI from DOVIZ"))
{
    takeDeclaration(declaration());
    buildPages();
    satirSayfalariniKur();
    buildMenu();
    // Invoiced slips are maroon with white text in the list.
    DBGrid1->setRowColorHook([](const RowValues& r) -> std::optional<RowColors> {
        if (r.value(QStringLiteral("FATREFNO")).toDouble() > 0) return RowColors{kFaturali, Qt::white};
        return std::nullopt;
    });
}

Tfarz_b::~Tfarz_b() = default;

// Gives an empty string for a closed dataset and for a field that does not exist, so callers need
// no test of their own but cannot tell these cases from an empty value.
QString Tfarz_b::text(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// Copies the slip's values into a plain structure for the arzEtkileri() calls, so those never
// touch the dataset. A null GTARIH becomes an invalid date and NUM1 is cut to a whole number.
ArzEtkiFisi Tfarz_b::etkiFisi() const
{
    const Field& g = dSet.FieldByName(QStringLiteral("GTARIH"));
    return {number("AFIS"), text("KODU"), text("SISNO"), text("ISLAH"), text("BAKIMFISI"),
            g.isNull() ? QDateTime() : g.asDateTime(), int(number("NUM1"))};
}

// Null, a missing field and a closed dataset all read as 0, which the callers treat as "not set",
// as with NUM1, FATREFNO and IREFNO.
double Tfarz_b::number(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

void Tfarz_b::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    auto page = [this](const char* name, const char* caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        PageGiris->addTab(w, QString::fromUtf8(caption));
        return w;
    };
    tsDigerTeknisyen = page("tsDigerTeknisyen", "Diğer Teknisyenler");
    tsIslemler = page("tsIslemler", "İşlemler");
    tsDokYonet = page("tsDokYonet", "Döküman Yönetimi");
    auto* dl = new QVBoxLayout(tsDokYonet);
    dl->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    // The two field lists pair up by position, so a document belongs to the slip by AFIS and KODU
    // together. Both lists must change together.
    DokYonet1->DokMasterDataSet = &dSet;
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("AFIS;KODU");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("AFIS;KODU");
    dl->addWidget(DokYonet1);

    // The icons and the two "..." buttons start as children of the form, because the field they
    // belong beside is looked up later; placeIcons moves them there.
    imgNot = serviceStatusIcon(this, "imgNot", -1, QColor(0xd4, 0xa0, 0x17), QStringLiteral("Notlar"));
    imgSozlesme = serviceStatusIcon(this, "imgSozlesme", -1, QColor(0x1f, 0x6f, 0xb2), QStringLiteral("Sözleşme"));
    imgGarantili = serviceStatusIcon(this, "imgGarantili", -1, QColor(0x2e, 0x8b, 0x3e), QStringLiteral("Garantili"));
    imgGarantisiz = serviceStatusIcon(this, "imgGarantisiz", -1, QColor(0x9a, 0x9a, 0x9a), QStringLiteral("Garanti dışı"));
    sbBariz = new QToolButton(this);
    sbBariz->setObjectName(QStringLiteral("sbBariz"));
    sbNetice = new QToolButton(this);
    sbNetice->setObjectName(QStringLiteral("sbNetice"));
    for (QToolButton* b : {sbBariz, sbNetice}) {
        b->setText(QStringLiteral("..."));
        b->setFixedSize(20, 20);
        // Hidden until placeIcons finds the field, so a screen without BARIZ or NETICE shows no
        // stray button.
        b->hide();
    }
    connect(sbBariz, &QToolButton::clicked, this, guarded([this] { sbBarizClick(); }));
    connect(sbNetice, &QToolButton::clicked, this, guarded([this] { sbNeticeClick(); }));
}

void Tfarz_b::buildMenu()
{
    ppArz = addOperationsMenu("ppArz", sbIslemler);
    auto entry = [this](const char* caption, const QKeySequence& key, void (Tfarz_b::*handler)()) {
        // Stays empty for a null handler. Wrapping a null member pointer in the lambda would only
        // fail later, when the entry is chosen.
        std::function<void()> run;
        if (handler) run = [this, handler] { (this->*handler)(); };
        return addOperation(ppArz, caption, key, std::move(run));
    };
    TeklifGecis1 = entry("Teklif Geçiş", QKeySequence(Qt::ALT | Qt::Key_F7), &Tfarz_b::TeklifGecis1Click);
    SiparisGecis1 = entry("Sipariş Geçiş", QKeySequence(Qt::CTRL | Qt::Key_F7), &Tfarz_b::SiparisGecis1Click);
    IrsaliyeGecis1 = entry("İrsaliye Geçiş", QKeySequence(Qt::Key_F7), &Tfarz_b::IrsaliyeGecis1Click);
    FaturaGecis1 = entry("Fatura Geçiş", QKeySequence(Qt::SHIFT | Qt::Key_F7), &Tfarz_b::FaturaGecis1Click);
    Sistemler1 = entry("Sistemler", QKeySequence(Qt::ALT | Qt::Key_X), &Tfarz_b::Sistemler1Click);
    TalepOlustur1 = entry("Talep Oluştur", QKeySequence(), &Tfarz_b::TalepOlustur1Click);
    TalepIzle1 = entry("Talep İzle", QKeySequence(), &Tfarz_b::TalepIzle1Click);
    KopyasiniOlustur1 = entry("Kopyasını Oluştur", QKeySequence(Qt::Key_F3), &Tfarz_b::KopyasiniOlustur1Click);
    YeniAktivite1 = entry("Yeni Aktivite", QKeySequence(), &Tfarz_b::YeniAktivite1Click);
    Ekstre1 = entry("&Ekstre", QKeySequence(Qt::ALT | Qt::Key_F5), &Tfarz_b::Ekstre1Click);
    BakimTakibi1 = entry("Bakım Takibi", QKeySequence(Qt::Key_F9), &Tfarz_b::BakimTakibi1Click);
    TeknisyeneSms1 = entry("Teknisyene Sms", QKeySequence(Qt::ALT | Qt::Key_S), &Tfarz_b::TeknisyeneSms1Click);
    MusteriyeSms1 = entry("Müşteriye Sms", QKeySequence(), &Tfarz_b::MusteriyeSms1Click);
    CihazOlcumleri1 = entry("Cihaz Ölçümleri", QKeySequence(Qt::ALT | Qt::Key_O), &Tfarz_b::CihazOlcumleri1Click);
    SerinoAra1 = entry("Serino Ara", QKeySequence(Qt::ALT | Qt::Key_F6), &Tfarz_b::SerinoAra1Click);
    Notlar1 = entry("Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), &Tfarz_b::Notlar1Click);
    CariKart1 = entry("Cari Kart", QKeySequence(Qt::Key_F5), &Tfarz_b::CariKart1Click);
    StokKart1 = entry("Stok Kart", QKeySequence(Qt::Key_F8), &Tfarz_b::StokKart1Click);
    BarkodGirisi1 = entry("Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B), &Tfarz_b::BarkodGirisi1Click);
    OnerilenMalzemeler1 = entry("Önerilen Malzemeler", QKeySequence(), &Tfarz_b::OnerilenMalzemeler1Click);
    ciktiKomutlariniKur();
    // A right click on the entry panel opens the same menu object as the operations button, so
    // visibility set on the actions in MasterShow holds in both places. The position arrives in
    // the panel's coordinates and popup wants screen coordinates.
    GirisPaneli->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GirisPaneli, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppArz->popup(GirisPaneli->mapToGlobal(p)); }));
}

// --- Set-up -------------------------------------------------------------------------

void Tfarz_b::MasterShow()
{
    // The order of the steps counts: first the connection, then the record's fields, then the
    // lookup fields built on them, then the base class's show, then the handlers. Handlers
    // attached on the way stay quiet because m_ready is still false.
    resize(kWidth, kHeight);
    DosyaAdi = declaration().table;
    EkranKodu = u4ArzEkranNo(QString());
    // A blank answer from u4ArzEkranNo falls back to the declared screen, so EkranKodu is filled
    // before the base class's MasterShow runs.
    if (EkranKodu.trimmed().isEmpty()) EkranKodu = declaration().screen;
    if (ModulKodu.trimmed().isEmpty()) ModulKodu = QStringLiteral("M_SRV_SFISI");
    // A connection set by the opener is kept; the application's own is used only when there is
    // none. Everything after this line may rely on Baglanti not being left for later.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    // One customer, its systems, the code tables; the columns the lookups, icons and checks
    // read (a whole card row costs more than the save's write). The latest reading is looked up
    // for the slip's own system only, the one the form shows.
    m_sistemler.SQL = QStringLiteral(
        "select T.KODU,T.SISNO,T.MARKA,T.MOD,T.UKODU,T.SERINO,T.STOKKOD, case when T.SISNO=:SISNO then (select "
        "H.NUM1 from NUMARATORH H join NUMARATORM M on M.FISNO=H.FISNO where M.KODU=T.KODU and H.SISNO=T.SISNO and "
        "H.NUM1>0 order by M.TARIH desc limit 1) end as NUMSON2 from TEKNIKT T where T.KODU=:KODU");
    // All six lookup queries must have their connection before aramaAlanlariniKur opens the first
    // of them.
    for (QueryDataSet* q : {&m_kart, &m_sistemler, &m_pers, &m_arzkod, &m_proje, &m_doviz}) q->Connection = &db;
    // The record's fields are created only when the dataset has none, so fields already defined
    // are not added a second time.
    if (dSet.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, dSet, db);
    satirTablolariniKur(db);
    aramaAlanlariniKur(db);
    numaraBicimi(dSet);
    TfBaseFormDBM::MasterShow();
    numaraBicimi(dSet); // the screen's controls set their own formats
    setWindowTitle(declaration().caption);
    QString ekleme, zorunlu;
    // A second screen layout is drawn on the other technicians' page with the same dSource, so its
    // edits change the same slip record as the main page.
    u4EkranYap(this, QStringLiteral("0036"), &dSource, tsDigerTeknisyen, ekleme, zorunlu, false);
    alanKurallariniKur();
    // Whether the system screen has an upper-system edit.
    const int ust = db.scalar(QStringLiteral("select count(*) from YITML I where I.XITMGET='USTSISNO' and exists "
                                             "(select 1 from YITML H where H.XOBJ=I.XOBJ and H.XITM='0000' "
                                             "and H.XTABLE='TEKNIKT')"))
                        .toInt();
    // With no edit for USTSISNO on the system screen the query counts 0 and the menu entry is
    // hidden.
    Sistemler1->setVisible(ust > 0);
    // Transfers by the user's rights.
    const std::pair<QAction*, const char*> haklar[] = {{FaturaGecis1, "M_FATURA_ESKI"}, {IrsaliyeGecis1, "M_IRSALIYE"},
                                                       {TeklifGecis1, "M_TEKLIF"},      {SiparisGecis1, "M_SIP_ESKI"},
                                                       {TalepOlustur1, "M_TALEPYONETIM"}, {TalepIzle1, "M_TALEPYONETIM"}};
    // Each entry needs the INS right on the module it leads to, not on the slip's own module. The
    // two request entries share one module and so appear or vanish together.
    for (const auto& [a, modul] : haklar)
        a->setVisible(u4AltYetkiKontrol(QLatin1String(modul), QStringLiteral("INS"), false));
    // A blank or non-numeric parameter gives 0. dSetNewRecord writes this value into FKDV of each
    // new slip.
    VarsayilanKdv = param("KDV").trimmed().toInt();
    if (auto* uyari = u4EkranKontrolBul(GirisPaneli, QStringLiteral("UYARI")))
        uyari->setStyleSheet(QStringLiteral("color: red;"));
    // From here on the field handlers, lookupsRefresh and dSourceDataChange do their work. It must
    // come before the first load below, which would otherwise return at once.
    m_ready = true;
    placeIcons();
    // With the list page hidden the form starts on the slip itself, so the details and icons are
    // loaded here instead of waiting for TabSheet1Show.
    if (!listTabVisible()) {
        detay_refresh();
        dSourceDataChange(nullptr);
    }
    // Comes last because it may start a new record and set KODU and SISNO, whose handlers need
    // m_ready and the open lookups.
    talepAlanlariniAl(db);
}

// The header's names beside its codes (a code table missing in the firm: none), their lists opened.
void Tfarz_b::aramaAlanlariniKur(Database& db)
{
    // FIRMA stands for the whole group of lookup fields: when it exists they have been added
    // before, and adding them again would duplicate them.
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        auto lookup = [this](const char* name, const char* label, int size, const char* key, DataSet* from,
                             const char* fromKey, const char* result) {
            Field& f = dSet.addLookupField(QLatin1String(name), u'V', size, QLatin1String(key), from,
                                           QLatin1String(fromKey), QLatin1String(result));
            f.DisplayLabel = QString::fromUtf8(label);
            f.ReadOnly = true;
        };
        lookup("FIRMA", "Adı", 100, "KODU", &m_kart, "KODU", "FIRMA");
        lookup("UYARI", "Uyarı", 255, "KODU", &m_kart, "KODU", "ACIKLAMA");
        if (db.tableExists(QStringLiteral("PERS"))) {
            lookup("TEKNADI", "Teknisyen Adı 1", 50, "TEKN", &m_pers, "PKODU", "ADSOYAD");
            lookup("TEKNADI2", "Teknisyen Adı 2", 50, "TEKN2", &m_pers, "PKODU", "ADSOYAD");
        }
        lookup("ARZKODADI", "Arıza Kod Açıklaması", 100, "ARZKOD", &m_arzkod, "OKOD", "ACIKLAMA");
        if (db.tableExists(QStringLiteral("TEKPROJE"))) lookup("PRJKOD", "Proje Adı", 50, "PRJNO", &m_proje, "PRJNO", "PRJKOD");
        // These lookups match on SISNO alone. That is enough because m_sistemler holds the systems
        // of a single account; loading more than one account there would let one customer's system
        // show for another.
        lookup("MARKA", "Marka", 20, "SISNO", &m_sistemler, "SISNO", "MARKA");
        lookup("MODEL", "Model", 20, "SISNO", &m_sistemler, "SISNO", "MOD");
        lookup("UKODU", "Urun", 20, "SISNO", &m_sistemler, "SISNO", "UKODU");
        lookup("TSERINO", "SeriNo", 30, "SISNO", &m_sistemler, "SISNO", "SERINO");
        // Only the row of the slip's own system carries a value here, the query leaves the others
        // null. That is why a change of SISNO has to read m_sistemler again.
        Field& n = dSet.addLookupField(QStringLiteral("NUMSON2"), u'I', 4, QStringLiteral("SISNO"), &m_sistemler,
                                       QStringLiteral("SISNO"), QStringLiteral("NUMSON2"));
        n.DisplayLabel = QStringLiteral("Son.Num");
        n.ReadOnly = true;
        if (db.tableExists(QStringLiteral("DOVIZ")))
            lookup("MDOVADI", "Master Dov.Adı", 20, "DOVKOD", &m_doviz, "DOVKOD", "DOVADI");
    }
    // m_kart and m_sistemler are left out on purpose: they depend on the slip's KODU and are
    // opened by kartRefresh and sistemlerRefresh.
    for (QueryDataSet* q : {&m_pers, &m_arzkod, &m_proje, &m_doviz})
        if (!q->Active()) {
            // Each table has its own try, so one that fails to open does not keep the following
            // ones closed.
            try {
                q->Open();
            } catch (...) { // a table missing in this firm leaves its names empty
            }
        }
}

// The header's field handlers: the account, the system, the dates, the times, the authority
// code's list and the record's change.
void Tfarz_b::alanKurallariniKur()
{
    // Two separate reactions: the account's rules write to the record and run only for a change
    // made while editing, not while a record or its details load; the icons follow every change,
    // with dSourceDataChange making its own readiness test.
    if (Field* f = dSet.FindField(QStringLiteral("KODU"))) f->OnChange = [this](Field& k) {
        if (m_ready && !DetayYukleniyor && editing() && !cycle().loading()) dsetKODUChange();
        dSourceDataChange(&k);
    };
    if (Field* f = dSet.FindField(QStringLiteral("SISNO"))) f->OnChange = [this](Field& k) {
        if (m_ready && !DetayYukleniyor && editing() && !cycle().loading()) dsetSISNOChange();
        dSourceDataChange(&k);
    };
    // The slip's date writes nothing else, but it decides whether a contract or a warranty covers
    // the slip, so the icons must follow it.
    if (Field* f = dSet.FindField(QStringLiteral("BTARIH")))
        f->OnChange = [this](Field& k) { dSourceDataChange(&k); };
    if (Field* f = dSet.FindField(QStringLiteral("AFIS"))) f->OnChange = [this](Field& k) { dSourceDataChange(&k); };
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    // A null field means that the record as a whole changed, for instance by moving to another
    // slip, and only then are the account and its systems read again. Single fields have their own
    // handlers above.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!f) lookupsRefresh();
    };
    // The time edits show hours and minutes.
    for (const char* name : {"VSAAT", "ASAAT", "RTARIH"}) {
        // The handler is attached only where the screen has the edit. Without the VSAAT and ASAAT
        // edits CALSAAT is therefore not recomputed on a change, which matches the test in
        // saveQuestions.
        if (!u4EkranKontrolBul(GirisPaneli, QLatin1String(name))) continue;
        Field* f = dSet.FindField(QLatin1String(name));
        if (!f) continue;
        // Copied into the lambda as a string, because the handler outlives this loop.
        const QString n = QLatin1String(name);
        f->OnChange = [this, n](Field&) {
            if (!m_ready || DetayYukleniyor || !editing() || cycle().loading()) return;
            if (n == QLatin1String("VSAAT")) dsetVSAATChange();
            else if (n == QLatin1String("ASAAT")) dsetASAATChange();
            else dsetRTARIHChange();
        };
    }
}

// A slip opened from a request takes the request's fields.
void Tfarz_b::talepAlanlariniAl(Database& db)
{
    // A TalepNo of 0 means the form was not opened from a request, and a firm without the table is
    // passed over silently. An unknown request number also leaves the form as it was.
    if (TalepNo > 0 && db.tableExists(QStringLiteral("ARZ_T"))) {
        Query q(db, QStringLiteral("select * from ARZ_T where ATALEPNO=:ATALEPNO"));
        q.bind(QStringLiteral("ATALEPNO"), TalepNo);
        q.exec();
        if (q.next()) {
            // The values need a record in edit or insert state. When there is none, a new slip is
            // started, and the dataset must be open for that.
            if (dSet.State() != DataSetState::Insert && dSet.State() != DataSetState::Edit) {
                if (!dSet.Active()) dSet.Open();
                btnyeniClick();
            }
            dSet.FieldByName(QStringLiteral("ATALEPNO")).setValue(TalepNo);
            // KODU goes before SISNO: the handler of SISNO looks the system up by both values, so
            // in the other order it would search under the previous account.
            dSet.FieldByName(QStringLiteral("KODU")).setValue(q.value(QStringLiteral("KODU")));
            dSet.FieldByName(QStringLiteral("SISNO")).setValue(q.value(QStringLiteral("SISNO")));
            dSet.FieldByName(QStringLiteral("BARIZ")).setValue(q.value(QStringLiteral("ACIKLAMA")));
        }
    }
}

// Slip, document and team numbers are shown as whole numbers, in the record and in the list.
void Tfarz_b::numaraBicimi(DataSet& d)
{
    // Fields the dataset lacks are skipped, so the same list serves the record and the list query.
    // Only the display changes, the stored value does not.
    for (const char* f : {"AFIS", "ATALEPNO", "PRJNO", "IREFNO", "FATREFNO", "SIPREFNO", "TEKREFNO", "EKIPNO"})
        if (Field* x = d.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

// The list's formats are set after each open, once the base class has finished its own work on the
// query.
void Tfarz_b::qryAfterOpen()
{
    TfBaseFormDBM::qryAfterOpen();
    numaraBicimi(*qry);
}

// Needs the screen's controls in place, since positions come from their geometry. A field that is
// not on the screen leaves its icons where they were, still hidden.
void Tfarz_b::placeIcons()
{
    auto beside = [this](const char* field, std::initializer_list<QWidget*> ws) {
        QWidget* c = u4EkranKontrolBul(GirisPaneli, QLatin1String(field));
        if (!c) return;
        QWidget* parent = c->parentWidget();
        // The row of icons starts 4 pixels right of the field. For a field at 100 with width 120,
        // right() is 219, so the first icon stands at 223; if that is 16 wide, the next stands at
        // 243.
        int x = c->geometry().right() + 4;
        for (QWidget* w : ws) {
            // The icon must share the field's parent, because the coordinates used in the move are
            // relative to that parent. Qt also hides a widget when its parent changes, so it has
            // to be shown again afterwards.
            w->setParent(parent);
            w->move(x, c->geometry().top() + (c->height() - w->height()) / 2);
            x += w->width() + 4;
        }
    };
    beside("KODU", {imgNot, imgSozlesme});
    // The two warranty icons are placed in separate calls so that both land on the same spot;
    // dSourceDataChange shows at most one of them.
    beside("SISNO", {imgGarantili});
    beside("SISNO", {imgGarantisiz});
    beside("BARIZ", {sbBariz});
    beside("NETICE", {sbNetice});
    // A button still owned by the form found no field to stand beside and stays hidden.
    for (QToolButton* b : {sbBariz, sbNetice})
        if (b->parentWidget() != this) b->show();
    // The icons wait for dSourceDataChange, which decides from the data which of them to show.
    for (QLabel* l : {imgNot, imgSozlesme, imgGarantili, imgGarantisiz}) l->hide();
}

// Reads the card of the slip's current account. The query is closed first so that Open runs with
// the new parameter.
void Tfarz_b::kartRefresh()
{
    m_kart.Close();
    m_kart.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    m_kart.Open();
}

void Tfarz_b::lookupsRefresh()
{
    if (!m_ready) return;
    // The card the save has just read for its checks is not read again after the write.
    if (!m_kartSaveIcin || m_kart.Parameters.empty() || m_kart.Parameters.front().second.toString() != text("KODU"))
        kartRefresh();
    // The permission to reuse the card holds for one refresh only. It is dropped even when the
    // card was read again, so that a later change to the card is not missed.
    m_kartSaveIcin = false;
    sistemlerRefresh();
    // The slip's record has not changed, only the table behind its lookup fields, so the controls
    // are told to take their values again. A control missing from the screen gives a null cast and
    // is skipped.
    for (const char* name : {"FIRMA", "UYARI"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

void Tfarz_b::sistemlerRefresh()
{
    // Remembers for which system the latest reading was fetched; dsetSISNOChange compares against
    // it and skips a second read for the same system.
    m_sistemlerSisNo = text("SISNO");
    m_sistemler.Close();
    m_sistemler.Parameters = {{QStringLiteral("KODU"), text("KODU")}, {QStringLiteral("SISNO"), m_sistemlerSisNo}};
    m_sistemler.Open();
    for (const char* name : {"MARKA", "MODEL", "UKODU", "TSERINO", "NUMSON2"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

void Tfarz_b::detay_refresh()
{
    // While the flag is up, the handlers of KODU, SISNO and the times apply no rules, so showing a
    // stored slip does not alter it.
    DetayYukleniyor = true;
    lookupsRefresh();
    DetayYukleniyor = false;
    Data2Temp2();
    Belge_Refresh();
}

void Tfarz_b::Belge_Refresh()
{
    DokYonet1->Yenile();
}

void Tfarz_b::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // For a new slip dSetNewRecord has already loaded the details, so they are not loaded a second
    // time.
    if (!YeniKayitModu) detay_refresh();
    Belge_Refresh();
    // These two calls cover all the icons: AFIS renews the note icon, KODU the contract and
    // warranty icons.
    dSourceDataChange(dSet.FindField(QStringLiteral("AFIS")));
    dSourceDataChange(dSet.FindField(QStringLiteral("KODU")));
}

// --- Field changes --------------------------------------------------------------------

void Tfarz_b::dsetKODUChange()
{
    Database& db = *Baglanti;
    Query q(db, QStringLiteral("select ACIL,FIRMA from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), text("KODU"));
    q.exec();
    // An account that is not found clears ACIL, so the value of the previously chosen account does
    // not remain.
    dSet.FieldByName(QStringLiteral("ACIL")).setValue(q.next() ? q.value(QStringLiteral("ACIL")) : QVariant());
    lookupsRefresh();
    // The same SISNO under another account is another system, so STOKKOD has to be looked up
    // again. The lookups have just been read for this SISNO, so the call does not read them twice.
    dsetSISNOChange();
}

// Runs when the system or the account changes and once more from dSetBeforePost, so the stored
// STOKKOD is the one the system's card holds at the time of the save. When no card matches,
// STOKKOD is emptied.
void Tfarz_b::dsetSISNOChange()
{
    const QVariant stok = Baglanti->scalar(QStringLiteral("select STOKKOD from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                                           {{QStringLiteral("KODU"), text("KODU")}, {QStringLiteral("SISNO"), text("SISNO")}});
    dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(stok.isValid() ? stok.toString() : QString());
    // The latest reading of the system now chosen.
    if (m_ready && text("SISNO") != m_sistemlerSisNo) sistemlerRefresh();
}

void Tfarz_b::calismaSuresi()
{
    const Field& v = dSet.FieldByName(QStringLiteral("VSAAT"));
    const Field& a = dSet.FieldByName(QStringLiteral("ASAAT"));
    // With one of the two times missing, CALSAAT keeps its earlier value; it is not cleared.
    if (v.isNull() || a.isNull()) return;
    dSet.FieldByName(QStringLiteral("CALSAAT")).setValue(arzCalismaSuresi(v.asDateTime(), a.asDateTime()));
}

void Tfarz_b::dsetVSAATChange()
{
    calismaSuresi();
}

void Tfarz_b::dsetASAATChange()
{
    calismaSuresi();
}

void Tfarz_b::dsetRTARIHChange()
{
    bool ok = false;
    const double limit = param("GUNMAXSER").trimmed().toDouble(&ok);
    const Field& r = dSet.FieldByName(QStringLiteral("RTARIH"));
    // A limit that is blank, not a number, or not above 0 switches the check off, as does an empty
    // date.
    if (!ok || limit <= 0 || r.isNull()) return;
    const QDate gun = r.asDateTime().date();
    // The range runs from midnight up to, but not including, the next midnight, so an appointment
    // counts whatever its hour. Only stored slips whose ISLAH equals the ARTKOD parameter are
    // counted.
    const int cnt = Baglanti
                        ->scalar(QStringLiteral("select count(*) as CNT from ARZ where ISLAH=:cArtKod and RTARIH>=:G1 "
                                                "and RTARIH<:G2"),
                                 {{QStringLiteral("cArtKod"), param("ARTKOD")},
                                  {QStringLiteral("G1"), QDateTime(gun, QTime(0, 0))},
                                  {QStringLiteral("G2"), QDateTime(gun.addDays(1), QTime(0, 0))}})
                        .toInt();
    // With a limit of 10, ten stored slips pass and eleven bring the message. It is a warning
    // only: the date stays and the save is not stopped.
    if (cnt > limit) u4Uyari(QStringLiteral("Randevu verilen servis miktarı limiti aşıldı"));
}

// --- Icons ------------------------------------------------------------------------------

void Tfarz_b::dSourceDataChange(const Field* field)
{
    // A null field renews every icon; a named one renews only the icons that depend on it, which
    // saves queries while the user types.
    if (!m_ready || !dSet.Active()) return;
    Database& db = *Baglanti;
    const QString name = field ? field->FieldName.toUpper() : QString();
    if (!field || name == QLatin1String("AFIS")) {
        // Notes are found by "AF~" and the slip number, so slip 1234 has the key AF~1234.
        // Notlar1Click and dSetBeforeDelete build the same key; a change in one place would
        // separate the notes from their slip.
        int cnt = 0;
        if (db.tableExists(QStringLiteral("NOTYAZ")))
            cnt = db.scalar(QStringLiteral("select count(*) as CNT from NOTYAZ where YAZIKODU=:YAZIKODU"),
                            {{QStringLiteral("YAZIKODU"), QStringLiteral("AF~") + text("AFIS")}})
                      .toInt();
        imgNot->setVisible(cnt > 0);
    }
    if (!field || name == QLatin1String("KODU") || name == QLatin1String("SISNO") || name == QLatin1String("BTARIH")) {
        const Field& bt = dSet.FieldByName(QStringLiteral("BTARIH"));
        const QDateTime btarih = bt.isNull() ? QDateTime() : bt.asDateTime();
        const QString sisno = text("SISNO");
        int cnt = 0;
        if (btarih.isValid() && db.tableExists(QStringLiteral("BTAKIPM"))) {
            // Both end days of the contract count as covered, and a null KAPALI counts as not
            // closed. Because of the join, a contract without rows in BTAKIPMGH does not count.
            QString sql = QStringLiteral("select count(*) from BTAKIPM B join BTAKIPMGH G on G.BTAKIPMNO=B.BTAKIPMNO "
                                         "where B.KODU=:KODU and B.BASTAR<=:BTARIH and B.BITTAR>=:BTARIH "
                                         "and COALESCE(B.KAPALI,'')<>'E'");
            Params p{{QStringLiteral("KODU"), text("KODU")}, {QStringLiteral("BTARIH"), btarih}};
            // Without a system any running contract of the account lights the icon; with one, the
            // contract must list that very system.
            if (!sisno.trimmed().isEmpty()) {
                sql += QStringLiteral(" and G.SISNO=:SISNO");
                p.emplace_back(QStringLiteral("SISNO"), sisno);
            }
            cnt = db.scalar(sql, p).toInt();
        }
        imgSozlesme->setVisible(cnt > 0);
        // Both are hidden first, so a slip without a system shows neither of them.
        imgGarantili->hide();
        imgGarantisiz->hide();
        if (!sisno.trimmed().isEmpty()) {
            const QVariant g = db.scalar(QStringLiteral("select GBITTAR from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                                         {{QStringLiteral("KODU"), text("KODU")}, {QStringLiteral("SISNO"), sisno}});
            const QDateTime gbittar = g.isNull() ? QDateTime() : g.toDateTime();
            // Whole days are compared, so a slip dated on the last warranty day is covered at any
            // hour. A missing end date or slip date gives the out-of-warranty icon.
            const bool garantili = gbittar.isValid() && btarih.isValid() && gbittar.date() >= btarih.date();
            imgGarantili->setVisible(garantili);
            imgGarantisiz->setVisible(!garantili);
        }
    }
}

// --- Record -----------------------------------------------------------------------------

QStringList Tfarz_b::acikDurumlar()
{
    // The three ISLAH codes under which a slip still counts as open. Every call reads three
    // parameters, hence the copy that saveQuestions keeps in m_acikDurumlar.
    return {param("ARTKOD"), param("BEKKOD"), param("BITKOD")};
}

bool Tfarz_b::kapaniyor() const
{
    return kapaniyor(acikDurumlar());
}

bool Tfarz_b::kapaniyor(const QStringList& acik) const
{
    // Closing is defined by exclusion: any ISLAH outside the list closes the slip, so a newly
    // introduced code closes slips unless one of the three parameters names it. The comparison is
    // exact, without trimming.
    return !acik.contains(text("ISLAH"));
}

void Tfarz_b::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) {
        // Fields the table does not have are skipped, so the defaults also work where a column is
        // missing.
        if (Field* f = dSet.FindField(QLatin1String(field))) f->setValue(v);
    };
    const Session& s = session();
    // Stays set until dSetBeforeEdit clears it; dSetAfterPost uses it to log the slip as an
    // insert.
    YeniFis = true;
    // Keeps the field handlers quiet while the defaults go in. The default account's rules are
    // then run once, by hand, after the flag is lowered.
    DetayYukleniyor = true;
    set("AFIS", u4NumaraAl(QStringLiteral("AFIS"), QStringLiteral("ARZ"), QStringLiteral("AFIS")));
    set("BTARIH", s.OturumTarihi);
    bool ok = false;
    const double limit = param("GUNMAXSER").trimmed().toDouble(&ok);
    // With a daily limit of 1 or more the appointment date is left blank, so the user picks it and
    // dsetRTARIHChange can check that day. Without a limit the session's date is filled in.
    if (!ok || limit < 1) set("RTARIH", s.OturumTarihi);
    set("SAAT", QDateTime(QDate(1899, 12, 30), QTime::currentTime()));
    set("AKTAR", QString());
    set("AKTAR2", QString());
    set("DOVKOD", s.DovizKodlari[0]);
    set("FKDV", VarsayilanKdv);
    if (!VarsayilanKodu.trimmed().isEmpty()) set("KODU", VarsayilanKodu);
    if (!VarsayilanBariz.trimmed().isEmpty()) set("BARIZ", VarsayilanBariz);
    if (param("YETKIKODUOTM") == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    DetayYukleniyor = false;
    if (!VarsayilanKodu.trimmed().isEmpty()) dsetKODUChange();
    detay_refresh();
}

// Every check and question of the save, in order, before its transaction opens.
void Tfarz_b::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    Database& db = *Baglanti;
    // Forgets the visit chosen in an earlier save, so it cannot be closed by this one if the
    // checks stop before a new choice is made.
    m_bakimSecilen.reset();
    // The account card and the authority codes.
    kartRefresh();
    // Lets lookupsRefresh use the card just read instead of reading it again after the write, as
    // long as the account is the same.
    m_kartSaveIcin = true;
    // Two codes are checked, the slip's own and then that of the account's card; failing either
    // one ends the save.
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    const QString kartYetki = m_kart.Active() && !m_kart.IsEmpty() && m_kart.FindField(QStringLiteral("YETKIKODU"))
                                  ? m_kart.FieldByName(QStringLiteral("YETKIKODU")).asString()
                                  : QString();
    if (!u4YetkiKontrol(kartYetki, true)) Abort();
    // Closing the slip needs its sub-right.
    m_acikDurumlar = acikDurumlar(); // read once for the whole save
    const bool kapanis = kapaniyor(m_acikDurumlar);
    if (kapanis && !u4AltYetkiKontrol(ModulKodu, QStringLiteral("ARZ_ISKAPAT"), true)) Abort();
    const Field& gtarih = dSet.FieldByName(QStringLiteral("GTARIH"));
    // A blank GTARIH passes here, but a closing slip without that date is refused further down.
    if (!gtarih.isNull() && !u4DonemKontrol(gtarih.asDateTime())) Abort();
    if (!u4RiskKontrol(QStringLiteral("A"), text("KODU"), 0)) Abort();
    // Arrival before departure.
    const Field& v = dSet.FieldByName(QStringLiteral("VSAAT"));
    const Field& a = dSet.FieldByName(QStringLiteral("ASAAT"));
    // Only the times of day are compared and equal times pass. With one of them blank there is
    // nothing to compare.
    if (!a.isNull() && !v.isNull() && v.asDateTime().time() > a.asDateTime().time()) {
        u4Uyari(QStringLiteral("Ayrılış saatini kontrol ediniz"));
        Abort();
    }
    // CALSAAT is recomputed only when the screen has both edits; otherwise the stored duration is
    // left as it is.
    if (u4EkranKontrolBul(GirisPaneli, QStringLiteral("VSAAT")) && u4EkranKontrolBul(GirisPaneli, QStringLiteral("ASAAT")))
        calismaSuresi();
    if (kapanis && gtarih.isNull()) {
        u4Uyari(QStringLiteral("Gidilen tarih girilmemiş"));
        Abort();
    }
    // The fields a closing slip must have.
    if (kapanis) {
        // The parameter is a list separated by ";": "GTARIH; ;TEKN" yields GTARIH and TEKN, as
        // blank parts are dropped and spaces trimmed.
        for (const QString& raw : param("ARZNOTNULL").split(u';', Qt::SkipEmptyParts)) {
            const QString name = raw.trimmed();
            if (name.isEmpty()) continue;
            const Field* f = dSet.FindField(name);
            // A name that is not a data field of the slip is a mistake in the parameter. It stops
            // the save with a message of its own instead of leaving the rule unapplied.
            if (!f || !f->isData()) {
                u4Uyari(QStringLiteral("ARZNOTNULL parametresinde servis fişinde olmayan alan var: \"") + name
                        + QStringLiteral("\""));
                Abort();
            }
            // A value made of spaces counts as empty. The message uses the field's label and falls
            // back to its name.
            if (f->asString().trimmed().isEmpty()) {
                const QString caption = f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel;
                u4Uyari(u'"' + caption + QStringLiteral("\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."));
                Abort();
            }
        }
    }
    // The codes that must exist.
    auto mevcut = [](const char* table, const char* column, const char* condition, const QString& code) {
        // An empty code passes, so these fields stay optional. For the others the answer comes
        // back in `sonuc`, and "0" ends the save.
        if (code.isEmpty()) return;
        QString sonuc;
        u4KodKontrol(QLatin1String(table), QLatin1String(column), QLatin1String(condition), QString(), QString(),
                     QStringLiteral("0"), code, sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    };
    mevcut("OKOD", "OKOD", "FALAN='ARZKOD'", text("ARZKOD"));
    mevcut("OKOD", "OKOD", "FALAN='ISLAH'", text("ISLAH"));
    if (!u4ProjeNoKontrol(number("PRJNO"))) Abort();
    // A bonus needs the technician who went.
    if (!text("PRIMKOD").trimmed().isEmpty()) {
        if (text("TEKN").trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Prim uygulanacak giden teknisyen girilmemiş."));
            Abort();
        }
        mevcut("SERPRIMKOD", "PRIMKOD", "", text("PRIMKOD"));
    }
    // The open states are bound one by one (they need not be single letters)
    if (dSet.State() == DataSetState::Insert) {
        // Asked for a new slip only: it is not stored yet, so every row counted is another slip.
        // While editing, the slip would find itself.
        const int cnt = db.scalar(QStringLiteral("SELECT count(*) as CNT FROM ARZ WHERE KODU=:KODU AND ISLAH IN "
                                                 "(:ISLAH1,:ISLAH2,:ISLAH3)"),
                                  {{QStringLiteral("KODU"), text("KODU")},
                                   {QStringLiteral("ISLAH1"), m_acikDurumlar.value(0).trimmed()},
                                   {QStringLiteral("ISLAH2"), m_acikDurumlar.value(1).trimmed()},
                                   {QStringLiteral("ISLAH3"), m_acikDurumlar.value(2).trimmed()}})
                            .toInt();
        // Any answer other than yes abandons the save.
        if (cnt > 0
            && u4Mesaj(u'"' + text("KODU") + QStringLiteral("\"\r\nkoduna ait açık bir servis fişi var\r\nDevam etmek istiyor musunuz?"),
                       QStringLiteral("Uyarı"), 1)
                   != mrYes)
            Abort();
    }
    satirlariDogrula();
    // The fault codes must exist.
    for (const char* kolon : {"STARZKOD1", "STARZKOD2", "STARZKOD3"}) {
        const QString kod = text(kolon);
        if (kod.trimmed().isEmpty()) continue;
        // The code must be defined for the product of the slip's system and for this very column:
        // FALAN holds the field's name, so STARZKOD2 is looked up with FALAN 'STARZKOD2'. The
        // product is read from the system's card. Without the table the count is 0, so any filled
        // code is refused.
        const int cnt =
            db.tableExists(QStringLiteral("STOKARZKOD"))
                ? db.scalar(QStringLiteral("SELECT count(*) as CNT FROM STOKARZKOD where STOKKOD=:STOKKOD and "
                                           "STARZKOD=:STARZKOD and FALAN=:FALAN"),
                            {{QStringLiteral("STOKKOD"), db.scalar(QStringLiteral("select STOKKOD from TEKNIKT where "
                                                                                  "KODU=:KODU and SISNO=:SISNO"),
                                                                   {{QStringLiteral("KODU"), text("KODU")},
                                                                    {QStringLiteral("SISNO"), text("SISNO")}})
                                                          .toString()},
                             {QStringLiteral("STARZKOD"), kod},
                             {QStringLiteral("FALAN"), QLatin1String(kolon)}})
                      .toInt()
                : 0;
        if (cnt <= 0) {
            u4Uyari(QStringLiteral("Arıza kodları ürün kartında tanmlı değil"));
            Abort();
        }
    }
    // The meter reading's checks; the visit to close, when the user is to pick it
    const ArzEtkiFisi fis = etkiFisi();
    if (fis.Num1 > 0) arzEtkileri().arz_omur_kontrol(db, fis);
    // The choice is made now, before the transaction, and kept until dSetAfterPost passes it to
    // arz_bBakimKapat.
    m_bakimSecilen = arzEtkileri().arz_bBakimSec(db, fis);
}

// The writes of the save before the row, inside its transaction.
void Tfarz_b::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Usually filled by saveQuestions; it is read here only when the write is reached without that
    // list.
    if (m_acikDurumlar.isEmpty()) m_acikDurumlar = acikDurumlar();
    const bool kapanis = kapaniyor(m_acikDurumlar);
    // The state before the write decides whether an old version exists to be logged.
    const bool yeni = dSet.State() == DataSetState::Insert;
    const double afis = number("AFIS");
    // The service life of the slip's parts.
    if (number("NUM1") > 0) arzEtkileri().arz_omur_isle(*Baglanti, etkiFisi());
    // A closed slip leaves its team.
    if (kapanis) dSet.FieldByName(QStringLiteral("EKIPNO")).setValue(0);
    // The local currency when none is set.
    if (text("DOVKOD").trimmed().isEmpty()) dSet.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    // Brings STOKKOD in line with the system's card even when the user did not touch SISNO in this
    // edit.
    dsetSISNOChange();
    // Assigned once, as a number from 0 to 999998; later saves keep it.
    if (text("SECURKEY").trimmed().isEmpty())
        dSet.FieldByName(QStringLiteral("SECURKEY"))
            .setValue(QString::number(QRandomGenerator::global()->bounded(999999)));
    // Filled only while blank, so these two fields keep the first account and system of the slip
    // when it is later moved to others.
    if (text("ESKIKODU").trimmed().isEmpty()) dSet.FieldByName(QStringLiteral("ESKIKODU")).setValue(text("KODU"));
    if (text("ESKISISNO").trimmed().isEmpty()) dSet.FieldByName(QStringLiteral("ESKISISNO")).setValue(text("SISNO"));
    dSet.FieldByName(QStringLiteral("AKTAR")).setValue(QString());
    dSet.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
    // A slip not stored yet has nothing to copy
    if (!yeni) u4LogKaydetBag(QStringLiteral("ARZ"), arzKosulu(afis), QString(), QStringLiteral("U"), 0, false, *Baglanti);
    // Emptied so that the next save reads the three parameters afresh.
    m_acikDurumlar.clear();
    // The lookups are re-read after the write.
    satirlariKaydet();
    gecisBelgesiYap();
}

void Tfarz_b::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    // A write made while the record cycle is loading gets none of the follow-up work below.
    if (cycle().loading()) return;
    const double afis = number("AFIS");
    // Remembered only for a form opened for a new slip or with a fixed filter; FormClose hands it
    // to the calling form.
    if (YeniKayitModu || !SabitFiltre.trimmed().isEmpty()) SonKayitAfis = afis;
    // The system's last visit and service life.
    const QString kodu = text("KODU"), sisno = text("SISNO");
    const Field& g = dSet.FieldByName(QStringLiteral("GTARIH"));
    // A slip without a visit date or a system says nothing about a last visit, so the system's
    // card is left alone.
    if (!g.isNull() && !sisno.trimmed().isEmpty()) {
        arzEtkileri().arz_bTekniktGuncelle(*Baglanti, kodu, sisno, text("ISLAH"), g.asDateTime());
        arzEtkileri().arz_bPeriyotGuncelle(*Baglanti, kodu, sisno);
    }
    arzEtkileri().arz_bBakimKapat(*Baglanti, afis, m_bakimSecilen);
    // A new slip is logged after the write, once its row exists; a changed one is logged in
    // dSetBeforePost, while the table still holds the old values.
    if (YeniFis) u4LogKaydetBag(QStringLiteral("ARZ"), arzKosulu(afis), QString(), QStringLiteral("I"), 0, false, *Baglanti);
}

void Tfarz_b::dSetBeforeEdit()
{
    // The slip cannot be edited while FaturaAcik is set. The test stands before the base class's
    // work, so nothing has begun when it stops.
    if (FaturaAcik) {
        u4Uyari(QStringLiteral("Önce faturadan çıkmalısınız"));
        Abort();
    }
    TfBaseFormDBM::dSetBeforeEdit();
    YeniFis = false;
}

void Tfarz_b::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // The record is back to its stored values, so the account, system and document views are read
    // again to match.
    detay_refresh();
}

// The delete's checks and questions, before its transaction.
void Tfarz_b::deleteQuestions()
{
    TfBaseFormDBM::deleteQuestions();
    const Field& g = dSet.FieldByName(QStringLiteral("GTARIH"));
    if (!g.isNull() && !u4DonemKontrol(g.asDateTime())) Abort();
    const QString soru = QStringLiteral("\r\n\r\nDevam etmek istiyor musunuz?");
    // Invoice and delivery note are asked about separately, and each needs a yes. Agreeing does
    // not delete those documents: dSetBeforeDelete only takes the slip number out of them.
    if (number("FATREFNO") != 0 && u4Mesaj(QStringLiteral("Bu fişe ait fatura var.") + soru, QString(), 1) != mrYes)
        Abort();
    if (number("IREFNO") != 0 && u4Mesaj(QStringLiteral("Bu fişe ait irsaliye var.") + soru, QString(), 1) != mrYes)
        Abort();
}

// Inside the delete's transaction: the unlinks, what hangs on the slip, the log row.
void Tfarz_b::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    Database& db = *Baglanti;
    const double afis = number("AFIS");
    // The invoice stays; only its reference to the slip is set to 0, so it does not point at a
    // slip that is gone.
    if (const double f = number("FATREFNO"); f != 0 && db.tableExists(QStringLiteral("STKFIS")))
        db.exec(QStringLiteral("update STKFIS SET AFIS=0 where FISNO=:FISNO"), {{QStringLiteral("FISNO"), f}});
    if (const double i = number("IREFNO"); i != 0 && db.tableExists(QStringLiteral("IRSM")))
        db.exec(QStringLiteral("update IRSM SET AFIS=0 where FISNO=:FISNO"), {{QStringLiteral("FISNO"), i}});
    if (db.tableExists(QStringLiteral("NOTYAZ")))
        db.exec(QStringLiteral("delete from NOTYAZ where YAZIKODU=:YAZIKODU"),
                {{QStringLiteral("YAZIKODU"), QStringLiteral("AF~") + text("AFIS")}});
    const Params p{{QStringLiteral("AFIS"), afis}};
    // Tables differ between firms, so each is tested before its rows go. The names come from this
    // fixed list and the slip number is bound as a parameter.
    for (const char* t : {"STOKHAR_ARZ", "STOKHAR_ARZO", "BELGE"})
        if (db.tableExists(QLatin1String(t)))
            db.exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where AFIS=:AFIS"), p);
    // Must run while the record is still there, as etkiFisi() reads its values from the dataset.
    arzEtkileri().arz_omur_sil(db, etkiFisi());
    for (const char* t : {"ARZ_ISLEM", "ARZ_OH"})
        if (db.tableExists(QLatin1String(t)))
            db.exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where AFIS=:AFIS"), p);
    // Copied because the dataset no longer stands on this slip in dSetAfterDelete, which still
    // needs its account and system.
    m_silKodu = text("KODU");
    m_silSisNo = text("SISNO");
    m_silIslah = text("ISLAH");
    auto tarih = [this](const char* f) {
        const Field& x = dSet.FieldByName(QLatin1String(f));
        return x.isNull() ? QString() : x.asDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    };
    u4LogBilgiEkle(QStringLiteral("ARZ"), QStringLiteral("D"), QStringLiteral("OLDAFIS=") + text("AFIS"), QString(),
                   QStringLiteral(",Müş.K: ") + m_silKodu + QStringLiteral(",B.Tarih: ") + tarih("BTARIH")
                       + QStringLiteral(",G.Tarih: ") + tarih("GTARIH"));
}

void Tfarz_b::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    // With the slip gone, the system's dates and periods are worked out again for the account and
    // system set aside before the delete. Without both values there is no system to update.
    if (!m_silKodu.trimmed().isEmpty() && !m_silSisNo.trimmed().isEmpty()) {
        arzEtkileri().arz_bTekniktTarihGuncelle(*Baglanti, m_silKodu, m_silSisNo);
        arzEtkileri().arz_bPeriyotGuncelle(*Baglanti, m_silKodu, m_silSisNo);
    }
    detay_refresh();
}

// --- Popup, keys ----------------------------------------------------------------------

void Tfarz_b::SerinoAra1Click()
{
    QString sonuc;
    u4listAc(QStringLiteral("TEKNIKT"), QString(), QString(), QStringLiteral("SISNO"), QStringLiteral("KODU;SISNO;SERINO"),
             QString(), nullptr, text("SISNO"), QString(), QStringLiteral("Serino Ara"), sonuc);
    // The list returns the chosen fields joined with ";", in the order asked for: "C1;5;SN7" gives
    // account C1 and system 5. A cancelled choice leaves the text empty and changes nothing.
    const QStringList parca = sonuc.split(u';');
    if (sonuc.trimmed().isEmpty() || parca.size() < 2) return;
    // The card is found again by its key, bound.
    Query q(*Baglanti, QStringLiteral("select KODU,SISNO from TEKNIKT where KODU=:KODU and SISNO=:SISNO"));
    q.bind(QStringLiteral("KODU"), parca.value(0));
    q.bind(QStringLiteral("SISNO"), parca.value(1));
    q.exec();
    if (!q.next()) return;
    // An open edit is continued; calling Edit only when needed keeps the user's unsaved changes in
    // the same edit.
    if (dSet.State() != DataSetState::Insert && dSet.State() != DataSetState::Edit) dSet.Edit();
    dSet.FieldByName(QStringLiteral("KODU")).setValue(q.value(QStringLiteral("KODU")));
    dSet.FieldByName(QStringLiteral("SISNO")).setValue(q.value(QStringLiteral("SISNO")));
}

void Tfarz_b::Notlar1Click()
{
    // A slip still being inserted has no stored row for notes to hang on, so the window does not
    // open for it.
    if (dSet.State() == DataSetState::Insert || text("KODU").trimmed().isEmpty()) return;
    u4notAc(QStringLiteral("Servis Fişi"), text("KODU"), QStringLiteral("AF~") + text("AFIS"), QString());
    // Notes may have been added or removed in the window, so the note icon is counted again.
    dSourceDataChange(dSet.FindField(QStringLiteral("AFIS")));
}

void Tfarz_b::CariKart1Click()
{
    carikartserAc(text("KODU"), text("SISNO"), ModulKodu);
}

// Lets the user pick a text from the OKOD list named by `falan` and appends it to the field. What
// was typed stays, and no separator is put between. `falan` goes into the condition as text, so it
// must be a constant from the code, as in both callers.
void Tfarz_b::ekle(const char* field, const char* falan)
{
    QString sonuc;
    u4listAc(QStringLiteral("OKOD"), QStringLiteral("falan='") + QLatin1String(falan) + u'\'', QString(),
             QStringLiteral("OKOD"), QStringLiteral("ACIKLAMA"), QString(), nullptr, QString(), QString(), QString(),
             sonuc);
    if (sonuc.isEmpty()) return;
    if (dSet.State() != DataSetState::Insert && dSet.State() != DataSetState::Edit) dSet.Edit();
    Field& f = dSet.FieldByName(QLatin1String(field));
    f.setValue(f.asString() + sonuc);
}

void Tfarz_b::sbBarizClick()
{
    ekle("BARIZ", "SER_NEDEN");
}

void Tfarz_b::sbNeticeClick()
{
    ekle("NETICE", "SER_SONUC");
}

void Tfarz_b::keyPressEvent(QKeyEvent* e)
{
    TfBaseFormDBM::keyPressEvent(e);
    // Alt+F6 is the shortcut of the serial number search. Accepting the event keeps Qt from
    // passing it on to the parent widget.
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::AltModifier) e->accept();
}

// --- Closing ------------------------------------------------------------------------

bool Tfarz_b::FormClose()
{
    // When the base class refuses to close, the caller is not told anything, since the form stays
    // open.
    if (!TfBaseFormDBM::FormClose()) return false;
    // May be null; the casts below then give null as well and both notifications are skipped.
    QWidget* owner = CagiranForm.data();
    try {
        // The calling form is told by what it can do, not by its class. One that is both a card
        // owner and a board gets both calls.
        if (auto* card = dynamic_cast<SystemCardOwner*>(owner); card && card->customerServiceCard())
            card->systemCardClosed();
        if (auto* board = dynamic_cast<ArzKapanisSahibi*>(owner))
            board->arzKapandi(YeniKayitModu, SabitFiltre, SonKayitAfis);
    } catch (...) { // the caller's refresh does not stop the close
    }
    return true;
}

// --- Open routine -------------------------------------------------------------------

namespace {

// The user's authority filter joins the caller's; `kod` the account of a new slip, `owner` the
// form told on close, in `ek` "Sikayet" the default complaint, "TalepNo" the service request and
// "ModulKodu" the rights module.
Tfarz_b* servisFisiAc(const FormOptions& o)
{
    // The caller's filter and the user's authority filter must both hold. When one is blank the
    // other is used alone, so no dangling "and" appears.
    QString filtre = o.filtre.trimmed();
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) filtre = filtre.isEmpty() ? yetki : filtre + QStringLiteral(" and ") + yetki;
    const QString modul = o.ek.value(QStringLiteral("ModulKodu")).toString();
    return openForm<Tfarz_b>(
        {.sorgu = o.sorgu, .yeni = o.yeni, .filtre = filtre, .parametreler = o.parametreler, .liste = o.liste},
        [&](Tfarz_b& f) {
            // These values have to be in place before MasterShow, which reads ModulKodu and
            // TalepNo, and before a new record starts, which reads VarsayilanKodu and
            // VarsayilanBariz.
            f.CagiranForm = o.owner;
            f.VarsayilanKodu = o.kod;
            f.VarsayilanBariz = o.ek.value(QStringLiteral("Sikayet")).toString();
            // A missing entry converts to 0, which talepAlanlariniAl takes as "no request".
            f.TalepNo = o.ek.value(QStringLiteral("TalepNo")).toDouble();
            f.ModulKodu = modul.trimmed().isEmpty() ? QStringLiteral("M_SRV_SFISI") : modul;
        });
}

} // namespace

// Turns the positional arguments into FormOptions and goes the same way as the declared form, so
// the authority filter and the default module apply here too. The keys in `ek` must match those
// servisFisiAc reads.
Tfarz_b* arz_bAc(bool YeniKayit, const QString& SabitFiltre, bool SorguModu, const QString& Bariz,
                 const QString& Kodu, QWidget* Sahip, double TalepNo, const QString& ModulKodu,
                 const QString& ListeGizle)
{
    return servisFisiAc({.sorgu = SorguModu,
                         .yeni = YeniKayit,
                         .filtre = SabitFiltre,
                         .liste = ListeGizle,
                         .kod = Kodu,
                         .owner = Sahip,
                         .ek = {{QStringLiteral("Sikayet"), Bariz},
                                {QStringLiteral("TalepNo"), TalepNo},
                                {QStringLiteral("ModulKodu"), ModulKodu}}});
}

// Registers the form with servisFisiAc as its opener, so a generic opening gets the same filter
// and defaults as arz_bAc.
void declareArzB()
{
    declareForm(DeclaredForm{Tfarz_b::declaration(), servisFisiAc});
}

} // namespace vx
