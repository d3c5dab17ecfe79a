#pragma once
// "Servis Fişi ve Kullanılan Malzemeler": slips with the materials used on each.
#include "core/queryfilter.h"
#include "fieldteams/servisanaliz.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QLineEdit;


namespace vx {

class DataSet;
class MasterDetailLink;
class TaComboEdit;
class TaDateEdit;

struct KulMalKriter {
    QString CariKodu{};
    QDate Randevu1{}, Randevu2{}, Gidilen1{}, Gidilen2{}, Bildirilen1{}, Bildirilen2{}; // both days whole
    QString Imza{}, Model{}, OzelKod2{}, Malzeme{};
};

// The slips: every filled filter in its order; with a material, only slips that used it.
QueryFilter kulMalSlipSorgusu(const KulMalKriter& k);
// The materials of the slip :AFIS, only the chosen one when there is.
QueryFilter kulMalMalzemeSorgusu(const KulMalKriter& k);

class Tfkulmalserfis : public ServisSorguFormu {
    Q_OBJECT
public:
    explicit Tfkulmalserfis(QWidget* parent = nullptr);
    ~Tfkulmalserfis() override;

    TaComboEdit *edtCari, *edtModel, *edtOzelKod2, *edtMalzeme;
    QLineEdit* edtImza; // who signed: free text
    TaDateEdit *edtRandevu1, *edtRandevu2, *edtGidilen1, *edtGidilen2, *edtBildirilen1, *edtBildirilen2;
    std::unique_ptr<DataSet> qryFis, qryMalzeme;

    KulMalKriter kriter() const;
    void btnListeClick() override;

private:
    std::unique_ptr<MasterDetailLink> m_link;
};

} // namespace vx
