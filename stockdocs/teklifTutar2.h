#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class DataSet;

// "Teklif Ara Toplam Değiştir": takes the wanted sub-total and hands back the difference
// (current sub-total - wanted sub-total).
class TfTeklifTutar2 : public QDialog {
    Q_OBJECT
public:
    explicit TfTeklifTutar2(double araTutar, QWidget* parent = nullptr);

    QLabel* Label1; // "Teklif Ara Toplamı :  " and the current sub-total
    QLineEdit* edtTutar;
    QPushButton* btnUygula;
    QPushButton* btnCikis;

    double AraTutar;
    double Fark = 0;

    void btnUygulaClick();
};

// Shows the dialog on the header's ARATUTAR; on "Uygula" adds the difference to SISKONTO
// and recomputes the totals (AraToplamDegistir). True when the header changed.
bool araToplamDegistirAc(DataSet& header, DataSet& lines, int vatRate, const QString& kindCode);

// The dialog while it is shown (tests answer it through the dialog host).
extern TfTeklifTutar2* fTeklifTutar2;

} // namespace vx
