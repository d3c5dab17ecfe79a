/*
 * Builds and opens the waybill entry form: the constructor describes the IRSM header, its STOKHAR
 * lines, lookups and change handlers to the shared base form, and MasterShow turns that
 * description into a working screen. irsaliyeAc narrows the list by kind and authority, then fills
 * the form's public fields before it is shown. The header's FISNO decides which lines
 * detay_refresh opens, while FATFISNO decides whether the invoiced mark is visible. m_hazir
 * separates set-up from use: handlers that run earlier do less, and MasterShow catches up at its
 * end.
 */
#include "stockdocs/irsaliye.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dbrichedit.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/fathesap.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

// The constructor passes the whole array through std::begin and std::end, so a name added here is
// enough to send that line field's changes to kurallar.satirAlanDegisti.
const char* const kSatirKodAlanlari[] = {"STOKKOD", "BIRIM",  "DOVKOD", "OZELKOD", "KALITEKOD", "LOTNO",
                                          "RAFKODU", "MODEL", "URUN",   "PKODU",   "PRJNO"};
// Serves both the stok query and StokSutunlari, which keeps their columns the same. OK1 must stay,
// because satirAdlari takes a line's OK1 from stok.
const QString kStokSutunlari = QStringLiteral("STOKKOD,CINSI,OK1,MARKA,UKODU,UALTKODU,USTOKKOD");

} // namespace

QString irsaliyeFaturaKodu(const QString& FisTuru)
{
    // The text is trimmed first, so " Alış " finds the same entry as "Alış"; a null result means
    // no such kind and leads to the fallback.
    const StokFisTipi* t = stokFisTipiAdi(FisTuru.trimmed());
    return t ? t->kod : QStringLiteral("04");
}

// irsm and stokhar are handed to the base constructor before they are built themselves, because
// bases are constructed first; it may keep references to them but must not use them yet.
Tfirsaliye::Tfirsaliye(QWidget* parent)
    : StokBelgeFormu(parent, irsm, stokhar, QStringLiteral("IRSM")), irsm(nullptr, QStringLiteral("IRSM")),
      stokhar(nullptr, QStringLiteral("STOKHAR")), proje(nullptr)
{
    setObjectName(QStringLiteral("firsaliye"));
    FisTuruKodu = QStringLiteral("99");
    SeriNoYalnizCtrl = true;
    // The pointers refer to members of this form, so the description must not outlive it. In
    // adlar, TEADSOYAD for instance takes the header's TEPKODU, finds it as PKODU in pers and
    // shows ADSOYAD. WHERE 1=2 opens stok with its columns and no rows.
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
                                        // Skipped while the form writes the header itself, as
                                        // dSetNewRecord does; otherwise setting FISTURU there
                                        // would start the rules on a half-filled header.
                                        if (!IcGuncelleme) kurallar.baslikAlanDegisti(x);
                                    },
                                    AramaOkuma::Sonra},
                                   {{"TEPKODU", "ADRESKOD"}, {}, AramaOkuma::Once},
                                   {{"FATFISNO"}, [this](Field&) { faturaIsareti(); }}},
             .satirDegisimleri = {{QList<const char*>(std::begin(kSatirKodAlanlari), std::end(kSatirKodAlanlari)),
                                   [this](Field& x) { kurallar.satirAlanDegisti(x); }}}};
    stokhar.OrderBy = QStringLiteral("REFNO");
    // Counterparts of a transfer (REFNOK) belong to the waybill but are never shown.
    stokhar.Filter = QStringLiteral("COALESCE(REFNOK,0)=0 AND IFISNO = :IFISNO");
    // -1 stands for no waybill, so lines opened before detay_refresh supplies a real FISNO come
    // back empty.
    stokhar.FilterParams = {{QStringLiteral("IFISNO"), -1}};
    satirlariBagla();
    StokSutunlari = kStokSutunlari;
    satirAdlari = stokAdlari(proje, {{"OK1", "OK1", 50, "STOKKOD", &stok, "STOKKOD", "OK1"}}, {});
    AciklamaSutunundaKapanir = true;
    kurallar.Irsaliye = true;
    kurallar.FisTuruKodu = FisTuruKodu;

    belgeSayfalariniKur();

    QBoxLayout* row = satirDugmeSeridi(*this);
    QWidget* bar = row->parentWidget();
    btnSeriNo = belgeAracDugmesi(bar, "btnSeriNo", "Seri No Girişi (Ctrl+N)");
    btnBarkodGirisi = belgeAracDugmesi(bar, "btnBarkodGirisi", "Barkod Girişi");
    btnSeriNo->setEnabled(false);
    row->addWidget(btnSeriNo);
    row->addWidget(btnBarkodGirisi);
    row->addStretch(1);
    connect(btnSeriNo, &QToolButton::clicked, this, guarded([this] { btnSeriNoClick(); }));

    stokAcikPaneli("btnStokAcikKapat");

    imgFatura = new QLabel(QStringLiteral("FATURALI"), this);
    imgFatura->setObjectName(QStringLiteral("imgFatura"));
    imgFatura->setStyleSheet(QStringLiteral("color: white; background: #800000; font-weight: bold; padding: 1px 4px;"));
    imgFatura->hide();
}

