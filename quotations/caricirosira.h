#pragma once
#include "stock/stokanalizformu.h"
#include "stock/stoksorguliste.h"

#include <QDate>

class QComboBox;
class QLineEdit;

namespace vx {

class TaComboEdit;
class TaDateEdit;

struct CiroSiraIstegi {
    QDate Tarih1, Tarih2;
    QString Sayi;                      // the count edit's text; its digits are n
    QString Tur = QStringLiteral("Satış"); // "Satış" or "Alış"
    QString Sehir, Bolge, Semt;
};

// The first n accounts by the summed GENTOP of their documents of the kind: KODU, FIRMA,
// SEHIR, SEMT, BOLGEKOD (empty for an account without a card) and GENTOP, largest first.
// Refused without a count.
StockReportSql ciroSiraSorgusu(const CiroSiraIstegi& r);

inline constexpr auto kCiroSiraListe = "L_CARICIROSIRA";

// "Müşteri Ciro Sıralamsı".
class Tfcaricirosira : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfcaricirosira(QWidget* parent = nullptr);

    TaDateEdit *edTarih1, *edTarih2;
    QLineEdit* edSayi;
    QComboBox* cmbTur;
    TaComboEdit *edSehir, *edBolge, *edSemt;

    CiroSiraIstegi istek() const;
    void MasterShow();
    void tbRapor1Click() override;
    void tbRapor2Click();

protected:
    void SorguAc() override;
};

Tfcaricirosira* caricirosiraAc();

} // namespace vx
