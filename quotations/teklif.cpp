/*
 * Runs the quotation form: the header row in teklif and its lines, held in memory in tekhar, are
 * edited together, priced by the TeklifHesap engine and saved in one record cycle. Field changes
 * reach the handlers set in the constructor, which call the engine; SatirIsleniyor is raised while
 * the code itself writes, so that those writes start no further calculation. MasterShow has to
 * create the engine before a header field changes. A save checks, enriches the lines, totals,
 * writes the header, replaces the stored lines and reads them back after the commit.
 */
#include "quotations/teklif.h"

#include <QPointer>
#include <QScopedValueRollback>

#include "core/formoptions.h"
#include "core/db/query.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/satiryaz.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dbrichedit.h"
#include "framework/dokyonet.h"
#include "framework/formseams.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4pencere.h"
#include "quotations/teklifiskonto.h"
#include "orders/belgecikti.h"
#include "orders/ortakbelge.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/teklifTutar2.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

// These texts are stored in FISTURU and compared in the list filter, so they must stay exactly as
// the rows hold them.
const QString kVerilen = QStringLiteral("Verilen");
const QString kAlinan = QStringLiteral("Alınan");

// The lines held in memory: those shown (package components left out), and the stored ones.
const QString kSatirOkuma =
    QStringLiteral("select * from TEKHAR where FISNO=:FISNO and (REFNOK is null or REFNOK=0) order by REFNO");
// Goes by the quotation number alone, so it also removes the package components that the reading
// statement leaves out; u4TeklifPaketAc expands the packages again after a save.
const QString kSatirSilme = QStringLiteral("DELETE FROM TEKHAR WHERE FISNO=:FISNO");

// The stock columns the lines show.
const QString kStokSutunlari = QStringLiteral("STOKKOD,CINSI,SGRUP1,USTOKKOD,URETICIKOD,OK1,OK2,OK3,OK4,B001,B002,B003,"
                                              "B004,SAPKODU,MARKA,STOKDETAY,STOKDETAY2,UKODU,UBBNO,KSAYFANO,DEPOKOD");

// The list's marks and the parameters of their colours, the first mark that a row holds winning.
const std::pair<const char*, const char*> kListeRenkleri[] = {
    {"TESLIMEDILDI", "TESLIMRENK"},    {"RAKIPSAT", "RAKIPSATRENK"}, {"VAZGECILDI", "VAZGENCRENK"},
    {"TEKKABUL", "KABULRENK"},         {"REVIZYON", "REVIZERENK"},   {"ISKONTOALINDI", "ISKONTOALRENK"},
    {"OZELISKONTO", "OZELISKONTORENK"}};

// A COLORREF keeps red in its lowest byte, where a QRgb keeps blue, so the value is converted
// before Qt reads it.
QColor renk(long long colorref)
{
    return QColor::fromRgb(QRgb(colorRefToRgb(unsigned(colorref))));
}

// Gives -1 for a parameter that is blank, not a number or negative, which MasterShow takes as no
// colour. 0 stays a real colour, black.
long long renkParametresi(const char* kod)
{
    bool ok = false;
    const long long v = u4ParamOku(QLatin1String(kod)).trimmed().toLongLong(&ok);
    return ok && v >= 0 ? v : -1;
}

// The stock cards of the codes, in runs of 500 bound values: `sutunlar` of each row found.
void kartlariOku(Database& db, const QString& sutunlar, const QStringList& kodlar, const std::function<void(Query&)>& satir)
{
    // 1200 codes take three statements of 500, 500 and 200 values; an empty list runs none, so an
    // empty "in ()" is never sent.
    for (int i = 0; i < kodlar.size(); i += 500) {
        const QStringList parca = kodlar.mid(i, 500);
        QStringList adlar;
        Params p;
        for (int j = 0; j < parca.size(); ++j) {
            // The placeholder names start again at K0 in each run, and the codes themselves are
            // bound. `sutunlar` is put into the text as it stands, so it has to be a column list
            // fixed in the code.
            adlar << QStringLiteral(":K%1").arg(j);
            p.emplace_back(QStringLiteral("K%1").arg(j), parca[j]);
        }
        Query q(db, QStringLiteral("select ") + sutunlar + QStringLiteral(" from STOK where STOKKOD in (") + adlar.join(u',') + u')');
        q.bind(p);
        q.exec();
        while (q.next()) satir(q);
    }
}

} // namespace

// The pointer leads into a static list and stays valid. Null means an unknown or blank kind, which
// the form treats as having no kind of its own.
const TeklifTuruBilgi* teklifTuru(const QString& Tur)
{
    static const QList<TeklifTuruBilgi> t{
        {kVerilen, QStringLiteral("Satış Teklif Yönetimi"), QStringLiteral("M_TEKLIF"), QStringLiteral("0157")},
        {kAlinan, QStringLiteral("Satınalma Teklif Yönetimi"), QStringLiteral("M_TEKLIF_ALINAN"), QStringLiteral("0152")},
    };
    for (const TeklifTuruBilgi& k : t)
        if (k.tur == Tur) return &k;
    return nullptr;
}

