#pragma once
// The small dialogs of the dispatch board's commands: a team for a bulk send, the closing
// data of a bulk close, and the card search.
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// "Ekibe Toplu İş Gönder": the team the selected slips go to.
class TfEkipTopluIsGonder : public QDialog {
    Q_OBJECT
public:
    explicit TfEkipTopluIsGonder(QWidget* parent = nullptr);
    TaComboEdit* edEkipNo;
    QPushButton *btnTamam, *btnVazgec;
    double Sonuc = 0;
    // "Tamam": the number checked against EKIPM; yes when the dialog closed with it.
    bool TamamClick();
};

// "Ekip Toplu İş Kapat": closing state, result, technician and date of the selected slips.
class TfEkipTopluIsKapat : public QDialog {
    Q_OBJECT
public:
    explicit TfEkipTopluIsKapat(QWidget* parent = nullptr);
    TaComboEdit* edTakipKodu;
    QPlainTextEdit* edSonuc;
    TaComboEdit* edTeknisyen;
    TaDateEdit* edTarih;
    QPushButton *btnTamam, *btnVazgec;
    QString cArtKod, cBekKod, cBitKod;
    bool TamamClick();
};

// "Kart Ara": an account list by a part of the code, or a customer's service card.
class TfKartAra : public QDialog {
    Q_OBJECT
public:
    explicit TfKartAra(QWidget* parent = nullptr);
    QLineEdit* edKodIcinde;
    TaComboEdit *edCariKod, *edSistemNo;
    QPushButton *btnCariListe, *btnServisKarti;
    // The pattern the account list's codes are matched to for a text ("%..%").
    static QString kodDeseni(const QString& metin);
    void CariListeClick();   // F8
    void ServisKartiClick(); // F5
    void CariKodChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The dialogs while they are up, for the tests.
extern TfEkipTopluIsGonder* fEkipTopluIsGonder;
extern TfEkipTopluIsKapat* fEkipTopluIsKapat;
extern TfKartAra* fKartAra;

// Shows the card search modally.
void KartAraAc(QWidget* Sahip);

} // namespace vx
