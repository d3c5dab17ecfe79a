#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineSeries;
class QPushButton;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;
class TaComboEdit;

// "Cihaz Ölçüm Bilgileri": the measured systems of a slip (or of a customer), their values
// and the history of one value over the visits, as a grid and a line chart (ARZ_OH).
class Tfarz_oh : public QWidget {
    Q_OBJECT
public:
    explicit Tfarz_oh(QWidget* parent = nullptr);
    ~Tfarz_oh() override;

    // Set by arz_ohAc: the customer and the slip (below 1: none, from the menu).
    QString Kodu;
    double AFis = 0;
    // The chart's title while it is saved or printed.
    QString GrafikBaslik = QStringLiteral("Cihaz Ölçüm Grafik");

    BilgiGirisBar* ToolBar1;
    QToolButton *tbYeni, *tbDuzelt, *tbIptal, *ToolButton1, *ToolButton4, *tbCikis;
    TaComboEdit* Edit1;
    QPushButton* Button1;
    QLabel *lblOlcum, *lblGecmis;
    DataGrid *cxG1, *cxG2, *cxG3;
    std::unique_ptr<QueryDataSet> qrySistem, qryOlcum, qryOlcum2;
    DataSet tmpGrafik; // OLCUM, TARIH, MINDEGER, MAXDEGER of the history
    QChartView* DBChart1;
    QLineSeries *Series1, *Series2, *Series3;
    QFileDialog* SaveDialog1;

    void MasterShow();
    void Button1Click();
    void SorguAc();
    void SorguAc_Olcum();
    void SorguAc_Olcum2();
    void cxG1View1CellClick();
    void cxG2View1CellClick();
    void tbYeniClick();
    void tbDuzeltClick();
    void tbIptalClick();
    void tbCikisClick();
    void ToolButton1Click(); // "Grafik Kaydet"
    void ToolButton4Click(); // "Grafik Yazdır"

    // The system of the systems grid's current row; empty without one.
    QString seciliSistem() const;
    QChart* chart() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void grafikDoldur();
    QString baslikSor();
    void grafikCiz(class QPainter& p, const QRectF& target, const QSizeF& logical);
};

// The values of one system on one slip: new ("I"), changed ("U") or removed ("D").
class Tfarz_oh2 : public QWidget {
    Q_OBJECT
public:
    explicit Tfarz_oh2(QWidget* parent = nullptr);
    ~Tfarz_oh2() override;

    QString Mode, Kodu, SisNo;
    double AFis = 0;
    QPointer<Tfarz_oh> Sahip; // read again when this form closes

    BilgiGirisBar* ToolBar1;
    QToolButton *tbIslem, *tbCikis;
    QComboBox* cb1; // "Sistem No"
    DataGrid* cxGrid1;
    DataSet tmpH; // BIRIMKOD, OLCUM, MINDEGER, MAXDEGER, REFNO: one row per unit code
    DataSet tmpM; // SISNO: the systems offered

    void MasterShow();
    void SorguAc();
    void tbIslemClick();
    void tbCikisClick();

protected:
    void closeEvent(class QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The measurements of a customer's slip (from the slip), or of any customer (from the menu:
// no customer, slip 0).
Tfarz_oh* arz_ohAc(const QString& Kodu, double AFis, QWidget* Sahip = nullptr);
// The entry of one system's values; `Sahip` is read again when it closes.
Tfarz_oh2* arz_oh2Ac(const QString& Mode, const QString& Kodu, const QString& SisNo, double AFis,
                     Tfarz_oh* Sahip = nullptr);

// The list form in the form registry: opened by class and by menu code "021001".
void declareArzOh();

} // namespace vx