// The datasets start with a null database, so nothing may be opened before MasterShow has called
// verileriBagla. The handlers given here capture this form and run later, when fields change.
Tfteklif::Tfteklif(QWidget* parent)
    : Tfmastdet2i(parent), teklif(nullptr, QStringLiteral("TEKLIF")), stok(nullptr), kart(nullptr), kartyetkili(nullptr),
      kartiskv(nullptr), kartadres(nullptr), pers(nullptr), teknikt(nullptr), okod(nullptr), doviz(nullptr),
      proje(nullptr), gorusmeler(nullptr),
      cikti(*this, {.motor = &belgeSeamCiktiMotoru(), .baslik = &teklif, .satirlar = &tekhar, .kart = &kart}),
      m_satirlar{tekhar, kSatirOkuma, kSatirSilme, {}, SatirIsleniyor}
{
    setObjectName(QStringLiteral("fteklif"));
    // A refused check shows its own text only.
    belge = {.tablo = QStringLiteral("TEKLIF"),
             .anahtar = QStringLiteral("FISNO"),
             .belgeSutunu = QStringLiteral("TEKLIFNO"),
             .silmeLogu = QStringLiteral("SERTEKLIF"),
             .kontrolReddiBildirilir = false,
             .aramalar = {{&kart, QStringLiteral("select KODU,FIRMA,ADRES,SEMT,SEHIR,TELEFON,CEPTEL,FAX,EMAIL,EMAIL2,"
                                                 "OZELKOD3,YETKILI,WEBADRES,MUHKODU,SAPKODU from KART where KODU=:KODU")},
                          {&kartyetkili, QStringLiteral("select KODU,FIRMA,GOREVI,EMAIL from KART where USTKODU=:KODU and "
                                                        "KODU=:GORUSULEN")},
                          {&kartiskv, QStringLiteral("select VISKONTO,VADEISKORAN,VADEGUN from KARTISKV where "
                                                     "VISKONTO=:VISKONTO")},
                          {&kartadres, QStringLiteral("select KODU,ADRESKOD,ADRES,SEMT,SEHIR,YETKILI,TELEFON,CEPTEL from "
                                                      "KARTADRES where KODU=:KODU")},
                          {&pers, QStringLiteral("select PKODU,ADSOYAD,GOREV,EMAIL1,EMAIL2,FAX from PERS where PKODU in "
                                                 "(:HAZIRLAYAN,:HAZIRLAYA2,:KONTROLEDEN,:MALIYETHAZIRLA)")},
                          // The systems of the account, each with its latest positive meter reading from its newest reading.
                          {&teknikt, QStringLiteral("select T.KODU,T.SISNO,T.MARKA,T.MOD,(select H.NUM1 from NUMARATORH H "
                                                    "join NUMARATORM M on M.FISNO=H.FISNO where M.KODU=T.KODU and "
                                                    "H.SISNO=T.SISNO and H.NUM1>0 order by M.TARIH desc, M.FISNO desc "
                                                    "limit 1) as NUMSON2 from TEKNIKT T where T.KODU=:KODU")},
                          {&okod, QStringLiteral("select FALAN,OKOD,ACIKLAMA from OKOD where (FALAN='TESLIMYER' and "
                                                 "OKOD=:TESLIMYER) or (FALAN='SEVKSEKLI' and OKOD=:SEVKSEKLI)")}},
             .adlar = {{"FIRMA", "Firma", 100, "KODU", &kart, "KODU", "FIRMA"},
                       {"EMAIL", "E-Posta 1", 50, "KODU", &kart, "KODU", "EMAIL"},
                       {"EMAIL2", "E-Posta 2", 50, "KODU", &kart, "KODU", "EMAIL2"},
                       {"TELEFON", "Telefon", 30, "KODU", &kart, "KODU", "TELEFON"},
                       {"FAX", "Faks", 30, "KODU", &kart, "KODU", "FAX"},
                       {"KOZELKOD3", "Özel Kod 3", 15, "KODU", &kart, "KODU", "OZELKOD3"},
                       {"TESLIMYERADI", "Teslim Yer Adı", 100, "TESLIMYER", &okod, "OKOD", "ACIKLAMA"},
                       {"SEVKSEKLIADI", "Teslimat Şekli Adı", 100, "SEVKSEKLI", &okod, "OKOD", "ACIKLAMA"},
                       {"MARKA", "Marka", 50, "SISNO", &teknikt, "SISNO", "MARKA"},
                       {"MODEL", "Model", 50, "SISNO", &teknikt, "SISNO", "MOD"},
                       {"NUMSON2", "Son.Num", 0, "SISNO", &teknikt, "SISNO", "NUMSON2", u'I', ",0"},
                       {"GGOREVI", "Görüşülen Görevi", 50, "GORUSULEN", &kartyetkili, "KODU", "GOREVI"},
                       {"GEMAIL", "Görüşülen E-Posta", 50, "GORUSULEN", &kartyetkili, "KODU", "EMAIL"},
                       {"GADI", "Görüşülen Adı", 100, "GORUSULEN", &kartyetkili, "KODU", "FIRMA"},
                       {"HGOREVI", "Hazırlayan Görevi", 50, "HAZIRLAYAN", &pers, "PKODU", "GOREV"},
                       {"HADSOYAD", "Hazırlayan Adı Soyadı", 100, "HAZIRLAYAN", &pers, "PKODU", "ADSOYAD"},
                       {"HEMAIL", "Hazırlayan E-Posta", 50, "HAZIRLAYAN", &pers, "PKODU", "EMAIL1"},
                       {"HEMAIL2", "Hazırlayan E-Posta 2", 50, "HAZIRLAYAN", &pers, "PKODU", "EMAIL2"},
                       {"HFAX", "Hazırlayan Fax", 30, "HAZIRLAYAN", &pers, "PKODU", "FAX"},
                       {"HGOREVI2", "Hazırlayan Görevi2", 50, "HAZIRLAYA2", &pers, "PKODU", "GOREV"},
                       {"HEMAIL22", "Haz.E-Posta2", 50, "HAZIRLAYA2", &pers, "PKODU", "EMAIL1"},
                       {"HADSOYAD2", "Haz.AdSoyad2", 100, "HAZIRLAYA2", &pers, "PKODU", "ADSOYAD"},
                       {"KONTADSOYAD", "Kont.AdSoyad2", 100, "KONTROLEDEN", &pers, "PKODU", "ADSOYAD"},
                       {"MHGOREVI", "Maliyet Hazırlayan Görevi", 50, "MALIYETHAZIRLA", &pers, "PKODU", "GOREV"},
                       {"MHADSOYAD", "Maliyet Hazırlayan Adı Soyadı", 100, "MALIYETHAZIRLA", &pers, "PKODU", "ADSOYAD"},
                       {"VISKONTOGUN", "Vade Gün", 10, "VISKONTO", &kartiskv, "VISKONTO", "VADEGUN"},
                       {"MDOVADI", "Master Dov.Adı", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI"}},
             // The header's controls all show the record again.
             .tumBaslikYenilenir = true,
             .tablolar = {{&tekhar, "TEKHAR", {"REFNO", "REFNOK", "FISNO", "PRJNO"}, false},
                          {&teklif, "TEKLIF", {"FISNO"}}},
             .sorgular = {{&doviz, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")},
                          {&proje, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")},
                          {&stok, QStringLiteral("select ") + kStokSutunlari + QStringLiteral(" from STOK where 1=2")},
                          {&gorusmeler, {}, false}},
             .tamSayiEditleri = {"FISNO"},
             .baslikBoyu = 240,
             .baslikDegisimleri =
                 {{{"KODU"}, [this](Field&) { teklifKODUChange(); }, AramaOkuma::Once, true},
                  {{"VISKONTO"}, [this](Field&) { hesapAdimi(&TeklifHesap::VadeIskontoDegisti); }, AramaOkuma::Once, true},
                  {{"USDDOVKUR", "EURODOVKUR", "STERLINDOVKUR", "YENDOVKUR"},
                   [this](Field&) {
                       // A rate can be set while the lines are not open yet; the recalculation is
                       // left out then.
                       if (tekhar.Active()) hesapAdimi(&TeklifHesap::KurDegisti);
                   },
                   AramaOkuma::Once, true},
                  {{"DOVKOD"}, [this](Field&) { hesapAdimi(&TeklifHesap::DovKodDegisti); }, AramaOkuma::Once, true},
                  {{"GORUSULEN", "HAZIRLAYAN", "HAZIRLAYA2", "KONTROLEDEN", "MALIYETHAZIRLA", "TESLIMYER", "SEVKSEKLI",
                    "SISNO"},
                   {},
                   AramaOkuma::Once},
                  {{"EVRAKNO"}, [this](Field&) { teklifEVRAKNOChange(); }, AramaOkuma::Yok, true},
                  {{"COKLUADRES"}, [this](Field&) { DBChkBoxCokluAdresClick(); }}},
             // A typed quantity, price or currency: the line's amount; a discount or rate too: the totals.
             .satirDegisimleri = {{{"MIKTAR", "FIYAT", "DOVKOD"}, [this](Field&) { satirTutariDegisti(true); }},
                                  {{"ISKONTO", "ISKONTO2", "ISKONTO3", "KDV"}, [this](Field&) { satirTutariDegisti(false); }},
                                  {{"STOKKOD"}, [this](Field&) {
                                       // While the code fills the lines this would read the stock
                                       // cards once per row; SatirlariYukle raises the guard and
                                       // reads them once at the end.
                                       if (!SatirIsleniyor) stokqryupd();
                                   }}},
             // The lines are written by the quotation itself: their numbers are drawn while the old
             // lines still count, they go in by multi-row inserts and the packages are expanded after.
             .satirlariYaz = [this] { SatirlariKaydet(); },
             // With the quotation go its lines and their revisions, its payment plan, its approval
             // requests and its notes.
             .silinenler = {kSatirSilme,
                            QStringLiteral("DELETE FROM TEKHAR_LOG WHERE FISNO=:FISNO AND LOGTIP='R'"),
                            QStringLiteral("DELETE FROM TEKLIF_LOG WHERE FISNO=:FISNO AND LOGTIP='R'"),
                            QStringLiteral("DELETE FROM ODEMEPLNH WHERE ODMFISNO=(SELECT MIN(ODMFISNO) FROM ODEMEPLNM "
                                           "WHERE TEKLIFNO=:FISNO)"),
                            QStringLiteral("DELETE FROM ODEMEPLNM WHERE TEKLIFNO=:FISNO")},
             .notOneki = QStringLiteral("TEKLIF~"),
             .onayIstekleriSilinir = true};
    useLiveMaster(teklif);
    dSourceh.setDataSet(&tekhar);
    tekhar.OnNewRecord = [this](DataSet&) { tekharNewRecord(); };
    tekhar.BeforePost = [this](DataSet&) { tekharBeforePost(); };
    // Posting and deleting both change the totals, so they share one handler. Loops over the lines
    // keep the guard up and total once afterwards, as KisimIskontoUygula does.
    tekhar.AfterPost = tekhar.AfterDelete = [this](DataSet&) {
        if (!SatirIsleniyor) TeklifToplamHesapla();
    };
    // MasterShow opens the lines before it creates the engine, so the local price is worked out
    // only when the engine is there.
    tekhar.OnCalcFields = [this](DataSet& d) {
        if (hesap) d.FieldByName(QStringLiteral("FIYATTL")).setValue(hesap->FiyatTL());
    };

    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    tsIndirimler = addEntryPage("tsIndirimler", "İndirimler");
    tsSevkiyat = addEntryPage("tsSevkiyat", "Sevkiyat");
    tsAktivite = addEntryPage("tsAktivite", "Aktivite");
    tsDokuman = addEntryPage("tsDokuman", "Döküman Yönetimi");
    tsSistem = addEntryPage("tsSistem", "Sistem");
    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    tsRevAciklama = addEntryPage("tsRevAciklama", "Rev.Açıklama");
    tsHatirlatma = addEntryPage("tsHatirlatma", "Hatırlatma");
    tsDiger = addEntryPage("tsDiger", "Diğer");

    grdAktivite = belgeYanSayfalari(dSource, teklif, tsAciklama, "reTeklifAcik", "TEKLIFACIK", tsAktivite, tsDokuman,
                                    QStringLiteral("TEKLIFNO;KODU"), QStringLiteral("FISNO;KODU"))
                      .aktivite;
    auto* rev = new DBMemo(tsRevAciklama);
    rev->setObjectName(QStringLiteral("mRevAcik"));
    rev->setDataSource(&dSource);
    rev->setDataField(QStringLiteral("REVACIK"));
    auto* revKutu = new QVBoxLayout(tsRevAciklama);
    revKutu->setContentsMargins(2, 2, 2, 2);
    revKutu->addWidget(rev);

    onayDugmeleriniKur();

    // Moving lines, in the strip beside the grid.
    btnYukari = belgeAracDugmesi(Panel2, "btnYukari", "Bir satır yukarı (Ctrl+Yukarı)");
    btnAsagi = belgeAracDugmesi(Panel2, "btnAsagi", "Bir satır aşağı (Ctrl+Aşağı)");
    auto* serit = qobject_cast<QVBoxLayout*>(Panel2->layout());
    // The direction doubles as the place in the strip: -1 goes in at index 1 and 1 at index 2, so
    // the up button stands above the down button. If the panel has no vertical layout, the buttons
    // are not moved.
    for (const auto& [b, yon, ok] : {std::tuple{btnYukari, -1, "▲"}, std::tuple{btnAsagi, 1, "▼"}}) {
        b->setText(QString::fromUtf8(ok));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (serit) serit->insertWidget(yon < 0 ? 1 : 2, b);
        connect(b, &QToolButton::clicked, this, guarded([this, yon] { SatirTasi(yon); }));
    }

    // A header click asks for the permanent sort instead of the grid's own.
    QHeaderView* baslik = cxGrid1->view()->horizontalHeader();
    // Without this, a click would run the grid's own handler as well as the question about the
    // permanent sort. Only connections received by the grid are cut.
    disconnect(baslik, &QHeaderView::sectionClicked, cxGrid1, nullptr);
    connect(baslik, &QHeaderView::sectionClicked, this, guarded([this](int s) {
                if (const Field* f = cxGrid1->model()->fieldOf(s)) KaliciSirala(f->FieldName);
            }));
}

// tekhar is destroyed with this object's members, so the line source is detached first and cannot
// look at a dataset that is gone.
Tfteklif::~Tfteklif()
{
    dSourceh.setDataSet(nullptr);
}

QString Tfteklif::bas(const char* alan) const
{
    return alanMetni(teklif, alan);
}

// Does not come back: Abort leaves the whole check, and belgeKontrolu relies on that by going on
// without a return. The guard is lowered first so that later edits are calculated again. An empty
// text is for checks that have already told the user the reason.
void Tfteklif::reddet(const QString& metin)
{
    SatirIsleniyor = false;
    if (!metin.isEmpty()) u4Uyari(metin);
    Abort();
}

// The form's own kind wins over the record's. With neither known the module is empty, and the
// rights are asked under that empty name.
QString Tfteklif::yetkiModulu() const
{
    if (const TeklifTuruBilgi* t = teklifTuru(TeklifTuru)) return t->modul;
    // A kind-less form follows the record's kind.
    if (const TeklifTuruBilgi* t = teklifTuru(bas("FISTURU"))) return t->modul;
    return QString();
}

// --- Set-up ------------------------------------------------------------------------------

void Tfteklif::aramaAlanlariniKur()
{
    // The lines' display fields.
    aramaAlani(tekhar, "STOKADI", "Cinsi", 255, "STOKKOD", &stok, "STOKKOD", "CINSI").ReadOnly = true;
    // The columns taken from stok must stand in kStokSutunlari, the list stokqryupd reads; a field
    // added here with a new column needs that column added there too.
    aramaAlani(tekhar, "SGRUP1", "Stok Grup", 50, "STOKKOD", &stok, "STOKKOD", "SGRUP1");
    aramaAlani(tekhar, "DEPOKODDEF", "Std.Depo Kod", 20, "STOKKOD", &stok, "STOKKOD", "DEPOKOD");
    aramaAlani(tekhar, "USTOKKOD", "Ürt.Stok Kod", 30, "STOKKOD", &stok, "STOKKOD", "USTOKKOD");
    aramaAlani(tekhar, "URETICIKOD", "Üretici Kod", 30, "STOKKOD", &stok, "STOKKOD", "URETICIKOD");
    aramaAlani(tekhar, "OK2", "OK2", 20, "STOKKOD", &stok, "STOKKOD", "OK2");
    for (const char* b : {"B001", "B002", "B003", "B004"}) aramaAlani(tekhar, b, b, 50, "STOKKOD", &stok, "STOKKOD", b);
    aramaAlani(tekhar, "SMARKA", "Marka", 50, "STOKKOD", &stok, "STOKKOD", "MARKA");
    aramaAlani(tekhar, "SUKODU", "UKodu", 50, "STOKKOD", &stok, "STOKKOD", "UKODU");
    aramaAlani(tekhar, "SUBBNO", "UBBNo", 50, "STOKKOD", &stok, "STOKKOD", "UBBNO");
    aramaAlani(tekhar, "SKSAYFANO", "K.Sayfa No", 50, "STOKKOD", &stok, "STOKKOD", "KSAYFANO");
    aramaAlani(tekhar, "SSTOKDETAY", "Stok Detay", 255, "STOKKOD", &stok, "STOKKOD", "STOKDETAY");
    aramaAlani(tekhar, "DOVADI", "P.B.", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI");
    aramaAlani(tekhar, "PRJKOD", "Proje Kodu", 100, "PRJNO", &proje, "PRJNO", "PRJKOD");
    // The address code alone is enough as a key, because kartadres holds just the addresses of the
    // header's account.
    aramaAlani(tekhar, "ADRES", "Sevk Adres", 255, "ADRESKOD", &kartadres, "ADRESKOD", "ADRES");
    aramaAlani(tekhar, "SEMT", "SEMT", 50, "ADRESKOD", &kartadres, "ADRESKOD", "SEMT");
    aramaAlani(tekhar, "SEHIR", "Şehir", 50, "ADRESKOD", &kartadres, "ADRESKOD", "SEHIR");
    aramaAlani(tekhar, "ADRYETKILI", "Yetkili", 100, "ADRESKOD", &kartadres, "ADRESKOD", "YETKILI");
    aramaAlani(tekhar, "ADRTELEFON", "Telefon", 30, "ADRESKOD", &kartadres, "ADRESKOD", "TELEFON");
    aramaAlani(tekhar, "ADRCEPTEL", "Cep Telefonu", 30, "ADRESKOD", &kartadres, "ADRESKOD", "CEPTEL");
    tutarHesapAlani(tekhar, "FIYATTL", "Fiyat TL");
}

// The order matters: connect the data, add the lookup fields, open the datasets, create the
// engine, choose the screens, let the base show them, and then adjust the grid and controls the
// base has set up. The defaults for a new quotation come near the end because writing them runs
// the change handlers.
void Tfteklif::MasterShow()
{
    Database& db = verileriBagla();
    // A kind-less form takes the record's kind when a record shows.
    const TeklifTuruBilgi* tur = teklifTuru(TeklifTuru);
    // A null `tur` leaves the module empty here; yetkileriUygula fills it from the record's
    // FISTURU when the entry page is shown.
    ModulKodu = tur ? tur->modul : QString();
    DosyaAdi = declaration().table;
    OnayYetkisi = u4AltYetkiKontrol(ModulKodu, QStringLiteral("TEKLIF_ONY1"), false);
    u4FormDiziEkle(&Tfteklif::staticMetaObject);
    // The extra fields have to be defined before the open, so that the opened dataset contains
    // them.
    aramaAlanlariniKur();
    tekhar.Open();
    sorgulariAc();
    baslikAramalariniKur();

    // Colours, defaults and the totals engine.
    QList<ListeRengi> renkler;
    for (const auto& [alan, parametre] : kListeRenkleri) {
        const long long r = renkParametresi(parametre);
        // An unset parameter gives an invalid QColor instead of a wrong real one. The text is
        // white unless the background parameter equals 16772071, for which it is black.
        renkler << ListeRengi{alan, r < 0 ? QColor() : renk(r), r == 16772071 ? QColor(Qt::black) : QColor(Qt::white)};
    }
    VarsayilanOnay = u4ParamOku(QStringLiteral("TEKONAY"));
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    // hesapAdimi and teklifKODUChange use the engine without testing for null, so it must exist
    // before the base shows the form and may start a new record.
    hesap = std::make_unique<TeklifHesap>(teklif, tekhar, db, TeklifHesapAyari::oku());

    // The screens of the quotation kind and its pages.
    EkranKodu = tur ? tur->ekran : QStringLiteral("0152");
    // The page screens are assigned before the base call, and the controls on them are looked up
    // after it.
    sayfaEkranlari(
        {{tsIndirimler, "0156"}, {tsSevkiyat, "0158"}, {tsHatirlatma, "0161"}, {tsSistem, "0159"}, {tsDiger, "0151"}});
    Tfmastdet2i::MasterShow();
    setWindowTitle(TeklifTuru == kVerilen ? QStringLiteral("Satış Teklif Yönetimi")
                                          : QStringLiteral("Satınalma Teklif Yönetimi"));
    satirIzgarasiniKur();
    sayfaKontrolleriniKur();

    // Runs when the shown record changes: the names beside the codes, the approval buttons, the
    // follow-up state and the controls that depend on the two check boxes are set again for that
    // record.
    kayitDegisince([this] {
        baslikAramalariniYenile();
        OnayDugmeleriAyarla();
        TakipDurumAyarla();
        DBChkBoxBayiYonlClick();
        DBChkBoxCokluAdresClick();
    });
    baslikKurallariniKur();

    // List colours: the state marks, then the discount marks.
    listeRenkleri(renkler);

    komutlariKur();
    // From here on dSetNewRecord and dSetAfterCancel refresh the panels; before it, a record
    // started during the set-up leaves them alone.
    m_hazir = true;

    // A new quotation takes the defaults it was opened with.
    if (YeniKayitModu && teklif.State() == DataSetState::Insert) {
        // Assigning KODU runs teklifKODUChange, which uses the engine and sets up the line grid
        // again, so the default waits until both are ready. A blank code or an invalid date leaves
        // what dSetNewRecord wrote.
        if (!VarsayilanKodu.isEmpty()) teklif.FieldByName(QStringLiteral("KODU")).setValue(VarsayilanKodu);
        if (VarsayilanTarih.isValid()) teklif.FieldByName(QStringLiteral("TARIH")).setValue(VarsayilanTarih);
    }
    u4FormDiziYerlestir();
}

// The edits of the entry pages that are the quotation's own: the bold sub-total, the header's
// discount edits, the rate labels' captions from their parameters, the account's discount band
// and the authority code list; an edit is looked up on every page.
void Tfteklif::sayfaKontrolleriniKur()
{
    if (QWidget* w = baslikKontrolu(QStringLiteral("ARATUTAR"))) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
        w->setStyleSheet(QStringLiteral("color: #800000;"));
    }
    // The signal comes when the user leaves the edit or presses Enter, so the totals are not
    // worked out at every key. A name that is missing on the screens, or is not a line edit, drops
    // out at the cast.
    for (const char* alan : {"FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5", "SISKONTO", "FKDV"})
        if (auto* e = qobject_cast<QLineEdit*>(baslikKontrolu(QLatin1String(alan))))
            connect(e, &QLineEdit::editingFinished, this, guarded([this] { faturaHesapla(this); }));
    // The labels of the header rates on "İndirimler" read their parameters.
    const QList<QLabel*> etiketler = tsIndirimler->findChildren<QLabel*>();
    for (int i = 1; i <= 5; ++i) {
        // The first rate has no digit in its field name: i = 1 pairs FISKONTO with TEKISKCAP1, and
        // i = 2 pairs FISKONTO2 with TEKISKCAP2.
        const QString alan = i == 1 ? QStringLiteral("FISKONTO") : QStringLiteral("FISKONTO%1").arg(i);
        const QString cap = u4ParamOku(QStringLiteral("TEKISKCAP%1").arg(i));
        QWidget* e = u4EkranKontrolBul(tsIndirimler, alan);
        if (!e || cap.isEmpty()) continue;
        // The label on the control's row, left of it.
        QLabel* yakin = nullptr;
        // Among labels whose middle lies less than 12 pixels from the edit's and that end left of
        // it, the one ending furthest right wins. For an edit starting at 200, a label ending at
        // 190 beats one ending at 90.
        for (QLabel* l : etiketler)
            if (std::abs(l->geometry().center().y() - e->geometry().center().y()) < 12
                && l->geometry().right() <= e->geometry().left()
                && (!yakin || l->geometry().right() > yakin->geometry().right()))
                yakin = l;
        if (yakin) yakin->setText(cap + QStringLiteral(" %"));
    }
    // The parameter names the header field that shows the band. If it is blank, or no such control
    // exists, lblMusteriBandi stays null, which is why its users test it first.
    const QString kartIskFld = u4ParamOku(QStringLiteral("KARTISKFLD")).trimmed().toUpper();
    if (!kartIskFld.isEmpty())
        if (QWidget* e = baslikKontrolu(kartIskFld)) {
            lblMusteriBandi = new QLabel(e->parentWidget());
            lblMusteriBandi->setObjectName(QStringLiteral("lblMusteriBandi"));
            lblMusteriBandi->setGeometry(e->geometry().right() + 5, e->geometry().top(), 120, e->height());
            lblMusteriBandi->show();
        }
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(baslikKontrolu(QStringLiteral("YETKIKODU")))) u4YetkiLookupAyarla(*e);
}

// The commands of the pop-up menu, the conversions, the prints and the user's rights on them.
void Tfteklif::komutlariKur()
{
    // Entries that yetkileriUygula must show or hide store their action in a member; the others
    // pass null. The rights are applied last because they need those members filled.
    islemleriEkle(
        {{nullptr, "KDVTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F11),
          [this] {
              // The totals are worked out again only if the dialog reports success.
              if (kayitVarmi() && kdvtevkifatAc(teklif)) TeklifToplamHesapla();
          }},
         {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", QKeySequence(Qt::CTRL | Qt::Key_F8),
          [this] { AraToplamDegisim1Click(); }},
         {nullptr, "KisimIskontolari1", "Teklif Detay Kısım  Iskontoları", QKeySequence(Qt::ALT | Qt::Key_D),
          [this] { KisimIskontolari1Click(); }},
         {&Maliyetler1, "Maliyetler1", "Maliyetler", {}, [this] { Maliyetler1Click(); }},
         {&SipariseGecis1, "SipariseGecis1", "Siparişe Geçiş", QKeySequence(Qt::Key_F7), {}},
         {&KalemleriSil1, "KalemleriSil1", "Teklif Kalemlerini Sil", {}, [this] { KalemleriSil1Click(); }},
         {&UrunSecimi1, "UrunSecimi1", "Ürün Seçimi", QKeySequence(Qt::Key_F9), [this] { UrunSecimi1Click(); }},
         {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
          [this] { StokFiyatBilgi1Click(); }},
         {nullptr,
          "YeniRevizyon1",
          "Yeni Revizyon",
          {},
          [this] {
              // Editing starts through the button, so the new revision goes through the same steps
              // as when the user presses it.
              if (RevizyonOlustur(true) && teklif.Active() && !teklif.IsEmpty()) btnedit->click();
          }},
         // The archived revisions in the history viewer.
         {nullptr, "Revizyonlar1", "Revizyona Uğramış Teklifler", {}, [this] {
              if (!teklif.Active() || teklif.IsEmpty()) return;
              // Without the entry screen: the history viewer has not the quotation form's name fields.
              formSeams().LogViewMAc(
                  QStringLiteral("Revizyona Uğramış Teklifler"), QStringLiteral("TEKLIF_LOG"),
                  QStringLiteral("TEKHAR_LOG"), this,
                  QStringLiteral("FISNO=") + tamSayiMetni(fisNo()) + QStringLiteral(" and LOGTIP='R'"), QString());
          }}});
    gecisKomutlariniKur();
    ciktiKomutlariniKur();
    yetkileriUygula();
}

// A line's amount (`tutar`: its quantity, price or currency changed) and the totals.
void Tfteklif::satirTutariDegisti(bool tutar)
{
    // TeklifToplamHesapla raises the guard while it writes, so changes it makes to a line stop
    // here instead of starting the totals again. The engine is also missing until MasterShow has
    // created it.
    if (SatirIsleniyor || !hesap) return;
    if (tutar) hesap->SatirTutarHesapla();
    TeklifToplamHesapla();
}

// Runs at the end of the set-up and again whenever the entry page shows, since a form without a
// kind takes its rights from the record on view.
void Tfteklif::yetkileriUygula()
{
    // One action stands for all four: komutlariKur creates them together.
    if (!Maliyetler1) return;
    const QString modul = yetkiModulu();
    Maliyetler1->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("STOK_MALIYETLST"), false));
    SipariseGecis1->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("TEKLIF_SIPARIS_GECIS"), false));
    AraToplamDegisim1->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("ARATUTAR_DEG"), false));
    KalemleriSil1->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("TEKLIF_KALEMSIL"), false));
    OnayYetkisi = u4AltYetkiKontrol(modul, QStringLiteral("TEKLIF_ONY1"), false);
    if (!teklifTuru(TeklifTuru)) {
        // The record's kind gives the record buttons their rights too.
        ModulKodu = modul;
        btnedit->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("UPD"), false));
        // In new-record mode the button's visibility is left as it was, whatever the right to
        // delete says.
        if (!YeniKayitModu) btniptal->setVisible(u4AltYetkiKontrol(modul, QStringLiteral("DEL"), false));
    }
}

