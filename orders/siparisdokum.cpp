// The order form's outputs, messages, activities, notes and the texts picked into it.
#include "orders/belgecikti.h"
#include "orders/ortakbelge.h"
#include "orders/siparis.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/formoptions.h"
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
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QToolButton>

namespace vx {

namespace {

// The stored kind text, used two ways below: against FISTURU of the current record and against
// SiparisTuru, which the opener sets.
const QString kVerilen = QStringLiteral("Verilen");
// The kind code of the order's totals and its barcode entry.
const QString kTurKodu = QStringLiteral("99");
// Shared by the Notlar command and by notIsaretiYenile, so the notes window and the marker look at
// the same notes of the order.
const BelgeNotu kNotlar{"Sipariş", "SIPARIS~", "SIPNO"};

} // namespace

// The commands of the pop-up menu, in its order, and the prints.
void Tfsiparis::komutlariKur()
{
    // The menu handlers below capture `this` and reach m_komutlar only when they fire, so this
    // object has to live as long as the actions can be triggered.
    m_komutlar = std::make_unique<BelgeKomutlari>(*this, sipm, siph, kart, kTurKodu, VarsayilanKdv);
    m_komutlar->NoAlani = QStringLiteral("SIPNO");
    m_komutlar->AciklamaAlani = QStringLiteral("SIPACIK");
    // Asked through a function rather than fixed here, because the answer follows FISTURU of
    // whichever order is current at the time.
    m_komutlar->AlisFiyati = [this] { return bas("FISTURU") == kVerilen; };
    // The workbook through the commands: the account's code trimmed, the form's datasets and
    // the account query as "KART" named for the layout.
    m_motor.excel = [this](const BelgeCiktisi& c) { m_komutlar->excelDokumu(c.tasarim, c.dosyaAdi, c.mail); };
    // The commands of a shown order.
    const auto kayitta = [this](std::function<void()> f) {
        // The check runs when the command fires, not when the menu is built; with no order shown
        // the command does nothing. `f` is held by value because the wrapper outlives this method.
        return [this, f] {
            if (sipm.Active() && !sipm.IsEmpty()) f();
        };
    };
    // Holds SatirIsleniyor true while a command works on the lines. The rollback puts back the
    // former value, not plain false, so it nests correctly and also holds when `f` returns early
    // or throws. Inside kayitta the order check comes first, and the flag is left alone when there
    // is no order.
    const auto satirlarSabit = [this](std::function<void()> f) {
        return [this, f] {
            QScopedValueRollback ic(SatirIsleniyor, true);
            f();
        };
    };
    // Each entry gives the address of the action member, a name, the caption, the shortcut and the
    // handler; AraToplamDegisim1 adds a sixth value. The action members are filled through those
    // addresses, so code that uses them, such as the setVisible calls below, has to come after
    // this call. The handlers that `cikti` supplies are made while the list is built, not when the
    // command is chosen.
    islemleriOneEkle(
        {{&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12), cikti.word()},
         {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11), cikti.excel(QStringLiteral("F_SIPXLS"))},
         {&KodBirlestir1, "KodBirlestir1", "Excel Dökümü (Kod Birleştir)", {}, [this] { KodBirlestir1Click(); }},
         {&SiparisYazdir1, "SiparisYazdir1", "Sipariş Yazdır", QKeySequence(Qt::Key_F4),
          kayitta([this] { m_komutlar->yazdir(QStringLiteral("F_SIP1")); })},
         {&VerilenSiparisOlustur1, "VerilenSiparisOlustur1", "Verilen Sipariş Oluştur", {},
          [this] { VerilenSiparisOlustur1Click(); }},
         {&KopyasiniOlustur1, "KopyasiniOlustur1", "Kopyasını Oluştur", QKeySequence(Qt::Key_F3),
          [this] { KopyasiniOlustur1Click(); }},
         {&IrsaliyeGecis1, "IrsaliyeGecis1", "İrsaliye Geçiş", QKeySequence(Qt::SHIFT | Qt::Key_F7),
          [this] { IrsaliyeGecis1Click(); }},
         {&FaturaGecis1, "FaturaGecis1", "Fatura Geçiş", QKeySequence(Qt::Key_F7), [this] { FaturaGecis1Click(); }},
         {&ServisFisiGecis1, "ServisFisiGecis1", "Servis Fişi Geçiş", {}, [this] { ServisFisiGecis1Click(); }},
         {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.hesapKarti("KODU", QStringLiteral("K"))},
         {&NaklFirmaKarti1, "NaklFirmaKarti1", "Nakl.Firma Kartı", QKeySequence(Qt::CTRL | Qt::Key_F5),
          cikti.hesapKarti("NAKLFIRMA", QStringLiteral("K"))},
         {&KullaniciKarti1, "KullaniciKarti1", "Kullanıcı Kartı", QKeySequence(Qt::SHIFT | Qt::Key_F5),
          cikti.hesapKarti("KULLANICI", QStringLiteral("K"))},
         {&StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), [this] { m_komutlar->stokKart(); }},
         {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
          satirlarSabit([this] { m_komutlar->stokFiyatBilgi(); })},
         {&RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
          [this] { m_komutlar->rafKoduBakiye(); }},
         {&Notlar1, "Notlar1", "Notlar", QKeySequence(Qt::ALT | Qt::Key_F1),
          [this] { belgeNotlariniAc(*this, sipm, imgNot, kNotlar); }},
         {&SiparisTeslimat1, "SiparisTeslimat1", "Sipariş Teslimat", QKeySequence(Qt::Key_F9),
          [this] { SiparisTeslimat1Click(); }},
         {&HepsiniTeslimEt1, "HepsiniTeslimEt1", "Hepsini Teslim Et", QKeySequence(Qt::ALT | Qt::Key_E),
          [this] {
              // The lambda writes to the current line only; satirlaraYaz moves through the lines
              // and checks the approval. An ordered quantity of 10 with 4 delivered gives VERILEN
              // 6. A value already typed into VERILEN is overwritten, not added to.
              satirlaraYaz([this] {
                  siph.FieldByName(QStringLiteral("VERILEN"))
                      .setValue(siph.FieldByName(QStringLiteral("MIKTAR")).asFloat()
                                - siph.FieldByName(QStringLiteral("TESLIMEDILEN")).asFloat());
              });
          }},
         {&HepsiniRezerveEt1, "HepsiniRezerveEt1", "Hepsini Rezerve Et", {}, [this] {
              satirlaraYaz([this] { siph.FieldByName(QStringLiteral("REZERVE")).setValue(QStringLiteral("E")); });
          }},
         {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", {},
          kayitta(satirlarSabit([this] { m_komutlar->araToplamDegisim(); })), QStringLiteral("ARATUTAR_DEG")},
         {&KDVTevkifati1, "KDVTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
          kayitta(satirlarSabit([this] { m_komutlar->kdvTevkifati(); }))},
         {&OdemePlani1, "OdemePlani1", "Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9), [this] {
              // A record still in Insert is refused because the plan is opened by the order number
              // and the order is not stored yet. An order being edited is let through.
              if (sipm.Active() && !sipm.IsEmpty() && sipm.State() != DataSetState::Insert)
                  odemePlaniAc(sipm, "SIPNO", belgeNo(), QStringLiteral("Satış"),
                               {{QStringLiteral("EvrakNo"), bas("FATNO")}});
          }},
         {&UrunSecimi1, "UrunSecimi1", "Ürün Seçimi", {}, [this] { UrunSecimi1Click(); }},
         {&Sms1, "Sms1", "Sms", QKeySequence(Qt::ALT | Qt::Key_S), kayitta([this] { cikti.sms(smsMetni(), 0, belgeNo()); })},
         // The order's lines beside the stock balances.
         {&StokKarsilastirma1, "StokKarsilastirma1", "Sipariş/Stok Karşılaştırma", {},
          kayitta([this] { stokKarsilastirmaAc(sipm, belgeNo(), "S"); })},
         {&SipDizayn1, "SipDizayn1", "Sip.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
          [this] { m_komutlar->tasarimListesi(QStringLiteral("F_SIP1"), false, QString()); }},
         {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11),
          [this] { m_komutlar->tasarimListesi(QStringLiteral("F_SIPXLS"), true, dosyaAdi()); }},
         {&BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { m_komutlar->barkodGirisi(); }}});
    // Decided once, from SiparisTuru, so the opener must have set the kind before this method
    // runs. Received orders show the first command and given orders the second; the other kinds
    // show neither.
    VerilenSiparisOlustur1->setVisible(SiparisTuru == QStringLiteral("Alınan"));
    KodBirlestir1->setVisible(SiparisTuru == kVerilen);
}

