#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QString>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;
class Dialect;

// One consistency check of the vouchers: what it finds, its statement and the list layout
// its rows are shown with.
struct FisKontrolu {
    QString bulur;
    QString sql;
    QString liste;
};
// The six checks in the order they run.
std::vector<FisKontrolu> fisKontrolleri(const Dialect& d);
// Opens the checks one after the other in `fism` and stops at the first that returns rows:
// its index (0..5), or -1 when none did (`fism` then holds the empty result of the last).
int fisKontroluCalistir(QueryDataSet& fism);

// "Fiş Kontrol": runs the checks and lists the rows of the first one that finds something.
class Tfhesapkodbosliste : public ReportForm {
    Q_OBJECT
public:
    explicit Tfhesapkodbosliste(QWidget* parent = nullptr);
    ~Tfhesapkodbosliste() override;

    BilgiGirisBar* ToolBar1;
    QToolButton* ToolButton4; // "Sorgula"
    QToolButton* ToolButton2; // "Çıkış"
    DataGrid* cxGrid1;
    QueryDataSet fism;
    int Kontrol = -1; // the check whose rows are shown

    void FormShow();
    void ToolButton4Click();
    void SorguAc();
    void cxGrid1DBTableView1CellDblClick();
    void ToolButton2Click();

protected:
    // FormShow the first time the window shows, unless it ran already.
    void showEvent(QShowEvent* e) override;

private:
    bool m_gosterildi = false;
};

} // namespace vx
