// The order form's outputs, messages, activities, notes and the texts picked into it.
#include "orders/belgecikti.h"
#include "orders/siparis.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/richtexteditor.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4not.h"
#include "reporting/dokumrun.h"
#include "reporting/formyazdir.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace vx {

namespace {

const QString kVerilen = QStringLiteral("Verilen");
// The kind code of the order's totals and its barcode entry.
const QString kTurKodu = QStringLiteral("99");

// The menu in its order; the conversions and deliveries are made elsewhere.
const QStringList& menuSirasi()
{
    static const QStringList s{
        QStringLiteral("Word Dökümü"),          QStringLiteral("Excel Dökümü"),
        QStringLiteral("Excel Dökümü (Kod Birleştir)"), QStringLiteral("Sipariş Yazdır"),
        QStringLiteral("Verilen Sipariş Oluştur"), QStringLiteral("Kopyasını Oluştur"),
        QStringLiteral("İrsaliye Geçiş"),        QStringLiteral("Fatura Geçiş"),
        QStringLiteral("Servis Fişi Geçiş"),     QStringLiteral("Cari Kart"),
        QStringLiteral("Nakl.Firma Kartı"),      QStringLiteral("Kullanıcı Kartı"),
        QStringLiteral("Stok Kart"),             QStringLiteral("Stok Fiyat Bilgi"),
        QStringLiteral("Raf Kodu Bakiye"),       QStringLiteral("Notlar"),
        QStringLiteral("Sipariş Teslimat"),      QStringLiteral("Hepsini Teslim Et"),
        QStringLiteral("Hepsini Rezerve Et"),    QStringLiteral("Ara Toplam Değişim"),
        QStringLiteral("KDV Tevkifatı"),         QStringLiteral("Ödeme Planı"),
        QStringLiteral("Ürün Seçimi"),           QStringLiteral("Sms"),
        QStringLiteral("Sipariş/Stok Karşılaştırma"), QStringLiteral("Sip.Dizayn"),
        QStringLiteral("Excel Form Dizaynı"),    QStringLiteral("Barkod Girişi")};
    return s;
}

QString sayiMetni(double v)
{
    return QString::number(v, 'f', 0);
}

// The line rules keep still while a command writes into the lines.
struct Bayrak {
    bool& b;
    bool eski;
    explicit Bayrak(bool& p) : b(p), eski(p) { b = true; }
    ~Bayrak() { b = eski; }
};

} // namespace

void Tfsiparis::ciktiKomutlariniKur()
{
    m_komutlar = std::make_unique<BelgeKomutlari>(*this, sipm, siph, kart, kTurKodu, VarsayilanKdv);
    m_komutlar->NoAlani = QStringLiteral("SIPNO");
    m_komutlar->AciklamaAlani = QStringLiteral("SIPACIK");
    m_komutlar->AlisFiyati = [this] { return bas("FISTURU") == kVerilen; };
    islemleriEkle({{&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12),
                    [this] { WordDokumu1Click(); }},
                   {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11),
                    [this] { ExcelDokumu1Click(); }},
                   {&KodBirlestir1, "KodBirlestir1", "Excel Dökümü (Kod Birleştir)", {},
                    [this] { KodBirlestir1Click(); }},
                   {&SiparisYazdir1, "SiparisYazdir1", "Sipariş Yazdır", QKeySequence(Qt::Key_F4),
                    [this] { SiparisYazdir1Click(); }},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); }},
                   {&NaklFirmaKarti1, "NaklFirmaKarti1", "Nakl.Firma Kartı", QKeySequence(Qt::CTRL | Qt::Key_F5),
                    [this] { NaklFirmaKarti1Click(); }},
                   {&KullaniciKarti1, "KullaniciKarti1", "Kullanıcı Kartı", QKeySequence(Qt::SHIFT | Qt::Key_F5),
                    [this] { KullaniciKarti1Click(); }},
                   {&StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), [this] { StokKart1Click(); }},
                   {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                    [this] { StokFiyatBilgi1Click(); }},
                   {&RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
                    [this] { RafKoduBakiye1Click(); }},
                   {&Notlar1, "Notlar1", "Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), [this] { Notlar1Click(); }},
                   {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", {},
                    [this] { AraToplamDegisim1Click(); }, QStringLiteral("ARATUTAR_DEG")},
                   {&KDVTevkifati1, "KDVTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
                    [this] { KDVTevkifati1Click(); }},
                   {&OdemePlani1, "OdemePlani1", "Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9),
                    [this] { OdemePlani1Click(); }},
                   {&Sms1, "Sms1", "Sms", QKeySequence(Qt::ALT | Qt::Key_S), [this] { Sms1Click(); }},
                   {&SipDizayn1, "SipDizayn1", "Sip.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    [this] { SipDizayn1Click(); }},
                   {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11),
                    [this] { ExcelFormDizayni1Click(); }},
                   {&BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B),
                    [this] { BarkodGirisi1Click(); }}});
    KodBirlestir1->setVisible(SiparisTuru == kVerilen);
    menuSirala(*ppMenu, menuSirasi());
}

