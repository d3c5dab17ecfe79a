/*
 * Edits a sales opportunity: a FIRSAT header, its FIRSATH lines, the activities that carry its
 * number, and its documents. MasterShow prepares the datasets and the calculator, and
 * detay_refresh loads what belongs to the current record. A cell edit passes through
 * edtcolumn_exit, which recomputes the line and then the header's totals. On saving, belgeKontrolu
 * checks first; dSetBeforePost then carries header values into the lines, recomputes them and
 * rewrites them. SatirIsleniyor is raised wherever the code itself writes lines, so that the
 * handlers meant for the user's typing stay quiet.
 */
#include "crm/firsat.h"

#include "core/formoptions.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4belgeaktar.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4not.h"
#include "framework/u4pencere.h"
#include "orders/belgecikti.h"
#include "orders/ortakbelge.h"
#include "orders/satirortak.h"
#include "quotations/teklifhesap.h"
#include "service/bellektablosu.h"
#include "stockdocs/belgeortak.h"

#include <QScopedValueRollback>
#include <QSet>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kBaslik = QStringLiteral("FIRSAT");
const QString kSatir = QStringLiteral("FIRSATH");

QString sayiMetni(double n)
{
    // Numbers are held as doubles, and QString::number on a double keeps six digits: 1234567 would
    // become "1.23457e+06". Going through qint64 gives "1234567", which note keys and filters
    // need.
    return QString::number(qint64(n));
}

// The lookups of the line columns: table, key, filter ("%1" the line's stock code, quoted).
struct SatirArama {
    const char *alan, *tablo, *anahtar, *filtre;
};
// An empty filter offers the whole table. BIRIM alone depends on the line, because units belong to
// a stock card; SatirAramaAc fills in its "%1".
const SatirArama kAramalar[] = {
    {"STOKKOD", "STOK", "STOKKOD", ""},           {"BIRIM", "STOKBIRIM", "BIRIM", "STOKKOD=%1"},
    {"DOVKOD", "DOVIZ", "DOVKOD", ""},            {"PKODU", "PERS", "PKODU", "SATELEMAN='E'"},
    {"OZELKOD", "OKOD", "OKOD", "falan='STHAR'"}, {"MODEL", "OKOD", "OKOD", "falan='BOYLER'"},
    {"URUN", "OKOD", "OKOD", "falan='BRULOR'"},
};

// A code typed into a line, checked in its table (a blank one passes).
void satirKodu(const Field& f, const char* tablo, const char* alan, const QString& kosul = {}, const QString& deger = {})
{
    if (!f.asString().trimmed().isEmpty()) kodMevcut(QLatin1String(tablo), QLatin1String(alan), f.asString(), kosul, deger);
}

} // namespace

const FormDeclaration& Tffirsat::declaration()
{
    // Built once and shared: the constructor takes it as it is, and declareFirsat extends a copy.
    static const FormDeclaration d{.formClass = QStringLiteral("Tffirsat"),
                                   .table = kBaslik,
                                   .module = QStringLiteral("M_FIRSAT"),
                                   .screen = QStringLiteral("0162"),
                                   .caption = QStringLiteral("Satış Fırsatları")};
    return d;
}

