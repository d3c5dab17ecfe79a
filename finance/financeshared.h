#pragma once
#include "core/dataset/datasource.h"
#include "core/dataset/rowstore.h"
#include "core/db/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>

namespace vx {

class DataSet;
class Database;
class TfBaseFormDBM;
class Query;

// The lines `satirlar` behind a document's lines source `kaynak` while this lives: a member
// declared after the lines, so that the source lets them go before they are destroyed.
class SatirKaynagi {
public:
    SatirKaynagi(DataSource& kaynak, DataSet& satirlar) : m_kaynak(kaynak) { kaynak.setDataSet(&satirlar); }
    ~SatirKaynagi() { m_kaynak.setDataSet(nullptr); }
    SatirKaynagi(const SatirKaynagi&) = delete;
    SatirKaynagi& operator=(const SatirKaynagi&) = delete;

private:
    DataSource& m_kaynak;
};

// Conditions joined with " and ", blank ones left out.
QString joinConditions(const QString& a, const QString& b);

// The first cash box of the session's user (KULLANHK), or of all (KASAM) for the
// administrator "99"; blank when there is none. Codes count in their order.
QString firstCashBox();

// The first authority code of the session's user (KULLANH), for a new record when
// parameter YETKIKODUOTM is "E"; blank otherwise.
QString firstAuthorityCode();

// A must-exist code check (u4KodKontrol mode "0", within `Condition` of `ConditionValue`): a
// blank code passes, a missing one is offered as a new record; false when it is still missing.
bool kodVar(const QString& Table, const QString& Field, const QString& Code, const QString& Condition = {},
            const QString& ConditionValue = {});
// The same check, a missing code refused with a silent abort.
void requireExistingCode(const QString& Table, const QString& Field, const QString& Code);

// The day of a date as either engine returns it (a date-time or its text); invalid for none.
QDate tarihDegeri(const QVariant& v);

// Replaces the dataset's rows with those of an executed query, each field from the column of
// its name (null where the query has none); `each` may adjust a row before it goes in. The
// dataset ends on its first row.
void sorguSatirlariniYukle(Query& q, DataSet& d, const std::function<void(DataRow&, Query&)>& each = {});

// One row of `table` from its column values, in their order; the names come from the program.
void insertRow(Database& db, const QString& table, const Params& values);

// A ledger account that must exist in the chart of accounts and be a posting account.
void checkLedgerAccount(const QString& HesapKodu);

// Points the entry page's authority-code edit (and its cash-box edit when asked) at the
// codes the user holds.
void pointAuthorityLookups(TfBaseFormDBM& form, bool cashBoxToo);

// The entry page's edits of key numbers show whole numbers.
void wholeNumberEdits(TfBaseFormDBM& form, std::initializer_list<const char*> fields);

// Shows the entry page's pop-up button once its menu has entries.
void showOperationsButton(TfBaseFormDBM& form);

// A refusal: the warning (caption "Uyarı"), then the silent abort.
[[noreturn]] void refuseSave(const QString& message);
// The value is one of the codes.
bool isOneOf(const QString& value, std::initializer_list<const char*> codes);

// The display columns of a movement: the account's name FIRMA (KART by KODU) and, when
// asked, the project's name PRJKOD (TEKPROJE by PRJNO), read for the row shown only; `more`
// fills the form's other calculated columns.
void addNameColumns(DataSet& d, Database& db, int firmaWidth, bool project,
                    std::function<void(DataSet&)> more = {});

} // namespace vx