void Tfsiparis::yanKomutlariKur()
{
    const AktiviteDugmeleri d = aktiviteDugmeleriKur(*tsAktivite, *grdAktivite,
                                                     {[this] { btnYeniAktiviteClick(); }, [this] { btnAktiviteMailClick(); },
                                                      [this] { btnAktiviteSmsClick(); }, [this] { btnAktiviteFaksClick(); },
                                                      [this] { grdAktiviteDblClick(); }});
    btnYeniAktivite = d.yeni;
    btnAktiviteMail = d.mail;
    btnAktiviteSms = d.sms;
    btnAktiviteFaks = d.faks;

    // "..." above the description.
    btnAciklamaListesi = aciklamaListesiDugmesi(*tsAciklama, [this] { btnAciklamaListesiClick(); });

    auto* menu = new QMenu(btnAciklamaEkle);
    for (int i = 0; i < stokMetinleri().size(); ++i)
        connect(menu->addAction(QString::fromUtf8(stokMetinleri()[i].baslik)), &QAction::triggered, this,
                guarded([this, i] { StokAciklamaEkle(i); }));
    btnAciklamaEkle->setMenu(menu);
    btnAciklamaEkle->setPopupMode(QToolButton::InstantPopup);
    connect(btnAciklamaEditor, &QToolButton::clicked, this, guarded([this] { AciklamaEditorClick(); }));

    imgNot = notIsaretiKur(*GirisPaneli);
    pnlStokAcik = stokAcikPaneliKur(*GroupBox3, reStokAcik, btnStokAcikKapat, "btnStokAcikKapat");
    connect(btnStokAcikKapat, &QPushButton::clicked, this, guarded([this] { stokAcikKapat(); }));
    pnlStokAcik->hide();
    stokAcikIzgarayaBagla(this, *DBGrid2, *pnlStokAcik, StokAcikIzinli,
                          [this](const QModelIndex& i) { stokAcikAc(i); }, [this] { stokAcikKapat(); });
}

// --- Outputs -------------------------------------------------------------------------------

QString Tfsiparis::dosyaAdi() const
{
    return belgeCiktiAdi(u4ParamOku(QStringLiteral("SIPDOCFMT")), bas("KODU"), bas("EVRAKNO"));
}

QString Tfsiparis::hazirlayanMail() const
{
    const QString pkodu = bas("SIPALAN").trimmed();
    if (pkodu.isEmpty()) return QString();
    return Baglanti->scalar(QStringLiteral("select EMAIL1 from PERS where PKODU=:PKODU"), {{QStringLiteral("PKODU"), pkodu}})
        .toString()
        .trimmed();
}

void Tfsiparis::WordDokumu1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    // The account query is no table: the template names it "KART".
    const NamedDataSetList ek{{QStringLiteral("KART"), &kart}};
    WordDokumAlSeam()(&sipm, &siph, &kart, QStringLiteral("KODU"), bas("KODU"), dosyaAdi(),
                      QVariant(sipm.FieldByName(QStringLiteral("SIPNO")).asFloat()), 0, this, &ek, QString(), false,
                      hazirlayanMail());
}

