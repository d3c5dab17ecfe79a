#pragma once
#include "core/dataset/dbdataset.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;

// "Liste Dizaynı": the delivered list layouts by title; "Düzelt" opens the design list of
// the chosen layout code.
class Tflistdizmas : public QWidget {
    Q_OBJECT
public:
    explicit Tflistdizmas(QWidget* parent = nullptr);
    ~Tflistdizmas() override;

    QToolButton *btnDuzelt, *btnCikis;
    DataGrid* cxGrid1;
    std::unique_ptr<QueryDataSet> qry;

    void FormShow();
    void btnDuzeltClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
