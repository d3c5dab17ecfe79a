#pragma once
#include "ledger/kodtoplam.h"

#include <QDialog>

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
class TfMasrafDurumRap : public QDialog {
    Q_OBJECT
public:
    explicit TfMasrafDurumRap(QWidget* parent = nullptr);
    ~TfMasrafDurumRap() override;

    QToolButton* ToolButton1; // "       Tamam       "
    QToolButton* ToolButton2; // "Çıkış"
    TaComboEdit* aComboEdit1;
    TaComboEdit* aComboEdit2;
    TaDateEdit* aDateEdit1;
    TaDateEdit* aDateEdit2;
    QCheckBox* CheckBox1; // "Detay Rapor"
    QCheckBox* ozelfis;   // "Özel Fişler Görünsün"

    DataSet* rapor() const { return m_rapor.get(); }
    const MasrafDurumToplami& toplam() const { return m_toplam; }

    void FormShow();
    // Computes the result table.
    void Hesapla();
    void ToolButton1Click();
    void ToolButton2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<DataSet> m_rapor;
    MasrafDurumToplami m_toplam;
};

} // namespace vx
