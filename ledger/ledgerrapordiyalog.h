#pragma once
#include "framework/reportform.h"

#include <QDialog>

class QCheckBox;
class QToolButton;

namespace vx {

class QueryPanel;
class TaDateEdit;

// A modal ledger report dialog: "       Tamam       " and "Çıkış" on the gradient bar, the query
// panel under it, then its check boxes; on show the theme's colour and the working year's dates.
class LedgerRaporDiyalogu : public ReportDialog {
    Q_OBJECT
public:
    LedgerRaporDiyalogu(const char* name, const QString& caption, QWidget* parent);

    QToolButton* ToolButton1; // "       Tamam       "
    QToolButton* ToolButton2; // "Çıkış"
    TaDateEdit* aDateEdit1 = nullptr;
    TaDateEdit* aDateEdit2 = nullptr;

    virtual void FormShow();
    virtual void ToolButton1Click() = 0;
    void ToolButton2Click();

protected:
    QueryPanel* panel() const { return m_panel; }
    // The boxes in a row under the panel; call once the panel has its rows.
    void kutular(std::initializer_list<QCheckBox*> boxes);
    void showEvent(QShowEvent* e) override;

private:
    QueryPanel* m_panel;
};

} // namespace vx
