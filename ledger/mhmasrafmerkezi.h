#pragma once
#include "ledger/ledgercodeform.h"

namespace vx {

// "Masraf Merkezi": the cost centres, a dotted tree like the chart of accounts.
class TfmhMasrafMerkezi : public LedgerCodeForm {
    Q_OBJECT
public:
    explicit TfmhMasrafMerkezi(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QAction* MasrafMerkezi1 = nullptr;
    QAction* Hesapzeti1 = nullptr;
    void MasterShow() override;
    // "Ekstre": the cost-centre statement dialog.
    void MasrafMerkezi1Click();
    // "Hesap Özeti": the cost centre's monthly summary.
    void Hesapzeti1Click();

protected:
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

// New-record mode, a fixed condition, the list hidden ("1"), the code of a new record.
TfmhMasrafMerkezi* mhMasrafMerkeziAc(const FormOptions& options = {});

} // namespace vx
