#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// "Kasa Kartları": the cash boxes, each with its ledger account and cost centre.
class TfKasam : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfKasam(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString KasaKod; // a new card's code, from the opener
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
};

// New-record mode, a fixed condition, the list option ("1" hides the list), the code of a
// new cash box.
// `kod` is a new card's code, written by the card itself; the filter is narrowed to the
// user's authority.
TfKasam* kasamAc(const FormOptions& options = {});
void declareKasam();

} // namespace vx
