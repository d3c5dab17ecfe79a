#pragma once
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/reportform.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// The lines of a customer's suggested ("Öneri") and used ("Kullanım") materials, newest first.
struct OnerilenSorgu {
    QString sql;
    Params params;
};
// A blank system lists every system of the customer.
OnerilenSorgu arz_onerilenSorgusu(const QString& Kodu, const QString& SisNo);
// The list read whole, its fields typed, read-only: the lines with the customer's name, the
// item's name and stock balance, the system card, the slip and the meter reading of the visit,
// each read once for the list; SEC ticks the suggestions whose REFNO is in `Secilenler`.
std::unique_ptr<QueryDataSet> arz_onerilenListesi(Database& db, const QString& Kodu, const QString& SisNo,
                                                 const QSet<double>* Secilenler);

// "Önerilen Malzemeler": ticked suggestions of a customer become a new sales quotation.
class TfArz_OnerilenLst : public ReportForm {
    Q_OBJECT
public:
    explicit TfArz_OnerilenLst(QWidget* parent = nullptr);
    ~TfArz_OnerilenLst() override;

    // Set by the opener
    QString Kodu, SisNo;
    // The ticked suggestions by REFNO: held by the form, shown in SEC, gone with it.
    QSet<double> Secilenler;

    BilgiGirisBar* ToolBar1;
    QToolButton *btnRapor, *btnExcel, *btnListDiz, *btnCikis;
    DataGrid* cxGrid1;
    QMenu* PopupMenu1;
    QAction* TeklifOlustur1;
    std::unique_ptr<QueryDataSet> qry;

    void mastershow();
    void SorguAc();
    void TmpCreate();
    void TmpDelete();
    // Ticks or unticks the current suggestion (double click, Space).
    void TmpSec();
    void TeklifOlusturClick();
    void btnRaporClick();
    void btnExcelClick();
    void btnListDizClick();

protected:
    void closeEvent(class QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void kolonlariKur();
};

TfArz_OnerilenLst* Arz_OnerilenLstAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip = nullptr);

// Installs the list as what the slip and the system card open.
void declareArzOnerilen();

} // namespace vx
