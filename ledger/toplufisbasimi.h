#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"
#include "reporting/formyazdir.h"

#include <QDate>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;
class TaComboEdit;
class TaDateEdit;

// What the batch list is asked for: a date range or a range of document numbers (compared
// as text), and a special code when not blank.
struct TopluFisSecimi {
    bool fisNoIle = false;
    QDate tarih1, tarih2;
    QString evrak1, evrak2;
    QString ozelKod;
};
// The list's refusal for missing bounds, or empty.
QString topluFisSecimiReddi(const TopluFisSecimi& s);
// The vouchers of the range, each unticked (SEC "H"), copied into `liste`; the last day of a
// date range counts whole.
void topluFisListele(Database& db, const TopluFisSecimi& s, DataSet& liste);
// The previous month of the date: its first and its last day.
std::pair<QDate, QDate> oncekiAy(const QDate& d);

// "Toplu Fiş Basımı": vouchers of a range listed, ticked and printed one after another.
class Tftoplufisbasimi : public ReportForm, public PrintDataSetsOwner {
    Q_OBJECT
public:
    explicit Tftoplufisbasimi(QWidget* parent = nullptr);
    ~Tftoplufisbasimi() override;

    BilgiGirisBar* ToolBar1;
    QToolButton *ToolButton9, *ToolButton11, *ToolButton13, *ToolButton3;
    QRadioButton *RadioTarih, *RadioFisNo; // RadioGroup1: "Tarih", "Fiş. No"
    TaDateEdit *aDateEdit1, *aDateEdit2;
    QLineEdit *Edit2, *Edit3;
    TaComboEdit* Edit1; // "Özel Kod"
    QPushButton* JvImgBtn1; // "Listele"
    QLabel* lblkayitsay;
    DataGrid* cxGrid1;

    DataSet mhfism;                // the list, with the tick SEC
    QueryDataSet qmhhesapplanview; // the print data of the voucher on the current row
    QueryDataSet qmhfism;
    QueryDataSet qmhfish;

    void FormShow();
    void RadioGroup1Click();
    void JvImgBtn1Click();
    void ToolButton9Click();
    void ToolButton11Click();
    void ToolButton13Click();
    void ToolButton3Click();
    void cxGrid1DBTableView1DblClick();

    QList<std::pair<QString, DataSet*>> printDataSets() override;

protected:
    // FormShow the first time the window shows, unless it ran already.
    void showEvent(QShowEvent* e) override;

private:
    bool m_gosterildi = false;
    void tumunuIsaretle(const QString& sec);
};

} // namespace vx
