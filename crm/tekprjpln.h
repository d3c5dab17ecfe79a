#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>
#include <vector>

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
// The open projects of the grid (closed ones never, whatever the condition) with their hours
// and the person-days planned before :BAS and from :SON on, and the plan rows of those
// projects in the window [:BAS, :SON), in one statement each.
QString planProjeSorgusu(const QString& Kosul, const QString& Top);
// The plan rows come with the day's place in the window (GUN, 0 for Bas).
QString planSatirSorgusu(const Dialect& d, const QString& Kosul, const QDate& Bas);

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
    int gunGenisligi() const; // a day column: its caption's two lines fit
    std::unique_ptr<DataSet> m_veri;
    QList<QDate> m_gunler;
    std::vector<int> m_okunan; // row * days + day -> count as read, -1 where no plan row was read
    bool m_kapaniyor = false;
    QStyledItemDelegate* m_tatil = nullptr; // the non-working days' cells
};

// Asks the query-filter screen first; none when it was cancelled.
TfTekprjpln* TekprjplnAc();

} // namespace vx
