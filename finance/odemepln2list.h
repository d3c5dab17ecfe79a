#pragma once
#include "core/db/database.h"
#include "stock/stoksorguliste.h"

#include <QDate>

class QAction;
class QComboBox;
class QMenu;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The conditions of the follow-up's query page; a blank or invalid one is no condition.
struct TakipSorgusu {
    QString Kodu;
    QDate Tah1, Tah2, Vade1, Vade2; // ranges include their last day
    QString TahGrubu;
    QString Evrak;   // "Fatura", "Sipariş", "Teklif", "Bakım"; else any
    QString EvrakNo; // "Dolu", "Boş"; else any
    QString FisTuru; // "Satış" or "Alış"
};

// The open instalments of open plans with their account, ordered by due date; and the
// totals by payment kind and currency under the same conditions.
QString takipSql(const TakipSorgusu& s, Params& p);
QString takipToplamSql(const TakipSorgusu& s, Params& p);

// "Tahsilat/Ödeme Takibi": what is to be collected or paid on the payment plans.
class Tfodemepln2List : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfodemepln2List(QWidget* parent = nullptr);
    ~Tfodemepln2List() override;

    TaComboEdit* edKodu;
    TaDateEdit *edTah1, *edTah2, *edVade1, *edVade2;
    QComboBox *cbTahGrubu, *cbEvrak, *cbEvrakNo, *cbFisTuru;
    DataGrid* cxGrid2; // totals
    DataSet toplamlar;
    QMenu* PopupMenu1;
    QAction *CariKart1, *ahsilatdemePlan1;
    QList<QAction*> gruplar; // one pop-up item a collection group

    TakipSorgusu sorgu() const;
    void MasterShow();
    void menu_tahgrubu();
    void tbRapor1Click() override;
    void CariKart1Click();
    void TahGrubu1Click(QAction* item);
    void ahsilatdemePlan1Click();
    void DBGrid1DblClick();

protected:
    void SorguAc() override;
    void cxGrid1DblClick() override { DBGrid1DblClick(); }
};

Tfodemepln2List* odemepln2ListAc();

} // namespace vx
