#pragma once
#include "core/dataset/rowstore.h"
#include "core/db/database.h"
#include "framework/mastdet2.h"

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>

namespace vx {

struct CiktiMotoru;
class DataSet;
class Database;
class TfBaseFormDBM;
class Query;

// Conditions joined with " and ", blank ones left out.
QString joinConditions(const QString& a, const QString& b);

// The first cash box of the session's user (KULLANHK), or of all (KASAM) for the
// administrator "99"; blank when there is none. Codes count in their order.
QString firstCashBox();

// The first authority code of the session's user (KULLANH), for a new record when
// parameter YETKIKODUOTM is "E"; blank otherwise.
QString firstAuthorityCode();

// A code that must exist (TfBelgeFormu::kodVarMi), a missing one refused with a silent abort.
void requireExistingCode(const QString& Table, const QString& Field, const QString& Code);

// The day of a date as either engine returns it (a date-time or its text); invalid for none.
QDate tarihDegeri(const QVariant& v);

// Replaces the dataset's rows with those of an executed query, each field from the column of
// its name (null where the query has none); `each` may adjust a row before it goes in. The
// dataset ends on its first row.
void sorguSatirlariniYukle(Query& q, DataSet& d, const std::function<void(DataRow&, Query&)>& each = {});

// The lines of a document kept in the memory table `satirlar`, read again while `yukleniyor`
// is set: a line being typed is dropped, the rows go, and while the header `baslik` shows a
// record the rows of `sql` come in with its `anahtar` bound as :NO (`each` as above).
void satirlariYenidenOku(DataSet& satirlar, bool& yukleniyor, const DataSet& baslik, const QString& anahtar,
                         const QString& sql, const std::function<void(DataRow&, Query&)>& each = {});

// One row of `table` from its column values, in their order; the names come from the program.
void insertRow(Database& db, const QString& table, const Params& values);

// A movement's period check on `tarih`, then its ledger voucher `fisNo` of the source `kaynak`
// ("B" bank, "E" cheque, "R" card slip): a refusal aborts.
void donemVeFisKontrolu(const QDateTime& tarih, const QString& kaynak, double fisNo);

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

// The finance documents' print engine: the layout printed with the datasets the output names,
// its account found by the output's key field.
const CiktiMotoru& finansCiktiMotoru();

// What the money vouchers and the card slip share: the lines held in memory, read again after a
// cancel, a delete and a committed save and as the entry page shows a stored record; and the
// header's log rows, "U" before an edit is saved, "I" once a new one is, "D" before the delete.
class FinansBelgeFormu : public Tfmastdet2i {
    Q_OBJECT
public:
    using Tfmastdet2i::Tfmastdet2i;
    void TabSheet1Show() override;

protected:
    bool yeniBelge = false; // set by the document's new record: the after-post copy "I"
    virtual void satirlariTekrarOku() = 0;
    virtual void belgeLogu(const QString& tur) = 0;
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
};

} // namespace vx