// Sets up the controls beside the lines. btnAciklamaEkle and btnAciklamaEditor are used here but
// not made here, so they must exist before the call, as must the pages, the grid and GirisPaneli.
void Tfsiparis::yanKomutlariKur()
{
    // The order number and the title are passed as functions, so an activity takes those of the
    // order current at that moment. A KODU of "C01 " gives the title "C01-Sipariş".
    const AktiviteDugmeleri d = belgeAktiviteleriKur(
        *this, *tsAktivite, *grdAktivite,
        {sipm, gorusmeler, "SipNo", [this] { return sipm.FieldByName(QStringLiteral("SIPNO")).asFloat(); },
         [this] { return bas("KODU").trimmed() + QStringLiteral("-Sipariş"); }});
    btnYeniAktivite = d.yeni;
    btnAktiviteMail = d.mail;
    btnAktiviteSms = d.sms;
    btnAktiviteFaks = d.faks;

    // "..." above the description.
    btnAciklamaListesi = aciklamaListesiDugmesi(*tsAciklama, [this] {
        if (sipm.Active()) m_komutlar->aciklamaListesi();
    });

    // QToolButton does not take ownership in setMenu, so the button is made the parent and deletes
    // the menu with itself.
    auto* menu = new QMenu(btnAciklamaEkle);
    // The position in stokMetinleri() is also the Kaynak given to StokAciklamaEkle and on to
    // stokMetniOku. Reordering that list must therefore keep the reader in step.
    for (int i = 0; i < stokMetinleri().size(); ++i)
        connect(menu->addAction(QString::fromUtf8(stokMetinleri()[i].baslik)), &QAction::triggered, this,
                guarded([this, i] { StokAciklamaEkle(i); }));
    btnAciklamaEkle->setMenu(menu);
    btnAciklamaEkle->setPopupMode(QToolButton::InstantPopup);
    connect(btnAciklamaEditor, &QToolButton::clicked, this, guarded([this] {
                // The editor is handed the line dataset and the name of the field, not a copy of
                // the text.
                if (siph.Active() && !siph.IsEmpty())
                    openDeclaredForm(QStringLiteral("Tfteklif_RichEdit"),
                                     {.ek = {{QStringLiteral("Veri"), datasetOption(siph)},
                                             {QStringLiteral("AlanAdi"), QStringLiteral("STOKACIK")}}});
            }));

    imgNot = notIsaretiKur(*GirisPaneli);
    // The call fills reStokAcik and btnStokAcikKapat as well, so the connect has to follow it. The
    // panel then stays hidden until the grid's callback opens it for a line.
    pnlStokAcik = stokAcikPaneliKur(*GroupBox3, reStokAcik, btnStokAcikKapat, "btnStokAcikKapat");
    connect(btnStokAcikKapat, &QPushButton::clicked, this, guarded([this] { stokAcikKapat(); }));
    pnlStokAcik->hide();
    // The second callback is the same stokAcikKapat the button uses, so both ways of closing the
    // panel run the same steps.
    stokAcikIzgarayaBagla(this, *DBGrid2, *pnlStokAcik, StokAcikIzinli,
                          [this](const QModelIndex& i) {
                              stokAcikPaneliniAc(*DBGrid2, siph, i, *pnlStokAcik, *reStokAcik, *btnStokAcikKapat);
                          },
                          [this] { stokAcikKapat(); });
}

