#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vx {

class BarkodAyarPaneli;
class TaComboEdit;

// "Barkod Etiket Basımı": labels of one item, its stored barcode or a typed one.
class TfBarKodBas : public QWidget {
    Q_OBJECT
public:
    explicit TfBarKodBas(QWidget* parent = nullptr);

    TaComboEdit* edtStokKodu;
    QLineEdit* edtBarKodu;
    BarkodAyarPaneli* ayarlar;
    QToolButton* btnCikis;

    void FormShow();
    void PngBitBtn3Click(); // "Barkod  Yazdır"

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

TfBarKodBas* barkodbasAc(const QString& StokKod);

} // namespace vx
