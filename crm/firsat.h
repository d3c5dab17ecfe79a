#pragma once
#include "core/dataset/dbdataset.h"
#include "crm/firsathesap.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "reporting/formyazdir.h"

#include <QDateTime>

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
class TDokYonet;

// "Satış Fırsatları": a prospective sale to one account. The header is the FIRSAT row, the
// lines are held in memory (firsath) and written again as a whole by the header's save.
class Tffirsat : public Tfmastdet2i, public PrintDataSetsOwner {
    Q_OBJECT
public:
    explicit Tffirsat(QWidget* parent = nullptr);
    ~Tffirsat() override;
    static const FormDeclaration& declaration();

    // Set by the opener before MasterShow.
    QString VarsayilanKodu;
    QDateTime VarsayilanTarih;
    QWidget* CagiranForm = nullptr;
    int Sayi1 = 0, Sayi2 = 0;

    // Set while lines are loaded or one grid edit is processed: the line handlers do nothing.
    int VarsayilanKdv = 0;

    TableDataSet firsat;
    DataSet firsath;
    QueryDataSet stok, doviz, kart, gorusmeler;
    std::unique_ptr<FirsatHesap> hesap;
    BelgeCiktilari cikti;
    DataGrid* grdAktivite = nullptr;
    TDokYonet* DokYonet1 = nullptr;
    QLabel* imgNot = nullptr;
    QWidget *tsDiger = nullptr, *tsAktivite = nullptr, *tsDokuman = nullptr;
    QToolButton *btnUzunAciklama = nullptr, *btnKisaAciklama = nullptr, *btnStokAdi = nullptr,
                *btnAciklamaEditor = nullptr;
    QAction *Notlar1 = nullptr, *KopyasiniOlustur1 = nullptr, *SatFirsatYazdir1 = nullptr,
            *SatFirsatFormDizayn1 = nullptr, *CariKart1 = nullptr, *TeklifGecis1 = nullptr, *StokBilgi1 = nullptr,
            *StokFiyatBilgi1 = nullptr, *ExcelDokumu1 = nullptr, *ExcelFormDizayni1 = nullptr, *WordDokumu1 = nullptr,
            *Maliyetler1 = nullptr;

    void MasterShow() override;
    // The lines and the account, by the names the print, Excel and Word layouts give them.
    QList<std::pair<QString, DataSet*>> printDataSets() override;
    void TabSheet1Show() override;

    void detay_refresh();
    void SatirlariYukle();
    void SatirlariKaydet();
    void stokqryupd();
    void gorusmeler_refresh();

    // Totals (Sender unused): when the lines are open.
    void faturaHesapla(QObject* Sender = nullptr);
    void SatirTutarHesapla();
    void FirsatToplamHesapla();

    // One grid edit: the column and its new value (typed, chosen or picked).
    void edtcolumn_exit(const QString& Sutun, const QVariant& Deger);
    // The lookup of a line column; false when nothing was chosen.
    bool SatirAramaAc(const QString& Alan);
    // Header rules
    void firsatOLASILIKValidate(Field& f);

    void Notlar1Click();
    void notIsaretiYenile();
    void KopyasiniOlustur1Click();
    void TeklifGecis1Click();
    void Maliyetler1Click();
    void btnYeniAktiviteClick();
    void grdAktiviteDblClick();
    // STOKDETAY, ACIKLAMA or CINSI of the line's stock card into STOKACIK.
    void StokMetniEkle(const char* Sutun);
    void AciklamaEditorClick();

protected:
    void dSetNewRecord() override;
    void belgeKontrolu() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void belgeyiSil(Database& db, double no) override;
    QString silmeBilgisi() const override;
    void dSetAfterDelete() override;
    void dSourceStateChange() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    bool FormClose() override;

private:
    void firsathNewRecord();
    void satirKurallariniKur();
    void evrakNoDegisti();
    void kurDegisti(const QString& alan);
    void birimFiyati();
    QString bas(const char* alan) const;
    double fisNo() const;
    bool kayitVar() const;
    bool m_hazir = false;
    bool m_evrakYaziliyor = false;
    bool m_yeniKayit = false;
    // A line was changed, added or deleted since the lines were read or written.
    bool m_satirDegisti = false;
    void birakDegismeyen();
    // The stock codes whose cards `stok` holds.
    QStringList m_okunanStok;
};

// Opens the opportunity form: query dialog, new record, fixed condition, two integers kept on
// the form, list option ("1" hides the list), account and date of a new record, calling form.
Tffirsat* firsatAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, int Sayi1, int Sayi2,
                   const QString& ListeSecenek, const QString& CariKod, const QDateTime& Tarih, QWidget* Sahip);

// Declares the form and installs firsatAc behind its seam.
void declareFirsat();

} // namespace vx
