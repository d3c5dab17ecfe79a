#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "framework/reportform.h"
#include "stock/stokanalizformu.h"

#include <QWidget>

#include <initializer_list>
#include <memory>
#include <utility>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vx {

class DataGrid;

// The quotations of the query screen's condition (TEKLIF's own columns; the first `Top` rows
// when above 0): the account name twice (FIRMA_ISMI, XFIRMA), the contact's position GOREVI
// and every quotation column, ordered by `Sira` (one output field, "DESC" for descending).
StockReportSql teklifAktListeSorgusu(const QString& Kosul, int Top, const QString& Sira = QString());

// The follow-up lists' window: the bar on top, the list above the current record's lines
// (left) and activities (right), the count label at the bottom; the grids read only.
struct TakipIzgaralari {
    DataGrid *liste, *satirlar, *aktiviteler;
};
TakipIzgaralari takipDuzeniKur(QWidget& Form, QWidget* Bar, QLabel* Etiket, const char* Liste, const char* Satirlar,
                               const char* Aktiviteler);
// The same under a bar already in `Duzen` (a report form's body).
TakipIzgaralari takipDuzeniKur(QVBoxLayout* Duzen, QWidget& Form, QLabel* Etiket, const char* Liste,
                               const char* Satirlar, const char* Aktiviteler);
// Each grid its list layout, read only.
void takipSekilleri(std::initializer_list<std::pair<DataGrid*, const char*>> Sekiller);

// "Teklif Aktivite Listesi": quotations, the current one's lines and its activities.
class TfTeklifAktListe : public ReportForm {
    Q_OBJECT
public:
    explicit TfTeklifAktListe(QWidget* parent = nullptr);
    ~TfTeklifAktListe() override;

    QString Kosul;
    int Top = 0;
    QToolButton *ToolButton3, *ToolButton2, *ToolButton1; // "Sorgula", "Rapor", "Çıkış"
    QLabel* lblKayit;
    DataGrid *cxGrid_Teklif, *cxGrid_TekHar, *cxGrid_Akt;
    DataSet qry, qryTekhar, qryAkt;
    // What the report printed: the quotations in the grid's order and their activities.
    DataSet qryRapor;
    QueryDataSet qryRaporAkt;

    void MasterShow();
    void ListeSorgula();
    void qryAfterOpen();
    void qryAfterScroll();
    void ToolButton3Click();
    void ToolButton1Click();
    void ToolButton2Click();
    void cxGrid_TeklifDBTableView1DblClick();
    void cxGrid_AktDBTableView1DblClick();
    // The ORDER BY the grid's sorting gives (empty when it is not sorted).
    QString siralama() const;

private:
    bool m_yuklendi = false;
    std::unique_ptr<MasterDetailLink> m_raporLink;
};

// The query screen for "TEKLIF" first; nothing opens when it is cancelled.
TfTeklifAktListe* TeklifAktListeAc();

} // namespace vx
