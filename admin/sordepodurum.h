#pragma once
#include "core/warehousestock.h"

#include "framework/reportform.h"

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class MasterDetailLink;
class QueryDataSet;
class TaComboEdit;
class TaDateEdit;

// "Depo Bakiye Listesi": quantities in and out and the balance per warehouse and item.
class Tfsordepodurum : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsordepodurum(QWidget* parent = nullptr);
    ~Tfsordepodurum() override;

    QToolButton* ToolButton4; // "&Liste"
    QToolButton* ToolButton7; // "&Yazdır"
    QToolButton* ToolButton5; // "Excel Dökümü"
    QToolButton* ToolButton6; // "Çı&kış"
    TaComboEdit* edit5;       // warehouse from
    TaComboEdit* edit6;       // warehouse to
    TaComboEdit* Edit1;       // stock code
    TaComboEdit* Edit7;       // stock group
    TaComboEdit* edSevkYer1;
    TaComboEdit* edSevkYer2;
    TaComboEdit* edCari1;
    TaComboEdit* edCari2;
    TaDateEdit* aDateEdit3; // from-date
    TaDateEdit* aDateEdit4; // to-date
    DataGrid* cxGrid1;
    QString DepoKod;   // handed over by the opener

    // The report query and the movements of its current row (the report's sub-band).
    QueryDataSet* sqldeporapor() const { return m_rapor.get(); }
    QueryDataSet* sqldepodetay() const { return m_detay.get(); }

    void MasterShow();
    WarehouseStockFilter filter() const;
    // Builds the query anew and shows its rows; with a report engine, its preview too.
    void ToolButton4Click();
    // The same rows printed through the report engine.
    void ToolButton7Click();
    // The same rows, handed to the grid export.
    void ToolButton5Click();
    void ToolButton6Click();

private:
    void listele();
    void yazdir();
    std::unique_ptr<QueryDataSet> m_rapor, m_detay;
    std::unique_ptr<MasterDetailLink> m_link;
};

// The list layout of the grid and the layout code and name of the printed report.
inline constexpr auto kSordepodurumListe = "L_SORDEPODURUM";
inline constexpr auto kSordepodurumRapor = "R_STOKDEPODURUM";
inline constexpr auto kSordepodurumRaporAdi = "stokdepodurum";

// Opens the list for a warehouse (both range ends hold it) or, with a blank code, for all.
Tfsordepodurum* sordepodurumAc(const QString& DepoKod, QWidget* Owner = nullptr);

} // namespace vx
