#include "stockdocs/irsaliye.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dbrichedit.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/belgesahibi.h"
#include "stockdocs/fathesap.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const char* const kSatirKodAlanlari[] = {"STOKKOD", "BIRIM",  "DOVKOD", "OZELKOD", "KALITEKOD", "LOTNO",
                                          "RAFKODU", "MODEL", "URUN",   "PKODU",   "PRJNO"};
const char* const kAramaSutunlari[] = {"STOKKOD", "BIRIM", "DOVKOD", "KULLANICI", "KALITEKOD", "LOTNO", "OZELKOD",
                                        "SISNO",   "MODEL", "URUN",   "RAFKODU",   "PKODU",     "PRJNO"};
const QString kStokSutunlari = QStringLiteral("STOKKOD,CINSI,OK1,MARKA,UKODU,UALTKODU,USTOKKOD");

} // namespace

QString irsaliyeFaturaKodu(const QString& FisTuru)
{
    const StokFisTipi* t = stokFisTipiAdi(FisTuru.trimmed());
    return t ? t->kod : QStringLiteral("04");
}

Tfirsaliye::Tfirsaliye(QWidget* parent)
    : Tfmastdet2(parent), irsm(nullptr, QStringLiteral("IRSM")), stokhar(nullptr, QStringLiteral("STOKHAR")),
      kart(nullptr), kartadres(nullptr), pers(nullptr), stok(nullptr), proje(nullptr), kurallar(irsm, stokhar),
      komutlar(*this, irsm, stokhar, kart, FisTuruKodu, VarsayilanKdv)
{
    setObjectName(QStringLiteral("firsaliye"));
    belge = {.tablo = QStringLiteral("IRSM"),
             .anahtar = QStringLiteral("FISNO"),
             .silmeLogu = QStringLiteral("SERIRSM"),
             .aramalar = {{&kart, QStringLiteral("select * from KART where KODU=:KODU")},
                          {&pers, QStringLiteral("select * from PERS WHERE PKODU=:TEPKODU")},
                          {&kartadres, QStringLiteral("select * from KARTADRES where KODU=:KODU AND ADRESKOD=:ADRESKOD")}},
             .adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA"},
                       {"TEADSOYAD", "Teslim Eden", 30, "TEPKODU", &pers, "PKODU", "ADSOYAD"}},
             .tablolar = {{&stokhar, "STOKHAR"}, {&irsm, "IRSM"}},
             .sorgular = {{&proje, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")},
                          {&stok, QStringLiteral("select ") + kStokSutunlari + QStringLiteral(" from STOK WHERE 1=2")}},
             .tamSayiEditleri = {"FISNO", "FATFISNO", "AFIS", "GORUSNO"},
             // The field handlers of header and lines.
             .baslikDegisimleri = {{{"FISTURU", "KODU", "EVRAKNO"},
                                    [this](Field& x) {
                                        if (!IcGuncelleme) kurallar.baslikAlanDegisti(x);
                                    },
                                    AramaOkuma::Sonra},
                                   {{"TEPKODU", "ADRESKOD"}, {}, AramaOkuma::Once},
                                   {{"FATFISNO"}, [this](Field&) { faturaIsareti(); }}},
             .satirDegisimleri = {{QList<const char*>(std::begin(kSatirKodAlanlari), std::end(kSatirKodAlanlari)),
                                   [this](Field& x) { kurallar.satirAlanDegisti(x); }}}};
    useLiveMaster(irsm);
    stokhar.CachedUpdates = true;
    stokhar.OrderBy = QStringLiteral("REFNO");
    // Counterparts of a transfer (REFNOK) belong to the waybill but are never shown.
    stokhar.Filter = QStringLiteral("COALESCE(REFNOK,0)=0 AND IFISNO = :IFISNO");
    stokhar.FilterParams = {{QStringLiteral("IFISNO"), -1}};
    dSourceh.setDataSet(&stokhar);
    stokhar.BeforeInsert = [this](DataSet&) { ilkSutunaGit(*DBGrid2, stokhar); };
    stokhar.OnNewRecord = [this](DataSet&) { stokharNewRecord(); };
    stokhar.BeforePost = [this](DataSet&) { stokharBeforePost(); };
    stokhar.AfterDelete = [this](DataSet&) { stokharAfterDelete(); };
    kurallar.Irsaliye = true;
    kurallar.FisTuruKodu = FisTuruKodu;
    kurallar.IcGuncelleme = &IcGuncelleme;
    kurallar.SutunaGit = [this](const QString& alan) { sutunaGit(alan); };
    kurallar.StokSorgusuYenile = [this] { stokqryupd(); };

    tsIndirimler = addEntryPage("tsIndirimler", "İndirimler");
    tsSiparis = addEntryPage("tsSiparis", "Sipariş Bilgileri");
    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    aciklamaSayfasiKur(*tsAciklama, dSource, reFisAcik, btnAciklamaListesi);

    QBoxLayout* row = satirDugmeSeridi(*this);
    QWidget* bar = row->parentWidget();
    btnSeriNo = belgeAracDugmesi(bar, "btnSeriNo", "Seri No Girişi (Ctrl+N)");
    btnBarkodGirisi = belgeAracDugmesi(bar, "btnBarkodGirisi", "Barkod Girişi");
    btnSeriNo->setEnabled(false);
    row->addWidget(btnSeriNo);
    row->addWidget(btnBarkodGirisi);
    row->addStretch(1);
    connect(btnSeriNo, &QToolButton::clicked, this, guarded([this] { btnSeriNoClick(); }));

    pnlStokAcik = stokAcikPaneliKur(*GroupBox3, reStokAcik, btnStokAcikKapat, "btnStokAcikKapat");
    connect(btnStokAcikKapat, &QPushButton::clicked, this, guarded([this] { stokAcikKapat(); }));

    imgFatura = new QLabel(QStringLiteral("FATURALI"), this);
    imgFatura->setObjectName(QStringLiteral("imgFatura"));
    imgFatura->setStyleSheet(QStringLiteral("color: white; background: #800000; font-weight: bold; padding: 1px 4px;"));
    imgFatura->hide();

    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& cur, const QModelIndex& prev) { gridCurrentChanged(cur, prev); }));
}

