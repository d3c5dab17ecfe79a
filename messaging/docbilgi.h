#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QToolButton;

namespace vx {

class TaComboEdit;

// "Döküman Bilgi": the account and the subject under which a mail or fax is filed.
class Tfdocbilgi : public QDialog {
    Q_OBJECT
public:
    explicit Tfdocbilgi(QWidget* parent = nullptr);

    TaComboEdit* Edit1; // "Cari Kodu"
    QLineEdit* Edit3;   // "Belge Konusu"
    QToolButton *tbGonderAl, *tbCikis;

    // The proposal, then what the user confirmed; Iptal 2 after "&Vazgeç".
    QString Kodu, Konu;
    int Iptal = 0;
    QWidget* Sahip = nullptr;

    void MasterShow();
    void tbGonderAlClick();
    void tbCikisClick();

protected:
    void closeEvent(QCloseEvent* e) override;
};

// The dialog while it is open (tests fill it through the dialog host).
extern Tfdocbilgi* fdocbilgi;

struct DocBilgi {
    QString Kodu, Konu;
    int Iptal = 0; // 2: cancelled with "&Vazgeç"
    bool Kabul = false; // closed with "Tamam" (the close box leaves it off)
    bool iptal() const { return Iptal == 2; }
};

// Shows the dialog modally with the proposed account code and subject; answers what the
// user left in it and the cancel mark.
DocBilgi docbilgiAc(const QString& Kodu, const QString& Konu, QWidget* Sahip);

} // namespace vx
