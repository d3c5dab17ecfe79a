#pragma once
#include "ledger/mhdefterortak.h"

class QLineEdit;

namespace vx {

class Database;

// The last journal number given and the date of its voucher.
struct SonYevmiye {
    double No = 0;
    QDate Tarih; // 1 January of the working year when no voucher is numbered
};
SonYevmiye sonYevmiyeOku(Database& db);

enum class YevmiyeNoSonucu { Tamam, Mevcut };

// Numbers the vouchers dated in the range (every type) first, first + 1 ... by date, then
// voucher number, in one transaction under the voucher-write lock. Refused, changing
// nothing, when a voucher already holds the first number or a voucher outside the range
// holds any number of the run. Any failure leaves every number as it was.
YevmiyeNoSonucu yevmiyeNoVer(Database& db, const QDate& bas, const QDate& bit, double ilk);

// "Yevmiye Madde Numarası".
class TfmhYevmiyeNo_Ver : public TfmhDefterSorgu {
    Q_OBJECT
public:
    explicit TfmhYevmiyeNo_Ver(QWidget* parent = nullptr);

    TaDateEdit* aDateEdit3; // "Son Yevmiye Tarihi", read-only
    QLineEdit* Edit1;       // "Son Yevmiye No"
    QLineEdit* Edit2;       // "İlk Yevmiye No"

    void FormShow() override;
    void BitBtn1Click() override { ToolButton2Click(); }
    void ToolButton2Click(); // numbers
    void ToolButton4Click(); // closes with cancel
};

// Shows the numbering modally and frees it.
void mhYevmiyeNo_VerAc();

} // namespace vx
