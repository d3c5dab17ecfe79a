#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

class QAction;

namespace vx {

// "Banka Hesap Kartları": the bank, credit-card and bank-loan accounts, one kind per form.
class Tfbanka : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfbanka(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet banka;
    QString Tur;     // "B" bank, "K" credit card, "R" bank loan
    QString YeniKod; // the code of a new card, from the opener
    QWidget* TabGiris2 = nullptr; // "Diğer": the second screen
    QAction* mHesapOzeti = nullptr;
    QAction* mBankaEkstre = nullptr; // "Banka Ekstre": the statement of the card

    void MasterShow() override;
    // "&Hesap Özeti": the account summary of the card, printed.
    void rbozet_al();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;

private:
    QString text(const char* field) const;
};

// The rights key and the list condition of a kind.
QString bankaModulKodu(const QString& Tur);

// Kind, query dialog first, new record, fixed condition, code of a new card, list option, the
// values the condition names (bound).
Tfbanka* bankaAc(const QString& Tur, bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre,
                 const QString& YeniKod, const QString& ListeGizle, const Params& Parametreler = {});
// The card in the form registry (the new card of a typed code is a bank account) and the
// menu's open routine.
void declareBanka();

} // namespace vx
