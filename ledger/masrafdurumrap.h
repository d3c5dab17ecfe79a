#pragma once
#include "ledger/kodtoplam.h"

#include "ledger/ledgerrapordiyalog.h"

#include <memory>

class QCheckBox;
class QToolButton;

namespace vx {

class DataSet;
class TaComboEdit;
class TaDateEdit;

// The totals of "Toplam :": the main cost centres of the result only, so nothing counts twice.
struct MasrafDurumToplami {
    double borc = 0, alacak = 0, bbak = 0, abak = 0;
};

// "Masraf Merkezi Durum Raporu": each cost centre's debit, credit and balance, printed.
class TfMasrafDurumRap : public LedgerRaporDiyalogu {
    Q_OBJECT
public:
    explicit TfMasrafDurumRap(QWidget* parent = nullptr);
    ~TfMasrafDurumRap() override;

    TaComboEdit* aComboEdit1;
    TaComboEdit* aComboEdit2;
    QCheckBox* CheckBox1; // "Detay Rapor"
    QCheckBox* ozelfis;   // "Özel Fişler Görünsün"

    DataSet* rapor() const { return m_rapor.get(); }
    const MasrafDurumToplami& toplam() const { return m_toplam; }

    // Computes the result table.
    void Hesapla();
    void ToolButton1Click() override;

private:
    std::unique_ptr<DataSet> m_rapor;
    MasrafDurumToplami m_toplam;
};

} // namespace vx
