#pragma once
#include "core/dataset/dataset.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vx {

class DataGrid;

// What the serial-number dialogs of document lines and of count lines share: one line's list
// ("Seri No", "Açıklama") under "Stok Kodu :", "Miktar :" and "Baş.Seri No :" with "&Oluştur",
// and "Satır iptal" beside it. Enter in "Baş.Seri No" appends the typed number, Ctrl+Del
// cancels the current row, Enter in the list moves to the next row.
class TfSeriNoGiris : public QDialog {
    Q_OBJECT
public:
    TfSeriNoGiris(const QString& stokKod, int miktar, const QString& tamam, const QString& cikis,
                  QWidget* parent = nullptr);
    ~TfSeriNoGiris() override;

    DataSet tmpSeriNo;
    DataGrid* Grid;
    QLabel* lblStokKod;
    QLabel* lblMiktar;
    QLineEdit* edtBasSeriNo;
    QPushButton* btnOlustur;
    QPushButton* btnTamam;
    QPushButton* btnCikis;
    QPushButton* btnSatirIptal;

    // A row with this serial number (blank: nothing), without description.
    void SatirEkle(const QString& serino);
    // The whole list from the start number for the quantity, after the question when it has rows.
    void OlusturClick();
    void SatirIptalClick();
    virtual void TamamClick() = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // A pending edit of the list posted.
    void bekleyeniYaz();
    // The list's serial numbers when as many as the quantity (or none) and none repeats;
    // else false after the message, the repeated row current.
    bool listeHazir(QStringList& seriler);
    // The buttons beside the list, under "Satır iptal".
    QVBoxLayout* yanDugmeler;
    int m_miktar;
};

} // namespace vx
