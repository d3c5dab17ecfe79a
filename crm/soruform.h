#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

class QAction;

namespace vx {

// "Soru Giriş Formu": a question form SORUFORM with its questions SORUFORH.
class TfSoruform : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit TfSoruform(QWidget* parent = nullptr);
    ~TfSoruform() override;
    static const FormDeclaration& declaration();

    TableDataSet soruform, soruforh;
    QAction* Kopyasnolutur1 = nullptr;

    void MasterShow() override;
    void soruforhAfterScroll();
    void Kopyasnolutur1Click();
    // "Satır iptal": refused for a question answered on sheets.
    void SpeedButton1Click() override;
    bool DBGrid2KeyDown(QKeyEvent* e) override;

protected:
    void dSetBeforePost() override;    // soruformBeforePost
    void dSetAfterPost() override;     // the questions written, the sheets reshaped
    void deleteQuestions() override;   // soruformBeforeDelete's guard

private:
    int doldurulmus() const; // sheets with the current question answered
};

// The question form through its declaration with the options as given.
TfSoruform* SoruformAc(const FormOptions& Options);

} // namespace vx