// Runs at the set-up and again after a change of account. A stored layout without columns leaves
// the grid with the ones it has.
void Tfteklif::satirIzgarasiniKur()
{
    GridDef shape;
    QString baslik, sahalar;
    u4cxListeSahaYapBag(&shape, nullptr, QStringLiteral("L_TEKHAR"), baslik, sahalar, *Baglanti);
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setLookupOpener(listColumnLookup);
    // These columns hold results, lookups or the line number, so typing into them has no use. The
    // price joins them when TEKFIYATRONLY is "E".
    QStringList saltOkunur{QStringLiteral("TUTAR"), QStringLiteral("TUTARTL"), QStringLiteral("STOKADI"),
                           QStringLiteral("FIYATTL"), QStringLiteral("REFNO")};
    if (u4ParamOku(QStringLiteral("TEKFIYATRONLY")) == QLatin1String("E")) saltOkunur << QStringLiteral("FIYAT");
    // A column missing from the layout has a negative index and is passed over. A Qt view does not
    // own its delegates, so the grid is made the parent.
    for (const QString& a : saltOkunur)
        if (const int c = cxGrid1->columnOf(a); c >= 0)
            cxGrid1->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(cxGrid1));
    satirKurallariniKur();
}

// --- Pages -------------------------------------------------------------------------------

