#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/datagrid.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <QStringList>

#include <array>
#include <optional>

class QAction;
class QMenu;

namespace vx {

class Database;

// The seventeen lines of a target by REFNO 1..17: the months, the quarters "Q1".."Q4" and "Toplam".
const QStringList& hedefSatirAdlari();
inline constexpr int kHedefSatirSayisi = 17;

// A target header: its key and currency.
struct SatisHedefi {
    QString PKODU;
    int YIL = 0;
    QString STOKKOD, SGRUP1, TUR, DOVKOD;
};
SatisHedefi satisHedefiOku(const DataSet& header);

// The actuals of a target per month (index 1..12) from "T" quotations, "TS" accepted quotations or
// "F" invoices, one grouped query each. An amount target ("G") gets them converted from the local
// currency into its own at the rate of the working date; quantities stay as they are. Invoice
// quantities are the sold less the returned ("İade alınan"), as amounts are.
std::array<double, 13> gercekAylik(Database& db, const SatisHedefi& h, const QString& Kaynak);

// "Satış Analizi": the targets of one kind, a salesperson's year by amount ("G"), by the quantity
// of a product ("M") or of a product group ("N"), with their seventeen lines below the header.
class Tfpers_satanlz : public TForm1 {
    Q_OBJECT
public:
    explicit Tfpers_satanlz(QWidget* parent = nullptr);
    ~Tfpers_satanlz() override;
    // Table, module and screen of a kind.
    static FormDeclaration declarationOf(const QString& Tur);

    QString Tur; // "G", "M" or "N"
    TableDataSet pers_satanlm, pers_satanlz;
    QWidget* Panel3;   // the line panel
    DataGrid* DBGrid2; // the lines
    QMenu* PopupMenu1;
    QAction *GerHesabTeklif2, *GerHesabTeklif1, *GerHesabFatura1;
    // Set while the form itself writes the lines (key carried, computed lines filled).
    bool IcGuncelleme = false;

    void MasterShow() override;
    void TabSheet1Show() override;
    void pers_satanlz_refresh();

    void pers_satanlmNewRecord();
    void pers_satanlmBeforePost();
    void pers_satanlmAfterPost();
    void pers_satanlmAfterCancel();
    void pers_satanlmBeforeDelete();
    void pers_satanlzBeforeInsert();
    void pers_satanlzBeforeEdit();
    void pers_satanlzBeforeDelete();
    // The column left was one of the four entered figures: the sums follow.
    void DBGrid2ColExit(const QString& FieldName);
    // Quarter lines and the total line in their colours; months keep the grid's.
    std::optional<RowColors> DBGrid2DrawColumnCell(const RowValues& row) const;

    void GerHesabTeklif2Click();
    void GerHesabTeklif1Click();
    void GerHesabFatura1Click();

    void HedefSatiriEkle(int REFNO, const QString& AY);
    void SatirFarkHesapla();
    void ToplamlariHesapla();
    void GercekHesapla(const QString& Kaynak);

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;

private:
    void bicimleriAyarla();
    bool m_toplaniyor = false;
};

// Opens the targets of a kind under a rights module; with the query screen first (cancelled: none).
Tfpers_satanlz* pers_satanlzAc(bool SorguModu, const QString& Tur, const QString& ModulKodu);

} // namespace vx
