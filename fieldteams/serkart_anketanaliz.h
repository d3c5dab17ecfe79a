#pragma once
#include "core/dataset/dataset.h"
#include "fieldteams/anketanaliz.h"
#include "framework/reportform.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace vx {

class DataGrid;
class TaComboEdit;
struct RaporYazdirIstegi;

// The printed report card: its datasets, the charts as pictures, the heading, the period and
// the labels of the scope as parameters.
class AnketKarneBaskisi {
public:
    AnketKarneBaskisi(const AnketAnalizKriter& k, const AnketAnalizi& a);
    RaporYazdirIstegi istek() const;
    DataSet genel, trend, teknisyen, soru, soruTrend, baslik;

private:
    const AnketAnalizKriter& m_k;
    const AnketAnalizi& m_a;
};

// A trend as a chart picture (PNG): the score and the running average by service month.
QByteArray anketTrendGrafigi(const QList<AnketTrendSatiri>& Satirlar, const QString& Baslik);

// "Anket İstatistikleri": the survey report card of a scope.
class Tfserkart_anketanaliz : public ReportForm {
    Q_OBJECT
public:
    explicit Tfserkart_anketanaliz(QWidget* parent = nullptr);

    bool YetkiliServisModu = false;

    QToolButton *btnRapor, *btnMail, *BtnExcel, *btnCikis;
    QRadioButton *rdbtnTurkiye, *rdbtnBolge, *rdbtnSehir, *rdbtnSSorumlu, *rdbtnYetSer, *rdbtnTeknisyen;
    TaComboEdit *edtBolge, *edtSehir, *edtSSorumlu, *edtYetSer, *edtTeknisyen;
    QRadioButton *rdKarne, *rdRapor; // "Rapor Tipi"
    QDateEdit *edtDonemTar1, *edtDonemTar2;
    TaComboEdit* EdtSoruFormNo;
    QWidget* pnlSorular;
    DataGrid* cxGridPersonel; // the technicians' scores, exported to Excel
    DataSet qry33;

    struct SoruSatiri {
        int SiraNo;
        QString Soru;
        QCheckBox *Goster, *Trend;
    };
    QList<SoruSatiri> Sorular;

    void MasterShow();
    AnketKapsam kapsam() const;
    AnketAnalizKriter kriter() const;

    void rdbtnTurkiyeClick();
    void rdbtnBolgeClick();
    void rdbtnSehirClick();
    void rdbtnSSorumluClick();
    void rdbtnYetSerClick();
    void rdbtnTeknisyenClick();
    void rdgrpRaporTipClick();
    void edtDonemTar2Change();
    void EdtSoruFormNoChange();
    void btnRaporClick();
    void btnMailClick();
    void BtnExcelClick();
    void btnCikisClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void kapsamSec(QRadioButton* r);
    AnketAnalizi yap();
    QGridLayout* m_kapsamGrid = nullptr;
    QVBoxLayout* m_sorular = nullptr;
};

Tfserkart_anketanaliz* serkart_anketanalizAc(bool YetkiliServisModu, const QString& YetkiliServisKodu);

} // namespace vx
