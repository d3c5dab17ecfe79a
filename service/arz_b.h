#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "service/arzetki.h"
#include "stockdocs/belgesahibi.h"

#include <QModelIndex>
#include <QVariantMap>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TDokYonet;

// The service slip: one technical service job for a customer and one of its systems (ARZ,
// key AFIS); opened only through arz_bAc. The stock documents and waybills opened from it
// reload its lines when they close.
class Tfarz_b : public TfBaseFormDBM, public BelgeSahibi {
    Q_OBJECT
public:
    explicit Tfarz_b(QWidget* parent = nullptr);
    ~Tfarz_b() override;
    static const FormDeclaration& declaration();

    // Set by arz_bAc before MasterShow
    QPointer<QWidget> CagiranForm;
    QString VarsayilanKodu;
    QString VarsayilanBariz;
    double TalepNo = 0;
    // An invoice form opened from this slip is still open: no edit.
    bool FaturaAcik = false;

    double SonKayitAfis = 0;
    bool YeniFis = false;
    bool DetayYukleniyor = false;
    int VarsayilanKdv = 0;

    QWidget *tsDigerTeknisyen, *tsIslemler, *tsDokYonet;
    TDokYonet* DokYonet1;
    QLabel *imgNot, *imgSozlesme, *imgGarantili, *imgGarantisiz;
    QToolButton *sbBariz, *sbNetice, *sbIslemler;
    QMenu* ppArz;
    QAction *SerinoAra1, *Notlar1, *CariKart1, *Sistemler1, *FaturaGecis1, *IrsaliyeGecis1, *TeklifGecis1, *SiparisGecis1,
        *TalepOlustur1, *TalepIzle1, *KopyasiniOlustur1, *YeniAktivite1, *Ekstre1, *BakimTakibi1, *TeknisyeneSms1,
        *MusteriyeSms1;

    void MasterShow() override;
    void TabSheet1Show() override;
    // The line tables (the lines come with their own unit) and the document panel.
    void detay_refresh();
    void Belge_Refresh();

    void dsetKODUChange();
    void dsetSISNOChange();
    void dsetVSAATChange();
    void dsetASAATChange();
    void dsetRTARIHChange();
    // The icons a change of the field sets (null: all of them).
    void dSourceDataChange(const Field* field);

    // --- The lines (arzsatir.cpp): used and suggested materials, operations ---
    DataSet stokhar, stokhararzo, islemler;
    QueryDataSet stok; // names of the codes on the material lines only
    QTabWidget* PageControl2;
    QWidget *tsKullanilan, *tsOnerilen;
    DataGrid *grdStokhar, *grdStokhararzo, *grdIslemler;
    QToolButton *btnStokharIptal, *btnOnerilenIptal, *btnIslemIptal;
    QAction *BarkodGirisi1, *StokKart1, *OnerilenMalzemeler1;
    void Data2Temp2();
    void Temp2Data2();
    void stokqryupd();
    // The stock-document or waybill form opened from this slip closed.
    void belgeKapandi(double ServisFisNo, bool Yazildi) override;
    // "Satır iptal" of one line table.
    void SatirIptal(DataSet& lines);
    void grdColEnter(DataSet& lines, const QString& field);
    void grdColExit(DataSet& lines, const QString& field);
    void grdEditButtonClick(DataSet& lines, const QString& field);
    void BarkodGirisi1Click();
    void StokKart1Click();
    void OnerilenMalzemeler1Click();
    // Save: step 13 (the checks, before the transaction) and step 20 (inside it).
    void satirlariDogrula();
    void satirlariKaydet();

