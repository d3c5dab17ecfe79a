#pragma once
#include "core/dataset/dbdataset.h"
#include "core/u4teklifpaket.h"
#include "framework/accountcardowner.h"
#include "framework/mastdet2.h"
#include "quotations/teklifhesap.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace vx {

class DataGrid;

// The quotation tracking board as the quotation form sees it: told which quotation was
// written when the form it opened closes.
class TeklifTakipSahibi {
public:
    virtual ~TeklifTakipSahibi() = default;
    // A new quotation opened from the board was saved as FisNo (0 when none was).
    virtual void YeniKayit_Refresh(double FisNo) = 0;
    // The quotation shown from the board under SabitFiltre closed; SonFisNo is the one saved last.
    virtual void Kayit_Refresh(const QString& SabitFiltre, double SonFisNo) = 0;
};

// The two kinds: the stored kind, the form's caption, its rights module and entry screen.
struct TeklifTuruBilgi {
    QString tur, baslik, modul, ekran;
};
// The kind's row; nullptr for a kind that is neither.
const TeklifTuruBilgi* teklifTuru(const QString& Tur);

// Sales and purchase quotations: the list of TEKLIF rows and the header above the line
// grid. The lines are held in memory (tekhar), loaded when a quotation is shown and
// written again as a whole by the header's save.
class Tfteklif : public Tfmastdet2i, public AccountCardOwner {
    Q_OBJECT
public:
    explicit Tfteklif(QWidget* parent = nullptr);
    ~Tfteklif() override;

    // Set by the opener before MasterShow.
    QString TeklifTuru;
    QString VarsayilanKodu;
    QDateTime VarsayilanTarih;
    double VarsayilanPrjNo = 0;
    QWidget* CagiranForm = nullptr;

    // State
    double SonFisNo = 0;
    bool SatirIsleniyor = false;
    bool YeniKayitGirildi = false;
    bool OnayYetkisi = false;
    QString VarsayilanOnay;
    int VarsayilanKdv = 0;
    // The list colours: VAZGENCRENK, RAKIPSATRENK, KABULRENK, TESLIMRENK, OZELISKONTORENK,
    // ISKONTOALRENK, REVIZERENK (COLORREF values; -1 not set).
    long long Renkler[7] = {-1, -1, -1, -1, -1, -1, -1};

    TableDataSet teklif;
    DataSet tekhar;
    QueryDataSet stok, kart, kartyetkili, kartiskv, kartadres, pers, teknikt, okod, doviz, proje, gorusmeler;
    std::unique_ptr<TeklifHesap> hesap;
    DataGrid* grdAktivite;
    QLabel* lblMusteriBandi = nullptr;

    QWidget *tsIndirimler, *tsSevkiyat, *tsAktivite, *tsDokuman, *tsSistem, *tsAciklama, *tsRevAciklama, *tsHatirlatma,
        *tsDiger;
    QToolButton *btnYukari, *btnAsagi;
    QAction *KDVTevkifati1 = nullptr, *KisimIskontolari1 = nullptr, *AraToplamDegisim1 = nullptr, *Maliyetler1 = nullptr,
            *SipariseGecis1 = nullptr, *KalemleriSil1 = nullptr;

    void MasterShow() override;
    void TabSheet1Show() override;
    void TabSheet2Show() override;
    bool cxGrid1DBTableView1EditKeyDown(QKeyEvent* e) override;

    // Totals (Sender unused): when the lines are open.
    void faturaHesapla(QObject* Sender = nullptr);
    // One line for another form (an activity ...): the header takes the values given where
    // they differ, the line is appended, posted and its amount computed; the given price
    // wins. The caller runs faturaHesapla after its last line. Always yes.
    bool SatirEkleTeklif(const QString& FisTuru, const QString& EvrakNo, const QDateTime& Tarih, const QString& Kodu,
                         const QString& AdresKod, const QString& StokKod, const QString& Aciklama, const QString& Diger1,
                         const QString& Birim, const QString& Diger2, double Miktar, double Fiyat, double GorusNo);
    void SatirHesapla();
    void TeklifToplamHesapla();
    void SatirNetHesapla();
    // The lines of the quotation from TEKHAR (package components left out).
    void SatirlariYukle();
    // The lines written again under fresh numbers, then the packages expanded.
    void SatirlariKaydet();
    // Moves the current line one up (-1) or down (+1).
    void SatirTasi(int Yon);
    // The lines sorted by a column for good: fresh numbers in the new order.
    void KaliciSirala(const QString& Alan);
    // Reloads the lines, the activities and the documents.
    void PanelleriYenile();
    void gorusmeler_refresh();
    // The stock cards of the lines' codes, bound.
    void stokqryupd();

    // Header field handlers
    void teklifKODUChange();
    void teklifVISKONTOChange();
    void teklifDOVKURChange();
    void teklifDOVKODChange();
    // The account card opened from here closed.
    void accountCardClosed(const QString& kodu, const QString& firma) override;

    // Commands
    void KDVTevkifati1Click();
    void KisimIskontolari1Click();
    void AraToplamDegisim1Click();
    void Maliyetler1Click();
    // "Uygula" of the section discounts: one rate per section onto the lines, saved.
    bool KisimIskontoUygula(const QHash<QString, double>& Oranlar);

    // The rights module the form's checks use (the record's kind on a kind-less form).
    QString yetkiModulu() const;

protected:
    void dSetNewRecord() override; // teklifNewRecord
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    void saveQuestions() override;
    void deleteQuestions() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    bool FormClose() override;

private:
    void tekharNewRecord();
    void tekharBeforePost();
    void aramaAlanlariniKur();
    void satirIzgarasiniKur();
    void baslikAramalariniAc();
    void yetkileriUygula();
    void satirlariSirala();
    void reddet(const QString& metin);
    QString bas(const char* alan) const;
    bool m_hazir = false;
    QStringList m_aramaAnahtari;
};

// Opens the quotation form (query dialog, new record, fixed condition, project number,
// list option, account code, date, owner, kind); nullptr when the query was cancelled.
Tfteklif* teklifAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double PrjNo, const QString& ListeSecenek,
                   const QString& Kodu, const QDateTime& Tarih, QWidget* Sahip, const QString& FisTuru);

// Installs teklifAc behind its seam.
void declareTeklif();

} // namespace vx
