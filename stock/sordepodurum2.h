#pragma once
#include "stock/stokanalizformu.h"

namespace vx {

class TaComboEdit;

// Ranges are used when either end is filled, each end as typed.
struct DepoBakiyeSuzgeci {
    QString stokKod{};
    QString depo1{}, depo2{};
    QString stokGrup{}; // STOK.SGRUP1
    QString sevk1{}, sevk2{}; // ADRESKOD
    QString cari1{}, cari2{}; // KODU
};

// Per warehouse, item and account (MIKTAR × BCARPAN): GMIKTAR, CMIKTAR and BAKIYE, groups
// whose balance is not zero, ordered by warehouse and item.
StockReportSql depoBakiyeSorgusu(const DepoBakiyeSuzgeci& s);

inline constexpr auto kDepoBakiyeMusteriDizayn = "stokdepodurum2";

// "Depo Bakiye Listesi (Müşteri)", shown modally.
class TfSorDepoDurum2 : public StockQueryForm {
    Q_OBJECT
public:
    explicit TfSorDepoDurum2(QWidget* parent = nullptr);
    ~TfSorDepoDurum2() override;

    TaComboEdit* Edit1;              // "Stok Kodu"
    TaComboEdit *edit5, *edit6;      // "Depo kod"
    TaComboEdit* Edit7;              // "Stok Gr.Kodu"
    TaComboEdit *edSevk1, *edSevk2;  // "Sevk Yeri"
    TaComboEdit *edCari1, *edCari2;  // "Cari Kodu"
    DataSet* sqlDepo() const { return m_rapor.get(); }

    void FormShow();
    DepoBakiyeSuzgeci suzgec() const;
    void DepoBakiyeSorgula();
    void ToolButton3Click() override;

private:
    std::unique_ptr<DataSet> m_rapor;
};

// The form while SorDepoDurum2Ac shows it.
extern TfSorDepoDurum2* fSorDepoDurum2;
void SorDepoDurum2Ac();

} // namespace vx
