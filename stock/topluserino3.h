#pragma once
#include "core/dataset/dataset.h"
#include "stock/topluserino.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vx {

class DataGrid;

// "Çoklu Seri No Seçim": the serial numbers of an item in hand at a depot before a line,
// several chosen at once for the entry dialog open underneath.
class Tftopluserino3 : public QDialog {
    Q_OBJECT
public:
    Tftopluserino3(const SeriNoSatiri& satir, QWidget* parent = nullptr);

    DataSet tmpSecSeri; // SERINO, ACIKLAMA
    DataGrid* Grid;
    QLineEdit* edtSeriNo;
    QPushButton* btnTamam;
    QPushButton* btnCikis;
    QPushButton* btnTumunuSec;
    QPushButton* btnTumKaldir;
    QPushButton* btnListele;

    void SorguAc();
    void TamamClick();

private:
    SeriNoSatiri m_satir;
};

// Shows the picker for the line and frees it.
void topluserino3Ac(const QString& stokKod, const QString& depoKod, double anahtar, const QDateTime& tarih);

extern Tftopluserino3* ftopluserino3;

} // namespace vx
