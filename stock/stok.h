#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"
#include "stock/stockcardowner.h"

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
class DBRichEdit;
class SubList;
class TDokYonet;

// The stock card: material, service and package cards, one STOK row each, with their
// units, barcodes, dated prices, descriptions, documents, alternatives and package items.
class Tfstok : public TfKodKarti, public StockCardOwner {
    Q_OBJECT
public:
    explicit Tfstok(QWidget* parent = nullptr);
    ~Tfstok() override;
    static const FormDeclaration& declaration();

    TableDataSet stok;
    // Set by the open routine before MasterShow
    QString StokTipi;
    QString YeniKod; // the code of a new card
    // The price sub-rights of the rights module, read at set-up.
    bool AlisFiyatGorur = true;
    bool SatisFiyatGorur = true;

    // Package items in memory, written with the card; the guard is on while the code
    // itself loads rows or sets prices.
    DataSet Temp2;
    bool PaketKorumasi = false;
    QueryDataSet qryAlternatif; // names of the three alternatives
    QueryDataSet qryStokAdi;    // names of the package items

    // Pages of the entry area; TabGiris1 is "Genel".
    QWidget *tsBirim, *tsBarkod, *tsAlisFiyat, *tsSatisFiyat, *tsDiger, *tsAciklama, *tsAciklama2, *tsDokYonet,
        *tsAlternatif, *tsPaket, *tsArz1, *tsArz2, *tsArz3;
    std::unique_ptr<SubList> birimler, barkodlar, alisFiyatlari, satisFiyatlari, arz1, arz2, arz3;
    DataGrid* gridPaket;
    QLabel *lblToplamFiyat, *lblToplamAlisFiyat;
    QToolButton *btnBirimler, *btnBarkod, *btnAlisFiyatlari, *btnSatisFiyatlari, *btnPaketSatirIptal,
        *btnStokKartAc, *btnArzKodEkle1, *btnArzKodEkle2, *btnArzKodEkle3, *btnArzKodCokluEkle1, *btnArzKodCokluEkle2,
        *btnArzKodCokluEkle3;
    DBRichEdit *reStokDetay, *reStokDetay2;
    TDokYonet* DokYonet1;
    QAction *mStokDurum, *KopyasnOlutur1, *mAlisFiyat, *mSatisFiyat, *mTxtDokum, *mTxtDizayn, *mBarkodBas;

    void MasterShow() override;
    void STOKKODChange(Field& f);
    void PageGirisChange() override;
    void TabSheet1Show() override;

    // The read-only pages, each reloaded for the current card.
    void BirimListele() override;
    void BarkodListele();
    void FiyatListele() override;
    void ArzKod1Listele();
    void ArzKod2Listele();
    void ArzKod3Listele();
    void DokListele();
    bool birimSayfasiGorunuyor() const override;

    // Package items.
    void Detail_Refresh();
    void Data2Temp2();
    void Temp2Data2();
    void PaketOranlari();
    void stokqryupd();
    void paketStokSec();      // "..." on ALTSTOKKOD
    void paketSatirIptal();   // "Satır İptal"
    void paketStokKartAc();   // "Stok Kart Aç"

    // Commands.
    void KopyasnOlutur1Click();
    void mAlisFiyatClick();
    void mSatisFiyatClick();
    void mTxtDokumClick();
    void mTxtDizaynClick();
    void btnBirimlerClick();
    void btnBarkodClick();
    void mBarkodBasClick(); // "Barkod Bas"
    // "Arıza Kod Ekle" and "Arıza Kod Ekle (Çoklu)" of the page of list Falan ("STARZKOD1" ...).
    void ArzKodEkle(const QString& Falan);
    void ArzKodCokluEkle(const QString& Falan);

    // The card's code; "" without a record.
    QString stokKod() const;
    bool pageShown(QWidget* page) const;

protected:
    void dSetNewRecord() override;
    void stokNewRecord();
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void stokBeforeDelete();
    void dSetAfterCancel() override;
    void dSetAfterDelete() override;
    void dSourceStateChange() override;

private:
    // The save checks: they read only, so they run before the save's transaction.
    void stokKayitKontrol();
    // The writes of the save, inside its transaction.
    void stokBeforePost();
    void buildPages();
    void buildPackagePage();
    void buildMenu();
    void setPageShown(QWidget* page, bool shown);
    QString text(const char* field) const;
    void paketAlanDegisti(Field& f);
    void loadCurrentPage();
    void alternatifAdlari(); // the names behind the three alternatives
    bool m_ready = false;
};

// Opens the stock card: the query dialog first, new-record mode, the caller's fixed
// condition, "1" to hide the list, the code of a new card, the stock type and the values the
// condition names (bound).
Tfstok* stokAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
               const QString& YeniKod, const QString& StokTipi, const Params& Parametreler = {});
// One card by its code with the list hidden, its type read from the card.
Tfstok* stokKartiAc(const QString& StokKod);

// The card in the form registry, its open-routine seam and the new record of a typed code.
void declareStok();

} // namespace vx
