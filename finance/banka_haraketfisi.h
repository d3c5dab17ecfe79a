#pragma once
#include "finance/moneyvoucher.h"

namespace vx {

// "Banka Haraket Fişi": several bank movements under one header; each line is a BANKAH
// row with its account and cash rows, written again at every save of the voucher.
class Tfbanka_haraketfisi : public MoneyVoucherForm {
    Q_OBJECT
public:
    explicit Tfbanka_haraketfisi(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet& bankaharm; // the header
    DataSet& bankah;         // the lines

    QAction* BankaKarti1 = nullptr;

    void MasterShow() override;
    void BankaKarti1Click();

protected:
    QString fisKartKodu() const override;
    void lineNewRecord() override;              // bankahNewRecord
    void lineFieldChanged(const QString& field) override;
    void lineBeforePost() override;             // bankahBeforePost
    void saveQuestions() override;              // bankaharmBeforePost, its checks
    void dSetBeforePost() override;             // bankaharmBeforePost, its writes
    void deleteQuestions() override;
    void dSetBeforeDelete() override;           // bankaharmBeforeDelete

private:
    bool eksikSatir() const; // a line without its currency, amounts, date or kind
};

// New-record mode, the query dialog first, a fixed condition, the list option, the owner.
Tfbanka_haraketfisi* banka_haraketfisiAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                         const QString& ListeGizle, QWidget* Sahip);
void declareBankaHaraketFisi();

} // namespace vx