void Tfsiparis::ExcelDokumu1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    m_komutlar->excelDokumu(QStringLiteral("F_SIPXLS"), dosyaAdi(), hazirlayanMail());
}

void siparisSatirlariniBirlestir(const DataSet& siph, DataSet& h)
{
    h.Close();
    h.clearFields();
    for (int i = 0; i < siph.fieldCount(); ++i) {
        const Field& f = siph.field(i);
        if (!f.isData()) continue;
        Field& y = h.addField(f.FieldName, f.DataType, f.Size);
        y.DisplayLabel = f.DisplayLabel;
        y.DisplayFormat = f.DisplayFormat;
    }
    h.Open();
    const QStringList alinan{"SIPNO", "SIPHNO", "STOKKOD", "ACIKLAMA", "FIYAT", "BIRIM", "DOVKOD", "STOKACIK", "MODEL"};
    const QStringList toplanan{"MIKTAR", "TUTAR", "TUTARTL"};
    const Field& fiyat = siph.FieldByName(QStringLiteral("FIYAT"));
    // Rows are searched by the four keys as the lines show them.
    QHash<QString, int> satirlar;
    QList<DataSet::Row> rows;
    const int n = siph.RecordCount();
    const auto metin = [&siph](int r, const char* a) { return siph.rowValue(r, siph.FieldByName(QLatin1String(a))).toString(); };
    for (int r = 0; r < n; ++r) {
        const QString fiyatMetni = formatNumber(siph.rowValue(r, fiyat).toDouble(),
                                                fiyat.DisplayFormat.isEmpty() ? QStringLiteral("0.##########") : fiyat.DisplayFormat);
        const QString anahtar = metin(r, "STOKKOD") + QChar(1) + fiyatMetni + QChar(1) + metin(r, "BIRIM") + QChar(1) +
                                metin(r, "DOVKOD");
        auto it = satirlar.find(anahtar);
        if (it == satirlar.end()) {
            it = satirlar.insert(anahtar, int(rows.size()));
            DataSet::Row yeni(h.fieldCount());
            for (const QString& a : toplanan) yeni[h.FieldByName(a).index()] = 0.0;
            rows << yeni;
        }
        DataSet::Row& hedef = rows[*it];
        for (const QString& a : toplanan)
            if (const Field* f = siph.FindField(a); f && h.FindField(a))
                hedef[h.FieldByName(a).index()] = hedef[h.FieldByName(a).index()].toDouble() + siph.rowValue(r, *f).toDouble();
        for (const QString& a : alinan)
            if (const Field* f = siph.FindField(a); f && h.FindField(a)) hedef[h.FieldByName(a).index()] = siph.rowValue(r, *f);
    }
    for (const DataSet::Row& r : rows) h.appendRow(r);
    h.First();
}

void Tfsiparis::birlesikSatirlar(DataSet& Hedef) const
{
    siparisSatirlariniBirlestir(siph, Hedef);
}

void Tfsiparis::KodBirlestir1Click()
{
    if (!sipm.Active() || sipm.IsEmpty() || !siph.Active()) return;
    DataSet birlesik;
    birlesikSatirlar(birlesik);
    // The merged rows stand where the lines would.
    PrintOwner sahip = m_komutlar->sahip();
    for (auto& [ad, d] : sahip.dataSets)
        if (d == &siph) d = &birlesik;
    belgeExcelDokumSeam()(QStringLiteral("F_SIPXLS"), QString(), &birlesik, &sipm, &kart, QStringLiteral("KODU"),
                          bas("KODU"), dosyaAdi(), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat(), 0, &sahip,
                          hazirlayanMail());
}

void Tfsiparis::SiparisYazdir1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    m_komutlar->yazdir(QStringLiteral("F_SIP1"));
}

