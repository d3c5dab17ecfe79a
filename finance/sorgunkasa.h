#pragma once
#include "core/raporyazdir.h"
#include "finance/moneyreports.h"

#include <array>
#include <memory>

class QCheckBox;

namespace vx {

class Database;
class DataSet;
class TaComboEdit;
class TaDateEdit;

// The movements of one cash box over a range of days for "R_GUNKASARAPOR": one row a KASAH row
// in date order (the blank row when there is none), with the day (GUN) it groups by, the
// income and expense of the row (GELIR, GIDER), the running balance of its currency (BAKIYE),
// and per firm currency 1 to 4 the day's opening balance (DEVIRn), the row's income and
// expense in it (GELIRn, GIDERn) and the running balance after the row (BAKIYEn).
struct GunlukKasa {
    std::unique_ptr<DataSet> Satirlar;
    std::array<double, 4> Devir{}; // carried into the first day, per firm currency
};
GunlukKasa gunlukKasaHazirla(Database& db, const QString& KasaKod, const QDate& Ilk, const QDate& Son);
// The print request: every value the design receives is a named parameter.
RaporYazdirIstegi gunlukKasaIstegi(const GunlukKasa& g, const QString& KasaKod, bool YeniSayfa);

// "Günlük Kasa".
class Tfsorgunkasa : public CashReportWindow {
    Q_OBJECT
public:
    explicit Tfsorgunkasa(QWidget* parent = nullptr);
    ~Tfsorgunkasa() override;

    TaComboEdit* KasaKod; // "Kasa Kodu"
    TaDateEdit *Tarih1, *Tarih2;
    QCheckBox* CheckBox1; // "Her gün yeni sayfada listelensin."
    GunlukKasa son;       // what the last "Liste" printed

    void FormShow();
    void ToolButton3Click() override;
};

} // namespace vx