Tfirsaliye::~Tfirsaliye()
{
    // A form freed without being closed gives its waybill's lock back.
    try {
        // Only a header in edit is unlocked here, not one being inserted. Everything is caught
        // because an exception leaving a destructor would end the program.
        if (irsm.Active() && irsm.State() == DataSetState::Edit) u4KilitAc(QStringLiteral("IRSM"), irsm, KilitAlanlari);
    } catch (...) {
    }
    // dSourceh belongs to the base and outlives irsm, which is destroyed right after this body;
    // left attached, it would point at a dead dataset.
    dSourceh.setDataSet(nullptr);
}

void Tfirsaliye::MasterShow()
{
    ModulKodu = QStringLiteral("M_IRSALIYE");
    // Replaces any value set before showing. While true, belgeKontrolu refuses to save a header
    // whose FATFISNO is above 0.
    FaturaKilidi = true;
    DosyaAdi = declaration().table;
    u4ResimYukle(25, btnSeriNo);
    btnBarkodGirisi->show();
    belgeyiHazirla(QStringLiteral("L_IRSDET"), {"STOKKOD", "BIRIM", "DOVKOD", "KULLANICI", "KALITEKOD", "LOTNO", "OZELKOD",
                                                "SISNO", "MODEL", "URUN", "RAFKODU", "PKODU", "PRJNO"},
                   {"TUTAR", "TUTARTL", "STOKADI"});
    pnlStokAcik->hide();

    // The screens of the header and its pages.
    EkranKodu = declaration().screen;
    sayfaEkranlari({{tsIndirimler, "0055"}, {tsSiparis, "0056"}});

    // One waybill shown alone, within the form's own filter; not there, the form closes.
    tekBelgeSec(GosterFisNo, true);

    // Read before the base runs and used when FisTuruAdi is empty; with "Satış" the title becomes
    // "Satış İrsaliyesi" instead.
    const QString baslik = windowTitle();
    StokBelgeFormu::MasterShow();
    if (tekBelgeYoksaUyar()) {
        // Leaves before m_hazir is set and komutlariKur runs, so on a form closed here the action
        // pointers are still unset.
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
    // toInt yields 0 for blank or non-numeric text, so an empty KDV parameter means a default rate
    // of 0, while " 20 " gives 20.
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    kurallar.VarsayilanKdv = VarsayilanKdv;
    // From here on dSourceStateChange does its own part and dSetNewRecord reloads the lines.
    m_hazir = true;

    komutlariKur();
    stokAcikSutunu();

    // A hidden list or a new record shows the lines at once.
    if (ListeGizle == QLatin1String("1") || YeniKayitModu) {
        // dSetNewRecord skips detay_refresh while m_hazir is false, so a record inserted before
        // that point gets its lines and mark here.
        faturaIsareti();
        detay_refresh();
    }

    // A note opened from a service slip takes its account and date.
    if (YeniKayitModu && ServisFisNo > 0 && irsm.State() == DataSetState::Insert) {
        // No internal-update scope is opened, so writing KODU runs the header rules as a typed
        // account would. The Insert condition keeps the slip's values off an existing waybill.
        bset("KODU", ServisCariKodu);
        for (const char* a : {"TARIH", "FVADE", "SEVKTAR"}) bset(a, ServisTarihi);
        bset("AFIS", ServisFisNo);
    }
}

void Tfirsaliye::TabSheet1Show()
{
    StokBelgeFormu::TabSheet1Show();
    faturaIsareti();
}

void Tfirsaliye::faturaIsareti()
{
    // The open and non-empty tests come first, so FATFISNO is read only when there is a current
    // header.
    imgFatura->setVisible(irsm.Active() && !irsm.IsEmpty() && bs("FATFISNO") > 0);
}

void Tfirsaliye::dSourceStateChange()
{
    StokBelgeFormu::dSourceStateChange();
    // State changes can arrive while the form is still being set up; until MasterShow has finished
    // that, only the base reacts.
    if (!m_hazir) return;
    const DataSetState st = irsm.State();
    btnSeriNo->setEnabled(st == DataSetState::Edit || st == DataSetState::Insert);
    baslikAramalariniYenile();
}

void Tfirsaliye::gCal()
{
    if (!irsm.Active()) return;
    // The current GC goes in along with the kind, and the field is written only when the result
    // differs, so an unchanged direction causes no field change.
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
    const double fisno = irsm.Active() && !irsm.IsEmpty() ? bs("FISNO") : 0;
    // With FISNO 120 the lines of waybill 120 are opened; a closed or empty header list, or a
    // number not above 0, asks for -1 and shows none.
    satirlariAc({{QStringLiteral("IFISNO"), fisno > 0 ? fisno : -1.0}});
    stokqryupd();
    baslikAramalariniYenile(true);
}

void Tfirsaliye::btnSeriNoClick()
{
    if (!stokhar.Active() || stokhar.IsEmpty()) return;
    if (irsm.State() != DataSetState::Edit && irsm.State() != DataSetState::Insert) return;
    // Any direction other than "G", a blank one included, is treated as "C".
    seriNoSatiri(bm("GC") == QLatin1String("G") ? QStringLiteral("G") : QStringLiteral("C"));
}

// --- Opener --------------------------------------------------------------------------------

const FormDeclaration& Tfirsaliye::declaration()
{
    // Built once at the first call and kept for the program's life, so the returned reference
    // stays valid; MasterShow takes its table and screen code from here too.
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
    FormOptions o = Options;
    // The kind is quoted by the connection's dialect, so an apostrophe in the text cannot break
    // the condition.
    o.filtre = stokFisSabitFiltre(Options.filtre,
                                  QStringLiteral("FISTURU=") + dbDeri().connection().dialect().quoteLiteral(Options.tur),
                                  u4YetkiFiltre(QString()), QString());
    o.kod.clear();
    // Setup runs last and can therefore override the three fields set here. It is tested first
    // because calling an empty std::function throws.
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
    // Options not named here keep their defaults, and no Setup is passed.
    return irsaliyeAc(
        {.sorgu = QueryDialog, .yeni = NewRecord, .filtre = Where, .liste = ListHidden, .owner = Owner, .tur = Kind});
}

void declareIrsaliye()
{
    // The lambda picks the FormOptions overload, with its default Setup, and returns the form as a
    // plain QWidget.
    declareForm(
        DeclaredForm{Tfirsaliye::declaration(), [](const FormOptions& o) -> QWidget* { return irsaliyeAc(o); }});
}

} // namespace vx
