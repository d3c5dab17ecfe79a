#pragma once
#include "core/dataset/dataset.h"

#include <QWidget>

#include <memory>

class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class DataGrid;
class FaxBackend;

// "Faks [ <FAXSERVERTIP> ]": the user's faxes by box, their states from the back end,
// deleting marked faxes, and the received faxes of the Windows fax service.
class TfFaxCenter : public QWidget {
    Q_OBJECT
public:
    enum Box { BoxFax = 1100, BoxInbox = 1102, BoxOutbox = 1103, BoxSent = 1104 };

    explicit TfFaxCenter(QWidget* parent = nullptr);
    ~TfFaxCenter() override;

    QTreeWidget* dbtree;
    DataGrid *gridHeaders, *gridInbox;
    DataSet qry;        // the user's log rows of the box, with the deletion mark IPTAL
    DataSet tmpHeaders; // received faxes: REFNO, TSID, TARIH, SAYFA, BOYUT
    QStatusBar* StatusBar1;
    QToolButton *tbGonderAl, *tbDeleteSignAll, *tbDeleteAll, *tbSendMail, *faxkaydet, *tbCikis;

    void mastershow();
    void dbtreeClick();
    void tbGonderAlClick();
    void tbDeleteSignAllClick();
    void tbDeleteAllClick();
    void tbSendMailClick();
    void cxGridDBTableView1DblClick();
    // "Kaydet": the received fax of the current row filed as a document.
    void faxkaydetClick();
    void tmpHeadersAfterOpen();
    void tbCikisClick();
    // Marks or unmarks the current log row for deletion (double click or Enter on it).
    void toggleMark();

    int selectedBox() const;
    void selectBox(int box);
    QTreeWidgetItem* boxItem(int box) const;
    QString serverKind() const { return m_tip; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void refreshStates();
    void showBox();
    void loadInbox();
    std::unique_ptr<FaxBackend> m_backend;
    QString m_tip;
    bool m_allMarked = false;
};

TfFaxCenter* FaxCenterAc();

} // namespace vx