void Tfsiparis::SipDizayn1Click()
{
    m_komutlar->tasarimListesi(QStringLiteral("F_SIP1"), false, QString());
}

void Tfsiparis::ExcelFormDizayni1Click()
{
    m_komutlar->tasarimListesi(QStringLiteral("F_SIPXLS"), true, dosyaAdi());
}

// --- Cards and lists ---------------------------------------------------------------------

void Tfsiparis::CariKart1Click()
{
    if (sipm.Active() && !bas("KODU").trimmed().isEmpty()) m_komutlar->cariKart("KODU");
}

void Tfsiparis::NaklFirmaKarti1Click()
{
    if (sipm.Active() && !bas("NAKLFIRMA").trimmed().isEmpty()) m_komutlar->cariKart("NAKLFIRMA");
}

void Tfsiparis::KullaniciKarti1Click()
{
    if (sipm.Active() && !bas("KULLANICI").trimmed().isEmpty()) m_komutlar->cariKart("KULLANICI");
}

void Tfsiparis::StokKart1Click()
{
    m_komutlar->stokKart();
}

void Tfsiparis::StokFiyatBilgi1Click()
{
    Bayrak ic(SatirIsleniyor);
    m_komutlar->stokFiyatBilgi();
}

void Tfsiparis::RafKoduBakiye1Click()
{
    m_komutlar->rafKoduBakiye();
}

void Tfsiparis::KDVTevkifati1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    Bayrak ic(SatirIsleniyor);
    m_komutlar->kdvTevkifati();
}

void Tfsiparis::AraToplamDegisim1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    Bayrak ic(SatirIsleniyor);
    m_komutlar->araToplamDegisim();
}

void Tfsiparis::BarkodGirisi1Click()
{
    m_komutlar->barkodGirisi();
}

void Tfsiparis::OdemePlani1Click()
{
    if (!sipm.Active() || sipm.IsEmpty() || sipm.State() == DataSetState::Insert) return;
    const QDateTime tarih = sipm.FieldByName(QStringLiteral("TARIH")).asDateTime();
    openDeclaredForm(QStringLiteral("Tfodemepln2"),
                     {.yeni = true,
                      .kod = bas("KODU"),
                      .ek = {{QStringLiteral("BagAlan"), QStringLiteral("SIPNO")},
                             {QStringLiteral("BagNo"), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat()},
                             {QStringLiteral("Tutar"), sipm.FieldByName(QStringLiteral("GENTOPC")).asFloat()},
                             {QStringLiteral("FisTuru"), QStringLiteral("Satış")},
                             {QStringLiteral("EvrakNo"), bas("FATNO")},
                             {QStringLiteral("Tarih"), tarih}}});
}

// --- Notes ---------------------------------------------------------------------------------

void Tfsiparis::Notlar1Click()
{
    if (!sipm.Active() || sipm.IsEmpty() || sipm.State() == DataSetState::Insert) return;
    const double no = sipm.FieldByName(QStringLiteral("SIPNO")).asFloat();
    if (no == 0) return;
    u4notAc(QStringLiteral("Sipariş"), bas("KODU"), QStringLiteral("SIPARIS~") + sayiMetni(no), QString());
    notIsaretiYenile();
}

void Tfsiparis::notIsaretiYenile()
{
    if (!imgNot || !Baglanti) return;
    const double no = sipm.Active() && !sipm.IsEmpty() ? sipm.FieldByName(QStringLiteral("SIPNO")).asFloat() : 0;
    notIsaretiGuncelle(*imgNot, u4EkranKontrolBul(GirisPaneli, QStringLiteral("SIPNO")), *Baglanti,
                       QStringLiteral("SIPARIS~") + sayiMetni(no));
}

// --- Messages and activities -------------------------------------------------------------

double Tfsiparis::sipNo() const
{
    return sipm.Active() && !sipm.IsEmpty() ? sipm.FieldByName(QStringLiteral("SIPNO")).asFloat() : 0;
}

