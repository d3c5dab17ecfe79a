#pragma once
#include "core/dataset/dataset.h"

#include "framework/reportform.h"

#include <QDate>

class QToolButton;

namespace vx {

class DataGrid;
class TaDateEdit;
class Turetimhar;

// The open waybills of one account and kind (no invoice holds them), each with the sum of
// its document discounts as TISKONTO and the mark OKUNDU (" " at first); from and to dates
// when valid, the to-date with its whole day.
void irsaliyeListesiOku(DataSet& liste, const QString& KODU, const QString& FISTURU, const QDate& tarih1,
                        const QDate& tarih2);

// "İrsaliye Aktar": picks waybills of the invoice's account and moves their lines onto it.
class Tfirsaktar : public ReportForm {
    Q_OBJECT
public:
    explicit Tfirsaktar(QWidget* parent = nullptr);
    ~Tfirsaktar() override;

    QString Mod, CariKod, FisTuru;
    double FatFisNo = 0;
    Turetimhar* Sahip = nullptr;

    TaDateEdit *edTarih1, *edTarih2; // "İrsaliyeTarihi"
    QToolButton *btnListe, *btnAktar, *btnCikis;
    DataGrid* DBGrid1;
    DataSet liste;

    void Sorguac();
    void irssecim();
    void irsaliye_aktar();
    // The waybills marked "E", in list order.
    QList<double> secilenler() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_aktarildi = false;
};

// Opens the dialog as a child window of the main window; a blank account is refused with
// "Müşteri kodu boş" and opens nothing. Mode "S": after "Aktar" the owner moves the lines
// and saves.
Tfirsaktar* irsaktarAc(const QString& Mod, const QString& CariKod, const QString& FisTuru, double FatFisNo,
                       Turetimhar* Sahip);

} // namespace vx