Tfirsaliye::~Tfirsaliye()
{
    // A form freed without being closed gives its waybill's lock back.
    try {
        if (irsm.Active() && irsm.State() == DataSetState::Edit) u4KilitAc(QStringLiteral("IRSM"), irsm, KilitAlanlari);
    } catch (...) {
    }
    dSourceh.setDataSet(nullptr);
}

QString Tfirsaliye::bm(const char* alan) const
{
    return alanMetni(irsm, alan);
}

double Tfirsaliye::bs(const char* alan) const
{
    const Field* f = irsm.Active() ? irsm.FindField(QLatin1String(alan)) : nullptr;
    return f ? f->asFloat() : 0;
}

void Tfirsaliye::bset(const char* alan, const QVariant& v)
{
    irsm.FieldByName(QLatin1String(alan)).setValue(v);
}

// The lines' lookups, before their grid takes its columns.
void Tfirsaliye::satirAlanlariniKur()
{
    belgeAramaAlani(stokhar, "STOKADI", "Cinsi", 255, "STOKKOD", &stok, "STOKKOD", "CINSI");
    belgeAramaAlani(stokhar, "OK1", "OK1", 50, "STOKKOD", &stok, "STOKKOD", "OK1");
    belgeAramaAlani(stokhar, "SMARKA", "Marka", 150, "STOKKOD", &stok, "STOKKOD", "MARKA");
    belgeAramaAlani(stokhar, "SUKODU", "UKodu", 150, "STOKKOD", &stok, "STOKKOD", "UKODU");
    belgeAramaAlani(stokhar, "SUALTKODU", "UAltKodu", 150, "STOKKOD", &stok, "STOKKOD", "UALTKODU");
    belgeAramaAlani(stokhar, "USTOKKOD", "Ür.St.Kod", 30, "STOKKOD", &stok, "STOKKOD", "USTOKKOD");
    belgeAramaAlani(stokhar, "PRJKOD", "Proje Kodu", 100, "PRJNO", &proje, "PRJNO", "PRJKOD");
}