void Tfteklif::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // For a new record the panels were refreshed by dSetNewRecord; reading the lines again here
    // would drop the empty line it has already appended.
    if (teklif.State() != DataSetState::Insert) PanelleriYenile();
    yetkileriUygula();
    OnayDugmeleriAyarla();
    TakipDurumAyarla();
    DBChkBoxBayiYonlClick();
    DBChkBoxCokluAdresClick();
}

void Tfteklif::TabSheet2Show()
{
    Tfmastdet2i::TabSheet2Show();
    OnayDugmeleriAyarla();
}

void Tfteklif::dSourceStateChange()
{
    Tfmastdet2i::dSourceStateChange();
    const bool yaz = kayitDuzenleniyor(teklif);
    // The buttons may not exist, hence the test. They work only while the header is being edited.
    for (QToolButton* b : {btnAciklamaEkle, btnAciklama2Ekle, btnAciklamaEditor})
        if (b) b->setEnabled(yaz);
}

// The header lookups come first: the lines find their delivery addresses in kartadres, which is
// read for the header's account.
void Tfteklif::PanelleriYenile()
{
    baslikAramalariniYenile();
    SatirlariYukle();
    gorusmeler_refresh();
    if (auto* dok = findChild<TDokYonet*>(QStringLiteral("DokYonet1"))) dok->Yenile();
    belgeNotIsareti(*this, teklif, imgNot, kNot);
    // An invalid QColor gives the tab its normal text colour back. The index is negative for a
    // page that is not in the tab widget.
    const auto vurgula = [this](QWidget* sayfa, bool dolu) {
        const int i = PageGiris->indexOf(sayfa);
        if (i >= 0) PageGiris->tabBar()->setTabTextColor(i, dolu ? QColor(Qt::red) : QColor());
    };
    vurgula(tsAciklama, !bas("TEKLIFACIK").trimmed().isEmpty());
    vurgula(tsRevAciklama, !bas("REVACIK").trimmed().isEmpty());
}

void Tfteklif::gorusmeler_refresh()
{
    // The list is set up on the first refresh only; later ones just bind the number again and
    // reopen.
    if (grdAktivite->dataSet() == nullptr)
        aktiviteListesi(*grdAktivite, gorusmeler, QStringLiteral("TEKLIFNO=:TEKLIFNO and TEKLIFNO>0"));
    gorusmeler.Close();
    // Without a record the number is 0, and the condition TEKLIFNO>0 then makes the list empty, so
    // activities that belong to no quotation do not appear.
    gorusmeler.Parameters = {
        {QStringLiteral("TEKLIFNO"), kayitVarmi() ? teklif.FieldByName(QStringLiteral("FISNO")).asFloat() : 0.0}};
    gorusmeler.Open();
}

// --- Lines -------------------------------------------------------------------------------

void Tfteklif::SatirlariYukle()
{
    // With the guard up, rows being read do not pass through tekharNewRecord, which would draw a
    // number and write defaults for them.
    QScopedValueRollback ic(SatirIsleniyor, true);
    // A stored height of 0 keeps the present one. dSetBeforePost saves the height the user has
    // set.
    if (const int h = int(teklif.Active() ? teklif.FieldByName(QStringLiteral("DETROWH")).asInteger() : 0); h > 0)
        cxGrid1->view()->verticalHeader()->setDefaultSectionSize(h);
    bellekSatirlariniOku(m_satirlar);
    // The cards are read after the rows, because the codes come from the lines now in memory.
    stokqryupd();
}

void Tfteklif::stokqryupd()
{
    satirStoklariniOku(stok, tekhar, kStokSutunlari);
}

