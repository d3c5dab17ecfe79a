#pragma once
#include "stock/barkodetiket.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vx {

// The label settings of both barcode forms: the thirteen settings, "Kopya Adedi", the report
// folder and the note, with "Barkod Yazdır", "Rapor Dizaynı" and "Ayarları Kaydet".
class BarkodAyarPaneli : public QWidget {
    Q_OBJECT
public:
    BarkodAyarPaneli(QWidget* parent, const QString& Not);

    std::array<QLineEdit*, 11> edtOlcu; // the eleven sizes, in the file's order
    QComboBox* cmbBarTipi;
    QLineEdit* edtRaporDosyaAdi;
    QLineEdit* edtKopyaAdedi;
    QLabel* lblRaporKlasoru;
    QLabel* lblNot;
    QToolButton* PngBitBtn3; // "Barkod  Yazdır"
    QToolButton* PngBitBtn4; // "Rapor Dizaynı"
    QToolButton* PngBitBtn5; // "Ayarları Kaydet"

    BarkodEtiketAyarlari ayarlar() const;
    // The settings into the fields; a bar type not in the list selects none.
    void ayarla(const BarkodEtiketAyarlari& a);
    // Reads the settings file into the fields.
    void oku();
    // "Ayarları Kaydet": the file replaced, then "Kayıt Tamam".
    void kaydet();
    // "Rapor Dizaynı": the designer on the design named; a copy under another name is taken.
    void dizaynAc();
};

} // namespace vx