void Tfirsaliye::MasterShow()
{
    verileriBagla();
    ModulKodu = QStringLiteral("M_IRSALIYE");
    FaturaKilidi = true;
    KilitAlanlari = {QStringLiteral("FISNO")};
    DosyaAdi = QStringLiteral("IRSM");
    if (tmpTopSerino.fieldCount() == 0) topluserinoTamponYap(tmpTopSerino);
    u4ResimYukle(25, btnSeriNo);
    btnBarkodGirisi->show();
    satirAlanlariniKur();
    baslikAramalariniKur();
    sorgulariAc();
    satirIzgarasiniKur();
    pnlStokAcik->hide();

    // The screens of the header and its pages.
    EkranKodu = QStringLiteral("0054");
    sayfaEkranlari({{tsIndirimler, "0055"}, {tsSiparis, "0056"}});

    // One waybill shown alone, within the form's own filter; not there, the form closes.
    tekBelgeSec(GosterFisNo, true);

    const QString baslik = windowTitle();
    Tfmastdet2::MasterShow();
    if (tekBelgeYoksaUyar()) {
        close();
        return;
    }
    setWindowTitle(FisTuruAdi.isEmpty() ? baslik : FisTuruAdi + QStringLiteral(" İrsaliyesi"));
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Bilgi"));
    // The authority code lists the user's codes; the discount edits.
    yetkiKoduListesi();
    iskontoAlanlariniBagla(tsIndirimler, [this] { faturaHesapla(); });

    isaretiYanina(imgFatura, "FISNO", 1); // the invoiced mark
    listeRenkleri({{"FATFISNO", QColor(128, 0, 0), Qt::white, nullptr}}); // the invoiced notes
    kayitDegisince([this] { faturaIsareti(); });
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    kurallar.VarsayilanKdv = VarsayilanKdv;
    m_hazir = true;

    komutlariKur();
    DBGrid2->view()->installEventFilter(this);
    stokAcikIzgarayaBagla(this, *DBGrid2, *pnlStokAcik, AciklamaAcilabilir,
                          [this](const QModelIndex& i) { stokAcikAc(i); }, [this] { stokAcikKapat(); });

    // A hidden list or a new record shows the lines at once.
    if (ListeGizle == QLatin1String("1") || YeniKayitModu) {
        faturaIsareti();
        detay_refresh();
    }

    // A note opened from a service slip takes its account and date.
    if (YeniKayitModu && ServisFisNo > 0 && irsm.State() == DataSetState::Insert) {
        bset("KODU", ServisCariKodu);
        for (const char* a : {"TARIH", "FVADE", "SEVKTAR"}) bset(a, ServisTarihi);
        bset("AFIS", ServisFisNo);
    }
}

void Tfirsaliye::satirIzgarasiniKur()
{
    GridDef shape;
    QString baslik, sahalar;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_IRSDET"), baslik, sahalar, *Baglanti);
    DBGrid2->setGridDef(shape);
    for (const char* a : kAramaSutunlari)
        if (DBGrid2->columnOf(QLatin1String(a)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(a), [this, alan = QString::fromLatin1(a)] { DBGrid2EditButtonClick(alan); });
    for (const char* a : {"TUTAR", "TUTARTL", "STOKADI"})
        if (const int c = DBGrid2->columnOf(QLatin1String(a)); c >= 0)
            DBGrid2->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(DBGrid2));
    if (const int c = DBGrid2->columnOf(QStringLiteral("STOKACIK")); c >= 0)
        DBGrid2->view()->setItemDelegateForColumn(c, new StokAcikHucresi(DBGrid2));
}

void Tfirsaliye::TabSheet1Show()
{
    // A waybill another user is editing still shows, in browse mode.
    try {
        Tfmastdet2::TabSheet1Show();
    } catch (const SilentAbort&) {
        PageGiris->setCurrentWidget(TabGiris1);
    }
    if (!YeniKayitModu && irsm.Active()) detay_refresh();
    faturaIsareti();
}

void Tfirsaliye::faturaIsareti()
{
    imgFatura->setVisible(irsm.Active() && !irsm.IsEmpty() && bs("FATFISNO") > 0);
}

void Tfirsaliye::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    if (!m_hazir) return;
    const DataSetState st = irsm.State();
    btnSeriNo->setEnabled(st == DataSetState::Edit || st == DataSetState::Insert);
    baslikAramalariniYenile();
}

void Tfirsaliye::gCal()
{
    if (!irsm.Active()) return;
    const QString gc = irsaliyeGc(bm("FISTURU"), bm("GC"));
    if (gc != bm("GC")) bset("GC", gc);
}

void Tfirsaliye::faturaHesapla()
{
    if (!stokhar.Active()) return;
    kurallar.toplamlariHesapla();
}

// --- Lines -----------------------------------------------------------------------------

