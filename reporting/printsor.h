#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace vx {

// "Döküm": where a document goes, when the caller left it open.
class Tfprintsor : public QDialog {
    Q_OBJECT
public:
    explicit Tfprintsor(QWidget* parent = nullptr);

    // "E" screen, "Y" printer, "M" e-mail; blank when closed without a choice.
    QString Secim;

    QLabel* Label1;
    QPushButton* btnEkran;
    QPushButton* btnYazici;
    QPushButton* btnMail;

    void FormShow();
    void Sec(const QString& Mode);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The form while it is shown (tests answer it through the dialog host).
extern Tfprintsor* fprintsor;

// Shows "Döküm" modally and answers the choice ("E", "Y", "M" or blank).
QString printsorSor();

} // namespace vx
