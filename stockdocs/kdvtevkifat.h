#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class DataSet;

// The collected share of the VAT (numerator over denominator) and what follows from it.
struct Tevkifat {
    int tahPay = 0, tahPayda = 0; // collected
    int tevPay = 0, tevPayda = 0; // withheld
    double tahTutar = 0, tevTutar = 0;
};
// The shares of `kdv` (the VAT at the first rate), not rounded; a zero denominator
// withholds nothing.
Tevkifat TevkifatHesapla(int pay, int payda, double kdv);
// The ratios "Tamam" accepts: both not negative, no 0 over a denominator, the numerator
// below the denominator unless the denominator is 0.
bool tevkifatOraniGecerli(int pay, int payda);

// "KDV Tevkifatı": edits the six withholding columns of a document header on a copy.
class Tfkdvtevkifat : public QDialog {
    Q_OBJECT
public:
    explicit Tfkdvtevkifat(DataSet& header, QWidget* parent = nullptr);

    QLabel* Label1;        // "%18 KDV Tutarı : ..."
    QLineEdit* edtTahPay;  // collected numerator
    QLineEdit* edtTahPayda;
    QLabel* lblTahTutar;
    QLabel* lblTevPay;
    QLabel* lblTevPayda;
    QLabel* lblTevTutar;
    QPushButton* btnTamam;
    QPushButton* btnVazgec;

    Tevkifat Deger; // what the fields show

    void TevkifatGoster();
    void btnTamamClick();

private:
    DataSet& m_header;
    double m_kdv;
};

// Shows the dialog modally on the header; true when "Tamam" wrote the six columns (the
// header is then in edit, not posted) and the caller recomputes its totals.
bool kdvtevkifatAc(DataSet& header);

// The dialog while it is shown (tests answer it through the dialog host).
extern Tfkdvtevkifat* fkdvtevkifat;

} // namespace vx
