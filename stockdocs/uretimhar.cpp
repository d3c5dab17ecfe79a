/*
 * Runs one entry form for stock documents: a header row in stkfis, its lines in stokharu, and the
 * pages, columns and prints that the screen and kind codes select. The constructor assembles
 * datasets and widgets; furetimharAc then fills the opening fields and MasterShow reads them, so
 * they must be set in between. After that detay_refresh reloads the lines for the header shown,
 * kurallar reacts to field edits, and dSourceDataChange keeps the edits and buttons in step with
 * the current row. A save or delete ends in the dSetAfter methods, which reload the lines or
 * finish the removal.
 */
#include "stockdocs/uretimhar.h"

#include "core/sistembakim.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4carihareket.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4yazi.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dbrichedit.h"
#include "framework/dblookupedit.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

const QString kFatura = QStringLiteral("0050");

// Line fields whose change is passed to kurallar.satirAlanDegisti; MasterShow registers them. A
// new field that needs a line rule has to be added here, or its edit does not reach the rule
// through this registration.
const char* const kSatirKodAlanlari[] = {"STOKKOD", "BIRIM", "DOVKOD", "OZELKOD", "PKODU", "MASKOD",
                                          "KALITEKOD", "LOTNO", "RAFKODU", "RAFKODUK", "PRJNO"};
// Pasted as it stands into the constructor's STOK query and also given to StokSutunlari, so both
// work with the same columns.
const QString kStokSutunlari = QStringLiteral("STOKKOD,CINSI,MARKA,UKODU,UALTKODU,USTOKKOD,AKUGUC,AKUADET,KAPASITE");

// Gives the name of the line grid's layout for a screen. A code without a branch falls through to
// L_FATDET, which covers 0050 and 0059 as well.
QString satirListesi(const QString& ekran)
{
    if (ekran == QLatin1String("0048")) return QStringLiteral("L_DEPOTRANSDET");
    if (ekran == QLatin1String("0044")) return QStringLiteral("L_RAFTRANSDET");
    if (ekran == QLatin1String("0051")) return QStringLiteral("L_UREISLEMDET");
    if (ekran == QLatin1String("0052")) return QStringLiteral("L_SARFFISIDET");
    return QStringLiteral("L_FATDET");
}

// The result also decides wording: islemleriKur compares it with F_FAT1 to choose invoice or slip
// captions. Screen 0059 gives F_SAYIM and so "Fiş Yazdır", while 0050 falls through to F_FAT1 and
// gets "Fat.Yazdır".
QString baskiKodu(const QString& ekran)
{
    if (ekran == QLatin1String("0048")) return QStringLiteral("F_DEPOTRANS");
    if (ekran == QLatin1String("0051")) return QStringLiteral("F_UREISLEM");
    if (ekran == QLatin1String("0052")) return QStringLiteral("F_SARFFISI");
    if (ekran == QLatin1String("0059")) return QStringLiteral("F_SAYIM");
    return QStringLiteral("F_FAT1");
}

} // namespace

