#pragma once
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"

#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace vx {

class Database;
class DataSet;

// A bracket parameter as a number; missing or not a number counts as 0.
double primParametresi(const QString& ParKod);
// The coefficient of a discount against the list price (percent) and of a payment term (days),
// upper bounds inclusive: 12, 20, 29, 50 % (above 50: 0) and 30, 60, 120 days.
double indirimKatsayisi(double IndirimOrani);
double vadeKatsayisi(double Vade);

// The commission record's computations on its fields (PRIMTAKIBI's columns).
// The invoice FATNO read into the record: customer, salesperson, date, rate, invoice and list amounts.
void FaturaBilgiOku(DataSet& d, Database& db);
void TLTutarHesapla(DataSet& d);
void VadeHesapla(DataSet& d);
void PrimHesapla(DataSet& d);

// "Prim Takibi": one commission record per sales invoice.
class Tfprimtakibi : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfprimtakibi(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QMenu* PopupMenu1;
    QToolButton* sbIslemler;
    QAction *CariKart1, *Fatura1;

    void MasterShow() override;
    void CariKart1Click();
    void Fatura1Click();
    // Paid rows green with white text.
    std::optional<RowColors> DBGrid1DrawColumnCell(const RowValues& row) const;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;

private:
    // Set while the invoice is read: the fields it fills do not set off each other's handlers.
    bool m_okunuyor = false;
};

// Opens the commission records: query screen first, new-record mode, fixed condition; the fourth
// argument has no effect.
Tfprimtakibi* primtakibiAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& Diger = {});
// The form in the registry: by class name and menu code 0711.
void declarePrimtakibi();

} // namespace vx
