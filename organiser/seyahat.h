#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

class TDokYonet;

// What the trip register and the document log share: the account's name read by key,
// a page "Kayıt Bilgileri" from a second screen design, the document number completed
// from a typed prefix, the record stamps and the audit row of a delete.
class OfficeRegisterForm : public TfBaseFormDBM {
    Q_OBJECT
public:
    OfficeRegisterForm(QWidget* parent, const QString& stampScreen);

    QWidget* tsKayitBilgileri;
    QueryDataSet firma; // the account of the record, read by its code

    // The prefix rule of EVRAKNO: a trimmed text ending in "-" (shorter than the field)
    // becomes that prefix + the next running number of the table.
    void EVRAKNOChange(Field& f);
    QString text(const char* field) const;
    double number(const char* field) const;

protected:
    // Fields, the FIRMA column and the stamp page; before the base's MasterShow.
    void prepareRegister();
    // The handlers bound to the fields; after the base's MasterShow.
    void bindRegister();
    void firmaRefresh();
    // Inside the save's transaction: a number completed from a prefix and taken by
    // another user meanwhile is drawn anew; then the stamps.
    void checkCompletedNumber();
    void stampRecord();
    // The audit row of a deleted record: kind "D", condition "REFNO=<number>".
    void auditDelete(const QString& text);
    static QString dateText(const Field& f);

    void dSetNewRecord() override;
    void dSetAfterCancel() override;

private:
    QString m_stampScreen;
    QString m_prefix;    // the prefix that completed the number on screen
    QString m_completed; // that number
    bool m_bound = false;
};

// "Seyahat Takibi": business trips (SEYAHAT) with their costs, earnings and documents.
class Tfseyahat : public OfficeRegisterForm {
    Q_OBJECT
public:
    explicit Tfseyahat(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QWidget* tsDokYonet;
    TDokYonet* DokYonet1;

    void MasterShow() override;
    void TabSheet1Show() override;
    // TOPTUTAR and KAZANC from the four costs and the days.
    void tutarChange(Field& f);
    void belge_refresh();

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    void dSetAfterCancel() override;

private:
    bool m_ready = false;
};

Tfseyahat* seyahatAc();
void declareSeyahat();

} // namespace vx