Tffirsat::Tffirsat(QWidget* parent)
    : Tfmastdet2i(parent), firsat(nullptr, kBaslik), stok(nullptr), doviz(nullptr), kart(nullptr), gorusmeler(nullptr),
      cikti(*this, {.motor = &raporCiktiMotoru(),
                    .baslik = &firsat,
                    .satirlar = &firsath,
                    .kart = &kart,
                    .hazir = [this] { return kayitVar(); },
                    .once = [this] { birakDegismeyen(); },
                    .dosyaAdi =
                        [this] {
                            return belgeCiktiAdi(u4ParamOku(QStringLiteral("TEKDOCFMT")).trimmed().toUpper(),
                                                 bas("KODU"), bas("EVRAKNO"));
                        },
                    .no = [this] { return QVariant(fisNo()); }})
{
    takeDeclaration(declaration());
    setObjectName(QStringLiteral("ffirsat"));
    useLiveMaster(firsat);
    BaslikYazimHatasi = QStringLiteral("Master fiş kaydınız işlenemedi");
    // These rules are handed over in the constructor, but hesap is made only in MasterShow. That
    // is why the DOVKOD rule tests it: a currency set before then is simply not calculated.
    belge = {.tablo = kBaslik,
             .anahtar = QStringLiteral("FISNO"),
             .belgeSutunu = QStringLiteral("FIRSATNO"),
             .silmeLogu = kBaslik,
             .kontrolReddiBildirilir = false,
             .tablolar = {{&firsat, "FIRSAT"}},
             .sorgular = {{&stok, QStringLiteral("select STOKKOD,CINSI from STOK where 1=2")},
                          {&doviz, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")},
                          {&kart, QStringLiteral("select * from KART where KODU=:KODU"), false},
                          {&gorusmeler, {}, false}},
             .tamSayiEditleri = {"FISNO"},
             .baslikBoyu = 200,
             // The header's rules, once the lines' grid is made.
             .baslikDegisimleri = {{{"EVRAKNO"}, [this](Field&) { evrakNoDegisti(); }, AramaOkuma::Yok, true},
                                   {{"USDDOVKUR"}, [this](Field&) { kurDegisti(QStringLiteral("USDDOVKUR")); },
                                    AramaOkuma::Yok, true},
                                   {{"EURODOVKUR"}, [this](Field&) { kurDegisti(QStringLiteral("EURODOVKUR")); },
                                    AramaOkuma::Yok, true},
                                   {{"DOVKOD"}, [this](Field&) { if (hesap) hesap->DovKodDegisti(); }, AramaOkuma::Yok,
                                    true},
                                   {{"FISNO"}, [this](Field&) { notIsaretiYenile(); }}},
             // The lines' rules, not while the lines are worked on.
             .satirDegisimleri = {{{"STOKKOD"},
                                   [this](Field& f) {
                                       satirKodu(f, "STOK", "STOKKOD");
                                       // Runs after the code has been checked, so that the stock
                                       // names behind STOKADI are read for the code now in the
                                       // line.
                                       stokqryupd();
                                   },
                                   AramaOkuma::Yok, true},
                                  {{"BIRIM"}, [this](Field&) { birimFiyati(); }, AramaOkuma::Yok, true},
                                  {{"DOVKOD"}, [](Field& f) { satirKodu(f, "DOVIZ", "DOVKOD"); }, AramaOkuma::Yok, true},
                                  {{"PKODU"}, [](Field& f) { satirKodu(f, "PERS", "PKODU"); }, AramaOkuma::Yok, true},
                                  {{"OZELKOD"},
                                   [](Field& f) {
                                       satirKodu(f, "OKOD", "OKOD", QStringLiteral("FALAN=:FALAN"), QStringLiteral("STHAR"));
                                   },
                                   AramaOkuma::Yok, true}},
             .silinenKopyalanir = false};
    // Not a declared detail: before the header row every line takes the header's values and
    // net amounts (the header's totals come from them), then the lines are rewritten as a
    // whole under new numbers and kept in memory so, without a read after the commit.
    dSourceh.setDataSet(&firsath);
    // A new line is filled in only when the user or dSetNewRecord appends it. While lines are
    // loaded or rewritten, the defaults would take fresh numbers and overwrite values.
    firsath.OnNewRecord = [this](DataSet&) {
        if (!SatirIsleniyor && !Yukleniyor) firsathNewRecord();
    };
    // Blank fields are refused for lines the user posts. Posts made by the code, for example
    // between two steps of a calculation, go through without this check.
    firsath.BeforePost = [this](DataSet& d) {
        if (!SatirIsleniyor) u4BosAlanKontrol(d);
    };
    firsath.AfterDelete = [this](DataSet&) {
        // Set even when the code itself changes lines; SatirlariYukle and SatirlariKaydet reset it
        // when they are done. birakDegismeyen relies on it to tell whether an open edit may be
        // given up.
        m_satirDegisti = true;
        if (!SatirIsleniyor) FirsatToplamHesapla();
    };
    firsath.AfterPost = [this](DataSet&) { m_satirDegisti = true; };

    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    tsDiger = addEntryPage("tsDiger", "Diğer");
    tsAktivite = addEntryPage("tsAktivite", "Aktivite");
    tsDokuman = addEntryPage("tsDokuman", "Döküman Yönetimi");
    grdAktivite = new DataGrid(tsAktivite);
    grdAktivite->setObjectName(QStringLiteral("grdAktivite"));
    auto* ak = new QVBoxLayout(tsAktivite);
    ak->setContentsMargins(0, 0, 0, 0);
    ak->addWidget(grdAktivite);
    aktiviteDugmeleriKur(*tsAktivite, *grdAktivite,
                         {[this] { btnYeniAktiviteClick(); }, [this] { cikti.mail(); }, [this] { cikti.sms(); },
                          [this] { cikti.faks(); }, [this] { grdAktiviteDblClick(); }});
    DokYonet1 = cikti.dokumanSayfasi(*tsDokuman, QStringLiteral("FIRSATNO;KODU"), 0);

    // The stock-text buttons in the strip beside the lines: a picture each, the caption as its tip.
    const auto dugme = [&](QToolButton*& b, const char* ad, const char* baslik, QStyle::StandardPixmap resim,
                           std::function<void()> f) {
        b = belgeAracDugmesi(Panel2, ad, baslik);
        b->setToolTip(b->text());
        b->setIcon(style()->standardIcon(resim));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Disabled at first; dSourceStateChange enables the four buttons while the header is being
        // edited.
        b->setEnabled(false);
        // Inserted before the last item of the strip, which therefore stays last. With 3 items the
        // button goes to index 2, and the next one to index 3, so the buttons keep the order of
        // these calls.
        if (auto* serit = qobject_cast<QVBoxLayout*>(Panel2->layout())) serit->insertWidget(serit->count() - 1, b);
        connect(b, &QToolButton::clicked, this, guarded(std::move(f)));
    };
    dugme(btnUzunAciklama, "btnUzunAciklama", "Uzun açıklama ekle", QStyle::SP_FileDialogDetailedView,
          [this] { StokMetniEkle("STOKDETAY"); });
    dugme(btnKisaAciklama, "btnKisaAciklama", "Kısa açıklama ekle", QStyle::SP_FileDialogListView,
          [this] { StokMetniEkle("ACIKLAMA"); });
    dugme(btnStokAdi, "btnStokAdi", "Stok adı ekle", QStyle::SP_FileDialogContentsView, [this] { StokMetniEkle("CINSI"); });
    dugme(btnAciklamaEditor, "btnAciklamaEditor", "Açıklama editör", QStyle::SP_FileDialogInfoView,
          [this] { AciklamaEditorClick(); });

    // A price picked in the stock price command is passed to edtcolumn_exit like a typed one, so
    // the line and the totals follow it without code of their own.
    islemleriEkle(
        ppMenu,
        {{&Notlar1, "Notlar1", "Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), [this] { Notlar1Click(); }},
         {&KopyasiniOlustur1, "KopyasiniOlustur1", "Kopyasını Oluştur", QKeySequence(Qt::Key_F3),
          [this] { KopyasiniOlustur1Click(); }},
         {&SatFirsatYazdir1, "SatFirsatYazdir1", "Sat.Firsat Yazdır", QKeySequence(Qt::Key_F4),
          cikti.yazdir(QStringLiteral("F_TEK1"))},
         {&SatFirsatFormDizayn1, "SatFirsatFormDizayn1", "Sat.Firsat Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
          cikti.formDizayn(QStringLiteral("F_TEK1"))},
         {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart(QStringLiteral("K"))},
         {&TeklifGecis1, "TeklifGecis1", "Teklif Geçiş", QKeySequence(Qt::Key_F7), [this] { TeklifGecis1Click(); }},
         {&StokBilgi1, "StokBilgi1", "Stok Bilgi", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
         {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
          cikti.stokFiyati(SatirIsleniyor, [this](double f) { edtcolumn_exit(QStringLiteral("FIYAT"), f); })},
         {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11),
          cikti.excel(QStringLiteral("F_TEKXLS"))},
         {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11),
          cikti.formDizayn(QStringLiteral("F_TEKXLS"), true)},
         {&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12), cikti.word()},
         {&Maliyetler1, "Maliyetler1", "Maliyetler", {}, [this] { Maliyetler1Click(); }}});
}

