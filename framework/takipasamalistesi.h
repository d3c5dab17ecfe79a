#pragma once
// The stage dialog of a tracking board: which steps the board shows (marked rows), and the
// caption and colours of each step, kept in cached updates until the board applies them.
#include "core/dataset/dbdataset.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vx {

class TaComboEdit;

class TakipAsamaListesi : public QDialog {
    Q_OBJECT
public:
    // `tablo` the steps (SEVKSTEP ...), `baslikMetni` the text over the grid.
    TakipAsamaListesi(QWidget* parent, const QString& tablo, const QString& pencereBasligi, const QString& baslikMetni);

    TableDataSet Asamalar;
    QTableWidget* Grid;
    QLineEdit* edBaslik;
    TaComboEdit *edBtnRenk, *edEkipRenk;
    QPushButton *btnTumunuSec, *btnTumunuKaldir, *btnKaydet, *btnCikis, *btnListe;
    QString cArtKod, cBekKod, cBitKod;

    // One row per step in table order, marked where `gosterilen` holds its number.
    void doldur(const std::function<bool(double)>& gosterilen);
    // Marks (or clears) every row.
    void TumunuIsaretle(bool on);
    // Toggles the selected row's mark (not on a row without caption).
    void isaretDegistir();
    void satirSecildi(int row);
    bool isaretli(int row) const;
    double asamaNo(int row) const;
    int satirSayisi() const;
    // The selected step is a step column (blank state, no card).
    bool asamaKolonu() const;
    // "Kaydet": a pending edit posted, closed with OK.
    void KaydetClick();
    // The list button's action, for the board to give.
    std::function<void()> OnListe;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void isaretle(int row, bool on);
    void alanYaz(const QString& alan, const QVariant& deger);
    void renkleriGoster();
    void renkSec(TaComboEdit* e, const QString& alan, unsigned varsayilan);
};

} // namespace vx