void Tfirsaliye::detay_refresh()
{
    stokhar.Close();
    const double fisno = irsm.Active() && !irsm.IsEmpty() ? bs("FISNO") : 0;
    stokhar.FilterParams = {{QStringLiteral("IFISNO"), fisno > 0 ? fisno : -1.0}};
    stokhar.Open();
    topluserinoOku(QStringLiteral("REFNO"), tmpTopSerino, stokhar, true);
    stokqryupd();
    baslikAramalariniYenile(true);
}

Tfirsaliye::TopluSatirKapsami::TopluSatirKapsami(Tfirsaliye& form, const QStringList& stokKodlari,
                                                 const QStringList& dovKodlari)
    : TopluKapsam(form.TopluSatir, [&form] { form.stokqryupd(); }), f(form), onceki(form.kurallar.Toplu)
{
    if (!stokKodlari.isEmpty() || !dovKodlari.isEmpty()) {
        bilgi.oku(*f.Baglanti, stokKodlari, dovKodlari);
        f.kurallar.Toplu = &bilgi;
    }
}

Tfirsaliye::TopluSatirKapsami::~TopluSatirKapsami()
{
    f.kurallar.Toplu = onceki;
}

void Tfirsaliye::stokqryupd()
{
    if (TopluSatir.ertele()) return;
    const IcGuncellemeKapsami kapsam(IcGuncelleme, stokhar);
    satirStoklariniOku(stok, stokhar, kStokSutunlari);
}

void Tfirsaliye::stokharNewRecord()
{
    kurallar.yeniSatir();
}

void Tfirsaliye::stokharBeforePost()
{
    kurallar.satirKaydet();
}

void Tfirsaliye::stokharAfterDelete()
{
    kurallar.toplamlariHesapla();
}

void Tfirsaliye::sutunaGit(const QString& alan)
{
    satirSutununaGit(*DBGrid2, stokhar, alan);
}

void Tfirsaliye::gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    const SutunGecisi g = satirSutunGecisi(
        *DBGrid2, cur, prev, [this](const QString& a) { DBGrid2ColExit(a); },
        [this](const QString& a) { DBGrid2ColEnter(a); });
    if (g == SutunGecisi::Aciklama && AciklamaAcilabilir) stokAcikAc(cur);
    else if (g == SutunGecisi::Diger) pnlStokAcik->hide();
}

void Tfirsaliye::DBGrid2ColEnter(const QString& alan)
{
    kurallar.sutunaGirildi(alan);
}

void Tfirsaliye::DBGrid2ColExit(const QString& alan)
{
    const int c = DBGrid2->columnOf(alan);
    if (c < 0 || DBGrid2->view()->isColumnHidden(c) || !DBGrid2->model()->Editable) return;
    if (alan.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0) {
        stokAcikKapat();
        return;
    }
    kurallar.sutundanCikildi(alan);
}

void Tfirsaliye::DBGrid2EditButtonClick(const QString& alan)
{
    satirAramasiniAc(irsm, stokhar, alan);
}

void Tfirsaliye::btnSeriNoClick()
{
    if (!stokhar.Active() || stokhar.IsEmpty()) return;
    if (irsm.State() != DataSetState::Edit && irsm.State() != DataSetState::Insert) return;
    duzenlemeyeAl(stokhar);
    stokhar.FieldByName(QStringLiteral("GC")).setValue(bm("GC") == QLatin1String("G") ? QStringLiteral("G")
                                                                                       : QStringLiteral("C"));
    for (const char* a : {"TARIH", "DEPOKOD", "DEPOKODK"})
        stokhar.FieldByName(QLatin1String(a)).setValue(irsm.FieldByName(QLatin1String(a)).value());
    stokhar.Post();
    topluserinoAc(QStringLiteral("REFNO"), tmpTopSerino, stokhar);
}

void Tfirsaliye::stokAcikAc(const QModelIndex& hucre)
{
    stokAcikPaneliniAc(*DBGrid2, stokhar, hucre, *pnlStokAcik, *reStokAcik, *btnStokAcikKapat);
}

void Tfirsaliye::stokAcikKapat()
{
    stokAcikPaneliniKapat(*DBGrid2, stokhar, *pnlStokAcik, *reStokAcik);
}

bool Tfirsaliye::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress && DBGrid2->model()->Editable) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_N && k->modifiers() == Qt::ControlModifier) {
            guarded([this] { btnSeriNoClick(); })();
            return true;
        }
    }
    return Tfmastdet2::eventFilter(o, e);
}

