#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QStyledItemDelegate;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;
class TaDateEdit;

// The day column of the planning grid: "D" + yyyyMMdd.
QString planGunAlani(const QDate& Gun);
// Its caption: the short date and the Turkish weekday name.
QString planGunBasligi(const QDate& Gun);
// The open projects of the grid with their ratios and a 0 column per day of the window
// (closed ones never, whatever the condition), and the plan rows of those projects in the
// window, in one statement each.
QString planProjeSorgusu(const QString& Kosul, const QString& Top, const QDate& Bas, const QDate& Bit);
QString planSatirSorgusu(const QString& Kosul);

// A changed cell of the grid: the project, the day and the head count typed.
struct PlanHucresi {
    double PrjNo = 0;
    QDate Tarih;
    int Miktar = 0;
};
// Writes the changed cells in one transaction: a count above 0 sets the day's row (made when
// missing), 0 clears an existing row's count and makes none.
void planKaydet(Database& db, const QList<PlanHucresi>& Hucreler);

// "Proje İşgücü Planlama": the open projects as rows, one editable head-count column per day
// of the watch window, the ratios of hours worked and planned against the estimate.
class TfTekprjpln : public QWidget {
    Q_OBJECT
public:
    explicit TfTekprjpln(QWidget* parent = nullptr);
    ~TfTekprjpln() override;

    QString SorguFiltre, SorguTop;
    TaDateEdit *aDateEdit1, *aDateEdit2;
    QToolButton *btnUygula, *btnKaydet, *btnExcel, *btnCikis;
    DataGrid *cxGrid1, *cxGrid2;
    QProgressBar *pbTamamlanma, *pbCalisma, *pbPlan;
    QLabel *lblTamamlanma, *lblCalisma, *lblPlan;
    bool Degisti = false;
    bool Yukleniyor = false;

    DataSet* veri() const { return m_veri.get(); }
    void mastershow();
    // False when the window was refused (its message shown); the grid stays as it was.
    bool sorgula();
    void kaydet();
    void btnUygulaClick();
    void btnExcelClick();
    void CariKart1Click();
    void ProjeBilgileri1Click();
    void ProjeOzet1Click();
    // The cells whose count differs from the one read.
    QList<PlanHucresi> degisenHucreler() const;
    // The "save changes?" question when the grid changed; false when the user stays.
    bool kaydetSor();
    void ilerlemeGoster();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void gunKolonlari(DataGrid& Grid) const;
    std::unique_ptr<DataSet> m_veri;
    QList<QDate> m_gunler;
    QHash<QString, int> m_okunan; // "row:day" -> count as read
    bool m_kapaniyor = false;
    QStyledItemDelegate* m_tatil = nullptr; // the non-working days' cells
};

// Asks the query-filter screen first; none when it was cancelled.
TfTekprjpln* TekprjplnAc();

} // namespace vx
