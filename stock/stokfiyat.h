#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace vx {

class Database;
class TaComboEdit;

// What the price info shows for one item; a code not found gives an empty name, zero
// prices and balance and rate 1.
struct StokFiyatBilgisi {
    QString StokKod;
    QString Cinsi;
    double SatFiyat = 0;
    QString SatPcns;
    double Kur = 1;
    double YerelFiyat = 0;
    int Kdv = 0;
    double KdvliFiyat = 0;
    double Bakiye = 0;   // in the base unit
    QString ResimDosya;  // the item's first ".jpg" document; empty: no picture
};

// Kind "S": the text is the stock code; "B": the item of the barcode. The rate is that of
// the price currency on the working date, rounded to the money decimals.
StokFiyatBilgisi stokFiyatBilgisiOku(Database& db, const QString& Tur, const QString& Metin);

// "Stok Fiyat Bilgisi": a counter's look-up of an item's price, balance and picture by its
// code or barcode.
class TfStokFiyat : public QWidget {
    Q_OBJECT
public:
    explicit TfStokFiyat(QWidget* parent = nullptr);

    TaComboEdit* Edit1;    // "Stok Kodu"
    QLineEdit* Edit10;     // "Stok Barkod"
    QToolButton *Button1, *Button2, *Button3; // "Ara", "Stok Kart (F8)", "Ara"
    QLineEdit *edtCinsi, *edtSatFiyat, *edtSatPcns, *edtKur, *edtYerelFiyat, *edtKdv, *edtKdvliFiyat, *edtBakiye;
    QLabel* lblYerelFiyat;
    QLabel* Image1;
    QSplitter* Splitter1;
    QToolButton* ToolButton8; // "Çıkış"
    StokFiyatBilgisi Bilgi;   // what the screen shows

    void mastershow();
    void StokAra(const QString& Tur, const QString& Metin);
    void Button1Click();
    void Button3Click();
    void StokKart1Click();
    void ToolButton8Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

TfStokFiyat* stokfiyatAc();

} // namespace vx
