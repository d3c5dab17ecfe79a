#pragma once
#include "core/dataset/dbdataset.h"
#include "core/fieldmap.h"
#include "core/params.h"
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
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace vx {

// The waybill form: the IRSM headers of one kind in the list, one waybill with its lines
// (STOKHAR rows with IFISNO = FISNO) on the entry page. The lines are stock movements from
// the first save; invoicing hands the same rows to the invoice. irsaliyeAc opens it; the
// service slip may create it itself and set the public fields before MasterShow.
class Tfirsaliye : public StokBelgeFormu {
    Q_OBJECT
public:
    explicit Tfirsaliye(QWidget* parent = nullptr);
    ~Tfirsaliye() override;
    static const FormDeclaration& declaration();

    bool FaturaKilidi = true;

    TableDataSet irsm;
    BelgeSatirlari stokhar;
    QueryDataSet proje;

    QToolButton *btnSeriNo, *btnBarkodGirisi;
    QAction *ExcelDokumu1, *IrsaliyeYazdir1, *FaturaGecis1, *CariKart1, *StokKart1, *StokFiyatBilgi1, *KdvTevkifati1,
        *Maliyetler1, *KonsinyeListe1, *SeriNoTakip1, *RafKoduBakiye1, *AraToplamDegisim1, *ExcelFormDizayni1,
        *IrsDizayn1, *BarkodGirisi1;
    QLabel* imgFatura; // the invoice mark beside FISNO

    void MasterShow() override;
    void TabSheet1Show() override;
    // The direction of the header from its kind.
    void gCal();
    void detay_refresh() override;
    void faturaHesapla();
    void faturaIsareti();
    void btnSeriNoClick() override;

    // "Fatura Geçiş": the waybill into an invoice of its kind and the link, in one
    // transaction; the invoice form opens after the commit. Yes when invoiced.
    bool FaturaGecis1Click();

    // The Excel file's name by IRSDOCFMT.
    QString excelDosyaAdi() const;

    // One line of another document onto the waybill: the header aligned with the line's
    // header values, then the line appended, written through its rules and posted. The
    // header stays in edit for the caller's save.
    bool SatirEkleIrsaliye(const ConvertedLine& Satir);

protected:
    void dSetNewRecord() override;
    bool kontrolEdilsin() override;
    void belgeKontrolu() override;   // irsmBeforePost, checks 1-13
    void dSetBeforePost() override;  // irsmBeforePost, steps 14-23
    void dSetAfterPost() override;   // irsmAfterPost
    void silmeKontrolleri() override; // irsmBeforeDelete 1-2
    void silmeOncesi() override;      // irsmBeforeDelete 3-8
    void belgeyiSil(Database& db, double fisno) override;
    QString silmeBilgisi() const override;
    void dSetAfterDelete() override;
    void dSourceStateChange() override;

private:
    // "İrsaliye faturalaştırılmış iptal edilemez" when its invoice is there.
    void faturaliysaDur();
    void komutlariKur();
    bool m_hazir = false;
    bool m_kontrolEdildi = false; // the invoicing ran the save's checks before its transaction
};

// Opens the waybill form through its declaration: tur the kind text of new headers and of
// the list, filtre (with parametreler) the caller's condition, no one waybill shown alone,
// owner told on close; Setup sets the form's own fields before MasterShow. nullptr when the
// query dialog was cancelled.
Tfirsaliye* irsaliyeAc(const FormOptions& Options, const std::function<void(Tfirsaliye&)>& Setup = {});

// Opens the waybill form. Kind: the kind text of new headers and of the list; NewRecord:
// one new waybill; QueryDialog: the query dialog first (its cancel opens nothing, nullptr);
// Where: the caller's condition; ListHidden "1" hides the list; Owner: told on close.
Tfirsaliye* irsaliyeAc(const QString& Kind, bool NewRecord, bool QueryDialog, const QString& Where,
                       const QString& ListHidden, QWidget* Owner);

// The kind code the invoice of a waybill of this kind is opened with ("03" for "Alış",
// "07" for "İade alınan", "12" for "Numune çıkış" ...); "04" for a text that is no kind.
QString irsaliyeFaturaKodu(const QString& FisTuru);

// The name of a waybill's Excel file: by IRSDOCFMT "EVRAKNO" the document number,
// "KODU+EVRAKNO" the account code and the number, anything else the account code; always a
// plain base name.
QString irsaliyeDosyaAdi(const QString& Bicim, const QString& Kodu, const QString& EvrakNo);

// Declares the waybill form and installs irsaliyeAc behind its open-routine seam.
void declareIrsaliye();

} // namespace vx
