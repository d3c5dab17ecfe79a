#pragma once
#include "core/db/database.h"
#include "framework/reportform.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class DataSet;
class QueryDataSet;

// A month of the tracking list as it shows: the four-digit year, a blank, the two-digit month.
QString krediAyi(const QDate& d);
// The instalments due in the month ("YYYY MM") with their loan's card and the per-loan
// sums of paid and open instalments.
QString krediTakipSql(const Dialect& d, const QString& ay, Params& params);

// "Kredi Takibi": the months with instalments, and the instalments of the chosen month.
class TfKrediTakibi : public ReportForm {
    Q_OBJECT
public:
    explicit TfKrediTakibi(QWidget* parent = nullptr);
    ~TfKrediTakibi() override;

    QString BuAy;
    DataGrid* cxGrid1; // months
    DataGrid* cxGrid2; // instalments
    QToolButton *btnRapor, *btnExcel, *btnListDiz, *btnCikis;

    DataSet* aylar() const { return m_aylar.get(); }
    QueryDataSet* taksitler() const { return m_taksitler.get(); }

    void mastershow();
    void SorguAc();
    void SorguAc2(const QString& Ay);
    void AyDblClick();
    void TaksitDblClick();
    void RaporClick();
    void ExcelClick();
    void ListeDizayniClick();

private:
    std::unique_ptr<DataSet> m_aylar;
    std::unique_ptr<QueryDataSet> m_taksitler;
};

TfKrediTakibi* KrediTakibiAc();

} // namespace vx
