#pragma once
// "Çalışılmayan Müşteriler": customers and dealers without a service slip in a period.
#include "core/queryfilter.h"
#include "fieldteams/servisanaliz.h"

#include <QDate>
#include <QWidget>

#include <memory>


namespace vx {

class DataSet;
class TaDateEdit;

// Cards of kind "K" or "B" with no slip whose service date lies in [tar1, tar2], both days whole.
QueryFilter calisilmayanMusteriSorgusu(const QDate& tar1, const QDate& tar2);

class Tfarz_calisilmayanmusteri : public ServisSorguFormu {
    Q_OBJECT
public:
    explicit Tfarz_calisilmayanmusteri(QWidget* parent = nullptr);
    ~Tfarz_calisilmayanmusteri() override;

    TaDateEdit *edtTar1, *edtTar2;
    std::unique_ptr<DataSet> qryMusteri;

    void btnListeClick() override;
};

} // namespace vx
