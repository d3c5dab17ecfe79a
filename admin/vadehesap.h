#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vx {

class TaDateEdit;

// "Vade Hesabı": the due date from a start date and days, and the days a payment is late.
class Tfvadehesap : public QWidget {
    Q_OBJECT
public:
    explicit Tfvadehesap(QWidget* parent = nullptr);

    QLineEdit* aCalcEdit1;     // number of days
    TaDateEdit* aDateEdit1; // start date
    TaDateEdit* aDateEdit2; // due date (result)
    TaDateEdit* aDateEdit3; // due date of the delay row
    TaDateEdit* aDateEdit4; // reference date
    QLineEdit* Edit1;          // days of delay (result)
    QToolButton* ToolButton1;  // "     Çıkış     "

    void FormShow();
    void VadeHesapla();    // any change of the days or the start date
    void GecikmeHesapla(); // any change of either date of the delay row
    void ToolButton1Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

} // namespace vx
