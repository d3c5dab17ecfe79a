#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class TaComboEdit;

// The copy dialog of a system card: the target customer and system number.
class TfTeknikKopya : public QDialog {
    Q_OBJECT
public:
    explicit TfTeknikKopya(QWidget* parent = nullptr);
    TaComboEdit* edtKodu;
    QLineEdit* edtSisNo;
    QToolButton* btnSisNo;
    QPushButton *btnAktar, *btnVazgec;

    void btnSisNoClick();
    // Shows the dialog filled with the two texts: "&Aktar" keeps what was typed, "&Vazgeç"
    // clears both. False when either text is blank afterwards.
    static bool sor(QString& kodu, QString& sisno, QWidget* parent);
};

} // namespace vx
