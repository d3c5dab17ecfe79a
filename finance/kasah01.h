#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <memory>

class QAction;

namespace vx {

// What saving a cash movement of the form does with its kind: the side it sets ("" keeps
// the one entered) and whether an expense code is required or refused.
struct CashKindRule {
    QString side;
    bool expenseRequired = false;
    bool expenseRefused = false;
};
CashKindRule cashKindRule(const QString& IslemTur);

// "Kasa Hareketleri": cash receipts and payments typed in directly. Rows of other sources
// (bank slips, account movements, cheque slips) are listed but not changed here.
class Tfkasah01 : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfkasah01(QWidget* parent = nullptr);
    ~Tfkasah01() override;
    static const FormDeclaration& declaration();

    QAction *Yazdr1 = nullptr, *FiDizayn1 = nullptr;

    void MasterShow() override;
    void dSetTUTARChange();
    void Yazdr1Click();
    void FiDizayn1Click();
    void qryAfterOpen() override;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;

private:
    QString text(const char* field) const;
    double number(const char* field) const;
    void set(const char* field, const QVariant& v);
};

// Query screen first (cancelled: no form), a fixed condition; the user's authority codes
// and cash boxes limit the list.
Tfkasah01* kasah01Ac(bool SorguModu, const QString& SabitFiltre);
void declareKasah01();

} // namespace vx
