#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataSet;

// "Adres Değişikliği": the customer's name, address and tax data for one print, edited in
// the current record of kartAdr; the account card is never touched.
class Tffbasadrsor : public QDialog {
    Q_OBJECT
public:
    explicit Tffbasadrsor(DataSet& KartAdr, QWidget* parent = nullptr);

    BilgiGirisBar* ToolBar1;
    QToolButton* btnTamam;
    QToolButton* btnVazgec;
    QLineEdit* edtFIRMA;
    QPlainTextEdit* edtADRES;
    QLineEdit* edtSEMT;
    QToolButton* btnSEMT;
    QLineEdit* edtSEHIR;
    QToolButton* btnSEHIR;
    QLineEdit* edtVDAIRE;
    QLineEdit* edtVNUMARA;

    void FormShow();
    void btnTamamClick();   // the edits go into the record; the caller posts it
    void btnVazgecClick();
    void btnSEMTClick();    // districts of the city shown
    void btnSEHIRClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    DataSet& m_kartAdr;
};

// The form while it is shown (tests answer it through the dialog host).
extern Tffbasadrsor* ffbasadrsor;

// Shows the dialog on kartAdr's record in edit: OK posts the changes, anything else cancels them.
void fbasadrsorAc(DataSet& KartAdr);

} // namespace vx
