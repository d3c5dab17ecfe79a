#pragma once
#include "finance/moneyvoucher.h"

namespace vx {

// "Cari Hareket Fişi": several account movements under one header; each line is a CARIHAR
// row, a cash line also a KASAH row; the lines are written again, under new numbers, at
// every save of the voucher.
class Tfcaritopluhareket : public MoneyVoucherForm {
    Q_OBJECT
public:
    explicit Tfcaritopluhareket(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet& cariharm; // the header
    DataSet& carihar;       // the lines

    void MasterShow() override;
    void cariharCEVRAKChange();

protected:
    QString fisKartKodu() const override;
    void addLineDisplayFields() override;
    void lineNewRecord() override;              // cariharNewRecord
    void lineFieldChanged(const QString& field) override;
    void lineBeforePost() override;             // cariharBeforePost
    void saveQuestions() override;              // cariharmBeforePost, its checks
    void dSetBeforePost() override;             // cariharmBeforePost, its writes
    void deleteQuestions() override;
    void dSetBeforeDelete() override;           // cariharmBeforeDelete
};

// The sums of a transfer voucher's debit and credit lines are equal to the money decimals.
bool borcAlacakEsit(double Borc, double Alacak);

// New-record mode, the query dialog first, a fixed condition, the list option, the owner.
Tfcaritopluhareket* caritopluhareketAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                       const QString& ListeGizle, QWidget* Sahip);
void declareCaritopluhareket();

} // namespace vx
