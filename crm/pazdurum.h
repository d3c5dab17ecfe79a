#pragma once
#include "core/dataset/dataset.h"
#include "framework/reportform.h"
#include "quotations/teklifanalizsor.h"
#include "stock/stokanalizformu.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
struct GridDef;

// The open states of the activities counted by tables 8 and 9 (AKTYENIKOD, AKTBEKKOD,
// AKTBITKOD).
struct AcikDurumlar {
    QString Yeni, Bekleyen, Biten;
};

// The statement of table 1..12 of the firm statistics.
StockReportSql pazDurumSorgusu(const Dialect& d, int Tablo, const AcikDurumlar& Acik);
// What the cube gets for a table's grid columns, in column order: no blob or date-time column;
// the first a row dimension, the rest page dimensions; numbers and totalled columns summaries.
KupAlanlari pazDurumKupAlanlari(const GridDef& Kolonlar, const DataSet& Veri);

// "Firma İstatistikleri": twelve counts over the cards and the activities.
class Tfpazdurum : public ReportForm {
    Q_OBJECT
public:
    explicit Tfpazdurum(QWidget* parent = nullptr);
    ~Tfpazdurum() override;

    struct Tablo {
        QLabel* Baslik = nullptr;
        QToolButton* Dugme = nullptr; // the cube or print button; none for most tables
        DataGrid* Grid = nullptr;
        DataSet Veri;
    };
    std::array<Tablo, 12> Tablolar; // table N at N-1
    QTabWidget* PageControl1;
    QToolButton *btnRapor, *btnCikis;

    void mastershow();
    void sorgula();
    // The cube of table 1, 4 or 11; nothing for an empty table.
    void kupAc(int N);
    // Table 10 or 12 printed as a list under its caption.
    void yazdir(int N);
    void btnRaporClick();
    // The dataset the last cube was handed.
    DataSet* kupVerisi() const { return m_kup.get(); }

private:
    std::unique_ptr<DataSet> m_kup;
};

Tfpazdurum* pazdurumAc();

} // namespace vx
