#pragma once
#include <QDialog>

class QLineEdit;
class QToolButton;

namespace vx {

class DataSet;
class TaCalcEdit;
class TaDateEdit;
class Tfcek;

// "Sıralı Çek Oluşturma": a series of cheques of one amount with monthly due dates and
// running numbers, appended to the lines of an entry slip.
class TfCek_SiraliOlustur : public QDialog {
    Q_OBJECT
public:
    explicit TfCek_SiraliOlustur(QWidget* parent = nullptr);

    DataSet* CekSatirlari = nullptr;
    TaCalcEdit* edTutar;   // "Çek Tutarı"
    QLineEdit* edAdet;     // "Çek Adedi"
    TaDateEdit* edIlkVade; // "İlk Vade"
    QLineEdit *edBorclu, *edBanka, *edSube, *edHesapNo, *edCekNo;
    QToolButton* ToolButton2; // "  &Tamam  "
    QToolButton* tbCikis;     // "Çı&kış"

    void FormShow();
    void ToolButton2Click();
    void tbCikisClick();
    bool FormKeyDown(QKeyEvent* e);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Shown modally over the slip's lines; the slip is put into edit first when it is shown in
// browse mode.
void cekSiraliOlusturGoster(Tfcek& Sahip, DataSet& Satirlar);

// A slip shown in browse mode put into edit (its lock taken), so that lines can be added;
// false when it stays in browse mode (the edit was refused with its message).
bool cekBordroDuzenlemeyeAl(Tfcek& Sahip);

} // namespace vx
