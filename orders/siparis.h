#pragma once
#include "core/dataset/dbdataset.h"
#include "core/fieldmap.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "orders/siparisgecis.h"
#include "stockdocs/belgesahibi.h"

#include <QDateTime>
#include <QModelIndex>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace vx {
class BelgeKomutlari;
class DataGrid;
}

namespace vx {

// The shipment board as the order form sees it: told which order was written when the form
// it opened closes.
class SevkiyatSahibi {
public:
    virtual ~SevkiyatSahibi() = default;
    // A new order opened from the board was saved as SipNo (0 when none was).
    virtual void YeniKayit_Refresh(double SipNo) = 0;
    // The order GosterilecekSipNo shown from the board closed; SonSipNo is the one saved last.
    virtual void Kayit_Refresh(double GosterilecekSipNo, double SonSipNo) = 0;
};

// The order kinds: the stored kind, the form's caption, its rights module, its main screen
// and the parameter of its approval default.
struct SiparisTuruBilgi {
    QString tur, baslik, modul, ekran, onayParametresi;
};
// The kind's row; nullptr for a kind that is none of the four.
const SiparisTuruBilgi* siparisTuru(const QString& Tur);
// The four kinds, in menu order.
const QList<SiparisTuruBilgi>& siparisTurleri();

// Received, given and consignment orders: the list of SIPM rows of one kind and the header
// above the line grid on SIPH. siparisAc opens it; the service slip may create it itself.
class Tfsiparis : public Tfmastdet2, public BelgeSahibi {
    Q_OBJECT
public:
    explicit Tfsiparis(QWidget* parent = nullptr);
    ~Tfsiparis() override;
    static const FormDeclaration& declaration();

    // Set by the opener before MasterShow.
    QString SiparisTuru;
    double GosterilecekSipNo = 0;
    QString VarsayilanKodu;
    double VarsayilanPrjNo = 0;
    QDateTime VarsayilanTarih;
    double VarsayilanAfis = 0;
    QWidget* CagiranForm = nullptr;
    bool AcilistaHesapla = false;

    // State
    double SonSipNo = 0;
    int VarsayilanKdv = 0;
    QString VarsayilanOnay;
    bool YeniKayitGirildi = false;
    QString EskiKdvDah;

    TableDataSet sipm;
    TableDataSet siph;
    QueryDataSet stok, kart, kartadres, doviz, pers, kartyetkili, teknikt, proje, gorusmeler;
    DataGrid* grdAktivite;
    // The outputs of the menu, printed through the commands.
    BelgeCiktilari cikti;

    QWidget *tsIndirimler, *tsAciklama, *tsSevkiyat, *tsAktivite, *tsDokuman, *tsDiger;
    QToolButton *btnOnayTalebi, *btnYukari, *btnAsagi;
    QAction *HepsiniTeslimEt1, *HepsiniRezerveEt1, *SiparisTeslimat1, *VerilenSiparisOlustur1, *ExcelDokumu1,
        *AraToplamDegisim1, *UrunSecimi1, *IrsaliyeGecis1, *FaturaGecis1, *ServisFisiGecis1, *KopyasiniOlustur1,
        *StokKarsilastirma1 = nullptr;
    // The outputs and side commands of the menu.
    QAction *WordDokumu1 = nullptr, *KodBirlestir1 = nullptr, *SiparisYazdir1 = nullptr, *CariKart1 = nullptr,
            *NaklFirmaKarti1 = nullptr, *KullaniciKarti1 = nullptr, *StokKart1 = nullptr, *StokFiyatBilgi1 = nullptr,
            *RafKoduBakiye1 = nullptr, *Notlar1 = nullptr, *KDVTevkifati1 = nullptr, *OdemePlani1 = nullptr,
            *Sms1 = nullptr, *SipDizayn1 = nullptr, *ExcelFormDizayni1 = nullptr, *BarkodGirisi1 = nullptr;
    // The activity page's buttons, the note marker, the texts beside the lines.
    QToolButton *btnYeniAktivite = nullptr, *btnAktiviteMail = nullptr, *btnAktiviteSms = nullptr,
                *btnAktiviteFaks = nullptr, *btnAciklamaListesi = nullptr, *btnAciklamaEkle = nullptr,
                *btnAciklamaEditor = nullptr;
    QLabel* imgNot = nullptr;
    // The long-description editor over the line grid.
    QWidget* pnlStokAcik = nullptr;
    QTextEdit* reStokAcik = nullptr;
    QPushButton* btnStokAcikKapat = nullptr;
    bool StokAcikIzinli = true;

    void MasterShow() override;
    void TabSheet1Show() override;
    void TabSheet2Show() override;

    // Totals of the open order (BelgeToplamHesapla with kind "99").
    void sipHesapla(QObject* Sender = nullptr);
    // Appends one line for another form; the header stays in edit for the caller to save.
    bool SatirEkleSiparis(const ConvertedLine& Satir);
    // Moves the current line one up (-1) or down (+1).
    void KayitTasi(int Yon);
    // Reloads the lines with the delivered quantities of the stock movements.
    void detay_refresh();
    void stokqryupd();
    // Reloads the order's activities.
    void gorusmeler_refresh();