// --- Outputs -------------------------------------------------------------------------------

QString Tfsiparis::dosyaAdi() const
{
    return belgeCiktiAdi(u4ParamOku(QStringLiteral("SIPDOCFMT")), bas("KODU"), bas("EVRAKNO"));
}

// Gives an empty string when the order names no preparer, without running the query, and also when
// PERS has no row or no address for the code.
QString Tfsiparis::hazirlayanMail() const
{
    const QString pkodu = bas("SIPALAN").trimmed();
    if (pkodu.isEmpty()) return QString();
    return Baglanti->scalar(QStringLiteral("select EMAIL1 from PERS where PKODU=:PKODU"), {{QStringLiteral("PKODU"), pkodu}})
        .toString()
        .trimmed();
}

// Works in two stages: the columns are copied to the target, then the lines are gathered in `rows`
// and appended at the end. Lines are read by row number, so the current line of the source does
// not move. Former fields and rows of the target are lost. The merged rows keep the order in which
// their keys first appear.
void siparisSatirlariniBirlestir(const DataSet& siph, DataSet& h)
{
    h.Close();
    h.clearFields();
    for (int i = 0; i < siph.fieldCount(); ++i) {
        const Field& f = siph.field(i);
        // Fields that are not data fields get no column in the target, which is why the copying
        // loops below look a name up in both datasets.
        if (!f.isData()) continue;
        Field& y = h.addField(f.FieldName, f.DataType, f.Size);
        y.DisplayLabel = f.DisplayLabel;
        y.DisplayFormat = f.DisplayFormat;
    }
    h.Open();
    // These are overwritten by each line of a group, so the last one stands. A column in neither
    // this list nor the next exists in the target but is left unset.
    const QStringList alinan{"SIPNO", "SIPHNO", "STOKKOD", "ACIKLAMA", "FIYAT", "BIRIM", "DOVKOD", "STOKACIK", "MODEL"};
    const QStringList toplanan{"MIKTAR", "TUTAR", "TUTARTL"};
    const Field& fiyat = siph.FieldByName(QStringLiteral("FIYAT"));
    // Rows are searched by the four keys as the lines show them.
    QHash<QString, int> satirlar;
    QList<DataSet::Row> rows;
    const int n = siph.RecordCount();
    const auto metin = [&siph](int r, const char* a) { return siph.rowValue(r, siph.FieldByName(QLatin1String(a))).toString(); };
    for (int r = 0; r < n; ++r) {
        // The price takes part as displayed, not as stored. With the format "0.00", 12.499 and
        // 12.501 both read 12.50 and fall into one row, whose FIYAT is then the raw price of the
        // later line.
        const QString fiyatMetni = formatNumber(siph.rowValue(r, fiyat).toDouble(),
                                                fiyat.DisplayFormat.isEmpty() ? QStringLiteral("0.##########") : fiyat.DisplayFormat);
        // The separator keeps neighbouring parts apart: without it item "A1" at price "2" and item
        // "A" at price "12" would both begin "A12". The codes are compared exactly, with case and
        // spaces.
        const QString anahtar = metin(r, "STOKKOD") + QChar(1) + fiyatMetni + QChar(1) + metin(r, "BIRIM") + QChar(1) +
                                metin(r, "DOVKOD");
        auto it = satirlar.find(anahtar);
        if (it == satirlar.end()) {
            // The map keeps a position, not a reference, since `rows` may move its contents as it
            // grows. The size before the append is the index of the row added below.
            it = satirlar.insert(anahtar, int(rows.size()));
            DataSet::Row yeni(h.fieldCount());
            for (const QString& a : toplanan) yeni[h.FieldByName(a).index()] = 0.0;
            rows << yeni;
        }
        // Taken only after a possible append, which could otherwise leave the reference dangling.
        DataSet::Row& hedef = rows[*it];
        // Quantities 3 and 5 of one key go 0, 3, 8. An empty value counts as 0.
        for (const QString& a : toplanan)
            if (const Field* f = siph.FindField(a); f && h.FindField(a))
                hedef[h.FieldByName(a).index()] = hedef[h.FieldByName(a).index()].toDouble() + siph.rowValue(r, *f).toDouble();
        for (const QString& a : alinan)
            if (const Field* f = siph.FindField(a); f && h.FindField(a)) hedef[h.FieldByName(a).index()] = siph.rowValue(r, *f);
    }
    for (const DataSet::Row& r : rows) h.appendRow(r);
    // Leaves the target on its first row, so a reader that starts from the current row gets them
    // all.
    h.First();
}

