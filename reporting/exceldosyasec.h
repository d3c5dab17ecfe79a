#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vx {

// "Dosya Seç": the path of a workbook to import, with the caller's explanation above it.
class Tfexceldosyasec : public QDialog {
    Q_OBJECT
public:
    explicit Tfexceldosyasec(QWidget* parent = nullptr);

    QLabel* Label1;  // the caller's explanation
    QLineEdit* Edit1; // the path
    QToolButton* btnSec;
    QToolButton* btnTamam;
    QToolButton* btnCikis;

    void btnSecClick();
    void btnTamamClick();
    void btnCikisClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Shows the chooser modally with the explanation; yes and the path (trimmed) in Dosya
// when it closed with "Tamam" on a file that exists.
bool exceldosyasecAc(const QString& Aciklama, QString& Dosya, QWidget* Owner = nullptr);

} // namespace vx
