#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class DBRichEdit;
class TDokYonet;

// "Müşteri Görüşme Takibi": one recorded contact with a customer account (GORUSMELER, key
// GORUSNO), the products introduced during it (STOKHAR_PRM, kept in memory while the form is
// open and written back with the activity) and its conversions into a quotation, an order or
// a waybill. Opened only through gorusmelerAc.
class Tfgorusmeler : public TForm1 {
    Q_OBJECT
public:
    explicit Tfgorusmeler(QWidget* parent = nullptr);
    ~Tfgorusmeler() override;
    static const FormDeclaration& declaration();

    // Set by gorusmelerAc before MasterShow
    QPointer<QWidget> CagiranForm;
    QString VarsayilanKodu, VarsayilanAktTur, VarsayilanAktivite, VarsayilanAciklama;
    double VarsayilanTeklifNo = 0, VarsayilanFirsatNo = 0, VarsayilanSipNo = 0, VarsayilanSkRefNo = 0,
           VarsayilanPrjNo = 0, VarsayilanBtakipmNo = 0;
    double RootNo = 0;

    bool YeniKayit = false;  // the record on screen is new
    double SonGorusNo = 0;   // saved last in new-record mode or under a fixed condition

    TableDataSet gorusmeler;
    // The product rows of the activity on screen: REFNO, PRMREFNO, URUN, ADET, PRM.
    DataSet promosyon;
    QueryDataSet kart, pazprjm, teklifq, firsatq, tekproje;

    QTabWidget* PageDetay;
    QWidget *tsUrunler, *tsDokYonet, *tsAciklama;
    DataGrid* DBGrid2;
    QToolButton* btnUrunSil;
    TDokYonet* DokYonet1;
    DBRichEdit* reGorusDetay;
    QLabel* imgNot;
    QToolButton* sbIslemler;
    QMenu* ppGorusme;
    QAction *CariKart1, *EPostaGoruntule1, *FormBas1, *WordDokumu1, *TeklifGecis1, *SiparisGecis1, *IrsaliyeGecis1,
        *KonsinyeIrsaliyeGecis1, *FormDizayn1;

    void MasterShow() override;
    void TabSheet1Show() override;
    void btnyeniClick() override;
    void btnCikisClick() override;
    // The record or its product rows hold changes not saved yet.
    bool unsavedChanges() override;

    // The document panel, the product rows and the note marker of the record on screen.
    void detay_refresh();
    void prm_yukle();
    // Inside the save's transaction: the stored rows go, the memory rows are inserted.
    void prm_kaydet();
    void notIsareti();
    void calismaSuresi();

    // Product grid
    void DBGrid2EditButtonClick();
    void urunKontrol();
    void btnUrunSilClick();

    // Operations
    void CariKart1Click();
    void EPostaGoruntule1Click();
    void FormBas1Click();
    void WordDokumu1Click();
    void FormDizayn1Click();
    // The conversions; each opens the document it made or found.
    void Teklif_Ekle();
    void Siparis_Ekle();
    void irsaliye_ekle(const QString& FisTuru);
    // Yes when a document of one of the two other kinds already carries the activity
    // ("T" quotation, "S" order, "I" waybill is the kind asked for); its text was shown.
    bool Aktivite_GecisKontrol(const QChar& Tur);

protected:
    void AnahtarAlanlariAyarla() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    void dSetNewRecord() override;
    void dSetBeforeEdit() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    bool FormClose() override;
    void dSourceStateChange() override;
    void qryAfterOpen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void buildMenu();
    void addLookups(Database& db);
    void kartRefresh();
    void lookupsRefresh();
    void cagiraniYenile(double GorusNo);
    // "Önce kaydetmelisiniz" / "Hareket girilmemiş"; the document of that table carrying the
    // activity, 0 when none.
    bool gecisOnKontrol();
    // The entry page edits the record it shows: an edit without changes is given up, so the
    // stored activity prints and converts.
    void degismeyenDuzenlemeyiBirak();
    double belgeNo(const char* table, const char* key) const;
    QString text(const char* field) const;
    double number(const char* field) const;
    bool m_ready = false;
    bool m_detayYukleniyor = false;
    double m_ekrandaki = 0; // the activity on screen as the form closes
    bool m_urunDegisti = false; // a product row changed since the rows were read
};

// Opens the activity form; none when the query screen was cancelled or the one activity asked
// for was not found.
Tfgorusmeler* gorusmelerAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double RootNo,
                           const QString& AktTur, const QString& Aktivite, const QString& Aciklama, QWidget* Sahip,
                           double BtakipmNo, double PrjNo, double SkRefNo, double SipNo, double FirsatNo,
                           double TeklifNo, const QString& ListeSecenek, const QString& CariKod);

// Declares the form in the registry.
void declareGorusmeler();

} // namespace vx
