#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "finance/cekportfoy.h"
#include "framework/form1.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vx {

class DataGrid;
class Tfcek;

// "Çek Kart Bilgileri": the cheque cards with the slip that holds each one. Browse mode
// ("T") lists every card and opens its history; pick mode ("S") offers the cards a slip of
// the owner's kind may move, ticks them and copies them into the slip's lines.
class Tfcekkart : public QWidget {
    Q_OBJECT
public:
    explicit Tfcekkart(QWidget* parent = nullptr);
    ~Tfcekkart() override;

    QString KartModu;          // "T" browse, "S" pick
    QDateTime BordroTarihi;    // the slip date the averages count from
    QPointer<QWidget> SahipForm; // the slip that opened the picker

    // The marks stay on the form; the rows are read a chunk at a time as they are shown.
    CekIsaretleri Isaretler;
    CekKartListesi cekkart{&Isaretler};
    DataGrid* cxGrid1;
    QToolButton* ToolButton3; // "     &Aktar     " / "   &Detay   "
    QToolButton* ToolButton4; // "Çıkış"
    QLineEdit *edAdet, *edGun, *edOrtVade, *edTutar;

    void MasterShow();
    void cksecim();
    void ckchoihes();
    void cekkart_aktar();
    void cxGrid1DBTableView1DblClick();
    bool cxGrid1DBTableView1KeyDown(QKeyEvent* e);
    void ToolButton3Click();
    void ToolButton4Click();
    bool FormKeyDown(QKeyEvent* e);
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Tfcek* sahip() const;
    bool m_kapandi = false;
};

// Opens the picker: mode "T" from the menu (owner the main window, no date), "S" from a slip.
Tfcekkart* cekkartAc(const QString& KartModu, QWidget* Sahip, const QDateTime& BordroTarihi);

// "Çek Kart": one card read-only, with its movements and the slips that made them.
class Tfcekmkart : public TForm1 {
    Q_OBJECT
public:
    explicit Tfcekmkart(QWidget* parent = nullptr);
    ~Tfcekmkart() override;

    double PortfoyNo = 0;
    TableDataSet cekm;
    DataSet hareket; // the history
    DataGrid* cxGrid1;

    void MasterShow() override;

protected:
    bool FormClose() override;
    void dSourceStateChange() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void saltOkunur();
};

Tfcekmkart* cekmkartAc(double PortfoyNo);

// The picker, the card and the series dialog behind the slip's hooks and the card seam.
void declareCekKart();

} // namespace vx
