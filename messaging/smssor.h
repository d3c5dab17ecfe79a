#pragma once
#include "framework/reportform.h"
#include <QWidget>

#include <memory>

class QButtonGroup;
class QToolButton;

namespace vx {

class QueryDataSet;
class TaComboEdit;
class TaDateEdit;

// "SMS İletim Raporu": asks the gateway for the state of the open logged messages, stores
// it in SMSH.DURUM and prints the log with its state text.
class Tfsmssor : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsmssor(QWidget* parent = nullptr);
    ~Tfsmssor() override;
    TaDateEdit *aDateEdit1, *aDateEdit2;
    TaComboEdit *Edit1, *Edit2;
    QButtonGroup* RadioGroup1; // "Tümü", "Beklemede", "İletildi", "İletilemedi"
    QToolButton *ToolButton3, *ToolButton4;
    QueryDataSet* rapor() const { return m_rapor.get(); }
    // Where the log goes: the preview unless told otherwise (a PDF file).
    int Cikti = 0;
    QString Dosya;

    void FormShow();
    void ToolButton3Click();
    void ToolButton4Click();

protected:

private:
    void durumlariGuncelle();
    std::unique_ptr<QueryDataSet> m_rapor;
};

// The delivered design of the printed log.
inline constexpr auto kSmsRaporDizayni = "R_SMSRAP";

} // namespace vx
