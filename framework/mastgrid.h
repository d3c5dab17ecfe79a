#pragma once
#include "core/dataset/datasource.h"

#include <QWidget>

class QTabWidget;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// One grid that edits its dataset's rows in place; the descendant links its dataset to
// dsource and sets ModulKodu before MasterShow.
class TFmastgrid : public QWidget {
    Q_OBJECT
public:
    explicit TFmastgrid(QWidget* parent = nullptr);
    ~TFmastgrid() override;

    QString ModulKodu;
    BilgiGirisBar* ToolBar1;
    QToolButton *btnyeni, *btniptal, *btnedit, *btnpost, *btncancel, *btnRapor, *btnCikis;
    QTabWidget* PageControl1;
    DataGrid* DBGrid1;
    DataSource dsource;

    virtual void MasterShow();
    virtual void btnyeniClick();
    virtual void btniptalClick();
    virtual void btneditClick();
    virtual void btnpostClick();
    virtual void btncancelClick();
    virtual void btnCikisClick();
    void BitBtn2Click() {}

protected:
    virtual void dsourceStateChange();
    // F6 and Ctrl+Del in the grid; true when the key was used.
    virtual bool DBGrid1KeyDown(QKeyEvent* e);
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    DataSet* set() const { return dsource.dataSet(); }
    bool gridKey(QKeyEvent* e);
};

} // namespace vx