// A line the user starts takes number, date and kind from the header, zero rates and price, the
// default tax rate and the local currency.
void Tfteklif::tekharNewRecord()
{
    if (SatirIsleniyor) return;
    const auto yaz = [this](const char* a, const QVariant& v) { tekhar.FieldByName(QLatin1String(a)).setValue(v); };
    for (const char* a : {"FISNO", "TARIH", "FISTURU"}) yaz(a, teklif.FieldByName(QLatin1String(a)).value());
    yaz("MD", QStringLiteral("M"));
    // This number orders the line until the save, where SatirlariKaydet draws new ones for the
    // whole set.
    yaz("REFNO", u4NumaraAl(QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO")));
    for (const char* a : {"REFNOK", "ISKONTO", "ISKONTO2", "ISKONTO3", "FIYAT"}) yaz(a, 0);
    yaz("KDV", VarsayilanKdv);
    yaz("DOVKOD", session().DovizKodlari[0]);
    yaz("PRJNO", VarsayilanPrjNo);
}

void Tfteklif::tekharBeforePost()
{
    // Lines posted by the code itself skip the blank-field check and the amount. For the user's
    // own post the amount is set before the row is stored, so that the totals worked out
    // afterwards include it.
    if (SatirIsleniyor) return;
    u4BosAlanKontrol(tekhar);
    if (hesap) hesap->SatirTutarHesapla();
}

// Rebuilds the memory rows in REFNO order: copies them out, sorts, clears the dataset and puts
// them back. Fewer than two rows need no sorting.
void Tfteklif::satirlariSirala()
{
    DataSet& h = tekhar;
    if (h.RecordCount() < 2) return;
    const int ref = h.FieldByName(QStringLiteral("REFNO")).index();
    QList<DataSet::Row> rows;
    for (int r = 0; r < h.RecordCount(); ++r) {
        DataSet::Row row(h.fieldCount());
        // Lookup and calculated fields are left empty in the copy, since they are derived again
        // from the data fields.
        for (int i = 0; i < h.fieldCount(); ++i)
            if (h.field(i).isData()) row[i] = h.rowValue(r, i);
        rows << row;
    }
    const QVariant cur = h.FieldByName(QStringLiteral("REFNO")).value();
    // A stable sort keeps lines with equal numbers in the order they had; a line without a number
    // counts as 0 and goes to the front.
    std::stable_sort(rows.begin(), rows.end(),
                     [ref](const DataSet::Row& a, const DataSet::Row& b) { return a[ref].toDouble() < b[ref].toDouble(); });
    // Controls and events are off while the dataset is emptied and refilled, so the grid does not
    // redraw row by row and no line handler sees the half-filled state.
    KontrollerKapali susar(h);
    auto sessiz = h.suspendEvents();
    h.clearRows();
    for (const DataSet::Row& r : rows) h.appendRow(r);
    // The position is found again by line number, since the row has probably moved; failing that,
    // the first line is taken.
    if (!h.Locate(QStringLiteral("REFNO"), cur)) h.First();
}

// Moves a line by exchanging its REFNO with its neighbour's and sorting again. With 501, 502 and
// 503, moving the third line up gives it 502 and its neighbour 503.
void Tfteklif::SatirTasi(int Yon)
{
    const int komsu = tasimaHedefi(tekhar, Yon);
    if (komsu == 0) return;
    // The lines are stored only as part of saving the quotation, so the header must be in edit
    // mode for a new order to be kept.
    duzenlemeyeAl(teklif);
    QScopedValueRollback ic(SatirIsleniyor, true);
    degerleriDegistir(tekhar, QStringLiteral("REFNO"), tekhar.RecNo(), komsu);
    satirlariSirala();
}

// Makes a sort permanent by giving the lines new numbers in the sorted order, because
// satirlariSirala puts them back in REFNO order at the save. Fields of type T are not accepted.
void Tfteklif::KaliciSirala(const QString& Alan)
{
    DataSet& h = tekhar;
    Field* f = h.FindField(Alan);
    if (!f || f->DataType == u'T' || !h.Active()) return;
    if (u4Mesaj(u'"' + f->caption()
                    + QStringLiteral("\" alanına göre kalıcı olarak sıralama yapmak istediğinize emin misiniz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    // The open line is posted before the guard goes up, so it still gets its check, its amount and
    // the totals.
    if (kayitDuzenleniyor(h)) h.Post();
    duzenlemeyeAl(teklif);
    cxGrid1->sortBy(f->FieldName);
    QScopedValueRollback ic(SatirIsleniyor, true);
    const int n = h.RecordCount();
    if (n == 0) return;
    // One call reserves a run of numbers: with a first number of 900, three lines get 900, 901 and
    // 902. The guard keeps the posts in the loop from recalculating.
    const double ilk = drawNumbers(QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), n,
                                   *Baglanti);
    for (int r = 1; r <= n; ++r) {
        h.setRecNo(r);
        h.Edit();
        h.FieldByName(QStringLiteral("REFNO")).setValue(ilk + r - 1);
        h.Post();
    }
    h.First();
}

// Replaces the stored lines with those in memory. An open line is posted first and the rows are
// put in order, because the new numbers are handed out from `ilk` in row order and later readings
// sort by them.
void Tfteklif::SatirlariKaydet()
{
    DataSet& h = tekhar;
    Database& db = *Baglanti;
    if (kayitDuzenleniyor(h)) h.Post();
    satirlariSirala();
    const double fisno = teklif.FieldByName(QStringLiteral("FISNO")).asFloat();
    // tekhar also carries lookup and calculated fields; the table definition tells satirlariYaz
    // what TEKHAR itself holds.
    const TableDef def = readTableDef(db, QStringLiteral("TEKHAR"));
    const int n = h.RecordCount();
    // The numbers are drawn while the old lines still count, so every one is new.
    const double ilk =
        n > 0 ? drawNumbers(QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), n, db) : 0;
    // The old rows have to go before the new ones are inserted, or the quotation would hold both
    // sets.
    bellekSatirlariniSil(m_satirlar);
    satirlariYaz(db, def, h, QStringLiteral("REFNO"), ilk);
    // The packages are expanded last, since the call gets just the quotation number and needs the
    // new lines to be in the table.
    u4TeklifPaketAc(fisno);
}

// --- Totals ------------------------------------------------------------------------------

void Tfteklif::faturaHesapla(QObject*)
{
    if (tekhar.Active()) TeklifToplamHesapla();
}

// Runs one step of the engine with the guard up, so that the amounts it writes do not come back
// through the line handlers. The guard's former value returns at the end, also when the step
// throws.
void Tfteklif::hesapAdimi(void (TeklifHesap::*Adim)())
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    (hesap.get()->*Adim)();
}

void Tfteklif::TeklifToplamHesapla()
{
    // A new quotation can be edited while the dataset still counts as empty, so emptiness alone
    // does not stop the calculation.
    if (!hesap || !teklif.Active() || (teklif.IsEmpty() && !kayitDuzenleniyor(teklif))) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    hesap->TeklifToplamHesapla();
    // The band is an optional value that the engine sets; with none the label is cleared, so no
    // figure from an earlier account stays.
    if (lblMusteriBandi)
        lblMusteriBandi->setText(hesap->musteriBandi ? formatNumber(*hesap->musteriBandi, QStringLiteral("0.##"))
                                                     : QString());
}

// The account decides conditions of the quotation, so the engine takes the new one in first. The
// old band is wiped until the next totals, and the grid layout is set up again.
void Tfteklif::teklifKODUChange()
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    hesap->KoduDegisti();
    if (lblMusteriBandi) lblMusteriBandi->clear();
    satirIzgarasiniKur();
}

// The card may have changed under the same account code, so the lookups are refreshed with true.
// The account step writes to the record and therefore runs only while it is being edited.
void Tfteklif::accountCardClosed(const QString&, const QString&)
{
    if (!kayitVarmi()) return;
    baslikAramalariniYenile(true);
    if (kayitDuzenleniyor(teklif)) teklifKODUChange();
}

// --- Commands ----------------------------------------------------------------------------

void Tfteklif::AraToplamDegisim1Click()
{
    if (!kayitVarmi()) return;
    // The right is asked again when the command runs, this time with true as its last argument,
    // unlike the calls that merely hide the action.
    if (!u4AltYetkiKontrol(yetkiModulu(), QStringLiteral("ARATUTAR_DEG"), true)) return;
    TfTeklifTutar2 dlg(teklif.FieldByName(QStringLiteral("ARATUTAR")).asFloat(), this);
    if (belgeDiyaloguGoster(QStringLiteral("TfTeklifTutar2"), dlg, fTeklifTutar2) != QDialog::Accepted) return;
    duzenlemeyeAl(teklif);
    // The difference is added to the amount discount already there: with SISKONTO at 50 and Fark
    // at 20 it becomes 70. The totals then bring the sub-total into line.
    teklif.FieldByName(QStringLiteral("SISKONTO"))
        .setValue(teklif.FieldByName(QStringLiteral("SISKONTO")).asFloat() + dlg.Fark);
    TeklifToplamHesapla();
}

void Tfteklif::Maliyetler1Click()
{
    if (!kayitVarmi()) return;
    if (!u4AltYetkiKontrol(yetkiModulu(), QStringLiteral("STOK_MALIYETLST"), true)) return;
    // The cost list is given the dataset, so a value still being typed has to be posted to be
    // counted.
    if (kayitDuzenleniyor(tekhar)) tekhar.Post();
    bool ok = false;
    // A decimal comma is accepted: "2,5" is read as 2.5. Text that is not a number counts as 0 per
    // cent.
    double masraf = u4ParamOku(QStringLiteral("TEKMASRAFYZD")).trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok) masraf = 0;
    const auto kur = [this](const char* a) { return teklif.FieldByName(QLatin1String(a)).asFloat(); };
    openDeclaredForm(QStringLiteral("Tfstokmaliyet"),
                     {.ek = {{QStringLiteral("Caption"), QStringLiteral("Teklif Maliyet - C.H.Kodu: ") + bas("KODU")
                                                             + QStringLiteral(" - Evrak No: ") + bas("EVRAKNO")},
                             {QStringLiteral("Lines"), datasetOption(tekhar)},
                             {QStringLiteral("KurBul"), true},
                             {QStringLiteral("Tarih"), teklif.FieldByName(QStringLiteral("TARIH")).asDateTime()},
                             {QStringLiteral("UsdKur"), kur("USDDOVKUR")},
                             {QStringLiteral("EurKur"), kur("EURODOVKUR")},
                             {QStringLiteral("GbpKur"), kur("STERLINDOVKUR")},
                             {QStringLiteral("JpyKur"), kur("YENDOVKUR")},
                             {QStringLiteral("MasrafYuzde"), masraf},
                             {QStringLiteral("Cagiran"), QStringLiteral("teklif")}}});
}

