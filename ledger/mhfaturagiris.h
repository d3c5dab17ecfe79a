#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"

#include <QDialog>
#include <QString>

class QKeyEvent;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;
class MuhasebeFisi;

// "Fatura Girişi": invoices typed as amounts with VAT, split into net and VAT and turned into
// lines of the voucher the dialog was opened for. Nothing is written to the database here.
class TfmhFaturaGiris : public QDialog {
    Q_OBJECT
public:
    TfmhFaturaGiris(MuhasebeFisi& Fis, const QString& FisTuru, QWidget* parent = nullptr);
    ~TfmhFaturaGiris() override;

    MuhasebeFisi& Fis;
    QString FisTuru;
    DataSet fatura;
    DataSource ds;
    BilgiGirisBar* ToolBar1;
    QToolButton* ToolButton1; // "Tamam"
    QToolButton* ToolButton3; // "Çıkış"
    DataGrid* cxGrid1;

    void FormShow();
    void faturaNewRecord();
    // The chart-list mode of the account column's lookup.
    QString cmb_HESAPCustomDlg(const QString& FieldName) const;
    void dsDataChange(const Field* f);
    void edtcolumn_exit(const QString& FieldName, const QVariant& Value);
    bool cxGrid1DBTableView1EditKeyDown(QKeyEvent* e);
    void ToolButton1Click();
    void ToolButton3Click();
    // A new invoice row below the last one, with its defaults, shown at once (FormShow,
    // Down on the last row, Insert).
    void addInvoiceRow();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool kasaFisi() const;
    void hesapSec(const QString& FieldName);
    bool m_kuralda = false;
};

// Opens the dialog over the voucher of the type and shows it modally.
void mhFaturaGirisAc(MuhasebeFisi& Fis, const QString& FisTuru);

// The split of a row's amounts when one of them (or the rate) is typed: KDV, KDVTUTAR,
// KDVSTUTAR, KDVTUTARI. An empty text when the value was taken; a refusal when the rate
// gives no split for it (the typed amount is then set back to 0).
struct FaturaTutarlari {
    double KDV = 0, KDVTUTAR = 0, KDVSTUTAR = 0, KDVTUTARI = 0;
};
QString faturaTutarHesapla(FaturaTutarlari& t, const QString& FieldName);

} // namespace vx
