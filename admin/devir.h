#pragma once
#include "core/devirislem.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class TaDateEdit;

// "Devir İşlemleri": the period carry-over, opened modally in the closing period's firm.
class Tfdevir : public QDialog {
    Q_OBJECT
public:
    explicit Tfdevir(QWidget* parent = nullptr);

    QLineEdit* edtKaynak;
    QLineEdit* edtHedef;
    QDoubleSpinBox* edtDolar;
    QDoubleSpinBox* edtEuro;
    QLineEdit* edtYonetici; // the administrator's login (a server has no "sa")
    QLineEdit* edtSifre1;
    QLineEdit* edtSifre2;
    QLabel* lblSifre1; // '"<administrator>" Şifre'
    QLabel* lblSifre2;
    TaDateEdit* edtDevirTar;
    TaDateEdit* edtVade;
    QCheckBox* stkbak;
    QPushButton* Button1;
    QToolButton* ToolButton2;

    void FormShow();
    // The carry-over; yes when it finished.
    bool Button1Click();
    void ToolButton2Click() { reject(); }
    CarryOverOptions options() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void yoneticiBasliklari();
    bool m_shown = false;
};

} // namespace vx
