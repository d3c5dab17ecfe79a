#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

namespace vx {

class TaComboEdit;

// "Müşteri Temsilci Değişimi": moves the account cards of one representative to another.
class Tfcarikart_temdeg : public QWidget {
    Q_OBJECT
public:
    explicit Tfcarikart_temdeg(QWidget* parent = nullptr);

    TaComboEdit* Edit1; // old representative
    TaComboEdit* Edit2; // new representative
    TaComboEdit* Edit3;
    TaComboEdit* Edit4;
    TaComboEdit* Edit5;
    TaComboEdit* edtGrupKod;
    TaComboEdit* edtBolgeKod;
    TaComboEdit* edtpOkod1;
    TaComboEdit* edtpOkod2;
    TaComboEdit* edtpOkod3;
    TaComboEdit* edtPgrKod2;
    TaComboEdit* edtPgrKod3;
    QLabel* lblNot;
    QToolButton* ToolButton1; // "     &Tamam     "
    QToolButton* ToolButton2; // "Çı&kış"

    void ToolButton1Click();
    void ToolButton2Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
