#pragma once
#include "core/dataset/dbdataset.h"
#include "core/fieldmap.h"
#include "core/params.h"
#include "core/u4carihareket.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/satirkurallari.h"

#include <QDateTime>
#include <QModelIndex>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QLabel;
class QTextEdit;
class QToolButton;
class QPushButton;

namespace vx {

// The one entry form of every stock document (invoices, receipts, issues, transfers,
// production, counts): the list of STKFIS rows of one kind and the header above the lines
// grid on STOKHAR. furetimharAc opens it; the service slip may create it itself and set the
// public fields before MasterShow.
class Turetimhar : public StokBelgeFormu {
    Q_OBJECT
public:
    explicit Turetimhar(QWidget* parent = nullptr);
    ~Turetimhar() override;
    // Each kind of the stock kinds' table opens from its menu code on its screen.
    static const FormDeclaration& declaration();

    // Set by the opener (or the service slip) before MasterShow.
    QString YaziciKodu;
    QString ServisSistemNo;
    QString SilinenCariKodu;

    TableDataSet stkfis;
    BelgeSatirlari stokharu;
    QueryDataSet depo, doviz, proje;

    QWidget* tsDiger;
    QToolButton *btnSeriNo, *btnAlternatifStok, *btnBarkodGirisi, *btnKdvTevkifati, *btnOdemePlani,
        *btnIrsaliyeAktar;
    QAction *CariKart1, *FaturaYazdir1, *FatDizayn1, *AraToplamDegisim1;
    QLabel* imgKapali;
    QPushButton* btnStokAcikTamam; // the floating editor's "Kapat"

    void MasterShow() override;
    void TabSheet1Show() override;
    void dSourceDataChange();
    void fisalanaktif(bool Enabled);
    void detay_refresh() override;

    // The share of MASRAF1 ("1") or MASRAF2 ("2") the current line carries.
    double masrafhesap(const QString& Hangi);
    // The bank payment of a paid invoice; the new BREFNO, 0 without a bank.
    double bankaharupd();
    // Reload, totals, save.
    void shesap();

    // The save's account, cash and bank rows (after its counter lines).
    void cariharupd();

    // Menu commands
    QAction *ExcelDokumu1, *Ekstre1, *StokKart1, *StokFiyatBilgi1, *OdemePlani1, *KdvTevkifati1, *IrsaliyeAktar1,
        *Maliyetler1, *KoliEtiketi1, *RafKoduBakiye1, *KurGuncelle1, *BarkodGirisi1, *ExcelDizayn1;
    QMenu* pmAciklama; // the six description commands
    QToolButton *btnAciklamaEkle, *btnYukari, *btnAsagi;
    void btnSeriNoClick() override;
    void btnAlternatifStokClick();
    // The item's text of one of the six STOK columns into the current line's STOKACIK.
    void AciklamaEkle(const QString& Sutun, const QString& StokKod);
    // Swaps the current line's SIRANO with its neighbour's; at either end nothing happens.
    void KayitTasi(bool Yukari);
    // Rate n goes into the lines whose DOVKOD is DOVKODn; 0 leaves them. Then the totals.
    void KurGuncelle(double Kur1, double Kur2, double Kur3, double Kur4);

    // One order line onto the document: the header aligned with the line's header values,
    // then the line appended and posted. Keys: "NSFAT", "NAFAT", "ISFAT", "IAFAT", "KGFAT",
    // "KCFAT"; another is refused. The header stays in edit for the caller's save.
    bool SatirEkleFatura(const QString& Anahtar, const ConvertedLine& Satir);
    bool eventFilter(QObject* o, QEvent* e) override;

    // The waybills and orders behind the lines of the header shown.
    DataSet topluirs;
    void topluirsaliye();
    // The lines of the waybills (IRSM.FISNO) onto this invoice, in one transaction with its
    // save: a waybill another user invoiced meanwhile refuses the save, and a refused save
    // leaves every line where it was. Yes when saved.
    bool irsaliyeleriAktar(const QList<double>& IrsFisNolari);

protected:
    void dSetAfterPost() override;     // stkfisAfterPost
    void belgeyiSil(Database& db, double fisno) override;
    QString silmeBilgisi() const override;
    void dSetNewRecord() override;     // stkfisNewRecord
    void dSetBeforePost() override;    // stkfisBeforePost, steps 18-30
    void belgeKontrolu() override;     // stkfisBeforePost, checks 1-17
    void silmeKontrolleri() override;  // stkfisBeforeDelete: the lock, closed
    void silmeSorulari() override;     // the ledger slip, the waybill question
    void dSetAfterDelete() override;   // stkfisAfterDelete
    void dSourceStateChange() override;

private:
    void uretimMaliyeti();
    BelgeCariBasligi cariBasligi() const;
    bool m_satirlarHazir = false;
    void komutlariKur();
    void turuneGoreGoster();
    void ekranaGoreKur(bool fatura);
    void islemleriKur();
    void irsaliyeAktarimKontrolu();
    bool aktarilanSatir(int r) const;
    QList<double> m_aktarilanIrsaliyeler; // waybills whose lines the next save moves here
};

// Opens the form through its declaration: tur the kind's code ("" is "04"), ekran its screen
// (the declaration's when none), no one document shown alone, filtre (with parametreler) the
// caller's condition, owner told on close; Setup sets the form's own fields before
// MasterShow. nullptr when the query dialog was cancelled.
Turetimhar* furetimharAc(const FormOptions& Options, const std::function<void(Turetimhar&)>& Setup = {});

// Opens the form for one document kind. Kind "" is "04". With SorguEkrani the query dialog
// runs first and its cancel opens nothing (nullptr).
Turetimhar* furetimharAc(const QString& Kind, const QString& EkranKodu, bool YeniKayit, double FisNo,
                         const QString& Where, bool SorguEkrani, QWidget* Owner);

// Declares the form and installs furetimharAc behind its open-routine seam.
void declareUretimhar();

} // namespace vx