void Tfteklif::KisimIskontolari1Click()
{
    if (!kayitVarmi() || !tekhar.Active()) return;
    if (kayitDuzenleniyor(tekhar)) tekhar.Post();
    // The dialog gets the lines and a callback; when it calls back, KisimIskontoUygula writes the
    // rates, saves, and reports whether the save went through.
    Teklif_iskontoAc(teklif, tekhar, [this](const QHash<QString, double>& o) { return KisimIskontoUygula(o); });
}

// Sets the first discount of the lines from the rate of their TEKGRUP. A group without a rate gets
// 0, replacing what the line had: with A at 10 alone, lines of A get 10 and lines of B get 0.
bool Tfteklif::KisimIskontoUygula(const QHash<QString, double>& Oranlar)
{
    duzenlemeyeAl(teklif);
    {
        // The inner block ends the guard before the totals and the save, which must run with the
        // normal handlers in force.
        QScopedValueRollback ic(SatirIsleniyor, true);
        for (int r = 1; r <= tekhar.RecordCount(); ++r) {
            tekhar.setRecNo(r);
            tekhar.Edit();
            tekhar.FieldByName(QStringLiteral("ISKONTO"))
                .setValue(Oranlar.value(tekhar.FieldByName(QStringLiteral("TEKGRUP")).asString(), 0.0));
            tekhar.Post();
        }
        tekhar.First();
    }
    TeklifToplamHesapla();
    // Saved through the record cycle: header and lines in one transaction.
    btnpostClick();
    return lastSave() == RecordCycle::Result::Done;
}

// --- The record cycle --------------------------------------------------------------------

void Tfteklif::adjustPolicy(RecordCyclePolicy& p)
{
    Tfmastdet2i::adjustPolicy(p);
    p.table = QStringLiteral("TEKLIF");
    p.keyFields = {QStringLiteral("FISNO")};
    // The record is locked for editing under FISNO, the same key with which FormClose releases it.
    p.locks = true;
}

// Fills a new quotation in stages: number, date and kind, zeros and flags, panels, the day's
// rates, and finally the first empty line. The number comes before the panels because the lines
// are read by it.
void Tfteklif::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    // The assignments below would otherwise start line calculations on a record that is half
    // filled.
    QScopedValueRollback ic(SatirIsleniyor, true);
    DataSet& m = teklif;
    const auto yaz = [&m](const char* a, const QVariant& v) { m.FieldByName(QLatin1String(a)).setValue(v); };
    // Remembered until the after-post, which logs an insert for a new record; dSetBeforeEdit
    // clears it, so that the before-post logs the old state of a changed one.
    YeniKayitGirildi = true;
    yaz("FISNO", u4NumaraAl(QStringLiteral("TEKLIFFISNO"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO")));
    yaz("TARIH", session().OturumTarihi);
    yaz("FISTURU", TeklifTuru);
    for (const char* a : {"TOPTUTAR", "FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5", "SISKONTO", "KDVTOP",
                          "GENTOP", "GENTOPC"})
        yaz(a, 0);
    yaz("FKDV", VarsayilanKdv);
    yaz("DOVKOD", session().DovizKodlari[0]);
    yaz("HAZIRLAYAN", QString());
    QString pkodu;
    u4PersKodu(pkodu);
    yaz("HAZIRLAYA2", pkodu);
    yaz("TAKIPTE", QStringLiteral("E"));
    for (const char* a : {"VAZGECILDI", "REVIZYON", "RAKIPSAT", "TEKKABUL", "ESTEKLIF", "BAYIYONL", "TESLIMEDILDI",
                          "COKLUADRES"})
        yaz(a, QStringLiteral("H"));
    yaz("ISLAH", u4ParamOku(QStringLiteral("TEK2YENIKOD")));
    bool ok = false;
    // The team number depends on the kind. It is written only if the kind is known and the
    // parameter is a positive number; otherwise the field is left alone.
    const int ekip = u4ParamOku(TeklifTuru == kAlinan ? QStringLiteral("TEK2SATINALMA") : QStringLiteral("TEK2SATIS"))
                         .trimmed()
                         .toInt(&ok);
    if (ok && ekip > 0 && teklifTuru(TeklifTuru)) yaz("EKIPNO", ekip);
    yaz("ONAYKODU", VarsayilanOnay);
    if (m_hazir) PanelleriYenile();
    // The rates are those of the session date, which is also the quotation's date at this point.
    const QDateTime gun = session().OturumTarihi;
    yaz("USDDOVKUR", u4GunlukKurOku(QStringLiteral("D"), gun));
    yaz("EURODOVKUR", u4GunlukKurOku(QStringLiteral("E"), gun));
    yaz("STERLINDOVKUR", u4GunlukKurOku(QStringLiteral("S"), gun));
    yaz("YENDOVKUR", u4GunlukKurOku(QStringLiteral("Y"), gun));
    yetkiKoduVarsayilani(*Baglanti, m);
    yaz("RECINSUSER", session().KullaniciKodu);
    for (const char* a : {"OZELISKONTO", "ISKONTOALINDI", "MALIYETREV"}) yaz(a, QStringLiteral("H"));
    // The parameter names the header field that receives the employee's own discount. A blank
    // name, or one that is not a field of the header, skips this.
    const QString persIsk = u4ParamOku(QStringLiteral("PERSISKFLD")).trimmed().toUpper();
    if (!persIsk.isEmpty() && m.FindField(persIsk)) {
        m.FieldByName(persIsk).setValue(Baglanti
                                            ->scalar(QStringLiteral("select DISKONTO from PERS where PKODU=:PKODU"),
                                                     {{QStringLiteral("PKODU"), pkodu}})
                                            .toDouble());
        if (hesap) hesap->TeklifToplamHesapla();
    }
    if (tekhar.Active()) {
        // Lowered by hand so that the append runs tekharNewRecord and the line gets its number and
        // defaults; the rollback object then restores the value found on entry.
        SatirIsleniyor = false;
        tekhar.Append();
    }
}

void Tfteklif::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    YeniKayitGirildi = false;
}

// A failed check leaves through reddet, so the ones below can count on those above: the duplicate
// and risk checks run with an account present and at least one line.
void Tfteklif::belgeKontrolu()
{
    // The checks read only: they come before the transaction.
    DataSet& m = teklif;
    if (!u4DonemKontrol(m.FieldByName(QStringLiteral("TARIH")).asDateTime())) reddet(QString());
    if (!u4YetkiKontrol(bas("YETKIKODU"), true)) reddet(QString());
    const int maxIsk = u4ParamOku(QStringLiteral("MAXISKONTO")).trimmed().toInt();
    // A limit of 0 or a blank parameter means no limit. With 20, a total discount of 20 passes and
    // 20.5 is refused.
    if (maxIsk > 0 && m.FieldByName(QStringLiteral("ISKYUZDETOP")).asFloat() > maxIsk)
        reddet(QStringLiteral("Maximum iskonto sınırını aştınız. Kayıt işlemi yapılamadı."));
    if (bas("KODU").trimmed().isEmpty()) reddet(QStringLiteral("Eksik bilgi girdiniz (CARI KOD)"));
    // The system number must belong to the account.
    if (!sistemHesabinda(*Baglanti, bas("KODU"), bas("SISNO")))
        reddet(QStringLiteral("Belirtilen sistem mevcut değil"));
    if (!tekhar.Active() || tekhar.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    // The document number is one quotation's only.
    if (!bas("EVRAKNO").trimmed().isEmpty()
        && Baglanti
                   ->scalar(QStringLiteral("select count(*) from TEKLIF where EVRAKNO=:EVRAKNO and FISNO<>:FISNO"),
                            {{QStringLiteral("EVRAKNO"), bas("EVRAKNO")},
                             {QStringLiteral("FISNO"), m.FieldByName(QStringLiteral("FISNO")).asFloat()}})
                   .toInt()
               > 0) {
        evrakTekrari(QStringLiteral("Aynı evrak no mevcut"));
    }
    // Archived revisions count as duplicates only when TEKEVRTEKRARREV is "E". If duplicates may
    // be confirmed, the user can be asked twice, once for quotations and once for revisions.
    if (!bas("EVRAKNO").trimmed().isEmpty() && u4ParamOku(QStringLiteral("TEKEVRTEKRARREV")) == QLatin1String("E")
        && Baglanti
                   ->scalar(QStringLiteral("select count(*) from TEKLIF_LOG where EVRAKNO=:EVRAKNO and LOGTIP='R'"),
                            {{QStringLiteral("EVRAKNO"), bas("EVRAKNO")}})
                   .toInt()
               > 0)
        evrakTekrari(QStringLiteral("Aynı evrak no revizyonlar arasında mevcut"));
    // The lines' item codes.
    const bool kodZorunlu = u4ParamOku(QStringLiteral("TEKSTKODNOTNULL")) == QLatin1String("E");
    // The cards of the lines' codes in one go; a code not found as typed is checked alone.
    const QSet<QString> kartlar = kartiVarOlanlar();
    // A code or project that appears on several lines is checked once, so the user does not see
    // the same message again and again.
    QSet<QString> bakilan;
    QList<double> projeler;
    for (int r = 0; r < tekhar.RecordCount(); ++r) {
        const QString kod = tekhar.rowValue(r, tekhar.FieldByName(QStringLiteral("STOKKOD"))).toString().trimmed();
        if (kod.isEmpty()) {
            if (kodZorunlu) reddet(QStringLiteral("Kalemlerde stok kodu girilmemiş satır var"));
        } else if (!bakilan.contains(kod)) {
            bakilan << kod;
            if (!kartlar.contains(kod)) {
                QString sonuc;
                u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(),
                             QStringLiteral("0"), kod, sonuc);
                if (sonuc == QLatin1String("0")) reddet(QString());
            }
        }
        // A line without a project counts as project 0, which is also passed to the check, once.
        const double prj = tekhar.rowValue(r, tekhar.FieldByName(QStringLiteral("PRJNO"))).toDouble();
        if (!projeler.contains(prj)) {
            projeler << prj;
            if (!u4ProjeNoKontrol(prj)) reddet(QString());
        }
    }
    // The account's risk limit for a quotation given.
    if (bas("FISTURU") == kVerilen
        && !u4RiskKontrol(QStringLiteral("T"), bas("KODU"), m.FieldByName(QStringLiteral("GENTOP")).asFloat()))
        reddet(QString());
}

// Reads the rows by index, so the current line does not move. The set holds the codes as the cards
// spell them; a code typed in other letter case is not found in it and goes to the single check.
QSet<QString> Tfteklif::kartiVarOlanlar() const
{
    QStringList kodlar;
    const Field& sk = tekhar.FieldByName(QStringLiteral("STOKKOD"));
    for (int r = 0; r < tekhar.RecordCount(); ++r) {
        const QString k = tekhar.rowValue(r, sk).toString().trimmed();
        if (!k.isEmpty()) kodlar << k;
    }
    kodlar.removeDuplicates();
    QSet<QString> var;
    kartlariOku(*Baglanti, QStringLiteral("STOKKOD"), kodlar, [&var](Query& q) { var << q.text(QStringLiteral("STOKKOD")); });
    return var;
}

void Tfteklif::evrakTekrari(const QString& Metin)
{
    // Returns only if TEKEVRTEKRAR is "E" and the user agrees to go on; otherwise the save is
    // refused, silently after a "no".
    if (u4ParamOku(QStringLiteral("TEKEVRTEKRAR")) != QLatin1String("E")) reddet(Metin);
    if (u4Mesaj(Metin + QStringLiteral(", devam edilsin mi?"), QStringLiteral("Uyarı"), 1) != mrYes) reddet(QString());
}

// The order is fixed: log the old state, enrich the lines, check the floor prices, total, then
// tidy the follow-up fields. The floor check reads the DIPFIYAT that the enrichment writes.
void Tfteklif::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    DataSet& m = teklif;
    const double fisno = m.FieldByName(QStringLiteral("FISNO")).asFloat();
    // The state before this save.
    if (!YeniKayitGirildi)
        u4LogKaydet(QStringLiteral("TEKLIF"), QStringLiteral("FISNO=") + tamSayiMetni(fisno), QString(),
                    QStringLiteral("U"));
    satirZenginlestir();
    dipFiyatKontrol();
    // Totals; the lines are written once the header is (satirlariYaz).
    TeklifToplamHesapla();
    // Follow-up state.
    const auto e = [this](const char* a) { return bas(a) == QLatin1String("E"); };
    const auto yaz = [&m](const char* a, const QVariant& v) { m.FieldByName(QLatin1String(a)).setValue(v); };
    // A quotation that is in none of the five states goes back to being followed up. The lines
    // below then clear the details of states it is not in, so one no longer marked RAKIPSAT loses
    // its reason and rival code.
    if (!e("TAKIPTE") && !e("TEKKABUL") && !e("RAKIPSAT") && !e("VAZGECILDI") && !e("ESTEKLIF")) yaz("TAKIPTE", "E");
    if (!e("TAKIPTE")) yaz("TAKIPDURUM", QString());
    if (!e("VAZGECILDI")) yaz("VAZGECSEBEP", QString());
    if (!e("RAKIPSAT")) {
        yaz("RAKIPSATSEBEP", QString());
        yaz("RAKIPKOD", QString());
    }
    if (!e("TEKKABUL")) {
        yaz("KABULTAR", QVariant());
        yaz("KABULEDEN", QString());
    }
    if (!e("BAYIYONL")) yaz("BAYIKODU", QString());
    if (!e("ESTEKLIF")) yaz("ESTEKLIFACIK", QString());
    // The line height; a changed quotation is transferred again.
    yaz("DETROWH", cxGrid1->view()->verticalHeader()->defaultSectionSize());
    yaz("AKTAR", QString());
    yaz("AKTAR2", QString());
    // The header row is written next; a failure there rolls the save back before its after-post.
    m_baslikYaziliyor = true;
    // The flag tells which step failed: it is still set if the header row could not be written,
    // and dSetAfterPost has cleared it by the time the lines are stored, so a failure there does
    // not show this message.
    Baglanti->onRollback([this] {
        if (!m_baslikYaziliyor) return;
        m_baslikYaziliyor = false;
        u4Uyari(QStringLiteral("Master fiş kaydınız işlenemedi"));
    });
}

