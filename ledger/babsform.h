#pragma once
#include "framework/baseformdbm.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace vx {

class DataGrid;
class DBNumberEdit;

// "BA Formu" / "BS Formu": the monthly or yearly statements of purchases from (BA) and sales
// to (BS) each counterparty above the limit. The header is the form's record; its lines live
// in memory, are loaded when the record is shown and rewritten whole when it is saved.
class Tfbabsform : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfbabsform(QWidget* parent = nullptr);

    QString Turu; // "BA" or "BS", set by the open routine

    DataSet ebeyannameh; // the lines (the columns of EBEYANNAMEH)
    QWidget* tsDuzenleme = nullptr; // "Düzenleme Bilgileri": screen 1397
    QWidget* tsSatirlar = nullptr;  // "BA Formu" / "BS Formu": the lines and the totals
    DataGrid* cxGrid1 = nullptr;
    DBNumberEdit *edtToplamSatisBedeli = nullptr, *edtDigerMalVeHizTop = nullptr, *edtGenelToplam = nullptr;
    QToolButton* sbIslemler = nullptr;
    QMenu* ppIslemler = nullptr;
    QAction *VeriAl1 = nullptr, *XMLOlutur1 = nullptr, *ExcelDkm1 = nullptr;

    void MasterShow() override;
    void TabSheet1Show() override;
    void btncancelClick() override;
    void VeriAl1Click();
    void XMLOlutur1Click();
    void ExcelDkm1Click();
    // BASTAR and BITTAR from YIL, AY and DONEMTIPI; an invalid year or month leaves them.
    void tarihyaz();
    // The month control follows the period-type control: off while it shows "Yıllık".
    void donemdegistir();
    // The stored lines of the record shown into memory, by SIRANO.
    void satirlariYukle();
    // The file "XML Oluştur" writes today.
    QString xmlDosyasi() const;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;
    void ebeyannamehNewRecord();
    void ebeyannamehBeforePost();

private:
    QString caption() const;
    double refNo() const;
    bool kayitVar() const;
    bool donemKontrol();
    void toplamlariHesapla();
    QWidget* ayKontrolu() const;
    bool m_satirlarDegisti = false;
};

// Opens the form: query dialog, new-record mode, kind ("BA" or "BS": the fixed condition
// becomes " TURU='BA'" or " TURU='BS'"), fixed condition, a reserved text, list option
// ("1" hides the list).
Tfbabsform* babsformAc(bool SorguModu, bool YeniKayitModu, const QString& Turu, const QString& SabitFiltre,
                       const QString& Rezerve, const QString& ListeGizle);

} // namespace vx
