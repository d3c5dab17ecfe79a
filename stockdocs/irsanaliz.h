#pragma once
#include "framework/reportform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// The filters of the waybill list; a blank one is left out. With either date set the range
// runs from the from-date to the end of the to-date, a missing one counting as 30.12.1899.
struct IrsAnalizFiltre {
    QDate bas, bit;
    QString cariKodu, cinsi;
    bool detay = false;
};

// The three linked datasets of the waybill list: the accounts, their waybills by KODU with the
// amounts split into purchase and sales, and the lines of the current waybill by FISNO.
class IrsAnalizVerisi {
public:
    explicit IrsAnalizVerisi(Database& db);
    ~IrsAnalizVerisi();

    DataSet hesaplar; // frxDB1: KODU, FIRMA
    QueryDataSet irsaliyeler; // frxDB2
    QueryDataSet satirlar;    // frxDB3

    // Fills the accounts and opens the waybills and lines for the filters.
    void doldur(const IrsAnalizFiltre& f);
    // What the report engine is handed: the design, the three datasets and the parameters
    // `detay` ("E"/"H") and `TARIHARALIGI`.
    RaporYazdirIstegi istek(const IrsAnalizFiltre& f, QWidget* owner);

private:
    Database& m_db;
    std::unique_ptr<MasterDetailLink> m_irsLink, m_satirLink;
};

// "İrsaliye Listesi": the waybills of a period by account, printed with or without lines.
class TfIrsAnaliz : public ReportForm {
    Q_OBJECT
public:
    explicit TfIrsAnaliz(QWidget* parent = nullptr);
    ~TfIrsAnaliz() override;

    QToolButton* btnListe; // "     &Liste     "
    QToolButton* btnCikis; // "Çı&kış"
    TaDateEdit* edtTarih1;
    TaDateEdit* edtTarih2;
    TaComboEdit* edtCariKodu;
    QComboBox* cmbCinsi;
    QCheckBox* chkDetay;
    IrsAnalizVerisi veri;

    IrsAnalizFiltre filtre() const;
    void MasterShow();
    void IrsList();

};

TfIrsAnaliz* IrsAnalizAc(const QString& AccountCode);

// Declares the list by its class name, opened for an account.
void declareIrsAnaliz();

} // namespace vx