QString Tfsiparis::smsMetni() const
{
    QString t = QStringLiteral("/SIPARIS");
    t += u'/' + u4ServisAlanOku(QStringLiteral("FIRMAADI")).trimmed();
    if (!bas("ACIKLAMA").trimmed().isEmpty()) t += QStringLiteral("/Not:") + bas("ACIKLAMA").trimmed();
    if (siph.Active()) {
        const Field& kod = siph.FieldByName(QStringLiteral("STOKKOD"));
        const Field& miktar = siph.FieldByName(QStringLiteral("MIKTAR"));
        for (int r = 0; r < siph.RecordCount(); ++r)
            t += u'/' + siph.rowValue(r, kod).toString().trimmed() + u',' +
                 dokumNumber(siph.rowValue(r, miktar).toDouble());
    }
    return t;
}

void Tfsiparis::Sms1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    hesabaSms(this, hesapIletisimOku(*Baglanti, bas("KODU")), smsMetni(), 0, sipNo());
}

void Tfsiparis::btnYeniAktiviteClick()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.yeni = true,
                      .kod = bas("KODU"),
                      .owner = this,
                      .ek = {{QStringLiteral("SipNo"), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat()}}});
}

void Tfsiparis::grdAktiviteDblClick()
{
    if (!gorusmeler.Active() || gorusmeler.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), gorusmeler.FieldByName(QStringLiteral("GORUSNO")).asFloat(), {.kod = bas("KODU"),
                      .owner = this,
                      .ek = {{QStringLiteral("SipNo"), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat()}}}));
}

void Tfsiparis::btnAktiviteMailClick()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    hesabaMail(this, hesapIletisimOku(*Baglanti, bas("KODU")), bas("KODU").trimmed() + QStringLiteral("-Sipariş"), 0,
               sipNo());
}

void Tfsiparis::btnAktiviteSmsClick()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    hesabaSms(this, hesapIletisimOku(*Baglanti, bas("KODU")), QString(), 0, sipNo());
}

void Tfsiparis::btnAktiviteFaksClick()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    hesabaFaks(this, hesapIletisimOku(*Baglanti, bas("KODU")), 0, sipNo());
}

// --- Picked texts ------------------------------------------------------------------------

void Tfsiparis::btnAciklamaListesiClick()
{
    if (!sipm.Active()) return;
    m_komutlar->aciklamaListesi();
}

void Tfsiparis::TekAcikClick(int No)
{
    const QString alan = QStringLiteral("TEKACIK%1").arg(No);
    Field* f = sipm.Active() ? sipm.FindField(alan) : nullptr;
    if (!f) return;
    QString secim;
    if (!okodAciklamaSec(*Baglanti, alan, secim)) return;
    duzenlemeyeAl(sipm);
    f->setValue(secim);
}

void Tfsiparis::StokAciklamaEkle(int Kaynak)
{
    if (!siph.Active() || siph.IsEmpty()) return;
    const QString kod = sat("STOKKOD").trimmed();
    if (kod.isEmpty()) return;
    const QVariant metin = stokMetniOku(*Baglanti, kod, Kaynak);
    if (!metin.isValid()) return;
    duzenlemeyeAl(siph);
    siph.FieldByName(QStringLiteral("STOKACIK")).setValue(metin);
}

void Tfsiparis::AciklamaEditorClick()
{
    if (!siph.Active() || siph.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfteklif_RichEdit"), {.ek = {{QStringLiteral("Veri"), datasetOption(siph)},
                                                                 {QStringLiteral("AlanAdi"), QStringLiteral("STOKACIK")}}});
}

void Tfsiparis::stokAcikAc(const QModelIndex& Hucre)
{
    stokAcikPaneliniAc(*DBGrid2, siph, Hucre, *pnlStokAcik, *reStokAcik, *btnStokAcikKapat);
}

void Tfsiparis::stokAcikKapat()
{
    if (pnlStokAcik) stokAcikPaneliniKapat(*DBGrid2, siph, *pnlStokAcik, *reStokAcik);
}

} // namespace vx
