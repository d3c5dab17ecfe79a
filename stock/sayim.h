#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "stock/sayimislem.h"

#include <QStringList>

#include <cmath>
#include <limits>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class TaCalcEdit;
class TaComboEdit;

// "Sayım Bilgi Giriş": a stock count of one depot, its header in SAYIMM and its lines
// (counted quantity, book balance and difference per item and shelf) in memory, written back
// as a whole at every save.
class Tfsayim : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit Tfsayim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet SAYIMM;
    QueryDataSet depo;
    SayimSatirlari sayim;
    DataSet& tmpTopSerino;

    // The entry panel
    QGroupBox* pnlSayimGiris;
    QLineEdit* edtBarkod;
    TaComboEdit* edtStokKodu;
    TaComboEdit* edtRafKodu;
    TaCalcEdit* edtSayilan;
    QLabel* lblBakiye;
    QLabel* lblFark;
    QPushButton* btnEkle;
    QToolButton* btnSeriNo;

    // "İşlemler"
    QAction *Saylmayanlar1, *Bakiyelisaylmayanlarraporu1, *SaymRaporu1, *SaymRaporuExcel1,
        *Saylmayanlar0bakiyeolarakgetir1, *SaymKabul1, *xtdosyasaktar1, *Pdldosyasaktar1, *PdlDosyaSil1;

    void MasterShow() override;
    void TabSheet1Show() override;
    SayimBasligi baslik() const;

    void edtBarkodExit();
    void edtStokKoduChange();
    // Leaving "Raf Kodu": false when the shelf was refused.
    bool edtRafKoduExit();
    void bakiyeFarkGoster();
    void btnEkleClick();
    void btnSeriNoClick();
    void DBGrid2EditButtonClick(const QString& alan);

    void SaymKabul1Click();
    void Saylmayanlar1Click();
    void Bakiyelisaylmayanlarraporu1Click();
    void SaymRaporu1Click();
    void SaymRaporuExcel1Click();
    void Saylmayanlar0bakiyeolarakgetir1Click();
    void Pdldosyasaktar1Click();
    void xtdosyasaktar1Click();
    void PdlDosyaSil1Click();
    // The record loop of both imports over a record file.
    void kayitlariAktar(const QStringList& kayitlar, const QString& alanTanimi);

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;
    bool FormClose() override;

private:
    void lotNoGizle();
    void raporYazdir(const QString& kod, const QString& baslik, DataSet& veri);
    double m_bakiye = std::numeric_limits<double>::quiet_NaN();
    SatirKaynagiBirakilir m_satirKaynagi{dSourceh}; // the last member
};

Tfsayim* sayimAc();

void declareSayim();

} // namespace vx
