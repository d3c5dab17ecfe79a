#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// The service bonus codes (SERPRIMKOD): the kinds of service work for which technicians
// earn points. No rights module: every action is allowed.
class Tfservisprimkodlari : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfservisprimkodlari(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    // The code a typed-code opener hands in: the entry page on a new record holding it.
    QString VarsayilanKod;
    void MasterShow() override;
    void KodOnDegeri(const QString& kod);
};

// New-record flag, fixed condition, list option ("1" hides the list), code to prefill.
// `kod` is the new record's default, written when the record starts.
Tfservisprimkodlari* servisprimkodlariAc(const FormOptions& options = {});

void declareServisprimkodlari();

} // namespace vx
