#pragma once
#include "core/dataset/dbdataset.h"

#include <QWidget>

class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;

// "Kampanya Yönetimi": the open and the closed campaigns, each page a read-only list.
class Tfaktyonet2 : public QWidget {
    Q_OBJECT
public:
    explicit Tfaktyonet2(QWidget* parent = nullptr);
    ~Tfaktyonet2() override;

    QToolButton *tbKampanya, *tbSorgu, *tbEkle, *tbDuzelt, *tbIptal, *tbCikis;
    QTabWidget* PageControl1;
    QWidget *TabAcik, *TabKapali;
    DataGrid *cxGridAcik, *cxGridKapali;
    QueryDataSet qAcik, qKapali;

    void FormShow();
    // Reloads the active page's list, back on the row it was on when it had two rows or more.
    void gridrefresh();
    bool acikSayfa() const;
    QueryDataSet& liste();
    // The current campaign of the active page; 0 when the page is empty.
    double seciliNo();
    // Its targets when it has any (mode 0), else its criteria (mode 1).
    void KampanyaAc();
    void tbSorguClick();
    void tbEkleClick();
    void tbDuzeltClick();
    void tbIptalClick();
    void tbCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_gosterildi = false;
};

void declareAktyonet();

} // namespace vx