// The base receives stkfis and stokharu before these members are constructed, because bases are
// initialised first. It can therefore only keep the references at that point and must not use the
// datasets in its constructor.
Turetimhar::Turetimhar(QWidget* parent)
    : StokBelgeFormu(parent, stkfis, stokharu, QStringLiteral("STKFIS")), stkfis(nullptr, QStringLiteral("STKFIS")),
      stokharu(nullptr, QStringLiteral("STOKHAR")), depo(nullptr),
      doviz(nullptr), proje(nullptr)
{
    setObjectName(QStringLiteral("furetimhar"));
    // One depo query serves both warehouse names: it fetches the rows of DEPOKOD and DEPOKODK
    // together, and the two DEPOADI entries each pick theirs by key. The stok query's 1=2 yields
    // the columns without any row.
    belge = {.tablo = QStringLiteral("STKFIS"),
             .anahtar = QStringLiteral("FISNO"),
             .silmeLogu = QStringLiteral("SERFATURA"),
             .aramalar = {{&kart, QStringLiteral("select * from KART where KODU=:KODU")},
                          {&depo, QStringLiteral("select DEPOKOD,DEPOADI from DEPO where DEPOKOD=:DEPOKOD or DEPOKOD=:DEPOKODK")},
                          {&pers, QStringLiteral("select * from PERS WHERE PKODU=:TEPKODU")},
                          {&kartadres, QStringLiteral("select * from KARTADRES where KODU=:KODU AND ADRESKOD=:ADRESKOD")}},
             .adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA"},
                       {"DEPOADI", "Depo Adı", 150, "DEPOKOD", &depo, "DEPOKOD", "DEPOADI"},
                       {"KDEPOADI", "Karşı Depo Adı", 150, "DEPOKODK", &depo, "DEPOKOD", "DEPOADI"},
                       {"TEADSOYAD", "Teslim Eden", 30, "TEPKODU", &pers, "PKODU", "ADSOYAD"}},
             .tablolar = {{&stokharu, "STOKHAR"}, {&stkfis, "STKFIS"}},
             .sorgular = {{&doviz, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")},
                          {&proje, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")},
                          {&stok, QStringLiteral("select ") + kStokSutunlari + QStringLiteral(" from STOK where 1=2")}},
             // Document numbers are whole numbers; the screen gives number edits the amount decimals.
             .tamSayiEditleri = {"FISNO", "UREFNO"}};
    stokharu.OrderBy = QStringLiteral("SIRANO");
    // Counter lines (REFNOK) belong to the document but are never shown.
    stokharu.Filter = QStringLiteral("COALESCE(REFNOK,0)=0 AND FISNO = :FISNO and FISNO>0");
    // With FISNO 0 the filter's FISNO>0 can match nothing, so the lines stay empty until
    // detay_refresh supplies the header's number.
    stokharu.FilterParams = {{QStringLiteral("FISNO"), 0}};
    satirlariBagla();
    StokSutunlari = kStokSutunlari;
    satirAdlari = stokAdlari(proje, {}, {{"DOVADI", "P.B.", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI"}});

    tsDiger = addEntryPage("tsDiger", "Diğer");
    belgeSayfalariniKur();

    // The document's own buttons above the lines.
    QBoxLayout* row = satirDugmeSeridi(*this);
    QWidget* bar = row->parentWidget();
    btnSeriNo = belgeAracDugmesi(bar, "btnSeriNo", "Seri No Girişi (Ctrl+N)");
    btnAlternatifStok = belgeAracDugmesi(bar, "btnAlternatifStok", "Alternatif Stok");
    btnBarkodGirisi = belgeAracDugmesi(bar, "btnBarkodGirisi", "Barkod Girişi");
    btnKdvTevkifati = belgeAracDugmesi(bar, "btnKdvTevkifati", "KDV Tevkifatı");
    btnOdemePlani = belgeAracDugmesi(bar, "btnOdemePlani", "Ödeme Planı");
    btnIrsaliyeAktar = belgeAracDugmesi(bar, "btnIrsaliyeAktar", "İrsaliye Aktar");
    btnAciklamaEkle = belgeAracDugmesi(bar, "btnAciklamaEkle", "Açıklama ekle");
    btnYukari = belgeAracDugmesi(bar, "btnYukari", "Bir satır yukarı (Ctrl+Yukarı)");
    btnAsagi = belgeAracDugmesi(bar, "btnAsagi", "Bir satır aşağı (Ctrl+Aşağı)");
    btnYukari->setText(QStringLiteral("▲"));
    btnAsagi->setText(QStringLiteral("▼"));
    for (QToolButton* b : {btnSeriNo, btnAlternatifStok, btnBarkodGirisi, btnKdvTevkifati, btnOdemePlani, btnIrsaliyeAktar,
                           btnAciklamaEkle, btnYukari, btnAsagi}) {
        b->setEnabled(false); // wired with the form's commands in MasterShow
        row->addWidget(b);
    }
    row->addStretch(1);
    pmAciklama = new QMenu(this);
    pmAciklama->setObjectName(QStringLiteral("pmAciklama"));

    // The long description of a line (its commands come with the form's command set).
    stokAcikPaneli("btnStokAcikTamam");
    // A second name for the same button, not another widget; enabling or hiding one affects both.
    btnStokAcikTamam = btnStokAcikKapat;

    imgKapali = new QLabel(QStringLiteral("KAPALI"), this);
    imgKapali->setObjectName(QStringLiteral("imgKapali"));
    imgKapali->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    imgKapali->hide();
}

Turetimhar::~Turetimhar()
{
    // Members of this class are destroyed before the base part is, so the source has to let go of
    // its dataset while stkfis still exists.
    dSourceh.setDataSet(nullptr);
}

// The order matters: the single document is selected before the base opens the form, a new slip
// gets its defaults before the field handlers exist, and the closing dSourceDataChange brings the
// controls up to date once everything is wired.
void Turetimhar::MasterShow()
{
    btnAlternatifStok->hide();
    btnBarkodGirisi->show();
    u4ResimYukle(25, btnSeriNo);
    u4ResimYukle(47, btnAlternatifStok);
    // The local amount is the totals' to write, the name the item's.
    belgeyiHazirla(satirListesi(EkranKodu), {"STOKKOD", "BIRIM", "DOVKOD", "KULLANICI", "LOTNO", "OZELKOD", "SISNO", "PKODU",
                                             "RAFKODU", "RAFKODUK", "MASKOD", "PRJNO"},
                   {"TUTARTL", "STOKADI"});
    // DOVADI is a name looked up through DOVKOD, not something typed, so a line must be able to
    // post without it.
    stokharu.FieldByName(QStringLiteral("DOVADI")).Required = false;
    // columnOf is negative when the layout lacks the column; the choices are set only when it is
    // there.
    if (DBGrid2->columnOf(QStringLiteral("HASARLI")) >= 0)
        DBGrid2->setColumnChoices(QStringLiteral("HASARLI"),
                                  [](int, const QString&) { return QStringList{QStringLiteral("H"), QStringLiteral("E")}; });

    // The screens of the header and its pages.
    const bool fatura = EkranKodu == kFatura;
    // Only an invoice binds screens to the extra pages. Other slips hide those pages before the
    // base runs, tsAciklama included.
    if (fatura) {
        sayfaEkranlari({{tsDiger, "0047"}, {tsIndirimler, "0046"}, {tsSiparis, "0057"}});
    } else {
        for (QWidget* s : {tsDiger, tsIndirimler, tsSiparis, tsAciklama}) PageGiris->setTabVisible(PageGiris->indexOf(s), false);
    }
    // One document shown alone, within the form's own filter (the user's
    // authority and cash boxes included); the list then holds that row only.
    const bool bulundu = tekBelgeSec(GosterFisNo);
    // The screen's own caption is not the form's: the kind names it.
    const QString baslik = windowTitle();
    StokBelgeFormu::MasterShow();
    // FisTuruAdi is empty when the opener found no usable kind; the caption saved before the base
    // call is then put back.
    setWindowTitle(FisTuruAdi.isEmpty() ? baslik : FisTuruAdi);
    ekranaGoreKur(fatura);

    // A new slip takes the defaults it was opened with.
    if (YeniKayitModu) {
        detay_refresh();
        // ServisFisNo 0 means the slip was not opened from a service slip. The state is tested
        // too, since these values may only go into a row that is being inserted.
        if (ServisFisNo != 0 && stkfis.State() == DataSetState::Insert) {
            stkfis.FieldByName(QStringLiteral("AFIS")).setValue(ServisFisNo);
            stkfis.FieldByName(QStringLiteral("KODU")).setValue(ServisCariKodu);
            for (const char* a : {"TARIH", "ITARIH", "SEVKTAR"})
                stkfis.FieldByName(QLatin1String(a)).setValue(ServisTarihi);
            // The number is a double, and the default formatting keeps six significant digits:
            // 1234567 would read 1.23457e+06. Format 'f' with no decimals writes AF:1234567.
            stkfis.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("AF:") + QString::number(ServisFisNo, 'f', 0));
        }
    }
    // The field handlers of lines and header, once the new slip has its defaults.
    alanDegisimleri(stokharu, {{QList<const char*>(std::begin(kSatirKodAlanlari), std::end(kSatirKodAlanlari)),
                                [this](Field& x) { kurallar.satirAlanDegisti(x); }}});
    const auto baslikKurali = [this](Field& x) { kurallar.baslikAlanDegisti(x); };
    // Registered after the service defaults, so filling KODU above does not set off the header
    // rule. DEPOKOD, DEPOKODK and TEPKODU pass an empty handler: their change concerns the lookups
    // and runs no rule of this form.
    alanDegisimleri(stkfis, {{{"FISTURU", "EVRAKNO"}, baslikKurali},
                             {{"KODU"}, baslikKurali, AramaOkuma::Sonra},
                             {{"DEPOKOD", "DEPOKODK", "TEPKODU"}, {}, AramaOkuma::Once}});
    kayitDegisince([this] { dSourceDataChange(); });
    // Until this is true dSourceStateChange skips dSourceDataChange, so state changes during the
    // set-up above do not touch half-prepared controls. The call at the end of MasterShow makes up
    // for the skipped ones.
    m_satirlarHazir = true;
    tekBelgeYoksaUyar();
    if (tekBelgeBulundu()) btnyeni->setVisible(false);
    // Header height and kind-dependent columns are adjusted only when tekBelgeSec found its
    // document; a form opened on a list keeps the layout it has.
    if (bulundu) turuneGoreGoster();
    isaretiYanina(imgKapali, "FISNO", 5); // the closed mark
    islemleriKur();
    komutlariKur();
    stokAcikSutunu();

    yetkiKoduListesi(true); // the authority and cash codes list the user's codes
    dSourceDataChange();
}

// Once the form shows: the pages and discount edits of an invoice (hidden on other slips), the
// buttons of the screen and what the line rules read of it.
void Turetimhar::ekranaGoreKur(bool fatura)
{
    // Sets the final visibility for both cases after the base has run; for an invoice this is also
    // where tsAciklama is made visible.
    for (QWidget* s : {tsDiger, tsIndirimler, tsSiparis, tsAciklama}) PageGiris->setTabVisible(PageGiris->indexOf(s), fatura);
    PageGiris->tabBar()->setVisible(fatura);
    if (fatura) {
        // A discount edit recalculates the totals at once, but only while the lines are open,
        // because the totals are built from them.
        iskontoAlanlariniBagla(tsIndirimler, [this] {
            if (stokharu.Active()) kurallar.toplamlariHesapla();
        });
    } else {
        for (QToolButton* b : {btnKdvTevkifati, btnOdemePlani, btnIrsaliyeAktar}) b->hide();
    }
    if (EkranKodu == QLatin1String("0048") || EkranKodu == QLatin1String("0051")) btnAlternatifStok->show();
    // toInt gives 0 for an empty or non-whole value such as "18,5". masrafhesap then divides by 1
    // and leaves the costs as they are.
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    if (EkranKodu == QLatin1String("0059")) btnyeni->setVisible(false);
    // The line rules receive these values here, once per MasterShow, which is why the opener has
    // to set the codes beforehand.
    kurallar.EkranKodu = EkranKodu;
    kurallar.FisTuruKodu = FisTuruKodu;
    kurallar.VarsayilanKdv = VarsayilanKdv;
    kurallar.ServisSistemNo = ServisSistemNo;
}

// The header's height and the lines' columns by the slip kind.
void Turetimhar::turuneGoreGoster()
{
    // Kinds 14, 15 and 05 get 180 pixels and kinds 01 and 02 get 250. The 0 for other kinds, 04
    // for example, means that neither the panel nor the splitter is touched.
    const int yukseklik = (FisTuruKodu == QLatin1String("14") || FisTuruKodu == QLatin1String("15")
                           || FisTuruKodu == QLatin1String("05"))
                              ? 180
                          : (FisTuruKodu == QLatin1String("01") || FisTuruKodu == QLatin1String("02")) ? 250
                                                                                                         : 0;
    if (yukseklik > 0) {
        pnlArzGirisZemin->setMinimumHeight(yukseklik);
        Splitter1->setSizes({yukseklik, 260});
    }
    if ((FisTuruKodu == QLatin1String("01") || FisTuruKodu == QLatin1String("02")) && YeniKayitModu && GosterFisNo > 0)
        fisalanaktif(false);
    const bool kdvsiz = FisTuruKodu == QLatin1String("01") || FisTuruKodu == QLatin1String("02")
                        || FisTuruKodu == QLatin1String("05");
    // Kinds 01, 02 and 05 show no tax or discount columns. Only the view hides them: the fields
    // stay in stokharu and code can still read and write them. For other kinds the layout's own
    // choice stands.
    for (const char* a : {"KDV", "ISKONTO", "ISKONTO2", "ISKONTO3"}) {
        const int c = DBGrid2->columnOf(QLatin1String(a));
        if (c >= 0 && kdvsiz) DBGrid2->view()->setColumnHidden(c, true);
    }
    if (const int c = DBGrid2->columnOf(QStringLiteral("KONTEYNO")); c >= 0) DBGrid2->view()->setColumnHidden(c, true);
}

// The entries of the pop-up menu, captioned by the print of the screen.
void Turetimhar::islemleriKur()
{
    // Must come first: the captions and both print entries below are built from this code.
    YaziciKodu = baskiKodu(EkranKodu);
    const bool fat = YaziciKodu == QLatin1String("F_FAT1");
    islemleriEkle({{&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart(QStringLiteral("K"))},
                   {&FaturaYazdir1, "FaturaYazdir1", fat ? "Fat.Yazdır" : "Fiş Yazdır", QKeySequence(Qt::Key_F4),
                    cikti.yazdir(YaziciKodu)},
                   {&FatDizayn1, "FatDizayn1", fat ? "Fat.Dizayn" : "Fiş Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    cikti.formDizayn(YaziciKodu)},
                   {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", {},
                    [this] { komutlar.araToplamDegisim(); }, QStringLiteral("ARATUTAR_DEG")}});
}

void Turetimhar::TabSheet1Show()
{
    StokBelgeFormu::TabSheet1Show();
    // Looks at the FISTURU stored in the row, not at the kind the form was opened with. The order
    // number column stays visible for production, purchase and sales slips; for a new slip it is
    // left as it was.
    if (!YeniKayitModu && stkfis.Active()) {
        const QString tur = bm("FISTURU");
        const bool siparis = tur == fisturu::uretimIslem() || tur == fisturu::alis() || tur == fisturu::satis();
        if (const int c = DBGrid2->columnOf(QStringLiteral("SIPHNO")); c >= 0) DBGrid2->view()->setColumnHidden(c, !siparis);
    }
}

void Turetimhar::dSourceDataChange()
{
    if (!stkfis.Active()) return;
    imgKapali->setVisible(bm("KAPALI") == QLatin1String("E"));
    // A non-zero OFISNO locks the four header edits of fisalanaktif: 57 disables them, 0 or an
    // empty dataset enables them. The emptiness test comes first so that no field is read without
    // a row.
    fisalanaktif(stkfis.IsEmpty() || stkfis.FieldByName(QStringLiteral("OFISNO")).asFloat() == 0);
    const DataSetState st = stkfis.State();
    const bool duzenleniyor = st == DataSetState::Edit || st == DataSetState::Insert;
    // These buttons work on the document being edited, so they follow the Edit and Insert states
    // and go grey again after a save or cancel.
    for (QToolButton* b : {btnAlternatifStok, btnSeriNo, btnAciklamaEkle}) b->setEnabled(duzenleniyor);
    baslikAramalariniYenile();
}

void Turetimhar::dSourceStateChange()
{
    StokBelgeFormu::dSourceStateChange();
    if (m_satirlarHazir) dSourceDataChange();
}

void Turetimhar::fisalanaktif(bool Enabled)
{
    // The controls are found by field name on the entry panel. A screen that does not carry one of
    // these fields returns null, and that field is skipped.
    for (const char* a : {"DEPOKOD", "DEPOKODK", "KODU", "FVADE"})
        if (QWidget* w = u4EkranKontrolBul(GirisPaneli, QLatin1String(a))) w->setEnabled(Enabled);
}

// --- Lines -----------------------------------------------------------------------------

void Turetimhar::detay_refresh()
{
    stokharu.OrderBy = QStringLiteral("SIRANO");
    const QVariant fisno = stkfis.Active() && !stkfis.IsEmpty() ? stkfis.FieldByName(QStringLiteral("FISNO")).value()
                                                                 : QVariant(0);
    // A header without a number yet is treated as 0, which matches no stored line because of
    // FISNO>0.
    Params p{{QStringLiteral("FISNO"), fisno.isNull() ? QVariant(0) : fisno}};
    // Lines of waybills being moved here come with the document's own until it is saved.
    QString irsaliyeler;
    // Builds one named parameter per waybill. Two waybills give ":VX_IRS0,:VX_IRS1" with their
    // numbers bound under the same names, so the values themselves never enter the SQL text.
    for (int i = 0; i < m_aktarilanIrsaliyeler.size(); ++i) {
        const QString ad = QStringLiteral("VX_IRS%1").arg(i);
        irsaliyeler += (i ? QStringLiteral(",:") : QStringLiteral(":")) + ad;
        p.emplace_back(ad, m_aktarilanIrsaliyeler[i]);
    }
    // The filter is written anew on each reload, so it returns to the plain form once the waybill
    // list is empty. Waybill lines qualify only while their FISNO is null or 0; a line already on
    // another invoice stays out.
    stokharu.Filter = irsaliyeler.isEmpty()
                          ? QStringLiteral("COALESCE(REFNOK,0)=0 AND FISNO = :FISNO and FISNO>0")
                          : QStringLiteral("COALESCE(REFNOK,0)=0 AND ((FISNO = :FISNO and FISNO>0) OR "
                                           "(COALESCE(FISNO,0)=0 AND IFISNO IN (")
                                + irsaliyeler + QStringLiteral(")))");
    // p is moved from and must not be used below. The two calls that follow need the new lines to
    // be open.
    satirlariAc(std::move(p));
    topluirsaliye();
    stokqryupd();
    // Closing and reopening makes kartadres and pers read again with the codes of the header now
    // shown.
    for (QueryDataSet* q : {&kartadres, &pers, &doviz}) {
        q->Close();
        q->Open();
    }
}

double Turetimhar::masrafhesap(const QString& Hangi)
{
    const bool kdvDahil = u4ParamOku(QStringLiteral("MASRAFKDV")) == QLatin1String("E");
    double e1 = stkfis.FieldByName(QStringLiteral("MASRAF1")).asFloat();
    double e2 = stkfis.FieldByName(QStringLiteral("MASRAF2")).asFloat();
    // Takes the tax out of costs entered with it: at a rate of 20, a cost of 120 becomes 120 / 1.2
    // = 100. Both costs are converted, whichever is asked for, because the base below subtracts
    // both.
    if (kdvDahil) {
        e1 /= VarsayilanKdv / 100.0 + 1;
        e2 /= VarsayilanKdv / 100.0 + 1;
    }
    const double e = Hangi == QLatin1String("1") ? e1 : e2;
    // The base is the total without the two costs, and the line carries its proportion of it. With
    // TOPTUTAR 1100, a first cost of 100 and no second, the base is 1000; a line of 250 carries
    // 100 / 1000 * 250 = 25. A zero base gives a share of 0 instead of a division by zero.
    const double taban = stkfis.FieldByName(QStringLiteral("TOPTUTAR")).asFloat() - e1 - e2;
    const double pay = taban != 0 ? e / taban * stokharu.FieldByName(QStringLiteral("TUTARTL")).asFloat() : 0;
    return u4Yuvarla(session().TutarOndalik, pay);
}

double Turetimhar::bankaharupd()
{
    Database& db = *Baglanti;
    const auto t = [this](const char* a) { return bm(a); };
    const auto n = [this](const char* a) { return stkfis.FieldByName(QLatin1String(a)).asFloat(); };
    // The earlier pair goes first, even when no bank is set any more. Saving again therefore
    // replaces the payment instead of adding one, and clearing BKODU removes it.
    u4BankaCiftiSil(db, n("KAPBREFNO"));
    if (t("BKODU").trimmed().isEmpty()) return 0;
    // GC "C" selects BCHS, type 35 and side B for the bank row; other values select ACHS, 36 and
    // A.
    const bool cikis = t("GC") == QLatin1String("C");
    const QDateTime tarih = stkfis.FieldByName(QStringLiteral("TARIH")).asDateTime();
    BankaHareket b;
    b.TARIH = tarih;
    b.BKODU = t("BKODU");
    b.HESTUR = cikis ? QStringLiteral("BCHS") : QStringLiteral("ACHS");
    // GENTOPC is the amount that belongs with DOVKOD, GENTOP the local one. The account row below
    // copies both from here, so the two rows cannot differ.
    b.TUTAR = n("GENTOPC");
    b.TUTARTL = n("GENTOP");
    b.DOVKOD = t("DOVKOD");
    b.ISLEMTUR = cikis ? QStringLiteral("35") : QStringLiteral("36");
    b.ACIKLAMA = t("ACIKLAMA");
    b.EVRAK = t("EVRAKNO");
    b.KA = QStringLiteral("F");
    b.BA = cikis ? QStringLiteral("B") : QStringLiteral("A");
    b.OZELKOD = t("OZELKOD");
    CariHareket c;
    c.HTARIH = tarih;
    c.KODU = t("KODU");
    // The account row takes the opposite side of the bank row, B against A, so that the pair
    // balances.
    c.BA = cikis ? QStringLiteral("A") : QStringLiteral("B");
    c.TUTAR = b.TUTAR;
    c.TUTARTL = b.TUTARTL;
    c.DOVKOD = b.DOVKOD;
    c.ICINSI = QStringLiteral("F");
    c.CEVRAK = b.EVRAK;
    c.CACIKLAMA = QStringLiteral("(") + t("FISTURU").trimmed() + QStringLiteral(") ") + t("ACIKLAMA").trimmed();
    c.CVADE = stkfis.FieldByName(QStringLiteral("FVADE")).asDateTime();
    c.KA = QStringLiteral("B");
    c.OZELKOD = b.OZELKOD;
    // The header is not changed here: the new number only goes back to the caller.
    return u4BankaCiftiEkle(db, b, c);
}

void Turetimhar::shesap()
{
    // The lines are reloaded first because the totals are calculated over the rows in stokharu;
    // the save comes last so that it stores the fresh totals. dSetAfterPost then reloads the lines
    // once more.
    detay_refresh();
    kurallar.toplamlariHesapla();
    btnpostClick();
}

// --- Header events -------------------------------------------------------------------------

void Turetimhar::dSetAfterPost()
{
    StokBelgeFormu::dSetAfterPost();
    // Reopens the lines under the number the saved header now carries.
    detay_refresh();
}

void Turetimhar::dSetAfterDelete()
{
    StokBelgeFormu::dSetAfterDelete();
    BelgeYazildi = true;
    // The delete may have left stkfis empty, so this is settled before AFIS is read.
    const bool kalan = stkfis.Active() && !stkfis.IsEmpty();
    if (!kalan || stkfis.FieldByName(QStringLiteral("AFIS")).asFloat() == 0) {
        KaydedilenFisNo = 0;
        SahipYenile = true;
    }
    // The account code comes from the member because the deleted row can no longer be asked for
    // it. A blank code skips the call.
    if (!SilinenCariKodu.trimmed().isEmpty()) arz_omurluHesaplaSeam()(SilinenCariKodu, QString());
    // The lock on the slip is released last, when the work that follows the delete is done.
    u4KilitAc(QStringLiteral("STKFIS"), stkfis, KilitAlanlari);
}

// --- Opener --------------------------------------------------------------------------------

const FormDeclaration& Turetimhar::declaration()
{
    // Built once, on the first call, and shared afterwards. Kinds without a menu code get no menu
    // opening.
    static const FormDeclaration d = [] {
        FormDeclaration f{.formClass = QStringLiteral("Turetimhar"),
                          .table = QStringLiteral("STKFIS"),
                          .screen = QStringLiteral("0050")};
        for (const StokFisTipi& t : stokFisTipleri())
            if (!t.menuKodu.isEmpty())
                f.menuOpenings.push_back(kindThroughQuery(t.menuKodu, t.modulKodu, t.kod, t.ekranKodu));
        return f;
    }();
    return d;
}

Turetimhar* furetimharAc(const FormOptions& Options, const std::function<void(Turetimhar&)>& Setup)
{
    const QString kod = Options.tur.isEmpty() ? QStringLiteral("04") : Options.tur;
    QString turAdi, kosul, modul;
    // An unknown kind, or one without a menu code, leaves caption, condition and module empty: the
    // list is then not narrowed by kind.
    if (const StokFisTipi* t = stokFisTipiKod(kod); t && !t->menuKodu.isEmpty()) {
        turAdi = t->fisTuru;
        kosul = QStringLiteral("FISTURU=") + dbDeri().connection().dialect().quoteLiteral(turAdi);
        modul = t->modulKodu;
    }
    FormOptions o = Options;
    // Joins the caller's condition, the kind's, and the user's authority and cash box limits;
    // dropping one of the last two would widen what the user sees.
    o.filtre = stokFisSabitFiltre(Options.filtre, kosul, u4YetkiFiltre(QString()), u4KasaFiltre(QString()));
    o.kod.clear();
    // The query screen and the window are the kind's.
    FormDeclaration d = Turetimhar::declaration();
    // d is a copy, so this kind's caption does not stay behind in the shared declaration.
    d.caption = turAdi;
    const QString ekran = Options.ekran.isEmpty() ? d.screen : Options.ekran;
    // Setup runs after the opener's own assignments, so a caller can override any of them and
    // still be ahead of MasterShow.
    return openForm<Turetimhar>(d, o, [&](Turetimhar& f) {
        f.FisTuruAdi = turAdi;
        f.FisTuruKodu = kod;
        f.GosterFisNo = Options.no;
        f.EkranKodu = ekran;
        f.SahipForm = Options.owner;
        f.ModulKodu = modul;
        if (Setup) Setup(f);
    });
}

Turetimhar* furetimharAc(const QString& Kind, const QString& EkranKodu, bool YeniKayit, double FisNo,
                         const QString& Where, bool SorguEkrani, QWidget* Owner)
{
    // Designated initialisers have to follow the member order of FormOptions; members not named
    // keep their defaults.
    return furetimharAc({.sorgu = SorguEkrani,
                         .yeni = YeniKayit,
                         .filtre = Where,
                         .owner = Owner,
                         .tur = Kind,
                         .ekran = EkranKodu,
                         .no = FisNo});
}

void declareUretimhar()
{
    // The lambda fixes the FormOptions overload and passes no Setup, so a form opened this way has
    // only what the options carry.
    declareForm(
        DeclaredForm{Turetimhar::declaration(), [](const FormOptions& o) -> QWidget* { return furetimharAc(o); }});
}

} // namespace vx
