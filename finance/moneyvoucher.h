#pragma once
#include "core/dataset/dbdataset.h"
#include "finance/financeshared.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QSet>

#include <memory>

class QAction;

namespace vx {

// Where a money voucher keeps itself: its header table and key, the counter of its
// numbers, the movement table its lines are rows of, the line key and the grid's layout;
// the save's refusal of a voucher without lines.
struct VoucherTables {
    QString header, headerKey, counter, lines, lineKey, lineLayout, printLayout, noLines;
};

// What the bank voucher and the current-account voucher share: a header whose type is
// chosen when it starts, and lines held in memory as rows of a movement table with a debit
// and a credit column; the lines are written with the header and read back after.
class MoneyVoucherForm : public FinansBelgeFormu {
    Q_OBJECT
public:
    MoneyVoucherForm(QWidget* parent, const FormDeclaration& declaration, VoucherTables tables);

    TableDataSet fism;  // the header
    DataSet fish;       // the lines
    SatirKaynagi satirKaynagi{dSourceh, fish};
    QString FisTuru;    // the voucher's type
    bool Yukleniyor = false; // silences the line rules
    QAction *FisBasimi1 = nullptr, *FisDizayni1 = nullptr, *CariKart1 = nullptr;
    // "Fiş Basımı" and "Fiş Dizaynı": the lines as detail, the header as master, every account
    // keyed by KODU at fisKartKodu(); the design gets the line's project.
    QueryDataSet kart;
    BelgeCiktilari cikti;

    void MasterShow() override;
    // Reads the voucher's lines from the database into the memory table.
    void Data2Temp();
    void btnyeniClick() override;
    double fisNo() const;

protected:
    // The header's checks both vouchers make, the line being edited posted.
    void saveQuestions() override;
    void dSetNewRecord() override;
    void deleteQuestions() override; // not while the voucher is being edited
    void satirlariTekrarOku() override { Data2Temp(); }
    void belgeLogu(const QString& tur) override;

    // The code the printed voucher's account data stands at: the current line's.
    virtual QString fisKartKodu() const = 0;
    // Display columns of the lines, made before the memory table opens.
    virtual void addLineDisplayFields() {}
    // The form's own line rules.
    virtual void lineNewRecord() = 0;
    // A value typed into a line (not while the lines load).
    virtual void lineFieldChanged(const QString& field) = 0;
    virtual void lineBeforePost() = 0;

    // The code checks both vouchers make on a line's cash box, expense, special code and
    // project; false for another field.
    bool commonLineCodeCheck(const QString& field);
    // A code typed into a line must exist (a new card is offered); a missing one is cleared.
    void lineCodeCheck(const char* field, const QString& table, const QString& key, const QString& condition = {},
                       const QString& conditionValue = {});
    // A check of a line's code run once per save and code: `run` refuses or aborts on a bad
    // code; a code that passed is not looked up again for the voucher's other lines.
    template <class Check>
    void onceForCode(const char* check, const QString& code, Check run)
    {
        const QString key = QLatin1String(check) + u'\x1f' + code;
        if (m_gecenKodlar.contains(key)) return;
        run();
        m_gecenKodlar.insert(key);
    }
    bool lineBlank(const char* field) const { return satirMetni(field).trimmed().isEmpty(); }
    // The log row of a deleted line: `label` and its `code`, its `date`, its amount.
    void lineDeleted(const QVariantMap& line, const QString& label, const char* code, const char* date);
    // "Cari Kart": the current line's account.
    void CariKart1Click();

private:
    bool evrakNoKullanilmis() const; // a filled EVRAKNO that another voucher of the table has
    VoucherTables m_tables;
    QString m_secilenTur;
    std::unique_ptr<QueryDataSet> m_turler;
    QSet<QString> m_gecenKodlar; // codes this save has checked
};

} // namespace vx