// Completes the lines from the header and the stock cards before they are saved. A value already
// on the line is kept if the line still has the stock it was last saved with; otherwise the card's
// value replaces it.
void Tfteklif::satirZenginlestir()
{
    DataSet& m = teklif;
    Database& db = *Baglanti;
    // The stock cards of all lines, read once.
    struct Kart {
        double girFiyat = 0, dipFiyat = 0, katsayi = 0, katsayi2 = 0;
        QString girPcns, satPcns, tekGrup1;
    };
    QHash<QString, Kart> kartlar;
    {
        QStringList kodlar;
        const Field& sk = tekhar.FieldByName(QStringLiteral("STOKKOD"));
        for (int r = 0; r < tekhar.RecordCount(); ++r) {
            const QString k = tekhar.rowValue(r, sk).toString();
            // Codes are kept as typed, because the loop below looks the cards up with the
            // untrimmed code. One without a card gets zeros and empty texts.
            if (!k.trimmed().isEmpty() && !kodlar.contains(k)) kodlar << k;
        }
        kartlariOku(db, QStringLiteral("STOKKOD,GIRFIYAT,GIRPCNS,DIPFIYAT,SATPCNS,TEKGRUP1,ALISKATSAYI,ALISKATSAYI2"), kodlar,
                    [&kartlar](Query& q) {
                        kartlar.insert(q.text(QStringLiteral("STOKKOD")),
                                       Kart{q.value(QStringLiteral("GIRFIYAT")).toDouble(),
                                            q.value(QStringLiteral("DIPFIYAT")).toDouble(),
                                            q.value(QStringLiteral("ALISKATSAYI")).toDouble(),
                                            q.value(QStringLiteral("ALISKATSAYI2")).toDouble(), q.text(QStringLiteral("GIRPCNS")),
                                            q.text(QStringLiteral("SATPCNS")), q.text(QStringLiteral("TEKGRUP1"))});
                    });
    }
    // Decides between the two purchase factors of a card: ALISKATSAYI2 for an account marked "E",
    // ALISKATSAYI for the rest.
    const bool sehirDisi = db.scalar(QStringLiteral("select SEHIRDISI from KART where KODU=:KODU"),
                                     {{QStringLiteral("KODU"), bas("KODU")}})
                               .toString()
                           == QLatin1String("E");
    const bool girFiyatYenile = u4ParamOku(QStringLiteral("TEKGIRFIYAT")) == QLatin1String("E");
    const QString yerel = session().DovizKodlari[0];
    const QDateTime tarih = m.FieldByName(QStringLiteral("TARIH")).asDateTime();
    const auto kur = [&m](const char* a) { return m.FieldByName(QLatin1String(a)).asFloat(); };

    QScopedValueRollback ic(SatirIsleniyor, true);
    KontrollerKapali susar(tekhar);
    const auto f = [this](const char* a) -> Field& { return tekhar.FieldByName(QLatin1String(a)); };
    for (int r = 1; r <= tekhar.RecordCount(); ++r) {
        tekhar.setRecNo(r);
        tekhar.Edit();
        for (const char* a : {"TARIH", "FISNO", "FISTURU"}) f(a).setValue(m.FieldByName(QLatin1String(a)).value());
        // A line without its own delivery address takes the header's; one that has an address
        // keeps it.
        if (f("ADRESKOD").asString().trimmed().isEmpty()) f("ADRESKOD").setValue(m.FieldByName(QStringLiteral("ADRESKOD")).value());
        hesap->SatirNetHesapla();
        const QString kod = f("STOKKOD").asString();
        const QString eski = f("STOKKODOLD").asString();
        // The same stock keeps what was typed for it.
        const bool ayni = !eski.trimmed().isEmpty() && eski == kod;
        const Kart k = kartlar.value(kod);
        // With the parameter on, a purchase price of 12 on an unchanged stock stays 12; a price of
        // 0 or a changed code takes the card's price together with its currency, so the two belong
        // together.
        if (girFiyatYenile && !(f("GIRFIYAT").asFloat() != 0 && ayni)) {
            f("GIRFIYAT").setValue(k.girFiyat);
            f("GIRPCNS").setValue(k.girPcns);
        }
        // Independent of the parameter above: a line with a blank purchase currency gets the
        // card's even when prices are not renewed.
        if (!(!f("GIRPCNS").asString().trimmed().isEmpty() && ayni)) f("GIRPCNS").setValue(k.girPcns);
        // The card gives the floor price in its sales currency, and it is turned into local
        // currency with the header's rates, so changed rates on the quotation count.
        if (!(f("DIPFIYAT").asFloat() != 0 && ayni))
            f("DIPFIYAT").setValue(u4DovizCevir(k.satPcns, yerel, false, tarih, k.dipFiyat, kur("USDDOVKUR"),
                                                kur("EURODOVKUR"), kur("STERLINDOVKUR"), kur("YENDOVKUR")));
        // Worked out on every save, since the quantity may have changed while the floor price was
        // kept: 3 pieces at 40 give 120.
        f("DIPTUTAR").setValue(f("DIPFIYAT").asFloat() * f("MIKTAR").asFloat());
        if (!(!f("TEKGRUP1").asString().trimmed().isEmpty() && ayni)) f("TEKGRUP1").setValue(k.tekGrup1);
        if (!(f("ALISKATSAYI").asFloat() != 0 && ayni)) f("ALISKATSAYI").setValue(sehirDisi ? k.katsayi2 : k.katsayi);
        // Written after the comparisons above, which need the former code; it becomes the base for
        // the next save.
        f("STOKKODOLD").setValue(kod);
        hesap->SatirTutarHesapla();
        tekhar.Post();
    }
}