    // Outputs and side commands
    // The output file's base name by SIPDOCFMT.
    QString dosyaAdi() const;
    // The preparer's (SIPALAN) mail address.
    QString hazirlayanMail() const;
    // "Excel Dökümü (Kod Birleştir)": the lines of one item, price, unit and currency as one row.
    void KodBirlestir1Click();
    void notIsaretiYenile();
    // The order's text message: "/SIPARIS", the firm, the note, each line's code and quantity.
    QString smsMetni() const;
    // Texts picked into the order and its lines
    void TekAcikClick(int No);
    void StokAciklamaEkle(int Kaynak);
    void stokAcikKapat();
    // Yes when the order may be delivered ("Sevkedilebilir"); else "Sipariş onaylanmamış".
    bool siponay_kont();

    // Commands
    void btnOnayTalebiClick();
    // "Hepsini Teslim Et", "Hepsini Rezerve Et": `Yaz` on every line of an approved order.
    void satirlaraYaz(const std::function<void()>& Yaz);
    void SiparisTeslimat1Click();
    // "Ürün Seçimi": the product picker's quantities become lines.
    void UrunSecimi1Click();
    // "İrsaliye Geçiş", "Fatura Geçiş": the quantities to deliver into a new waybill or invoice
    // of the order's kind, saved by its own rules; yes when it was saved.
    bool IrsaliyeGecis1Click();
    bool FaturaGecis1Click();
    // "Servis Fişi Geçiş": the order's service slip, made once.
    void ServisFisiGecis1Click();
    // "Kopyasını Oluştur": a new order with the same lines.
    void KopyasiniOlustur1Click();
    // "Verilen Sipariş Oluştur": the operations list of this order.
    void VerilenSiparisOlustur1Click();

    // Header field changes
    void sipmKODUChange(Field& f);
    void sipmDOVKODChange(Field& f);
    void sipmEVRAKNOChange(Field& f);
    // Line field changes
    void siphAlanDegisti(Field& f);
    void siphNewRecord();
    // Grid
    void DBGrid2ColEnter(const QString& alan);
    void DBGrid2ColExit(const QString& alan);
    void DBGrid2EditButtonClick(const QString& alan);

    // The stock-document or waybill form opened from this order closed.
    void belgeKapandi(double ServisFisNo, bool Yazildi) override;

protected:
    void dSetNewRecord() override;    // sipmNewRecord
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;   // sipmBeforePost, the writing steps
    void dSetAfterPost() override;    // sipmAfterPost
    void dSetAfterCancel() override;
    void belgeyiSil(Database& db, double no) override; // sipmBeforeDelete, the writing steps
    QString silmeBilgisi() const override;
    void dSetAfterDelete() override;
    void belgeKontrolu() override; // sipmBeforePost, the checks
    void kontrolReddedildi() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    bool FormClose() override;

private:
    bool gecisOnKontrol();
    GecisBasligi gecisBasligi(bool Fatura) const;
    void gecisSonrasi(bool Kaydedildi);
    bool hedefiKaydet(TfBaseFormDBM& Hedef);
    bool teslimGecisi(bool Fatura);
    QString bas(const char* alan) const;
    QString sat(const char* alan) const;
    void reddet(const QString& metin, const char* sutun = nullptr);
    void sutunaGit(const QString& alan);
    void gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev);
    // Before the order is ready the lookups are read once.
    bool baslikAramalariOkunur() const override { return m_hazir || !kart.Active(); }
    void satirIzgarasiniKur();
    void satirAlanlariniKur();
    void tekAcikDugmeleri();
    void turuUygula(const SiparisTuruBilgi& t);
    void siparisVereniKontrol(QLineEdit& e);
    void komutlariKur();
    void satirKurallari(bool bildir);
    void sonFiyat(bool kdvDahilBol);
    void yanKomutlariKur();
    std::unique_ptr<BelgeKomutlari> m_komutlar;
    CiktiMotoru m_motor;
    bool m_hazir = false;
    bool m_sutunaGidiliyor = false;
    QStringList m_okunanStoklar; // the codes the item query was read for
};

// The merged rows of an order's lines for the Excel output: the lines' structure, one row per
// item, price (as shown), unit and currency with the quantities and amounts summed and the
// other columns of the last such line.
void siparisSatirlariniBirlestir(const DataSet& Satirlar, DataSet& Hedef);

// Opens the order form through its declaration: tur the kind ("Alınan" ...), no one order
// shown alone, filtre (with parametreler) the caller's condition, kod the account of a new
// order, owner the calling form; Setup sets the form's own fields before MasterShow. nullptr
// when the query dialog was cancelled.
Tfsiparis* siparisAc(const FormOptions& Options, const std::function<void(Tfsiparis&)>& Setup = {});

// Opens the order form: new record, query dialog, a flag not read, the one order to show,
// account of a new order, calling form, project number, kind, recompute totals; nullptr when
// the query dialog was cancelled.
Tfsiparis* siparisAc(bool YeniKayit, bool SorguModu, bool Diger, double SipNo, const QString& CariKod, QWidget* Sahip,
                     double PrjNo, const QString& FisTuru, bool TopYenile);

// The approval mail of an order: mode 0 the request to the approvers, 1 the approved notice.
void SiparisOnayMail(QWidget* Sahip, double SipNo, int Mod);

// Declares the order form and installs siparisAc behind its open-routine seam.
void declareSiparis();

} // namespace vx
