#pragma once
#include "core/dataset/dataset.h"
#include "core/u4liste.h"
#include "framework/reportform.h"
#include "ledger/integrationrun.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TaDateEdit;

// "Muhasebe Entegrasyon": the unposted movements of one source listed for a month, ticked
// or unticked, and posted into ledger vouchers by the source's rule.
class TfmhEntegrasyon : public ReportForm {
    Q_OBJECT
public:
    TfmhEntegrasyon(int kaynak, QWidget* parent = nullptr);
    ~TfmhEntegrasyon() override;

    IntegrationRun& calisma() { return *m_run; }

    QLabel* Label5; // the source's caption
    TaDateEdit* aDateEdit1;
    TaDateEdit* aDateEdit2;
    QComboBox* cmbGrup;
    QComboBox* cmbSatir;
    QComboBox* cmbDoviz;
    QPushButton* btnlistele;
    QPushButton* btnfisolustur;
    DataGrid* cxGrid3;    // messages
    QTabWidget* PageControl1;
    DataGrid* cxGrid_Ent; // the listing (qchM)
    DataGrid* cxGrid1;    // warnings
    DataGrid* cxGridm;    // working headers, on the hidden page "Muh.Fiş"
    DataGrid* cxGridh;    // working lines
    QToolButton *ToolButton5, *ToolButton3, *ToolButton7, *ToolButton1, *ToolButton6, *ToolButton8;

    // What the grids show of the working sets.
    DataSet tmpFism, tmpFish, tmpUyari, tmpMesaj;

    void mastershow();
    void btnlisteleClick();
    void mhListe_Refresh();
    void btnfisolusturClick();
    void cxGrid_EntDBTableView1DblClick();
    void cxGridDBTableView1DblClick();
    void TopluSec(const QString& sec);
    void ToolButton5Click() { TopluSec(QStringLiteral("E")); }
    void ToolButton3Click() { TopluSec(QStringLiteral("H")); }
    void ToolButton7Click(); // Excel (Liste)
    void ToolButton1Click(); // Excel (Uyarı)
    void ToolButton6Click(); // Excel (Mesaj)
    void ToolButton8Click(); // Çıkış

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void calismaGoster(); // the working sets into their grids
    void excel(DataGrid* grid);
    std::unique_ptr<IntegrationRun> m_run;
};

// Shows an integration statement's rows in a grid: the fixed columns, then the columns of
// the list layout (every column of the statement without one); keys as whole numbers.
void entegrasyonListesiGoster(DataGrid& grid, DataSet& d, const QString& liste, const QString& tablo, GridDef onde);

// Opens the integration screen for a source (0 to 6).
TfmhEntegrasyon* mhEntegrasyonAc(int Kaynak);

} // namespace vx