    void SerinoAra1Click();
    // The systems picker of the slip's customer.
    void Sistemler1Click();
    // Requests for the used materials (once a slip), then the request board; the board on
    // the requests of the slip's customer and system.
    void TalepOlustur1Click();
    void TalepIzle1Click();
    // The copy of a stored slip, opened alone; the side commands (arz_bkomut.cpp).
    void KopyasiniOlustur1Click();
    void YeniAktivite1Click();
    void Ekstre1Click();
    void BakimTakibi1Click();
    void TeknisyeneSms1Click();
    void MusteriyeSms1Click();
    // The documents made from a stored slip, each once, its number saved with the slip
    // (arz_bgecis.cpp); the quotation lines' stock text of TEKHARSTOKACIK.
    void FaturaGecis1Click();
    void IrsaliyeGecis1Click();
    void SiparisGecis1Click();
    void TeklifGecis1Click();
    void tekharstokacik_update(double TeklifNo);
    // Prints, exports and the technician's mail (arz_bcikti.cpp).
    QAction *FormBas1, *FormDizayn1, *ExcelDokumu1, *ExcelFormDizayni1, *WordDokumu1, *BarkodluFormBas1,
        *BarkodFormDizayni1, *TeknisyeneMail1;
    void FormBas1Click();
    void FormDizayn1Click();
    void ExcelDokumu1Click();
    void ExcelFormDizayni1Click();
    void WordDokumu1Click();
    void BarkodluFormBas1Click();
    void BarkodFormDizayni1Click();
    void TeknisyeneMail1Click();
    // The device measurements of the saved slip.
    QAction* CihazOlcumleri1;
    void CihazOlcumleri1Click();
    // A stored slip not being edited (an unchanged edit is given up); else "Önce kaydetmelisiniz".
    bool kayitliFis();
    QVariantMap musteriKarti();
    // The conversion of kind Tur made inside the save that writes its number into Alan;
    // the number, or 0 when the save was refused or failed (nothing is left behind).
    double gecisKaydet(const char* Alan, int Tur);
    bool kullanilanMalzemeVar();
    void CariKart1Click();
    void Notlar1Click();
    void sbBarizClick();
    void sbNeticeClick();

    // The slip is closing: its state is none of the three open states.
    bool kapaniyor() const;
    bool kapaniyor(const QStringList& acikDurumlar) const;
    // The three open states (ARTKOD, BEKKOD, BITKOD) as the parameters hold them.
    static QStringList acikDurumlar();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeEdit() override;
    void dSetAfterCancel() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    bool FormClose() override;
    void keyPressEvent(QKeyEvent* e) override;
    void qryAfterOpen() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void buildMenu();
    void placeIcons();
    static void numaraBicimi(DataSet& d);
    void kartRefresh();
    void sistemlerRefresh();
    void lookupsRefresh();
    void calismaSuresi();
    void ekle(const char* field, const char* falan);
    QString text(const char* field) const;
    double number(const char* field) const;
    ArzEtkiFisi etkiFisi() const; // the slip in hand, for its effects

    QueryDataSet m_kart, m_sistemler, m_pers, m_arzkod, m_proje, m_doviz;
    bool m_ready = false;
    QString m_silKodu, m_silSisNo, m_silIslah;
    QStringList m_acikDurumlar; // of the save in hand
    QString m_sistemlerSisNo;   // the system whose latest reading m_sistemler holds
    bool m_kartSaveIcin = false; // m_kart was read by the save in hand
    std::optional<double> m_bakimSecilen; // the visit the user picked to close, asked before the save
    struct Gecis {
        QString alan;
        int tur = 0;
    } m_gecis; // the conversion the save in hand makes
    void gecisBelgesiYap();
    void ciktiKomutlariniKur();
    void duzenBirak();

    // The lines (arzsatir.cpp)
    void satirSayfalariniKur();
    void satirTablolariniKur(Database& db);
    void aramaAlanlariniKur(Database& db);
    void alanKurallariniKur();
    void talepAlanlariniAl(Database& db);
    void satirYeni(DataSet& lines);
    void stokKodDegisti(DataSet& lines);
    void satirKodKontrol(const QString& table, const QString& field, const QString& condition,
                         const QString& conditionValue, const QString& code);
    void satirToplamlari(DataSet& lines);
    void satirSaltOkunur();
    void altSayfalariGoster();
    DataGrid* satirIzgarasi(const DataSet& lines) const;
    bool malzeme(const DataSet& lines) const { return &lines != &islemler; }
    QString m_eskiKdvDah;
    bool m_satirlarDegisti = false;
    QStringList m_okunanStoklar;
};

// The condition that shows one slip.
QString arzKosulu(double afis);
// The working time between arrival and departure, as a time of day (02:30 for 10:00-12:30).
QDateTime arzCalismaSuresi(const QDateTime& vsaat, const QDateTime& asaat);

// Opens the service slip: new-record mode, fixed condition (the user's authority filter is
// added), query dialog first, fault text and customer of a new slip, the calling form, the
// service request number, the rights module ("M_SRV_SFISI" when blank) and the list option
// ("1" shows the one slip of the condition). None when the query dialog was cancelled.
Tfarz_b* arz_bAc(bool YeniKayit, const QString& SabitFiltre, bool SorguModu, const QString& Bariz,
                 const QString& Kodu, QWidget* Sahip, double TalepNo, const QString& ModulKodu,
                 const QString& ListeGizle);

void declareArzB();

} // namespace vx
