#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

namespace vx {

class LookupLineEdit;

// "Müşteri Temsilci Değişimi": moves the account cards of one representative to another.
class Tfcarikart_temdeg : public QWidget {
    Q_OBJECT
public:
    explicit Tfcarikart_temdeg(QWidget* parent = nullptr);

    LookupLineEdit* Edit1; // old representative
    LookupLineEdit* Edit2; // new representative
    LookupLineEdit* Edit3;
    LookupLineEdit* Edit4;
    LookupLineEdit* Edit5;
    LookupLineEdit* edtGrupKod;
    LookupLineEdit* edtBolgeKod;
    LookupLineEdit* edtpOkod1;
    LookupLineEdit* edtpOkod2;
    LookupLineEdit* edtpOkod3;
    LookupLineEdit* edtPgrKod2;
    LookupLineEdit* edtPgrKod3;
    QLabel* lblNot;
    QToolButton* ToolButton1; // "     &Tamam     "
    QToolButton* ToolButton2; // "Çı&kış"

    void ToolButton1Click();
    void ToolButton2Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
