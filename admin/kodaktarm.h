#pragma once
#include "core/kodaktarma.h"

#include <QDialog>
#include <QString>

class QTableWidget;
class QToolButton;

namespace vx {

// "Kod Değiştirme".
class Tfkodaktarm : public QDialog {
    Q_OBJECT
public:
    explicit Tfkodaktarm(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QToolButton* btnTamam;
    QToolButton* btnCikis;

    void FormShow();
    // Hands the row's kind to the code-change dialog; the header and blank rows do nothing.
    void Sec(int row);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