Tffirsat::~Tffirsat()
{
    // The datasets are members and are destroyed before the base class deletes its child widgets.
    // Grids still attached then would point at datasets that no longer exist.
    cxGrid1->setDataSet(nullptr);
    grdAktivite->setDataSet(nullptr);
    dSourceh.setDataSet(nullptr);
}

QString Tffirsat::bas(const char* alan) const
{
    return alanMetni(firsat, alan);
}

double Tffirsat::fisNo() const
{
    // Zero stands for no record. SatirlariYukle then leaves the lines empty, and Notlar1Click does
    // nothing.
    return kayitVar() ? firsat.FieldByName(QStringLiteral("FISNO")).asFloat() : 0;
}

bool Tffirsat::kayitVar() const
{
    // A record being inserted counts although the dataset may still be empty, so the commands and
    // totals work before the first save.
    return firsat.Active() && (!firsat.IsEmpty() || duzenleniyor(firsat));
}

// --- Showing -----------------------------------------------------------------------------

void Tffirsat::MasterShow()
{
    Database& db = verileriBagla();
    u4FormDiziEkle(&Tffirsat::staticMetaObject);
    // The fields are built on the first showing only; running this again would add the lookup
    // fields a second time.
    if (firsath.fieldCount() == 0) {
        u4AlanlariYapBag(kSatir, firsath, db);
        // The fields' own requirement is switched off; blank fields are checked by
        // u4BosAlanKontrol in BeforePost instead, which can be left out while the code works on
        // the lines.
        for (int i = 0; i < firsath.fieldCount(); ++i) firsath.field(i).Required = false;
        // STOKADI and DOVADI are not columns of FIRSATH. They show the name found for the line's
        // code in stok and doviz, so they are read-only, and stok has to hold the cards of the
        // lines shown.
        belgeAramaAlani(firsath, "STOKADI", "Cinsi", 50, "STOKKOD", &stok, "STOKKOD", "CINSI").ReadOnly = true;
        belgeAramaAlani(firsath, "DOVADI", "P.B.", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI").ReadOnly = true;
        for (const char* a : {"REFNO", "FISNO"}) firsath.FieldByName(QLatin1String(a)).DisplayFormat = QStringLiteral("0");
        firsath.Open();
    }
    sorgulariAc();
    // Read before hesap is made, which is given this rate. dSetNewRecord and firsathNewRecord also
    // use it for new headers and lines. A blank parameter gives 0.
    VarsayilanKdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    hesap = std::make_unique<FirsatHesap>(firsat, firsath, VarsayilanKdv);
    aktiviteListesi(*grdAktivite, gorusmeler, QStringLiteral("FIRSATNO=:FIRSATNO"), false);

    Tfmastdet2i::MasterShow();
    const int diger = PageGiris->indexOf(tsDiger);
    if (diger >= 0) PageGiris->setTabVisible(diger, false);
    if (Field* f = firsat.FindField(QStringLiteral("FISNO"))) f->DisplayFormat = QStringLiteral("0");

    // The lines' grid.
    satirSekli(*cxGrid1, QStringLiteral("L_FIRSATH"));
    for (const SatirArama& a : kAramalar) {
        const QString alan = QLatin1String(a.alan);
        if (cxGrid1->columnOf(alan) >= 0) cxGrid1->setColumnButton(alan, guarded([this, alan] { SatirAramaAc(alan); }));
    }
    // These columns are computed or looked up. They get a read-only delegate, since a typed value
    // would not match the calculation or the code.
    for (const char* a : {"TUTAR", "STOKADI", "DOVADI"})
        if (const int c = cxGrid1->columnOf(QLatin1String(a)); c >= 0)
            cxGrid1->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(cxGrid1));
    // The way from the grid to the calculation: every finished cell edit arrives here with its
    // column name and value.
    cxGrid1->model()->OnCellEdited = [this](Field& f) { edtcolumn_exit(f.FieldName.toUpper(), f.value()); };

    // Leaving the header's discounts or rate recomputes the totals.
    iskontoAlanlariniBagla(nullptr, [this] { faturaHesapla(this); }, {"FISKONTO", "SISKONTO", "FKDV"});
    satirKurallariniKur();
    if (Field* f = firsat.FindField(QStringLiteral("OLASILIK"))) f->OnValidate = [this](Field& x) { firsatOLASILIKValidate(x); };

    imgNot = notIsaretiKur(*GirisPaneli);
    if (btnDropDown->isHidden()) placeOperationsButton();
    dSourceStateChange();
    // From here on dSetNewRecord and dSetAfterCancel may call detay_refresh. Earlier calls would
    // come before the grid and the note sign are set up.
    m_hazir = true;
    if (ListeGizle == QLatin1String("1") && !YeniKayitModu) {
        notIsaretiYenile();
        detay_refresh();
    }
    // The opener's account and date go only into a record that is being inserted, never into an
    // existing one. A blank account or an invalid date leaves what dSetNewRecord put there.
    if (YeniKayitModu && firsat.State() == DataSetState::Insert) {
        if (!VarsayilanKodu.isEmpty()) firsat.FieldByName(QStringLiteral("KODU")).setValue(VarsayilanKodu);
        if (VarsayilanTarih.isValid()) firsat.FieldByName(QStringLiteral("TARIH")).setValue(VarsayilanTarih);
    }
    u4FormDiziYerlestir();
}

