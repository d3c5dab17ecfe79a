#pragma once
#include "ledger/ledgercodeform.h"

namespace vx {

// The chart of accounts: one account per record, the parent rules on every save, the
// delete refused while the account has lines, sub-accounts or a use in another table.
class TfMhHesPlan : public LedgerCodeForm {
    Q_OBJECT
public:
    explicit TfMhHesPlan(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QAction* Hesapzeti1 = nullptr;
    void MasterShow() override;
    // "Hesap Özeti" (F8): the account's monthly summary.
    void Hesapzeti1Click();

protected:
    void dSetBeforeDelete() override;
};

// The other tables that keep an account, in the order a delete checks them (after its
// lines and sub-accounts): "Hesap kodu kullanılmaktadır.\r\n" and the table's label.
const QList<DeleteGuard>& accountUseGuards();

// New-record mode, a fixed condition, the list hidden ("1"), the account code of a new record.
TfMhHesPlan* mhHesPlanAc(const FormOptions& options = {});

} // namespace vx