// Compares the net price with the floor price line by line. Only quotations given are checked, and
// only in the stop or warn mode; another parameter value turns the check off.
void Tfteklif::dipFiyatKontrol()
{
    const QString mod = u4ParamOku(QStringLiteral("STK_DIPFIYAT_KO"));
    const bool durdur = mod == QStringLiteral("İşlemi durdur");
    if ((!durdur && mod != QStringLiteral("Kullanıcıyı uyar")) || bas("FISTURU") != kVerilen) return;
    const Field& net = tekhar.FieldByName(QStringLiteral("NETFIYAT"));
    const Field& dip = tekhar.FieldByName(QStringLiteral("DIPFIYAT"));
    const Field& kod = tekhar.FieldByName(QStringLiteral("STOKKOD"));
    for (int r = 0; r < tekhar.RecordCount(); ++r) {
        // A price equal to the floor passes: with a floor of 100, 100 is accepted and 99.99 is
        // not. A floor of 0 lets through any price that is not negative.
        if (tekhar.rowValue(r, net).toDouble() >= tekhar.rowValue(r, dip).toDouble()) continue;
        const QString metin = u'"' + tekhar.rowValue(r, kod).toString() + QStringLiteral("\" İlgili fiyat dip fiyatın altındadır");
        // Stopping: shown once the save has been undone.
        if (durdur) throw SaveRefused(metin);
        // In warning mode the loop goes on, so the user sees one message per line concerned and
        // the save continues.
        u4Uyari(metin);
    }
}

void Tfteklif::dSetAfterPost()
{
    // Cleared before anything else here, so a rollback from now on is not reported as a failed
    // header.
    m_baslikYaziliyor = false;
    Tfmastdet2i::dSetAfterPost();
    const double fisno = teklif.FieldByName(QStringLiteral("FISNO")).asFloat();
    // FormClose passes this number to the opener, which can then show the record just saved.
    if (YeniKayitModu || !SabitFiltre.trimmed().isEmpty()) SonFisNo = fisno;
    if (YeniKayitGirildi)
        u4LogKaydet(QStringLiteral("TEKLIF"), QStringLiteral("FISNO=") + tamSayiMetni(fisno), QString(),
                    QStringLiteral("I"));
    YeniKayitGirildi = false;
    // The lines as written, once the save has committed.
    Baglanti->afterCommit([this] {
        baslikAramalariniYenile(true);
        SatirlariYukle();
        OnayDugmeleriAyarla();
    });
}

void Tfteklif::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    // The lines live in memory, so a cancelled header does not undo changes to them; reading them
    // again from the table does.
    if (m_hazir) PanelleriYenile();
}

void Tfteklif::belgeyiSil(Database& db, double fisno)
{
    // Requests that became this quotation are free again.
    db.exec(QStringLiteral("UPDATE ARZ SET TEKREFNO=0 WHERE TEKREFNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}});
}

QString Tfteklif::silmeBilgisi() const
{
    return QStringLiteral("Tarih: ") + teklif.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("dd.MM.yyyy"))
           + QStringLiteral(",Müş.K: ") + bas("KODU");
}

void Tfteklif::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    // The panels read the tables, so they wait until the deletion is final.
    Baglanti->afterCommit([this] { PanelleriYenile(); });
}

// Returning true means the key has been dealt with. Ctrl+Delete is taken even when there is no
// line to delete or the grid is locked, so it never reaches the cell editor.
bool Tfteklif::cxGrid1DBTableView1EditKeyDown(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Delete) {
        if (tekhar.Active() && !tekhar.IsEmpty() && cxGrid1->model()->Editable) {
            cxGrid1->commitEditor();
            SpeedButton1Click();
        }
        return true;
    }
    if (Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(e)) return true;
    if (ctrl && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        // The value in the open editor is stored before the lines are rearranged, so it stays with
        // the line it was typed on.
        cxGrid1->commitEditor();
        SatirTasi(e->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return false;
}

// --- Closing -----------------------------------------------------------------------------

bool Tfteklif::FormClose()
{
    // If the base refuses to close, the lock and the datasets stay as they are.
    if (!Tfmastdet2i::FormClose()) return false;
    // Comes before the datasets are closed, because the key of the lock is read from the current
    // record.
    if (kayitDuzenleniyor(teklif)) u4KilitAc(QStringLiteral("TEKLIF"), teklif, {QStringLiteral("FISNO")});
    tekhar.Close();
    teklif.Close();
    // The opener's refresh never keeps this form open.
    try {
        // The opener is recognised by the interface it implements, and the first match is the one
        // refreshed. A form opened without an owner matches none.
        if (auto* pano = dynamic_cast<TeklifTakipSahibi*>(CagiranForm)) {
            if (YeniKayitModu) pano->YeniKayit_Refresh(SonFisNo);
            else pano->Kayit_Refresh(SabitFiltre, SonFisNo);
        } else if (auto* kart = dynamic_cast<AccountCardLists*>(CagiranForm)) {
            kart->teklif_refresh();
        } else if (auto* proje = dynamic_cast<QuotationListOwner*>(CagiranForm)) {
            proje->teklif_refresh();
        }
    } catch (...) {
    }
    return true;
}

// --- Opener ------------------------------------------------------------------------------

const FormDeclaration& Tfteklif::declaration()
{
    // No rights module stands here because it depends on the kind; the two menu openings name
    // their own along with it.
    static const FormDeclaration d{
        .formClass = QStringLiteral("Tfteklif"),
        .table = QStringLiteral("TEKLIF"),
        .screen = QStringLiteral("0152"),
        .menuOpenings = {
            kindThroughQuery(QStringLiteral("1401"), QStringLiteral("M_TEKLIF"), kVerilen),
            kindThroughQuery(QStringLiteral("1402"), QStringLiteral("M_TEKLIF_ALINAN"), kAlinan),
        }};
    return d;
}

Tfteklif* teklifAc(const FormOptions& Options, const std::function<void(Tfteklif&)>& Setup)
{
    FormDeclaration d = Tfteklif::declaration();
    // A kind other than "Verilen", including a blank one, gets the purchase title here.
    d.caption = Options.tur == kVerilen ? QStringLiteral("Satış Teklif Yönetimi")
                                        : QStringLiteral("Satınalma Teklif Yönetimi");
    // One quotation alone is the fixed filter on its number; the filter narrowed to the kind.
    FormOptions o = Options;
    // The parts are joined with "and": KODU='A1', number 25 and the given kind become KODU='A1'
    // and FISNO=25 and FISTURU='Verilen'. They are joined without brackets, so a caller's filter
    // with an "or" must bring its own.
    QString filtre = Options.filtre.trimmed();
    if (Options.no > 0) {
        const QString kendi = QStringLiteral("FISNO=") + tamSayiMetni(Options.no);
        filtre = filtre.isEmpty() ? kendi : filtre + QStringLiteral(" and ") + kendi;
        // For a single document the list is hidden, unless the caller has chosen a list option.
        if (o.liste.isEmpty()) o.liste = QStringLiteral("1");
    }
    if (!Options.tur.isEmpty()) {
        // The kind becomes part of the statement text, so the connection's dialect quotes it.
        const QString kosul = QStringLiteral("FISTURU=") + dbDeri().connection().dialect().quoteLiteral(Options.tur);
        filtre = filtre.isEmpty() ? kosul : filtre + QStringLiteral(" and ") + kosul;
    }
    o.filtre = filtre;
    // The account code travels in VarsayilanKodu instead, and MasterShow writes it once the engine
    // exists.
    o.kod.clear();
    // The members are set in the callback because MasterShow reads them. The caller's own Setup
    // runs last and can therefore override them.
    return openForm<Tfteklif>(d, o, [&](Tfteklif& f) {
        f.VarsayilanKodu = Options.kod;
        const auto tarih = Options.ek.find(QStringLiteral("Tarih"));
        f.VarsayilanTarih = tarih != Options.ek.end() ? tarih->toDateTime() : session().OturumTarihi;
        f.VarsayilanPrjNo = Options.ek.value(QStringLiteral("PrjNo"), 0).toDouble();
        f.CagiranForm = Options.owner;
        f.TeklifTuru = Options.tur;
        if (Setup) Setup(f);
    });
}

// Puts its arguments into FormOptions for the overload above; project and date go into `ek` under
// the names looked up there. An invalid date is passed on as it is, and the quotation then keeps
// the session date.
Tfteklif* teklifAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double PrjNo, const QString& ListeSecenek,
                   const QString& Kodu, const QDateTime& Tarih, QWidget* Sahip, const QString& FisTuru)
{
    return teklifAc({.sorgu = SorguModu,
                     .yeni = YeniKayit,
                     .filtre = SabitFiltre,
                     .liste = ListeSecenek,
                     .kod = Kodu,
                     .owner = Sahip,
                     .tur = FisTuru,
                     .ek = {{QStringLiteral("PrjNo"), PrjNo}, {QStringLiteral("Tarih"), Tarih}}});
}

// Lends the form to conversions. The callbacks hold a QPointer and do nothing, or give false, once
// the form has been destroyed; the plain dataset pointers beside them are valid only while the
// form lives.
QuotationForm Tfteklif::quotationForm()
{
    QPointer<Tfteklif> t(this);
    QuotationForm q{&teklif, &tekhar, this, {}, {}};
    q.SatirEkleTeklif = [t](const ConvertedLine& Satir) { return t && t->SatirEkleTeklif(Satir); };
    q.faturaHesapla = [t] {
        if (t) t->faturaHesapla();
    };
    return q;
}

void declareTeklif()
{
    declareForm(DeclaredForm{Tfteklif::declaration(), [](const FormOptions& o) -> QWidget* { return teklifAc(o); }});
    // Lets other code find the rights module of a kind without this form. An unknown kind gives an
    // empty name.
    teklifYetkiModuluSeam().install([](const QString& FisTuru) {
        const TeklifTuruBilgi* t = teklifTuru(FisTuru);
        return t ? t->modul : QString();
    });
}

} // namespace vx