// The document number typed: its handler, not again for what it writes itself.
void Tffirsat::evrakNoDegisti()
{
    if (m_evrakYaziliyor) return;
    QScopedValueRollback ic(m_evrakYaziliyor, true);
    evrakNoTamamla(firsat.FieldByName(QStringLiteral("EVRAKNO")), QStringLiteral("TEKEVRFMT"), kBaslik);
}

// A rate of the header typed: the lines' amounts in it, while the lines are open.
void Tffirsat::kurDegisti(const QString& alan)
{
    if (!firsath.Active() || !hesap) return;
    // The calculator writes into the lines here. Without the flag each write would set off the
    // line rules and calculate again in the middle of its work.
    QScopedValueRollback ic(SatirIsleniyor, true);
    hesap->KurDegisti(alan);
}

void Tffirsat::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // The lines of an opportunity not saved yet exist only in firsath. Loading them by number on a
    // return to this page would clear what the user has typed.
    if (firsat.State() != DataSetState::Insert) detay_refresh();
}

void Tffirsat::dSourceStateChange()
{
    Tfmastdet2i::dSourceStateChange();
    const bool yaz = duzenleniyor(firsat);
    for (QToolButton* b : {btnUzunAciklama, btnKisaAciklama, btnStokAdi, btnAciklamaEditor})
        if (b) b->setEnabled(yaz);
}

void Tffirsat::adjustPolicy(RecordCyclePolicy& p)
{
    Tfmastdet2i::adjustPolicy(p);
    p.table = kBaslik;
    p.keyFields = {QStringLiteral("FISNO")};
}

// --- Loading -----------------------------------------------------------------------------

void Tffirsat::detay_refresh()
{
    SatirlariYukle();
    gorusmeler_refresh();
    DokYonet1->Yenile();
    notIsaretiYenile();
}

void Tffirsat::SatirlariYukle()
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    // The row height was stored with the record by dSetBeforePost. A blank or zero value keeps the
    // height the grid has now.
    if (const int h = int(firsat.Active() && kayitVar() ? firsat.FieldByName(QStringLiteral("DETROWH")).asInteger() : 0); h > 0)
        cxGrid1->view()->verticalHeader()->setDefaultSectionSize(h);
    DataSet& h = firsath;
    const KontrollerKapali kapali(h);
    // An open line is given up before the rows are cleared; its record is about to disappear, so
    // there is nothing left to post it to.
    if (duzenleniyor(h)) h.Cancel();
    h.clearRows();
    // Reset after the clearing and before the stored rows come in, so that a freshly loaded
    // opportunity counts as unchanged.
    m_satirDegisti = false;
    const double fisno = fisNo();
    if (fisno > 0) {
        Query q(*Baglanti, QStringLiteral("select * from FIRSATH where FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), fisno);
        q.exec();
        auto sessiz = h.suspendEvents();
        while (q.next()) {
            DataSet::Row row(h.fieldCount());
            // Values are matched by field name, so the column order of the table does not matter.
            // Lookup fields such as STOKADI have no column in the result and are left out.
            for (int i = 0; i < h.fieldCount(); ++i)
                if (h.field(i).isData()) row[i] = q.value(h.field(i).FieldName);
            h.appendRow(row);
        }
    }
    // Must follow the loop, because the names are read for the codes that the lines now hold.
    stokqryupd();
    h.First();
}

void Tffirsat::stokqryupd()
{
    QScopedValueRollback ic(SatirIsleniyor, true);
    satirStoklariniOku(stok, firsath, QStringLiteral("STOKKOD,CINSI"), &m_okunanStok);
}

void Tffirsat::gorusmeler_refresh()
{
    // Closed and opened again because the list depends on the number: a change of the parameter
    // alone would leave the previous record's activities on screen.
    gorusmeler.Close();
    gorusmeler.Parameters = {{QStringLiteral("FIRSATNO"), fisNo()}};
    gorusmeler.Open();
}

// --- New records -------------------------------------------------------------------------

void Tffirsat::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    QScopedValueRollback ic(SatirIsleniyor, true);
    // The number is taken when the record is started, not when it is saved. The lines copy it, and
    // detay_refresh below uses it: no line is stored under it yet, so the grid comes up empty.
    baslikDegeri("FISNO", u4NumaraAl(QStringLiteral("FIRSATFISNO"), kBaslik, QStringLiteral("FISNO")));
    baslikDegeri("FKDV", VarsayilanKdv);
    baslikDegeri("DOVKOD", session().DovizKodlari[0]);
    QString pkodu;
    u4PersKodu(pkodu);
    baslikDegeri("HAZIRLAYAN", pkodu);
    if (m_hazir) detay_refresh();
    const QDateTime gun = session().OturumTarihi;
    // Codes 1 and 2 of the session give the two rates, for the session's date and not for the date
    // of the record. A currency that is not set gets 0 without a look-up.
    const auto kur = [&gun](int i) {
        const QString kod = session().DovizKodlari[i];
        return kod.isEmpty() ? 0.0 : u4GunlukKurOku(kod, gun);
    };
    baslikDegeri("USDDOVKUR", kur(1));
    baslikDegeri("EURODOVKUR", kur(2));
    if (firsath.Active()) {
        // Lowered by hand so that the append below runs firsathNewRecord for the first line; with
        // the flag up, the line would stay without number and defaults. The rollback object still
        // restores the earlier value on return.
        SatirIsleniyor = false;
        firsath.Append();
    }
}

void Tffirsat::firsathNewRecord()
{
    DataSet& h = firsath;
    const auto yaz = [&h](const char* a, const QVariant& v) { h.FieldByName(QLatin1String(a)).setValue(v); };
    // FISNO and TARIH are copies of the header as it stands now. dSetBeforePost writes them again,
    // so a date changed later still reaches lines entered before.
    yaz("FISNO", firsat.FieldByName(QStringLiteral("FISNO")).value());
    yaz("TARIH", firsat.FieldByName(QStringLiteral("TARIH")).value());
    yaz("MD", QStringLiteral("M"));
    // A number for the time until saving: SatirlariKaydet writes all lines under new ones, so
    // REFNO must not be kept elsewhere as a lasting reference.
    yaz("REFNO", u4NumaraAl(QStringLiteral("FIRSATHREFNO"), kSatir, QStringLiteral("REFNO")));
    for (const char* a : {"ISKONTO", "ISKONTO2", "ISKONTO3", "FIYAT"}) yaz(a, 0);
    yaz("KDV", VarsayilanKdv);
}

