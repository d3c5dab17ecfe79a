#pragma once
#include <QDialog>
#include <QString>

class QPushButton;

namespace vx {

// "Fiş Türü Seçimi": one button per voucher type; a click chooses it, Escape none.
class TfmhFisTuruSecimi : public QDialog {
    Q_OBJECT
public:
    explicit TfmhFisTuruSecimi(QWidget* FisFormu = nullptr);
    QString Secim;
    QList<QPushButton*> Dugmeler;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_fisFormu;
};

// The voucher types in the chooser's order: code and caption.
struct FisTuruTanimi {
    const char* kod;
    const char* baslik;
};
const QList<FisTuruTanimi>& fisTurleri();

// Shows the chooser centred on the voucher form; the chosen code, empty when none.
QString mhFisTuruSecimiAc(QWidget* FisFormu);

} // namespace vx
