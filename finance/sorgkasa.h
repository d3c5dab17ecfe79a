#pragma once
#include "core/raporyazdir.h"
#include "finance/moneyreports.h"

#include <memory>

namespace vx {

class Database;
class DataSet;
class TaDateEdit;

// The lines of the overall cash position ("kasag": KASA_NAME, and the amounts in firm
// currencies 1 to 4 as KASA_TL, KASA_D, KASA_E, KASA_M), in print order; the rates are
// those of `Tarih`.
std::unique_ptr<DataSet> genelKasaHazirla(Database& db, const QDateTime& Tarih);
// The print request of "R_GENELKASARAPORU" over a copy of the lines whose zero amounts print blank.
RaporYazdirIstegi genelKasaIstegi(const DataSet& kasag, DataSet& baski, const QDate& Bas, const QDate& Bit);

// "Genel Kasa".
class Tfsorgkasa : public CashReportWindow {
    Q_OBJECT
public:
    explicit Tfsorgkasa(QWidget* parent = nullptr);
    ~Tfsorgkasa() override;

    TaDateEdit *Tarih1, *Tarih2; // printed only: the report covers all dates
    std::unique_ptr<DataSet> kasag;

    void FormShow();
    void ToolButton3Click() override;
};

} // namespace vx