// --- Line entry --------------------------------------------------------------------------

// A line's account must be there.
void Tffirsat::satirKurallariniKur()
{
    if (Field* x = firsath.FindField(QStringLiteral("FIRMA")))
        x->OnValidate = [this](Field& f) {
            // Blank accounts pass, and so do values written by the code; only an account that the
            // user typed and that is not found stops the entry.
            if (SatirIsleniyor || f.asString().trimmed().isEmpty()) return;
            if (!kodMevcut(QStringLiteral("KART"), QStringLiteral("KODU"), f.asString())) Abort();
        };
}

void Tffirsat::birimFiyati()
{
    sonSatisFiyati(firsath, bas("KODU"), firsath.FieldByName(QStringLiteral("BIRIM")).asString(), SatirIsleniyor);
}

void Tffirsat::edtcolumn_exit(const QString& Sutun, const QVariant& Deger)
{
    // The writes below would lead back here through the grid and the line rules. The flag ends
    // that second round at once.
    if (SatirIsleniyor || !firsath.Active()) return;
    DataSet& h = firsath;
    const QString a = Sutun.toUpper();
    if (a == QLatin1String("STOKKOD")) {
        // A new code changes the whole line: the code is stored, the price and the account's
        // discounts are fetched for it, and the line is posted. Names are read only after the
        // post, when the code stands in the rows.
        QScopedValueRollback ic(SatirIsleniyor, true);
        if (!duzenleniyor(h)) h.Edit();
        h.FieldByName(QStringLiteral("STOKKOD")).setValue(Deger);
        birimFiyati();
        hesapIskontolari(*Baglanti, bas("KODU"), h);
        h.Post();
        stokqryupd();
        return;
    }
    static const QStringList tutarlar{QStringLiteral("BIRIM"),   QStringLiteral("MIKTAR"),   QStringLiteral("FIYAT"),
                                      QStringLiteral("KDV"),     QStringLiteral("DOVKOD"),   QStringLiteral("ISKONTO"),
                                      QStringLiteral("ISKONTO2"), QStringLiteral("ISKONTO3")};
    // Columns that do not affect an amount end here, without a calculation.
    if (!tutarlar.contains(a)) return;
    // The price belongs to the unit, so it has to be fetched before the amount is calculated.
    if (a == QLatin1String("BIRIM")) birimFiyati();
    QScopedValueRollback ic(SatirIsleniyor, true);
    // The typed value is posted first, then the line is opened again for the amount and posted a
    // second time. With the flag up, neither post runs the check for blank fields, so a line still
    // being filled in can be calculated.
    if (duzenleniyor(h)) h.Post();
    if (!duzenleniyor(h)) h.Edit();
    hesap->SatirTutarHesapla();
    h.Post();
    // The header's totals come last, because they are added up from posted lines that include the
    // one just changed.
    hesap->FirsatToplamHesapla();
}

bool Tffirsat::SatirAramaAc(const QString& Alan)
{
    if (!firsath.Active()) return false;
    for (const SatirArama& a : kAramalar) {
        if (Alan.compare(QLatin1String(a.alan), Qt::CaseInsensitive) != 0) continue;
        QString filtre = QLatin1String(a.filtre);
        // For a line with stock code A-1 the unit filter becomes STOKKOD='A-1'. The dialect does
        // the quoting, so a quote inside a code does not end the literal.
        if (filtre.contains(QLatin1String("%1")))
            filtre = filtre.arg(Baglanti->dialect().quoteLiteral(firsath.FieldByName(QStringLiteral("STOKKOD")).asString()));
        Field& f = firsath.FieldByName(Alan);
        QString secim;
        u4listAc(QLatin1String(a.tablo), filtre, QLatin1String(a.anahtar), QLatin1String(a.anahtar),
                 QLatin1String(a.anahtar), QString(), nullptr, f.asString(), QString(), QString(), secim);
        // Checked before Edit, so a picker closed without a choice leaves the line out of edit
        // mode.
        if (secim.trimmed().isEmpty()) return false;
        if (!duzenleniyor(firsath)) firsath.Edit();
        // edtcolumn_exit writes the stock code itself and fetches price and discounts, so the code
        // is not set here as well.
        if (Alan == QLatin1String("STOKKOD")) {
            edtcolumn_exit(Alan, secim);
            return true;
        }
        {
            // The value was picked from its own table and needs no check, so the column's rule is
            // kept quiet. For BIRIM that rule would also fetch the price, which edtcolumn_exit
            // does below; it thus happens once.
            QScopedValueRollback ic(SatirIsleniyor, true);
            f.setValue(secim);
        }
        if (Alan == QLatin1String("BIRIM")) edtcolumn_exit(Alan, secim);
        return true;
    }
    return false;
}

// --- Totals ------------------------------------------------------------------------------

void Tffirsat::faturaHesapla(QObject*)
{
    if (firsath.Active()) FirsatToplamHesapla();
}

void Tffirsat::SatirTutarHesapla()
{
    // hesap does not exist before MasterShow has made it, so an earlier call does nothing.
    if (!hesap) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    hesap->SatirHesapla();
}

void Tffirsat::FirsatToplamHesapla()
{
    // The totals are header fields. Without a record there is nowhere to put them, for example
    // when a line goes while no opportunity is shown.
    if (!hesap || !kayitVar()) return;
    QScopedValueRollback ic(SatirIsleniyor, true);
    hesap->FirsatToplamHesapla();
}

// --- Header rules ------------------------------------------------------------------------

