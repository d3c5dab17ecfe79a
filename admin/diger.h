#pragma once
#include <QDialog>
#include <QString>

class QTableWidget;
class QToolButton;

namespace vx {

// "Diğer": the maintenance tools.
class Tfdiger : public QDialog {
    Q_OBJECT
public:
    explicit Tfdiger(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QToolButton* btnTamam;
    QToolButton* btnCikis;

    void FormShow();
    // Runs the tool of a row (a grid row: 0 is the empty header row).
    void Calistir(int row);
    void btnTamamClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace vx
