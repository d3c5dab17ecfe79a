#pragma once
#include "accounts/freecondition.h"
#include "core/queryfilter.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <array>

class QComboBox;

namespace vx {

class Database;
class TaCalcEdit;
class TaComboEdit;
class TaDateEdit;

// The filters of the account balance screens. `A` is CARIHAR and `B` is KART in the
// statements they build; every end left blank adds nothing.
struct BalanceQuery {
    QDate from, to;                 // movement dates, both days included
    QDate vadeFrom, vadeTo;         // due dates, both days included
    QString koduFrom, koduTo;       // account code
    QString dovkod;                 // the movement's currency
    QString okod1, okod2, okod3;    // the account's special codes
    QString chOzelkod;              // the movement's special code
    QString grkodFrom, grkodTo;     // the account's group
    std::array<FreeCondition, 3> free; // on KART columns
    double minimum = 0;             // smallest absolute local-currency balance
    QString side;                   // "B" debit balances, "A" credit balances, else both
    QString bakiyesiz = QStringLiteral("H"); // "H" leaves out zero balances
};

// The conditions of `q` in their fixed order: movement dates, due dates, account codes,
// currency, special codes 1-3, movement special code, group range, free conditions 1-3.
QueryFilter balanceConditions(Database& db, const BalanceQuery& q);
// Yes when a condition of `q` is on the account card (B), not on the movements alone.
bool balanceNeedsCard(const BalanceQuery& q);

// The query panel both balance screens carry; `currency` adds "Döv.Kodu", `dueDates` "Vade".
class BalanceQueryPanel : public QWidget {
    Q_OBJECT
public:
    BalanceQueryPanel(Database& db, bool currency, bool dueDates, QWidget* parent = nullptr);

    TaDateEdit *aDateEdit1, *aDateEdit2;
    TaDateEdit *aDateEdit3 = nullptr, *aDateEdit4 = nullptr;
    TaComboEdit *Edit1, *Edit2;
    TaComboEdit* Edit7 = nullptr;
    TaComboEdit *Edit3, *Edit4, *Edit5;
    TaComboEdit* edtcharokod;
    TaComboEdit *edtGrupKod, *edtGrupKod2;
    QComboBox *fldname, *fldname2, *fldname3;
    QComboBox *fldsign, *fldsign2, *fldsign3;
    TaComboEdit *Edit27, *Edit28, *Edit29;
    TaCalcEdit* aCalcEdit1;
    TaComboEdit* Edit6; // [B/A/ ]
    TaComboEdit* Edit8; // [E/H]

    // The column combos refilled from the dictionary and put on their starting names.
    void fillFields();
    BalanceQuery query() const;

private:
    Database& m_db;
};

} // namespace vx
