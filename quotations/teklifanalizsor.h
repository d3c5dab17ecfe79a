#pragma once
#include "core/cubeseam.h"
#include "core/dataset/dataset.h"
#include "stock/stokanalizformu.h"

#include <QDate>

#include <memory>

class QComboBox;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The filters of the quotation analysis; a date end is used when set, the account range when
// either edit is not blank (a blank upper edit "ZZZZZZZZZZZZZZZ").
struct TeklifAnalizIstegi {
    QString Tur = QStringLiteral("Verilen");
    QString Kod1, Kod2;
    QDate Tarih1, Tarih2;
    QString Hazirlayan, Konu, OzelKod;
    QDate GecTarih1, GecTarih2;
};

// FISNO, KODU, HAZIRLAYAN, HAZIRLAYA2, TEKLIFKONU, OK1, GENTOP, GENTOPC, DOVKOD, YIL,
// HAZADSOYAD, HAZ2ADSOYAD, TEKDURUM (the first follow-up flag set) and AY of the kind's
// quotations.
StockReportSql teklifAnalizSorgusu(Database& db, const TeklifAnalizIstegi& r);

// What the cube gets for a report type ("Miktar", "Tutar", "Miktar ve Tutar"), in order.
struct KupAlanlari {
    QStringList alanlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QList<TFunctionTipleri> islevler;
};
KupAlanlari teklifAnalizAlanlari(const QString& RaporTipi);

// "Satış Teklif Analizi" / "Satınalma Teklif Analizi": the filtered quotations in the cube.
class Tfteklifanalizsor : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfteklifanalizsor(QWidget* parent = nullptr);
    ~Tfteklifanalizsor() override;

    QString Tur;
    TaComboEdit *edKod1, *edKod2, *edHazirlayan, *edKonu, *edOzelKod;
    TaDateEdit *edTarih1, *edTarih2, *edGecTarih1, *edGecTarih2;
    QComboBox* cmbRaporTipi;

    TeklifAnalizIstegi istek() const;
    void MasterShow();
    void ToolButton3Click() override;
    DataSet* sorgu() const { return m_sorgu.get(); }

private:
    std::unique_ptr<DataSet> m_sorgu;
};

Tfteklifanalizsor* teklifanalizsorAc(const QString& Tur);

} // namespace vx
