#pragma once
#include <QString>

class QWidget;

namespace vx {

// What a bank movement kind (BANKAH.ISLEMTUR) means: its side, its book and which of the
// account, counter-account, expense and cash-box columns the bank slip wants filled.
struct BankKind {
    QString side;  // BA: "B" money in, "A" money out; empty for an unknown kind
    QString book;  // HESTUR
    QString label; // the statement's label
    QString defaultText; // the description of an empty one (card kinds only)
};
BankKind bankKind(const QString& IslemTur);

// Refuses the kinds other documents own: cheque collections and card purchases and sales.
void refuseForeignBankKinds(const QString& IslemTur);

// The column rules that the bank slip and the bank voucher line share, each a message
// and a silent abort: an account code only on transfers to or from accounts (required on
// "35" and "36"), an expense code only on "36", "39" and "41", the account's currency.
void checkBankAccountColumn(const QString& IslemTur, const QString& Kodu);
void checkBankExpenseColumn(const QString& IslemTur, const QString& MasKod);
void checkBankCurrency(const QString& BKodu, const QString& DovKod);

// A code that a must-exist check needs in its table: the expense code of a movement.
void checkExpenseCode(const QString& MasKod);

// The card of a bank account of a movement (its own kind, query mode, the list hidden),
// and the card of its current account; nothing for a blank code.
void openBankCard(const QString& BKodu);
void openAccountCard(const QString& Kodu, QWidget* Sahip);

} // namespace vx
