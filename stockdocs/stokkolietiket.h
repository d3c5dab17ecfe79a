#pragma once
#include "core/dataset/dataset.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vx {

class TaCalcEdit;

// The label rows of a shipment of `kopya` parcels (below 1: one): the three texts, cut to
// 100 characters, and "KOLİ SAYISI n/i" for the parcel i of n.
void koliEtiketleriYap(DataSet& dbbarkod, const QString& baslik1, const QString& baslik2, const QString& baslik3,
                       int kopya);

// "Koli Etiketi": one label per parcel, printed with the design "stokkolietiket".
class Tfstokkolietiket : public QWidget {
    Q_OBJECT
public:
    explicit Tfstokkolietiket(QWidget* parent = nullptr);

    QLineEdit *edBaslik1, *edBaslik2, *edBaslik3;
    TaCalcEdit* edKopya; // "Kopya Adedi"
    QPushButton *btnTamam, *btnCikis;
    DataSet dbbarkod;

    void btnTamamClick();
};

// Opens the window as a child of the main window with the three texts filled in.
Tfstokkolietiket* stokkolietiketAc(const QString& Baslik1, const QString& Baslik2, const QString& Baslik3);

} // namespace vx
