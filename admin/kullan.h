#pragma once
#include "admin/kullankural.h"
#include "core/dataset/dbdataset.h"
#include "core/formoptions.h"
#include "framework/form1.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;

// "Kullanıcı Tanımları": the users card with, below it, the user's authority codes, cash
// boxes and mail accounts. One other than "99" sees and edits only his own row.
class Tfkullan : public TForm1 {
    Q_OBJECT
public:
    explicit Tfkullan(QWidget* parent = nullptr);

    TableDataSet kullan;
    // The side grids' rows of the current user (kullanYetkiKodlari() ...).
    TableDataSet kullanh, kullanhk, qMailAccount;
    // The new-password box: never filled from the row.
    QLineEdit* edtPassword = nullptr;
    QTabWidget* PageControl2;
    QWidget *tsYetki, *tsKasa, *tsMail;
    DataGrid *DBGrid3, *DBGrid4, *DBGrid2;
    QToolButton *sbYetkiYeni, *sbYetkiAc, *sbKasaYeni, *sbYeni, *sbAc;

    void MasterShow() override;
    void KayitOku() override;
    void TabSheet1Show() override;
    void btniptalClick() override;
    void Detay_Refresh();
    void MailHesaplariYenile();

    void sbYetkiYeniClick();
    void sbYetkiAcClick();
    void sbKasaYeniClick();
    void DBGrid4DblClick();
    void sbYeniClick();
    void sbAcClick();

protected:
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetNewRecord() override;
    void dSourceStateChange() override;
    bool FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildSideGrids();
    void placeSideGrids();
    void ensureRoom();
    // The administrator works on the side rows of a saved user.
    bool sideRowsEditable() const;
    QString currentKno() const;
    // "KNO=:KNO AND <field>=:<field>" for the current row of a side grid, its values in
    // `values`; empty without one.
    // The side forms' options: the user's rows with the list hidden; with `field` the
    // current row of `rows` alone (false when there is none).
    FormOptions sideRowOptions(bool yeni);
    bool sideRowFilter(DataSet& rows, const QString& field, FormOptions& o) const;
    bool m_yeni = false;
    bool m_sized = false;
    SideGrids m_side{kullan};
};

Tfkullan* kullanAc();

} // namespace vx
