#pragma once
#include "core/dataset/dataset.h"
#include "finance/cekportfoy.h"
#include "stock/stoksorguliste.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vx {

class QueryPanel;
class TaComboEdit;
class TaDateEdit;
struct RaporYazdirIstegi;

// The position drop-down of the cheque lists: no entry chosen at first; Delete clears it.
QComboBox* cekPozisyonKutusu(QueryPanel* panel, bool tamami);

// "Çek Listesi": one row per cheque card in a due-date range with its position, the account
// that gave it, the one it was endorsed to and the bank it went to for collection, printed
// with the totals of the four currencies.
class Tfsormuscek : public QWidget {
    Q_OBJECT
public:
    explicit Tfsormuscek(QWidget* parent = nullptr);
    ~Tfsormuscek() override;

    QToolButton* ToolButton3; // "     &Liste     "
    QToolButton* ToolButton4; // "Çı&kış"
    QueryPanel* panel;
    TaDateEdit *edVade1, *edVade2;
    QComboBox* cbFirCek;   // "Müşteri/Firma Çeki"
    QComboBox* cbPozisyon; // "Pozisyonu"
    QLineEdit* edPortfoy;  // "Pörtföy No"
    TaComboEdit *edCekiVeren, *edCiroEdilen, *edTakasBanka;

    DataSet temp;      // the rows of the run
    CekListesi toplam; // their currency totals

    void FormShow();
    void ToolButton3Click();
    void ToolButton4Click();
    bool FormKeyDown(QKeyEvent* e);
    void FormClose();
    void sorguac();
    void tempac();
    void tempsil();
    // What the report engine is handed for the rows and totals of the run.
    RaporYazdirIstegi raporIstegi();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CekListesiSorgu m_sorgu;
    bool m_gosterildi = false;
};

// "Çek Hareket Listesi": every status movement with its card, slip, account and bank.
class Tfsormusceklst : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfsormusceklst(QWidget* parent = nullptr);

    TaDateEdit *edVade1, *edVade2;
    QComboBox* cbFirCek;
    QComboBox* cbPozisyon; // with "Tamamı"
    QLineEdit* edPortfoy;
    TaComboEdit *edCariKod, *edBankaKod;

    void mastershow();
    void sorguac();
    void tbRapor1Click() override;
    void tbRapor2Click();
    void ToolButton5Click();

protected:
    void SorguAc() override { sorguac(); }
};

Tfsormusceklst* sormusceklstAc();

void declareCekListeleri();

} // namespace vx
