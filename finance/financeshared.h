#pragma once
#include <QString>

namespace vx {

class DataSet;
class TfBaseFormDBM;

// Conditions joined with " and ", blank ones left out.
QString joinConditions(const QString& a, const QString& b);

// The first cash box of the session's user (KULLANHK), or of all (KASAM) for the
// administrator "99"; blank when there is none. Codes count in their order.
QString firstCashBox();

// The first authority code of the session's user (KULLANH), for a new record when
// parameter YETKIKODUOTM is "E"; blank otherwise.
QString firstAuthorityCode();

// A must-exist code check (u4KodKontrol mode "0"): a blank code passes, a missing one is
// offered as a new record and refused with a silent abort.
void requireExistingCode(const QString& Table, const QString& Field, const QString& Code);

// A ledger account that must exist in the chart of accounts and be a posting account.
void checkLedgerAccount(const QString& HesapKodu);

// Points the entry page's authority-code edit (and its cash-box edit when asked) at the
// codes the user holds.
void pointAuthorityLookups(TfBaseFormDBM& form, bool cashBoxToo);

// Shows the entry page's pop-up button once its menu has entries.
void showOperationsButton(TfBaseFormDBM& form);

} // namespace vx
