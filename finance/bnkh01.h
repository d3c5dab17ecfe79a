#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

class QAction;

namespace vx {

// "Banka Hareketleri": single bank movements typed in one by one (deposits and withdrawals
// against a cash box, transfers, account transfers, opening rows, charges and income);
// in credit-card mode the card movements "44" to "47". Saving writes the account, cash
// and counter rows the movement mirrors, in the save's transaction.
class Tfbnkh01 : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfbnkh01(QWidget* parent = nullptr);
    ~Tfbnkh01() override;
    static const FormDeclaration& declaration();

    TableDataSet bankah;
    int KrediKartiModu = 0; // 1: the credit-card movements
    bool YeniKayit = false; // the after-post copy "I"
    QString KarsiDovKod;    // the counter account's currency of a validated transfer

    QAction *CariKart1 = nullptr, *BankaKart1 = nullptr;

    void MasterShow() override;
    void bankahTUTARChange();
    void CariKart1Click();
    void BankaKart1Click();

protected:
    void dSetNewRecord() override; // bankahNewRecord
    void dSetBeforeEdit() override;
    void saveQuestions() override;
    void dSetBeforePost() override; // bankahBeforePost, its writing steps
    void dSetAfterPost() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override; // bankahBeforeDelete

private:
    QString text(const char* field) const;
    double number(const char* field) const;
    void set(const char* field, const QVariant& v);
};

// The bank movements within the bound fixed condition; with `ek` "KrediKartiModu" 1 the
// credit-card movements.
Tfbnkh01* bnkh01Ac(const FormOptions& o);
void declareBnkh01();

} // namespace vx