void Tffirsat::firsatOLASILIKValidate(Field& f)
{
    // A blank probability is allowed. Both ends count as valid: 0 and 100 pass, while -1 and 100.5
    // are refused and the focus stays with the entry.
    if (f.isNull()) return;
    const double v = f.asFloat();
    if (v < 0 || v > 100) {
        u4Uyari(QStringLiteral("Lütfen 0-100 arasında bir değer giriniz"));
        Abort();
    }
}

// --- Saving ------------------------------------------------------------------------------

// The checks read only: they come before the transaction.
void Tffirsat::belgeKontrolu()
{
    DataSet& m = firsat;
    // Slip number and date are required.
    if (m.FieldByName(QStringLiteral("FISNO")).isNull() || m.FieldByName(QStringLiteral("FISNO")).asFloat() == 0
        || m.FieldByName(QStringLiteral("TARIH")).isNull())
        satirReddet(QStringLiteral("Eksik bilgi girdiniz"));
    // A date in a period that does not accept changes ends the save here, before the queries
    // below.
    if (!u4DonemKontrol(m.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!firsath.Active() || firsath.IsEmpty()) {
        u4Mesaj(QStringLiteral("Hareket girilmemiş"), QString(), 2);
        Abort();
    }
    // The document number is one slip's only.
    const QString evrak = bas("EVRAKNO").trimmed();
    // The slip's own number is excluded, so saving it again with its document number unchanged is
    // not taken for a duplicate. A blank document number is not checked and may occur on several
    // slips.
    if (!evrak.isEmpty()
        && Baglanti
                   ->scalar(QStringLiteral("select count(*) as CNT from FIRSAT WHERE EVRAKNO=:EVRAKNO AND FISNO<>:FISNO"),
                            {{QStringLiteral("EVRAKNO"), bas("EVRAKNO")}, {QStringLiteral("FISNO"), fisNo()}})
                   .toInt()
               > 0)
        satirReddet(QStringLiteral("Farklı fırsat adı giriniz"));
    // The cards of all lines in one read of their codes; a missing one is asked about on its own.
    const Field& kod = firsath.FieldByName(QStringLiteral("STOKKOD"));
    QStringList kodlar;
    QSet<QString> bakilan;
    // Codes are gathered once each, in line order; blank ones are passed over. Ten lines with
    // three different codes lead to a query for three.
    for (int r = 0, n = firsath.RecordCount(); r < n; ++r) {
        const QString s = firsath.rowValue(r, kod).toString();
        if (s.trimmed().isEmpty() || bakilan.contains(s)) continue;
        bakilan.insert(s);
        kodlar << s;
    }
    QSet<QString> var;
    if (!kodlar.isEmpty()) {
        // One placeholder per code: for three codes "?," is repeated to "?,?,?," and the last
        // comma cut off, giving "?,?,?". An empty list never gets here, as "in ()" is not valid
        // SQL.
        Query q(*Baglanti, QStringLiteral("select STOKKOD from STOK where STOKKOD in (")
                               + QString(QStringLiteral("?,")).repeated(kodlar.size()).chopped(1) + u')');
        q.execValues(QVariantList(kodlar.begin(), kodlar.end()));
        while (q.next()) var.insert(q.value(0).toString());
    }
    // A code missing from the bulk read is not refused yet: kodMevcut looks at it singly, and only
    // its refusal aborts the save.
    for (const QString& s : std::as_const(kodlar))
        if (!var.contains(s) && !kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), s)) Abort();
}

void Tffirsat::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    DataSet& m = firsat;
    const auto e = [this](const char* a) { return bas(a) == QLatin1String("E"); };
    QScopedValueRollback ic(SatirIsleniyor, true);
    // Noted now, because after the post the state is no longer Insert and dSetAfterPost could not
    // tell a new opportunity from a changed one.
    m_yeniKayit = m.State() == DataSetState::Insert;
    // A new opportunity is followed up unless it is decided.
    if (!e("TAKIPTE") && !e("TEKKABUL") && !e("REVIZYON")) baslikDegeri("TAKIPTE", QStringLiteral("E"));
    // The line height the grid was left with.
    baslikDegeri("DETROWH", cxGrid1->view()->verticalHeader()->defaultSectionSize());
    // The net values from the header as it stands.
    DataSet& h = firsath;
    // The lines keep their places and fields: the grid hears of changed cells, not a new set.
    QScopedValueRollback yerinde(cxGrid1->model()->RefreshInPlace, true);
    const KontrollerKapali kapali(h);
    const BelgeSatirNetAlanlari net(m, h);
    // The fields are looked up and the header's values read once, before the loop, not again for
    // each line. Date, number and address may have changed since the lines were typed, so all
    // lines receive them.
    const struct {
        Field& satir;
        QVariant deger;
    } baslikten[] = {{h.FieldByName(QStringLiteral("TARIH")), m.FieldByName(QStringLiteral("TARIH")).value()},
                     {h.FieldByName(QStringLiteral("FISNO")), m.FieldByName(QStringLiteral("FISNO")).value()},
                     {h.FieldByName(QStringLiteral("ADRESKOD")), m.FieldByName(QStringLiteral("ADRESKOD")).value()}};
    // Record numbers start at 1. The current line moves along with the loop, which is why it runs
    // with the controls switched off.
    for (int r = 1; r <= h.RecordCount(); ++r) {
        h.setRecNo(r);
        h.Edit();
        for (const auto& b : baslikten) b.satir.setValue(b.deger);
        belgeSatirNetHesapla(net);
        h.Post();
    }
    // Totals, then the lines.
    hesap->FirsatToplamHesapla();
    // Must follow the loop and the totals: the rows are written as they stand in memory, so
    // amounts calculated later would not reach the table.
    SatirlariKaydet();
    // A saved slip is transferred again.
    baslikDegeri("AKTAR", QString());
    baslikDegeri("AKTAR2", QString());
    // The account's tracking reference.
    if (bas("TAKIPREFNO").trimmed().isEmpty() && !bas("KODU").trimmed().isEmpty())
        baslikDegeri("TAKIPREFNO", u4TakipRefNo(bas("KODU")));
}

