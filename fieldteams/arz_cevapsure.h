#pragma once
// "Servis Cevap Verme Süresi": the slips that have a service date, counted per state,
// authorised service, month and response bucket in working days, for the pivot viewer.
#include "core/queryfilter.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QRadioButton;
class QToolButton;

namespace vx {

class DataSet;
class Dialect;
class TaComboEdit;
class TaDateEdit;

struct CevapSureKriter {
    QDate Tarih1{}, Tarih2{}; // on the start date; an empty end leaves the range open there
    QString YetkiliServis{}, TakipKodu{}, BolgeKodu{};
    bool RandevuTarihi = false; // start at the appointment date (the reported one when it has none)
};

// The statement: working days = calendar days from the start to the service date (both
// counted) less the marked days of CALGUN after the start up to the service date; 0..5 become
// "0.Gün" … "5.Gün", the rest "Diğer". The calendar's running count of marked days is joined by
// day, so each slip costs two look-ups however far apart its dates are.
QueryFilter cevapSureSorgusu(const Dialect& dialect, const CevapSureKriter& k);

class TfArz_CevapSure : public QWidget {
    Q_OBJECT
public:
    explicit TfArz_CevapSure(QWidget* parent = nullptr);
    ~TfArz_CevapSure() override;

    QToolButton *btnListe, *btnCikis;
    TaDateEdit *edtTarih1, *edtTarih2;
    TaComboEdit *edtYetSer, *edtTakipKodu, *edtBolge;
    QRadioButton *rdBildirilen, *rdRandevu;

    void MasterShow();
    CevapSureKriter kriter() const;
    void btnListeClick();
    void btnCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<DataSet> m_sorgu; // what the last pivot shows
};

TfArz_CevapSure* Arz_CevapSureAc();

} // namespace vx
