#pragma once
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace vx {

class DataSet;
class TaComboEdit;

// The visit dates of one system: start + k periods (calendar months counted from the start,
// a missing day giving the month's last day, or days) while earlier than the end.
QList<QDateTime> bakimTarihleri(const QDateTime& bastar, const QDateTime& bittar, int peryot, QChar birim);

// "Otomatik Bakım Takip Oluştur": visits of one system or of every covered system at a
// fixed period, appended to the contract's visits (nothing is written to the database).
class Tfbtakipoto : public QDialog {
    Q_OBJECT
public:
    // Visits go into `ziyaretler`; "Tüm Sistemler İçin" takes the systems of `sistemler`
    // in their order; the lookup lists the systems of the customer `kodu`.
    Tfbtakipoto(DataSet& ziyaretler, DataSet& sistemler, const QString& kodu, QWidget* parent = nullptr);

    QDateTime Bastar, Bittar;
    QLabel *Label6, *Label8;
    QLineEdit* Edit3; // period "[1-99]"
    QLineEdit* Edit4; // unit "[A/G]"
    QGroupBox* radgrpSisNo;
    QRadioButton *rbTumSistemler, *rbTekSistem;
    TaComboEdit* edtSisNo;
    QPushButton *btnTamam, *btnIptal;
    // Numbers for the visits of one system drawn ahead, held while they are appended.
    std::function<std::shared_ptr<void>(int)> NumaraBloku;

    void setTarihler(const QDateTime& bas, const QDateTime& bit);
    // Leaving the period and the unit; false keeps the focus in the field.
    bool Edit3Exit();
    bool Edit4Exit();
    void radgrpSisNoClick();
    void btnTamamClick();
    // Appends the visits of one system; a visit that cannot be added ends its system.
    void BakimOlustur(const QString& sisno, int peryot, QChar birim);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DataSet& m_ziyaretler;
    DataSet& m_sistemler;
};

// The generator while it is shown (tests fill it through the dialog host).
extern Tfbtakipoto* fbtakipoto;

} // namespace vx
