#pragma once
#include "crm/raporlistesi.h"

#include <QDate>

namespace vx {

class TaDateEdit;

// The maintenance contracts (kind "B") ending between the two dates whose customer has started
// no contract of any kind on or after the first date, with the customer's name XFIRMA, by
// customer.
StockReportSql btakipRprSorgusu(const QDate& Tarih1, const QDate& Tarih2);

// "Sözleşme Yenilemeyen Müşteriler ": the lapsed maintenance contracts; open ones white on red.
class Tfbtakiprpr : public CrmRaporListesi {
    Q_OBJECT
public:
    explicit Tfbtakiprpr(QWidget* parent = nullptr);

    TaDateEdit *aDateEdit1, *aDateEdit2;

    void MasterShow();
    void tbRapor1Click() override;

protected:
    void listeOncesi() override;
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

Tfbtakiprpr* btakiprprAc();

} // namespace vx
