#pragma once
#include "stock/fiyatguncellemeislem.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vx {

class TaComboEdit;
class Tffiyatguncelleme;

// "Stok Listesi": the cards a new price-update list takes, all material cards or those of
// two special codes, a group and a brand. Mode "YENIKAYIT" is the only one offered.
class Tffguncelle_masraf_kar_gir : public QDialog {
    Q_OBJECT
public:
    explicit Tffguncelle_masraf_kar_gir(const QString& Mode, QWidget* parent = nullptr);

    QString Mode;
    QLabel* Label1;
    QLineEdit* edtDeger;
    QCheckBox* CheckBox1;
    TaComboEdit* edtOk1;
    TaComboEdit* edtOk2;
    TaComboEdit* edtGrup;
    TaComboEdit* edtMarka;
    QToolButton* btnTamam;
    QToolButton* btnCikis;

    PriceListFilter filtre() const;
    void CheckBox1Click();
    void btnTamamClick();
    void btnCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Shows the dialog modally for the form: "Tamam" hands the filters to the form and
// permits one new record (yes), "Çıkış" hands empty ones and withdraws it (no).
bool fguncelle_masraf_kar_girAc(const QString& Mode, Tffiyatguncelleme* Owner);

} // namespace vx