// Prints the usual workbook layout with the merged rows in place of the lines; the order's own
// line dataset is not changed. An order without lines still goes through, as a set with columns
// and no rows.
void Tfsiparis::KodBirlestir1Click()
{
    if (!sipm.Active() || sipm.IsEmpty() || !siph.Active()) return;
    DataSet birlesik;
    siparisSatirlariniBirlestir(siph, birlesik);
    // The merged rows stand where the lines would.
    PrintOwner sahip = m_komutlar->sahip();
    // Entries are matched by pointer and keep their name, so the layout finds the merged rows
    // under the name it uses for the lines.
    for (auto& [ad, d] : sahip.dataSets)
        if (d == &siph) d = &birlesik;
    // The merged set goes in both directly and through `sahip`. Both are locals, so the routine
    // behind the seam must be done with their pointers when it returns.
    belgeExcelDokumSeam()(QStringLiteral("F_SIPXLS"), QString(), &birlesik, &sipm, &kart, QStringLiteral("KODU"),
                          bas("KODU"), dosyaAdi(), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat(), 0, &sahip,
                          hazirlayanMail());
}

// --- Notes ---------------------------------------------------------------------------------

void Tfsiparis::notIsaretiYenile()
{
    belgeNotIsareti(*this, sipm, imgNot, kNotlar);
}