// --- Closing -------------------------------------------------------------------------------

bool Tfirsaliye::FormClose()
{
    const bool acik = irsm.Active() && !irsm.IsEmpty();
    const bool duzenleniyor = irsm.State() == DataSetState::Edit || irsm.State() == DataSetState::Insert;
    const QString kilit = acik ? lockKey(irsm, KilitAlanlari) : QString();
    if (!Tfmastdet2::FormClose()) return false;
    if (duzenleniyor && !kilit.isEmpty()) releaseRecordLock(QStringLiteral("IRSM"), kilit);
    // The service slip knows its dispatch note.
    if (SahipYenile && ServisFisNo > 0)
        Baglanti->exec(QStringLiteral("update ARZ set IREFNO=:IREFNO where AFIS=:AFIS"),
                       {{QStringLiteral("IREFNO"), KaydedilenFisNo}, {QStringLiteral("AFIS"), ServisFisNo}});
    // The owner's refresh never keeps this form open.
    if (auto* sahip = dynamic_cast<BelgeSahibi*>(SahipForm)) {
        try {
            sahip->belgeKapandi(ServisFisNo, BelgeYazildi);
        } catch (...) {
        }
    }
    stokhar.Close();
    irsm.Close();
    return true;
}

// --- Opener --------------------------------------------------------------------------------

const FormDeclaration& Tfirsaliye::declaration()
{
    static const FormDeclaration d{
        .formClass = QStringLiteral("Tfirsaliye"),
        .table = QStringLiteral("IRSM"),
        .screen = QStringLiteral("0054"),
        .caption = QStringLiteral("İrsaliye"),
        .menuOpenings = {
            kindThroughQuery(QStringLiteral("0801"), QStringLiteral("M_IRS_ALIS"), QStringLiteral("Alış")),
            kindThroughQuery(QStringLiteral("0802"), QStringLiteral("M_IRS_SATIS"), QStringLiteral("Satış")),
            kindThroughQuery(QStringLiteral("0803"), QStringLiteral("M_IRS_IADEAL"), QStringLiteral("İade alınan")),
            kindThroughQuery(QStringLiteral("0804"), QStringLiteral("M_IRS_IADEVER"), QStringLiteral("İade verilen")),
            kindThroughQuery(QStringLiteral("0805"), QStringLiteral("M_IRS_KONSGIR"), QStringLiteral("Konsinye giriş")),
            kindThroughQuery(QStringLiteral("0806"), QStringLiteral("M_IRS_KONSCIK"), QStringLiteral("Konsinye çıkış")),
        }};
    return d;
}

Tfirsaliye* irsaliyeAc(const FormOptions& Options, const std::function<void(Tfirsaliye&)>& Setup)
{
    // The condition narrowed by the user's authority, then by the kind.
    QString kosul = Options.filtre;
    const QString yetki = u4YetkiFiltre(QString());
    if (!yetki.trimmed().isEmpty()) {
        if (!kosul.trimmed().isEmpty()) kosul += QStringLiteral(" and ");
        kosul += yetki;
    }
    const QString turKosulu = QStringLiteral("FISTURU=") + dbDeri().connection().dialect().quoteLiteral(Options.tur);
    FormOptions o = Options;
    o.filtre = kosul.trimmed().isEmpty() ? turKosulu : kosul + QStringLiteral(" AND (") + turKosulu + u')';
    o.kod.clear();
    return openForm<Tfirsaliye>(o, [&](Tfirsaliye& f) {
        f.FisTuruAdi = Options.tur;
        f.SahipForm = Options.owner;
        f.GosterFisNo = Options.no;
        if (Setup) Setup(f);
    });
}

Tfirsaliye* irsaliyeAc(const QString& Kind, bool NewRecord, bool QueryDialog, const QString& Where,
                       const QString& ListHidden, QWidget* Owner)
{
    return irsaliyeAc(
        {.sorgu = QueryDialog, .yeni = NewRecord, .filtre = Where, .liste = ListHidden, .owner = Owner, .tur = Kind});
}

void declareIrsaliye()
{
    declareForm(
        DeclaredForm{Tfirsaliye::declaration(), [](const FormOptions& o) -> QWidget* { return irsaliyeAc(o); }});
}

} // namespace vx
