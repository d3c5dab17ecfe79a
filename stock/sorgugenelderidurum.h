#pragma once
#include "stock/stokanalizformu.h"

namespace vx {

class QueryDataSet;
class TaComboEdit;

// The item range (used when either end is filled, each end as typed) and the card kind.
struct GenelDepoDurumSuzgeci {
    QString stokKod1, stokKod2, stokTipi;
};

// One row per stock card: in and out (MIKTAR × BCARPAN) per warehouse kind (DEPO.YER "D",
// "U", "F", "I" in MIKTAR1G/C … MIKTAR4G/C, empty without lines), the net per kind (DEPO,
// URETIM, FASON, ISKARTA) and their TOPLAM.
StockReportSql genelDepoDurumSorgusu(const GenelDepoDurumSuzgeci& s);

inline constexpr auto kGenelDepoDurumDizayn = "geneldepodurum";

// "Genel Depo Durum Raporu".
class Tfsdepodurum : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfsdepodurum(QWidget* parent = nullptr);
    ~Tfsdepodurum() override;

    TaComboEdit *Edit1, *Edit2; // "Stok Kodu" from, to
    TaComboEdit* Edit3;         // "Stok Tipi"
    QueryDataSet* rapor() const { return m_rapor.get(); }

    void FormShow();
    GenelDepoDurumSuzgeci suzgec() const;
    void ToolButton3Click() override;

private:
    std::unique_ptr<QueryDataSet> m_rapor;
};

} // namespace vx