void Tffirsat::SatirlariKaydet()
{
    // A line still open is posted first; its changes would otherwise be missing from the rows that
    // are written.
    if (duzenleniyor(firsath)) firsath.Post();
    // In bulk under new numbers, and kept so in memory: no read after the commit.
    satirlariYenidenYaz(firsath, {.tablo = kSatir,
                                  .anahtar = QStringLiteral("FISNO"),
                                  .no = firsat.FieldByName(QStringLiteral("FISNO")).asFloat(),
                                  .sayac = QStringLiteral("FIRSATHREFNO"),
                                  .refAlan = QStringLiteral("REFNO"),
                                  .topluYazilir = true});
    // Memory and table now agree, so birakDegismeyen no longer sees changed lines.
    m_satirDegisti = false;
}

void Tffirsat::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    // A new opportunity's pages did not know its number yet.
    if (m_yeniKayit)
        Baglanti->afterCommit([self = QPointer<Tffirsat>(this)] {
            // The commit may come after the form has been closed and destroyed. The QPointer is
            // null in that case, and the refresh is left out.
            if (self) self->detay_refresh();
        });
}

void Tffirsat::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    // Cancelling the header does not bring back lines that were changed or deleted in memory;
    // reading them again does. Before MasterShow is done there is nothing to restore.
    if (m_hazir) detay_refresh();
}

// --- Deleting ----------------------------------------------------------------------------

// After the links: the lines and the notes.
void Tffirsat::belgeyiSil(Database& db, double no)
{
    db.exec(QStringLiteral("DELETE FROM FIRSATH WHERE FISNO=:FISNO"), {{QStringLiteral("FISNO"), no}});
    // Notes hang on a text key made of the prefix and the number: slip 42 has "FIRSAT~42".
    // Notlar1Click and notIsaretiYenile build the same key, so the three have to change together.
    db.exec(QStringLiteral("delete from NOTYAZ where YAZIKODU=:YAZIKODU"),
            {{QStringLiteral("YAZIKODU"), QStringLiteral("FIRSAT~") + sayiMetni(no)}});
}

QString Tffirsat::silmeBilgisi() const
{
    return QStringLiteral("Tarih: ")
         + firsat.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("dd.MM.yyyy"))
         + QStringLiteral(",Müş.K: ") + bas("KODU");
}

void Tffirsat::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    // The refresh waits for the commit, so the pages are read when the deletion is final and show
    // the record that is current then. The form may be gone by that time, hence the test.
    Baglanti->afterCommit([self = QPointer<Tffirsat>(this)] {
        if (self) self->detay_refresh();
    });
}

bool Tffirsat::FormClose()
{
    // If the base class refuses to close, the datasets stay open and the form can go on working
    // with them.
    if (!Tfmastdet2i::FormClose()) return false;
    firsath.Close();
    firsat.Close();
    return true;
}

// --- Commands ----------------------------------------------------------------------------

void Tffirsat::Notlar1Click()
{
    // A new opportunity already has a number but no stored row. Notes are refused until it is
    // saved, as they would stay behind if the entry were cancelled.
    if (firsat.State() == DataSetState::Insert || fisNo() == 0) return;
    u4notAc(QStringLiteral("Firsat"), bas("KODU"), QStringLiteral("FIRSAT~") + sayiMetni(fisNo()), QString());
    notIsaretiYenile();
}

void Tffirsat::notIsaretiYenile()
{
    // The rule for FISNO can call this while MasterShow is still at work, before the sign has been
    // made.
    if (!imgNot || !Baglanti) return;
    notIsaretiGuncelle(*imgNot, u4EkranKontrolBul(GirisPaneli, QStringLiteral("FISNO")), *Baglanti,
                       QStringLiteral("FIRSAT~") + sayiMetni(fisNo()));
}

void Tffirsat::KopyasiniOlustur1Click()
{
    // The order matters: the right to add documents is asked before kaydedilmis, so a user without
    // it is turned away first. The copy is made from the stored slip by its number, so what is on
    // screen has to be saved.
    if (!kayitVar() || !u4BelgeEklemeYetkisi(ModulKodu) || !kaydedilmis()) return;
    if (u4Mesaj(QStringLiteral("Fırsat bilgisi kopyasını oluşturmak istediğinize emin misiniz?"), QString(), 1) != mrYes)
        return;
    const double yeni = u4BelgeAktar(15, fisNo());
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QString(), 2);
    // The visible list is read again so that the new slip appears in it. After that the copy opens
    // in a form of its own; a result of 0 opens nothing.
    if (listTabVisible()) requeryList(false);
    if (yeni > 0)
        firsatAc(false, false, QStringLiteral("FISNO=") + sayiMetni(yeni), 0, 0, QStringLiteral("1"), QString(),
                 session().OturumTarihi, this);
}

void Tffirsat::TeklifGecis1Click()
{
    // The right asked for is that of the quotation module, since a quotation is what gets created;
    // the right to add opportunities plays no part.
    if (!kayitVar() || !u4BelgeEklemeYetkisi(QStringLiteral("M_TEKLIF"))) return;
    if (bas("KODU").trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Müşteri kodu belirtilmemiş"));
        return;
    }
    // Asked after the account has been checked and before the question to the user: the transfer
    // is given only the number, so the slip must be stored.
    if (!kaydedilmis()) return;
    if (u4Mesaj(QStringLiteral("Teklif geçiş istediğinize emin misiniz?"), QString(), 1) != mrYes) return;
    const double yeni = u4BelgeAktar(16, fisNo());
    if (yeni > 0)
        openDeclaredForm(QStringLiteral("Tfteklif"),
                         oneRecord(QStringLiteral("FISNO"), yeni, {.owner = this, .tur = QStringLiteral("Verilen")}));
    else
        u4Uyari(QStringLiteral("İşlem yapılamadı"));
}

QList<std::pair<QString, DataSet*>> Tffirsat::printDataSets()
{
    // The lines and the account card go to the print designs under these names, so renaming one
    // affects the designs that refer to it.
    return {{kSatir, &firsath}, {QStringLiteral("KART"), &kart}};
}

