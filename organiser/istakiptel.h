#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QDateTime>
#include <QPointer>

namespace vx {

// Phone notes (ISTAKIPTEL): a call taken for an employee.
class TfIstakipTel : public TfKodKarti {
    Q_OBJECT
public:
    explicit TfIstakipTel(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet istakiptel;
    // Kept, never called back.
    QPointer<QWidget> Sahip;

    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;

private:
    QDateTime SilinenTarih; // the date of the row being deleted
};

// The phone-note form; `owner` is the caller. No authority filter.
TfIstakipTel* istakiptelAc(const FormOptions& options = {});

// The form in the form registry (menu "3010").
void declareIstakipTel();

} // namespace vx
