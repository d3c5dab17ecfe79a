#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;

namespace vx {

// "Fiş Türü Seçimi" of the money vouchers: one button per type of the calling voucher form
// (the current-account voucher "71" to "76", the bank voucher "80" to "85"); a click
// chooses it, Escape none.
class TfcariharFisTuruSecimi : public QDialog {
    Q_OBJECT
public:
    explicit TfcariharFisTuruSecimi(QWidget* CagiranForm = nullptr);
    QString Secim;
    QList<QPushButton*> Dugmeler;

    void FormShow();
    void FisTuruButonEkle(const QString& Kod, const QString& Baslik);
    void FisTuruButonClick(QPushButton* Dugme);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_cagiran;
};

// A voucher type: its code and its button's caption.
struct VoucherType {
    const char* code;
    const char* caption;
};
// The types of the current-account voucher and of the bank voucher, in button order.
const QList<VoucherType>& accountVoucherTypes();
const QList<VoucherType>& bankVoucherTypes();

// The chooser centred on the calling voucher form; the chosen type, empty when none.
QString cariharFisTuruSecimiAc(QWidget* CagiranForm);

} // namespace vx
