#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>

namespace vx {

// Tasks (ISTAKIP): work one employee gives another, with its account, dates, result,
// state and the giver's and receiver's alarms, which the reminder generator reads.
class Tfistakip : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfistakip(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet istakip;

    // Set by the open routine before MasterShow
    QPointer<QWidget> Sahip;
    double SahipRefNo = 0; // the meeting's or action's number; 0 when none
    // The task saved last in new-record mode or under a fixed condition; 0 when none.
    double SonKayitNo = 0;

    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;
    bool FormClose() override;

private:
    QString text(const char* field) const;
    void set(const char* field, const QVariant& v);
    void sahibeBildir();
};

// The task form: the fixed condition is joined with the user's authority filter; `owner`
// is the caller, `ek` "SahipRefNo" the caller's meeting or action number.
Tfistakip* istakipAc(const FormOptions& options = {});

// The form in the form registry (menu "3009").
void declareIstakip();

} // namespace vx