// --- Messages and activities -------------------------------------------------------------

QString Tfsiparis::smsMetni() const
{
    // Parts are joined by "/", code and quantity by ",". A firm "FIRMA", the note "Acil" and two
    // lines give "/SIPARIS/FIRMA/Not:Acil/A1,5/B2,3", the quantities written by dokumNumber. A
    // blank note is left out with its label, and without an open line dataset the text ends there.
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

// --- Picked texts ------------------------------------------------------------------------

void Tfsiparis::TekAcikClick(int No)
{
    // The one name is both the order's field and the key of the list to pick from: No 3 gives
    // TEKACIK3 for both. A number without such a field does nothing.
    const QString alan = QStringLiteral("TEKACIK%1").arg(No);
    Field* f = sipm.Active() ? sipm.FindField(alan) : nullptr;
    if (!f) return;
    QString secim;
    if (!okodAciklamaSec(*Baglanti, alan, secim)) return;
    // Edit starts only after a text was picked, so a cancelled pick leaves the order as it was.
    duzenlemeyeAl(sipm);
    f->setValue(secim);
}

// Sets STOKACIK of the current line to the chosen text of its item, replacing what was there
// rather than adding to it.
void Tfsiparis::StokAciklamaEkle(int Kaynak)
{
    if (!siph.Active() || siph.IsEmpty()) return;
    const QString kod = sat("STOKKOD").trimmed();
    if (kod.isEmpty()) return;
    const QVariant metin = stokMetniOku(*Baglanti, kod, Kaynak);
    // An invalid value means there is nothing to write and the line is not put in edit. A valid
    // but empty text does replace the description.
    if (!metin.isValid()) return;
    duzenlemeyeAl(siph);
    siph.FieldByName(QStringLiteral("STOKACIK")).setValue(metin);
}

void Tfsiparis::stokAcikKapat()
{
    // The panel is null until yanKomutlariKur has made it, so a call before that does nothing.
    if (pnlStokAcik) stokAcikPaneliniKapat(*DBGrid2, siph, *pnlStokAcik, *reStokAcik);
}

} // namespace vx
