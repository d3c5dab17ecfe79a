#pragma once
#include "core/dataset/dbdataset.h"
#include "messaging/internalmessages.h"

#include <QWidget>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class DataGrid;

// "Mesaj ": the user's internal messages by box (received, sent, read).
class Tfmsgekr : public QWidget {
    Q_OBJECT
public:
    explicit Tfmsgekr(QWidget* parent = nullptr);
    ~Tfmsgekr() override;

    QTreeWidget* dbtree;
    DataGrid* gridMsg;
    QueryDataSet qryMsg;
    QToolButton *ToolButton4, *ToolButton5, *ToolButton6; // "Yeni Mesaj", "Mesaj Sil", "Çıkış"

    void FormShow();
    void dbtreeChange();
    void gridMsgDBTableView1DblClick();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    // Reloads the selected box and the counts of the box captions.
    void msg_refresh();

    MessageBox selectedBox() const;
    void selectBox(MessageBox box);
    QTreeWidgetItem* boxItem(MessageBox box) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