void Tffirsat::birakDegismeyen()
{
    // The entry page edits the record it shows: an edit that changed nothing is given up,
    // so the stored opportunity goes out.
    if (firsat.State() == DataSetState::Edit && !m_satirDegisti && !duzenleniyor(firsath) && !unsavedChanges())
        firsat.Cancel();
}

void Tffirsat::Maliyetler1Click()
{
    if (!kayitVar()) return;
    if (!u4AltYetkiKontrol(QStringLiteral("M_FIRSAT"), QStringLiteral("STOK_MALIYETLST"), true)) return;
    // The cost screen receives the line dataset itself, not a copy. Posting first makes the line
    // being typed part of what it sees.
    if (duzenleniyor(firsath)) firsath.Post();
    const auto kur = [this](const char* a) { return firsat.FieldByName(QLatin1String(a)).asFloat(); };
    openDeclaredForm(QStringLiteral("Tfstokmaliyet"),
                     {.ek = {{QStringLiteral("Caption"), QStringLiteral("Stok Maliyet")},
                             {QStringLiteral("Lines"), datasetOption(firsath)},
                             {QStringLiteral("KurBul"), true},
                             {QStringLiteral("Tarih"), firsat.FieldByName(QStringLiteral("TARIH")).asDateTime()},
                             {QStringLiteral("UsdKur"), kur("USDDOVKUR")},
                             {QStringLiteral("EurKur"), kur("EURODOVKUR")},
                             {QStringLiteral("Cagiran"), QStringLiteral("firsat")}}});
}

void Tffirsat::btnYeniAktiviteClick()
{
    if (!kayitVar()) return;
    // The number passed along ties the new activity to this opportunity; gorusmeler_refresh finds
    // activities by it.
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.yeni = true,
                      .kod = bas("KODU"),
                      .owner = this,
                      .ek = {{QStringLiteral("FirsatNo"), fisNo()}}});
}

void Tffirsat::grdAktiviteDblClick()
{
    if (!gorusmeler.Active() || gorusmeler.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), gorusmeler.FieldByName(QStringLiteral("GORUSNO")).asFloat(), {.kod = bas("KODU"),
                      .owner = this,
                      .ek = {{QStringLiteral("FirsatNo"), fisNo()}}}));
}

void Tffirsat::StokMetniEkle(const char* Sutun)
{
    if (!firsath.Active() || firsath.IsEmpty()) return;
    const QString kod = firsath.FieldByName(QStringLiteral("STOKKOD")).asString();
    if (kod.trimmed().isEmpty()) return;
    // A column name cannot be bound as a parameter, so it is put into the statement. It comes from
    // the fixed names given by the three buttons in the constructor; keep it that way and never
    // pass typed text. The stock code is bound.
    const QString metin = Baglanti
                              ->scalar(QStringLiteral("SELECT %1 from STOK where STOKKOD=:STOKKOD").arg(QLatin1String(Sutun)),
                                       {{QStringLiteral("STOKKOD"), kod}})
                              .toString();
    if (!duzenleniyor(firsath)) firsath.Edit();
    // The text replaces what STOKACIK held. The line stays in edit mode, so the user can change
    // the text further or cancel it.
    firsath.FieldByName(QStringLiteral("STOKACIK")).setValue(metin);
}

void Tffirsat::AciklamaEditorClick()
{
    if (!firsath.Active() || firsath.IsEmpty()) return;
    // The editor works on the same dataset and field, so the line is put into edit mode before it
    // opens.
    if (!duzenleniyor(firsath)) firsath.Edit();
    openDeclaredForm(QStringLiteral("Tfteklif_RichEdit"), {.ek = {{QStringLiteral("Veri"), datasetOption(firsath)},
                                                                 {QStringLiteral("AlanAdi"), QStringLiteral("STOKACIK")}}});
}

// --- Opener ------------------------------------------------------------------------------

namespace {

// `kod` is the account of a new opportunity, `ek` "Tarih" its date (the session's when none).
Tffirsat* firsatFormu(const FormOptions& o, int Sayi1, int Sayi2)
{
    // The session's date stands in only when the option is absent. firsatAc always passes a date;
    // if that one is invalid, MasterShow ignores it.
    const QDateTime tarih =
        o.ek.contains(QStringLiteral("Tarih")) ? o.ek.value(QStringLiteral("Tarih")).toDateTime() : session().OturumTarihi;
    // The declaration names no return field: the account goes in by the form's own default.
    return openForm<Tffirsat>(o, [&](Tffirsat& f) {
        // MasterShow puts these two into a new record once dSetNewRecord has set its own defaults.
        f.VarsayilanKodu = o.kod;
        f.VarsayilanTarih = tarih;
        f.CagiranForm = o.owner;
        f.Sayi1 = Sayi1;
        f.Sayi2 = Sayi2;
    });
}

} // namespace

Tffirsat* firsatAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, int Sayi1, int Sayi2,
                   const QString& ListeSecenek, const QString& CariKod, const QDateTime& Tarih, QWidget* Sahip)
{
    return firsatFormu({.sorgu = SorguModu,
                        .yeni = YeniKayit,
                        .filtre = SabitFiltre,
                        .liste = ListeSecenek,
                        .kod = CariKod,
                        .owner = Sahip,
                        .ek = {{QStringLiteral("Tarih"), Tarih}}},
                       Sayi1, Sayi2);
}

void declareFirsat()
{
    // The menu's opportunities through the query-filter screen.
    FormDeclaration d = Tffirsat::declaration();
    // The menu entry is added to a copy, so the declaration that the constructor takes stays
    // without it.
    d.menuOpenings = {{QStringLiteral("1411"), QStringLiteral("M_FIRSAT"), {.sorgu = true}}};
    declareForm(DeclaredForm{d, [](const FormOptions& o) -> QWidget* { return firsatFormu(o, 0, 0); }, {}});
}

} // namespace vx
